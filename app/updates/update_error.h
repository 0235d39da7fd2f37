#pragma once

#include "core/error.h"

namespace brimvale {

// A failure of the updater, carrying the sentence the update prompt shows unchanged.
class UpdateError : public Error {
public:
    using Error::Error;
};

}  // namespace brimvale
