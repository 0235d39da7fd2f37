#include "foundation/connections/six_digit_code.h"

#include <algorithm>

namespace brimvale {

namespace {
constexpr qsizetype kLength = 6;
}  // namespace

bool isSixDigitCode(QStringView code) {
    return code.size() == kLength && std::all_of(code.begin(), code.end(), [](QChar c) {
               return c >= QLatin1Char('0') && c <= QLatin1Char('9');
           });
}

bool isSixDigitCode(QByteArrayView utf8) {
    return utf8.size() == kLength &&
           std::all_of(utf8.begin(), utf8.end(), [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace brimvale
