#include "platform/terminal_engine/vterm_input_guard.h"

#include "platform/terminal_engine/vterm_character_kind.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <vector>

namespace brimvale {

namespace {

constexpr unsigned char kEscape = 0x1b;
constexpr unsigned char kCancel = 0x18;
constexpr unsigned char kSubstitute = 0x1a;
constexpr unsigned char kBell = 0x07;
constexpr unsigned char kDelete = 0x7f;
constexpr std::size_t kLongestLeader = 2;
constexpr std::size_t kLongestIntermediates = 2;
constexpr std::string_view kReplacement = "\xef\xbf\xbd";

bool isPlain(unsigned char c) {
    return (c >= 0x20 && c < kDelete) || c == '\r' || c == '\n';
}

bool isIgnored(unsigned char c) {
    return c == 0 || c == kDelete;
}

bool isIntermediate(unsigned char c) {
    return c >= 0x20 && c <= 0x2f;
}

// The value of a parameter (before any sub-parameter), or -1 when it is empty.
int valueOf(std::string_view parameter) {
    int value = -1;
    for (const char c : parameter) {
        if (c < '0' || c > '9') {
            break;
        }
        value = std::max(value, 0) * 10 + (c - '0');
    }
    return value;
}

// What a UTF-8 lead byte asks of the bytes after it: how many there are (0 for a byte that
// leads nothing), and the bounds of the first (the rest lie in 0x80 to 0xbf).
struct Utf8Lead {
    int continuations = 0;
    unsigned char lowest = 0x80;
    unsigned char highest = 0xbf;
};

Utf8Lead utf8Lead(unsigned char lead) {
    if (lead >= 0xc2 && lead <= 0xdf) {
        return {1};
    }
    if (lead >= 0xe0 && lead <= 0xef) {
        // No overlong forms, no surrogates.
        return {2, static_cast<unsigned char>(lead == 0xe0 ? 0xa0 : 0x80),
                static_cast<unsigned char>(lead == 0xed ? 0x9f : 0xbf)};
    }
    if (lead >= 0xf0 && lead <= 0xf4) {
        // No overlong forms, nothing above U+10FFFF.
        return {3, static_cast<unsigned char>(lead == 0xf0 ? 0x90 : 0x80),
                static_cast<unsigned char>(lead == 0xf4 ? 0x8f : 0xbf)};
    }
    return {};
}

// U+0080 to U+009F written as UTF-8: C1 controls, which are dropped.
bool isC1Control(std::string_view character) {
    return character.size() == 2 && static_cast<unsigned char>(character[0]) == 0xc2 &&
           static_cast<unsigned char>(character[1]) < 0xa0;
}

std::vector<std::string> split(const std::string& parameters) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = parameters.find(';', start);
        parts.push_back(parameters.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos) {
            return parts;
        }
        start = end + 1;
    }
}

}  // namespace

