#include "foundation/controls/menu_letters.h"

#include "foundation/controls/menu_closing.h"
#include "foundation/keyboard/typed_by_the_user.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>

#include <optional>
#include <utility>

namespace brimvale {
namespace {

// The menu bar a menu hangs from, through its submenus' menus; null for a pop-up of its own.
QMenuBar* barOf(const QMenu* menu) {
    for (int depth = 0; menu != nullptr && depth < 16; ++depth) {
        const QMenu* up = nullptr;
        for (QObject* holder : menu->menuAction()->associatedObjects()) {
            if (auto* bar = qobject_cast<QMenuBar*>(holder)) {
                return bar;
            }
            if (auto* parentMenu = qobject_cast<QMenu*>(holder);
                parentMenu != nullptr && parentMenu->isVisible()) {
                up = parentMenu;
            }
        }
        menu = up;
    }
    return nullptr;
}

// Whether `letter` is the access key of one of `actions` that can be chosen now.
bool namesOneOf(const QList<QAction*>& actions, QChar letter) {
    const QKeySequence typed(QKeyCombination(Qt::AltModifier, Qt::Key(letter.toUpper().unicode())));
    for (const QAction* action : actions) {
        if (action->isVisible() && action->isEnabled() && !action->isSeparator() &&
            QKeySequence::mnemonic(action->text()) == typed) {
            return true;
        }
    }
    return false;
}

// A letter as Qt reads it for an access key in a menu: one character, typed with no modifier but
// Shift (Alt and a letter is Qt's own way to a title).
std::optional<QChar> letterOf(const QKeyEvent* key) {
    if ((key->modifiers() & ~Qt::ShiftModifier) != Qt::NoModifier || key->text().size() != 1 ||
        !key->text().at(0).isPrint() || key->text().at(0).isSpace()) {
        return std::nullopt;
    }
    return key->text().at(0);
}

void passOn(const QKeyEvent* key, const QObject* from) {
    QWidget* to = QApplication::focusWidget();
    if (to == nullptr || static_cast<const QObject*>(to) == from || qobject_cast<QMenuBar*>(to) != nullptr ||
        qobject_cast<QMenu*>(to->window()) != nullptr) {
        return;
    }
    passKeyOn(key, to);
}

// The bar out of its keyboard mode, the keyboard back where it was before it came to the bar:
// what Escape on the bar does.
void leaveTheBar(QMenuBar* bar) {
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(bar, &escape);
}

}  // namespace

void takeTheKeyboardToTheMenuBar(QMenuBar* bar) {
    // Qt's menu bar turns its keyboard mode on and off with Alt pressed and let go alone, as the
    // keyboard's widget and its parents pass the keys up to the window. A menu closed by the
    // program can leave the mode on with no title chosen: a second tap then turns it on afresh.
    const auto tapAlt = [bar] {
        QWidget* to = QApplication::focusWidget();
        if (to == nullptr || to->window() != bar->window()) {
            to = bar->window();
        }
        for (const auto& [type, modifiers] :
             {std::pair{QEvent::ShortcutOverride, Qt::AltModifier},
              std::pair{QEvent::KeyPress, Qt::AltModifier}, std::pair{QEvent::KeyRelease, Qt::NoModifier}}) {
            QKeyEvent alt(type, Qt::Key_Alt, modifiers);
            QApplication::sendEvent(to, &alt);
        }
    };
    const auto inTheBar = [bar] { return bar->hasFocus() && bar->activeAction() != nullptr; };
    for (int tap = 0; tap < 2 && !inTheBar(); ++tap) {
        tapAlt();
    }
}

bool MenuLetters::filter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress || !typedByTheUser(watched, event)) {
        return false;
    }
    const auto* key = static_cast<QKeyEvent*>(event);
    const std::optional<QChar> letter = letterOf(key);
    if (!letter) {
        return false;
    }
    if (auto* bar = qobject_cast<QMenuBar*>(watched)) {
        if (!bar->hasFocus() || namesOneOf(bar->actions(), *letter)) {
            return false;
        }
        leaveTheBar(bar);
        passOn(key, bar);
        return true;
    }
    auto* menu = qobject_cast<QMenu*>(watched);
    if (menu == nullptr || !menu->isVisible() || barOf(menu) == nullptr ||
        namesOneOf(menu->actions(), *letter)) {
        return false;
    }
    closeMenusAsAClickBesideDoes(menu);
    passOn(key, menu);
    return true;
}

}  // namespace brimvale
