#pragma once

#include <QObject>

class QScrollArea;
class QWidget;

namespace brimvale {

// A scrolling area that holds controls is no stop of the keyboard's own: Tab goes from the
// control before it straight to the first control in it, and Shift+Tab from that one straight
// back, instead of ringing the whole page or sheet on the way. Qt's scroll areas take the
// keyboard by default, for their arrow keys, which only scroll what Tab reaches anyway. An area
// with nothing that takes the keyboard (a long text) keeps its stop while it has something to
// scroll, so the keys still scroll it; one that shows all it holds is no stop either. Nor does a
// click on an area that is no stop take the keyboard to it. One of the window's keyboard rules, this
// sets each shown area's stop from what it holds as a window becomes active and before each
// Tab, and once widgets have shown (a page opened, rows added), so that what assistive tools read
// as taking the keyboard is what does; an area whose stop the program turned off is left alone.
// Main thread.
class ScrollAreaTabStops : public QObject {
    Q_OBJECT

public:
    explicit ScrollAreaTabStops(QObject* parent = nullptr);

    // Sets the stops of the shown areas in `window` from what they hold now.
    static void refresh(QWidget* window);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool refreshQueued_ = false;
};

}  // namespace brimvale
