/*
 * Draws a symbol as a clickable button and keeps its tooltip and accessible name in the app
 * language. The title is held as a key and resolved again on a title or language change, while
 * colour and opacity are chosen afresh at every paint.
 */
#include "tasks/tasks_icon_button.h"

#include "foundation/localization/localized_string.h"
#include "tasks/tasks_palette.h"
#include "tasks/symbol_painter.h"

#include <QEvent>
#include <QPainter>

namespace brimvale {

TasksIconButton::TasksIconButton(const QString& symbol, const QString& title, QWidget* parent)
    : QAbstractButton(parent), symbol_(symbol), title_(title) {
    setFixedSize(30, 30);
    setFocusPolicy(Qt::TabFocus);
    applyTitle();
}

void TasksIconButton::setSymbol(const QString& symbol) {
    symbol_ = symbol;
    update();
}

void TasksIconButton::setTitle(const QString& title) {
    title_ = title;
    applyTitle();
}

void TasksIconButton::applyTitle() {
    const QString text = localizedStringForAppLanguage(title_);
    setToolTip(text);
    setAccessibleName(text);
}

void TasksIconButton::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) {
        applyTitle();
    }
    // The base class still needs the event, since it reacts to other changes such as enabling.
    QAbstractButton::changeEvent(event);
}

void TasksIconButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    if (!isEnabled()) {
        painter.setOpacity(0.4);
    } else if (isDown()) {
        painter.setOpacity(0.6);
    }
    paintSymbol(painter, symbol_, QRectF(rect()), tasksSecondaryText.resolved(), 15);
}

}  // namespace brimvale
