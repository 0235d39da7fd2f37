#pragma once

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
// and C1 controls written as UTF-8 (which libvterm gives a width of -1) are dropped. REP is
// written out as the repeated character, since libvterm loops for ever repeating one of width 0.
// Mode lists are set one mode a sequence (libvterm sets only the first of a list), and DEC
// private mode 47 is passed as 1047, the same alternate screen under the name libvterm knows.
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

    // `restoresCursor` is true for a piece that ends with a sequence that can put the cursor
    // where an earlier, larger screen had it (restore cursor, screen switches, full reset).
    // `plain` is true for a piece of printable ASCII, CR and LF only.
    using Write = std::function<void(std::string_view piece, bool restoresCursor, bool plain)>;

    void feed(const char* bytes, std::size_t length, const Write& write);
    // The screen's width, which bounds a repetition.
    void setColumns(int columns) { columns_ = columns; }
    // Whether printable ASCII still shows as itself in the screen's own colours: no other
    // character set was designated or shifted in, and the screen is not reversed (DECSCNM).
    // Inside the write of a plain piece it holds for the whole piece.
    bool plainCharacters() const { return !otherCharacterSet_ && !reverseScreen_; }

private:
    enum class State { ground, escape, csi, csiIgnore, string, stringEscape };

    void ground(unsigned char c);
    void escape(unsigned char c);
    void csi(unsigned char c);
    void string(unsigned char c);
    void stringEscape(unsigned char c);
    void finishCsi(unsigned char final);
    void finishString();
    void endParameter(char separator);
    void text(unsigned char c);
    void flushIllFormed();
    void sendCharacter(std::string_view bytes);
    void send(std::string_view bytes, bool restoresCursor = false);
    void append(std::string_view bytes, bool plain);
    std::size_t plainRun(const char* bytes, std::size_t length) const;
    void setShownAs(bool otherCharacterSet, bool reverseScreen);
    void flush();

    const Write* write_ = nullptr;
    int columns_ = 80;
    bool otherCharacterSet_ = false;
    bool reverseScreen_ = false;
    State state_ = State::ground;
    std::string out_;
    bool outRestoresCursor_ = false;
    bool outPlain_ = true;

    // The escape or control sequence being collected.
    std::string intermediates_;
    std::string leader_;
    std::string parameters_;
    int parameterCount_ = 0;
    int parameterValue_ = -1;
    int firstParameter_ = -1;
    bool parametersFull_ = false;
    bool inIntermediates_ = false;

    char stringIntroducer_ = ']';
    std::string string_;

    // A UTF-8 sequence still missing continuation bytes.
    int continuationsLeft_ = 0;
    unsigned char lowestNext_ = 0x80;
    unsigned char highestNext_ = 0xbf;
    std::string partial_;
    // The last character written, which REP repeats.
    std::string lastCharacter_;
};

}  // namespace brimvale
