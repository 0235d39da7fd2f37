/*
 * Draws text and boxes in palette colours that are resolved at paint time, so a change of
 * appearance needs a repaint and no new setup. A label without a line limit leaves the drawing to
 * QLabel and corrects the palette first. With a limit it breaks the text itself in shownLines()
 * and draws those lines, while limitHeight() caps the height to match.
 */
#include "tasks/board/tasks_text_label.h"

#include "tasks/tasks_font.h"

#include <QEvent>
#include <QPainter>
#include <QPainterPath>
#include <QTextLayout>

#include <algorithm>

namespace brimvale {

TasksTextLabel::TasksTextLabel(const QString& text, qreal size, AdaptiveColor color, QWidget* parent,
                               QFont::Weight weight)
    : QLabel(parent), color_(color) {
    // Set before the text, so that the text is never examined for markup, as QLabel's automatic
    // format would do.
    setTextFormat(Qt::PlainText);
    setText(text);
    setFont(tasksFont(size, weight));
}

void TasksTextLabel::setColor(AdaptiveColor color) {
    color_ = color;
    update();
}

void TasksTextLabel::setStruckOut(bool struck) {
    QFont shown = font();
    shown.setStrikeOut(struck);
    setFont(shown);
}

void TasksTextLabel::setMaximumLines(int lines) {
    maximumLines_ = lines;
    setWordWrap(true);
    limitHeight();
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
}

void TasksTextLabel::limitHeight() {
    // The margins around the text count too: without them the last line was cut through.
    const QMargins margins = contentsMargins();
    // With a line spacing of 17, two lines and margins of 8 above and below, the cap is 17 * 2 + 2
    // + 16 = 52.
    setMaximumHeight(fontMetrics().lineSpacing() * maximumLines_ + 2 + margins.top() + margins.bottom());
}

bool TasksTextLabel::event(QEvent* event) {
    // The cap depends on the font and the margins, and either can change after setMaximumLines(),
    // for example through setStruckOut() or setContentsMargins().
    if (maximumLines_ > 0 &&
        (event->type() == QEvent::ContentsRectChange || event->type() == QEvent::FontChange)) {
        limitHeight();
    }
    return QLabel::event(event);
}

QStringList TasksTextLabel::shownLines() const {
    const QString shown = text();
    QTextLayout layout(shown, font());
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    // A label not yet laid out can have no width; one pixel keeps the line width positive.
    const int width = std::max(1, contentsRect().width());
    // No more lines than the label has room for, so the last one drawn is the one ended with "…".
    const int room = maximumLines_ > 0 && contentsRect().height() > 0
                         ? std::clamp(contentsRect().height() / fontMetrics().lineSpacing(), 1, maximumLines_)
                         : maximumLines_;
    QStringList lines;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        if (room > 0 && lines.size() == room - 1) {
            // The last line shown holds the rest of the text, cut with "…" when it does not fit.
            const QString rest = shown.mid(line.textStart()).simplified();
            lines << fontMetrics().elidedText(rest, Qt::ElideRight, width);
            break;
        }
        lines << shown.mid(line.textStart(), line.textLength()).trimmed();
    }
    layout.endLayout();
    return lines;
}

void TasksTextLabel::paintEvent(QPaintEvent* event) {
    const QColor wanted = color_.resolved();
    // Draws the very lines shownLines() reports and skips QLabel's painting, which would wrap the
    // whole text without an ellipsis.
    if (maximumLines_ > 0) {
        QPainter painter(this);
        painter.setFont(font());
        painter.setPen(wanted);
        const QRect area = contentsRect();
        int y = area.top();
        for (const QString& line : shownLines()) {
            painter.drawText(QRect(area.left(), y, area.width(), fontMetrics().lineSpacing()),
                             Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, line);
            y += fontMetrics().lineSpacing();
        }
        return;
    }
    // Set only when the colour differs: setPalette() asks for another repaint, so doing it on each
    // paint would never come to rest.
    if (palette().color(QPalette::WindowText) != wanted) {
        QPalette shown = palette();
        shown.setColor(QPalette::WindowText, wanted);
        shown.setColor(QPalette::Text, wanted);
        setPalette(shown);
    }
    QLabel::paintEvent(event);
}

void TasksFilledBox::setFill(std::optional<AdaptiveColor> fill, qreal opacity) {
    fill_ = fill;
    fillOpacity_ = opacity;
    update();
}

void TasksFilledBox::setOutline(std::optional<AdaptiveColor> outline, qreal width) {
    outline_ = outline;
    outlineWidth_ = width;
    update();
}

void TasksFilledBox::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // A pen is centred on its path, so the outline is drawn half its width inside. With a width of
    // 2, a box of 100 by 40 gets a path from 1,1 to 99,39.
    const QRectF inner = QRectF(rect()).adjusted(outlineWidth_ / 2, outlineWidth_ / 2, -outlineWidth_ / 2,
                                                 -outlineWidth_ / 2);
    if (fill_) {
        QColor color = fill_->resolved();
        // Multiplies with the colour's own alpha: a colour at 0.5 with an opacity of 0.4 is
        // painted at 0.2.
        color.setAlphaF(color.alphaF() * fillOpacity_);
        painter.setPen(Qt::NoPen);
        painter.setBrush(color);
        painter.drawRoundedRect(rect(), radius_, radius_);
    }
    if (outline_) {
        QPen pen(outline_->resolved(), outlineWidth_);
        if (dashed_) {
            // Qt counts dashes in pen widths, so the division keeps them at 5 and 4 pixels: a
            // width of 2 gives 2.5 and 2.
            pen.setDashPattern({5 / outlineWidth_, 4 / outlineWidth_});
        }
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(inner, radius_, radius_);
    }
}

}  // namespace brimvale
