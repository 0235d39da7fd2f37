/*
 * Measures, hit-tests and paints a single row of the side-by-side view. A line first becomes
 * styled text, shortened if it is very long, and is then wrapped into a fresh layout at its cell's
 * text width. Painting, finding the character under a point and finding a character's point take
 * these same steps with the same font and width, so they agree on where each glyph lies; a change
 * to one must reach the others. Heights avoid the layout where a cheap bound shows that a line
 * cannot wrap.
 */
#include "diff/text_diff_row_view.h"

#include "core/text_measures.h"
#include "diff/text_diff_characters.h"
#include "diff/text_diff_colors.h"
#include "foundation/localization/localizer.h"
#include "tasks/tasks_font.h"
#include "tasks/tasks_palette.h"

#include <QFontMetrics>
#include <QPalette>
#include <QTextOption>

#include <algorithm>
#include <cmath>

namespace brimvale {
namespace {

// From left to right a cell holds the line number, the marker, the text and this padding: a cell
// of 400 with numbers 24 wide leaves 400 - 24 - 18 - 10 = 348 for the text.
constexpr int kMarkerWidth = 18;
constexpr int kTrailingPadding = 10;
// Counted twice in a row's height, above and below, but once in the text's origin.
constexpr int kVerticalPadding = 2;

// Needs a line on that side: in a removed row the left side is changed, while the empty right one
// is not.
bool sideChanged(const TextDiffRow& row, bool left) {
    return row.kind != TextDiffRow::Kind::unchanged && (left ? row.left : row.right).has_value();
}

// Fills the caller's layout and hands the same object back. A word longer than the cell is broken
// anywhere instead of running into the neighbouring cell.
QTextLayout* layoutLine(QTextLayout& layout, const TextDiffRowView::StyledText& styled, qreal width) {
    layout.setText(styled.text);
    layout.setFont(tasksMonospacedFont(12));
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.setFormats(styled.formats);
    layout.beginLayout();
    qreal y = 0;
    while (true) {
        QTextLine line = layout.createLine();
        if (!line.isValid()) {
            break;
        }
        // A very narrow cell can leave a text width of zero or less; the floor of 10 keeps the
        // wrapping sensible.
        line.setLineWidth(std::max<qreal>(width, 10));
        // Lines are not stacked by the layout itself: without a position of its own, each would
        // lie on top of the first.
        line.setPosition(QPointF(0, y));
        y += line.height();
    }
    layout.endLayout();
    return &layout;
}

// The characters of `text` up to one past the first `count`, found in a part of it just long
// enough: a line of megabytes was split into all its characters at every paint.
std::vector<QStringView> leadingCharacters(const QString& text, qsizetype count) {
    // One character more than `count` is enough to tell the caller that the text goes on. With
    // `count` 3 the first part is 8 units; if it holds at least 5 characters, the first 4 are
    // returned. Characters made of many units double the part until it suffices or covers the
    // text. The views point into `text`, which must outlive them.
    for (qsizetype length = 2 * count + 2;; length *= 2) {
        if (length >= text.size()) {
            return text_diff::characters(text);
        }
        auto found = text_diff::characters(QStringView(text).left(length));
        // The last character found may be cut short by the part's end; those before it are whole.
        if (static_cast<qsizetype>(found.size()) > count + 1) {
            found.resize(static_cast<std::size_t>(count + 1));
            return found;
        }
    }
}

// Can be negative in a narrow cell, so callers apply a floor before they wrap or divide by it.
qreal textWidth(int cellWidth, int numberWidth) {
    return cellWidth - numberWidth - kMarkerWidth - kTrailingPadding;
}

// One pixel between the cells is left for the divider, and the right cell takes the odd pixel: a
// width of 800 gives 399, the divider and 400.
QRect cellOf(const QRect& rect, bool left) {
    const int cellWidth = (rect.width() - 1) / 2;
    return left ? QRect(rect.left(), rect.top(), cellWidth, rect.height())
                : QRect(rect.left() + cellWidth + 1, rect.top(), rect.width() - cellWidth - 1, rect.height());
}

QPointF textOrigin(const QRect& cell, int numberWidth) {
    return QPointF(cell.left() + numberWidth + kMarkerWidth, cell.top() + kVerticalPadding);
}

}  // namespace

// Gives the spans to show and whether the line was cut. Without spans, the whole line is one
// unchanged span.
TextDiffRowView::DisplaySpans TextDiffRowView::displaySpans(
    const QString& text, const TextDiffLineSpans& spans) {
    DisplaySpans result;
    result.spans = spans ? *spans : std::vector<TextDiffSpan>{TextDiffSpan{text, false}};
    // Every UTF-16 unit is one to three bytes: only lengths in between need counting.
    if (text.size() * 3 <= kLongLineLimit ||
        (text.size() <= kLongLineLimit && text::utf8Length(text) <= kLongLineLimit)) {
        return result;
    }
    // The limit is tested in UTF-8 bytes but spent in characters. A line of three-byte characters
    // half as long as the limit gets past the test above, yet fits the budget and comes out whole,
    // with `shortened` still false.
    qsizetype budget = kLongLineLimit;
    std::vector<TextDiffSpan> kept;
    for (const auto& span : result.spans) {
        // The budget can run out exactly at the end of a span; the line is cut only if another
        // span follows.
        if (budget == 0) {
            result.shortened = true;
            break;
        }
        const auto characters = leadingCharacters(span.text, budget);
        if (static_cast<qsizetype>(characters.size()) <= budget) {
            kept.push_back(span);
            budget -= static_cast<qsizetype>(characters.size());
            continue;
        }
        // Built from whole characters, so the cut never splits a surrogate pair or a combined
        // letter. The piece keeps its changed flag, and the highlight runs up to the cut.
        QString cut;
        for (qsizetype i = 0; i < budget; ++i) {
            cut += characters[static_cast<std::size_t>(i)];
        }
        kept.push_back({cut, span.isChanged});
        result.shortened = true;
        break;
    }
    result.spans = std::move(kept);
    return result;
}

// Builds what a cell displays: the line, a background for its changed spans and, after a cut, a
// notice. Only the line's own characters count as selectable; see selectableLength().
TextDiffRowView::StyledText TextDiffRowView::lineText(const QString& text,
                                                      const TextDiffLineSpans& spans,
                                                      const QColor& highlight) {
    const DisplaySpans display = displaySpans(text, spans);
    const bool anyChanged = std::any_of(display.spans.begin(), display.spans.end(),
                                        [](const TextDiffSpan& span) { return span.isChanged; });
    StyledText styled;
    if (!display.shortened && !anyChanged) {
        // An empty line is laid out as one space, so that it still has a visual line with a
        // height. The space belongs to the display, not to the text.
        styled.text = text.isEmpty() ? QStringLiteral(" ") : text;
        return styled;
    }
    for (const auto& span : display.spans) {
        if (span.isChanged) {
            QTextLayout::FormatRange range;
            // The range is taken before the span is appended, so it starts at the length reached
            // so far, counted in UTF-16 units as the layout expects.
            range.start = static_cast<int>(styled.text.size());
            range.length = static_cast<int>(span.text.size());
            range.format.setBackground(highlight);
            styled.formats.append(range);
        }
        styled.text += span.text;
    }
    if (display.shortened) {
        // The notice follows the last shown character. Its text is translated, so its length is
        // measured rather than assumed.
        QTextLayout::FormatRange range;
        range.start = static_cast<int>(styled.text.size());
        styled.text += QStringLiteral(" \u2026 ") + Localizer::tr("Long line shortened");
        range.length = static_cast<int>(styled.text.size()) - range.start;
        range.format.setForeground(tasksSecondaryText.resolved());
        styled.formats.append(range);
    }
    return styled;
}

// A modified row gets a minus on the left and a plus on the right, a removed row only the minus; a
// side without a line gets none.
QString TextDiffRowView::marker(const TextDiffRow& row, bool left) {
    if (!sideChanged(row, left)) {
        return {};
    }
    return left ? QStringLiteral("\u2212") : QStringLiteral("+");
}

// Finds the widest advance among the printable ASCII characters, once for as many rows as the
// object serves. The font must be the one layoutLine() uses, and the range the one surelyFits()
// accepts, or its promise would not hold.
TextDiffRowView::Measure::Measure() : metrics_(tasksMonospacedFont(12)) {
    for (char16_t c = 0x20; c < 0x7F; ++c) {
        widestCharacter_ = std::max(widestCharacter_, metrics_.horizontalAdvance(QChar(c)));
    }
}

// True is a promise that the line does not wrap; false merely means unknown. With a widest
// character of 7 and a width of 300, 42 characters pass (294 is below 298) and 43 do not. The
// length is tested first, so a long line is turned away without being scanned.
bool TextDiffRowView::Measure::surelyFits(const QString& text, qreal width) const {
    // Printable ASCII only: tabs, controls and other scripts (whose glyphs may come from wider
    // fallback fonts) are measured. A pixel of slack covers rounding of the advances.
    if (static_cast<qreal>(text.size()) * widestCharacter_ >= width - 2) {
        return false;
    }
    // A plain loop over the code units: this runs for every line of a result, half a million
    // times for a 10 MB file, and must stay cheap in unoptimised builds too.
    const QChar* unit = text.constData();
    const QChar* const end = unit + text.size();
    for (; unit != end; ++unit) {
        if (unit->unicode() < 0x20 || unit->unicode() >= 0x7F) {
            return false;
        }
    }
    return true;
}

// The exact height: the taller of the two sides, at least one text line, plus the padding. Both
// sides are measured at the left cell's width, which is never the larger one.
int TextDiffRowView::height(const TextDiffRow& row, int width, int numberWidth, const Measure& measure) {
    const int cellWidth = (width - 1) / 2;
    const QFontMetricsF& metrics = measure.metrics();
    qreal tallest = metrics.height();
    const qreal available = textWidth(cellWidth, numberWidth);
    for (const bool left : {true, false}) {
        const auto& line = left ? row.left : row.right;
        // Most lines fit on one line; only those that may wrap are laid out.
        if (!line || measure.surelyFits(line->text, available - 1) ||
            (line->text.size() < 2'000 && metrics.horizontalAdvance(line->text) < available - 1)) {
            continue;
        }
        // The spans and the shortening matter here, since the height must be that of the text as
        // painted; the highlight colour does not affect wrapping, hence transparent.
        QTextLayout layout;
        layoutLine(layout, lineText(line->text, line->spans, Qt::transparent),
                   textWidth(cellWidth, numberWidth));
        tallest = std::max(tallest, layout.boundingRect().height());
    }
    // Rounded up, so that a fractional height does not cut off the last line.
    return static_cast<int>(std::ceil(tallest)) + 2 * kVerticalPadding;
}

// Estimates a height without shaping any text. It is exact when both sides surely fit, and then
// equals what height() returns. Otherwise it assumes the widest character throughout: 100
// characters of 7 in a width of 300 make 700 / 300, rounded up to 3 lines. Word wrapping and wider
// glyphs can still make the real height differ.
TextDiffRowView::Guess TextDiffRowView::guessHeight(const TextDiffRow& row, int width, int numberWidth,
                                                    const Measure& measure) {
    const int cellWidth = (width - 1) / 2;
    // The same floor as in layoutLine(), which also keeps the division below away from zero.
    const qreal available = std::max<qreal>(textWidth(cellWidth, numberWidth), 10);
    qreal lines = 1;
    bool exact = true;
    for (const bool left : {true, false}) {
        const auto& line = left ? row.left : row.right;
        if (!line || measure.surelyFits(line->text, available - 1)) {
            continue;
        }
        exact = false;
        // A shortened line shows its first characters only.
        const auto shown = static_cast<qreal>(std::min<qsizetype>(line->text.size(), kLongLineLimit + 32));
        lines = std::max(lines, std::ceil(shown * measure.widestCharacter() / available));
    }
    return {static_cast<int>(std::ceil(lines * measure.metrics().height())) + 2 * kVerticalPadding, exact};
}

// How many UTF-16 units of a side can be selected: the notice after a cut and the space standing
// in for an empty line are left out, so neither can end up in a selection.
int TextDiffRowView::selectableLength(const TextDiffRow& row, bool left) {
    const auto& line = left ? row.left : row.right;
    if (!line) {
        return 0;
    }
    const DisplaySpans display = displaySpans(line->text, line->spans);
    if (!display.shortened) {
        return static_cast<int>(line->text.size());
    }
    qsizetype shown = 0;
    for (const auto& span : display.spans) {
        shown += span.text.size();
    }
    return static_cast<int>(shown);
}

// Maps a point to the nearest character boundary of one side: above the text it is 0, below the
// last visual line the end of what can be selected. A side without a line gives 0.
int TextDiffRowView::characterAt(const TextDiffRow& row, const QRect& rect, int numberWidth, bool left,
                                 QPointF point) {
    const auto& line = left ? row.left : row.right;
    if (!line) {
        return 0;
    }
    const QRect cell = cellOf(rect, left);
    QTextLayout layout;
    layoutLine(layout, lineText(line->text, line->spans, Qt::transparent),
               textWidth(cell.width(), numberWidth));
    const QPointF local = point - textOrigin(cell, numberWidth);
    const int limit = selectableLength(row, left);
    if (layout.lineCount() == 0 || local.y() < 0) {
        return local.y() < 0 ? 0 : limit;
    }
    for (int i = 0; i < layout.lineCount(); ++i) {
        const QTextLine visual = layout.lineAt(i);
        // Takes the first visual line whose bottom lies below the point; the last one is also
        // entered for points further down, which then give the end.
        if (local.y() < visual.y() + visual.height() || i + 1 == layout.lineCount()) {
            if (local.y() >= visual.y() + visual.height()) {
                return limit;
            }
            return std::clamp(visual.xToCursor(local.x()), 0, limit);
        }
    }
    return limit;
}

// The way back from characterAt(): the boundary before `index`, at half the height of its visual
// line, so that the point falls clearly inside that line and not on an edge between two.
QPointF TextDiffRowView::pointOf(const TextDiffRow& row, const QRect& rect, int numberWidth, bool left,
                                 int index) {
    const QRect cell = cellOf(rect, left);
    const QPointF origin = textOrigin(cell, numberWidth);
    const auto& line = left ? row.left : row.right;
    if (!line) {
        return origin;
    }
    QTextLayout layout;
    layoutLine(layout, lineText(line->text, line->spans, Qt::transparent),
               textWidth(cell.width(), numberWidth));
    const QTextLine visual = layout.lineForTextPosition(std::clamp(index, 0, selectableLength(row, left)));
    if (!visual.isValid()) {
        return origin;
    }
    return origin + QPointF(visual.cursorToX(index), visual.y() + visual.height() / 2);
}

void TextDiffRowView::paint(QPainter& painter, const QRect& rect, const TextDiffRow& row, int numberWidth,
                            bool isCurrent, bool isFlashing, qreal flashOpacity,
                            const Selection& leftSelection, const Selection& rightSelection) {
    namespace colors = text_diff_colors;
    // Font and pen change several times below; saving the state keeps them from leaking into the
    // next row.
    painter.save();
    if (isFlashing) {
        QColor flash = tasksAccent.resolved();
        // The highlight has an alpha of 0.14 at full strength and 0.07 halfway through the fade.
        // The clamp keeps an overshooting value within the range a colour accepts.
        flash.setAlphaF(static_cast<float>(0.14 * std::clamp(flashOpacity, 0.0, 1.0)));
        painter.fillRect(rect, flash);
    }
    const int cellWidth = (rect.width() - 1) / 2;
    const QRect leftCell = cellOf(rect, true);
    const QRect rightCell = cellOf(rect, false);
    painter.fillRect(QRect(rect.left() + cellWidth, rect.top(), 1, rect.height()), tasksBorder.resolved());

    for (const bool left : {true, false}) {
        const QRect cell = left ? leftCell : rightCell;
        const auto& line = left ? row.left : row.right;
        const bool changed = sideChanged(row, left);
        // A changed side gets its own tint, and the empty side beside it the tint for a missing
        // line. An unchanged row gets neither, even if one side has no line.
        if (changed) {
            painter.fillRect(cell, (left ? colors::removedLine : colors::addedLine).resolved());
        } else if (row.kind != TextDiffRow::Kind::unchanged && !line) {
            painter.fillRect(cell, colors::missingLine.resolved());
        }
        const int top = cell.top() + kVerticalPadding;
        QColor numberColor = tasksSecondaryText.resolved();
        numberColor.setAlphaF(changed ? 1.0F : 0.75F);
        painter.setFont(tasksMonospacedFont(11));
        painter.setPen(numberColor);
        // The number is drawn in a smaller font but centred in a box as high as a line of the text
        // font, so it sits level with the first visual line when the text wraps.
        const QFontMetrics textMetrics(tasksMonospacedFont(12));
        const QRect firstLine(cell.left(), top, numberWidth, textMetrics.height());
        if (line) {
            painter.drawText(firstLine, Qt::AlignRight | Qt::AlignVCenter, QString::number(line->number));
        }
        const QString mark = marker(row, left);
        if (!mark.isEmpty()) {
            painter.setFont(tasksMonospacedFont(12, QFont::DemiBold));
            painter.setPen((left ? tasksRed : tasksGreen).resolved());
            painter.drawText(QRect(cell.left() + numberWidth, top, kMarkerWidth, textMetrics.height()),
                             Qt::AlignCenter, mark);
        }
        if (line) {
            const QColor highlight = (left ? colors::removedSpan : colors::addedSpan).resolved();
            QTextLayout layout;
            layoutLine(layout, lineText(line->text, line->spans, highlight),
                       textWidth(cell.width(), numberWidth));
            painter.setPen(tasksPrimaryText.resolved());
            QList<QTextLayout::FormatRange> selections;
            const Selection& selection = left ? leftSelection : rightSelection;
            // An empty range paints nothing, so a side without selected characters needs no
            // special case.
            if (selection && selection->second > selection->first) {
                QTextLayout::FormatRange range;
                range.start = selection->first;
                range.length = selection->second - selection->first;
                // The colours are taken from the active group, so the selection looks the same
                // while the window is inactive.
                const QPalette palette;
                range.format.setBackground(palette.color(QPalette::Active, QPalette::Highlight));
                range.format.setForeground(palette.color(QPalette::Active, QPalette::HighlightedText));
                selections.append(range);
            }
            // The selection is handed to the drawing instead of being stored in the layout's
            // formats, so it covers the changed-span highlight without affecting the wrapping.
            layout.draw(&painter, textOrigin(cell, numberWidth), selections);
        }
    }
    // Drawn last, so that the bar lies over the left cell's tint.
    if (isCurrent) {
        painter.fillRect(QRect(rect.left(), rect.top(), 3, rect.height()), tasksAccent.resolved());
    }
    painter.restore();
}

}  // namespace brimvale
