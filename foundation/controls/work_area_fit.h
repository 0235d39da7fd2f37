#pragma once

#include <QMargins>
#include <QObject>
#include <QPoint>

class QWidget;

namespace brimvale {

// The window manager's frame around `window`'s contents: its own once the manager drew it, else
// its parent window's (the same decorations), else a title bar and borders a little wider than
// most managers draw.
QMargins expectedFrame(const QWidget* window);

// Moves `window` so that its frame, the frame being `frame`, has its top left corner at
// `frameAt`. Qt's move places the frame by the margins Qt believes (none before it learnt them,
// the ones of its last showing for a window shown again), which may not be the frame drawn.
void moveFrameTo(QWidget* window, const QPoint& frameAt, const QMargins& frame);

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
    // Where a window kept within the work area goes when it is first shown.
    enum class Placement {
        asPlaced,  // where its maker put it, moved in as far as it reaches out
        centred,   // its frame's centre on the work area's centre
        // over the window it was opened from (centreOverItsWindow), each time it is opened
        overItsWindow,
    };

    explicit WorkAreaFit(QObject* parent = nullptr);

    // Fits `window` now: its size, and its place within the work area of its screen.
    static void fit(QWidget* window);

    // Treats a window that is no dialog (a document window, say) as dialogs are treated: fitted
    // each time it is shown, and again once the window manager has framed it; a centred window
    // is centred by its frame when first shown.
    static void keepWithin(QWidget* window, Placement placement);

    // Shows a hidden window again where it stands now, placed and fitted by neither this filter
    // nor its fitter (partly past the work area too): a window given back after a capture took
    // the screen.
    static void showInPlace(QWidget* window);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

}  // namespace brimvale
