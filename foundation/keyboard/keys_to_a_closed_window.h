#pragma once

#include "foundation/keyboard/held_keys.h"

#include <QPoint>
#include <QTimer>

#include <functional>
#include <variant>
#include <vector>

class QEvent;
class QObject;

namespace brimvale {

// Keys and clicks the window system still sends to a window the program has just hidden: a
// completer's list or a dialog that the key before them closed (Return on a file dialog's path).
// Qt gives them to the hidden window, where they are lost; they wait instead until the keyboard
// is in a shown window (the one the dialog was over, once it is active again) and are given there
// in their order: a click to what lies under it now, which takes the keyboard as a click does,
// each key to where the keyboard is as it comes, where a page that changes what it shows holds
// them for the document it shows next. A completer's list holds the pointer while it shows, so a
// click on the window under the dialog made at once after Return went to the list, and the word
// typed after it reached the control the dialog gave the keyboard back to. Fed by the window's
// keeper.
class KeysToAClosedWindow {
public:
    KeysToAClosedWindow();

    // True when `event` was such a key or click (the event is taken then).
    bool filter(QObject* watched, QEvent* event);

    // Called as a click taken is given, before it reaches what lies under it: the user works
    // where the pointer is now.
    std::function<void()> onClick;

private:
    // A press of a mouse button, given as a whole click where it was made.
    struct HeldClick {
        QPoint at;  // on the screen
        Qt::MouseButton button = Qt::NoButton;
        Qt::KeyboardModifiers modifiers;
    };

    void deliver();
    void click(const HeldClick& held);

    // In the order they came: runs of keys between the clicks.
    std::vector<std::variant<HeldKeys, HeldClick>> held_;
    std::size_t taken_ = 0;
    QTimer tick_;
    int ticks_ = 0;
};

}  // namespace brimvale
