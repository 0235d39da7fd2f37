/*
 * Translates service error codes into the sentences shown to the user. The constant rows are
 * expanded once, on first use, into a hash with one key per code, which is only read afterwards.
 * The AccountAPIError constructor looks its sentence up there and hands it to the base class, so
 * message() is fixed when the error is created. Codes without a row get a general sentence, and so
 * no lookup fails.
 */
#include "account/api/account_api_error.h"

#include <QHash>
#include <QtGlobal>

#include <utility>

namespace brimvale {
namespace {

// Both pointers refer to string literals, so rows own nothing and stay valid for the whole run.
struct Entry {
    const char* codes;  // one or more codes separated by spaces
    const char* sentence;
};

// Order matters only for readability: codes never repeat. The sentences are keys of the string
// tables: the views show them in the app's language.
const Entry kTable[] = {
    {"invalid_email", QT_TRANSLATE_NOOP("Localizable", "Enter a valid email address.")},
    {"verification_required verification_failed",
     QT_TRANSLATE_NOOP("Localizable", "Please complete the human verification and try again.")},
    {"verification_unavailable",
     QT_TRANSLATE_NOOP("Localizable", "Human verification is unavailable. Please try again.")},
    {"verified_email_required",
     QT_TRANSLATE_NOOP("Localizable",
                       "This provider could not verify your email. Please sign in using an email code.")},
    {"invalid_apple_challenge invalid_apple_identity invalid_apple_grant",
     QT_TRANSLATE_NOOP("Localizable", "Apple sign-in expired. Please start again.")},
    {"apple_unavailable",
     QT_TRANSLATE_NOOP("Localizable", "Could not complete Apple sign-in. Please try again.")},
    {"apple_deletion_cleanup_pending",
     QT_TRANSLATE_NOOP(
         "Localizable",
         "Your previous Apple sign-in is still being removed. Try again later, or use Google or email.")},
    {"device_unavailable",
     QT_TRANSLATE_NOOP("Localizable", "This computer is offline or no longer available in your account.")},
    {"this_computer",
     QT_TRANSLATE_NOOP("Localizable",
                       "This is the computer you are using. Connect to another of your computers.")},
    {"invalid_device_name",
     QT_TRANSLATE_NOOP("Localizable", "Use a device name of 1–80 characters without control characters.")},
    {"device_not_found",
     QT_TRANSLATE_NOOP("Localizable",
                       "This device is no longer available in your account. Refresh devices and try again.")},
    {"concurrency_limit concurrent_limit concurrency_exceeded",
     QT_TRANSLATE_NOOP("Localizable",
                       "Your account has reached its limit of 20 remote connections. End another connection "
                       "and try again.")},
    {"host_busy",
     QT_TRANSLATE_NOOP("Localizable",
                       "This computer already has a remote connection. End it before connecting again.")},
    {"session_replaced",
     QT_TRANSLATE_NOOP("Localizable",
                       "Another device connected to this computer and ended this connection.")},
    {"host_unavailable",
     QT_TRANSLATE_NOOP(
         "Localizable",
         "Remote control is unavailable on this computer. Turn it on and check its permissions.")},
    {"authorization_revoked remote_revoked session_revoked device_revoked remote_denied session_ended",
     QT_TRANSLATE_NOOP("Localizable", "This remote connection is no longer authorized.")},
    {"invalid_ticket ticket_expired ticket_used",
     QT_TRANSLATE_NOOP("Localizable", "Connection authorization expired. Please connect again.")},
    {"peer_mismatch",
     QT_TRANSLATE_NOOP("Localizable",
                       "This address belongs to a different device. Check the address and try again.")},
    {"invalid_code", QT_TRANSLATE_NOOP("Localizable", "The code is incorrect or expired. Please try again.")},
    {"invalid_google_challenge invalid_google_identity",
     QT_TRANSLATE_NOOP("Localizable", "Google sign-in expired. Please start again.")},
    {"google_app_not_configured",
     QT_TRANSLATE_NOOP("Localizable",
                       "Google sign-in is not configured in this build. Update the app or use email.")},
    {"provider_not_configured",
     QT_TRANSLATE_NOOP("Localizable", "This sign-in method is unavailable. Please use email.")},
    {"browser_unavailable",
     QT_TRANSLATE_NOOP("Localizable",
                       "Could not open your browser. Check your default browser and try again.")},
    {"login_window_unavailable",
     QT_TRANSLATE_NOOP("Localizable", "Return to the sign-in window and try again.")},
    {"google_unavailable",
     QT_TRANSLATE_NOOP("Localizable", "Could not complete Google sign-in. Please try again later.")},
    {"rate_limited", QT_TRANSLATE_NOOP("Localizable", "Too many attempts. Please try again later.")},
    {"test_recipient_required",
     QT_TRANSLATE_NOOP("Localizable", "This test build only accepts registered test email addresses.")},
    {"unauthorized refresh_reused",
     QT_TRANSLATE_NOOP("Localizable", "Your session expired. Please sign in again.")},
    {"reauthentication_required",
     QT_TRANSLATE_NOOP("Localizable", "Sign out and sign in again before removing another device.")},
    {"device_registration_conflict",
     QT_TRANSLATE_NOOP("Localizable",
                       "Could not finish signing in on this device. Retry or use a different account.")},
    {"environment_mismatch",
     QT_TRANSLATE_NOOP("Localizable", "Account service environment mismatch. Please update the app.")},
    {"storage_unavailable",
     QT_TRANSLATE_NOOP("Localizable",
                       "Could not save your session securely. Check Keychain access and try again.")},
};

// QT_TRANSLATE_NOOP only marks the text for the translation tools and leaves it unchanged, so what
// is stored and returned is the English source. Keep this one ASCII: sentence() reads it as
// Latin-1, unlike the rows, which are read as UTF-8.
const char kFallback[] =
    QT_TRANSLATE_NOOP("Localizable", "Could not reach the account service. Please try again.");

// Built by the first caller; C++ makes other threads wait until the initialisation is complete.
// The reference stays valid until static objects are destroyed at exit. Since the hash is const
// from then on, concurrent lookups need no lock.
const QHash<QString, QString>& table() {
    static const QHash<QString, QString> sentences = [] {
        QHash<QString, QString> result;
        for (const Entry& entry : kTable) {
            // UTF-8, because a sentence may hold characters beyond ASCII, such as the dash in
            // "1–80".
            const QString sentence = QString::fromUtf8(entry.sentence);
            // "invalid_ticket ticket_expired ticket_used" becomes three keys with one sentence.
            // Put exactly one space between codes and none at the ends: split keeps empty parts,
            // so an extra space would register the empty code and give it that row's sentence. A
            // code listed in two rows would silently take the later one.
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
    // "Device_Not_Found" misses the "device_not_found" row and gets the fallback, as does an empty
    // code. So do "service_unavailable" and "invalid_response", which AccountAPI raises itself:
    // they have no row, and adding one would change what users read for every such failure.
    return table().value(code, QString::fromLatin1(kFallback));
}

}  // namespace brimvale
