/*
 * Reads a PDF font dictionary into tables that turn string bytes into glyphs with text and width,
 * and turn text back into bytes. Loading parses /ToUnicode first, then takes one of two paths: a
 * simple font gets a ready table of 256 codes, while a composite font keeps its maps and works out
 * each code when asked. Decoding cuts the bytes into codes and looks each one up; encoding inverts
 * the same tables and checks its result by decoding it again.
 */
#include "pdf/text/pdf_font.h"

#include "pdf/bridge/bounded_stream_data.h"
#include "pdf/bridge/content.h"
#include "pdf/text/glyph_list.h"

#include <QList>

#include <algorithm>

namespace brimvale {

namespace {

constexpr qint64 kFontProgramLimit = 32ll * 1024 * 1024;
// A CMap maps at most this many codes: ranges could otherwise ask for billions of entries.
constexpr size_t kCMapEntryLimit = 1u << 20;

// Reads up to four bytes as one big-endian number, so 01 02 gives 258. The length is lost, as 01
// and 00 01 both give 1, which is why codespace ranges store it separately.
uint32_t codeOf(const std::string& bytes) {
    uint32_t code = 0;
    for (const unsigned char byte : bytes.substr(0, 4)) {
        code = (code << 8) | byte;
    }
    return code;
}

// Takes bytes in pairs and ignores an odd last one. A surrogate pair simply becomes two
// neighbouring units of the string.
QString utf16BigEndian(const std::string& bytes) {
    QString text;
    for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
        text.append(QChar(static_cast<char16_t>((static_cast<unsigned char>(bytes[i]) << 8) |
                                                static_cast<unsigned char>(bytes[i + 1]))));
    }
    return text;
}

// Windows code page 1252 where it differs from Latin-1.
constexpr char16_t kWinAnsiHigh[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                       0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                                       0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                       0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};
constexpr char16_t kMacRomanHigh[128] = {
    0xC4,   0xC5,   0xC7,   0xC9,   0xD1,   0xD6,   0xDC,   0xE1,   0xE0,   0xE2,   0xE4, 0xE3,   0xE5,
    0xE7,   0xE9,   0xE8,   0xEA,   0xEB,   0xED,   0xEC,   0xEE,   0xEF,   0xF1,   0xF3, 0xF2,   0xF4,
    0xF6,   0xF5,   0xFA,   0xF9,   0xFB,   0xFC,   0x2020, 0xB0,   0xA2,   0xA3,   0xA7, 0x2022, 0xB6,
    0xDF,   0xAE,   0xA9,   0x2122, 0xB4,   0xA8,   0x2260, 0xC6,   0xD8,   0x221E, 0xB1, 0x2264, 0x2265,
    0xA5,   0xB5,   0x2202, 0x2211, 0x220F, 0x3C0,  0x222B, 0xAA,   0xBA,   0x3A9,  0xE6, 0xF8,   0xBF,
    0xA1,   0xAC,   0x221A, 0x192,  0x2248, 0x2206, 0xAB,   0xBB,   0x2026, 0xA0,   0xC0, 0xC3,   0xD5,
    0x152,  0x153,  0x2013, 0x2014, 0x201C, 0x201D, 0x2018, 0x2019, 0xF7,   0x25CA, 0xFF, 0x178,  0x2044,
    0x20AC, 0x2039, 0x203A, 0xFB01, 0xFB02, 0x2021, 0xB7,   0x201A, 0x201E, 0x2030, 0xC2, 0xCA,   0xC1,
    0xCB,   0xC8,   0xCD,   0xCE,   0xCF,   0xCC,   0xD3,   0xD4,   0xF8FF, 0xD2,   0xDA, 0xDB,   0xD9,
    0x131,  0x2C6,  0x2DC,  0xAF,   0x2D8,  0x2D9,  0x2DA,  0xB8,   0x2DD,  0x2DB,  0x2C7};

// Expects a code from 0 to 255, since the high tables are indexed by code - 0x80. For WinAnsi,
// code 0x80 reads entry 0, the euro sign, and an entry of 0 means the code has no character. An
// encoding of another name gives no text here.
QString baseEncodingUnicode(const std::string& encoding, int code) {
    if (encoding == "/WinAnsiEncoding") {
        if (code >= 0x80 && code < 0xA0) {
            return kWinAnsiHigh[code - 0x80] == 0 ? QString() : QString(QChar(kWinAnsiHigh[code - 0x80]));
        }
        return code >= 32 ? QString(QChar(static_cast<char16_t>(code))) : QString();
    }
    if (encoding == "/MacRomanEncoding") {
        if (code >= 0x80) {
            return QString(QChar(kMacRomanHigh[code - 0x80]));
        }
        return code >= 32 && code < 127 ? QString(QChar(static_cast<char16_t>(code))) : QString();
    }
    return {};
}

QByteArray fontProgramBytes(QPDFObjectHandle descriptor) {
    if (!descriptor.isDictionary()) {
        return {};
    }
    // The first key that holds a stream wins. Without one the result is empty.
    for (const char* key : {"/FontFile", "/FontFile2", "/FontFile3"}) {
        auto stream = descriptor.getKey(key);
        if (stream.isStream()) {
            return bv::boundedStreamData(stream, kFontProgramLimit, qpdf_dl_generalized)
                .value_or(QByteArray());
        }
    }
    return {};
}

double number(QPDFObjectHandle object, double fallback) {
    return object.isNumber() ? object.getNumericValue() : fallback;
}

// Gives 0 unless the text is exactly one code point. A ligature that reads "fi" therefore has no
// Unicode value to look up, and glyphForCode goes by the code alone.
char32_t firstCodePoint(const QString& text) {
    auto points = text.toUcs4();
    return points.size() == 1 ? points[0] : 0;
}

}  // namespace

