#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace brimvale {

// Stands in front of libvterm's parser and hands it only input it survives, the way a real
// terminal bounds its own parser: control sequences reach it whole (never cut across two
// writes), with at most 16 parameters of at most 9999 each, short leaders and intermediates,
// and strings (OSC, DCS) of at most kLongestString bytes, C0 controls inside them dropped.
// Text is passed as well-formed UTF-8: each maximal ill-formed subsequence becomes one U+FFFD,
// and C1 controls written as UTF-8 (which libvterm gives a width of -1) are dropped, as are
// combining marks past the first kLongestCluster - 1 on one character (libvterm's buffer for
// them grows without end). REP is written out as the repeated character, since libvterm loops
// for ever repeating one of width 0, at most as often as the line has room and only right after
// a character. Mode lists are set one mode a sequence (libvterm sets only the first of a list),
// and DEC private mode 47 is passed as 1047, the same alternate screen under the name libvterm
// knows. What libvterm would get wrong is mended or dropped here: APC, PM and SOS strings are
// swallowed (libvterm prints them), a scroll region of fewer than two lines is ignored, the
// colour of SGR 58 (underline colour, which libvterm does not know) is taken with its
// parameters, which libvterm read as other attributes, and double-width and double-height
// lines (ESC # 3 to 6) are ignored whole. Saving and restoring the cursor (ESC 7 and 8, CSI s
// and u, modes 1048 and 1049), the cursor position report and the cursor's column after
// inserting or deleting lines are handed to the writer's hooks (libvterm keeps one saved cursor
// for both screens, without the character sets, and reports the position without origin mode);
// the guard itself keeps the character sets, concealed text (SGR 8, which libvterm does not
// know) and the protected pen, and brings them back with a restored cursor.
// Writes are cut at sequence boundaries into pieces of about kWriteSize bytes, since libvterm
// keeps a stack array of four bytes per byte written; a piece of plain text (printable ASCII,
// CR and LF only) may be up to kPlainWriteSize bytes, since it can be cut anywhere, and is
// marked so: its writer cuts it, or scrolls many lines of it at once. Used on the engine's
// thread only.
class VtermInputGuard {
public:
    static constexpr std::size_t kWriteSize = 4096;
    static constexpr std::size_t kPlainWriteSize = 65536;
    static constexpr std::size_t kLongestString = 8192;
    static constexpr int kMostParameters = 16;
    static constexpr int kLargestParameter = 9999;
    static constexpr std::size_t kLongestCluster = 32;
    // Plain text at least this long starts a plain piece.
    static constexpr std::size_t kLongPlainRun = 32;

    // `restoresCursor` is true for a piece that ends with a sequence that can put the cursor
    // where an earlier, larger screen had it (restore cursor, screen switches, full reset).
    // `plain` is true for a piece of printable ASCII, CR and LF only.
    using Write = std::function<void(std::string_view piece, bool restoresCursor, bool plain)>;

    void feed(const char* bytes, std::size_t length, const Write& write);
    // The screen's size, which bounds a repetition and a scroll region.
    void setSize(int rows, int columns) {
        rows_ = rows;
        columns_ = columns;
    }
    // How many times a character repeated now still fits on the line it goes to (the next one
    // when the cursor waits at the right edge to wrap); without it, the screen's width.
    void setRepeatRoom(std::function<int()> room) { repeatRoom_ = std::move(room); }

    // What the writer does in the guard's place, between two pieces: the pieces before are
    // written, those after not yet.
    enum class CursorSlot { save, restore, reset };
    struct Hooks {
        // Saves or restores the cursor's position, pen and origin mode for the screen shown (the
        // alternate one when `alternate`), or forgets what both screens saved (a full or soft
        // reset).
        std::function<void(CursorSlot, bool alternate)> cursorSlot;
        // Answers the cursor position report (CSI 6 n, or CSI ? 6 n when `decPrivate`).
        std::function<void(bool decPrivate)> reportCursor;
        // Lines were inserted or deleted (IL, DL): the cursor goes to the left margin.
        std::function<void()> linesEdited;
        // Characters were erased, deleted or inserted on the cursor's line or the screen (EL,
        // ECH, DCH, ICH, ED, DECSEL, DECSED): a cursor waiting at the right edge to wrap waits no
        // more, as in xterm.
        std::function<void()> charactersEdited;
        // CSI 3 J (terminfo's E3, which `clear` sends): the scrollback is emptied, the screen
        // left as it is. libvterm 0.1.4 ignores it.
        std::function<void()> clearScrollback;
    };
    void setHooks(Hooks hooks) { hooks_ = std::move(hooks); }

