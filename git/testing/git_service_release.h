#pragma once

#include "git/service/git_repository_service.h"
#include "testing/support/wait_until.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>

namespace brimvale::git_testing {

// Lets a test's Git service go once no request runs on it. A request still running works on the
// service from the service's queue; freed under it, the heap was written to after the free (glibc
// aborted with "corrupted size vs. prev_size"). Git on two loaded cores may take most of
// `patience`; a request running after that is a failure, and the service is kept, not freed.
inline void releaseWhenIdle(std::unique_ptr<GitRepositoryService>& service,
                            std::chrono::milliseconds patience = std::chrono::seconds(60)) {
    if (service == nullptr) {
        return;
    }
    if (!testing::waitUntil([&] { return service->requestsInFlight() == 0; }, patience)) {
        ADD_FAILURE() << service->requestsInFlight()
                      << " requests still run on the Git service; it is kept rather than freed under them";
        (void)service.release();
        return;
    }
    service.reset();
}

}  // namespace brimvale::git_testing
