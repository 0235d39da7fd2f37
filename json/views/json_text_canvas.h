#pragma once

#include "json/engine/json_formatted_output.h"
#include "json/views/json_line_index.h"

#include <QAbstractScrollArea>
#include <QString>
#include <QTextLayout>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QLineEdit;

namespace brimvale {

// The JSON panes' view of a large text: it keeps the text (sharing the model's string, no copy)
// and its line index, and lays out only the lines on screen, so a text of any size costs one scan
// to show. Long lines wrap at the view's width; a line longer than kPieceUnits is laid out in
// pieces of that many units, so a minified document on one line is never laid out whole. The
// scroll bar counts pieces. It numbers the lines in a ruler of its own, shows an error mark and a
// brief highlight, and, when editable, takes typing, deleting, cutting, pasting and undo.
class JSONTextCanvas : public QAbstractScrollArea {
    Q_OBJECT

public:
    static constexpr qsizetype kPieceUnits = 2048;
    // The panes show texts of at least this many UTF-16 units here rather than in a text
    // document, whose set-up grows with the text (a 20 MB text took seconds to show there).
    static constexpr qsizetype kLargeTextUnits = 100'000;

    explicit JSONTextCanvas(QWidget* parent = nullptr);

    // Called after every change the user makes, with the whole new text.
    std::function<void(const QString&)> onChange;
    std::function<void(const QString& path)> onDropFile;

    // A new text; `undoable` keeps the one shown before as an undo step. `starts`, when given,
    // are the text's line starts made elsewhere (off the main thread); they are read where they
    // are, so their owner must outlive this text (the output view keeps the output as colours).
    void setText(const QString& text, bool undoable, const std::vector<qsizetype>* starts = nullptr);
    const QString& text() const { return text_; }
    const JSONLineIndex& lines() const { return lines_; }
    void clearHistory();
    void setEditable(bool editable);
    bool isEditable() const { return editable_; }
    void setRulerShown(bool shown);
    // Colours from these tokens while the output is coloured; one colour without.
    void setColors(std::shared_ptr<const JSONFormattedOutput> output) { colors_ = std::move(output); }

    // The selection in text units; the cursor is its end.
    qsizetype cursorPosition() const { return cursor_; }
    std::pair<qsizetype, qsizetype> selection() const;
    void select(qsizetype anchor, qsizetype cursor);
    QString selectedText() const;

    // The error's line and range (UTF-16 units) drawn behind the text; the error line's number in red.
    void setMark(std::optional<std::pair<qsizetype, qsizetype>> mark);
    void setFlash(std::optional<std::pair<qsizetype, qsizetype>> flash);
    // Scrolls so that `position` is on screen, near the middle when `centre`.
    void scrollToPosition(qsizetype position, bool centre);

    // The first piece on screen, and the line numbers drawn now, top to bottom.
    int firstVisiblePiece() const;
    void setFirstVisiblePiece(int piece);
    QList<int> visibleNumbers() const;
    int rulerWidth() const;
    // The pieces laid out by the last paint; for tests that the work follows the screen.
    int piecesLaidOutInLastPaint() const { return laidOut_; }

    void undo();
    void redo();

    // The find field along the top (Ctrl+F; Return and F3 step on, Shift back; Escape closes):
    // case-insensitive, wrapping around the text. False when the text holds no match.
    void showFind();
    bool findNext(bool forward = true);
    QLineEdit* findField() const { return find_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Edit {
        qsizetype location;
        QString removed;
        QString inserted;
    };
    struct ShownPiece {
        int piece;
        qsizetype start;
        int top;
        std::unique_ptr<QTextLayout> layout;
    };

    void rebuildPieces();
    int pieceCount() const;
    qsizetype pieceStart(int piece) const;
    qsizetype pieceEnd(int piece) const;
    int pieceOf(qsizetype position) const;
    bool pieceStartsLine(int piece) const;
    std::unique_ptr<QTextLayout> layoutPiece(int piece, bool withFormats) const;
    std::vector<ShownPiece> shownPieces(bool withFormats) const;
    int firstPieceAbove(int piece, int space) const;
    int textLeft() const;
    int textWidth() const;
    qsizetype positionAt(QPoint point) const;
    void updateScrollBar();
    void ensureCursorVisible();
    void moveCursor(qsizetype position, bool keepAnchor);
    qsizetype lineStartOf(qsizetype position) const;
    qsizetype lineEndOf(qsizetype position) const;
    qsizetype verticalMove(qsizetype position, int lines) const;
    void replaceSelection(const QString& inserted);
    void apply(const Edit& edit, bool record);
    void copy() const;

    QString text_;
    JSONLineIndex lines_;
    // Starts of the pieces, only while some line is longer than kPieceUnits; otherwise the
    // pieces are the lines.
    std::vector<qsizetype> pieces_;
    bool editable_ = true;
    bool rulerShown_ = true;
    std::shared_ptr<const JSONFormattedOutput> colors_;
    qsizetype anchor_ = 0;
    qsizetype cursor_ = 0;
    std::optional<std::pair<qsizetype, qsizetype>> mark_;
    std::optional<std::pair<qsizetype, qsizetype>> flash_;
    std::vector<Edit> undo_;
    std::vector<Edit> redo_;
    mutable int laidOut_ = 0;
    QLineEdit* find_ = nullptr;
};

}  // namespace brimvale
