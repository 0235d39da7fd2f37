/*
 * Makes the live controller, not the null one, on first use; later calls return that same object.
 */
#include "app/lifetime/remote_client_controller.h"

#include "app/lifetime/live_remote_client_controller.h"

#include "app/lifetime/shared_instance.h"

namespace brimvale {

RemoteClientController& RemoteClientController::shared() {
    static RemoteClientController* const instance = makeSharedInstance<LiveRemoteClientController>();
    return *instance;
}

}  // namespace brimvale
