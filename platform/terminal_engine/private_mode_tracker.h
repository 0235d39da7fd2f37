#pragma once

#include <algorithm>
#include <cstddef>
#include <string>
#include <vector>

namespace brimvale {

// Follows, in a byte stream cut anywhere, the modes the emulator keeps to itself or does not
// know: DEC private mode 2004 (bracketed paste), and whether the program asked for extended
// keys, through xterm's modifyOtherKeys (CSI > 4 ; n m) or the kitty keyboard protocol's flags
// (CSI > f u to push, CSI < n u to pop, CSI = f ; m u to set). A sequence longer than any real
// one is abandoned, so garbage costs no memory.
class PrivateModeTracker {
public:
    static constexpr std::size_t kKeyFlagLevels = 16;

    void feed(const char* bytes, std::size_t length);
    bool bracketedPaste() const { return bracketedPaste_; }
    // The level of xterm's modifyOtherKeys the program asked for: 0 (off), 1 or 2.
    int modifyOtherKeys() const { return std::min(modifyOtherKeys_, 2); }
    // The program pushed or set flags of the kitty keyboard protocol.
    bool kittyKeys() const { return !keyFlags_.empty() && keyFlags_.back() != 0; }

private:
    enum class State { ground, escape, csi };
    void finishCsi(char final);
    void finishKeys(char leader, char final);
    void reset();

    State state_ = State::ground;
    std::string parameters_;
    bool bracketedPaste_ = false;
    int modifyOtherKeys_ = 0;
    // The kitty protocol's stack of flags, newest last.
    std::vector<int> keyFlags_;
};

}  // namespace brimvale
