#pragma once

#include <QString>

#include <cstdint>
#include <functional>

namespace brimvale {

// Power requests that keep the computer or its display awake, taken and given back one at a time.
// Each holder builds its own value for one request name, so the desktop can tell keep-awake and
// the privacy screen apart. Return codes keep the kernel-style numbering the rest of the system
// reports (0 for success, 0xE00002xx for failures), whatever the backend underneath.
struct PowerAssertionApi {
    // Takes a request of `type` and stores its identifier in `id`; returns a return code.
    std::function<std::int32_t(const QString& type, std::uint32_t& id)> create;
    // Gives the request `id` back; returns a return code.
    std::function<std::int32_t(std::uint32_t id)> release;

    // The request types: the display may not idle off, the system may not idle into sleep.
    static constexpr const char* kPreventUserIdleDisplaySleep = "PreventUserIdleDisplaySleep";
    static constexpr const char* kPreventUserIdleSystemSleep = "PreventUserIdleSystemSleep";

    // Return codes.
    static constexpr std::int32_t kSuccess = 0;
    static constexpr std::int32_t kError = static_cast<std::int32_t>(0xE00002BCu);
    static constexpr std::int32_t kBadArgument = static_cast<std::int32_t>(0xE00002C2u);
    static constexpr std::int32_t kUnsupported = static_cast<std::int32_t>(0xE00002C7u);
    static constexpr std::int32_t kNotPermitted = static_cast<std::int32_t>(0xE00002E2u);
    static constexpr std::int32_t kNotResponding = static_cast<std::int32_t>(0xE00002EDu);
};

}  // namespace brimvale
