/*
 * Paints one mark per hunk on a thin strip and turns a left click back into a row index. setResult
 * stores the shared result and the current hunk's index, then schedules a repaint; painting and
 * clicking both read that state. markRect and rowAt scale by the same row count, so marks and
 * clicks agree on position.
 */
#include "diff/text_diff_overview.h"

#include "foundation/localization/localizer.h"
#include "tasks/tasks_palette.h"

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

namespace brimvale {

TextDiffOverview::TextDiffOverview(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("textDiffOverview"));
    setToolTip(Localizer::tr("Changes in the file"));
    setAccessibleName(Localizer::tr("Change overview"));
    setFixedWidth(12);
    setCursor(Qt::PointingHandCursor);
}

void TextDiffOverview::setResult(std::shared_ptr<const TextDiffResult> result, std::optional<int> current) {
    result_ = std::move(result);
    current_ = current;
    update();
}

QRectF TextDiffOverview::markRect(const TextDiffResult& result, int index, QSizeF size) {
    const auto& hunk = result.hunks[static_cast<std::size_t>(index)];
    // At least 1, so that a result without rows does not divide by zero.
    const qreal rowCount = std::max<qreal>(static_cast<qreal>(result.rows.size()), 1);
    const qreal h = size.height();
    // A mark is at least 3 pixels high and is moved up to end inside the strip. With 1000 rows on
    // a height of 300, a one-row hunk at row 998 would start at 299.4, so it is drawn at 297.
    const qreal height = std::max(h * hunk.rows.count() / rowCount, 3.0);
    const qreal top = std::min(h * hunk.rows.lowerBound / rowCount, h - height);
    return {3, top, size.width() - 6, height};
}

std::optional<int> TextDiffOverview::rowAt(const TextDiffResult& result, qreal y, qreal height) {
    if (height <= 0) {
        return std::nullopt;
    }
    return static_cast<int>(y / height * static_cast<qreal>(result.rows.size()));
}

void TextDiffOverview::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QColor background = tasksControlBackground.resolved();
    background.setAlphaF(0.6F);
    painter.fillRect(rect(), background);
    painter.fillRect(QRect(0, 0, 1, height()), tasksBorder.resolved());
    if (!result_) {
        return;
    }
    for (int i = 0; i < static_cast<int>(result_->hunks.size()); ++i) {
        const auto& hunk = result_->hunks[static_cast<std::size_t>(i)];
        const QRectF mark = markRect(*result_, i, size());
        QColor fill = tasksAccent.resolved();
        // Green is for hunks with only added rows and red for those with only removed ones; any
        // mixture or modified row keeps the accent color.
        if (hunk.modified == 0 && hunk.removed == 0) {
            fill = tasksGreen.resolved();
        } else if (hunk.modified == 0 && hunk.added == 0) {
            fill = tasksRed.resolved();
        }
        painter.setPen(Qt::NoPen);
        painter.setBrush(fill);
        painter.drawRoundedRect(mark, 1, 1);
        // An empty current_ equals no index, so nothing is outlined then.
        if (current_ == i) {
            painter.setPen(QPen(tasksPrimaryText.resolved(), 1));
            painter.setBrush(Qt::NoBrush);
            painter.drawRoundedRect(mark.adjusted(-2, -2, 2, 2), 2, 2);
        }
    }
}

void TextDiffOverview::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !result_) {
        return;
    }
    // Calling an empty std::function would throw, so select is tested first.
    if (const auto row = rowAt(*result_, event->position().y(), height()); row && select) {
        select(*row);
    }
}

}  // namespace brimvale
