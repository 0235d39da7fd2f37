#include "link/wire/remote_permit.h"

#include "core/json.h"
#include "core/json_reader.h"
#include "link/wire/base64_url_text.h"
#include "link/wire/device_identifier.h"
#include "platform/crypto/ed25519.h"

#include <gtest/gtest.h>

#include <limits>

namespace brimvale {
namespace {

constexpr double kNow = 1'800'000'000;

struct Devices {
    Ed25519::PrivateKey controller = Ed25519::PrivateKey::generate();
    Ed25519::PrivateKey host = Ed25519::PrivateKey::generate();
    QString controllerId = DeviceIdentifier::ofPublicKey(controller.publicKey().raw());
    QString hostId = DeviceIdentifier::ofPublicKey(host.publicKey().raw());
    QString nonce = Base64UrlText::encode(QByteArray(32, '\x07'));

    RemotePermit permit() const {
        RemotePermit p;
        p.sessionId = QStringLiteral("session-1");
        p.userId = QStringLiteral("user-1");
        p.controllerDeviceId = controllerId;
        p.hostDeviceId = hostId;
        p.controllerPublicKey = Base64UrlText::encode(controller.publicKey().raw());
        p.hostPublicKey = Base64UrlText::encode(host.publicKey().raw());
        p.route = QStringLiteral("lan");
        p.connectionNonce = nonce;
        p.accountAuthVersion = 3;
        p.controllerAuthVersion = 4;
        p.hostAuthVersion = 5;
        p.authorizationContext = QStringLiteral("ctx");
        p.ticket = QStringLiteral("ticket-1");
        p.expiresAt = kNow + 300;
        return p;
    }
};

QByteArray fullServiceAnswer(bool snakeCase) {
    const char* camel = R"({"sessionId":"s","userId":"u","controllerDeviceId":"c","hostDeviceId":"h",
        "controllerPublicKey":"ck","hostPublicKey":"hk","route":"p2p","connectionNonce":"n",
        "accountAuthVersion":1,"controllerAuthVersion":2,"hostAuthVersion":-3,
        "authorizationContext":"x","ticket":"t","expiresAt":1800000000.5,"onlineValidUntil":1800000100,
        "nextCheckAfterSeconds":30,"signalingSecret":null,"somethingNew":[1,2]})";
    const char* snake = R"({"session_id":"s","user_id":"u","controller_device_id":"c","host_device_id":"h",
        "controller_public_key":"ck","host_public_key":"hk","route":"p2p","connection_nonce":"n",
        "account_auth_version":1,"controller_auth_version":2,"host_auth_version":-3,
        "authorization_context":"x","ticket":"t","expires_at":1800000000.5,"online_valid_until":1800000100,
        "next_check_after_seconds":30,"signaling_secret":null,"something_new":[1,2]})";
    return snakeCase ? snake : camel;
}

TEST(RemotePermit, ReadsTheServiceAnswerInEitherKeyStyle) {
    for (const bool snake : {false, true}) {
        const auto permit = json::read<RemotePermit>(json::parse(fullServiceAnswer(snake)), {});
        EXPECT_EQ(permit.sessionId, "s");
        EXPECT_EQ(permit.controllerDeviceId, "c");
        EXPECT_EQ(permit.hostAuthVersion, -3);
        EXPECT_EQ(permit.expiresAt, 1800000000.5);
        EXPECT_EQ(permit.onlineValidUntil, 1800000100.0);
        EXPECT_EQ(permit.nextCheckAfterSeconds, 30.0);
        EXPECT_EQ(permit.ticket, QStringLiteral("t"));
        EXPECT_FALSE(permit.signalingSecret.has_value()) << "null reads as absent";
    }
}

TEST(RemotePermit, EncodesPresentFieldsOnlyAndReadsBackEqual) {
    const Devices devices;
    RemotePermit permit = devices.permit();
    permit.ticket.reset();
    permit.expiresAt.reset();
    const nlohmann::ordered_json encoded = permit;
    EXPECT_EQ(encoded.size(), 12u);
    EXPECT_FALSE(encoded.contains("ticket"));
    EXPECT_EQ(json::read<RemotePermit>(json::parse(json::dump(encoded)), {}), permit);

    permit.signalingSecret = QStringLiteral("secret");
    permit.onlineValidUntil = kNow;
    const nlohmann::json full = permit;
    EXPECT_EQ(json::read<RemotePermit>(json::parse(json::dump(full)), {}), permit);
    RemotePermit other = permit;
    other.onlineValidUntil.reset();
    EXPECT_NE(other, permit);
}

TEST(RemotePermit, RefusesAMissingRequiredKeyOrAWrongType) {
    struct Case {
        const char* from;
        const char* to;
        const char* error;
    };
    const Case cases[] = {
        {R"("route":"p2p",)", "", R"(The member "route" is missing.)"},
        {R"("hostAuthVersion":-3)", R"("hostAuthVersion":-3.5)",
         R"(The member "hostAuthVersion" must be an integer.)"},
        {R"("ticket":"t")", R"("ticket":7)", R"(The member "ticket" must be a string.)"},
        {R"("expiresAt":1800000000.5)", R"("expiresAt":"soon")",
         R"(The member "expiresAt" must be a number.)"},
        {R"("userId":"u")", R"("userId":null)", R"(The member "userId" must be a string.)"},
    };
    for (const Case& c : cases) {
        QByteArray text = fullServiceAnswer(false);
        ASSERT_TRUE(text.contains(c.from)) << c.from;
        text.replace(c.from, c.to);
        try {
            (void)json::read<RemotePermit>(json::parse(text), {});
            ADD_FAILURE() << "decoded " << text.constData();
        } catch (const json::JsonError& error) {
            EXPECT_EQ(error.message(), QString::fromUtf8(c.error));
        }
    }
}

