#pragma once

#include "platform/keychain/keychain.h"

#include <QLoggingCategory>

#include <cstdint>

namespace brimvale {

// Failures of the keychain's store; never carries secrets.
Q_DECLARE_LOGGING_CATEGORY(lcKeychain)

// The desktop's Secret Service (gnome-keyring, or another store that speaks the freedesktop
// Secret Service API) reached through libsecret. Items carry the schema
// "com.brimvale.GenericPassword" with the string attributes "service" and "account" and live
// in the default collection.
//
// Every call blocks: it may wait for the desktop's unlock prompt when the collection is
// locked. Calls may come from any thread at once; libsecret guards its shared proxy itself.
// docs/keychain.md describes the schema, the prompt and how errors become statuses.
class SecretServiceKeychain : public Keychain {
public:
    // Where an error arose: while reaching the session bus and the service, or while talking
    // to a service that was reached.
    enum class Stage { Connecting, Operating };

    ReadResult read(const QString& service, const QString& account) override;
    std::int32_t update(const QString& service, const QString& account, const QByteArray& data) override;
    std::int32_t add(const QString& service, const QString& account, const QString& label,
                     const QByteArray& data) override;
    std::int32_t remove(const QString& service, const QString& account) override;

    // The status for a GError of `domain` (a GQuark) and `code` raised during `stage`.
    static std::int32_t statusForError(std::uint32_t domain, int code, Stage stage);

    // The status when an unlock the service was asked for left the item locked. gnome-keyring
    // reports a prompt it could not show the same way as one the user dismissed, so the two
    // are told apart by whether a prompter could have run.
    static std::int32_t statusForRefusedUnlock(bool prompterReachable);
};

}  // namespace brimvale
