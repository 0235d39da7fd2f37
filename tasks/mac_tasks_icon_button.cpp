/*
 * A fixed-size button that paints a symbol and has no visible caption: its title appears only as
 * the tooltip and the accessible name. The symbol is repainted on change, while the title is
 * translated again by applyTitle() whenever it or the application's language changes.
 */
#include "tasks/mac_tasks_icon_button.h"

#include "foundation/localization/localized_string.h"
#include "tasks/mac_tasks_palette.h"
#include "tasks/symbol_painter.h"

#include <QEvent>
#include <QPainter>

namespace brimvale {

MacTasksIconButton::MacTasksIconButton(const QString& symbol, const QString& title, QWidget* parent)
    : QAbstractButton(parent), symbol_(symbol), title_(title) {
    setFixedSize(30, 30);
    setFocusPolicy(Qt::TabFocus);
    applyTitle();
}

void MacTasksIconButton::setSymbol(const QString& symbol) {
    symbol_ = symbol;
    update();
}

// title_ keeps the untranslated text; storing the translation would leave nothing to look up after
// a language change.
void MacTasksIconButton::setTitle(const QString& title) {
    title_ = title;
    applyTitle();
}

void MacTasksIconButton::applyTitle() {
    const QString text = localizedStringForAppLanguage(title_);
    setToolTip(text);
    setAccessibleName(text);
}

void MacTasksIconButton::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) {
        applyTitle();
    }
    QAbstractButton::changeEvent(event);
}

void MacTasksIconButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // Disabled is tested first, so it decides the opacity even if the button is also down.
    if (!isEnabled()) {
        painter.setOpacity(0.4);
    } else if (isDown()) {
        painter.setOpacity(0.6);
    }
    paintSymbol(painter, symbol_, QRectF(rect()), tasksSecondaryText.resolved(), 15);
}

}  // namespace brimvale
