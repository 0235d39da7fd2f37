#pragma once

#include "foundation/controls/menu_letters.h"

#include <QPointer>

class QEvent;
class QMenu;
class QObject;

namespace brimvale {

// A menu bar's menu opened with the pointer closes with Escape as with a click beside it: the
// keyboard goes back where it was. Qt leaves it in the menu bar instead, unseen, where the next
// letters open menus and choose their items (a word with a "q" in it quit). A menu opened from
// the keyboard (F10, Alt and a letter) goes back to its title in the bar, shown, as on every
// desktop. Fed by the window's keeper.
class MenuOpenedByPointer {
public:
    // Notes how a menu bar's menu opens; true when `event` was an Escape that closed one opened
    // with the pointer (the event is taken then).
    bool filter(QObject* watched, QEvent* event);

private:
    bool pressOnBar_ = false;
    QPointer<QMenu> menu_;
    MenuLetters letters_;
};

}  // namespace brimvale
