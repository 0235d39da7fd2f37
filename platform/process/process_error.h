#pragma once

#include "core/error.h"

namespace brimvale {

// A child process that could not be started or driven.
class ProcessError : public Error {
public:
    using Error::Error;

    // "Could not start <program>.", with the program as the caller named it.
    static ProcessError couldNotStart(const QString& program);
};

}  // namespace brimvale
