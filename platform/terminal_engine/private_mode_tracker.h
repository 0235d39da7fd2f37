#pragma once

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
    bool extendedKeys() const {
        return modifyOtherKeys_ > 0 || (!keyFlags_.empty() && keyFlags_.back() != 0);
    }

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
