#pragma once

#include <QByteArray>

#include <memory>
#include <optional>
#include <string>

namespace brimvale {

// A font program embedded in a PDF, opened with FreeType: which glyphs it has and how wide they
// are. Owns its FreeType library and face; one thread at a time.
class FontProgram {
public:
    // Null when FreeType cannot read the bytes.
    static std::unique_ptr<FontProgram> open(QByteArray bytes);
    ~FontProgram();
    FontProgram(const FontProgram&) = delete;
    FontProgram& operator=(const FontProgram&) = delete;

    // Glyph indexes, 0 when the font has no such glyph.
    unsigned glyphForName(const std::string& name) const;
    // Through the font's own character maps: a Unicode one for `unicode`, else the symbolic and
    // Macintosh ones (or a Type 1 font's built-in encoding) for `code`.
    unsigned glyphForCode(unsigned code, char32_t unicode) const;
    unsigned glyphCount() const;
    // The glyph's name in the font, empty when it has none.
    std::string glyphName(unsigned glyph) const;
    // The advance in thousandths of an em.
    std::optional<double> advance(unsigned glyph) const;

private:
    FontProgram() = default;
    struct Faces;
    std::unique_ptr<Faces> faces_;
    QByteArray bytes_;
};

}  // namespace brimvale