void VtermInputGuard::feed(const char* bytes, std::size_t length, const Write& write) {
    write_ = &write;
    for (std::size_t i = 0; i < length; ++i) {
        if (state_ == State::ground && continuationsLeft_ == 0) {
            // Runs of plain text, most of any output, go out as they came.
            std::size_t run = plainRun(bytes + i, length - i);
            if (run >= kLongPlainRun && !outPlain_) {
                // A long run goes in a plain piece of its own, which its writer takes at once.
                flush();
                run = plainRun(bytes + i, length - i);
            }
            if (run > 0 && lineDrawingShown()) {
                // 0x5F becomes a blank there (below): the run ends before it.
                if (const void* blank = std::memchr(bytes + i, '_', run)) {
                    run = static_cast<std::size_t>(static_cast<const char*>(blank) - (bytes + i));
                }
            }
            if (run > 0) {
                keepCharacterSet(false);
                append(std::string_view(bytes + i, run), true);
                // REP repeats a character only right after it, not after a line's end.
                const char last = bytes[i + run - 1];
                if (last == '\r' || last == '\n') {
                    lastCharacter_.clear();
                } else {
                    lastCharacter_.assign(1, last);
                }
                combiningRun_ = 0;
                placedSinceCharacter_ = false;
                i += run - 1;
                if (out_.size() >= (outPlain_ ? kPlainWriteSize : kWriteSize)) {
                    flush();
                }
                continue;
            }
        }
        const auto c = static_cast<unsigned char>(bytes[i]);
        if (state_ == State::ground && continuationsLeft_ == 0 && c >= 0xc2) {
            // A whole character outside ASCII goes out at once; one cut or ill-formed is taken
            // a byte at a time below.
            if (const std::size_t whole = wholeCharacter(bytes + i, length - i); whole > 0) {
                const std::string_view character(bytes + i, whole);
                if (!isC1Control(character)) {
                    sendCharacter(character);
                }
                i += whole - 1;
                if (out_.size() >= (outPlain_ ? kPlainWriteSize : kWriteSize)) {
                    flush();
                }
                continue;
            }
        }
        switch (state_) {
            case State::ground:
                ground(c);
                break;
            case State::escape:
                escape(c);
                break;
            case State::csi:
            case State::csiIgnore:
                csi(c);
                break;
            case State::string:
                string(c);
                break;
            case State::stringEscape:
                stringEscape(c);
                break;
        }
        if (out_.size() >= (outPlain_ ? kPlainWriteSize : kWriteSize)) {
            flush();
        }
    }
    flush();
    write_ = nullptr;
}

// The length of the well-formed UTF-8 sequence of two to four bytes at `bytes`, or 0 when it is
// not one or is cut.
std::size_t VtermInputGuard::wholeCharacter(const char* bytes, std::size_t length) {
    const Utf8Lead lead = utf8Lead(static_cast<unsigned char>(bytes[0]));
    const auto size = static_cast<std::size_t>(lead.continuations) + 1;
    if (lead.continuations == 0 || length < size) {
        return 0;
    }
    unsigned char lowest = lead.lowest;
    unsigned char highest = lead.highest;
    for (std::size_t i = 1; i < size; ++i) {
        const auto next = static_cast<unsigned char>(bytes[i]);
        if (next < lowest || next > highest) {
            return 0;
        }
        lowest = 0x80;
        highest = 0xbf;
    }
    return size;
}

// The length of the plain text at the start of `bytes`, up to what fills the current piece.
std::size_t VtermInputGuard::plainRun(const char* bytes, std::size_t length) const {
    const std::size_t limit = outPlain_ ? kPlainWriteSize : kWriteSize;
    const std::size_t room = limit - std::min(out_.size(), limit);
    const std::size_t most = std::min(length, room);
    std::size_t run = 0;
    // Eight bytes at a time while all are printable ASCII (0x20 to 0x7e); a word that may hold a
    // byte outside that range (CR and LF among them) a byte at a time, and words again after it.
    constexpr std::uint64_t kOnes = 0x0101010101010101ull;
    constexpr std::uint64_t kHigh = 0x8080808080808080ull;
    while (run < most) {
        while (run + 8 <= most) {
            std::uint64_t word;
            std::memcpy(&word, bytes + run, sizeof(word));
            const std::uint64_t belowSpace = (word - 0x20 * kOnes) & ~word & kHigh;
            const std::uint64_t fromDelete = (((word & ~kHigh) + kOnes) | word) & kHigh;
            if ((belowSpace | fromDelete) != 0) {
                break;
            }
            run += 8;
        }
        for (const std::size_t stop = std::min(run + 8, most); run < stop; ++run) {
            if (!isPlain(static_cast<unsigned char>(bytes[run]))) {
                return run;
            }
        }
    }
    return run;
}

void VtermInputGuard::ground(unsigned char c) {
    if (c >= 0x20 && c != kDelete) {
        text(c);
        return;
    }
    flushIllFormed();
    if (isIgnored(c)) {
        return;
    }
    if (c == kEscape) {
        state_ = State::escape;
        intermediates_.clear();
        return;
    }
    lastCharacter_.clear();
    if (c == 0x0e || c == 0x0f) {
        // Shift out to G1, shift in to G0.
        CharacterSets sets = sets_;
        sets.left = c == 0x0e ? 1 : 0;
        setCharacterSets(sets);
    }
    send(std::string_view(reinterpret_cast<const char*>(&c), 1));
}

