#pragma once

#include "core/error.h"

namespace brimvale {

// A codec of the video layer could not be opened or failed on a frame. The message is for the
// log; the media layer shows its own sentence.
class VideoError : public Error {
public:
    explicit VideoError(QString message) : Error(std::move(message)) {}
};

}  // namespace brimvale
