#include "app/lifetime/remote_client_controller.h"

#include "app/lifetime/shared_instance.h"

namespace brimvale {

RemoteClientController& RemoteClientController::shared() {
    static RemoteClientController* const instance = makeSharedInstance<NullRemoteClientController>();
    return *instance;
}

}  // namespace brimvale
