#pragma once

#include <QObject>
#include <QPointer>
#include <QProcess>
#include <QRect>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

class QWidget;

namespace brimvale::testing {

class LineReadingProcess;

// One element a screen reader was told took the keyboard.
struct Announcement {
    QString role;  // AT-SPI's role name: "push button", "text", "page tab", ...
    QString name;
    QRect frame;  // on the screen; empty when it has none
    bool showing = false;

    // "role “name”", as a failure message names it.
    QString described() const;
};

// A tab of a tab bar as a screen reader reads it.
struct ReadTab {
    QString name;
    QRect frame;
    bool showing = false;
    bool selected = false;
    bool focused = false;
    QStringList actions;
};

// A control that can take the keyboard, as a screen reader that has just started reads it.
struct ReadControl {
    QString windowRole;  // of the window it is in: "frame", "dialog", ...
    QString windowName;
    bool windowActive = false;
    QRect windowFrame;
    QString role;
    QString name;
    QString description;
    QRect frame;
    bool focused = false;
    QString value;               // a field's text
    QStringList choices;         // a combo box's items
    QString selectedTab;         // a page tab list's selected tab
    QStringList tabs;            // a page tab list's tabs, by name
    QStringList documents;       // the names of a web document and of the frames and documents in it
    QStringList unnamedInside;   // the roles of a web document's canvases and images without a name
    bool holdsDocument = false;  // a filler or panel that holds a web document
    bool underHidden = false;    // below a part that is not showing (a page not shown)

    // "role “name”", as a failure message names it.
    QString described() const;
};

// What a screen reader hears of this process's keyboard, read from outside over the desktop's
// accessibility bus (testing/assistant_app/atspi_focus_log.py): the bus started on the session
// bus when none runs there, and this process's accessibility switched on as a screen reader's
// start does. Main thread; the event loop must turn while it listens (waitUntil does).
class ScreenReaderLog {
public:
    ScreenReaderLog();
    // Stops the listener; a bus this started stays until the process ends.
    ~ScreenReaderLog();
    ScreenReaderLog(const ScreenReaderLog&) = delete;
    ScreenReaderLog& operator=(const ScreenReaderLog&) = delete;

    // Whether the listener hears this process; what went wrong in `failure` when not.
    bool listening(QString& failure) const;
    // Forgets what was heard so far: announced() starts again from here.
    void mark();
    // What was heard since the start or the last mark, in order.
    std::vector<Announcement> announced();
    // Waits until an element of `role` named `name` has been announced since the mark.
    bool waitFor(const QString& role, const QString& name);
    // The announcements since the mark joined with " → ", as a failure message shows them.
    QString trail();
    // The notifications and alerts read out as they came into view since the start or the last
    // mark, in order: their role ("notification", "alert") and name; no frame.
    std::vector<Announcement> notices();
    // Waits until a notice named `name` has been read out since the mark.
    bool waitForNotice(const QString& name);
    // Waits until the listener has heard everything the bridge told before this call (the bridge
    // tells of its events in order): then what was not heard, was not said.
    bool heardAllSaidSoFar();

    // The tabs of this process's tab bars as the screen reader reads them now.
    std::vector<ReadTab> tabs() const;
    // Presses the tab named `name` as a screen reader's user does; whether one was pressed.
    bool pressTab(const QString& name) const;

    // Every control of this process's shown windows that can take the keyboard now, read afresh
    // (testing/assistant_app/atspi_keyboard_controls.py); none, with why in `failure`, when the
    // reader failed.
    std::vector<ReadControl> keyboardControls(QString& failure) const;
    // The controls of this process's shown windows below a part that is not showing (a page not
    // shown, its web documents) that read as showing all the same, as a reader that walks the
    // whole tree finds them; read and failing as keyboardControls.
    std::vector<ReadControl> controlsShowingUnderHiddenParts(QString& failure) const;

private:
    void read();
    // The controls the reader of the controls lists with `arguments` after the process id.
    std::vector<ReadControl> readControls(const QStringList& arguments, QString& failure) const;

    std::unique_ptr<LineReadingProcess> listener_;
    // Announced until the listener hears it, and kept: the bridge may still be telling of it
    // after that, and of an object gone it tells an unnamed filler.
    std::unique_ptr<QWidget> probe_;
    bool probeHeard_ = false;
    QString failure_;
    std::vector<Announcement> heard_;
    std::size_t marked_ = 0;
    std::vector<Announcement> noticed_;
    std::size_t noticesMarked_ = 0;
    qsizetype readUpTo_ = 0;
};

}  // namespace brimvale::testing
