/*
 * Writes numbers, matrices and byte strings in content stream syntax. A matrix coefficient is
 * first tried as a float in its shortest form, and formatNumber takes the rest, including the
 * non-finite values it rejects.
 */
#include "pdf/text/text_formatting.h"

#include <charconv>
#include <cmath>
#include <stdexcept>

namespace brimvale::bv {

std::string formatNumber(double value) {
    if (!std::isfinite(value)) {
        throw std::runtime_error("non-finite coordinate");
    }
    return QPDFObjectHandle::newReal(value, 9, true).unparse();
}

std::string formatMatrix(const QTransform& matrix) {
    const double coefficients[6] = {matrix.m11(), matrix.m12(), matrix.m21(),
                                    matrix.m22(), matrix.dx(),  matrix.dy()};
    std::string text;
    for (const double coefficient : coefficients) {
        if (!text.empty()) {
            text += ' ';
        }
        const auto single = static_cast<float>(coefficient);
        char buffer[64];
        // 0.5 survives the round trip through float and is written as it is; 0.1 does not and goes
        // to formatNumber. The fixed format is required because PDF numbers have no exponent.
        if (std::isfinite(coefficient) && static_cast<double>(single) == coefficient) {
            const auto written =
                std::to_chars(buffer, buffer + sizeof buffer, single, std::chars_format::fixed);
            if (written.ec == std::errc()) {
                text.append(buffer, written.ptr);
                continue;
            }
        }
        text += formatNumber(coefficient);
    }
    return text;
}

std::string hexString(const std::string& bytes) {
    static const char digits[] = "0123456789abcdef";
    std::string text = "<";
    // The byte must be unsigned, or values from 0x80 up could give a negative index. 0xE9 splits
    // into 14 and 9 and becomes "e9".
    for (const unsigned char byte : bytes) {
        text += digits[byte >> 4];
        text += digits[byte & 15];
    }
    return text + ">";
}

std::string hexString(QPDFObjectHandle string) {
    return hexString(string.getStringValue());
}

}  // namespace brimvale::bv
