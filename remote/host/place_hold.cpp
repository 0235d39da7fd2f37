/*
 * Moves held windows back when look() finds them away from their places, carrying its counts of
 * looks, of quiet looks in a row and of moves per window from one call to the next until it
 * answers that the hold is over.
 */
#include "remote/host/place_hold.h"

#include <algorithm>
#include <cmath>

namespace brimvale {

namespace {

constexpr int kMinimumLooks = 10;
constexpr int kSteadyLooks = 5;
constexpr int kMostLooks = 40;
constexpr int kTries = 4;
constexpr double kTolerance = 2;

bool standsAt(const QRectF& frame, const QRectF& wanted) {
    return std::abs(frame.x() - wanted.x()) <= kTolerance && std::abs(frame.y() - wanted.y()) <= kTolerance &&
           std::abs(frame.width() - wanted.width()) <= kTolerance &&
           std::abs(frame.height() - wanted.height()) <= kTolerance;
}

}  // namespace

PlaceHold::PlaceHold(std::vector<WindowPlace> places) {
    add(places);
}

PlaceHold::~PlaceHold() {
    ended_.cancel();
}

// The list grows inside the loop, so of two entries for one window in the same call the first wins
// too.
void PlaceHold::add(const std::vector<WindowPlace>& places) {
    for (const WindowPlace& place : places) {
        if (std::none_of(places_.begin(), places_.end(),
                         [&](const WindowPlace& held) { return held.window == place.window; })) {
            places_.push_back(place);
        }
    }
}

bool PlaceHold::look(const ReadFrame& read, const SetFrame& set) {
    bool moved = false;
    for (const WindowPlace& place : places_) {
        const std::optional<QRectF> frame = read(place.window);
        if (!frame || standsAt(*frame, place.frame)) {
            continue;  // closed meanwhile, or where it belongs
        }
        // Still counts as movement once the four tries are used up, so a window that keeps leaving
        // delays the end up to look 40.
        moved = true;
        if (putBack_[place.window]++ < kTries) {
            set(place.window, place.frame);
        }
    }
    ++looks_;
    steady_ = moved ? 0 : steady_ + 1;
    return looks_ >= kMostLooks || (looks_ >= kMinimumLooks && steady_ >= kSteadyLooks);
}

int PlaceHold::displaced() const {
    return static_cast<int>(
        std::count_if(putBack_.begin(), putBack_.end(), [](const auto& entry) { return entry.second > 0; }));
}

}  // namespace brimvale
