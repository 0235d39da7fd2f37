#pragma once

#include "core/cancellation_token.h"
#include "git/highlight/git_syntax_highlighter.h"
#include "git/workspace/git_file_editor_model.h"

#include <QPlainTextEdit>
#include <QTimer>

#include <functional>
#include <optional>

namespace brimvale {

// The file editor's one text view. It lives as long as the editor model and moves between the
// workspace pane and the separate window with setParent, so its text, selection and undo history
// go with it. Edits that would take the text over 48 KiB of UTF-8 or bring in a NUL character
// are refused before they land; colours are computed off the main thread 70 ms after the last
// edit and applied only to the text they were computed for.
class GitFileEditorSurface : public QPlainTextEdit, public GitFileEditorText {
    Q_OBJECT

public:
    static constexpr qsizetype kLimit = 49'152;
    static constexpr int kHighlightDelayMs = 70;

    explicit GitFileEditorSurface(std::function<void(const QString&)> changed, QWidget* parent = nullptr);
    ~GitFileEditorSurface() override;

    // GitFileEditorText
    void load(const QString& text, const std::optional<QString>& fileName) override;
    void commitComposition() override;
    void setEditable(bool editable) override;

    // Whether replacing the current selection by `insertion` keeps the text within the limit.
    bool accepts(const QString& insertion) const;
    // The width of the line-number column.
    int lineNumberWidth() const { return 42; }
    QWidget* lineNumbers() const { return lineNumbers_; }
    // Colouring passes applied so far (tests wait for them).
    int highlightPasses() const { return highlightPasses_; }
    void paintLineNumbers(QPaintEvent* event);
    // Pastes and drops land here; public so a paste can be made without the shared clipboard.
    void insertFromMimeData(const QMimeData* source) override;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void scheduleHighlight(int delayMs);
    void startHighlight();

    std::function<void(const QString&)> changed_;
    QWidget* lineNumbers_ = nullptr;
    std::optional<GitSyntaxHighlighter::Language> language_;
    QTimer highlightTimer_;
    CancellationSource highlightCancel_;
    int highlightPasses_ = 0;
    bool loading_ = false;
    bool composing_ = false;
};

}  // namespace brimvale
