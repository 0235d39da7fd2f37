#include "tasks/board/tasks_meta_line.h"

#include <QBoxLayout>
#include <QResizeEvent>

namespace brimvale {

namespace {

constexpr int kMetaSpacing = 7;

}  // namespace

TasksMetaLine::TasksMetaLine(QWidget* first, QWidget* second, QWidget* parent)
    : QWidget(parent), first_(first), second_(second), layout_(new QBoxLayout(QBoxLayout::LeftToRight, this)) {
    layout_->setContentsMargins(0, 0, 0, 0);
    layout_->setSpacing(kMetaSpacing);
    layout_->addWidget(first_, 0, Qt::AlignLeft | Qt::AlignVCenter);
    if (second_ != nullptr) {
        layout_->addWidget(second_, 0, Qt::AlignLeft | Qt::AlignVCenter);
    }
    layout_->addStretch(1);
    // Only the row's needs count towards the card's width: a narrow card stacks instead.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
}

bool TasksMetaLine::isStacked() const {
    return layout_->direction() == QBoxLayout::TopToBottom;
}

bool TasksMetaLine::fitsInRow(int available, int first, int second) {
    return first + kMetaSpacing + second <= available;
}

void TasksMetaLine::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    arrange(contentsRect().width());
}

void TasksMetaLine::arrange(int width) {
    const bool row = second_ == nullptr ||
                     fitsInRow(width, first_->sizeHint().width(), second_->sizeHint().width());
    const QBoxLayout::Direction direction = row ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom;
    if (layout_->direction() != direction) {
        // Changing the direction changes the height the card asks for; its layout follows.
        layout_->setDirection(direction);
        updateGeometry();
    }
}

}  // namespace brimvale
