#pragma once

#include "core/error.h"

#include <cstdint>

namespace brimvale {

// A failure of the secret store, carrying its raw status. Every status reads the same sentence.
class SecureStorageError : public Error {
public:
    explicit SecureStorageError(std::int32_t status);

    std::int32_t status() const noexcept { return status_; }

private:
    std::int32_t status_;
};

}  // namespace brimvale
