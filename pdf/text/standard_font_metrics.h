#pragma once

#include <QString>

#include <map>
#include <memory>
#include <string>

namespace brimvale {

// The metrics of one of the fourteen fonts every PDF reader has, read from the AFM file of its
// URW counterpart (Debian's fonts-urw-base35): advance widths by glyph name in thousandths of an
// em, the built-in encoding, and the vertical extent.
struct StandardFontMetrics {
    std::map<std::string, double> widths;
    std::map<int, std::string> encoding;
    // Glyph names by the text they show, for codes an encoding gives only as Unicode.
    std::map<QString, std::string> names;
    double ascent = 718;
    double descent = -207;
    bool symbolic = false;
};

// The metrics for a /BaseFont name (subset tag and style suffixes such as ",Bold" understood), or
// null when the name is none of the fourteen or its file is missing.
std::shared_ptr<const StandardFontMetrics> standardFontMetrics(const std::string& baseFont);

}  // namespace brimvale
