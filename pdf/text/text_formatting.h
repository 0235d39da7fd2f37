#pragma once

#include <QTransform>

#include <string>

#include <qpdf/QPDFObjectHandle.hh>

// Numbers and matrices as the replacement writes them into content streams.
namespace brimvale::bv {

// Nine decimal places, trailing zeros trimmed; throws "non-finite coordinate".
std::string formatNumber(double value);
// "a b c d e f": coefficients a 32-bit float holds exactly in their shortest form, others as
// formatNumber writes them.
std::string formatMatrix(const QTransform& matrix);
// A string object in hexadecimal PDF syntax.
std::string hexString(QPDFObjectHandle string);
std::string hexString(const std::string& bytes);

}  // namespace brimvale::bv
