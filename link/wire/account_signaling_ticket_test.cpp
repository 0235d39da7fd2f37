#include "link/wire/account_signaling_ticket.h"

#include "core/json.h"
#include "core/json_reader.h"
#include "link/wire/base64_url_text.h"
#include "link/wire/device_identifier.h"
#include "platform/crypto/ed25519.h"

#include <gtest/gtest.h>

#include <limits>

namespace brimvale {
namespace {

struct Fixture {
    Ed25519::PrivateKey key = Ed25519::PrivateKey::generate();
    QString deviceId = DeviceIdentifier::ofPublicKey(key.publicKey().raw());

    AccountSignalingTicket ticket() const {
        return {QStringLiteral("opaque"),
                1'800'000'000.0,
                deviceId,
                QStringLiteral("user-1"),
                Base64UrlText::encode(key.publicKey().raw()),
                QStringLiteral("production"),
                QStringLiteral("signal.example.com")};
    }

    bool accepts(const AccountSignalingTicket& t) const {
        return t.isAcceptable("production", "signal.example.com", deviceId, QStringLiteral("user-1"));
    }
};

TEST(AccountSignalingTicket, ReadsEveryKeyInEitherStyleAndNeedsThemAll) {
    const QByteArray snake = R"({"ticket":"t","expires_at":12.5,"device_id":"d","user_id":"u",
        "public_key":"k","environment":"production","audience":"a","extra":true})";
    const auto ticket = json::read<AccountSignalingTicket>(json::parse(snake), {});
    EXPECT_EQ(ticket, (AccountSignalingTicket{"t", 12.5, "d", "u", "k", "production", "a"}));

    const QByteArray camel = R"({"ticket":"t","expiresAt":12,"deviceId":"d","userId":"u",
        "publicKey":"k","environment":"production"})";
    try {
        (void)json::read<AccountSignalingTicket>(json::parse(camel), {});
        ADD_FAILURE() << "a ticket without audience decoded";
    } catch (const json::JsonError& error) {
        EXPECT_EQ(error.message(), R"(The member "audience" is missing.)");
    }
}

TEST(AccountSignalingTicket, IsAcceptedOnlyForThisDeviceUserEnvironmentAndAudience) {
    const Fixture f;
    EXPECT_TRUE(f.accepts(f.ticket()));
    const Fixture stranger;

    struct Case {
        void (*change)(AccountSignalingTicket&, const Fixture&);
        const char* why;
    };
    const Case cases[] = {
        {[](AccountSignalingTicket& t, const Fixture&) { t.environment = "staging"; }, "environment"},
        {[](AccountSignalingTicket& t, const Fixture&) { t.audience = "Signal.example.com"; },
         "audience case"},
        {[](AccountSignalingTicket& t, const Fixture& s) { t.deviceId = s.deviceId; }, "device"},
        {[](AccountSignalingTicket& t, const Fixture&) { t.userId = "user-2"; }, "user"},
        {[](AccountSignalingTicket& t, const Fixture& s) {
             t.publicKey = Base64UrlText::encode(s.key.publicKey().raw());
         },
         "key of another device"},
        {[](AccountSignalingTicket& t, const Fixture&) { t.publicKey = "***"; }, "key not base64"},
        {[](AccountSignalingTicket& t, const Fixture&) { t.expiresAt = 0; }, "zero expiry"},
        {[](AccountSignalingTicket& t, const Fixture&) {
             t.expiresAt = std::numeric_limits<double>::infinity();
         },
         "infinite expiry"},
    };
    for (const Case& c : cases) {
        AccountSignalingTicket t = f.ticket();
        c.change(t, stranger);
        EXPECT_FALSE(f.accepts(t)) << c.why;
    }

    EXPECT_FALSE(
        f.ticket().isAcceptable("production", "signal.example.com", std::nullopt, QStringLiteral("user-1")));
    EXPECT_FALSE(f.ticket().isAcceptable("production", "signal.example.com", f.deviceId, std::nullopt));
}

}  // namespace
}  // namespace brimvale
