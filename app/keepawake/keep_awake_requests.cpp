/*
 * Holds up to two power assertions, display first and system second, and keeps their identifiers
 * in assertions_ until the system has taken them back. Both acquire() and the destructor rely on
 * releaseAll(), which tries every identifier before it reports a failure.
 */
#include "app/keepawake/keep_awake_requests.h"

#include "app/keepawake/keep_awake_error.h"

namespace brimvale {

Q_LOGGING_CATEGORY(lcKeepAwake, "brimvale.KeepAwake")

KeepAwakeRequests::KeepAwakeRequests(PowerAssertionApi api) : api_(std::move(api)) {}

KeepAwakeRequests::~KeepAwakeRequests() {
    try {
        releaseAll();
    } catch (const std::exception&) {
        // Nothing more can be done for a request the system refuses to take back.
    }
}

void KeepAwakeRequests::acquire() {
    if (assertions_.size() == 2) {
        return;
    }
    // One left over from a failed clean-up is given back first, so the pair is always taken whole
    // and in order.
    if (!assertions_.empty()) {
        releaseAll();
    }
    for (const char* type :
         {PowerAssertionApi::kPreventUserIdleDisplaySleep, PowerAssertionApi::kPreventUserIdleSystemSleep}) {
        std::uint32_t id = 0;
        const std::int32_t code = api_.create(QString::fromLatin1(type), id);
        if (code != PowerAssertionApi::kSuccess) {
            // If this throws, its release error reaches the caller instead of the creation code.
            releaseAll();
            throw KeepAwakeError::couldNotEnable(code);
        }
        assertions_.push_back(id);
    }
}

void KeepAwakeRequests::releaseAll() {
    std::vector<std::uint32_t> kept;
    std::int32_t lastFailure = PowerAssertionApi::kSuccess;
    for (const std::uint32_t id : assertions_) {
        const std::int32_t code = api_.release(id);
        if (code != PowerAssertionApi::kSuccess) {
            qCCritical(lcKeepAwake, "Could not release power assertion: %d", code);
            kept.push_back(id);
            lastFailure = code;
        }
    }
    // Stored before the throw, so the next call retries just the refused ones.
    assertions_ = std::move(kept);
    if (!assertions_.empty()) {
        throw KeepAwakeError::couldNotRelease(lastFailure);
    }
}

}  // namespace brimvale
