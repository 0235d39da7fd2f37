#pragma once

#include "git/highlight/git_syntax_highlighter.h"

#include <QPlainTextEdit>
#include <QSyntaxHighlighter>
#include <QTimer>

#include <optional>
#include <vector>

namespace brimvale {

// Styles a plain-text view as the debugger's code view: 12.5-point monospaced text in the page's
// text colour, no rich text, no wrapping of the text's meaning, 6 × 8 margins. The container
// manager's log view uses it too.
void configureApiCodeTextView(QPlainTextEdit* view);

// Texts longer than this many UTF-16 units are not coloured.
inline constexpr qsizetype kApiColouredTextLimit = 400000;
// At most this many search matches are found.
inline constexpr int kApiMaxSearchMatches = 5000;

// Paints colours computed on a worker thread. They are applied only to the revision of the
// document they were computed for, so an edit made in between never shows shifted colours.
class ApiHighlighter : public QSyntaxHighlighter {
    Q_OBJECT

public:
    explicit ApiHighlighter(QTextDocument* document);

    // Computes colours for the document's current text in the background. An absent language, or
    // a text over the limit, clears them.
    void schedule(std::optional<GitSyntaxHighlighter::Language> language);
    bool isCurrent() const { return valid_ && pending_ == 0; }
    const std::vector<GitSyntaxHighlighter::Highlight>& highlights() const { return highlights_; }

Q_SIGNALS:
    void applied();

protected:
    void highlightBlock(const QString& text) override;

private:
    void applyNow(std::vector<GitSyntaxHighlighter::Highlight> highlights);

    std::vector<GitSyntaxHighlighter::Highlight> highlights_;
    bool valid_ = false;
    bool applying_ = false;
    int generation_ = 0;
    int pending_ = 0;
};

// An editable code view bound to a text: edits are reported through textEdited, colouring follows
// 0.12 s after the last change and waits while an input method's pre-edit text is open (Qt keeps
// pre-edit text out of the document, so the text reported is always the committed one).
class ApiCodeEditor : public QPlainTextEdit {
    Q_OBJECT

public:
    explicit ApiCodeEditor(QWidget* parent = nullptr);

    void setLanguage(std::optional<GitSyntaxHighlighter::Language> language);
    // Replaces the text when it differs; the caller's own echo of an edit changes nothing.
    void setText(const QString& text);
    ApiHighlighter& highlighter() { return *highlighter_; }
    bool isComposing() const { return composing_; }

Q_SIGNALS:
    void textEdited(const QString& text);
    // An input method's pre-edit text opened or closed.
    void compositionChanged(bool composing);

protected:
    void inputMethodEvent(QInputMethodEvent* event) override;

private:
    ApiHighlighter* highlighter_;
    std::optional<GitSyntaxHighlighter::Language> language_;
    QTimer pause_;
    bool composing_ = false;
    bool loading_ = false;
    QString committed_;
};

// A read-only code view with colouring and a search driven from outside: the query, the current
// match's index, and the number of matches reported back. Matching ignores letter case and
// diacritics; matches are extra selections, the current one in the find colour.
class ApiTextViewer : public QPlainTextEdit {
    Q_OBJECT

public:
    struct Match {
        qsizetype location = 0;
        qsizetype length = 0;
        friend bool operator==(const Match&, const Match&) = default;
    };

    explicit ApiTextViewer(QWidget* parent = nullptr);

    // Loads the text only when the content's identity changes.
    void setContent(const QString& contentID, const QString& text, std::optional<GitSyntaxHighlighter::Language> language);
    void setSearch(const QString& query, int matchIndex);
    const std::vector<Match>& matches() const { return matches_; }
    ApiHighlighter& highlighter() { return *highlighter_; }

    // Case- and diacritic-blind literal matches of `query` in `text`, at most `limit`, in
    // the text's own UTF-16 positions.
    static std::vector<Match> findMatches(const QString& text, const QString& query, int limit = kApiMaxSearchMatches);

Q_SIGNALS:
    void matchesChanged(int count);

private:
    void paintMatches();

    ApiHighlighter* highlighter_;
    std::optional<QString> contentID_;
    std::optional<QString> query_;
    std::vector<Match> matches_;
    int matchIndex_ = -1;
};

}  // namespace brimvale
