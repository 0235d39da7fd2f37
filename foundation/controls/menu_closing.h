#pragma once

class QKeyEvent;
class QMenu;
class QWidget;

namespace brimvale {

// `menu` and the menus it hangs from closed as a click beside them closes them. Qt's menu bar
// leaves its menus' mode only that way: a menu closed otherwise left the bar in it, and the next
// time the pointer came over a title the bar opened its menu with no press.
void closeMenusAsAClickBesideDoes(QMenu* menu);

// A copy of `key` sent to `to`: a key that reached a menu given to where the keyboard went back.
void passKeyOn(const QKeyEvent* key, QWidget* to);

}  // namespace brimvale
