#pragma once

#include "json/views/json_text_view.h"
#include "tasks/editor_break_keeper.h"

#include <QObject>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

namespace brimvale {

// The error to mark in the editor: a UTF-16 range of the model's text and the result it came
// from, so that a new result with the same range still counts as new.
struct JSONEditorMark {
    int revision = 0;
    qsizetype location = 0;
    qsizetype length = 0;
    friend bool operator==(const JSONEditorMark&, const JSONEditorMark&) = default;
};

class JSONSourceEditor;
class JSONTextCanvas;

// The page's handle on its editor, for "Go to Error"; does nothing while no editor exists.
class JSONEditorActions : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    QPointer<JSONSourceEditor> editor;
    // Focuses the editor and selects the range (UTF-16 units of the model's text, clamped).
    void reveal(qsizetype location, qsizetype length) const;
};

// The input pane's editor: a plain-text view with line numbers whose text is byte for byte the
// model's (CR LF and lone CR kept by an EditorBreakKeeper). Edits go out through `onChange`;
// the model's text comes in only when its revision moves. The parse error is shown as extra
// selections, outside the text and its undo history.
class JSONSourceEditor : public QWidget {
    Q_OBJECT

public:
    explicit JSONSourceEditor(QWidget* parent = nullptr);

    std::function<void(const QString&)> onChange;
    std::function<void(const QString& path)> onDropFile;

    // The page's values: the model's text and its revision, and the mark while invalid.
    void update(const QString& text, int revision, const std::optional<JSONEditorMark>& mark);
    void reveal(qsizetype location, qsizetype length);

    JSONSourceTextView* textView() const { return view_; }
    // The view of a large text, which lays out only what is on screen; shown instead of the
    // text view while `showsLargeText`.
    JSONTextCanvas* canvas() const { return canvas_; }
    bool showsLargeText() const { return large_; }
    JSONLineNumberRuler* ruler() const { return ruler_; }
    // The editor's text with its own breaks.
    QString text() const;
    // The range the mark shows now in the model's text units; none without a mark.
    std::optional<std::pair<qsizetype, qsizetype>> shownMark() const { return shownMark_; }
    // The range "Go to Error" flashes for a moment (model text units); none once it has faded.
    std::optional<std::pair<qsizetype, qsizetype>> flashedRange() const { return flashedRange_; }
    // The 1-based line of a position of the model's text (CR LF one break).
    int lineOfTextPosition(qsizetype position) const;

private:
    void editorChanged();
    void replaceText(const QString& text);
    void clearMark();
    void applySelections();
    void showMark(const std::optional<JSONEditorMark>& mark);
    int lineOfBlock(int block) const;
    void rebuildParagraphBlocks();
    void showLarge(const QString& before, const QString& text);
    void showSmall();
    bool takeLargeInsert(const QString& inserted);
    void flash(qsizetype start, qsizetype length);

    JSONSourceTextView* view_;
    JSONLineNumberRuler* ruler_;
    JSONTextCanvas* canvas_;
    bool large_ = false;
    EditorBreakKeeper breaks_;
    int revision_ = 0;
    std::optional<JSONEditorMark> mark_;
    std::optional<std::pair<qsizetype, qsizetype>> shownMark_;
    // The error mark's and the find bar's extra selections, shown together.
    QList<QTextEdit::ExtraSelection> markSelections_;
    QList<QTextEdit::ExtraSelection> findSelections_;
    QList<QTextEdit::ExtraSelection> flashSelections_;
    std::optional<std::pair<qsizetype, qsizetype>> flashedRange_;
    int flashes_ = 0;
    bool applying_ = false;
    // Blocks that end in a U+2029 kept as a character of the text: they start no line of their own.
    std::vector<int> paragraphBlocks_;
};

}  // namespace brimvale