void VtermInputGuard::escape(unsigned char c) {
    if (isIgnored(c)) {
        return;
    }
    if (c == kCancel || c == kSubstitute) {
        state_ = State::ground;
        return;
    }
    if (c == kEscape) {
        intermediates_.clear();
        return;
    }
    if (c < 0x20) {
        // C0 controls run inside a sequence without ending it.
        send(std::string_view(reinterpret_cast<const char*>(&c), 1));
        return;
    }
    if (c == '[') {
        state_ = State::csi;
        leader_.clear();
        intermediates_.clear();
        parameters_.clear();
        parameterCount_ = 0;
        parameterValue_ = -1;
        parametersFull_ = false;
        inIntermediates_ = false;
        return;
    }
    lastCharacter_.clear();  // any sequence but REP ends what REP can repeat
    if (c == ']' || c == 'P') {
        state_ = State::string;
        stringIntroducer_ = static_cast<char>(c);
        stringKind_ = StringKind::kept;
        string_.clear();
        return;
    }
    if (c == 'X' || c == '^' || c == '_') {
        // SOS, PM and APC: strings for the terminal's own use, which nothing here reads.
        state_ = State::string;
        stringKind_ = StringKind::swallowed;
        return;
    }
    if (isIntermediate(c)) {
        if (intermediates_.size() < kLongestIntermediates) {
            intermediates_ += static_cast<char>(c);
        }
        return;
    }
    state_ = State::ground;
    if (c >= 0x30 && c <= 0x7e) {
        std::string sequence = "\x1b" + intermediates_;
        sequence += static_cast<char>(c);
        if (intermediates_.empty() && (c == '7' || c == '8')) {
            cursorSlot(c == '7' ? CursorSlot::save : CursorSlot::restore);  // DECSC, DECRC
            return;
        }
        if (intermediates_ == "#" && c >= '3' && c <= '6') {
            // Double-width and double-height lines are not drawn, so they are not kept either:
            // libvterm would wrap them at half the width.
            return;
        }
        const std::size_t set = intermediates_.size() == 1 ? std::string_view("()*+").find(intermediates_[0])
                                                           : std::string_view::npos;
        CharacterSets sets = sets_;
        if (intermediates_.empty() && (c == 'V' || c == 'W')) {
            // SPA and EPA: the pen protects, or stops protecting, what it writes.
            setIsoProtection(true);
            setWriting(insert_, margins_, c == 'V');
            send(c == 'V' ? "\x1b[1\"q" : "\x1b[0\"q");
            return;
        }
        if (intermediates_.empty() && c == 'c') {
            setShownAs(false, false);
            setWriting(false, false, false);
            setAutowrap(true);
            setConcealed(false);
            setIsoProtection(false);
            columnSwitchAllowed_ = false;
            sets_ = {};
            alternate_ = false;
            send(sequence, true);
            cursorSlot(CursorSlot::reset);
            return;
        }
        if (set != std::string_view::npos && (c == '0' || c == 'A' || c == 'B')) {
            sets.designations[set] = static_cast<char>(c);  // the sets libvterm knows
        } else if (intermediates_.empty() && (c == 'n' || c == 'o')) {
            sets.left = c == 'n' ? 2 : 3;  // locking shifts to G2 and G3
        } else if (intermediates_.empty() && (c == '~' || c == '}' || c == '|')) {
            sets.right = c == '~' ? 1 : c == '}' ? 2 : 3;
        }
        setCharacterSets(sets);
        send(sequence);
        return;
    }
    // A byte no escape sequence ends with: the escape is dropped, the byte is text.
    ground(c);
}

