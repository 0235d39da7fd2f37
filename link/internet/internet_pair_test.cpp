#include "link/internet/internet_pair.h"

#include "link/wire/tolm_error.h"
#include "platform/crypto/hmac_sha256.h"

#include <gtest/gtest.h>

namespace brimvale {
namespace {

using namespace internet_pair;

TEST(InternetPairSignalingURL, AcceptedAddressesBecomeTheWebSocketPath) {
    struct Case {
        const char* address;
        const char* expected;
    };
    const Case cases[] = {
        {"  https://Service.Example.COM/ \n", "wss://service.example.com/ws"},
        {"https://service.example.com", "wss://service.example.com/ws"},
        {"https://service.example.com:8443/ws", "wss://service.example.com:8443/ws"},
        {"wss://127.0.0.1:4433", "wss://127.0.0.1:4433/ws"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(signalingURL(QString::fromUtf8(c.address)).toString(QUrl::FullyEncoded),
                  QString::fromUtf8(c.expected))
            << c.address;
    }
}

TEST(InternetPairSignalingURL, RefusalsNameWhatIsWrongInTheirOrder) {
    struct Case {
        const char* address;
        const char* sentence;
    };
    const Case cases[] = {
        {"https://service.example.com/api", kInvalidAddress},
        {"http://service.example.com/api", kInvalidAddress},
        {"https://service.example.com/?a=b", kInvalidAddress},
        {"https://service.example.com/#top", kInvalidAddress},
        {"https://user@service.example.com", kInvalidAddress},
        {"https://user:secret@service.example.com", kInvalidAddress},
        {"service", kInvalidAddress},
        {"", kInvalidAddress},
        {"http://service.example.com", kHttpsRequired},
        {"ws://service.example.com/ws", kHttpsRequired},
        {"HTTPS://service.example.com", kHttpsRequired},
        {"ftp://service.example.com", kHttpsRequired},
        {"//service.example.com", kHttpsRequired},
    };
    for (const Case& c : cases) {
        try {
            (void)signalingURL(QString::fromUtf8(c.address));
            ADD_FAILURE() << c.address << " was accepted";
        } catch (const TolmError& error) {
            EXPECT_EQ(error.message(), QString::fromUtf8(c.sentence)) << c.address;
        }
    }
}

TEST(InternetPairEncoding, Base64UrlHasNoPaddingAndReadsBothAlphabets) {
    const QByteArray bytes = QByteArray::fromHex("fbff");  // standard base64 "+/8="
    EXPECT_EQ(base64URLEncoded(bytes), QStringLiteral("-_8"));
    EXPECT_EQ(base64URLDecoded(QStringLiteral("-_8")), bytes);
    EXPECT_EQ(base64URLDecoded(QStringLiteral("+/8=")), bytes);
    EXPECT_FALSE(base64URLDecoded(QStringLiteral("abcde")).has_value());  // length 1 mod 4
    EXPECT_FALSE(base64URLDecoded(QStringLiteral("ab c")).has_value());
    EXPECT_EQ(sha256Hex({}),
              QStringLiteral("e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"));
}

TEST(InternetPairTexts, HeadersHaveTheirAgreedLengths) {
    EXPECT_EQ(std::strlen(kHelloHeader), 15U);
    EXPECT_EQ(std::strlen(kSignalHeader), 17U);
    EXPECT_EQ(helloSigningData(QStringLiteral("a.example"), QStringLiteral("n0")),
              QByteArray(kHelloHeader) + "a.example\nn0");
    EXPECT_EQ(signalAuthenticationData(QStringLiteral("S"), QStringLiteral("me"), QStringLiteral("you"),
                                       QStringLiteral("offer"), QStringLiteral("cGF5")),
              QByteArray(kSignalHeader) + "S\nS\nme\nyou\noffer\ncGF5");
}

TEST(InternetPairTexts, ATagVerifiesOnlyForTheArrangementItWasMadeFor) {
    const QByteArray secret(32, '\x07');
    const QString tag = signalMAC(
        signalAuthenticationData(QStringLiteral("S"), QStringLiteral("sender"), QStringLiteral("receiver"),
                                 QStringLiteral("offer"), QStringLiteral("cGF5")),
        secret);
    struct Case {
        const char* session;
        const char* sender;
        const char* receiver;
        const char* kind;
        const char* payload;
        bool verifies;
        const char* why;
    };
    const Case cases[] = {
        {"S", "sender", "receiver", "offer", "cGF5", true, "as sent"},
        {"S", "receiver", "sender", "offer", "cGF5", false, "sender and receiver swapped"},
        {"S", "sender", "receiver", "offer", "cGF6", false, "another payload"},
        {"S", "sender", "receiver", "answer", "cGF5", false, "another kind"},
        {"T", "sender", "receiver", "offer", "cGF5", false, "another session"},
        {"S", "", "receiver", "offer", "cGF5", false, "no sender"},
    };
    for (const Case& c : cases) {
        const QByteArray data = signalAuthenticationData(
            QString::fromUtf8(c.session), QString::fromUtf8(c.sender), QString::fromUtf8(c.receiver),
            QString::fromUtf8(c.kind), QString::fromUtf8(c.payload));
        EXPECT_EQ(verifySignalMAC(tag, data, secret), c.verifies) << c.why;
    }
    const QByteArray data =
        signalAuthenticationData(QStringLiteral("S"), QStringLiteral("sender"), QStringLiteral("receiver"),
                                 QStringLiteral("offer"), QStringLiteral("cGF5"));
    EXPECT_FALSE(verifySignalMAC(tag, data, QByteArray(32, '\x08'))) << "another secret";
    EXPECT_FALSE(verifySignalMAC(tag.left(tag.size() - 2), data, secret)) << "a shortened tag";
    EXPECT_FALSE(verifySignalMAC(QStringLiteral("not base64!"), data, secret)) << "undecodable tag";
    // Once, not twice: a peer that writes the session once fails.
    const QByteArray once = QByteArray(kSignalHeader) + "S\nsender\nreceiver\noffer\ncGF5";
    EXPECT_FALSE(verifySignalMAC(tag, once, secret));
}

TEST(InternetPairIceServers, BuiltInServersCompleteOnlyOurOwnServicesLists) {
    const QStringList builtIn = {QStringLiteral("stun:a:3478"), QStringLiteral("stun:b:3478"),
                                 QStringLiteral("stun:c:19302")};
    const nlohmann::json all =
        nlohmann::json::parse(R"([{"urls":["stun:a:3478","stun:b:3478"]},{"urls":["stun:c:19302"]}])");
    EXPECT_EQ(
        normalizedIceServers(all, QStringLiteral("svc.example"), QStringLiteral("svc.example"), builtIn),
        all);

    const nlohmann::json one =
        nlohmann::json::parse(R"([{"urls":["turn:t:3478","stun:b:3478"],"username":"u"}])");
    nlohmann::json expected = one;
    expected.push_back({{"urls", {"stun:a:3478", "stun:c:19302"}}});
    EXPECT_EQ(
        normalizedIceServers(one, QStringLiteral("SVC.example"), QStringLiteral("svc.example"), builtIn),
        expected);

    // A single text or a list with other values names nothing.
    const nlohmann::json odd =
        nlohmann::json::parse(R"([{"urls":"stun:a:3478"},{"urls":["stun:b:3478",1]}])");
    nlohmann::json completed = odd;
    completed.push_back({{"urls", {"stun:a:3478", "stun:b:3478", "stun:c:19302"}}});
    EXPECT_EQ(
        normalizedIceServers(odd, QStringLiteral("svc.example"), QStringLiteral("svc.example"), builtIn),
        completed);

    EXPECT_EQ(
        normalizedIceServers(one, QStringLiteral("other.example"), QStringLiteral("svc.example"), builtIn),
        one);
    EXPECT_EQ(normalizedIceServers(one, std::nullopt, QStringLiteral("svc.example"), builtIn), one);
    EXPECT_EQ(normalizedIceServers(one, QStringLiteral("svc.example"), QStringLiteral("svc.example"), {}),
              one);
}

}  // namespace
}  // namespace brimvale
