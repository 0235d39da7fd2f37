#pragma once

#include <cstdint>
#include <map>
#include <optional>

namespace brimvale {

// Where a keystroke goes while the privacy screen is up: the local user's typing only to the
// password prompt, the remote user's keystrokes to the application they were working in, each
// release to where its press went. Pure: the screen supplies the situation.
class PrivacyCoverKeyboard {
public:
    struct Target {
        std::int64_t pid = 0;
        // A window of this process, used only when `pid` is this process.
        std::optional<std::int64_t> windowNumber;
        friend bool operator==(const Target&, const Target&) = default;
    };

    enum class Phase { covered, draining, prompt };

    struct Key {
        enum class Kind { down, up, flagsChanged };
        Kind kind = Kind::down;
        std::uint16_t keyCode = 0;
        bool own = false;             // injected by the remote session
        bool sessionRelease = false;  // the session marked it as a release
        bool repeat = false;
        bool command = false;
        bool onCover = false;  // it reached one of the covers
        // It reached the prompt's window, or no window while the prompt's window has the keyboard.
        bool onPrompt = false;
    };

    struct Situation {
        bool showing = true;
        bool consoleAvailable = true;
        Phase phase = Phase::covered;
        bool secure = false;
        bool appActive = false;
        bool promptWindowKey = false;
        // The application the remote user works in: the one in front when the unlock began, else
        // the one in front now; none when neither is known.
        std::optional<Target> defaultTarget;
    };

    struct Route {
        enum class Kind { deliver, swallow, beginUnlock, send };
        Kind kind = Kind::deliver;
        std::optional<Target> target;  // for `send`
        friend bool operator==(const Route&, const Route&) = default;
    };

    Route route(const Key& key, const Situation& situation);
    void clear() { pressed_.clear(); }
    const std::map<std::uint16_t, Target>& pressed() const { return pressed_; }

private:
    std::map<std::uint16_t, Target> pressed_;
};

}  // namespace brimvale
