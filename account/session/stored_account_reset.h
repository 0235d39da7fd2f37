#pragma once

#include "account/api/account_environment.h"
#include "account/identity/device_identity.h"
#include "account/session/account_session.h"
#include "foundation/secure_storage/credential_vault.h"

namespace brimvale::testing {

// Removes what a signed-in session keeps in the vault for `environment`. Tests over the desktop's
// secret store start with it: the store outlives one test (and a repeated run), and an earlier
// run's session would be restored against a service that never issued it.
inline void forgetStoredAccount(CredentialVault& vault, const AccountEnvironment& environment) {
    for (const QString& name : {AccountSession::storageItemName(environment), DeviceIdentity::itemName(),
                                AccountSession::deletionItemName(environment),
                                AccountSession::deletionReceiptsItemName(environment)}) {
        vault.removeData(name);
    }
}

}  // namespace brimvale::testing
