/*
 * A function-local static creates the live host once; it has no session to report until its
 * attach() is called.
 */
#include "app/lifetime/host_controller.h"

#include "app/lifetime/live_host_controller.h"
#include "app/lifetime/shared_instance.h"

namespace brimvale {

HostController& HostController::shared() {
    static HostController* const instance = makeSharedInstance<LiveHostController>();
    return *instance;
}

}  // namespace brimvale
