#pragma once

#include "core/error.h"

namespace brimvale {

// The screen cannot be read: no X server, a lost connection, or an area outside the screen.
// The message is the sentence the host shows.
class CaptureError : public Error {
public:
    explicit CaptureError(QString message) : Error(std::move(message)) {}
};

}  // namespace brimvale
