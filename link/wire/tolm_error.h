#pragma once

#include "core/error.h"

namespace brimvale {

// The common error of the device link and the features over it: its message is the sentence
// the user is shown, unchanged.
class TolmError : public Error {
public:
    explicit TolmError(QString message) : Error(std::move(message)) {}
};

}  // namespace brimvale
