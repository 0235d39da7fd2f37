#pragma once

#include "core/error.h"

namespace brimvale {

// The screen cannot be read: no X server, a lost connection, or an area outside the screen.
// The message is the sentence the host shows.
class CaptureError : public Error {
public:
    // What callers tell apart: a window that is gone can be chosen again, the rest cannot.
    enum class Cause { unavailable, windowGone };

    explicit CaptureError(QString message, Cause cause = Cause::unavailable)
        : Error(std::move(message)), cause_(cause) {}

    Cause cause() const noexcept { return cause_; }

private:
    Cause cause_;
};

}  // namespace brimvale
