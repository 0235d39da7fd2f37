#pragma once

#include <cstddef>
#include <string>

namespace brimvale {

// Follows DEC private mode 2004 (bracketed paste) in a byte stream cut anywhere, since the
// emulator keeps its modes to itself. A sequence longer than any real one is abandoned, so
// garbage costs no memory.
class PrivateModeTracker {
public:
    void feed(const char* bytes, std::size_t length);
    bool bracketedPaste() const { return bracketedPaste_; }

private:
    enum class State { ground, escape, csi };
    void finishCsi(char final);

    State state_ = State::ground;
    std::string parameters_;
    bool bracketedPaste_ = false;
};

}  // namespace brimvale
