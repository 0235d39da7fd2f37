#pragma once

#include "platform/power/power_assertion_api.h"

#include <QLoggingCategory>

#include <cstdint>
#include <vector>

namespace brimvale {

Q_DECLARE_LOGGING_CATEGORY(lcKeepAwake)

// Takes and gives back the power requests that keep this computer awake.
class KeepAwakeRequesting {
public:
    virtual ~KeepAwakeRequesting() = default;
    // Throws KeepAwakeError (or the failure of an earlier release).
    virtual void acquire() = 0;
    // Throws KeepAwakeError.
    virtual void releaseAll() = 0;
};

// The two requests of keep-awake: the display may not idle off, then the system may not idle into
// sleep. A request that cannot be given back stays held, so the next release tries it again.
class KeepAwakeRequests : public KeepAwakeRequesting {
public:
    explicit KeepAwakeRequests(PowerAssertionApi api);
    // Gives back what is still held; failures are ignored.
    ~KeepAwakeRequests() override;

    KeepAwakeRequests(const KeepAwakeRequests&) = delete;
    KeepAwakeRequests& operator=(const KeepAwakeRequests&) = delete;

    void acquire() override;
    void releaseAll() override;

    // The identifiers held, in order of creation.
    const std::vector<std::uint32_t>& assertions() const { return assertions_; }

private:
    PowerAssertionApi api_;
    std::vector<std::uint32_t> assertions_;
};

}  // namespace brimvale
