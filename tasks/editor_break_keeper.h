#pragma once

#include "tasks/editor_line_breaks.h"

#include <QByteArray>
#include <QString>

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace brimvale {

// The breaks of a text one letter each ('n' LF, 'c' CR LF, 'r' CR, 'p' U+2029, 'e' none: a long
// line's parts): a byte a line, where a string per break took two million lines over a hundred
// megabytes.
using EditorBreakLetters = std::string;

// Keeps a text's line breaks for an editor that holds one block per line and forgets which break
// ended each line (QPlainTextEdit folds CR LF and a lone CR into its own block separator). The
// owner tells it every change of the editor's raw text (blocks joined by U+2029); it keeps the
// break after each block, so the text comes back byte for byte, also after undo and redo; a break
// the user types is a line feed.
//
// A typed key costs work in proportion to the edit, not to the text, when the owner says in which
// block the edit starts: the text with its breaks is patched, not built again (two million lines
// cost every key a tenth of a second in passes over all of them).
class EditorBreakKeeper {
public:
    // The form an editor shows: the lines joined by line feeds.
    static QString editorForm(const EditorLineBreaks& split);
    static EditorBreakLetters lettersOf(const std::vector<QString>& breaks);

    // The editor now shows `raw` for a text whose breaks are `breaks`; the undo history is gone.
    void reset(const QString& raw, std::vector<QString> breaks);
    // The same with the breaks as letters; `text`, when the owner has it, is the text the raw text
    // and these breaks make (a loaded file's, shared rather than built again: building it held
    // the editor taking two million lines for tens of milliseconds). Built when it is not given,
    // or when its length says it cannot be that text.
    void reset(const QString& raw, EditorBreakLetters letters, const std::optional<QString>& text = {});
    // The next change notice brings these breaks (a whole-text replacement the user can undo).
    void expectBreaks(std::vector<QString> breaks) { incoming_ = lettersOf(breaks); }
    // The expected change did not come (the text was the same).
    void dropExpectedBreaks() { incoming_.reset(); }
    // The next change notice inserts a text whose breaks are these (a paste or a drop at the
    // caret): the lines it adds end with them instead of typed line feeds.
    void expectInsertedBreaks(std::vector<QString> breaks) { inserted_ = lettersOf(breaks); }
    // Where the document's next edit begins (QTextDocument::contentsChange), and when known the
    // number of the block holding that position (the separators before it).
    void noteEditStart(int position, std::optional<int> block = std::nullopt);
    // The editor's raw text after a change.
    void documentChanged(const QString& raw);

    // The editor's text with its breaks.
    const QString& text() const { return text_; }
    // text() with `inserted` at raw position `insertAt` (an open composition).
    QString withBreaks(qsizetype insertAt, const QString& inserted) const;
    const QString& raw() const { return raw_; }
    const EditorBreakLetters& letters() const { return letters_; }
    std::size_t breakCount() const { return letters_.size(); }
    // The break after block `index`.
    QString breakAt(std::size_t index) const;
    // Whether the block after break `index` continues the same line (a long line's part).
    bool continuesLine(std::size_t index) const { return index < letters_.size() && letters_[index] == 'e'; }
    bool hasLineParts() const { return counts_[kPart] > 0; }

    // Positions between the editor (one unit per block separator) and the text (two for CR LF).
    qsizetype textPosition(qsizetype editorPosition) const;
    qsizetype editorPosition(qsizetype textPosition) const;

private:
    enum Kind { kLineFeed, kCrLf, kCr, kParagraph, kPart, kKinds };
    static int kindOf(char letter);
    void recount();
    // Text units of the breaks in letters_[from, to) beyond one each.
    qsizetype extraUnits(std::size_t from, std::size_t to) const;
    QString builtText() const;
    // Line feeds right after a lone CR become CR LF, among all the breaks or those from `index`
    // (the separator at raw position `at`) to before `end`; true when one did.
    bool keepBreaksApart();
    bool keepBreaksApart(std::size_t index, qsizetype at, std::size_t end);
    void rememberBreaks();
    bool recallBreaks(const QString& raw);
    // The edited stretch found and its breaks replaced; false when the text must be built anew.
    bool patchEdit(const QString& raw, EditorBreakLetters inserted);

    QString raw_;
    QString text_;
    EditorBreakLetters letters_;
    std::array<std::size_t, kKinds> counts_{};
    std::optional<EditorBreakLetters> incoming_;
    std::optional<EditorBreakLetters> inserted_;
    // The breaks of the latest states whose breaks are not all line feeds, by a hash of the state's
    // raw text, one letter per break; undo and redo take a state's breaks back from here, since
    // the document's own history knows only its blocks.
    struct RememberedBreaks {
        std::size_t hash;
        qsizetype length;
        EditorBreakLetters letters;
    };
    std::vector<RememberedBreaks> history_;
    std::size_t historyBytes_ = 0;
    // Several equal separators in a row make an edit's place ambiguous to a comparison alone.
    std::optional<int> editStart_;
    std::optional<int> editStartBlock_;
};

}  // namespace brimvale
