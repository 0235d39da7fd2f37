/*
 * Gives every caller the same null host controller, made once on first use.
 */
#include "app/lifetime/mac_host_controller.h"

#include "app/lifetime/shared_instance.h"

namespace brimvale {

MacHostController& MacHostController::shared() {
    static MacHostController* const instance = makeSharedInstance<NullMacHostController>();
    return *instance;
}

}  // namespace brimvale
