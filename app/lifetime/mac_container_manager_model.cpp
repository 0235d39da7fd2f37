/*
 * Makes MacContainerManagerModel itself, not a subclass, on the first shared() call and then
 * reuses it.
 */
#include "app/lifetime/mac_container_manager_model.h"

#include "app/lifetime/shared_instance.h"

namespace brimvale {

MacContainerManagerModel& MacContainerManagerModel::shared() {
    static MacContainerManagerModel* const instance = makeSharedInstance<MacContainerManagerModel>();
    return *instance;
}

}  // namespace brimvale
