/*
 * Finds out how libvterm places a code point by printing it after a letter in a small private
 * terminal and looking at the glyphs reported back. Each answer is stored in a table filled on
 * demand, so a code point is probed at most once per thread. The table and the probe are both
 * thread-local, so lookups need no lock.
 */
#include "platform/terminal_engine/vterm_character_kind.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include <vterm.h>

namespace brimvale {

namespace {

constexpr char32_t kLastCodePoint = 0x10ffff;
constexpr std::size_t kChunk = 4096;

// Expects a value of at most 0x10ffff, which `vtermCharacterKind` checks first. U+0301, for
// example, becomes the bytes cc 81.
std::string utf8(char32_t c) {
    std::string bytes;
    if (c < 0x80) {
        bytes += static_cast<char>(c);
    } else if (c < 0x800) {
        bytes += static_cast<char>(0xc0 | (c >> 6));
        bytes += static_cast<char>(0x80 | (c & 0x3f));
    } else if (c < 0x10000) {
        bytes += static_cast<char>(0xe0 | (c >> 12));
        bytes += static_cast<char>(0x80 | ((c >> 6) & 0x3f));
        bytes += static_cast<char>(0x80 | (c & 0x3f));
    } else {
        bytes += static_cast<char>(0xf0 | (c >> 18));
        bytes += static_cast<char>(0x80 | ((c >> 12) & 0x3f));
        bytes += static_cast<char>(0x80 | ((c >> 6) & 0x3f));
        bytes += static_cast<char>(0x80 | (c & 0x3f));
    }
    return bytes;
}

// A one-line libvterm of its own, whose state reports each character it would draw.
class CharacterProbe {
public:
    CharacterProbe() : vterm_(vterm_new(1, 16)) {
        vterm_set_utf8(vterm_, 1);
        VTermState* state = vterm_obtain_state(vterm_);
        // libvterm keeps the pointer to this table, so it must outlive the constructor. Only the
        // glyph callback is set; the others stay null.
        static const VTermStateCallbacks callbacks = {&CharacterProbe::onPutGlyph};
        vterm_state_set_callbacks(state, &callbacks, this);
        vterm_state_reset(state, 1);
    }
    ~CharacterProbe() { vterm_free(vterm_); }
    // libvterm holds `this` as the callback's user data and the destructor frees the terminal, so
    // a copy would report to the wrong object and free it twice.
    CharacterProbe(const CharacterProbe&) = delete;
    CharacterProbe& operator=(const CharacterProbe&) = delete;

    // How libvterm writes `c` after a letter: added to the letter, or as a character of one or
    // two cells, or otherwise (no cell, or more than one glyph).
    VtermCharacterKind kind(char32_t c) {
        glyphs_ = 0;
        lastLength_ = 0;
        lastWidth_ = 0;
        // The leading carriage return puts every probe at column 0, so the line never fills up and
        // wraps.
        const std::string bytes = "\ra" + utf8(c) + "\r";
        vterm_input_write(vterm_, bytes.data(), bytes.size());
        // A mark such as U+0301 joins the letter: one glyph of two characters. U+6F22 gives a
        // second glyph of one character and width 2, so it is wide. A control draws nothing,
        // leaving one glyph of one character: other.
        if (glyphs_ == 1 && lastLength_ == 2) {
            return VtermCharacterKind::combining;
        }
        if (glyphs_ != 2 || lastLength_ != 1) {
            return VtermCharacterKind::other;
        }
        return lastWidth_ == 1   ? VtermCharacterKind::narrow
               : lastWidth_ == 2 ? VtermCharacterKind::wide
                                 : VtermCharacterKind::other;
    }

private:
    static int onPutGlyph(VTermGlyphInfo* info, VTermPos, void* user) {
        auto* self = static_cast<CharacterProbe*>(user);
        ++self->glyphs_;
        self->lastLength_ = 0;
        while (info->chars[self->lastLength_] != 0) {
            ++self->lastLength_;
        }
        self->lastWidth_ = info->width;
        return 1;
    }

    VTerm* vterm_;
    int glyphs_ = 0;
    int lastLength_ = 0;
    int lastWidth_ = 0;
};

// Not asked yet; the kinds are stored one above their value.
constexpr std::uint8_t kUnknown = 0;

}  // namespace

VtermCharacterKind vtermCharacterKind(char32_t codePoint) {
    if (codePoint >= 0x20 && codePoint < 0x7f) {
        return VtermCharacterKind::narrow;
    }
    // Also keeps the index below within `known`, which has 0x110000 / 4096 = 272 chunks.
    if (codePoint > kLastCodePoint) {
        return VtermCharacterKind::other;
    }
    thread_local std::array<std::unique_ptr<std::array<std::uint8_t, kChunk>>, (kLastCodePoint + 1) / kChunk>
        known;
    // U+6F22 falls in chunk 6 at entry 3874. A chunk is allocated, zeroed, when a code point in it
    // is first asked for.
    auto& chunk = known[codePoint / kChunk];
    if (!chunk) {
        chunk = std::make_unique<std::array<std::uint8_t, kChunk>>();
    }
    std::uint8_t& entry = (*chunk)[codePoint % kChunk];
    if (entry == kUnknown) {
        thread_local CharacterProbe probe;
        // Stored plus one, so that `combining`, whose value is 0, differs from an entry not yet
        // asked.
        entry = static_cast<std::uint8_t>(static_cast<int>(probe.kind(codePoint)) + 1);
    }
    return static_cast<VtermCharacterKind>(entry - 1);
}

bool vtermCombines(char32_t codePoint) {
    // The range test spares characters below U+0300, where the combining marks start, a table
    // lookup.
    return codePoint >= 0x300 && vtermCharacterKind(codePoint) == VtermCharacterKind::combining;
}

}  // namespace brimvale