void VtermInputGuard::csi(unsigned char c) {
    if (isIgnored(c)) {
        return;
    }
    if (c == kCancel || c == kSubstitute) {
        state_ = State::ground;
        return;
    }
    if (c == kEscape) {
        state_ = State::escape;
        intermediates_.clear();
        return;
    }
    if (c < 0x20) {
        send(std::string_view(reinterpret_cast<const char*>(&c), 1));
        return;
    }
    if (c >= 0x40 && c <= 0x7e) {
        if (state_ == State::csi) {
            finishCsi(c);
        }
        state_ = State::ground;
        return;
    }
    if (c >= 0x80 || state_ == State::csiIgnore) {
        // Not part of any control sequence: the sequence is dropped up to its final byte.
        state_ = State::csiIgnore;
        return;
    }
    if (isIntermediate(c)) {
        inIntermediates_ = true;
        if (intermediates_.size() < kLongestIntermediates) {
            intermediates_ += static_cast<char>(c);
        }
        return;
    }
    if (inIntermediates_) {
        state_ = State::csiIgnore;
        return;
    }
    if (c >= 0x3c && c <= 0x3f) {
        if (parameterCount_ > 0 || parameterValue_ >= 0 || !parameters_.empty()) {
            state_ = State::csiIgnore;
        } else if (leader_.size() < kLongestLeader) {
            leader_ += static_cast<char>(c);
        }
        return;
    }
    if (parametersFull_) {
        return;
    }
    if (c >= '0' && c <= '9') {
        parameterValue_ = std::min(kLargestParameter, std::max(parameterValue_, 0) * 10 + (c - '0'));
        return;
    }
    // ';' separates parameters, ':' sub-parameters.
    if (parameterCount_ + 1 >= kMostParameters) {
        parametersFull_ = true;
        return;
    }
    endParameter(static_cast<char>(c));
}

void VtermInputGuard::endParameter(char separator) {
    if (parameterValue_ >= 0) {
        char digits[12];
        const char* end = std::to_chars(digits, digits + sizeof digits, parameterValue_).ptr;
        parameters_.append(digits, static_cast<std::size_t>(end - digits));
    }
    if (separator != 0) {
        parameters_ += separator;
    }
    if (parameterCount_ == 0) {
        firstParameter_ = parameterValue_;
    }
    ++parameterCount_;
    parameterValue_ = -1;
}

