/*
 * Turns one JSON node into coloured text runs and paints them as a row of the tree. The runs are
 * built from the document alone; the delegate receives them, with depth and container state,
 * through the roles of JSONTreeRowsModel and never reads the document itself. The plain text of
 * the same runs decides where a long row is cut, so measured and painted text must stay in step.
 * Colours are resolved while painting, not when the runs are built.
 */
#include "json/views/json_tree_cell.h"

#include "core/text_measures.h"
#include "json/engine/json_formatter.h"
#include "json/engine/json_palette.h"
#include "json/views/json_tree_table.h"
#include "tasks/tasks_font.h"

#include <QApplication>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace brimvale {
namespace {

constexpr qsizetype kShownStringCharacters = 240;
constexpr int kIndentStep = 16;
constexpr int kIndentLevels = 32;

// Containers show only their child count, so an object with three members reads "{ 3 }" and its
// content is never walked here.
QString valueTextOf(const JSONDocument& document, int node) {
    const JSONNode& each = document.node(node);
    switch (each.kind) {
        case JSONNode::Kind::object:
            return QStringLiteral("{ %1 }").arg(each.childCount);
        case JSONNode::Kind::array:
            return QStringLiteral("[ %1 ]").arg(each.childCount);
        case JSONNode::Kind::string: {
            QString value = document.valueText(node);
            // The cut comes before the quoting, so it cannot split an escape sequence and the
            // closing quote stays. Length is counted in graphemes, which keeps a combined
            // character whole.
            if (text::graphemeCount(value) > kShownStringCharacters) {
                value = text::truncatedToGraphemes(value, kShownStringCharacters) + QChar(0x2026);
            }
            return quotedJSONString(value);
        }
        default:
            return document.valueText(node);
    }
}

// The box only supplies the centre; the strokes reach 4 points along the long side and 2 along the
// short one, whatever the size of the box.
void paintChevron(QPainter& painter, const QRectF& box, bool expanded, const QColor& color) {
    QPainterPath path;
    const QPointF c = box.center();
    if (expanded) {
        path.moveTo(c.x() - 4, c.y() - 2);
        path.lineTo(c.x(), c.y() + 2);
        path.lineTo(c.x() + 4, c.y() - 2);
    } else {
        path.moveTo(c.x() - 2, c.y() - 4);
        path.lineTo(c.x() + 2, c.y());
        path.lineTo(c.x() - 2, c.y() + 4);
    }
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(color, 1.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawPath(path);
    painter.restore();
}

}  // namespace

JSONTreeRowText JSONTreeRowText::of(const JSONDocument& document, int node) {
    JSONTreeRowText row;
    const JSONNode& each = document.node(node);
    if (each.hasKey) {
        row.runs.push_back({document.keyText(node), JSONPalette::key});
        // The separator is a run of its own so that it keeps the punctuation colour beside a
        // coloured key.
        row.runs.push_back({QStringLiteral(": "), JSONPalette::punctuation});
    } else if (each.parent >= 0) {
        // An element without a key shows its index. The root has neither key nor parent, so its
        // row starts directly with the value.
        row.runs.push_back({QString::number(each.index), JSONPalette::punctuation});
        row.runs.push_back({QStringLiteral(": "), JSONPalette::punctuation});
    }
    row.runs.push_back({valueTextOf(document, node), JSONPalette::color(each.kind)});
    return row;
}

QString JSONTreeRowText::plain() const {
    QString text;
    for (const auto& run : runs) {
        text += run.text;
    }
    return text;
}

QFont JSONTreeCellDelegate::treeFont() {
    return tasksMonospacedFont(12.5);
}

int JSONTreeCellDelegate::chevronX(int depth, int width) {
    // The 33 points are the 8 before the chevron, the 17 from chevron to text and the 8 at the
    // right edge; the 120 are kept for text. At depth 10 in a row 200 wide, the wanted 160 is
    // limited to 47 and the result is 55. A row narrower than 153 gets no indentation at all.
    const int indentation = std::min(std::min(depth, kIndentLevels) * kIndentStep, std::max(0, width - 33 - 120));
    return 8 + indentation;
}

QSize JSONTreeCellDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const {
    // Every row has the same height, which the table relies on when it turns on uniform item
    // sizes.
    return {option.rect.width(), 22};
}

void JSONTreeCellDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                 const QModelIndex& index) const {
    QStyleOptionViewItem background = option;
    // Fills in the state for the style to draw the selection panel; the row's text is painted
    // further down, run by run.
    initStyleOption(&background, index);
    background.text.clear();
    const QWidget* widget = option.widget;
    QStyle* style = widget != nullptr ? widget->style() : QApplication::style();
    style->drawPrimitive(QStyle::PE_PanelItemViewItem, &background, painter, widget);

    const QRect rect = option.rect;
    const int depth = index.data(JSONTreeRowsModel::DepthRole).toInt();
    const int x = rect.left() + chevronX(depth, rect.width());
    const bool emphasized =
        (option.state & QStyle::State_Selected) && (option.state & QStyle::State_HasFocus || (widget && widget->hasFocus()));
    const QColor plainColor = option.palette.color(QPalette::HighlightedText);
    if (index.data(JSONTreeRowsModel::ContainerRole).toBool()) {
        const QRectF box(x, rect.top() + (rect.height() - 14) / 2.0, 12, 14);
        paintChevron(*painter, box, index.data(JSONTreeRowsModel::ExpandedRole).toBool(),
                     emphasized ? plainColor : JSONPalette::punctuation.resolved());
    }
    const auto row = index.data(JSONTreeRowsModel::RunsRole).value<std::shared_ptr<JSONTreeRowText>>();
    // Leaving before the painter is saved keeps save and restore paired.
    if (!row) {
        return;
    }
    painter->save();
    const QFont font = treeFont();
    painter->setFont(font);
    const QFontMetrics metrics(font);
    // The 12-point chevron box plus a 5-point gap. Rows without a chevron use the same offset, so
    // siblings line up.
    const int labelLeft = x + 17;
    const int labelWidth = std::max(0, rect.right() - labelLeft - 8);
    const int baseline = rect.top() + (rect.height() - metrics.height()) / 2 + metrics.ascent();
    // One line, cut at the end with "…" when too long.
    const QString plain = row->plain();
    const QString elided = metrics.elidedText(plain, Qt::ElideRight, labelWidth);
    // Counts the characters of the runs that may still be drawn, without the ellipsis. For the
    // runs "name", ": " and "Alexander" elided to "name: Al…", the size is 9 and 8 remain: 4, then
    // 2, then "Al" from the last run.
    qsizetype remaining = elided.size();
    const bool cut = elided != plain;
    if (cut) {
        remaining -= 1;
    }
    int penX = labelLeft;
    painter->setClipRect(QRect(labelLeft, rect.top(), labelWidth + 1, rect.height()));
    for (const auto& run : row->runs) {
        if (remaining <= 0) {
            break;
        }
        const QString piece = run.text.left(remaining);
        remaining -= piece.size();
        painter->setPen(emphasized ? plainColor : run.color.resolved());
        painter->drawText(penX, baseline, piece);
        // Each run starts where the previous one ended, measured with the same font that was used
        // for eliding.
        penX += metrics.horizontalAdvance(piece);
    }
    if (cut) {
        painter->setPen(emphasized ? plainColor : JSONPalette::punctuation.resolved());
        painter->drawText(penX, baseline, QString(QChar(0x2026)));
    }
    painter->restore();
}

}  // namespace brimvale
