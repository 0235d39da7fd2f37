#pragma once

#include <QString>

#include <string>

namespace brimvale {

// The Unicode text of a PostScript glyph name: the Adobe Glyph List (Debian's aglfn package),
// the ZapfDingbats list for that font, and the "uniXXXX" and "uXXXX" forms. Empty when unknown.
QString unicodeOfGlyphName(const std::string& name, bool dingbats = false);

}  // namespace brimvale