void VtermInputGuard::finishCsi(unsigned char final) {
    const bool plainCsi = leader_.empty() && intermediates_.empty();
    if (final == 'b' && plainCsi) {
        repeat();
        // What a repetition wrote is not repeated again.
        lastCharacter_.clear();
        return;
    }
    lastCharacter_.clear();
    endParameter(0);
    // CUU to CPL, CHA, CUP, CHT, CBT, HPA, HPR, VPA, VPR, HVP, HPB and VPB.
    if (plainCsi && final < 0x80 && std::string_view("ABCDEFGHIZ`adefjk").find(static_cast<char>(final)) !=
                                        std::string_view::npos) {
        placedSinceCharacter_ = true;
    }
    if (final == 'r' && plainCsi && isEmptyScrollRegion()) {
        return;
    }
    // SCOSC and SCORC; with left and right margins on, CSI s sets them (DECSLRM).
    if (plainCsi && ((final == 's' && !margins_) || final == 'u')) {
        cursorSlot(final == 's' ? CursorSlot::save : CursorSlot::restore);
        return;
    }
    if (final == 'J' && firstParameter_ == 3 && intermediates_.empty() && (leader_.empty() || leader_ == "?")) {
        if (hooks_.clearScrollback) {
            flush();
            hooks_.clearScrollback();
        }
        return;
    }
    if (final == 'n' && firstParameter_ == 6 && intermediates_.empty() &&
        (leader_.empty() || leader_ == "?") && hooks_.reportCursor) {
        flush();
        hooks_.reportCursor(leader_ == "?");
        return;
    }
    if (final == 'p' && leader_.empty() && intermediates_ == "!") {
        // DECSTR: libvterm resets the character sets, the pen and these modes.
        setShownAs(false, reverseScreen_);
        setWriting(false, false, false);
        setAutowrap(true);
        setConcealed(false);
        setIsoProtection(false);
        sets_ = {};
        send("\x1b[!p", true);
        cursorSlot(CursorSlot::reset);
        return;
    }
    if (final == 'm' && plainCsi && parameters_.find("58") != std::string::npos) {
        parameters_ = withoutUnderlineColour();
        if (parameters_.empty()) {
            return;  // nothing else asked; an empty SGR would reset every attribute
        }
    }
    // Only an 8 conceals: SGRs without one while nothing is concealed (most of them) are not read.
    if (final == 'm' && plainCsi && (concealed_ || mayConceal(parameters_))) {
        setConcealed(concealedAfter(parameters_));
    }
    if ((leader_.empty() || leader_ == "?") && intermediates_.empty() && (final == 'h' || final == 'l')) {
        // libvterm sets the first mode of a list only, so each goes in a sequence of its own.
        // It knows the alternate screen as 1047 only; 47 is the older name full-screen programs
        // still use, and without it their clearing erases the shell's own screen.
        const bool set = final == 'h';
        const bool dec = leader_ == "?";
        for (const auto& mode : split(parameters_)) {
            if (dec && mode == "5") {
                setShownAs(otherCharacterSet_, set);
            } else if (leader_.empty() && mode == "4") {
                setWriting(set, margins_, protectedPen_);
            } else if (dec && mode == "69") {
                setWriting(insert_, set, protectedPen_);
            } else if (dec && mode == "7") {
                setAutowrap(set);
            } else if (dec && mode == "40") {
                columnSwitchAllowed_ = set;
                continue;
            } else if (dec && mode == "3") {
                // DECCOLM, where allowed: the page keeps its width, but the screen is cleared, the
                // margins reset and the cursor homed, as on a VT100. Not allowed (xterm's default),
                // it does nothing, so `tput init` and `tset` leave the screen.
                if (columnSwitchAllowed_) {
                    send("\x1b[r\x1b[s\x1b[2J\x1b[H");
                }
                continue;
            } else if (dec && mode == "1048") {
                cursorSlot(set ? CursorSlot::save : CursorSlot::restore);
                continue;
            } else if (dec && mode == "1049") {
                // The alternate screen of 1047 with the cursor saved before it and restored after.
                if (set) {
                    cursorSlot(CursorSlot::save);
                }
                alternate_ = set;
                send(set ? "\x1b[?1047h" : "\x1b[?1047l", true);
                if (!set) {
                    cursorSlot(CursorSlot::restore);
                }
                continue;
            } else if (dec && (mode == "47" || mode == "1047")) {
                alternate_ = set;
            }
            std::string sequence = "\x1b[" + leader_ + (dec && mode == "47" ? std::string("1047") : mode);
            sequence += static_cast<char>(final);
            send(sequence, dec);
        }
        return;
    }
    if (final == 'q' && leader_.empty() && intermediates_ == "\"") {
        setIsoProtection(false);
        setWriting(insert_, margins_, valueOf(split(parameters_)[0]) == 1);  // DECSCA
    }
    // Built in a buffer kept for it: every colour change and cursor motion comes through here.
    std::string& sequence = sequence_;
    sequence.assign("\x1b[");
    sequence += leader_;
    sequence += parameters_;
    sequence += intermediates_;
    sequence += static_cast<char>(final);
    send(sequence);
    if (plainCsi && (final == 'L' || final == 'M') && hooks_.linesEdited) {
        flush();
        hooks_.linesEdited();
    }
    // ED (but ED 3, above) and the selective erases DECSED and DECSEL end the wait too.
    const bool selectiveErase = leader_ == "?" && intermediates_.empty() && (final == 'J' || final == 'K');
    if (((plainCsi && (final == 'J' || final == 'K' || final == 'X' || final == 'P' || final == '@')) ||
         selectiveErase) &&
        hooks_.charactersEdited) {
        flush();
        hooks_.charactersEdited();
    }
}

// REP, clamped as the reference terminals clamp it: to the room left on the line.
void VtermInputGuard::repeat() {
    if (lastCharacter_.empty()) {
        return;
    }
    const int first = parameterCount_ == 0 ? parameterValue_ : firstParameter_;
    int count = first > 0 ? std::min(first, columns_) : 1;
    if (repeatRoom_) {
        // The room depends on where the text before the repetition leaves the cursor.
        flush();
        count = std::min(count, std::max(0, repeatRoom_()));
    }
    for (int i = 0; i < count; ++i) {
        append(lastCharacter_, false);
    }
}

