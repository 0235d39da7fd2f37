#pragma once

#include "core/cancellation_token.h"

#include <QRectF>

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <vector>

namespace brimvale {

// Where one window stands, to be kept there.
struct WindowPlace {
    std::uint32_t window = 0;
    QRectF frame;

    friend bool operator==(const WindowPlace&, const WindowPlace&) = default;
};

// Windows kept at their places while a desktop's window manager settles after a change of
// monitors: a look after every pause, each window found moved is put back (at most four times),
// until nothing moved for 0.25 s, after 0.5 s at least and 2 s at most. Its owner does the
// pausing; the hold only looks. Its token is cancelled when it is destroyed, so a pause of its
// owner's ends with it. Main thread.
class PlaceHold {
public:
    static constexpr std::chrono::milliseconds kPause{50};

    using ReadFrame = std::function<std::optional<QRectF>(std::uint32_t window)>;
    using SetFrame = std::function<void(std::uint32_t window, const QRectF& frame)>;

    explicit PlaceHold(std::vector<WindowPlace> places);
    ~PlaceHold();
    PlaceHold(const PlaceHold&) = delete;
    PlaceHold& operator=(const PlaceHold&) = delete;

    // Holds these too; a window already held keeps the place it was given first.
    void add(const std::vector<WindowPlace>& places);
    // One look, a pause after the last; answers whether the hold is over.
    bool look(const ReadFrame& read, const SetFrame& set);

    const std::vector<WindowPlace>& places() const { return places_; }
    // How many windows had to be put back.
    int displaced() const;
    CancellationToken ended() const { return ended_.token(); }

private:
    std::vector<WindowPlace> places_;
    std::map<std::uint32_t, int> putBack_;
    int looks_ = 0;
    int steady_ = 0;
    CancellationSource ended_;
};

}  // namespace brimvale