// Reads a CMap with the content stream parser: the pairs or triples listed between a begin and an
// end operator arrive as the operands of the end operator. Entries of an unexpected type are
// skipped, and a later entry for the same code replaces an earlier one.
ParsedCMap parseCMap(QPDFObjectHandle stream) {
    ParsedCMap cmap;
    if (!stream.isStream() || stream.getOwningQPDF() == nullptr) {
        return cmap;
    }
    const bv::Content content(*stream.getOwningQPDF(), bv::decodedContent(stream), false);
    for (const auto& instruction : content.instructions) {
        if (cmap.unicode.size() + cmap.cids.size() > kCMapEntryLimit) {
            break;
        }
        auto& operands = instruction.operands;
        const std::string& name = instruction.operatorName;
        if (name == "endcodespacerange") {
            for (size_t i = 0; i + 1 < operands.size(); i += 2) {
                auto low = operands[i];
                auto high = operands[i + 1];
                if (low.isString() && high.isString() && !low.getStringValue().empty()) {
                    // The byte count of the low bound becomes the code length of the range, which
                    // codeLength later matches against.
                    cmap.codespace.push_back({low.getStringValue().size(), codeOf(low.getStringValue()),
                                              codeOf(high.getStringValue())});
                }
            }
        } else if (name == "endbfchar") {
            for (size_t i = 0; i + 1 < operands.size(); i += 2) {
                auto code = operands[i];
                auto target = operands[i + 1];
                if (code.isString() && target.isString()) {
                    cmap.unicode[codeOf(code.getStringValue())] = utf16BigEndian(target.getStringValue());
                } else if (code.isString() && target.isName()) {
                    // A target may be a glyph name instead of a string; substr drops its leading
                    // slash before the lookup.
                    cmap.unicode[codeOf(code.getStringValue())] =
                        unicodeOfGlyphName(target.getName().substr(1));
                }
            }
        } else if (name == "endbfrange") {
            for (size_t i = 0; i + 2 < operands.size(); i += 3) {
                auto low = operands[i];
                auto high = operands[i + 1];
                auto target = operands[i + 2];
                if (!low.isString() || !high.isString()) {
                    continue;
                }
                const uint32_t first = codeOf(low.getStringValue());
                const uint32_t last = std::min(codeOf(high.getStringValue()), first + 0xFFFF);
                // A reversed range runs zero times. The second condition ends the loop if code
                // wraps to 0 after 0xFFFFFFFF, where the first would hold forever.
                for (uint32_t code = first; code <= last && code >= first; ++code) {
                    if (target.isString()) {
                        QString text = utf16BigEndian(target.getStringValue());
                        if (!text.isEmpty()) {
                            // Only the last UTF-16 unit counts up: a range from 0x20 to 0x22 with
                            // target "A" maps to A, B and C.
                            text[text.size() - 1] =
                                QChar(static_cast<char16_t>(text.back().unicode() + (code - first)));
                        }
                        cmap.unicode[code] = text;
                    } else if (target.isArray() && static_cast<int>(code - first) < target.getArrayNItems()) {
                        // Item k belongs to code first + k; codes beyond the end of the array stay
                        // unmapped.
                        auto item = target.getArrayItem(static_cast<int>(code - first));
                        if (item.isString()) {
                            cmap.unicode[code] = utf16BigEndian(item.getStringValue());
                        }
                    }
                }
            }
        } else if (name == "endcidrange") {
            for (size_t i = 0; i + 2 < operands.size(); i += 3) {
                auto low = operands[i];
                auto high = operands[i + 1];
                auto cid = operands[i + 2];
                if (!low.isString() || !high.isString() || !cid.isInteger()) {
                    continue;
                }
                const uint32_t first = codeOf(low.getStringValue());
                const uint32_t last = std::min(codeOf(high.getStringValue()), first + 0xFFFF);
                for (uint32_t code = first; code <= last && code >= first; ++code) {
                    // CIDs rise with the codes: a range starting at 0x0100 with CID 5 gives 0x0103
                    // the CID 8.
                    cmap.cids[code] = static_cast<uint32_t>(cid.getIntValue()) + (code - first);
                }
            }
        } else if (name == "endcidchar") {
            for (size_t i = 0; i + 1 < operands.size(); i += 2) {
                auto code = operands[i];
                auto cid = operands[i + 1];
                if (code.isString() && cid.isInteger()) {
                    cmap.cids[codeOf(code.getStringValue())] = static_cast<uint32_t>(cid.getIntValue());
                }
            }
        }
    }
    return cmap;
}

