/*
 * Drives the recovery view through a stored record, a refused write, a failed retry and a
 * successful one. The steps depend on each other: each starts from the storage state the previous
 * one left.
 */
#include "account/views/pages/account_credential_recovery_view.h"

#include "account/session/session_against_service.h"
#include "testing/support/wait_until.h"

#include <QPushButton>

#include <gtest/gtest.h>

namespace brimvale {
namespace {

using session_test::Computer;
using session_test::SessionAgainstService;

// Takes a pointer, which is copied into the coroutine's own frame, so it does not depend on the
// lambda that called it.
QCoro::Task<> count(int* runs) {
    ++*runs;
    co_return;
}

TEST_F(SessionAgainstService, CredentialRecoveryShowsOnlyWhileTheRecordIsHeldInMemoryAndRetriesTheStore) {
    Computer computer;
    auto session = start(computer);
    signIn(*session);
    int recovered = 0;
    QWidget page;
    // The page owns the view and is declared after the session and the counter, so it is destroyed
    // before both.
    auto& view = *new AccountCredentialRecoveryView(*session, [&recovered] { return count(&recovered); }, &page);
    // A child of a hidden window is never visible, so without this the later visibility checks
    // could not pass.
    page.show();
    EXPECT_FALSE(view.isVisible()) << "the record is stored";

    // The credential store refuses the renewed record: it is held in memory only.
    service_->expireAccessTokens();
    computer.record->failWrites = -25308;
    EXPECT_THROW(runSync(session->verifySession()), AccountAPIError);
    ASSERT_TRUE(session->canRetrySecureStorage());
    EXPECT_TRUE(view.isVisible());

    view.retryButton()->click();
    ASSERT_TRUE(testing::waitUntil([&] { return !session->busy(); }));
    EXPECT_EQ(recovered, 0) << "a failed retry runs nothing";
    EXPECT_TRUE(session->canRetrySecureStorage());

    computer.record->failWrites.reset();
    view.retryButton()->click();
    // Waits for the callback itself, which runs only after a successful store; the count goes from
    // 0 to 1.
    ASSERT_TRUE(testing::waitUntil([&] { return recovered == 1; }));
    EXPECT_FALSE(session->canRetrySecureStorage());
    EXPECT_FALSE(view.isVisible());
}

}  // namespace
}  // namespace brimvale
