#include "diff/text_diff_prepared_document.h"

#include "diff/text_diff_discard.h"
#include "diff/text_diff_document_layout.h"
#include "diff/text_diff_line_parts.h"
#include "platform/dispatch/serial_queue.h"
#include "tasks/editor_break_keeper.h"
#include "tasks/editor_line_breaks.h"

#include <QCoreApplication>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QThread>

#include <utility>

namespace brimvale {

std::shared_ptr<TextDiffPreparedDocument> TextDiffPreparedDocument::make(const QString& text,
                                                                         const QFont& font) {
    std::shared_ptr<TextDiffPreparedDocument> prepared(new TextDiffPreparedDocument());
    auto split = editorLines(text);
    auto* document = new QTextDocument();
    prepared->document_ = document;
    document->setDefaultFont(font);
    document->setDocumentMargin(6);
    document->setDocumentLayout(new TextDiffDocumentLayout(document));
    // The editor's own wrapping: a document that wraps otherwise is laid out again, every block
    // of it, as the editor takes it.
    QTextOption option = document->defaultTextOption();
    option.setWrapMode(TextDiffDocumentLayout::kWrapMode);
    document->setDefaultTextOption(option);
    QString form = EditorBreakKeeper::editorForm(split);
    // Qt also starts a block at the frame marks; a text holding them is built here as before, so
    // that the raw text below is exactly the document's.
    if (split.lines.size() > kFilledInSlicesAbove && !form.contains(QChar(0xFDD0)) &&
        !form.contains(QChar(0xFDD1))) {
        prepared->raw_ = form;
        prepared->raw_.replace(QLatin1Char('\n'), QChar(QChar::ParagraphSeparator));
        prepared->unfilled_ = std::move(form);
    } else {
        document->setPlainText(form);
        // The editor lays the document out again at its width, asking every block for its layout
        // object; made here, they are not made one by one on the main thread.
        for (QTextBlock block = document->firstBlock(); block.isValid(); block = block.next()) {
            block.layout();
        }
        prepared->raw_ = document->toRawText();
    }
    document->setModified(false);
    prepared->breaks_ = EditorBreakKeeper::lettersOf(split.breaks);
    prepared->text_ = text;
    if (QCoreApplication::instance() != nullptr &&
        document->thread() != QCoreApplication::instance()->thread()) {
        document->moveToThread(QCoreApplication::instance()->thread());
    }
    return prepared;
}

std::shared_ptr<TextDiffPreparedDocument> TextDiffPreparedDocument::wrap(QTextDocument* document, QString raw,
                                                                         EditorBreakLetters breaks,
                                                                         QString text) {
    std::shared_ptr<TextDiffPreparedDocument> prepared(new TextDiffPreparedDocument());
    document->setParent(nullptr);
    document->clearUndoRedoStacks();
    prepared->document_ = document;
    prepared->raw_ = std::move(raw);
    prepared->breaks_ = std::move(breaks);
    prepared->text_ = std::move(text);
    return prepared;
}

TextDiffPreparedDocument::~TextDiffPreparedDocument() {
    if (document_ != nullptr) {
        discard(document_);
    }
}

QTextDocument* TextDiffPreparedDocument::takeDocument() {
    return std::exchange(document_, nullptr);
}

void TextDiffPreparedDocument::discard(QTextDocument* document) {
    if (document == nullptr) {
        return;
    }
    if (document->thread() != QThread::currentThread()) {
        // Not ours to move; nothing runs in it any more, so it goes at once.
        delete document;
        return;
    }
    document->setParent(nullptr);
    // Out of every thread's event handling, so that a worker may delete it.
    document->moveToThread(nullptr);
    textDiffDiscardQueue().async([document] {
        delete document;
        returnFreedMemory();
    });
}

}  // namespace brimvale
