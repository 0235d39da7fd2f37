/*
 * Draws a focused menu bar's selected title as pressed, by passing the base style an altered copy
 * of the option.
 */
#include "foundation/keyboard/menu_bar_keyboard_style.h"

#include <QApplication>
#include <QMenuBar>
#include <QPointer>
#include <QStyleOptionMenuItem>

namespace brimvale {

MenuBarKeyboardStyle::MenuBarKeyboardStyle() : QProxyStyle(nullptr) {}

MenuBarKeyboardStyle* MenuBarKeyboardStyle::shared() {
    // Goes null when the application deletes its child, so a later call makes a new style instead
    // of returning a dangling pointer.
    static QPointer<MenuBarKeyboardStyle> instance;
    if (instance.isNull()) {
        instance = new MenuBarKeyboardStyle();
        instance->setParent(qApp);
    }
    return instance.data();
}

void MenuBarKeyboardStyle::apply(QMenuBar* bar) {
    // Setting a style polishes the widget again, so a repeated call stops here.
    if (bar->style() != shared()) {
        bar->setStyle(shared());
    }
}

void MenuBarKeyboardStyle::drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                                       const QWidget* widget) const {
    const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
    if (element == CE_MenuBarItem && item != nullptr && widget != nullptr && widget->hasFocus() &&
        (item->state & State_Selected)) {
        // The caller's option is const; `State_Sunken` goes on a copy, and `State_Selected` stays
        // set.
        QStyleOptionMenuItem chosen = *item;
        chosen.state |= State_Sunken;
        QProxyStyle::drawControl(element, &chosen, painter, widget);
        return;
    }
    QProxyStyle::drawControl(element, option, painter, widget);
}

}  // namespace brimvale
