#pragma once

#include <QLocale>
#include <QStyledItemDelegate>

namespace brimvale {

// Draws one entry row of a browser pane: checkbox, symbol, name cut in the middle, size or
// chevron, and the date column when asked for.
class FileEntryDelegate : public QStyledItemDelegate {
    Q_OBJECT

public:
    static constexpr int kRowHeight = 52;

    using QStyledItemDelegate::QStyledItemDelegate;

    struct Layout {
        bool checkboxes = true;
        bool dates = false;
        bool small = false;  // the 14-point rows of a pane with an action
        bool directoriesOnly = false;
    };
    void setLayout(const Layout& layout) { layout_ = layout; }
    const Layout& layout() const { return layout_; }

    // The checkbox's column: a press there toggles the row instead of opening it.
    static constexpr int kCheckboxWidth = 40;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    Layout layout_;
};

}  // namespace brimvale
