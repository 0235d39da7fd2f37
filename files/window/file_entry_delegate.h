#pragma once

#include <QFont>
#include <QLocale>
#include <QStyledItemDelegate>

#include <cstdint>
#include <optional>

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

    // The name as a row `rowWidth` wide draws it in `font` (the view's), for a file of `size`
    // bytes or a folder (none): whole when it fits, else cut in the middle of what comes before
    // its extension, which stays.
    QString shownName(const QString& name, std::optional<std::int64_t> size, int rowWidth,
                      const QFont& font) const;

private:
    // Where the name goes in a row: from its left edge to what the size (or chevron) and the date
    // leave. The size column narrows before the name does.
    struct Columns {
        int nameLeft = 0;
        int nameWidth = 0;
        int sizeWidth = 0;
    };
    // `sizeTextWidth` is the width of the file's size as drawn, or -1 for a folder.
    Columns columns(int left, int width, int sizeTextWidth) const;
    static int sizeTextWidth(std::optional<std::int64_t> size, const QFont& base);
    QFont nameFont(const QFont& base) const;

    Layout layout_;
};

}  // namespace brimvale
