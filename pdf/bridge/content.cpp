/*
 * Turns a content stream into a list of instructions that remember which bytes they came from. Two
 * constructors obtain the text, then run qpdf's parser over it, which calls handleObject for the
 * objects it meets and handleEOF at the end. Operands gather in pending_ until an operator
 * completes the instruction, so start_, depth_ and openSpan_ carry the rest of the state from one
 * callback to the next.
 */
#include "pdf/bridge/content.h"

#include "pdf/bridge/bounded_stream_data.h"

#include <qpdf/QPDFPageObjectHelper.hh>

#include <stdexcept>

namespace brimvale::bv {

std::string decodedContent(QPDFObjectHandle stream) {
    auto data = boundedStreamData(stream, static_cast<qint64>(Content::kMaximumSize), qpdf_dl_generalized);
    if (!data) {
        throw std::runtime_error("undecodable content");
    }
    return data->toStdString();
}

Content::Content(QPDFObjectHandle source, bool collapseSpans) : collapseSpans_(collapseSpans) {
    QPDFObjectHandle contents = source;
    if (!source.isStream()) {
        // Joining changes the document itself: the page's /Contents may be replaced even when the
        // caller only wants to read.
        QPDFPageObjectHelper(source).coalesceContentStreams();
        contents = source.getKey("/Contents");
        if (contents.isArray() && contents.getArrayNItems() == 1) {
            contents = contents.getArrayItem(0);
        }
    }
    if (contents.isNull()) {
        return;
    }
    if (!contents.isStream()) {
        throw std::runtime_error("invalid contents");
    }
    text = decodedContent(contents);
    QPDF* owner = contents.getOwningQPDF();
    if (owner == nullptr) {
        throw std::runtime_error("detached content");
    }
    parse(*owner);
}

Content::Content(QPDF& pdf, const std::string& data, bool collapseSpans)
    : text(data), collapseSpans_(collapseSpans) {
    parse(pdf);
}

void Content::parse(QPDF& pdf) {
    // The parser reads a stream made of exactly these bytes, so its offsets are offsets in text
    // whatever filters the original stream had.
    auto scratch = QPDFObjectHandle::newStream(&pdf, text);
    QPDFObjectHandle::parseContentStream(scratch, this);
}

void Content::handleObject(QPDFObjectHandle object, size_t offset, size_t length) {
    // With nothing pending, this object is the first of its instruction, operand or operator
    // alike. In "q 1 0 0 1 10 20 cm" the cm instruction begins at 2 and ends at 18.
    if (pending_.empty()) {
        start_ = offset;
    }
    if (object.isOperator()) {
        const size_t end = offset + length;
        if (end > text.size()) {
            throw std::runtime_error("invalid operator offset");
        }
        const std::string name = object.getOperatorValue();
        // Inside a span no inner instruction is recorded, only the nesting is counted. For BDC,
        // BMC, EMC, EMC depth_ goes 1, 2, 1, 0, and the last EMC closes the span.
        if (depth_ > 0) {
            if (name == "BDC" || name == "BMC") {
                ++depth_;
            } else if (name == "EMC" && --depth_ == 0) {
                openSpan_.end = end;
                instructions.push_back(std::move(openSpan_));
                openSpan_ = {};
            }
        } else if (collapseSpans_ && name == "BDC" && pending_.size() == 2 &&
                   pending_[0].isNameAndEquals("/BrimvaleText") && pending_[1].isName()) {
            depth_ = 1;
            openSpan_ = {"BrimvaleText", start_, 0, {pending_[1]}, true};
        } else {
            instructions.push_back({name, start_, end, pending_});
        }
        pending_.clear();
        return;
    }
    if (object.isInlineImage()) {
        // Image data is no operand; with pending_ empty, the EI that follows begins at its own
        // token.
        pending_.clear();
        return;
    }
    pending_.push_back(object);
}

void Content::handleEOF() {
    if (depth_ != 0) {
        throw std::runtime_error("unclosed edited text span");
    }
    pending_.clear();
}

void writeContent(QPDF& pdf, QPDFObjectHandle target, const std::string& data) {
    if (target.isStream()) {
        // The null filter and parameters drop the old entries, which would otherwise have the
        // plain bytes decoded on the next read.
        target.replaceStreamData(data, QPDFObjectHandle::newNull(), QPDFObjectHandle::newNull());
        return;
    }
    target.replaceKey("/Contents", QPDFObjectHandle::newStream(&pdf, data));
}

}  // namespace brimvale::bv