// Always returns a font, never null: one that is not a dictionary, or that throws part way, keeps
// its defaults and whatever was read before. /ToUnicode comes first because loadSimple uses it to
// fill its table.
std::shared_ptr<const PdfFont> PdfFont::load(QPDFObjectHandle font) {
    auto loaded = std::make_shared<PdfFont>();
    if (!font.isDictionary()) {
        return loaded;
    }
    if (font.getKey("/BaseFont").isName()) {
        loaded->baseFont = font.getKey("/BaseFont").getName().substr(1);
    }
    try {
        auto toUnicode = font.getKey("/ToUnicode");
        if (toUnicode.isStream()) {
            loaded->toUnicode_ = parseCMap(toUnicode).unicode;
        }
        if (font.getKey("/Subtype").isNameAndEquals("/Type0")) {
            loaded->loadComposite(font);
        } else {
            loaded->loadSimple(font);
        }
    } catch (const std::exception&) {
        // What could be read stays; a damaged font shows fewer characters as text.
    }
    return loaded;
}

// Works in three stages that depend on each other: vertical metrics and scale, then a glyph name
// for each code, then the table entry for each code built from that name.
void PdfFont::loadSimple(QPDFObjectHandle font) {
    auto descriptor = font.getKey("/FontDescriptor");
    const bool type3 = font.getKey("/Subtype").isNameAndEquals("/Type3");
    auto standard = standardFontMetrics(baseFont);
    program_ = FontProgram::open(fontProgramBytes(descriptor));
    const bool symbolic = descriptor.isDictionary() && (descriptor.getKey("/Flags").isInteger()) &&
                          (descriptor.getKey("/Flags").getIntValue() & 4) != 0;
    if (descriptor.isDictionary()) {
        ascent = number(descriptor.getKey("/Ascent"), ascent);
        descent = number(descriptor.getKey("/Descent"), descent);
    } else if (standard) {
        ascent = standard->ascent;
        descent = standard->descent;
    }
    // Keeps ascent above descent, also when the font gives 0 for both.
    if (ascent <= descent) {
        ascent = 800;
        descent = -200;
    }
    if (type3) {
        auto matrix = font.getKey("/FontMatrix");
        if (matrix.isArray() && matrix.getArrayNItems() == 6) {
            // Type 3 widths are in the font's own glyph space. With 0.01 as the first matrix entry
            // the scale is 10, so a width of 60 becomes 600 thousandths.
            widthScale = number(matrix.getArrayItem(0), 0.001) * 1000;
        }
        ascent = 800;
        descent = -200;
    }

    // Glyph names by code: the base encoding, then /Differences.
    std::array<std::string, 256> names;
    std::string baseEncoding;
    auto encoding = font.getKey("/Encoding");
    if (encoding.isName()) {
        baseEncoding = encoding.getName();
    } else if (encoding.isDictionary() && encoding.getKey("/BaseEncoding").isName()) {
        baseEncoding = encoding.getKey("/BaseEncoding").getName();
    }
    // True when the font names no base encoding and its codes follow its own program or tables.
    // Codes without a name then get no guess from a base encoding.
    const bool builtIn =
        baseEncoding.empty() && (symbolic || type3 || (standard && standard->symbolic) ||
                                 (program_ && !font.getKey("/Subtype").isNameAndEquals("/TrueType")));
    // The first branch serves standard fonts and the second other fonts that use the standard
    // encoding, both from metric tables; the third asks the embedded program. With WinAnsi or
    // MacRoman the names stay empty for now and the text comes from baseEncodingUnicode.
    if (standard && (baseEncoding == "/StandardEncoding" || (baseEncoding.empty() && !symbolic))) {
        auto stdMetrics = standard->symbolic ? standardFontMetrics("Helvetica") : standard;
        if (baseEncoding.empty() && standard->symbolic) {
            for (const auto& [code, name] : standard->encoding) {
                names[static_cast<size_t>(code)] = name;
            }
        } else if (stdMetrics) {
            for (const auto& [code, name] : stdMetrics->encoding) {
                names[static_cast<size_t>(code)] = name;
            }
        }
    } else if (baseEncoding == "/StandardEncoding" || (baseEncoding.empty() && !builtIn)) {
        if (auto helvetica = standardFontMetrics("Helvetica")) {
            for (const auto& [code, name] : helvetica->encoding) {
                names[static_cast<size_t>(code)] = name;
            }
        }
    } else if (builtIn && program_) {
        for (unsigned code = 0; code < 256; ++code) {
            // Passing 0 for the Unicode value skips the Unicode map, so the code is looked up only
            // in the font's symbolic and legacy maps.
            if (const unsigned glyph = program_->glyphForCode(code, 0); glyph != 0) {
                names[code] = program_->glyphName(glyph);
            }
        }
    }
    if (encoding.isDictionary() && encoding.getKey("/Differences").isArray()) {
        // A number sets the code and each name after it takes the next one: [65 /A /B 97 /a] names
        // codes 65, 66 and 97. Names that fall outside 0 to 255 are ignored.
        int code = 0;
        for (auto item : encoding.getKey("/Differences").aitems()) {
            if (item.isInteger()) {
                code = static_cast<int>(item.getIntValue());
            } else if (item.isName() && code >= 0 && code < 256) {
                names[static_cast<size_t>(code++)] = item.getName().substr(1);
            }
        }
    }

    auto widths = font.getKey("/Widths");
    // Bounded so that code − FirstChar cannot overflow.
    const int firstChar =
        font.getKey("/FirstChar").isInteger()
            ? static_cast<int>(std::clamp<long long>(font.getKey("/FirstChar").getIntValue(), -65536, 65536))
            : 0;
    const double missingWidth = descriptor.isDictionary() ? number(descriptor.getKey("/MissingWidth"), 0) : 0;
    const bool dingbats = baseEncoding.empty() && standard && standard->symbolic &&
                          baseFont.find("Dingbats") != std::string::npos;
    for (int code = 0; code < 256; ++code) {
        CodeInfo& entry = simple_[static_cast<size_t>(code)];
        std::string& name = names[static_cast<size_t>(code)];
        // An entry in /ToUnicode beats the glyph name even when its text is empty. A name found in
        // no list leaves the text empty too, without trying the base encoding.
        if (auto mapped = toUnicode_.find(static_cast<uint32_t>(code)); mapped != toUnicode_.end()) {
            entry.unicode = mapped->second;
        } else if (!name.empty()) {
            entry.unicode = unicodeOfGlyphName(name, dingbats);
        } else if (!builtIn) {
            entry.unicode = baseEncodingUnicode(baseEncoding, code);
        }
        // Finds the glyph name from the text, for codes whose encoding gave only a character. The
        // standard font's widths are keyed by name, so the checks below depend on this.
        if (name.empty() && standard && !entry.unicode.isEmpty()) {
            if (const auto named = standard->names.find(entry.unicode); named != standard->names.end()) {
                name = named->second;
            }
        }
        // Does the font draw this code? An embedded program must hold the glyph; a standard font
        // must know its name; fonts of neither kind are trusted for the codes their widths cover.
        unsigned glyph = 0;
        if (program_) {
            glyph = program_->glyphForName(name);
            if (glyph == 0) {
                // The name is tried first because it states the glyph directly; the character maps
                // are the fallback.
                glyph = program_->glyphForCode(static_cast<unsigned>(code), firstCodePoint(entry.unicode));
            }
            entry.hasGlyph = glyph != 0;
        } else if (standard) {
            entry.hasGlyph = !name.empty() && standard->widths.count(name) > 0;
        } else if (type3) {
            entry.hasGlyph = font.getKey("/CharProcs").isDictionary() && !name.empty() &&
                             font.getKey("/CharProcs").hasKey("/" + name);
        } else {
            entry.hasGlyph =
                widths.isArray() && code >= firstChar && code - firstChar < widths.getArrayNItems();
        }
        // The font's own /Widths come first, then standard metrics, then the program's advance.
        // Only values in the font's glyph space take widthScale; the program's advance is already
        // in thousandths of an em.
        if (widths.isArray() && code >= firstChar && code - firstChar < widths.getArrayNItems()) {
            entry.width = number(widths.getArrayItem(code - firstChar), missingWidth) * widthScale;
        } else if (standard && standard->widths.count(name) > 0) {
            entry.width = standard->widths.at(name);
        } else if (program_ && glyph != 0) {
            entry.width = program_->advance(glyph).value_or(missingWidth);
        } else {
            entry.width = missingWidth * widthScale;
        }
    }
}

