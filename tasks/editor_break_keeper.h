#pragma once

#include "tasks/editor_line_breaks.h"

#include <QByteArray>
#include <QString>

#include <optional>
#include <vector>

namespace brimvale {

// Keeps a text's line breaks for an editor that holds one block per line and forgets which break
// ended each line (QPlainTextEdit folds CR LF and a lone CR into its own block separator). The
// owner tells it every change of the editor's raw text (blocks joined by U+2029); it keeps the
// break after each block, so the text comes back byte for byte, also after undo and redo; a break
// the user types is a line feed.
class EditorBreakKeeper {
public:
    // The form an editor shows: the lines joined by line feeds.
    static QString editorForm(const EditorLineBreaks& split);

    // The editor now shows `raw` for a text whose breaks are `breaks`; the undo history is gone.
    void reset(const QString& raw, std::vector<QString> breaks);
    // The next change notice brings these breaks (a whole-text replacement the user can undo).
    void expectBreaks(std::vector<QString> breaks) { incoming_ = std::move(breaks); }
    // The expected change did not come (the text was the same).
    void dropExpectedBreaks() { incoming_.reset(); }
    // The next change notice inserts a text whose breaks are these (a paste or a drop at the
    // caret): the lines it adds end with them instead of typed line feeds.
    void expectInsertedBreaks(std::vector<QString> breaks) { inserted_ = std::move(breaks); }
    // Where the document's next edit begins (QTextDocument::contentsChange).
    void noteEditStart(int position);
    // The editor's raw text after a change.
    void documentChanged(const QString& raw);

    // The editor's text with its breaks.
    QString text() const { return withBreaks(-1, {}); }
    // text() with `inserted` at raw position `insertAt` (an open composition).
    QString withBreaks(qsizetype insertAt, const QString& inserted) const;
    const QString& raw() const { return raw_; }
    const std::vector<QString>& breaks() const { return breaks_; }

    // Positions between the editor (one unit per block separator) and the text (two for CR LF).
    qsizetype textPosition(qsizetype editorPosition) const;
    qsizetype editorPosition(qsizetype textPosition) const;

private:
    void keepBreaksApart();
    void rememberBreaks();
    bool recallBreaks(const QString& raw);

    QString raw_;
    std::vector<QString> breaks_;
    std::optional<std::vector<QString>> incoming_;
    std::optional<std::vector<QString>> inserted_;
    // The breaks of the latest states whose breaks are not all line feeds, by a hash of the state's
    // raw text, one letter per break; undo and redo take a state's breaks back from here, since
    // the document's own history knows only its blocks.
    struct RememberedBreaks {
        std::size_t hash;
        qsizetype length;
        QByteArray letters;
    };
    std::vector<RememberedBreaks> history_;
    // Several equal separators in a row make an edit's place ambiguous to a comparison alone.
    std::optional<int> editStart_;
};

}  // namespace brimvale
