#pragma once

#include "tasks/editor_break_keeper.h"

#include <QFont>
#include <QString>

#include <cstddef>
#include <memory>
#include <vector>

class QTextDocument;

namespace brimvale {

// A text made into an editor's document away from the main thread: building the blocks of a
// 10 MB text took the main thread seconds. The document belongs to the main thread once made;
// one that no editor adopts is deleted off the main thread, as is an editor's document it
// replaces (freeing half a million blocks also takes a while).
//
// A text of many lines comes as an empty document and the text still to go in, which the editor
// fills a slice at a time after taking it: an editor taking a document walks all its blocks at
// once (a quarter of a second at two million lines), and nothing outside Qt's own parts skips it.
class TextDiffPreparedDocument {
public:
    // Above this many editor lines the document comes empty, its text to be filled in by the editor.
    static constexpr std::size_t kFilledInSlicesAbove = 250'000;

    // Any thread. `font` is the editor's font; the document comes with the editors' margin and
    // spaced layout.
    static std::shared_ptr<TextDiffPreparedDocument> make(const QString& text, const QFont& font);
    // A document an editor gave up, with its raw text and breaks, for another editor to take
    // (main thread); it holds no undo history.
    static std::shared_ptr<TextDiffPreparedDocument> wrap(QTextDocument* document, QString raw,
                                                          EditorBreakLetters breaks, QString text);
    ~TextDiffPreparedDocument();
    TextDiffPreparedDocument(const TextDiffPreparedDocument&) = delete;
    TextDiffPreparedDocument& operator=(const TextDiffPreparedDocument&) = delete;

    // The document for the editor to own (main thread); null once taken.
    QTextDocument* takeDocument();
    // The document's raw text and the exact break after each of its blocks, once it is filled.
    const QString& raw() const { return raw_; }
    EditorBreakLetters takeBreaks() { return std::move(breaks_); }
    // The text the document shows, with its breaks.
    const QString& text() const { return text_; }
    // The text the document still lacks, its blocks parted by line feeds; empty when it is whole.
    QString takeUnfilled() { return std::move(unfilled_); }

    // Deletes `document` on a worker; on the main thread, or on the thread the document is in.
    static void discard(QTextDocument* document);

private:
    TextDiffPreparedDocument() = default;

    QTextDocument* document_ = nullptr;
    QString raw_;
    EditorBreakLetters breaks_;
    QString text_;
    QString unfilled_;
};

}  // namespace brimvale
