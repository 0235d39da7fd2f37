#pragma once

#include <QObject>

namespace brimvale::testing {

// Holds a top-level window that is shown again until the window manager has let go of its last
// showing. A hidden window stays in the manager's frame until the manager has read the unmap, and
// a map asked for meanwhile goes to the manager, which then withdraws the window as the late unmap
// tells it to: the window stays unmapped, never exposed, however long a test waits. The X rules
// for clients (ICCCM 4.1.4) ask a client to wait for the withdrawal before it maps the window
// again; Qt does not, and a loaded machine's window manager is late enough to lose the map.
// Installed on the application by the GUI tests' main, for every window of every test. Main thread.
class WindowManagerRelease : public QObject {
public:
    using QObject::QObject;

protected:
    // The show event reaches a window before Qt asks the X server to map it.
    bool eventFilter(QObject* watched, QEvent* event) override;
};

}  // namespace brimvale::testing
