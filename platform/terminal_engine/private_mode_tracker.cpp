#include "platform/terminal_engine/private_mode_tracker.h"

#include <cstring>

namespace brimvale {

namespace {

constexpr std::size_t kLongestParameters = 64;

}  // namespace

void PrivateModeTracker::feed(const char* bytes, std::size_t length) {
    for (std::size_t i = 0; i < length; ++i) {
        if (state_ == State::ground) {
            // Only an escape leaves the ground state: text is skipped at memchr's pace.
            const void* escape = std::memchr(bytes + i, 0x1b, length - i);
            if (escape == nullptr) {
                return;
            }
            i = static_cast<std::size_t>(static_cast<const char*>(escape) - bytes);
        }
        const char c = bytes[i];
        if (c == 0x18 || c == 0x1a) {
            state_ = State::ground;
            continue;
        }
        if (c == 0x1b) {
            state_ = State::escape;
            continue;
        }
        switch (state_) {
            case State::ground:
                break;
            case State::escape:
                if (c == '[') {
                    state_ = State::csi;
                    parameters_.clear();
                } else {
                    if (c == 'c') {
                        bracketedPaste_ = false;  // a full reset
                    }
                    state_ = State::ground;
                }
                break;
            case State::csi:
                if (c >= 0x40 && c <= 0x7e) {
                    finishCsi(c);
                    state_ = State::ground;
                } else if (static_cast<unsigned char>(c) < 0x20) {
                    // C0 controls run inside a sequence without ending it.
                } else if (parameters_.size() < kLongestParameters) {
                    parameters_ += c;
                } else {
                    state_ = State::ground;
                }
                break;
        }
    }
}

void PrivateModeTracker::finishCsi(char final) {
    if ((final != 'h' && final != 'l') || parameters_.empty() || parameters_.front() != '?') {
        return;
    }
    std::size_t start = 1;
    while (start <= parameters_.size()) {
        std::size_t end = parameters_.find(';', start);
        if (end == std::string::npos) {
            end = parameters_.size();
        }
        if (parameters_.compare(start, end - start, "2004") == 0) {
            bracketedPaste_ = final == 'h';
        }
        start = end + 1;
    }
}

}  // namespace brimvale
