#pragma once

#include "foundation/keyboard/held_keys.h"

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QTimer>

class QKeyEvent;
class QWidget;

namespace brimvale {

// Keys typed at once after the key that opens a popover with a field (Return on Git's branch
// button, then a branch's name), where they were lost. A popover may take a moment after the press
// before it shows (Git's branch picker first reads the repository again), and once shown it puts
// the keyboard in its field a moment later still: keys typed before it showed reach the pressed
// button and go up to its window unused, where Qt drops them, and those typed after it showed
// reach the popover itself, which drops them too. Copies of the first are kept, the others are
// taken; once the field has the keyboard, all are given to it in their order, and any key typed
// meanwhile waits behind them. A popover that puts the keyboard on no field gets back those that
// reached it, as they came; a press that opens no popover changes nothing: its keys went where
// they went. Menus and the lists of closed choices are no popovers here. One of the window's
// keyboard rules. Main thread.
class KeysWhileAPopoverOpens : public QObject {
    Q_OBJECT

public:
    explicit KeysWhileAPopoverOpens(QObject* parent = nullptr);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // A key on its way into an application's window while the popover opens: taken when it
    // would reach the popover before its field has the keyboard, or after keys that wait.
    bool keyForThePopover(QObject* watched, QEvent* event);
    // A key reaching a widget of the pressed button's window before the popover shows.
    void keyBeforeThePopover(QObject* watched, const QKeyEvent* key);
    void shown(QWidget* popover);
    void look();
    void stop();

    // The window of the button a key pressed, and since when; the key last given to a control of
    // that window, told by its address only; copies of the keys that went up to it unused since.
    QPointer<QWidget> pressedIn_;
    QElapsedTimer sincePressed_;
    const QEvent* atAControl_ = nullptr;
    HeldKeys unusedAtTheWindow_;
    // The popover the press opened, since when it shows, and the keys taken on their way into it,
    // in their order.
    QPointer<QWidget> popover_;
    QElapsedTimer sinceShown_;
    HeldKeys forThePopover_;
    QTimer tick_;
};

}  // namespace brimvale