// DECSTBM whose bottom is not below its top, once defaults and the screen's height apply.
bool VtermInputGuard::isEmptyScrollRegion() const {
    const std::string_view parameters = parameters_;
    const std::size_t separator = parameters.find(';');
    const int top = std::max(1, valueOf(parameters.substr(0, separator)));
    const int given = separator == std::string_view::npos ? -1 : valueOf(parameters.substr(separator + 1));
    const int bottom = given > 0 ? std::min(given, rows_) : rows_;
    return top >= bottom;
}

// SGR parameters without 58 and the colour it gives in the semicolon forms (58;5;n and
// 58;2;r;g;b); the colon forms are one parameter, which libvterm ignores whole.
std::string VtermInputGuard::withoutUnderlineColour() const {
    const auto parts = split(parameters_);
    std::string kept;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (parts[i] != "58") {
            kept += (kept.empty() ? "" : ";") + parts[i];
            continue;
        }
        const int form = i + 1 < parts.size() ? valueOf(parts[i + 1]) : -1;
        if (form == 5) {
            i += 2;
        } else if (form == 2) {
            i += 4;
        }
    }
    return kept;
}

void VtermInputGuard::string(unsigned char c) {
    if (stringKind_ == StringKind::swallowed) {
        // Only ST ends these, or another escape sequence, CAN or SUB.
        if (c == kEscape) {
            state_ = State::stringEscape;
        } else if (c == kCancel || c == kSubstitute) {
            state_ = State::ground;
        }
        return;
    }
    if (c == kBell) {
        finishString();
        return;
    }
    if (c == kCancel || c == kSubstitute) {
        state_ = State::ground;
        return;
    }
    if (c == kEscape) {
        state_ = State::stringEscape;
        return;
    }
    if (c < 0x20 || c == kDelete) {
        return;
    }
    if (string_.size() < kLongestString) {
        string_ += static_cast<char>(c);
    }
}

void VtermInputGuard::stringEscape(unsigned char c) {
    if (c == '\\') {
        finishString();
        return;
    }
    if (c == kCancel || c == kSubstitute) {
        state_ = State::ground;
        return;
    }
    if (c < 0x20 || c == kDelete) {
        return;
    }
    // Any other escape ends the string unfinished, as the parser would.
    state_ = State::escape;
    intermediates_.clear();
    escape(c);
}

void VtermInputGuard::finishString() {
    state_ = State::ground;
    if (stringKind_ == StringKind::swallowed) {
        return;
    }
    // libvterm answers a status request (DECRQSS) for a setting it does not know with a format
    // that reads the setting's length as a pointer; only the ones it knows reach it.
    if (stringIntroducer_ == 'P' && string_.starts_with("$q")) {
        const std::string_view setting = std::string_view(string_).substr(2);
        if (setting != "m" && setting != "r" && setting != "s" && setting != " q" && setting != "\"q") {
            return;
        }
    }
    std::string sequence = "\x1b";
    sequence += stringIntroducer_;
    sequence += string_;
    sequence += "\x1b\\";
    send(sequence);
}

void VtermInputGuard::text(unsigned char c) {
    if (continuationsLeft_ > 0) {
        if (c >= lowestNext_ && c <= highestNext_) {
            partial_ += static_cast<char>(c);
            lowestNext_ = 0x80;
            highestNext_ = 0xbf;
            if (--continuationsLeft_ == 0) {
                if (!isC1Control(partial_)) {
                    sendCharacter(partial_);
                }
                partial_.clear();
            }
            return;
        }
        flushIllFormed();
    }
    if (c < 0x80) {
        // 0x5F of DEC Special Graphics is a blank, which libvterm's table leaves as "_"; xterm
        // draws and copies it as a space.
        if (c == '_' && lineDrawingShown()) {
            sendCharacter(" ");
            return;
        }
        sendCharacter(std::string_view(reinterpret_cast<const char*>(&c), 1));
        return;
    }
    const Utf8Lead lead = utf8Lead(c);
    if (lead.continuations == 0) {
        sendCharacter(kReplacement);
        return;
    }
    continuationsLeft_ = lead.continuations;
    lowestNext_ = lead.lowest;
    highestNext_ = lead.highest;
    partial_.assign(1, static_cast<char>(c));
}

