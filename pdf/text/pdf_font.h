#pragma once

#include "pdf/text/font_program.h"
#include "pdf/text/standard_font_metrics.h"

#include <QString>

#include <array>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <qpdf/QPDFObjectHandle.hh>

namespace brimvale {

// One character code of a shown string: its bytes, its Unicode text (empty when the font does
// not say), its advance in thousandths of text space, and whether word spacing applies to it.
struct PdfGlyph {
    std::string bytes;
    QString unicode;
    double width = 0;
    bool wordSpace = false;
};

// A font resource of a PDF as the text engine reads it: character codes to Unicode (ToUnicode,
// encodings and glyph names), advances (/Widths and /W, else the embedded program through
// FreeType, else the standard fonts' metrics) and the reverse: a text encoded in the font.
class PdfFont {
public:
    // Never null: a font the engine cannot read decodes one byte per code without text.
    static std::shared_ptr<const PdfFont> load(QPDFObjectHandle font);

    std::vector<PdfGlyph> decode(const std::string& bytes) const;
    // The codes that show `text`, or nothing when a character has no code, no glyph in the
    // font, or the codes do not read back as the same text.
    std::optional<std::string> encode(const QString& text) const;

    // /BaseFont as written, subset tag included; empty when none.
    std::string baseFont;
    // Extent of the glyphs in thousandths of text space.
    double ascent = 800;
    double descent = -200;
    bool vertical = false;
    // Type 3 glyph space to text space, as a factor on widths (1 for all other fonts).
    double widthScale = 1;

private:
    struct CodeRange {
        size_t length;
        uint32_t low;
        uint32_t high;
    };
    struct CodeInfo {
        QString unicode;
        double width = 0;
        bool hasGlyph = false;
    };

    void loadSimple(QPDFObjectHandle font);
    void loadComposite(QPDFObjectHandle font);
    size_t codeLength(const std::string& bytes, size_t at) const;
    CodeInfo info(uint32_t code, size_t length) const;

    bool composite_ = false;
    std::vector<CodeRange> codespace_;
    std::map<uint32_t, QString> toUnicode_;
    // Simple fonts: by code.
    std::array<CodeInfo, 256> simple_{};
    // Composite fonts: code to CID, CID widths.
    std::map<uint32_t, uint32_t> cids_;
    bool identity_ = true;
    std::map<uint32_t, double> cidWidths_;
    double defaultWidth_ = 1000;
    std::vector<uint16_t> cidToGlyph_;
    bool cidToGlyphIdentity_ = true;
    std::unique_ptr<FontProgram> program_;
};

// The CMap operators of a ToUnicode or encoding stream: code space ranges, code to Unicode text
// and code to CID. Exposed for the font loader's tests.
struct ParsedCMap {
    struct Range {
        size_t length;
        uint32_t low;
        uint32_t high;
    };
    std::vector<Range> codespace;
    std::map<uint32_t, QString> unicode;
    std::map<uint32_t, uint32_t> cids;
};
ParsedCMap parseCMap(QPDFObjectHandle stream);

}  // namespace brimvale
