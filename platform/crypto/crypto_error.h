#pragma once

#include "core/error.h"

#include <QString>

namespace brimvale {

// A cryptographic operation that could not be done: an input of the wrong shape (a key of the
// wrong size, a sealed message that fails authentication) or a failure inside OpenSSL.
class CryptoError : public Error {
public:
    using Error::Error;

    // For a failure inside OpenSSL, with `operation` completing "failed to ...". Drops the
    // records OpenSSL queued on this thread so they are not blamed on a later call.
    static CryptoError libraryFailure(const QString& operation);
};

}  // namespace brimvale
