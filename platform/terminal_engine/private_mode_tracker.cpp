/*
 * Scans terminal output byte by byte and records a few modes from it. Scanner state and collected
 * parameters live in the object, so a sequence split between two calls to feed resumes where it
 * stopped. On a final byte, finishCsi looks at the first parameter character: '>', '<' and '=' go
 * to finishKeys for the keyboard modes, while '?' with 'h' or 'l' may change bracketed paste.
 * Other sequences are consumed without effect.
 */
#include "platform/terminal_engine/private_mode_tracker.h"

#include <algorithm>
#include <cstring>

namespace brimvale {

namespace {

constexpr std::size_t kLongestParameters = 64;

// The number in a parameter list at `index`, or `fallback` when it is missing or empty.
int numberAt(const std::string& list, std::size_t index, int fallback) {
    std::size_t start = 0;
    for (std::size_t i = 0; i < index; ++i) {
        start = list.find(';', start);
        if (start == std::string::npos) {
            return fallback;
        }
        ++start;
    }
    // -1 marks that no digit was read, which keeps an explicit 0 apart from an empty field. For
    // "4;2" and index 1, start moves to 2 and the result is 2; for "4;" the fallback is returned.
    int value = -1;
    // The bound stops reading once the value has six digits, so a long run of digits cannot
    // overflow the int.
    for (std::size_t i = start; i < list.size() && list[i] >= '0' && list[i] <= '9' && value < 100000; ++i) {
        value = std::max(value, 0) * 10 + (list[i] - '0');
    }
    return value < 0 ? fallback : value;
}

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
        // CAN and SUB cancel a sequence in progress, so its parameters are never applied.
        if (c == 0x18 || c == 0x1a) {
            state_ = State::ground;
            continue;
        }
        // An escape restarts recognition even in the middle of a sequence; the old parameters are
        // dropped when the next '[' arrives.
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
                        reset();  // a full reset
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
                    // Back in the ground state, the rest of the overlong sequence is skipped as
                    // text.
                    state_ = State::ground;
                }
                break;
        }
    }
}

void PrivateModeTracker::reset() {
    bracketedPaste_ = false;
    modifyOtherKeys_ = 0;
    keyFlags_.clear();
}

void PrivateModeTracker::finishKeys(char leader, char final) {
    const std::string list = parameters_.substr(1);
    if (final == 'm' && leader == '>') {
        if (numberAt(list, 0, -1) == 4) {
            modifyOtherKeys_ = numberAt(list, 1, 0);
        }
        return;
    }
    if (final != 'u') {
        return;
    }
    if (leader == '>') {
        // A push onto a full stack drops the oldest entry, so the newest 16 levels remain.
        if (keyFlags_.size() >= kKeyFlagLevels) {
            keyFlags_.erase(keyFlags_.begin());
        }
        keyFlags_.push_back(numberAt(list, 0, 0));
    } else if (leader == '<') {
        // A missing or zero count pops one level, and the min below keeps a larger count from
        // going under an empty stack.
        const auto count = static_cast<std::size_t>(std::max(1, numberAt(list, 0, 1)));
        keyFlags_.resize(keyFlags_.size() - std::min(count, keyFlags_.size()));
    } else if (leader == '=') {
        if (keyFlags_.empty()) {
            keyFlags_.push_back(0);
        }
        const int flags = numberAt(list, 0, 0);
        // Without a second number the mode is 1, which replaces the flags; 2 adds bits and 3
        // clears them. With flags 5 and a value of 1, mode 3 leaves 4.
        switch (numberAt(list, 1, 1)) {
            case 2:
                keyFlags_.back() |= flags;
                break;
            case 3:
                keyFlags_.back() &= ~flags;
                break;
            default:
                keyFlags_.back() = flags;
                break;
        }
    }
}

void PrivateModeTracker::finishCsi(char final) {
    if (!parameters_.empty() &&
        (parameters_.front() == '>' || parameters_.front() == '<' || parameters_.front() == '=')) {
        finishKeys(parameters_.front(), final);
        return;
    }
    if ((final != 'h' && final != 'l') || parameters_.empty() || parameters_.front() != '?') {
        return;
    }
    // Starts after the '?'. For "?1;2004" the loop compares "1", then "2004", and ends when start
    // reaches 8, past the size of 7.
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