// Gathers what info needs to go from a code to a CID and on to a width and a glyph. Nothing is
// tabulated per code here, as codes can be up to four bytes long.
void PdfFont::loadComposite(QPDFObjectHandle font) {
    // Set before anything can return early, so a font with a broken descendant is still decoded as
    // composite.
    composite_ = true;
    auto encoding = font.getKey("/Encoding");
    if (encoding.isNameAndEquals("/Identity-V")) {
        vertical = true;
    }
    if (encoding.isStream()) {
        auto cmap = parseCMap(encoding);
        for (const auto& range : cmap.codespace) {
            codespace_.push_back({range.length, range.low, range.high});
        }
        cids_ = cmap.cids;
        // From here on codes go through cids_, even if the CMap listed none.
        identity_ = false;
        auto name = encoding.getDict().getKey("/CMapName");
        // The CMap's name decides the direction: by convention a name ending in "-V" is for
        // vertical writing.
        vertical = name.isName() && name.getName().size() > 2 &&
                   name.getName().substr(name.getName().size() - 2) == "-V";
    }
    // Without a declared codespace every code is two bytes long, as with the Identity encodings.
    if (codespace_.empty()) {
        codespace_.push_back({2, 0, 0xFFFF});
    }
    auto descendants = font.getKey("/DescendantFonts");
    auto cidFont = descendants.isArray() && descendants.getArrayNItems() > 0 ? descendants.getArrayItem(0)
                                                                             : QPDFObjectHandle::newNull();
    if (!cidFont.isDictionary()) {
        return;
    }
    defaultWidth_ = number(cidFont.getKey("/DW"), 1000);
    auto w = cidFont.getKey("/W");
    if (w.isArray()) {
        const int count = w.getArrayNItems();
        // /W mixes two forms: a first CID with an array of widths, or a first and last CID with
        // one width. In [1 [500 600] 10 12 700] CIDs 1 and 2 get 500 and 600, and 10 to 12 get
        // 700. Anything else ends the loop, keeping the widths read so far.
        for (int i = 0; i < count;) {
            auto first = w.getArrayItem(i);
            if (!first.isInteger() || i + 1 >= count) {
                break;
            }
            auto second = w.getArrayItem(i + 1);
            if (second.isArray()) {
                uint32_t cid = static_cast<uint32_t>(first.getIntValue());
                for (auto width : second.aitems()) {
                    cidWidths_[cid++] = number(width, defaultWidth_);
                }
                i += 2;
            } else if (second.isInteger() && i + 2 < count) {
                auto last = static_cast<uint32_t>(second.getIntValue());
                const double width = number(w.getArrayItem(i + 2), defaultWidth_);
                // The cap on the map's size bounds a huge range. It also ends one whose last CID
                // is 0xFFFFFFFF, where cid <= last would always hold.
                for (auto cid = static_cast<uint32_t>(first.getIntValue());
                     cid <= last && cidWidths_.size() < 0x10000; ++cid) {
                    cidWidths_[cid] = width;
                }
                i += 3;
            } else {
                break;
            }
        }
    }
    auto descriptor = cidFont.getKey("/FontDescriptor");
    if (descriptor.isDictionary()) {
        ascent = number(descriptor.getKey("/Ascent"), ascent);
        descent = number(descriptor.getKey("/Descent"), descent);
        if (ascent <= descent) {
            ascent = 800;
            descent = -200;
        }
    }
    program_ = FontProgram::open(fontProgramBytes(descriptor));
    auto map = cidFont.getKey("/CIDToGIDMap");
    if (map.isStream()) {
        // The limit leaves room for two bytes for each of 65536 CIDs.
        auto bytes = bv::boundedStreamData(map, 2 * 0x10000 + 2, qpdf_dl_generalized).value_or(QByteArray());
        cidToGlyphIdentity_ = false;
        for (qsizetype i = 0; i + 1 < bytes.size(); i += 2) {
            // The entry at index n is the glyph of CID n: bytes 00 05 at offset 6 give CID 3 the
            // glyph 5.
            cidToGlyph_.push_back(static_cast<uint16_t>((static_cast<unsigned char>(bytes[i]) << 8) |
                                                        static_cast<unsigned char>(bytes[i + 1])));
        }
    }
}

