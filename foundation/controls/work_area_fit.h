#pragma once

#include <QMargins>
#include <QObject>

class QWidget;

namespace brimvale {

// The window manager's frame around `window`'s contents: its own once the manager drew it, else
// its parent window's (the same decorations), else a title bar and borders a little wider than
// most managers draw.
QMargins expectedFrame(const QWidget* window);

// Places every dialog the application shows (its sheets, pickers and prompts) over the window it
// belongs to (placeOverItsWindow) unless its code placed it, and keeps it inside the work area
// of its screen: the screen less the desktop's panels, frame and title bar included. A dialog
// larger than the area is made smaller, down to what its content needs at least, and one placed
// partly outside (centred over a tall window, say, with its title bar above the top edge) is moved
// in. The window manager's frame is known only once it has framed the window, so the size is
// first fitted with the parent window's frame as a guide and the place again once the frame is
// there; after that a dialog is the user's to move. It watches the
// application's events from the moment it is made. Main thread.
class WorkAreaFit : public QObject {
    Q_OBJECT

public:
    explicit WorkAreaFit(QObject* parent = nullptr);

    // Fits `window` now: its size, and its place within the work area of its screen.
    static void fit(QWidget* window);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

}  // namespace brimvale
