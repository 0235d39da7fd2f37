#pragma once

#include "account/api/account_environment.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace brimvale {

// The texts this computer signs for the account service: a 16-character header naming the kind
// and version, then the environment's name, its origin, the login session and the operation's
// values, joined by single line feeds with none after the last.
class SignedPayload {
public:
    // Shared with the service; each is 16 printable ASCII characters.
    static constexpr char kDeviceHeader[] = "BRIMVALE-DEVICE1";
    static constexpr char kRemoteHeader[] = "BRIMVALE-REMOTE1";
    // The service's closing value of a device payload, which is signed as received.
    static constexpr int kDeviceNonceLength = 43;

    // The device payload up to and including the challenge id's line feed: what the service's
    // signing text must begin with. Throws AccountAPIError "invalid_response" when a value
    // holds a line break (it would move the lines the service reads).
    static QByteArray devicePayloadPrefix(const AccountEnvironment& environment, const QString& loginSession,
                                          const QString& challengeId);

    // Checks the service's device challenge against this computer: the device id must equal
    // `localDeviceID` exactly and the signing text must be the expected prefix followed by
    // exactly 43 characters. Throws AccountAPIError "invalid_response" otherwise. Returns the
    // bytes to sign: the signing text as received.
    static QByteArray checkedDeviceSigningText(const AccountEnvironment& environment,
                                               const QString& loginSession, const QString& challengeId,
                                               const QString& challengeDeviceID, const QString& signingText,
                                               const QString& localDeviceID);

    // A remote-operation payload ("context", "prepare", "redeem", "signaling", "renew") with its
    // values in the operation's order. Throws AccountAPIError "invalid_response" when any part
    // holds a line break.
    static QByteArray remotePayload(const AccountEnvironment& environment, const QString& loginSession,
                                    const QString& operation, const QStringList& fields);
};

}  // namespace brimvale