TEST(RemotePermit, MatchesOnlyWhenTheKeysHashToTheNamedDevices) {
    const Devices devices;
    const RemotePermit permit = devices.permit();
    EXPECT_TRUE(permit.matches("user-1", devices.controllerId, devices.hostId, devices.nonce));

    EXPECT_FALSE(permit.matches("user-2", devices.controllerId, devices.hostId, devices.nonce));
    EXPECT_FALSE(permit.matches("user-1", devices.controllerId, devices.hostId, devices.nonce + "x"));
    EXPECT_FALSE(permit.matches("user-1", devices.controllerId.toUpper(), devices.hostId, devices.nonce));

    // The identifiers agree with the request, but a key is someone else's.
    RemotePermit swapped = permit;
    swapped.hostPublicKey = permit.controllerPublicKey;
    EXPECT_FALSE(swapped.matches("user-1", devices.controllerId, devices.hostId, devices.nonce));
    RemotePermit undecodable = permit;
    undecodable.controllerPublicKey = QStringLiteral("not base64!");
    EXPECT_FALSE(undecodable.matches("user-1", devices.controllerId, devices.hostId, devices.nonce));

    // The key may arrive in the standard alphabet with padding.
    RemotePermit standard = permit;
    standard.hostPublicKey = devices.host.publicKey().raw().toBase64();
    EXPECT_TRUE(standard.matches("user-1", devices.controllerId, devices.hostId, devices.nonce));
}

TEST(RemotePermit, APreparedPermitNeedsATicketAndAnExpiryThatHasNotPassed) {
    const Devices devices;
    const auto accepts = [&](const RemotePermit& permit, double now = kNow) {
        return permit.isAcceptableAsPrepared("user-1", devices.controllerId, devices.hostId, devices.nonce,
                                             now);
    };
    EXPECT_TRUE(accepts(devices.permit()));

    struct Case {
        std::optional<QString> ticket;
        std::optional<double> expiresAt;
        const char* why;
    };
    const Case refused[] = {
        {QString(), kNow + 300, "empty ticket"},
        {std::nullopt, kNow + 300, "no ticket"},
        {QStringLiteral("t"), std::nullopt, "no expiry"},
        {QStringLiteral("t"), 0.0, "zero expiry"},
        {QStringLiteral("t"), -5.0, "negative expiry"},
        {QStringLiteral("t"), std::numeric_limits<double>::infinity(), "infinite expiry"},
        {QStringLiteral("t"), std::numeric_limits<double>::quiet_NaN(), "NaN expiry"},
        {QStringLiteral("t"), kNow - 61, "expired beyond the allowed skew"},
    };
    for (const Case& c : refused) {
        RemotePermit permit = devices.permit();
        permit.ticket = c.ticket;
        permit.expiresAt = c.expiresAt;
        EXPECT_FALSE(accepts(permit)) << c.why;
    }

    RemotePermit withinSkew = devices.permit();
    withinSkew.expiresAt = kNow - 60;
    EXPECT_TRUE(accepts(withinSkew));
}

TEST(RemotePermit, ARedeemedPermitNeedsNeitherTicketNorExpiryButMustNotHaveExpired) {
    const Devices devices;
    RemotePermit permit = devices.permit();
    permit.ticket.reset();
    permit.expiresAt.reset();
    EXPECT_TRUE(
        permit.isAcceptableAsRedeemed("user-1", devices.controllerId, devices.hostId, devices.nonce, kNow));
    EXPECT_FALSE(
        permit.isAcceptableAsRedeemed("user-1", devices.hostId, devices.hostId, devices.nonce, kNow));
    permit.expiresAt = kNow - 100;
    EXPECT_FALSE(
        permit.isAcceptableAsRedeemed("user-1", devices.controllerId, devices.hostId, devices.nonce, kNow));
}

TEST(RemotePermit, ARenewalKeepsTheDevicesNonceAndSession) {
    const Devices devices;
    const RemotePermit held = devices.permit();
    RemotePermit renewed = held;
    renewed.expiresAt = kNow + 900;
    renewed.ticket.reset();
    EXPECT_TRUE(renewed.isAcceptableAsRenewalOf(held, kNow));

    RemotePermit otherSession = renewed;
    otherSession.sessionId = QStringLiteral("session-2");
    EXPECT_FALSE(otherSession.isAcceptableAsRenewalOf(held, kNow));
    RemotePermit otherNonce = renewed;
    otherNonce.connectionNonce = Base64UrlText::encode(QByteArray(32, '\x08'));
    EXPECT_FALSE(otherNonce.isAcceptableAsRenewalOf(held, kNow));
    EXPECT_FALSE(renewed.isAcceptableAsRenewalOf(held, kNow + 1000));
}

TEST(RemotePermit, LocalAuthorizationNeedsAUsableExpiry) {
    const Devices devices;
    RemotePermit permit = devices.permit();
    EXPECT_TRUE(permit.isUsableForLocalAuthorization(kNow));
    EXPECT_FALSE(permit.isUsableForLocalAuthorization(kNow + 361));
    permit.expiresAt.reset();
    EXPECT_FALSE(permit.isUsableForLocalAuthorization(kNow));
}

}  // namespace
}  // namespace brimvale
