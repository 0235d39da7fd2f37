#pragma once

#include "account/api/account_api.h"
#include "account/api/account_environment.h"
#include "account/session/account_session.h"
#include "account/session/stored_account_reset.h"
#include "core/run_sync.h"
#include "foundation/secure_storage/credential_vault.h"
#include "platform/keychain/keychain.h"
#include "testing/standin/process_stand_in.h"
#include "testing/standin/standin_service.h"
#include "testing/support/wait_until.h"

#include <gtest/gtest.h>

#include <chrono>
#include <optional>

namespace brimvale::testing {

// Signs the test process's own session in with an e-mail code from `standIn`, into the keyring the
// application started by the test restores its session from (each start keeps it there as it
// renews it); the session lives as long as the process, as the application's does.
inline ::testing::AssertionResult signInTheProcessSession(ProcessStandIn& standIn) {
    forgetStoredAccount(*CredentialVault::over(Keychain::system()), AccountEnvironment::current());
    AccountSession& session = AccountSession::shared();
    const QString email = QStringLiteral("ada@example.com");
    runSync(session.requestEmailCode(email, standIn.service().issueVerificationToken()));
    const std::optional<QString> code = standIn.service().lastCode(email);
    if (!code.has_value()) {
        return ::testing::AssertionFailure() << "the stand-in sent no code";
    }
    runSync(session.verifyEmailCode(*code));
    if (!session.isSignedIn()) {
        return ::testing::AssertionFailure() << session.messageText().toStdString();
    }
    waitUntil([] { return AccountAPI::callsInFlight() == 0; }, std::chrono::seconds(30));
    return ::testing::AssertionSuccess();
}

}  // namespace brimvale::testing
