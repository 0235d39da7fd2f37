#pragma once

#include <cstdint>

namespace brimvale::keychain_status {

// Result codes of keychain calls. The rest of the system relies on these exact numbers (they
// are stored in remembered failures and shown in error sentences), whatever secret store runs
// underneath.
inline constexpr std::int32_t kSuccess = 0;
inline constexpr std::int32_t kItemNotFound = -25300;
inline constexpr std::int32_t kUserCanceled = -128;
inline constexpr std::int32_t kAuthFailed = -25293;
inline constexpr std::int32_t kInteractionNotAllowed = -25308;  // the store is locked
inline constexpr std::int32_t kNotAvailable = -25291;
inline constexpr std::int32_t kDecode = -26275;
inline constexpr std::int32_t kDuplicateItem = -25299;
inline constexpr std::int32_t kInternal = -26276;  // any other failure of the store
inline constexpr std::int32_t kParam = -50;

// The four statuses that mean "the user or the system refused access".
constexpr bool isAccessStatus(std::int32_t status) {
    return status == kUserCanceled || status == kAuthFailed || status == kInteractionNotAllowed ||
           status == kNotAvailable;
}

}  // namespace brimvale::keychain_status
