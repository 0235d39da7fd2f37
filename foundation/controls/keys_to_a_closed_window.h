#pragma once

#include "foundation/controls/focus_hand_back.h"

#include <QTimer>

#include <vector>

class QEvent;
class QObject;

namespace brimvale {

// Keys the window system still sends to a window the program has just hidden: a completer's list
// or a dialog that the key before them closed (Return on a file dialog's path). Qt gives them to
// the hidden window, where they are lost; they wait instead until the keyboard is in a shown
// window (the one the dialog was over, once it is active again) and are typed there in their
// order, where a page that changes what it shows holds them for the document it shows next. Fed
// by the window's keeper.
class KeysToAClosedWindow {
public:
    KeysToAClosedWindow();

    // True when `event` was such a key (the event is taken then).
    bool filter(QObject* watched, QEvent* event);

private:
    void deliver();

    std::vector<HeldKey> keys_;
    QTimer tick_;
    int ticks_ = 0;
};

}  // namespace brimvale