    // Text written now is concealed (SGR 8): kept in its cells, drawn as blanks. Inside the write
    // of a piece it holds for all of the piece's text.
    bool concealed() const { return concealed_; }
    // Whether printable ASCII still shows as itself in the screen's own colours: no other
    // character set was designated or shifted in, and the screen is not reversed (DECSCNM).
    // Inside the write of a piece it holds for all of the piece's text.
    bool plainCharacters() const { return !otherCharacterSet_ && !reverseScreen_; }
    // Whether text is written plainly over what is there: no insert mode (IRM), no left and
    // right margins (DECLRMM) and no protected pen (DECSCA). It too holds for a piece's text.
    bool plainWriting() const { return !insert_ && !margins_ && !protectedPen_; }
    // Whether text wraps at the right edge (DECAWM, on after a full or soft reset). It too holds
    // for a piece's text.
    bool autowrap() const { return autowrap_; }
    // Whether the erases that ignore DECSCA's protection (ED, EL, ECH) keep protected cells too:
    // the last protection asked was an ISO protected area (ESC V ... ESC W), as in xterm. libvterm
    // knows DECSCA only; the guard gives it ESC V and ESC W as DECSCA's on and off. It too holds
    // for a piece's text.
    bool isoProtection() const { return isoProtection_; }
    // The cursor was placed (CUP, CHA, HPA, VPA, a relative movement) since the last character
    // written: a cursor waiting at the right edge to wrap waits no more, even when placed on the
    // column it stands on, which libvterm reports as no movement at all.
    bool placedSinceCharacter() const { return placedSinceCharacter_; }

private:
    // G0 to G3 as libvterm knows them (0 for its default, UTF-8; else the final byte of the
    // designation) and the sets shifted into GL and GR.
    struct CharacterSets {
        std::array<char, 4> designations{};
        int left = 0;
        int right = 1;
        bool designated() const {
            return std::any_of(designations.begin(), designations.end(), [](char set) { return set != 0; });
        }
        bool operator==(const CharacterSets&) const = default;
    };
    // What a saved cursor keeps besides its place and pen, one for each screen.
    struct Saved {
        CharacterSets sets;
        bool concealed = false;
        bool protectedPen = false;
    };
    enum class State { ground, escape, csi, csiIgnore, string, stringEscape };
    enum class StringKind { kept, swallowed };

    // DEC Special Graphics is the set printable ASCII shows in.
    bool lineDrawingShown() const { return sets_.designations[static_cast<std::size_t>(sets_.left)] == '0'; }
    void ground(unsigned char c);
    void escape(unsigned char c);
    void csi(unsigned char c);
    void string(unsigned char c);
    void stringEscape(unsigned char c);
    void finishCsi(unsigned char final);
    void repeat();
    bool isEmptyScrollRegion() const;
    std::string withoutUnderlineColour() const;
    void finishString();
    void endParameter(char separator);
    void text(unsigned char c);
    void flushIllFormed();
    void sendCharacter(std::string_view bytes);
    void send(std::string_view bytes, bool restoresCursor = false);
    void append(std::string_view bytes, bool plain);
    std::size_t plainRun(const char* bytes, std::size_t length) const;
    static std::size_t wholeCharacter(const char* bytes, std::size_t length);
    void setShownAs(bool otherCharacterSet, bool reverseScreen);
    void setWriting(bool insert, bool margins, bool protectedPen);
    void setAutowrap(bool autowrap);
    void setCharacterSets(const CharacterSets& sets);
    void cursorSlot(CursorSlot slot);
    void setConcealed(bool concealed);
    void setIsoProtection(bool iso);
    bool concealedAfter(const std::string& parameters) const;
    static bool mayConceal(std::string_view parameters);
    void keepCharacterSet(bool nonAscii);
    void flush();

    const Write* write_ = nullptr;
    std::function<int()> repeatRoom_;
    int rows_ = 24;
    int columns_ = 80;
    bool otherCharacterSet_ = false;
    bool reverseScreen_ = false;
    CharacterSets sets_;
    std::array<Saved, 2> saved_{};
    bool alternate_ = false;
    bool concealed_ = false;
    Hooks hooks_;
    bool afterNonAscii_ = false;
    bool insert_ = false;
    bool margins_ = false;
    bool protectedPen_ = false;
    bool autowrap_ = true;
    bool isoProtection_ = false;
    // DEC private mode 40: DECCOLM is followed only while it is set, as xterm's default.
    bool columnSwitchAllowed_ = false;
    State state_ = State::ground;
    std::string out_;
    bool outRestoresCursor_ = false;
    bool outPlain_ = true;

    // The escape or control sequence being collected.
    std::string intermediates_;
    std::string leader_;
    std::string parameters_;
    std::string sequence_;
    int parameterCount_ = 0;
    int parameterValue_ = -1;
    int firstParameter_ = -1;
    bool parametersFull_ = false;
    bool inIntermediates_ = false;

    char stringIntroducer_ = ']';
    StringKind stringKind_ = StringKind::kept;
    std::string string_;

    // A UTF-8 sequence still missing continuation bytes.
    int continuationsLeft_ = 0;
    unsigned char lowestNext_ = 0x80;
    unsigned char highestNext_ = 0xbf;
    std::string partial_;
    // The character written last, which REP repeats; empty after anything else.
    std::string lastCharacter_;
    // Combining marks in a row, which libvterm adds to the character before them.
    std::size_t combiningRun_ = 0;
    bool placedSinceCharacter_ = false;
};

}  // namespace brimvale
