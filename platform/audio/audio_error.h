#pragma once

#include "core/error.h"

namespace brimvale {

// The sound server refused, or is gone. The message is the sentence the user sees.
class AudioError : public Error {
public:
    explicit AudioError(QString message) : Error(std::move(message)) {}
};

}  // namespace brimvale
