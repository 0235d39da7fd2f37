#pragma once

#include <QByteArray>

#include <string>
#include <vector>

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>

namespace brimvale::bv {

// One drawing instruction of a content, or one whole edited-text span ("BrimvaleText") when
// spans are collapsed. begin..end is the byte range it occupies in the content's text: from its
// first operand (or the operator when it has none) to one past the operator; for a span, from
// the opening BDC's first operand to one past its EMC, with the property-list name as its one
// operand.
struct Instruction {
    std::string operatorName;
    size_t begin = 0;
    size_t end = 0;
    // qpdf's handles read through non-const members; reading an operand changes nothing.
    mutable std::vector<QPDFObjectHandle> operands;
    // A collapsed span, as opposed to a stray operator that happens to be spelled
    // "BrimvaleText" in hostile content.
    bool collapsedSpan = false;
};

// The decoded bytes of a page's, form's or other stream's content with its instructions in
// stream order. Editors change a content by splicing byte ranges of `text` and storing the
// result with writeContent, so whitespace, comments, inline image data and every instruction
// they do not touch stay exactly as they were. Built, read and dropped within one bridge call;
// the operand handles are shared with the document.
class Content : public QPDFObjectHandle::ParserCallbacks {
public:
    // Decoded content is refused past this size: a few kilobytes of Flate may decode to gigabytes.
    static constexpr size_t kMaximumSize = 64u * 1024 * 1024;

    // `source` is a stream or a page; a page's several content streams are joined into one in
    // the document. Throws on undecodable or oversized data, "invalid operator offset" and
    // "unclosed edited text span".
    Content(QPDFObjectHandle source, bool collapseSpans);
    // The content of `data` itself, as if it were a stream's decoded bytes.
    Content(QPDF& pdf, const std::string& data, bool collapseSpans);

    void handleObject(QPDFObjectHandle object, size_t offset, size_t length) override;
    void handleEOF() override;

    std::string text;
    std::vector<Instruction> instructions;

private:
    void parse(QPDF& pdf);

    std::vector<QPDFObjectHandle> pending_;
    size_t start_ = 0;
    bool collapseSpans_ = false;
    size_t depth_ = 0;
    Instruction openSpan_;
};

// Stores `data` as the content of `target`: a stream gets it unfiltered (the writer compresses),
// a page gets a new /Contents stream.
void writeContent(QPDF& pdf, QPDFObjectHandle target, const std::string& data);

// The decoded bytes of a stream at the level every content filter is undone, or a throw when
// they would pass Content::kMaximumSize.
std::string decodedContent(QPDFObjectHandle stream);

}  // namespace brimvale::bv
