#include "account/api/account_api_error.h"

#include <QHash>

#include <utility>

namespace brimvale {
namespace {

struct Entry {
    const char* codes;  // one or more codes separated by spaces
    const char* sentence;
};

// Order matters only for readability: codes never repeat.
const Entry kTable[] = {
    {"invalid_email", "Enter a valid email address."},
    {"verification_required verification_failed", "Please complete the human verification and try again."},
    {"verification_unavailable", "Human verification is unavailable. Please try again."},
    {"verified_email_required",
     "This provider could not verify your email. Please sign in using an email code."},
    {"invalid_apple_challenge invalid_apple_identity invalid_apple_grant",
     "Apple sign-in expired. Please start again."},
    {"apple_unavailable", "Could not complete Apple sign-in. Please try again."},
    {"apple_deletion_cleanup_pending",
     "Your previous Apple sign-in is still being removed. Try again later, or use Google or email."},
    {"device_unavailable", "This computer is offline or no longer available in your account."},
    {"invalid_device_name", "Use a device name of 1\u201380 characters without control characters."},
    {"device_not_found",
     "This device is no longer available in your account. Refresh devices and try again."},
    {"concurrency_limit concurrent_limit concurrency_exceeded",
     "Your account has reached its limit of 20 remote connections. End another connection and try again."},
    {"host_busy", "This computer already has a remote connection. End it before connecting again."},
    {"session_replaced", "Another device connected to this computer and ended this connection."},
    {"host_unavailable",
     "Remote control is unavailable on this computer. Turn it on and check its permissions."},
    {"authorization_revoked remote_revoked session_revoked device_revoked remote_denied session_ended",
     "This remote connection is no longer authorized."},
    {"invalid_ticket ticket_expired ticket_used", "Connection authorization expired. Please connect again."},
    {"peer_mismatch", "This address belongs to a different device. Check the address and try again."},
    {"invalid_code", "The code is incorrect or expired. Please try again."},
    {"invalid_google_challenge invalid_google_identity", "Google sign-in expired. Please start again."},
    {"google_app_not_configured",
     "Google sign-in is not configured in this build. Update the app or use email."},
    {"provider_not_configured", "This sign-in method is unavailable. Please use email."},
    {"browser_unavailable", "Could not open your browser. Check your default browser and try again."},
    {"login_window_unavailable", "Return to the sign-in window and try again."},
    {"google_unavailable", "Could not complete Google sign-in. Please try again later."},
    {"rate_limited", "Too many attempts. Please try again later."},
    {"test_recipient_required", "This test build only accepts registered test email addresses."},
    {"unauthorized refresh_reused", "Your session expired. Please sign in again."},
    {"reauthentication_required", "Sign out and sign in again before removing another device."},
    {"device_registration_conflict",
     "Could not finish signing in on this device. Retry or use a different account."},
    {"environment_mismatch", "Account service environment mismatch. Please update the app."},
    {"storage_unavailable", "Could not save your session securely. Check Keychain access and try again."},
};

const char kFallback[] = "Could not reach the account service. Please try again.";

const QHash<QString, QString>& table() {
    static const QHash<QString, QString> sentences = [] {
        QHash<QString, QString> result;
        for (const Entry& entry : kTable) {
            const QString sentence = QString::fromUtf8(entry.sentence);
            for (const QString& code : QString::fromLatin1(entry.codes).split(QLatin1Char(' '))) {
                result.insert(code, sentence);
            }
        }
        return result;
    }();
    return sentences;
}

}  // namespace

AccountAPIError::AccountAPIError(QString code, std::optional<int> status)
    : Error(sentence(code)), code_(std::move(code)), status_(status) {}

QString AccountAPIError::sentence(const QString& code) {
    return table().value(code, QString::fromLatin1(kFallback));
}

}  // namespace brimvale
