#include "link/wire/remote_authorization_wire.h"

#include "core/json.h"
#include "core/json_reader.h"
#include "link/wire/base64_url_text.h"
#include "link/wire/device_identifier.h"
#include "platform/crypto/ed25519.h"

#include <gtest/gtest.h>

namespace brimvale {
namespace {

const QString kEnvironment = QStringLiteral("production");
const QString kOrigin = QStringLiteral("https://api.example.com");

// A host and a controller of one account, the controller's permit for the host, and the host's
// signed challenge for that permit, made the way the host's account session makes it.
struct Exchange {
    Ed25519::PrivateKey hostKey = Ed25519::PrivateKey::generate();
    Ed25519::PrivateKey controllerKey = Ed25519::PrivateKey::generate();
    RemotePermit permit;
    RemoteAuthorizationWire challenge;

    Exchange() {
        permit.sessionId = QStringLiteral("session-1");
        permit.userId = QStringLiteral("user-1");
        permit.controllerDeviceId = DeviceIdentifier::ofPublicKey(controllerKey.publicKey().raw());
        permit.hostDeviceId = DeviceIdentifier::ofPublicKey(hostKey.publicKey().raw());
        permit.controllerPublicKey = Base64UrlText::encode(controllerKey.publicKey().raw());
        permit.hostPublicKey = Base64UrlText::encode(hostKey.publicKey().raw());
        permit.route = QStringLiteral("lan");
        // Bytes chosen so the text holds both "-" and "_".
        permit.connectionNonce = Base64UrlText::encode(QByteArray(32, '\xfb'));
        permit.expiresAt = 1'800'000'000;

        challenge.hostDeviceID = permit.hostDeviceId;
        challenge.hostPublicKey = permit.hostPublicKey;
        challenge.connectionNonce = permit.connectionNonce;
        challenge.hostChallengeNonce = Base64UrlText::encode(QByteArray(32, '\x3e'));
        challenge.codeVersion = 7;
        sign(challenge, kEnvironment, kOrigin);
    }

    void sign(RemoteAuthorizationWire& wire, const QString& environment, const QString& origin) const {
        const std::optional<QByteArray> data = wire.hostChallengeSigningData(environment, origin);
        ASSERT_TRUE(data.has_value());
        wire.signature = Base64UrlText::encode(hostKey.sign(*data));
    }