void VtermInputGuard::flushIllFormed() {
    if (continuationsLeft_ == 0) {
        return;
    }
    continuationsLeft_ = 0;
    partial_.clear();
    sendCharacter(kReplacement);
}

void VtermInputGuard::sendCharacter(std::string_view bytes) {
    keepCharacterSet(bytes.size() > 1);
    if (bytes.size() > 1 && vtermCombines(decodeUtf8(bytes))) {
        if (++combiningRun_ >= kLongestCluster) {
            return;
        }
        // A mark repeated would pile onto the character before it.
        append(bytes, false);
        lastCharacter_.clear();
        return;
    }
    combiningRun_ = 0;
    placedSinceCharacter_ = false;
    lastCharacter_ = bytes;
    append(bytes, bytes.size() == 1 && isPlain(static_cast<unsigned char>(bytes[0])));
}

// Once a character set is designated (even ASCII, as ESC ( B of many programs' attribute reset
// does), libvterm decodes a run of text that starts outside ASCII as UTF-8 through to its end,
// so ASCII after it skips the set (line drawing drawn as letters), and a run that starts in
// ASCII ends before the first other character, which then cannot join the one before it as a
// combining mark. Text goes to libvterm
// in a new write wherever it changes between the two.
void VtermInputGuard::keepCharacterSet(bool nonAscii) {
    if (nonAscii != afterNonAscii_ && sets_.designated()) {
        flush();
    }
    afterNonAscii_ = nonAscii;
}

void VtermInputGuard::send(std::string_view bytes, bool restoresCursor) {
    afterNonAscii_ = false;
    append(bytes, bytes.size() == 1 && isPlain(static_cast<unsigned char>(bytes[0])));
    if (restoresCursor) {
        outRestoresCursor_ = true;
        flush();
    }
}

void VtermInputGuard::append(std::string_view bytes, bool plain) {
    if (!plain && outPlain_) {
        // Plain text longer than any other piece may be goes out on its own first.
        if (out_.size() >= kWriteSize) {
            flush();
        }
        outPlain_ = false;
    }
    out_ += bytes;
}

// What came before a change of how text shows goes out first: the writer of a piece reads
// plainCharacters() as it holds for all of that piece's text.
void VtermInputGuard::setShownAs(bool otherCharacterSet, bool reverseScreen) {
    if (otherCharacterSet == otherCharacterSet_ && reverseScreen == reverseScreen_) {
        return;
    }
    flush();
    otherCharacterSet_ = otherCharacterSet;
    reverseScreen_ = reverseScreen;
}

void VtermInputGuard::setCharacterSets(const CharacterSets& sets) {
    if (sets == sets_) {
        return;
    }
    // ASCII shows as itself in libvterm's default set and in "B".
    const char shown = sets.designations[static_cast<std::size_t>(sets.left)];
    setShownAs(shown != 0 && shown != 'B', reverseScreen_);
    sets_ = sets;
}

void VtermInputGuard::setConcealed(bool concealed) {
    if (concealed == concealed_) {
        return;
    }
    flush();
    concealed_ = concealed;
}

void VtermInputGuard::setIsoProtection(bool iso) {
    if (iso == isoProtection_) {
        return;
    }
    flush();
    isoProtection_ = iso;
}

// Whether text is concealed after an SGR with these parameters; colours given in the semicolon
// forms (38;5;8) are skipped, so their numbers are not read as attributes. Read without
// allocating: every SGR that could say 8 comes through here.
bool VtermInputGuard::concealedAfter(const std::string& parameters) const {
    // Each parameter's value (-1 when empty) and whether it has sub-parameters; the guard keeps
    // at most kMostParameters.
    std::array<int, kMostParameters + 1> values{};
    std::array<bool, kMostParameters + 1> subParameters{};
    std::size_t count = 0;
    std::size_t start = 0;
    while (count < values.size()) {
        const std::size_t end = std::min(parameters.find(';', start), parameters.size());
        const std::string_view part = std::string_view(parameters).substr(start, end - start);
        values[count] = valueOf(part);
        subParameters[count] = part.find(':') != std::string_view::npos;
        ++count;
        if (end >= parameters.size()) {
            break;
        }
        start = end + 1;
    }
    bool concealed = concealed_;
    for (std::size_t i = 0; i < count; ++i) {
        const int value = values[i];
        if (value <= 0 || value == 28) {
            concealed = false;
        } else if (value == 8) {
            concealed = true;
        } else if ((value == 38 || value == 48) && !subParameters[i]) {
            const int form = i + 1 < count ? values[i + 1] : -1;
            i += form == 5 ? 2 : form == 2 ? 4 : 0;
        }
    }
    return concealed;
}

