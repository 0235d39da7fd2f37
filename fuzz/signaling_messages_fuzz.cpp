// The signalling service's messages, as the internet link reads them. Every reader takes any
// JSON without throwing; what it accepts holds the sizes and the key hash it promises; a signal
// opens only under the pair's secret, and the same signal signed with that secret opens exactly
// when its payload is base64url of JSON. The ICE lists accepted go through the normalisation
// the peer sessions get.
#include "core/json.h"
#include "core/json_error.h"
#include "fuzz/fuzz_check.h"
#include "link/internet/internet_pair.h"
#include "link/internet/signaling_messages.h"

#include <QByteArray>

#include <cstddef>
#include <cstdint>

namespace {

namespace messages = brimvale::signaling_messages;
namespace pair_wire = brimvale::internet_pair;

bool is32Bytes(const QString& text) {
    const std::optional<QByteArray> bytes = pair_wire::base64URLDecoded(text);
    return bytes && bytes->size() == 32;
}

void checkIceServers(const nlohmann::json& servers) {
    BRIMVALE_FUZZ_CHECK(servers.is_array());
    const QStringList stun = pair_wire::defaultStunServers();
    const nlohmann::json own = pair_wire::normalizedIceServers(servers, QStringLiteral("relay.example"),
                                                               QStringLiteral("relay.example"), stun);
    BRIMVALE_FUZZ_CHECK(own.is_array() && own.size() >= servers.size());
    const nlohmann::json foreign = pair_wire::normalizedIceServers(servers, QStringLiteral("other.example"),
                                                                   QStringLiteral("relay.example"), stun);
    BRIMVALE_FUZZ_CHECK(foreign == servers);
}

// The session's trust as the host would hold it: the peer's id and a fixed secret.
brimvale::InternetPair fuzzPair(const QString& peerId) {
    brimvale::InternetPair pair;
    pair.id = QStringLiteral("0B6B7A9E-4C1B-4E53-9E1C-2F1A3C5D7E90");
    pair.role = QStringLiteral("host");
    pair.peerId = peerId;
    pair.secret = QByteArray(32, '\x5a');
    return pair;
}

void checkSignal(const nlohmann::json& message) {
    const QString own = QStringLiteral("own-device");
    const QString from = messages::textMember(message, "from").value_or(QStringLiteral("peer-device"));
    const brimvale::InternetPair pair = fuzzPair(from);
    const QString session = messages::textMember(message, "sessionId").value_or(pair.id);
    if (const auto opened = messages::openSignal(message, session, pair, own)) {
        const QString mac = messages::textMember(message, "mac").value_or(QString());
        const QString kind = messages::textMember(message, "kind").value_or(QString());
        const QString payload = messages::textMember(message, "payload").value_or(QString());
        BRIMVALE_FUZZ_CHECK(opened->kind == kind);
        BRIMVALE_FUZZ_CHECK(pair_wire::verifySignalMAC(
            mac, pair_wire::signalAuthenticationData(session, from, own, kind, payload), pair.secret));
    }
    const auto kind = messages::textMember(message, "kind");
    const auto payload = messages::textMember(message, "payload");
    if (!kind || !payload) {
        return;
    }
    // The fuzzer never forges a MAC, so the payload reader is reached through a signed copy.
    nlohmann::json signedCopy = message;
    signedCopy["from"] = from;
    signedCopy["mac"] = pair_wire::signalMAC(
        pair_wire::signalAuthenticationData(session, from, own, *kind, *payload), pair.secret);
    const auto opened = messages::openSignal(signedCopy, session, pair, own);
    const std::optional<QByteArray> decoded = pair_wire::base64URLDecoded(*payload);
    bool isJson = false;
    if (decoded) {
        try {
            const nlohmann::json value = brimvale::json::parse(*decoded);
            isJson = true;
            if (opened) {
                BRIMVALE_FUZZ_CHECK(opened->payload == value);
            }
        } catch (const brimvale::json::JsonError&) {
        }
    }
    BRIMVALE_FUZZ_CHECK(opened.has_value() == isJson);
    // Signed for another device or under another secret, it never opens.
    BRIMVALE_FUZZ_CHECK(!messages::openSignal(signedCopy, session, pair, QStringLiteral("someone-else")));
    brimvale::InternetPair otherSecret = pair;
    otherSecret.secret[0] = '\x00';
    BRIMVALE_FUZZ_CHECK(!messages::openSignal(signedCopy, session, otherSecret, own));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    nlohmann::json message;
    try {
        message = brimvale::json::parse(
            QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)));
    } catch (const brimvale::json::JsonError&) {
        return 0;
    }
    if (const auto challenge = messages::readChallenge(message)) {
        BRIMVALE_FUZZ_CHECK(is32Bytes(challenge->nonce));
        (void)pair_wire::helloSigningData(challenge->audience, challenge->nonce);
    }
    if (const auto device = messages::textMember(message, "deviceId")) {
        (void)messages::isWelcomeFor(message, *device);
    }
    (void)messages::relayEnabled(message);
    if (const auto session = messages::readSessionAnnouncement(message)) {
        BRIMVALE_FUZZ_CHECK(is32Bytes(session->connectionNonce) && is32Bytes(session->secret));
        const std::optional<QByteArray> key = pair_wire::base64URLDecoded(session->peerKey);
        BRIMVALE_FUZZ_CHECK(key && pair_wire::sha256Hex(*key) == session->peerId);
        BRIMVALE_FUZZ_CHECK(messages::textMember(message, "remoteSessionId") == session->id);
        checkIceServers(session->iceServers);
    }
    if (const auto update = messages::readIceUpdate(message)) {
        checkIceServers(update->iceServers);
    }
    const messages::ServiceError error = messages::readServiceError(message);
    BRIMVALE_FUZZ_CHECK(!error.code.isEmpty() || messages::textMember(message, "code") == QString());
    if (error.replacingSessionId) {
        BRIMVALE_FUZZ_CHECK(error.replacingSessionId->size() == 36);
    }
    checkSignal(message);
    return 0;
}
