/*
 * Checks the sentences users read for account failures and how such failures are classified and
 * recorded. The tests build errors directly and send no request, so they need neither a network
 * nor an event loop. Most run through tables of cases and use EXPECT, so one wrong row does not
 * hide the others. The expected texts are written out in full instead of being taken from the code
 * under test, so changing a sentence means changing it here as well.
 */
#include "account/api/account_api_error.h"

#include "account/api/account_api.h"
#include "account/api/account_transport_error.h"
#include "core/json_error.h"
#include "foundation/diagnostics/connection_diagnostics.h"

#include <gtest/gtest.h>

namespace brimvale {
namespace {

using Code = AccountTransportError::Code;

// Repeated here because the constant in the implementation is local to its file; a change to
// either one alone fails these tests.
const QString kFallback = QStringLiteral("Could not reach the account service. Please try again.");

// Tries one code from each row of the table. Where a row lists several codes, the one used here is
// not the first, so a lookup that failed to split the list would be noticed. The last four cases
// have no row: two codes the client raises itself, one with different letter case and the empty
// code.
TEST(AccountAPIError, EveryCodeReadsItsSentence) {
    struct Case {
        const char* code;
        const char* sentence;
    };
    const Case cases[] = {
        {"invalid_email", "Enter a valid email address."},
        {"verification_failed", "Please complete the human verification and try again."},
        {"verification_unavailable", "Human verification is unavailable. Please try again."},
        {"verified_email_required",
         "This provider could not verify your email. Please sign in using an email code."},
        {"invalid_apple_grant", "Apple sign-in expired. Please start again."},
        {"apple_unavailable", "Could not complete Apple sign-in. Please try again."},
        {"apple_deletion_cleanup_pending",
         "Your previous Apple sign-in is still being removed. Try again later, or use Google or email."},
        {"device_unavailable", "This computer is offline or no longer available in your account."},
        {"this_computer", "This is the computer you are using. Connect to another of your computers."},
        {"invalid_device_name", "Use a device name of 1\u201380 characters without control characters."},
        {"device_not_found",
         "This device is no longer available in your account. Refresh devices and try again."},
        {"concurrent_limit",
         "Your account has reached its limit of 20 remote connections. End another connection and try "
         "again."},
        {"host_busy", "This computer already has a remote connection. End it before connecting again."},
        {"session_replaced", "Another device connected to this computer and ended this connection."},
        {"host_unavailable",
         "Remote control is unavailable on this computer. Turn it on and check its permissions."},
        {"session_ended", "This remote connection is no longer authorized."},
        {"ticket_used", "Connection authorization expired. Please connect again."},
        {"peer_mismatch", "This address belongs to a different device. Check the address and try again."},
        {"invalid_code", "The code is incorrect or expired. Please try again."},
        {"invalid_google_identity", "Google sign-in expired. Please start again."},
        {"google_app_not_configured",
         "Google sign-in is not configured in this build. Update the app or use email."},
        {"provider_not_configured", "This sign-in method is unavailable. Please use email."},
        {"browser_unavailable", "Could not open your browser. Check your default browser and try again."},
        {"login_window_unavailable", "Return to the sign-in window and try again."},
        {"google_unavailable", "Could not complete Google sign-in. Please try again later."},
        {"rate_limited", "Too many attempts. Please try again later."},
        {"test_recipient_required", "This test build only accepts registered test email addresses."},
        {"refresh_reused", "Your session expired. Please sign in again."},
        {"reauthentication_required", "Sign out and sign in again before removing another device."},
        {"device_registration_conflict",
         "Could not finish signing in on this device. Retry or use a different account."},
        {"environment_mismatch", "Account service environment mismatch. Please update the app."},
        {"storage_unavailable", "Could not save your session securely. Check Keychain access and try again."},
        {"service_unavailable", "Could not reach the account service. Please try again."},
        {"invalid_response", "Could not reach the account service. Please try again."},
        {"Device_Not_Found", "Could not reach the account service. Please try again."},
        {"", "Could not reach the account service. Please try again."},
    };
    for (const Case& c : cases) {
        // Goes through the constructor and message(), not sentence() alone, so the hand-over to
        // the base class is covered too. The expected text is read as UTF-8 because of the dash in
        // the device name sentence. The code is printed on failure to identify the row.
        EXPECT_EQ(AccountAPIError(QString::fromLatin1(c.code), 404).message(), QString::fromUtf8(c.sentence))
            << c.code;
    }
}

// One code, once without a status and once with 401: the messages must match, while the status
// itself must still tell the local error from the replied one.
TEST(AccountAPIError, TheSentenceDependsOnTheCodeAlone) {
    const AccountAPIError local(QStringLiteral("unauthorized"));
    const AccountAPIError replied(QStringLiteral("unauthorized"), 401);
    EXPECT_EQ(local.message(), QStringLiteral("Your session expired. Please sign in again."));
    EXPECT_EQ(local.message(), replied.message());
    EXPECT_FALSE(local.status().has_value());
    // Compares the optional with a plain int; an empty optional would be unequal, so this also
    // proves that a status is there.
    EXPECT_EQ(replied.status(), 401);
}

// The connection diagnostics record a refusal by the service's code (known codes only) and the
// HTTP status when the service answered, whatever the error passed through on its way.
TEST(AccountAPIError, DiagnosticsRecordItsServiceCodeAndStatus) {
    struct Case {
        AccountAPIError error;
        ConnectionDiagnostics::Fields fields;
    };
    // The three cases are a local refusal, which has no httpStatus field at all, a reply with a
    // known code, and a reply whose code is free text. That last text must be recorded as
    // "unknown", so whatever a server puts there stays out of the diagnostics. The domain reads
    // "unknown" throughout, although errorDomain() returns a name.
    const Case cases[] = {
        {AccountAPIError(QStringLiteral("peer_mismatch")),
         {{"errorDomain", "unknown"}, {"errorCode", "0"}, {"serviceCode", "peer_mismatch"}}},
        {AccountAPIError(QStringLiteral("ticket_used"), 409),
         {{"errorDomain", "unknown"},
          {"errorCode", "0"},
          {"serviceCode", "ticket_used"},
          {"httpStatus", "409"}}},
        {AccountAPIError(QStringLiteral("secret of a person"), 400),
         {{"errorDomain", "unknown"}, {"errorCode", "0"}, {"serviceCode", "unknown"}, {"httpStatus", "400"}}},
    };
    for (const Case& c : cases) {
        try {
            // Thrown and caught as std::exception so that errorFields gets only a base reference
            // and has to find the code and status from the dynamic type. The whole field set is
            // compared, so an unexpected extra field fails as well.
            throw c.error;
        } catch (const std::exception& error) {
            EXPECT_EQ(ConnectionDiagnostics::errorFields(error), c.fields) << c.error.code().toStdString();
        }
    }
}

// Only failures of the secure connection and the timeout have sentences of their own; the other
// transport codes tried here share the fallback.
TEST(AccountAPI, UserMessagesOfTransportFailures) {
    const QString secure =
        QStringLiteral("Could not establish a secure connection to the account service. Please try again.");
    struct Case {
        Code code;
        QString sentence;
    };
    const Case cases[] = {
        {Code::SecureConnectionFailed, secure},
        {Code::ServerCertificateUntrusted, secure},
        {Code::ServerCertificateHasBadDate, secure},
        {Code::ServerCertificateHasUnknownRoot, secure},
        {Code::ServerCertificateNotYetValid, secure},
        {Code::TimedOut, QStringLiteral("The account service did not respond in time. Please try again.")},
        {Code::NetworkConnectionLost, kFallback},
        {Code::CannotConnectToHost, kFallback},
        {Code::BadServerResponse, kFallback},
    };
    for (const Case& c : cases) {
        // The bare code is enough to build the error. It is printed as a number, since a scoped
        // enum has no stream output.
        EXPECT_EQ(AccountAPI::userMessage(AccountTransportError(c.code)), c.sentence)
            << static_cast<long>(c.code);
    }
    // The error's own text, "is missing.", must not reach the user; the same holds for the plain
    // runtime_error below.
    EXPECT_EQ(AccountAPI::userMessage(json::JsonError("data", QStringLiteral("is missing."))), kFallback);
    EXPECT_EQ(AccountAPI::userMessage(std::runtime_error("anything")), kFallback);
    // A service error keeps its specific sentence when passed through userMessage.
    EXPECT_EQ(
        AccountAPI::userMessage(AccountAPIError(QStringLiteral("device_not_found"), 404)),
        QStringLiteral("This device is no longer available in your account. Refresh devices and try again."));
    // Outside the URL-loading domain the code means nothing to the user.
    const AccountTransportError posix({{QStringLiteral("NSPOSIXErrorDomain"), -1001, std::nullopt}});
    EXPECT_EQ(AccountAPI::userMessage(posix), kFallback);
}

// Both forms count: the exception thrown by our own code and the transport's Cancelled code.
// Another transport code, here a timeout, does not.
TEST(AccountAPI, OnlyOurOwnCancellationsAreCancellations) {
    EXPECT_TRUE(AccountAPI::isCancellation(CancellationError()));
    EXPECT_TRUE(AccountAPI::isCancellation(AccountTransportError(Code::Cancelled)));
    EXPECT_FALSE(AccountAPI::isCancellation(AccountTransportError(Code::TimedOut)));
    // The word in a service code is not enough; the type decides.
    EXPECT_FALSE(AccountAPI::isCancellation(AccountAPIError(QStringLiteral("cancelled"))));
    // A null pointer means that nothing failed, so it must answer false without being rethrown.
    EXPECT_FALSE(AccountAPI::isCancellation(std::exception_ptr()));
    // The pointer overload has to agree with the reference overload for the same error.
    EXPECT_TRUE(AccountAPI::isCancellation(std::make_exception_ptr(CancellationError())));
}

}  // namespace
}  // namespace brimvale
