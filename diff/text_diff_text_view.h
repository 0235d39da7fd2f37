#pragma once

#include "diff/text_diff_find_bar.h"

#include <QKeySequence>
#include <QList>
#include <QPlainTextEdit>
#include <QUrl>

#include <functional>

namespace brimvale {

class TextDiffTextView;

// The line-number column beside an editor; the text view paints it.
class TextDiffLineNumberRuler : public QWidget {
    Q_OBJECT

public:
    explicit TextDiffLineNumberRuler(TextDiffTextView* view);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    TextDiffTextView* view_;
};

// A plain-text editor of the compare page: one block per line, monospaced text, a line-number
// ruler, file drops and input-method compositions reported to its owner.
class TextDiffTextView : public QPlainTextEdit {
    Q_OBJECT

public:
    static constexpr int kRulerThickness = 40;
    // Above this many blocks a change of width lays out only the blocks that are measured.
    static constexpr int kRewrapLazilyAbove = 10'000;

    explicit TextDiffTextView(QWidget* parent = nullptr);

    // The visible text changed without an ordinary text change (a composition began, changed
    // or ended).
    std::function<void(TextDiffTextView*)> onVisibleTextChange;
    // Local files were dropped on the view.
    std::function<void(const QList<QUrl>&)> onFileDrop;
    // A file drag entered (true) or left or ended (false).
    std::function<void(bool)> onDropTargetChange;
    // After each layout pass.
    std::function<void()> onLayout;
    // Text comes in at the caret (Ctrl+V, a middle-click paste, a dropped text); the owner inserts
    // it and returns true, or returns false to leave it to the editor.
    std::function<bool(const QString&)> onInsertText;

    // An input-method composition is open.
    bool hasMarkedText() const { return !preedit_.isEmpty(); }
    // The text of the open composition, empty without one.
    const QString& markedText() const { return preedit_; }
    // True while an input-method event changes the text, before the composition is updated.
    bool isHandlingInputMethod() const { return handlingInputMethod_; }
    // Ends the composition, keeping what was composed, and reports the visible text.
    void unmarkText();

    TextDiffLineNumberRuler* ruler() const { return ruler_; }
    int rulerThickness() const { return rulerThickness_; }
    // The ruler only widens itself; the editor sets it back when it replaces the whole text.
    void setRulerThickness(int thickness);
    // The 1-based numbers the ruler shows now, top to bottom, for tests and accessibility.
    QList<int> visibleLineNumbers() const;
    // Whether block `block` continues the line of the block before it (a part of a long line,
    // numbered once); set with setHasLineParts(true) while any block does.
    std::function<bool(int block)> continuesLine;
    void setHasLineParts(bool has) { hasLineParts_ = has; }

    TextDiffFindBar* findBar() const { return findBar_; }
    // The find bar was shown or hidden: the text moves below it or back up.
    void findBarVisibilityChanged();

    // The local files of a drag: every URL must be a local file, else none.
    static QList<QUrl> fileUrls(const QMimeData* data);

protected:
    bool event(QEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void insertFromMimeData(const QMimeData* source) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    friend class TextDiffLineNumberRuler;
    void paintRuler(QPainter& painter, const QRect& dirty);
    // The number of the line `block` belongs to, and whether the block begins it.
    int lineNumberOf(const QTextBlock& block) const;
    bool beginsLine(const QTextBlock& block) const;
    void placeRuler();
    void placeFindBar();
    void updateMargins();
    void refreshColors();

    TextDiffLineNumberRuler* ruler_;
    TextDiffFindBar* findBar_;
    int rulerThickness_ = kRulerThickness;
    bool hasLineParts_ = false;
    QString preedit_;
    bool handlingInputMethod_ = false;
};

}  // namespace brimvale
