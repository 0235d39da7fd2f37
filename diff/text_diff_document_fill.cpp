#include "diff/text_diff_document_fill.h"

#include <QElapsedTimer>
#include <QTextCursor>

#include <algorithm>
#include <utility>

namespace brimvale {
namespace {

// Units per insertion, so that the clock is read often enough to keep a slice near its length.
constexpr qsizetype kInsertion = 8'192;

}  // namespace

TextDiffDocumentFill::TextDiffDocumentFill(QObject* parent) : QObject(parent) {
    next_.setSingleShot(true);
    next_.setInterval(0);
    connect(&next_, &QTimer::timeout, this, [this] { fill(kSlice); });
}

void TextDiffDocumentFill::start(QTextDocument* document, QString text) {
    cancel();
    document_ = document;
    text_ = std::move(text);
    filled_ = 0;
    document->setUndoRedoEnabled(false);
    next_.start();
}

void TextDiffDocumentFill::finishNow() {
    if (running()) {
        next_.stop();
        fill(std::chrono::milliseconds(0));
    }
}

void TextDiffDocumentFill::cancel() {
    next_.stop();
    end();
}

void TextDiffDocumentFill::end() {
    if (document_ != nullptr) {
        document_->setUndoRedoEnabled(true);
    }
    document_ = nullptr;
    text_.clear();
    filled_ = 0;
}

void TextDiffDocumentFill::fill(std::chrono::milliseconds budget) {
    if (document_ == nullptr) {
        end();
        return;
    }
    if (beforeSlice) {
        beforeSlice();
    }
    QElapsedTimer spent;
    spent.start();
    QTextCursor cursor(document_);
    cursor.movePosition(QTextCursor::End);
    const qsizetype sliceEnd = budget.count() == 0 ? text_.size() : filled_ + kSliceUnits;
    while (filled_ < text_.size() &&
           (budget.count() == 0 || (filled_ < sliceEnd && spent.elapsed() < budget.count()))) {
        qsizetype until = std::min(filled_ + kInsertion, text_.size());
        if (until < text_.size()) {
            // At a block's end, never between the halves of a surrogate pair; a block is at most
            // a long line's part.
            const qsizetype lineEnd = text_.indexOf(QLatin1Char('\n'), until);
            until = lineEnd < 0 ? text_.size() : lineEnd + 1;
        }
        cursor.insertText(text_.mid(filled_, until - filled_));
        filled_ = until;
    }
    const bool done = filled_ >= text_.size();
    if (done) {
        end();
    } else {
        next_.start();
    }
    if (afterSlice) {
        afterSlice(done);
    }
}

}  // namespace brimvale
