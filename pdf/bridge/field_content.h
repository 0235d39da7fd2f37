#pragma once

#include <string>
#include <utility>
#include <vector>

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>

// The few pieces of content-stream reading the form code needs: the instructions of a widget's
// appearance or of a /DA string with their byte ranges, and the variable-text section.
namespace brimvale::bv {

struct FieldInstruction {
    std::string operatorName;
    std::vector<QPDFObjectHandle> operands;
    // Byte range from the first operand (or the operator) to the operator's end.
    size_t begin = 0;
    size_t end = 0;
};

// A stream's data, decoded.
std::string streamText(QPDFObjectHandle stream);

// Instructions of `content` in stream order, read by qpdf's content parser. Throws qpdf's errors.
std::vector<FieldInstruction> fieldInstructions(QPDF& pdf, const std::string& content);

// The first marked-content section opened by BMC or BDC with the tag /Tx, from its opening
// instruction to the end of its matching EMC: (begin, length), or (npos, 0) when there is none
// or it is not closed.
std::pair<size_t, size_t> findFieldTextSpan(std::vector<FieldInstruction> instructions);

}  // namespace brimvale::bv
