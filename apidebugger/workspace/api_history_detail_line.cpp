/*
 * Lays out two or three labels by hand on one or two lines. arrange() measures the texts, decides
 * whether to wrap and returns the height, and it moves the labels only when asked to. The
 * constructor uses it to measure; a resize or a changed text uses it to place. The height then
 * becomes the minimum height, which is how the row gets room for a second line. The duration and
 * the date may be null, but the summary may not, since its font sets the line height.
 */
#include "apidebugger/workspace/api_history_detail_line.h"

#include "tasks/tasks_elided_label.h"

#include <QLabel>
#include <QResizeEvent>

#include <algorithm>

namespace brimvale {
namespace {

constexpr int kSpacing = 6;
// At least this much room between the duration and a date on the same line.
constexpr int kDateGap = 8;
constexpr int kLineGap = 2;

int naturalWidth(const QLabel* label) {
    return label == nullptr ? 0 : label->fontMetrics().horizontalAdvance(label->text()) + 1;
}

int naturalWidth(const TasksElidedLabel* label) {
    return label->fontMetrics().horizontalAdvance(label->fullText()) + 1;
}

}  // namespace

ApiHistoryDetailLine::ApiHistoryDetailLine(TasksElidedLabel* summary, QLabel* duration, QLabel* date,
                                           QWidget* parent)
    : QWidget(parent), summary_(summary), duration_(duration), date_(date) {
    // Skips the labels that were not given. Those that were become children of this widget, which
    // from then on deletes them.
    for (QWidget* label :
         {static_cast<QWidget*>(summary_), static_cast<QWidget*>(duration_), static_cast<QWidget*>(date_)}) {
        if (label != nullptr) {
            label->setParent(this);
        }
    }
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Minimum);
    // At the hinted width everything fits on one line, so the widget starts one line high.
    setMinimumHeight(arrange(sizeHint().width(), false));
}

QSize ApiHistoryDetailLine::sizeHint() const {
    int width = naturalWidth(summary_);
    if (duration_ != nullptr) {
        width += kSpacing + naturalWidth(duration_);
    }
    if (date_ != nullptr) {
        width += kDateGap + naturalWidth(date_);
    }
    return {width, summary_->fontMetrics().height()};
}

QSize ApiHistoryDetailLine::minimumSizeHint() const {
    return {summary_->minimumSizeHint().width(), minimumHeight()};
}

void ApiHistoryDetailLine::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    const int height = arrange(event->size().width(), true);
    // The width comes from the row alone, so a new height cannot change it again.
    if (minimumHeight() != height) {
        setMinimumHeight(height);
    }
}

void ApiHistoryDetailLine::textsChanged() {
    const int height = arrange(width(), true);
    if (minimumHeight() != height) {
        setMinimumHeight(height);
    }
    // The hinted width depends on the texts, so the parent layout has to ask for it again even if
    // the height stayed the same.
    updateGeometry();
}

int ApiHistoryDetailLine::arrange(int width, bool place) {
    const int lineHeight = summary_->fontMetrics().height();
    const int summaryWidth = std::min(naturalWidth(summary_), width);
    const int durationWidth = naturalWidth(duration_);
    const int dateWidth = naturalWidth(date_);
    const int oneLine = sizeHint().width();
    // The date is left out here because the duration stays up whenever it fits. With width 100,
    // summary 60, duration 30 and date 40, 60 + 6 + 30 = 96 fits, so only the date moves down.
    const bool durationBeside = duration_ == nullptr || summaryWidth + kSpacing + durationWidth <= width;
    // With no date and no duration to move down, a summary that is too wide stays on one line and
    // is shortened.
    wrapped_ = oneLine > width && (date_ != nullptr || !durationBeside);
    if (!place) {
        return wrapped_ ? 2 * lineHeight + kLineGap : lineHeight;
    }
    summary_->setGeometry(0, 0, summaryWidth, lineHeight);
    int x = summaryWidth + kSpacing;
    int y = 0;
    if (duration_ != nullptr) {
        // With width 100 and a summary of 80, a duration of 30 would end at 116, so it starts the
        // second line. A date of 40 then goes to max(38, 60) = 60 on that same line.
        if (!durationBeside) {
            x = 0;
            y = lineHeight + kLineGap;
        }
        duration_->setGeometry(x, y, durationWidth, lineHeight);
        x += durationWidth + kDateGap;
    }
    if (date_ != nullptr) {
        if (wrapped_ && y == 0) {
            // Alone on the line below, under the status.
            date_->setGeometry(0, lineHeight + kLineGap, std::min(dateWidth, width), lineHeight);
        } else {
            // At the end of its line, as far right as the width goes.
            date_->setGeometry(std::max(x, width - dateWidth), y, std::min(dateWidth, width), lineHeight);
        }
    }
    return wrapped_ ? 2 * lineHeight + kLineGap : lineHeight;
}

}  // namespace brimvale