// Tries lengths from short to long and takes the first that falls in a range of that length. With
// ranges 00-7F and 8000-FFFF, the bytes 81 40 fail as 0x81 and match as 0x8140, giving 2. The
// caller must pass a position inside the bytes.
size_t PdfFont::codeLength(const std::string& bytes, size_t at) const {
    for (size_t length = 1; length <= 4 && at + length <= bytes.size(); ++length) {
        const uint32_t code = codeOf(bytes.substr(at, length));
        for (const auto& range : codespace_) {
            if (range.length == length && code >= range.low && code <= range.high) {
                return length;
            }
        }
    }
    // An unmatched code takes the first range's length, cut to the bytes left, so a truncated last
    // code is still consumed.
    return std::min<size_t>(codespace_.empty() ? 1 : codespace_.front().length, bytes.size() - at);
}

// A simple font answers from its table. A composite one goes from code to CID, then from CID to
// width and glyph, while its text is looked up by the code itself.
PdfFont::CodeInfo PdfFont::info(uint32_t code, size_t length) const {
    if (!composite_) {
        return simple_[code & 0xFF];
    }
    CodeInfo entry;
    uint32_t cid = code;
    if (!identity_) {
        auto found = cids_.find(code);
        // A code the CMap does not list becomes CID 0 and takes that CID's width.
        cid = found == cids_.end() ? 0 : found->second;
    }
    if (auto mapped = toUnicode_.find(code); mapped != toUnicode_.end()) {
        entry.unicode = mapped->second;
    }
    auto width = cidWidths_.find(cid);
    entry.width = width == cidWidths_.end() ? defaultWidth_ : width->second;
    if (program_) {
        uint32_t glyph = cid;
        if (!cidToGlyphIdentity_) {
            glyph = cid < cidToGlyph_.size() ? cidToGlyph_[cid] : 0;
        }
        // Glyph 0 is the font's missing-glyph shape, so it does not count as drawn. CIDs past the
        // end of the map arrive here as 0 too.
        entry.hasGlyph = glyph != 0 && glyph < program_->glyphCount();
    } else {
        // With no embedded program to ask, a code counts as drawable if its text is known.
        entry.hasGlyph = !entry.unicode.isEmpty();
    }
    (void)length;
    return entry;
}

