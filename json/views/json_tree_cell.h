#pragma once

#include "foundation/theme/adaptive_color.h"
#include "json/engine/json_document.h"

#include <QString>
#include <QStyledItemDelegate>

#include <vector>

namespace brimvale {

// The text of one tree row as coloured runs: the key (or an element's index) and ": ", then the
// value: "{ 3 }", "[ 2 ]", a string as its JSON literal (cut to 240 characters with "…" inside
// the quotes), or the token of a number, boolean or null.
struct JSONTreeRowText {
    struct Run {
        QString text;
        AdaptiveColor color;
    };
    std::vector<Run> runs;

    static JSONTreeRowText of(const JSONDocument& document, int node);
    QString plain() const;
};

// Draws a tree row: indentation by depth (at most 32 levels of 16 points, and never pushing the
// text out of a narrow row), the chevron of a container, and the coloured row text; a selected row
// in a focused table shows its text in one colour.
class JSONTreeCellDelegate : public QStyledItemDelegate {
    Q_OBJECT

public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    // The left edge of the chevron in a row of `width` at `depth`.
    static int chevronX(int depth, int width);
    static QFont treeFont();
};

}  // namespace brimvale
