/*
 * Hides a tool button's menu indicator; the sheet replaces any it had.
 */
#include "foundation/controls/menu_arrow.h"

#include <QToolButton>

namespace brimvale {

void dropMenuArrow(QToolButton& button) {
    button.setStyleSheet(QStringLiteral("QToolButton::menu-indicator { image: none; width: 0px; }"));
}

}  // namespace brimvale