    bool verifies(const RemoteAuthorizationWire& wire) const {
        return wire.verifyHostChallenge(permit, kEnvironment, kOrigin);
    }
};

TEST(RemoteAuthorizationWire, SigningDataIsTheHeaderThenOneLinePerPartWithoutAFinalLineFeed) {
    RemoteAuthorizationWire wire;
    wire.hostDeviceID = QStringLiteral("abc123");
    wire.hostPublicKey = QStringLiteral("KEY-as_sent");
    wire.connectionNonce = QString(43, QLatin1Char('A'));
    wire.hostChallengeNonce = QString(42, QLatin1Char('_')) + QStringLiteral("w");
    wire.codeVersion = 0;
    wire.controllerDeviceID = QStringLiteral("not signed");
    wire.ticket = QStringLiteral("not signed either");

    const std::optional<QByteArray> data = wire.hostChallengeSigningData("staging", "https://a.example/");
    ASSERT_TRUE(data.has_value());
    EXPECT_EQ(QByteArray(RemoteAuthorizationWire::kHostChallengeHeader).size(), 15);
    EXPECT_EQ(*data, QByteArray("brimvale-hc-v1\nstaging\nhttps://a.example/\nabc123\nKEY-as_sent\n") +
                         QByteArray(43, 'A') + '\n' + QByteArray(42, '_') + "w\n0");
}

TEST(RemoteAuthorizationWire, SigningDataNeedsEveryPartAndNoncesOfExactly32Bytes) {
    const Exchange exchange;
    struct Case {
        void (*change)(RemoteAuthorizationWire&);
        const char* why;
    };
    const Case cases[] = {
        {[](RemoteAuthorizationWire& w) { w.hostDeviceID.reset(); }, "no host device"},
        {[](RemoteAuthorizationWire& w) { w.hostPublicKey.reset(); }, "no host key"},
        {[](RemoteAuthorizationWire& w) { w.connectionNonce.reset(); }, "no connection nonce"},
        {[](RemoteAuthorizationWire& w) { w.hostChallengeNonce.reset(); }, "no challenge nonce"},
        {[](RemoteAuthorizationWire& w) { w.codeVersion.reset(); }, "no code version"},
        {[](RemoteAuthorizationWire& w) { w.codeVersion = -1; }, "negative code version"},
        {[](RemoteAuthorizationWire& w) { w.connectionNonce = Base64UrlText::encode(QByteArray(31, 'n')); },
         "31-byte nonce"},
        {[](RemoteAuthorizationWire& w) {
             w.hostChallengeNonce = Base64UrlText::encode(QByteArray(33, 'n'));
         },
         "33-byte nonce"},
        {[](RemoteAuthorizationWire& w) { w.hostChallengeNonce = QStringLiteral("no base64 here"); },
         "nonce not base64"},
    };
    for (const Case& c : cases) {
        RemoteAuthorizationWire wire = exchange.challenge;
        c.change(wire);
        EXPECT_FALSE(wire.hostChallengeSigningData(kEnvironment, kOrigin).has_value()) << c.why;
    }
}

TEST(RemoteAuthorizationWire, AChallengeSignedByThePermittedHostVerifies) {
    const Exchange exchange;
    EXPECT_TRUE(exchange.verifies(exchange.challenge));

    // What the controller copies back into its "accountAuthorize" still verifies: the added
    // fields are not signed.
    RemoteAuthorizationWire received = exchange.challenge;
    received.sessionID = QStringLiteral("stray");
    received.errorCode = QStringLiteral("stray");
    RemoteAuthorizationWire authorize = received.hostChallengeFields();
    EXPECT_EQ(authorize, exchange.challenge);
    EXPECT_EQ(nlohmann::json(authorize).size(), 6u);
    authorize.controllerDeviceID = exchange.permit.controllerDeviceId;
    authorize.ticket = QStringLiteral("ticket");
    authorize.code = QString();
    EXPECT_TRUE(exchange.verifies(authorize));
}

TEST(RemoteAuthorizationWire, NoncesAndSignaturesInTheStandardAlphabetVerifyAsSent) {
    Exchange exchange;
    const QString standardNonce = QString::fromLatin1(QByteArray(32, '\xfb').toBase64());
    ASSERT_TRUE(standardNonce.contains(QLatin1Char('+')) || standardNonce.contains(QLatin1Char('/')));
    exchange.permit.connectionNonce = standardNonce;
    exchange.challenge.connectionNonce = standardNonce;
    exchange.challenge.hostChallengeNonce = QString::fromLatin1(QByteArray(32, '\x3e').toBase64());
    exchange.sign(exchange.challenge, kEnvironment, kOrigin);
    exchange.challenge.signature =
        QString::fromLatin1(Base64UrlText::decode(*exchange.challenge.signature)->toBase64());
    EXPECT_TRUE(exchange.challenge.signature->endsWith(QLatin1Char('=')));
    EXPECT_TRUE(exchange.verifies(exchange.challenge));

    // The texts are signed as sent: the same nonce re-encoded is another signing text.
    RemoteAuthorizationWire reencoded = exchange.challenge;
    reencoded.hostChallengeNonce = Base64UrlText::encode(QByteArray(32, '\x3e'));
    EXPECT_FALSE(exchange.verifies(reencoded));
}

TEST(RemoteAuthorizationWire, EveryBrokenLinkOfTheProofFailsTheCheck) {
    const Exchange exchange;
    const Exchange stranger;
    struct Case {
        void (*change)(RemoteAuthorizationWire&, RemotePermit&, const Exchange&);
        const char* why;
    };
    const Case cases[] = {
        {[](RemoteAuthorizationWire& w, RemotePermit&, const Exchange&) {
             w.hostDeviceID = w.hostDeviceID->toUpper();
         },
         "upper-case host device id"},
        {[](RemoteAuthorizationWire& w, RemotePermit& p, const Exchange&) {
             p.hostDeviceId = p.hostDeviceId.toUpper();
             w.hostDeviceID = p.hostDeviceId;
         },
         "permit names an id its key does not hash to"},
        {[](RemoteAuthorizationWire& w, RemotePermit&, const Exchange& s) {
             w.hostPublicKey = Base64UrlText::encode(s.hostKey.publicKey().raw());
         },
         "key differs from the permit"},
        {[](RemoteAuthorizationWire& w, RemotePermit&, const Exchange&) {
             w.connectionNonce = Base64UrlText::encode(QByteArray(32, 'x'));
         },
         "nonce of another connection"},
        {[](RemoteAuthorizationWire& w, RemotePermit&, const Exchange&) { w.signature.reset(); },
         "no signature"},
        {[](RemoteAuthorizationWire& w, RemotePermit&, const Exchange&) { w.signature = "%%%"; },
         "signature not base64"},
        {[](RemoteAuthorizationWire& w, RemotePermit&, const Exchange&) { w.codeVersion = 8; },
         "code version changed after signing"},
        {[](RemoteAuthorizationWire& w, RemotePermit&, const Exchange& s) {
             w.signature = Base64UrlText::encode(s.hostKey.sign("something else"));
         },
         "signature by another key"},
        {[](RemoteAuthorizationWire& w, RemotePermit& p, const Exchange&) {
             // A 31-byte key whose hash the permit names consistently is still refused.
             const QByteArray shortKey(31, 'k');
             p.hostPublicKey = Base64UrlText::encode(shortKey);
             p.hostDeviceId = DeviceIdentifier::ofPublicKey(shortKey);
             w.hostPublicKey = p.hostPublicKey;
             w.hostDeviceID = p.hostDeviceId;
         },
         "key of the wrong size"},
    };
    for (const Case& c : cases) {
        RemoteAuthorizationWire wire = exchange.challenge;
        RemotePermit permit = exchange.permit;
        c.change(wire, permit, stranger);
        EXPECT_FALSE(wire.verifyHostChallenge(permit, kEnvironment, kOrigin)) << c.why;
    }
}

TEST(RemoteAuthorizationWire, PeersOfDifferentEnvironmentsNeverVerifyEachOther) {
    const Exchange exchange;
    EXPECT_FALSE(exchange.challenge.verifyHostChallenge(exchange.permit, "staging", kOrigin));
    EXPECT_FALSE(exchange.challenge.verifyHostChallenge(exchange.permit, kEnvironment, kOrigin + "/"));
}

TEST(RemoteAuthorizationWire, WritesPresentFieldsOnlyAndReadsThemBack) {
    EXPECT_EQ(json::dump(nlohmann::json(RemoteAuthorizationWire{})), "{}");

    RemoteAuthorizationWire status;
    status.offlineContinuation = false;
    EXPECT_EQ(json::dump(nlohmann::ordered_json(status)), R"({"offlineContinuation":false})");

    RemoteAuthorizationWire all = Exchange().challenge;
    all.controllerDeviceID = "c";
    all.ticket = "t";
    all.code = "";
    all.sessionID = "s";
    all.errorCode = "rate_limited";
    all.offlineContinuation = true;
    all.replacingSessionID = "r";
    const nlohmann::ordered_json encoded = all;
    EXPECT_EQ(encoded.size(), 13u);
    EXPECT_EQ(json::read<RemoteAuthorizationWire>(json::parse(json::dump(encoded)), {}), all);
}

TEST(RemoteAuthorizationWire, DecodingRefusesWrongTypesAndIgnoresNullsAndUnknownKeys) {
    const auto wire = json::read<RemoteAuthorizationWire>(
        json::parse(R"({"codeVersion":0,"signature":null,"newThing":{"a":1}})"), {});
    EXPECT_EQ(wire.codeVersion, 0);
    EXPECT_FALSE(wire.signature.has_value());

    const std::pair<const char*, const char*> refused[] = {
        {R"({"codeVersion":"1"})", R"(The member "codeVersion" must be an integer.)"},
        {R"({"codeVersion":1.5})", R"(The member "codeVersion" must be an integer.)"},
        {R"({"offlineContinuation":1})", R"(The member "offlineContinuation" must be a boolean.)"},
        {R"({"hostDeviceID":["x"]})", R"(The member "hostDeviceID" must be a string.)"},
        {R"("text")", R"(The value must be an object.)"},
    };
    for (const auto& [text, sentence] : refused) {
        try {
            (void)json::read<RemoteAuthorizationWire>(json::parse(text), {});
            ADD_FAILURE() << "decoded " << text;
        } catch (const json::JsonError& error) {
            EXPECT_EQ(error.message(), QString::fromUtf8(sentence)) << text;
        }
    }
}

}  // namespace
}  // namespace brimvale
