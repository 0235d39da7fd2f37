/*
 * Opens a font held in memory with FreeType and answers glyph and width questions from its face.
 * The open call returns either a program whose library and face are both ready or null, so the
 * other methods use the face without checking it. Lookups by code switch the face's selected
 * character map, so even const calls change shared state.
 */
#include "pdf/text/font_program.h"

#include <ft2build.h>
#include FT_FREETYPE_H

namespace brimvale {

struct FontProgram::Faces {
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    ~Faces() {
        // The face belongs to the library, so it goes first. The null checks let a half-built
        // program be dropped when opening fails.
        if (face != nullptr) {
            FT_Done_Face(face);
        }
        if (library != nullptr) {
            FT_Done_FreeType(library);
        }
    }
};

std::unique_ptr<FontProgram> FontProgram::open(QByteArray bytes) {
    std::unique_ptr<FontProgram> program(new FontProgram);
    program->bytes_ = std::move(bytes);
    program->faces_ = std::make_unique<Faces>();
    if (FT_Init_FreeType(&program->faces_->library) != 0) {
        return nullptr;
    }
    // FreeType reads the bytes in place: they live as long as the program.
    if (FT_New_Memory_Face(program->faces_->library,
                           reinterpret_cast<const FT_Byte*>(program->bytes_.constData()),
                           static_cast<FT_Long>(program->bytes_.size()), 0, &program->faces_->face) != 0) {
        return nullptr;
    }
    return program;
}

// Defined here because deleting Faces through the unique_ptr needs its complete type.
FontProgram::~FontProgram() = default;

unsigned FontProgram::glyphForName(const std::string& name) const {
    if (name.empty() || !FT_HAS_GLYPH_NAMES(faces_->face)) {
        return 0;
    }
    // FreeType also answers 0 for an unknown name, so 0 means not found throughout.
    return FT_Get_Name_Index(faces_->face, name.c_str());
}

unsigned FontProgram::glyphForCode(unsigned code, char32_t unicode) const {
    FT_Face face = faces_->face;
    if (unicode != 0 && FT_Select_Charmap(face, FT_ENCODING_UNICODE) == 0) {
        if (const unsigned glyph = FT_Get_Char_Index(face, unicode); glyph != 0) {
            return glyph;
        }
    }
    for (const FT_Encoding encoding : {FT_ENCODING_MS_SYMBOL, FT_ENCODING_ADOBE_CUSTOM,
                                       FT_ENCODING_ADOBE_STANDARD, FT_ENCODING_APPLE_ROMAN}) {
        if (FT_Select_Charmap(face, encoding) != 0) {
            continue;
        }
        // Symbol fonts often keep their codes in the private range from 0xF000: code 0x41 is tried
        // as 0x41, then as 0xF041.
        for (const unsigned candidate : {code, 0xF000u + code}) {
            if (const unsigned glyph = FT_Get_Char_Index(face, candidate); glyph != 0) {
                return glyph;
            }
        }
    }
    // A TrueType font without character maps is addressed by glyph index.
    if (face->num_charmaps == 0 && code < static_cast<unsigned>(face->num_glyphs)) {
        return code;
    }
    return 0;
}

unsigned FontProgram::glyphCount() const {
    return static_cast<unsigned>(faces_->face->num_glyphs);
}

std::string FontProgram::glyphName(unsigned glyph) const {
    if (!FT_HAS_GLYPH_NAMES(faces_->face)) {
        return {};
    }
    char name[128] = {};
    if (FT_Get_Glyph_Name(faces_->face, glyph, name, sizeof name) != 0) {
        return {};
    }
    return name;
}

std::optional<double> FontProgram::advance(unsigned glyph) const {
    FT_Face face = faces_->face;
    // The em check also keeps the division below from dividing by zero.
    if (glyph >= static_cast<unsigned>(face->num_glyphs) || face->units_per_EM == 0) {
        return std::nullopt;
    }
    if (FT_Load_Glyph(face, glyph, FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING) != 0) {
        return std::nullopt;
    }
    // Unscaled metrics are in font units: 1024 units in an em of 2048 give 500.
    return static_cast<double>(face->glyph->metrics.horiAdvance) * 1000.0 / face->units_per_EM;
}

}  // namespace brimvale
