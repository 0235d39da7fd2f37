#pragma once

#include <QAbstractScrollArea>
#include <QColor>
#include <QString>
#include <QStringList>

#include <optional>
#include <utility>
#include <vector>

namespace brimvale {

// How a unified diff marks one line, decided by its first character alone: so the "+++" and
// "---" file headers are tinted like the lines they introduce, and hunk headers stay neutral.
enum class GitDiffLineKind { neutral, added, removed };

GitDiffLineKind gitDiffLineKind(QStringView line);

// The rows of a text: split at every line feed, empty pieces kept (an empty text is one empty
// row, a final line feed gives a trailing empty row); carriage returns stay in their line.
QStringList gitDiffRows(const QString& text);

// One block of text as monospaced rows, added and removed lines on green and red bands across
// the whole width. Only the rows in view are painted, so a long diff costs no more than a short
// one to show. Lines never wrap; the area scrolls both ways. Dragging selects whole rows, and
// Ctrl+C (or the context menu) copies them.
class GitDiffView : public QAbstractScrollArea {
    Q_OBJECT

public:
    explicit GitDiffView(QWidget* parent = nullptr);

    void setText(const QString& text);
    const QString& text() const { return text_; }
    int rowCount() const { return static_cast<int>(rows_.size()); }
    int rowHeight() const;
    // The text of the selected rows, joined by line feeds; empty without a selection.
    QString selectedText() const;
    void selectRows(int first, int last);
    // The rows the last paint drew (for tests of the lazy painting).
    int paintedRows() const { return paintedRows_; }
    // The first and the last row wholly in view; none without such a row.
    std::optional<std::pair<int, int>> wholeRowsInView() const;
    // Brings the first changed line of the first hunk into view with up to `lines` lines from it
    // on: the hunk's header to the top when that keeps them in view, else the changed line; a
    // view that already shows them stays at the top.
    void revealFirstChange(int lines);
    // Room for a hunk's header and `lines` of its lines.
    int heightFor(int lines) const;

    static QColor textColor(GitDiffLineKind kind, const QColor& primary);
    static std::optional<QColor> bandColor(GitDiffLineKind kind);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    struct Row {
        QString text;
        GitDiffLineKind kind;
    };
    int rowAt(int y) const;
    int contentWidth() const;
    void updateScrollBars();
    void copySelection() const;

    QString text_;
    std::vector<Row> rows_;
    int widestRow_ = 0;
    std::optional<int> anchor_;
    std::optional<int> cursor_;
    int paintedRows_ = 0;
};

}  // namespace brimvale
