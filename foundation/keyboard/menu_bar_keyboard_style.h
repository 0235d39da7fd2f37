#pragma once

#include <QProxyStyle>

class QMenuBar;

namespace brimvale {

// The desktop style marks a menu bar's title only while its menu is open: with the keyboard in the
// bar (F10, Alt alone) the chosen title looked like the others, and nothing showed that the next
// letter opens a menu. This marks the chosen title as an open one is marked while the bar has the
// keyboard. One shared instance, owned by the application.
class MenuBarKeyboardStyle : public QProxyStyle {
public:
    static MenuBarKeyboardStyle* shared();
    // `bar` drawn with the shared instance.
    static void apply(QMenuBar* bar);

    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override;

private:
    MenuBarKeyboardStyle();
};

}  // namespace brimvale
