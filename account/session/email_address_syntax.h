#pragma once

#include <QString>

namespace brimvale {

// Whether a typed e-mail address is worth sending: trimmed of white space, at most 254
// characters, one "@", a local part of 1 to 64 allowed ASCII characters without a leading,
// trailing or doubled ".", and a domain of dot-separated labels of letters, digits and inner
// hyphens (1 to 63 characters each) with at least one dot.
bool isValidEmail(const QString& text);

}  // namespace brimvale
