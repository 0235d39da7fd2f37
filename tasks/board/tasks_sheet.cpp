/*
 * Provides the common frame of the task dialogs: a fixed-width, window-modal sheet with one column
 * that subclasses fill before present() shows it. Painting covers the whole sheet with the surface
 * colour.
 */
#include "tasks/board/tasks_sheet.h"

#include "tasks/tasks_font.h"
#include "tasks/tasks_palette.h"
#include "tasks/tasks_sheet_header.h"

#include <QGraphicsOpacityEffect>
#include <QPainter>
#include <QVBoxLayout>

namespace brimvale {

TasksSheet::TasksSheet(QWidget* parent, int width, int spacing)
    : QDialog(parent), column_(new QVBoxLayout(this)) {
    setWindowModality(Qt::WindowModal);
    // The sheet deletes itself on closing, so it must be created with new and not used afterwards.
    setAttribute(Qt::WA_DeleteOnClose);
    setFixedWidth(width);
    setFont(tasksFont(14));
    column_->setContentsMargins(24, 24, 24, 24);
    column_->setSpacing(spacing);
    QPalette shown = palette();
    shown.setColor(QPalette::WindowText, TasksPalette::text.resolved());
    setPalette(shown);
}

TasksSheetHeader* TasksSheet::addHeader(const QString& title, std::function<void()> close) {
    if (!close) {
        close = [this] { reject(); };
    }
    auto* header = new TasksSheetHeader(title, std::move(close), this);
    column_->addWidget(header);
    // title is only a key, so the window takes the translated text from the header.
    setWindowTitle(header->titleText());
    return header;
}

void TasksSheet::present() {
    // Fits the height to the finished column; open() then returns without waiting for an answer.
    adjustSize();
    open();
}

void TasksSheet::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), TasksPalette::surface.resolved());
}

void setSheetButtonUsable(QWidget* button, bool usable) {
    button->setEnabled(usable);
    auto* effect = qobject_cast<QGraphicsOpacityEffect*>(button->graphicsEffect());
    // The effect is created on the first call and reused later, so only its opacity changes.
    if (effect == nullptr) {
        effect = new QGraphicsOpacityEffect(button);
        button->setGraphicsEffect(effect);
    }
    effect->setOpacity(usable ? 1 : 0.45);
}

}  // namespace brimvale
