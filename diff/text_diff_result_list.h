#pragma once

#include "diff/text_diff_model.h"
#include "diff/text_diff_row_view.h"

#include <QAbstractScrollArea>
#include <QPointer>
#include <QTimer>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QPropertyAnimation;

namespace brimvale {

class TextDiffNoDifferences;

// The scrolling list of a result's display items: side-by-side rows with a context menu, and
// folds of unchanged rows that open on click. Lays out and paints only what is on screen; the
// notice of a result without hunks leads the list. File drags over it target the half under the
// pointer.
class TextDiffResultList : public QAbstractScrollArea {
    Q_OBJECT

public:
    static constexpr int kFoldHeight = 26;

    explicit TextDiffResultList(TextDiffModel* model, QWidget* parent = nullptr);

    // Reads the model's result and items again (the page calls it on every change).
    // `flashOpacity` scales the flashed rows' highlight while it fades.
    void rebuild(int numberWidth, std::optional<TextDiffRange> currentRows,
                 std::optional<TextDiffRange> flashedRows, qreal flashOpacity = 1.0);
    // Shows no rows while the model's result is not true of its texts (read at the next rebuild).
    void setWithheld(bool withheld) { withheld_ = withheld; }

    // Scrolls so that row item `row` lies one fifth of the height below the top; false when the
    // row has no item.
    bool scrollToRow(int row);
    // The same, eased in and out over 0.2 seconds; a newer scroll replaces a running one.
    bool animateScrollToRow(int row);
    bool isScrollAnimating() const;
    // Where scrolling to row item `row` ends, within the scroll range; none when it has no item.
    std::optional<int> scrollTarget(int row);
    std::optional<TextDiffRange> flashedRows() const { return flashedRows_; }
    qreal flashOpacity() const { return flashOpacity_; }
    // The item under a point of the viewport.
    std::optional<std::size_t> itemAt(QPoint point) const;
    // The top of item `index` in list coordinates.
    int itemTop(std::size_t index) const;
    int headerHeight() const;
    // Whether some rows' heights are still guesses, measured a slice at a time between turns of
    // the event loop.
    bool measuring() const { return nextGuessed_ < guessed_.size(); }
    // How many rows a new layout guesses at once; the others are measured a slice at a time.
    static constexpr std::size_t kGuessedAtOnce = 20'000;
    // How many rows that must be laid out one turn measures at most, besides those on screen: on
    // a fast machine a time alone let one turn take all of a result's rows.
    static constexpr int kShapedPerSlice = 256;

    // Context-menu actions of a row: "Copy Original Line", "Edit Original at Line %lld", and the
    // same for Changed, for the sides the row has.
    std::function<void(const QString&)> copyLine;
    std::function<void(int line, TextDiffModel::Side side)> editLine;
    // A file drag hovers a half (side) or left (none); a drop hands its local files.
    std::function<void(std::optional<TextDiffModel::Side>)> onDropTarget;
    std::function<void(const QList<QUrl>&, TextDiffModel::Side)> onDrop;

    // The menu entries a row offers, in order: the label and what it does.
    struct MenuEntry {
        QString label;
        std::function<void()> run;
    };
    std::vector<MenuEntry> rowMenu(const TextDiffRow& row) const;

    TextDiffModel::Side sideAt(int x) const;

    // The items as shown, for the accessibility interface and keyboard use.
    std::size_t itemCount() const { return items().size(); }
    const TextDiffDisplayItem& item(std::size_t index) const { return items()[index]; }
    const std::vector<TextDiffDisplayItem>& items() const { return *sharedItems_; }
    // Item `index` in viewport coordinates.
    QRect itemRect(std::size_t index) const;
    // What assistive technology reads for item `index`: a fold's "%lld unchanged lines"; for a
    // row, each side that has a line: "Removed" or "Added" on a changed side, its number and
    // its text.
    QString accessibleName(std::size_t index) const;
    static QString foldHelp();
    // The item the keyboard is on: Up and Down (Home, End, Page Up, Page Down) move it, Return,
    // Enter and Space open a fold. None until the keyboard is used or after a new result.
    std::optional<std::size_t> focusedItem() const { return focusedItem_; }
    void setFocusedItem(std::size_t index);
    // Opens the fold at item `index`; the keyboard then stays on its first row.
    void openFold(std::size_t index);

    // Text selected in one side by dragging across rows: from the anchor (item and character
    // offset, where the drag began) to the focus (where it is now). Ctrl+C and the context
    // menu's "Copy" put it on the clipboard, the lines joined by line feeds; a click clears it.
    struct TextSelection {
        TextDiffModel::Side side = TextDiffModel::Side::original;
        std::size_t anchorItem = 0;
        int anchorCharacter = 0;
        std::size_t focusItem = 0;
        int focusCharacter = 0;
    };
    const std::optional<TextSelection>& selection() const { return selection_; }
    void setSelection(const std::optional<TextSelection>& selection);
    QString selectedText() const;
    // Where the boundary before character `index` of one side's line in item `item` lies, in
    // viewport coordinates.
    QPoint pointOfCharacter(std::size_t item, TextDiffModel::Side side, int index) const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    bool viewportEvent(QEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    int itemHeight(const TextDiffDisplayItem& item, const TextDiffRowView::Measure& measure, int width) const;
    // The width rows are measured at while the list is hidden: wide enough for any line that
    // is known to fit without shaping.
    static constexpr int kUnmeasuredWidth = 1 << 20;
    // How long one turn of the event loop measures rows.
    static constexpr auto kMeasuringSlice = std::chrono::milliseconds(30);
    void relayout();
    // Measures rows whose height was guessed, those on screen first, for about `budget`; then the
    // tops again, the item at the top of the view kept in place. Measuring every row of a large
    // result at once held the window for seconds.
    void measureGuessed(std::chrono::milliseconds budget);
    void sumTops();
    void placeHeader();
    void paintFold(QPainter& painter, const QRect& rect, const TextDiffRange& range) const;

    QPointer<TextDiffModel> model_;
    bool withheld_ = false;
    std::shared_ptr<const TextDiffResult> result_;
    // The model's display items, shared with it.
    std::shared_ptr<const std::vector<TextDiffDisplayItem>> sharedItems_ =
        std::make_shared<const std::vector<TextDiffDisplayItem>>();
    // Top of each item after the header, and the total as the last entry.
    std::vector<int> tops_;
    // Each item's height, and the items whose height is still a guess, in order.
    std::vector<int> heights_;
    std::vector<std::size_t> guessed_;
    std::vector<bool> isGuessed_;
    std::size_t nextGuessed_ = 0;
    int measuredWidth_ = 0;
    QTimer measuring_;
    int layoutWidth_ = -1;
    int numberWidth_ = 24;
    std::optional<TextDiffRange> currentRows_;
    std::optional<TextDiffRange> flashedRows_;
    qreal flashOpacity_ = 1.0;
    std::optional<std::size_t> focusedItem_;
    std::optional<TextSelection> selection_;
    bool selecting_ = false;

    const TextDiffRow* rowOfItem(std::size_t index) const;
    // The selected character range of item `index` on `side`, if any.
    std::optional<std::pair<int, int>> selectedRange(std::size_t index, TextDiffModel::Side side) const;
    int characterAt(std::size_t index, TextDiffModel::Side side, QPoint point) const;
    void copySelection() const;
    QPropertyAnimation* scrollAnimation_;
    TextDiffNoDifferences* notice_;
};

}  // namespace brimvale
