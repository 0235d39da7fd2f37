/*
 * Keeps the model in a function-local static, so makeSharedInstance runs once, at the first call.
 */
#include "app/lifetime/container_manager_model.h"

#include "app/lifetime/shared_instance.h"

namespace brimvale {

ContainerManagerModel& ContainerManagerModel::shared() {
    static ContainerManagerModel* const instance = makeSharedInstance<ContainerManagerModel>();
    return *instance;
}

}  // namespace brimvale