// Cuts the string into codes and describes each one, keeping its bytes beside its text and width.
// With the default two-byte codespace, 00 41 00 42 gives two glyphs, 0x0041 and 0x0042.
std::vector<PdfGlyph> PdfFont::decode(const std::string& bytes) const {
    std::vector<PdfGlyph> glyphs;
    for (size_t at = 0; at < bytes.size();) {
        // At least one byte is taken each time, so the loop always ends.
        const size_t length = composite_ ? std::max<size_t>(codeLength(bytes, at), 1) : 1;
        const std::string code = bytes.substr(at, length);
        const CodeInfo entry = info(codeOf(code), length);
        // The last value is true only for the one-byte code 32, the code PDF word spacing applies
        // to; a two-byte 00 20 does not count.
        glyphs.push_back({code, entry.unicode, entry.width, length == 1 && code[0] == ' '});
        at += length;
    }
    return glyphs;
}

// Inverts the font: collects the text of each drawable code, then covers the input with those
// texts from left to right. Returns nothing if any part cannot be covered, and an empty string for
// empty text.
std::optional<std::string> PdfFont::encode(const QString& text) const {
    // Every code the font draws, by the text it reads as; the first code wins.
    std::map<QString, std::string> codes;
    size_t longest = 0;
    auto offer = [&](const std::string& bytes, const CodeInfo& entry) {
        // The length is updated only when the text was new, so longest is the size of the longest
        // key in the map.
        if (entry.hasGlyph && !entry.unicode.isEmpty() && codes.emplace(entry.unicode, bytes).second) {
            longest = std::max<size_t>(longest, static_cast<size_t>(entry.unicode.size()));
        }
    };
    if (!composite_) {
        for (uint32_t code = 0; code < 256; ++code) {
            offer(std::string(1, static_cast<char>(code)), simple_[code]);
        }
    } else {
        // Only codes listed in /ToUnicode have known text in a composite font, so no others can be
        // offered.
        for (const auto& [code, unicode] : toUnicode_) {
            const size_t length = codespace_.empty() ? 2 : codespace_.front().length;
            std::string bytes;
            for (size_t i = length; i > 0; --i) {
                // Writes the code big-endian, the reverse of codeOf: 0x0102 in two bytes becomes
                // 01 02.
                bytes.push_back(static_cast<char>((code >> (8 * (i - 1))) & 0xFF));
            }
            offer(bytes, info(code, length));
        }
    }
    std::string encoded;
    for (qsizetype at = 0; at < text.size();) {
        bool matched = false;
        // Longer texts are tried first, so "fi" uses a ligature code if the font has one, and
        // otherwise the codes for f and i.
        for (qsizetype length = std::min<qsizetype>(static_cast<qsizetype>(longest), text.size() - at);
             length > 0; --length) {
            auto found = codes.find(text.mid(at, length));
            if (found != codes.end()) {
                encoded += found->second;
                at += length;
                matched = true;
                break;
            }
        }
        if (!matched) {
            return std::nullopt;
        }
    }
    // Codes joined together can split differently when read back, for example if a shorter range
    // matches the first byte of a two-byte code. The result is returned only if it decodes to
    // exactly the requested text.
    QString readBack;
    for (const auto& glyph : decode(encoded)) {
        readBack += glyph.unicode;
    }
    if (readBack != text) {
        return std::nullopt;
    }
    return encoded;
}

}  // namespace brimvale
