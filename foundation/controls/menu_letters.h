#pragma once

class QEvent;
class QMenuBar;
class QObject;

namespace brimvale {

// Puts the keyboard on `bar` with its first title shown chosen and no menu open, as Alt alone
// does: the next letter opens the menu of its title, and a letter of no title goes back where the
// keyboard was (F10).
void takeTheKeyboardToTheMenuBar(QMenuBar* bar);

// A letter typed while the keyboard is in a menu bar or one of its menus chooses only what it
// names there. Qt hands a letter that names no item of an open menu on to the bar, which opens
// the menu of that title and keeps the keyboard, and the next letter chooses an item there: a
// word typed after F10 by someone who thought the keyboard was in a field opened File and chose
// Quit. A letter that names nothing leaves the menus: they close, the keyboard goes back where it
// was and the letter goes there, as do the keys typed after it. Fed by `MenuOpenedByPointer`.
class MenuLetters {
public:
    // True when `event` was a letter that named nothing (it was passed on then).
    bool filter(QObject* watched, QEvent* event);
};

}  // namespace brimvale
