#pragma once

#include <QByteArrayView>
#include <QStringView>

namespace brimvale {

// Authorization and pairing codes are stored and compared as text of exactly six ASCII digits
// ("000123" keeps its zeros). Anything else, full-width digits or a space included, is no code.
bool isSixDigitCode(QStringView code);
// The same test on stored bytes, which must be that text in UTF-8 and nothing more.
bool isSixDigitCode(QByteArrayView utf8);

}  // namespace brimvale
