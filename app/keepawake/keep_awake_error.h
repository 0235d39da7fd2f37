#pragma once

#include "core/error.h"

#include <cstdint>

namespace brimvale {

// A power request that could not be taken or given back. `code` is the return code of the failing
// call; the message is the sentence the keep-awake controls show.
class KeepAwakeError : public Error {
public:
    static constexpr const char* kDomain = "Brimvale.KeepAwake";

    KeepAwakeError(std::int32_t code, QString message) : Error(std::move(message)), code_(code) {}

    // "… could not enable Keep awake (0x%08x). Try again."
    static KeepAwakeError couldNotEnable(std::int32_t code);
    // "… could not release a Keep awake request. Try again."
    static KeepAwakeError couldNotRelease(std::int32_t code);

    std::int32_t code() const { return code_; }

private:
    std::int32_t code_;
};

}  // namespace brimvale
