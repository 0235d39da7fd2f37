#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QUrl>
#include "core/json_qt.h"

#include <optional>

#include <nlohmann/json.hpp>

namespace brimvale {

// The trust of one internet session: the peer's identity and the secret both peers got from
// the signalling service for it. Kept in memory for the session's life only; the secret never
// leaves the process except as the key of the signal MACs.
struct InternetPair {
    QString id;
    // The signalling address the session was announced on.
    QString server;
    // "host" when the peer makes the offer, "controller" when this device does.
    QString role;
    QString peerId;
    // Base64url of the peer's raw signing public key, exactly as received.
    QString peerKey;
    QString name;
    QByteArray secret;

    friend bool operator==(const InternetPair&, const InternetPair&) = default;
};

// The pure pieces of the signalling wire: addresses, encodings and the authenticated texts.
namespace internet_pair {

// The first line of the bytes a device signs in "hello" (15 bytes with its line feed) and of
// the bytes every "signal" MAC covers (17 bytes). Every build and the service must agree on them.
inline constexpr char kHelloHeader[] = "BRIMVALE-HELLO\n";
inline constexpr char kSignalHeader[] = "BRIMVALE-SIGNAL1\n";

inline constexpr char kInvalidAddress[] = "Enter a valid HTTPS service address.";
inline constexpr char kHttpsRequired[] = "Internet connections require an HTTPS service address.";
inline constexpr char kUnbuildableAddress[] = "Invalid service address.";

// The signalling URL ("wss://<lower-case host>[:port]/ws") of a service address. Throws
// TolmError with one of the three sentences above.
QUrl signalingURL(const QString& serviceAddress);

QString base64URLEncoded(const QByteArray& bytes);
std::optional<QByteArray> base64URLDecoded(const QString& text);
QString sha256Hex(const QByteArray& bytes);

QByteArray helloSigningData(const QString& audience, const QString& nonce);
QByteArray signalAuthenticationData(const QString& sessionId, const QString& sender, const QString& receiver,
                                    const QString& kind, const QString& payload);
// Base64url of the HMAC-SHA-256 of `data` under `secret`.
QString signalMAC(const QByteArray& data, const QByteArray& secret);
bool verifySignalMAC(const QString& tag, const QByteArray& data, const QByteArray& secret);

// The ICE servers to hand the peer session: for sessions announced by our own service
// (`signalingHost` equal to `serviceHost`, case aside), `builtInStunServers` not already listed
// are appended as one more server; any other list comes back unchanged.
nlohmann::json normalizedIceServers(nlohmann::json iceServers, const std::optional<QString>& signalingHost,
                                    const QString& serviceHost, const QStringList& builtInStunServers);

// The setting that lists the built-in STUN servers, and its default.
inline constexpr char kStunServersKey[] = "internet.stunServers";
QStringList defaultStunServers();

}  // namespace internet_pair

}  // namespace brimvale
