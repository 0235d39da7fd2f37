/*
 * Hands out one process-wide notification object, a null implementation made on the first shared()
 * call and never deleted.
 */
#include "app/lifetime/local_approval_notifications.h"

#include "app/lifetime/shared_instance.h"

namespace brimvale {

LocalApprovalNotifications& LocalApprovalNotifications::shared() {
    static LocalApprovalNotifications* const instance = makeSharedInstance<NullLocalApprovalNotifications>();
    return *instance;
}

}  // namespace brimvale
