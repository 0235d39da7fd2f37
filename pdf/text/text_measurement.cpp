/*
 * Derives a Measurement from the engine's stored start state and a layout of the operands. The
 * start state supplies the line matrix and the CTM, the layout the end matrix and the fragments.
 * Matrices that cannot be inverted are rejected here, since callers invert them without checking
 * again.
 */
#include "pdf/text/text_measurement.h"

#include <cmath>
#include <stdexcept>

namespace brimvale::bv {

namespace {

// True for an array such as [(a) -50 (b)]; a plain string or an array of strings alone is treated
// as one piece.
bool explodes(QPDFObjectHandle operand, bool hasText) {
    if (!hasText || !operand.isArray()) {
        return false;
    }
    bool numbers = false;
    bool strings = false;
    for (auto item : operand.aitems()) {
        numbers = numbers || item.isNumber();
        strings = strings || item.isString();
    }
    return numbers && strings;
}

Measurement fromLayout(const PdfTextStart& start, const PdfTextLayout& laid, QPDFObjectHandle operand,
                       bool hasText) {
    Measurement measurement;
    if (std::abs(start.ctm.determinant()) < 1e-12) {
        throw std::runtime_error("ambiguous text layout");
    }
    measurement.ctm = start.ctm;
    measurement.endMatrix = laid.endMatrix;
    measurement.lineMatrix = start.lineMatrix;
    if (std::abs(measurement.lineMatrix.determinant()) < 1e-12) {
        throw std::runtime_error("singular text matrix");
    }
    // Expresses the end position in the coordinates of the line. With the line at (100, 700) and
    // the end at (130, 700), both unscaled, the offset is (30, 0).
    measurement.endOffset = measurement.endMatrix * measurement.lineMatrix.inverted();
    if (explodes(operand, hasText)) {
        for (const auto& fragment : laid.fragments) {
            measurement.fragmentTexts.push_back(fragment.text);
            measurement.fragmentMatrices.push_back(fragment.matrix);
        }
    }
    return measurement;
}

}  // namespace

Measurement measureOperands(const PdfTextEngine& engine, int object, QPDFObjectHandle operand, bool hasText) {
    const auto& start = engine.start(object);
    // The layout gets an array in either case, but the operand itself is passed on below, so a
    // single string yields no fragments.
    auto array =
        operand.isArray() ? operand : QPDFObjectHandle::newArray(std::vector<QPDFObjectHandle>{operand});
    return fromLayout(start, PdfTextEngine::layout(start, array), operand, hasText);
}

Measurement measure(const PdfTextEngine& engine, int object, QPDFObjectHandle operand, bool hasText) {
    return measureOperands(engine, object, operand, hasText);
}

}  // namespace brimvale::bv