// Whether an SGR's parameters hold a lone 8 (not one of 38, 58 or 18), the only way to conceal.
bool VtermInputGuard::mayConceal(std::string_view parameters) {
    for (std::size_t at = parameters.find('8'); at != std::string_view::npos;
         at = parameters.find('8', at + 1)) {
        const bool startsValue = at == 0 || parameters[at - 1] == ';';
        const bool endsValue = at + 1 == parameters.size() || parameters[at + 1] == ';';
        if (startsValue && endsValue) {
            return true;
        }
    }
    return false;
}

// The cursor saved for the screen shown: its place, pen and origin mode by the writer, its
// character sets, concealment and protection here. One never saved restores the defaults.
void VtermInputGuard::cursorSlot(CursorSlot slot) {
    Saved& saved = saved_[alternate_ ? 1 : 0];
    if (slot == CursorSlot::reset) {
        saved_ = {};
    } else if (slot == CursorSlot::save) {
        saved = {sets_, concealed_, protectedPen_};
    }
    if (hooks_.cursorSlot) {
        flush();
        hooks_.cursorSlot(slot, alternate_);
    } else if (slot != CursorSlot::reset) {
        send(slot == CursorSlot::save ? "\x1b"
                                        "7"
                                      : "\x1b"
                                        "8",
             true);
    }
    if (slot != CursorSlot::restore) {
        return;
    }
    // The writer has put the cursor where it was saved, waiting to wrap or not.
    placedSinceCharacter_ = false;
    const Saved back = saved;
    std::string sequence;
    CharacterSets sets = back.sets;
    for (std::size_t i = 0; i < sets.designations.size(); ++i) {
        if (sets.designations[i] == sets_.designations[i]) {
            continue;
        }
        // libvterm's default set cannot be designated again; ASCII shows the same.
        sets.designations[i] = sets.designations[i] == 0 ? 'B' : sets.designations[i];
        sequence += '\x1b';
        sequence += "()*+"[i];
        sequence += sets.designations[i];
    }
    if (sets.left != sets_.left) {
        constexpr std::string_view shifts[] = {"\x0f", "\x0e", "\x1bn", "\x1bo"};
        sequence += shifts[sets.left];
    }
    if (sets.right != sets_.right) {
        constexpr std::string_view shifts[] = {"", "\x1b~", "\x1b}", "\x1b|"};
        sequence += shifts[sets.right];
    }
    if (back.protectedPen != protectedPen_) {
        sequence += back.protectedPen ? "\x1b[1\"q" : "\x1b[0\"q";
    }
    setCharacterSets(sets);
    setWriting(insert_, margins_, back.protectedPen);
    setConcealed(back.concealed);
    if (!sequence.empty()) {
        send(sequence);
    }
}

void VtermInputGuard::setWriting(bool insert, bool margins, bool protectedPen) {
    if (insert == insert_ && margins == margins_ && protectedPen == protectedPen_) {
        return;
    }
    flush();
    insert_ = insert;
    margins_ = margins;
    protectedPen_ = protectedPen;
}

void VtermInputGuard::setAutowrap(bool autowrap) {
    if (autowrap != autowrap_) {
        flush();
        autowrap_ = autowrap;
    }
}

void VtermInputGuard::flush() {
    if (out_.empty()) {
        return;
    }
    (*write_)(out_, outRestoresCursor_, outPlain_);
    out_.clear();
    outRestoresCursor_ = false;
    outPlain_ = true;
}

}  // namespace brimvale
