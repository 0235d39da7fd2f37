#pragma once

#include "pdf/text/pdf_text_engine.h"

#include <QTransform>

#include <vector>

namespace brimvale::bv {

// Where a text-showing instruction leaves the text position and in which coordinate systems it
// draws, all in its container's space.
struct Measurement {
    // The text matrix after the instruction with horizontal scaling applied.
    QTransform endMatrix;
    QTransform lineMatrix;
    QTransform ctm;
    // endMatrix relative to the line matrix: its a is the horizontal scaling, its e the advance.
    QTransform endOffset;
    // For a TJ of strings and numbers (and a non-empty new text): each string element's text
    // and matrix.
    std::vector<QString> fragmentTexts;
    std::vector<QTransform> fragmentMatrices;
};

// The measurement of the engine's object `object`, computed from the text state the engine
// found for it. Throws "ambiguous text layout" and "singular text matrix".
Measurement measure(const PdfTextEngine& engine, int object, QPDFObjectHandle operand, bool hasText);
// The same for other operands shown from the object's start (a rebuilt TJ array).
Measurement measureOperands(const PdfTextEngine& engine, int object, QPDFObjectHandle operand, bool hasText);

}  // namespace brimvale::bv
