/*
 * Drives a StandInService over HTTPS through a ServiceProbe, and reaches into the same service
 * object for what a client cannot do, such as moving the clock, expiring tokens or queueing
 * failures. Most tests start with an e-mail sign-in that fills a Computer with tokens; those that
 * need a device then register the Computer's Ed25519 key. Signed calls depend on remoteText, whose
 * text must match, line for line, what the service builds from the JSON body and the session. Each
 * test gets its own folder, server, service and probe, so accounts and clock changes do not leak
 * between tests.
 */
#include "testing/standin/standin_service.h"

#include "platform/crypto/base64.h"
#include "platform/crypto/ed25519.h"
#include "platform/crypto/secure_random.h"
#include "platform/crypto/sha256.h"
#include "testing/standin/service_probe.h"
#include "testing/support/wait_until.h"

#include <QDir>
#include <QFile>
#include <QSslConfiguration>
#include <QTemporaryDir>
#include <QUrlQuery>
#include <QWebSocket>

#include <gtest/gtest.h>

#include <memory>

namespace brimvale::testing {
namespace {

using nlohmann::json;

// Throws the JSON library's type error when the value is not a string, so a null field ends the
// test instead of passing on as empty text.
QString str(const json& value) {
    return QString::fromStdString(value.get<std::string>());
}

// Each call gives a new value. A test that must send the same nonce twice keeps it in a variable,
// and one that needs a wrong nonce simply calls this again.
QString nonce() {
    return Base64::encodeUrl(SecureRandom::bytes(32));
}

// One computer's side: its key, and the tokens of its sign-in.
struct Computer {
    // Generated with the object, before any sign-in, so two sign-ins of one address are two
    // devices, and a Computer that never signs in can still serve as a foreign key.
    Ed25519::PrivateKey key = Ed25519::PrivateKey::generate();
    QString accessToken;
    QString refreshToken;
    QString sessionId;
    QString userId;

    // Hex of the SHA-256 of the raw public key, 64 characters long. The id follows from the key
    // alone, so it stays the same when tokens are renewed, and the tests can compute it without
    // asking the service.
    QString deviceId() const { return QString::fromLatin1(Sha256::hash(key.publicKey().raw()).toHex()); }
    // Signs exactly the bytes given, with nothing added or trimmed; callers turn their text into
    // UTF-8 first. The result is base64url so that it can go into a JSON string.
    QString sign(const QByteArray& text) const { return Base64::encodeUrl(key.sign(text)); }
};

// GoogleTest builds a new fixture object for each test, so nothing set on the service in one test
// is seen by the next.
class StandInServiceTest : public ::testing::Test {
protected:
    // The members' own initializers have run by now, so server_ exists; service_ is built here
    // because it needs both that server and the options. Codes are read through lastCode, not from
    // printed output.
    StandInServiceTest() {
        StandInService::Options options;
        options.printCodes = false;
        service_ = std::make_unique<StandInService>(*server_, options);
    }

    // Builds the text a computer signs for a remote operation: five fixed lines, then the
    // operation's own fields in the order given. For "prepare" with a host id, "p2p" and a nonce
    // that makes eight lines. The session id comes from the computer passed in, so the text must
    // be rebuilt if its session changes.
    QByteArray remoteText(const Computer& computer, const QString& operation,
                          const QStringList& fields) const {
        QStringList lines{QStringLiteral("BRIMVALE-REMOTE1"), QStringLiteral("local"), server_->origin(),
                          computer.sessionId, operation};
        // Newlines stand between the lines and not after the last one; with no fields the text
        // ends with the operation's name. An extra newline would change the signed bytes.
        return (lines + fields).join(QLatin1Char('\n')).toUtf8();
    }

    // Overwrites all four sign-in values but leaves the key, so after a refresh the computer is
    // still the same device. Tests call it after each renewal they want to go on from, because the
    // replaced access token no longer works.
    void takeTokens(Computer& computer, const json& tokens) {
        computer.accessToken = str(tokens["access_token"]);
        computer.refreshToken = str(tokens["refresh_token"]);
        computer.sessionId = str(tokens["session_id"]);
        computer.userId = str(tokens["user"]["id"]);
    }

    // E-mail code sign-in as the client makes it.
    Computer signInByEmail(const QString& email) {
        Computer computer;
        // The same nonce has to go into both calls: a verify with another nonce than the request's
        // is refused as invalid_code.
        const QString clientNonce = nonce();
        const ServiceProbe::Reply requested =
            probe_.call("/v1/auth/email/request",
                        json{{"email", email.toStdString()},
                             {"client_nonce", clientNonce.toStdString()},
                             {"turnstile_token", service_->issueVerificationToken().toStdString()}});
        // EXPECT and not ASSERT, because GoogleTest's ASSERT macros return without a value and
        // this method returns a Computer. After a failed check the method runs on.
        EXPECT_EQ(requested.status, 200) << requested.body.toStdString();
        // The code is read from the service in place of a mailbox. If none was sent, value_or
        // turns that into an empty code, so the failure shows as a refused verify and not as
        // access to an empty optional.
        const ServiceProbe::Reply verified =
            probe_.call("/v1/auth/email/verify",
                        json{{"challenge_id", requested.data()["challenge_id"]},
                             {"client_nonce", clientNonce.toStdString()},
                             {"code", service_->lastCode(email).value_or(QString()).toStdString()}});
        EXPECT_EQ(verified.status, 200) << verified.body.toStdString();
        takeTokens(computer, verified.data());
        return computer;
    }

    // Challenge, signed registration and signed context, as a computer proves its key.
    void registerDevice(const Computer& computer, const QString& name = QStringLiteral("Desk")) {
        // The three calls must come in this order: the challenge gives the id and text the
        // registration answers, and the context call is made for the device that is then
        // registered.
        const ServiceProbe::Reply challenge =
            probe_.call("/v1/devices/challenge",
                        json{{"public_key", Base64::encodeUrl(computer.key.publicKey().raw()).toStdString()}},
                        computer.accessToken);
        // A failed ASSERT leaves this helper only; the calling test goes on with the failure
        // recorded, so later failures there may just follow from this one.
        ASSERT_EQ(challenge.status, 200) << challenge.body.toStdString();
        const QString signingText = str(challenge.data()["signing_text"]);
        // The text is signed just as the service sent it, not rebuilt here, so this helper does
        // not depend on its layout. RegistrationChecksTheDeviceSignatures checks that layout.
        const ServiceProbe::Reply registered =
            probe_.call("/v1/devices/register",
                        json{{"challenge_id", challenge.data()["challenge_id"]},
                             {"signature", computer.sign(signingText.toUtf8()).toStdString()},
                             {"name", name.toStdString()},
                             {"platform", "macos"}},
                        computer.accessToken);
        ASSERT_EQ(registered.status, 200) << registered.body.toStdString();
        // Here the signed text is built locally. The platform and the capabilities stand both in
        // the body and in the signed fields, and a change to one must be made in the other or the
        // signature will not match.
        const ServiceProbe::Reply context = probe_.call(
            "/v1/devices/context",
            json{{"declared_platform", "macos"},
                 {"capabilities", "controller,host"},
                 {"signature",
                  computer
                      .sign(remoteText(computer, QStringLiteral("context"),
                                       {QStringLiteral("macos"), QStringLiteral("controller,host")}))
                      .toStdString()}},
            computer.accessToken);
        ASSERT_EQ(context.status, 200) << context.body.toStdString();
    }

    // The order of these members matters: server_ is given the folder's path, service_ refers to
    // the server, and probe_ asks the server for its origin and CA file. Destruction runs in
    // reverse, so the service goes before its server and the folder goes last.
    QTemporaryDir folder_;
    std::unique_ptr<StandInServer> server_ = std::make_unique<StandInServer>(folder_.path());
    std::unique_ptr<StandInService> service_;
    // Built from the server and not from the service, so a test can replace service_ and go on
    // calling through the same probe.
    ServiceProbe probe_{server_->origin(), server_->caFilePath()};
};

TEST_F(StandInServiceTest, EmailCodeSignInGivesTokensOfOneAccountPerAddress) {
    const Computer first = signInByEmail(QStringLiteral("ada@example.com"));
    EXPECT_FALSE(first.accessToken.isEmpty());
    EXPECT_EQ(service_->userIdForEmail(QStringLiteral("ada@example.com")), first.userId);
    // Same address, new Computer: the account has to be the same while the session differs, which
    // is what lets one account have several devices.
    const Computer second = signInByEmail(QStringLiteral("ada@example.com"));
    EXPECT_EQ(second.userId, first.userId);
    EXPECT_NE(second.sessionId, first.sessionId);
    const ServiceProbe::Reply me = probe_.call("/v1/me", std::nullopt, first.accessToken);
    EXPECT_EQ(me.data()["user"]["email"], "ada@example.com");
}

TEST_F(StandInServiceTest, EmailCodeRefusals) {
    const QString clientNonce = nonce();
    const QString usedToken = service_->issueVerificationToken();
    // This request has to succeed for two reasons: it spends usedToken, which the last case below
    // sends again, and it creates the challenge that the verify calls work on.
    ASSERT_EQ(probe_
                  .call("/v1/auth/email/request", json{{"email", "b@example.com"},
                                                       {"client_nonce", clientNonce.toStdString()},
                                                       {"turnstile_token", usedToken.toStdString()}})
                  .status,
              200);
    struct Case {
        json body;
        int status;
        const char* code;
    };
    // Each row breaks one thing: the address, then an empty verification token, then a token that
    // was already spent. The last row repeats the accepted request's body exactly, so only the
    // reuse of the token can explain its refusal.
    const Case cases[] = {
        {{{"email", "not an address"}, {"client_nonce", clientNonce.toStdString()}, {"turnstile_token", "x"}},
         400,
         "invalid_email"},
        {{{"email", "b@example.com"}, {"client_nonce", clientNonce.toStdString()}, {"turnstile_token", ""}},
         400,
         "verification_required"},
        {{{"email", "b@example.com"},
          {"client_nonce", clientNonce.toStdString()},
          {"turnstile_token", usedToken.toStdString()}},
         400,
         "verification_failed"},
    };
    for (const Case& c : cases) {
        const ServiceProbe::Reply reply = probe_.call("/v1/auth/email/request", c.body);
        EXPECT_EQ(reply.status, c.status) << c.code;
        EXPECT_EQ(reply.errorCode(), QLatin1String(c.code));
    }
    // Takes the newest sent code as that of the first request, which holds because the three
    // refused requests must not have sent one.
    const QString challengeId = service_->sentCodes().back().challengeId;
    const QString code = *service_->lastCode(QStringLiteral("b@example.com"));
    // Picks a code that is sure to be wrong: a real code of 000000 gives 000001, and any other,
    // say 123456, gives 000000. A fixed wrong code could by chance equal the real one.
    const QString wrong =
        code == QStringLiteral("000000") ? QStringLiteral("000001") : QStringLiteral("000000");
    EXPECT_EQ(probe_
                  .call("/v1/auth/email/verify", json{{"challenge_id", challengeId.toStdString()},
                                                      {"client_nonce", clientNonce.toStdString()},
                                                      {"code", wrong.toStdString()}})
                  .errorCode(),
              QStringLiteral("invalid_code"));
    // The code is right this time and only the nonce differs, yet the error is the same as for a
    // wrong code.
    EXPECT_EQ(probe_
                  .call("/v1/auth/email/verify", json{{"challenge_id", challengeId.toStdString()},
                                                      {"client_nonce", nonce().toStdString()},
                                                      {"code", code.toStdString()}})
                  .errorCode(),
              QStringLiteral("invalid_code"))
        << "another nonce than the request's";
    // Moves the service's own clock, so nothing has to wait. Code and nonce are both the right
    // ones here, unlike in the two calls above, and the wrong attempts before did not change them.
    service_->advanceClock(std::chrono::minutes(11));
    EXPECT_EQ(probe_
                  .call("/v1/auth/email/verify", json{{"challenge_id", challengeId.toStdString()},
                                                      {"client_nonce", clientNonce.toStdString()},
                                                      {"code", code.toStdString()}})
                  .errorCode(),
              QStringLiteral("invalid_code"))
        << "expired";
}

TEST_F(StandInServiceTest, EveryServiceRequestMustNameTheEnvironment) {
    const Computer computer = signInByEmail(QStringLiteral("env@example.com"));
    // Fills the probe's last argument, which most calls leave at its default. Neither value is the
    // "local" that the service runs as, and the access token is valid, so the 400 is about the
    // environment and not about the sign-in.
    for (const std::optional<QString>& environment :
         {std::optional<QString>(QString()), std::optional<QString>(QStringLiteral("production"))}) {
        const ServiceProbe::Reply reply =
            probe_.call("/v1/me", std::nullopt, computer.accessToken, environment);
        EXPECT_EQ(reply.status, 400);
        EXPECT_EQ(reply.errorCode(), QStringLiteral("environment_mismatch"));
    }
    // With the default environment an unknown path gets 404, which shows that the 400 above is not
    // the service's answer to every odd request.
    EXPECT_EQ(probe_.call("/v1/no-such-path", std::nullopt, computer.accessToken).status, 404);
}

TEST_F(StandInServiceTest, RegistrationChecksTheDeviceSignatures) {
    Computer computer = signInByEmail(QStringLiteral("reg@example.com"));
    const ServiceProbe::Reply challenge =
        probe_.call("/v1/devices/challenge",
                    json{{"public_key", Base64::encodeUrl(computer.key.publicKey().raw()).toStdString()}},
                    computer.accessToken);
    ASSERT_EQ(challenge.status, 200);
    // The service must derive the same id from the public key as deviceId does here; later calls
    // name devices by ids computed on this side.
    EXPECT_EQ(str(challenge.data()["device_id"]), computer.deviceId());
    const QString signingText = str(challenge.data()["signing_text"]);
    // Five lines, each ended by a newline: the heading, the environment, the origin, the session
    // and the challenge id. This ties the signature to one server, one sign-in and one challenge.
    const QString prefix =
        QStringLiteral("BRIMVALE-DEVICE1\nlocal\n%1\n%2\n%3\n")
            .arg(server_->origin(), computer.sessionId, str(challenge.data()["challenge_id"]));
    ASSERT_TRUE(signingText.startsWith(prefix)) << signingText.toStdString();
    // Only the length of what follows the prefix is checked; its content is not compared with
    // anything.
    EXPECT_EQ(signingText.size() - prefix.size(), 43);

    // Used for its key alone; it has no tokens and makes no calls.
    const Computer stranger;
    const json forged = {{"challenge_id", challenge.data()["challenge_id"]},
                         {"signature", stranger.sign(signingText.toUtf8()).toStdString()},
                         {"name", "Desk"},
                         {"platform", "macos"}};
    EXPECT_EQ(probe_.call("/v1/devices/register", forged, computer.accessToken).errorCode(),
              QStringLiteral("invalid_signature"));
    // Starts from the forged body but puts in the right key's signature, so that the tab in the
    // name is the one thing left to refuse.
    json badName = forged;
    badName["signature"] = computer.sign(signingText.toUtf8()).toStdString();
    badName["name"] = "Tab\there";
    EXPECT_EQ(probe_.call("/v1/devices/register", badName, computer.accessToken).errorCode(),
              QStringLiteral("invalid_device_name"));

    // Asks for a challenge of its own, so it does not depend on what the two refused attempts did
    // to the one above.
    registerDevice(computer);
    // Looked up in the service directly, by the id computed from the key, to check what was stored
    // and not just what a reply says.
    const std::optional<StandInService::Device> device =
        service_->device(computer.userId, computer.deviceId());
    ASSERT_TRUE(device);
    EXPECT_EQ(device->capabilities, QStringLiteral("controller,host"));
    const ServiceProbe::Reply list = probe_.call("/v1/devices", std::nullopt, computer.accessToken);
    // One entry, although registration was tried three times: the two refused attempts must not
    // leave a device behind.
    ASSERT_EQ(list.data()["devices"].size(), 1u);
    EXPECT_EQ(list.data()["devices"][0]["id"], computer.deviceId().toStdString());
    EXPECT_EQ(list.data()["devices"][0]["is_current"], true);
    EXPECT_EQ(list.data()["devices"][0]["online"], true);
    EXPECT_EQ(list.data()["user"]["email"], "reg@example.com");

    // A context signed for another operation's text is refused.
    const ServiceProbe::Reply context = probe_.call(
        "/v1/devices/context",
        json{{"declared_platform", "macos"},
             {"capabilities", "controller,host"},
             {"signature", computer.sign(remoteText(computer, QStringLiteral("prepare"), {})).toStdString()}},
        computer.accessToken);
    // Key, session, platform and capabilities are all right; only the signed text is that of a
    // "prepare". So a signature made for one operation cannot be used for another.
    EXPECT_EQ(context.errorCode(), QStringLiteral("invalid_signature"));
}

TEST_F(StandInServiceTest, RefreshTokensAreSingleUse) {
    Computer computer = signInByEmail(QStringLiteral("refresh@example.com"));
    const QString oldRefresh = computer.refreshToken;
    // The request id is what tells a repeat from a reuse. The old token with "r1" again is the
    // same request and gets the same answer; with "r2" it is a second use.
    const json first = {{"refresh_token", oldRefresh.toStdString()}, {"request_id", "r1"}};
    const ServiceProbe::Reply renewed = probe_.call("/v1/auth/refresh", first);
    ASSERT_EQ(renewed.status, 200);
    EXPECT_NE(str(renewed.data()["refresh_token"]), oldRefresh);
    // The same request again (its reply was lost) gets the same tokens.
    EXPECT_EQ(probe_.call("/v1/auth/refresh", first).data(), renewed.data());
    // Uses the access token from before the renewal, so this check has to stay ahead of
    // takeTokens, which overwrites it.
    EXPECT_EQ(probe_.call("/v1/me", std::nullopt, computer.accessToken).errorCode(),
              QStringLiteral("unauthorized"))
        << "the replaced access token";
    takeTokens(computer, renewed.data());
    EXPECT_EQ(probe_.call("/v1/me", std::nullopt, computer.accessToken).status, 200);

    // The old token under another request id is a replay: the whole sign-in ends.
    const ServiceProbe::Reply replay = probe_.call(
        "/v1/auth/refresh", json{{"refresh_token", oldRefresh.toStdString()}, {"request_id", "r2"}});
    EXPECT_EQ(replay.status, 401);
    EXPECT_EQ(replay.errorCode(), QStringLiteral("refresh_reused"));
    // The token tested here is the renewed one, which worked a moment ago. The replay ends it too,
    // not just the old pair.
    EXPECT_EQ(probe_.call("/v1/me", std::nullopt, computer.accessToken).status, 401);
    // The service notes each refresh call as it comes, the repeated and the refused one included,
    // so three calls give three entries.
    EXPECT_EQ(service_->refreshRequestIds(), (QStringList{"r1", "r1", "r2"}));
}

TEST_F(StandInServiceTest, ExpiryAndRevocationEndAccess) {
    Computer computer = signInByEmail(QStringLiteral("expiry@example.com"));
    // Ends the access token but not the refresh token, so the renewal that follows must still
    // work.
    service_->expireAccessTokens(computer.sessionId);
    EXPECT_EQ(probe_.call("/v1/me", std::nullopt, computer.accessToken).status, 401);
    const ServiceProbe::Reply renewed =
        probe_.call("/v1/auth/refresh",
                    json{{"refresh_token", computer.refreshToken.toStdString()}, {"request_id", "a"}});
    ASSERT_EQ(renewed.status, 200);
    // Needed before the next steps: the access token is replaced, and the refresh check below must
    // use the current refresh token, since the old one would be refused as reused and not as
    // expired.
    takeTokens(computer, renewed.data());
    EXPECT_EQ(probe_.call("/v1/me", std::nullopt, computer.accessToken).status, 200);

    service_->expireRefreshTokens(computer.sessionId);
    EXPECT_EQ(probe_
                  .call("/v1/auth/refresh",
                        json{{"refresh_token", computer.refreshToken.toStdString()}, {"request_id", "b"}})
                  .errorCode(),
              QStringLiteral("unauthorized"));
    // The access token was still good after the last renewal, and expiring the refresh token is a
    // separate matter, so it is the revocation that has to end it.
    service_->revokeSession(computer.sessionId);
    EXPECT_EQ(probe_.call("/v1/me", std::nullopt, computer.accessToken).errorCode(),
              QStringLiteral("unauthorized"));
}

TEST_F(StandInServiceTest, InjectedFailuresComeBeforeTheRealAnswer) {
    const Computer computer = signInByEmail(QStringLiteral("fail@example.com"));
    // The failure and the delay are queued for the same path and used up one call at a time: the
    // first call gets the 503, the second the delayed real answer, the third a plain one. This
    // shows that neither stays in force.
    service_->failPath(QStringLiteral("/v1/me"), 503, QStringLiteral("service_unavailable"));
    service_->delayPath(QStringLiteral("/v1/me"), std::chrono::milliseconds(50));
    const ServiceProbe::Reply failed = probe_.call("/v1/me", std::nullopt, computer.accessToken);
    EXPECT_EQ(failed.status, 503);
    EXPECT_EQ(failed.errorCode(), QStringLiteral("service_unavailable"));
    EXPECT_EQ(probe_.call("/v1/me", std::nullopt, computer.accessToken).status, 200) << "delayed";
    EXPECT_EQ(probe_.call("/v1/me", std::nullopt, computer.accessToken).status, 200);
}

TEST_F(StandInServiceTest, HeartbeatRenameSignOutAndLogout) {
    // Two sign-ins to one account, each with its own key, give two devices. The laptop then acts
    // on the desk, which works because both belong to the same user.
    Computer desk = signInByEmail(QStringLiteral("devices@example.com"));
    registerDevice(desk);
    Computer laptop = signInByEmail(QStringLiteral("devices@example.com"));
    registerDevice(laptop, QStringLiteral("Laptop"));

    EXPECT_EQ(probe_
                  .call("/v1/devices/heartbeat",
                        json{{"host_service_name", "Desk"}, {"host_status", "ready"}}, desk.accessToken)
                  .status,
              200);
    // Asked with the laptop's token, so the desk must come back as not current although it is the
    // one that sent the heartbeat.
    const ServiceProbe::Reply list = probe_.call("/v1/devices", std::nullopt, laptop.accessToken);
    ASSERT_EQ(list.data()["devices"].size(), 2u);
    // The desk is searched for by id, since the test takes no order of the list for granted.
    for (const json& device : list.data()["devices"]) {
        if (device["id"] == desk.deviceId().toStdString()) {
            EXPECT_EQ(device["host_service_name"], "Desk");
            EXPECT_EQ(device["host_status"], "ready");
            EXPECT_EQ(device["is_current"], false);
        }
    }
    // Sets the state from the service's side; no call from the desk is needed for it to count as
    // offline.
    service_->setDeviceOnline(desk.userId, desk.deviceId(), false);
    EXPECT_FALSE(service_->device(desk.userId, desk.deviceId())->online);

    // A name is trimmed before it is judged: two spaces leave nothing and are refused, while "
    // Study " below is kept as "Study".
    EXPECT_EQ(
        probe_
            .call("/v1/devices/rename", json{{"device_id", desk.deviceId().toStdString()}, {"name", "  "}},
                  laptop.accessToken)
            .errorCode(),
        QStringLiteral("invalid_device_name"));
    EXPECT_EQ(
        probe_
            .call("/v1/devices/rename",
                  json{{"device_id", desk.deviceId().toStdString()}, {"name", " Study "}}, laptop.accessToken)
            .status,
        200);
    EXPECT_EQ(service_->device(desk.userId, desk.deviceId())->name, QStringLiteral("Study"));

    // Signing a device out from another one removes it and ends its session as well, which the
    // next two checks show: its access token gets 401, and a second sign-out no longer finds it.
    EXPECT_EQ(probe_
                  .call("/v1/devices/sign-out", json{{"device_id", desk.deviceId().toStdString()}},
                        laptop.accessToken)
                  .status,
              200);
    EXPECT_EQ(probe_.call("/v1/me", std::nullopt, desk.accessToken).status, 401);
    EXPECT_EQ(probe_
                  .call("/v1/devices/sign-out", json{{"device_id", desk.deviceId().toStdString()}},
                        laptop.accessToken)
                  .errorCode(),
              QStringLiteral("device_not_found"));

    // Sends an empty JSON object as the body, where calls that pass nullopt have none at all.
    EXPECT_EQ(probe_.call("/v1/auth/logout", json::object(), laptop.accessToken).status, 200);
    EXPECT_EQ(probe_.call("/v1/me", std::nullopt, laptop.accessToken).status, 401);
    // Empty for two reasons: the sign-out above removed the desk, and this logout must take the
    // laptop's own device with it.
    EXPECT_TRUE(service_->devices(laptop.userId).empty());
}

TEST_F(StandInServiceTest, FeedbackIsRecordedOncePerSubmission) {
    const Computer computer = signInByEmail(QStringLiteral("feedback@example.com"));
    // The eight-byte PNG signature followed by 100 filler bytes. This is no picture that could be
    // shown, and it is accepted, so the check looks at the start of the data. The length 8 is
    // given so that the count does not rest on a terminator.
    const QString png = Base64::encodeUrl(QByteArray("\x89PNG\r\n\x1a\n", 8) + QByteArray(100, 'p'));
    // The message is empty on purpose: an image alone is enough for a submission.
    const json body = {{"submission_id", "0F8FAD5B-D9CB-469F-A165-70867728950E"},
                       {"platform", "macos"},
                       {"message", ""},
                       {"images", {png.toStdString()}}};
    EXPECT_EQ(probe_.call("/v1/feedback", body, computer.accessToken).data()["submitted"], true);
    // The second, identical call also reports success, as a client that lost the first reply
    // needs, but the submission id keeps it from being stored again.
    EXPECT_EQ(probe_.call("/v1/feedback", body, computer.accessToken).data()["submitted"], true);
    ASSERT_EQ(service_->feedback().size(), 1u);
    EXPECT_EQ(service_->feedback()[0].images, QStringList{png});

    // Gets a submission id of its own, because under the first one it could be taken for a repeat
    // and answered without a look at the image.
    json gif = body;
    gif["submission_id"] = "1F8FAD5B-D9CB-469F-A165-70867728950E";
    gif["images"] = {Base64::encodeUrl("GIF89a....").toStdString()};
    EXPECT_EQ(probe_.call("/v1/feedback", gif, computer.accessToken).errorCode(),
              QStringLiteral("invalid_feedback_image"));
}

TEST_F(StandInServiceTest, PermitsArePreparedRedeemedAndRenewedWithSignedCalls) {
    Computer controller = signInByEmail(QStringLiteral("remote@example.com"));
    registerDevice(controller, QStringLiteral("Laptop"));
    Computer host = signInByEmail(QStringLiteral("remote@example.com"));
    registerDevice(host, QStringLiteral("Desk"));
    // One nonce runs through the whole exchange: the controller signs it in the prepare, the
    // permit gives it back, and the host signs it again in the redeem.
    const QString connectionNonce = nonce();

    // The same three values as in the body below, in the order in which they are signed. Changing
    // the order or a value in one place only breaks the signature.
    const QStringList fields{host.deviceId(), QStringLiteral("p2p"), connectionNonce};
    // Signed first with the host's key, over the right text with the controller's session. Only
    // the key is wrong, so the refusal shows that the signature is checked against the caller's
    // own device.
    json prepare = {
        {"host_device_id", host.deviceId().toStdString()},
        {"route", "p2p"},
        {"connection_nonce", connectionNonce.toStdString()},
        {"signature", host.sign(remoteText(controller, QStringLiteral("prepare"), fields)).toStdString()}};
    EXPECT_EQ(probe_.call("/v1/remote/prepare", prepare, controller.accessToken).errorCode(),
              QStringLiteral("invalid_signature"))
        << "signed by another key";
    // Replaces the signature and nothing else, so the accepted call differs from the refused one
    // in that single field.
    prepare["signature"] =
        controller.sign(remoteText(controller, QStringLiteral("prepare"), fields)).toStdString();
    const ServiceProbe::Reply prepared = probe_.call("/v1/remote/prepare", prepare, controller.accessToken);
    ASSERT_EQ(prepared.status, 200) << prepared.body.toStdString();
    const json& permit = prepared.data();
    EXPECT_EQ(str(permit["controller_device_id"]), controller.deviceId());
    EXPECT_EQ(str(permit["host_device_id"]), host.deviceId());
    EXPECT_EQ(str(permit["host_public_key"]), Base64::encodeUrl(host.key.publicKey().raw()));
    EXPECT_EQ(str(permit["connection_nonce"]), connectionNonce);
    EXPECT_TRUE(permit.contains("signaling_secret"));
    EXPECT_GT(permit["expires_at"].get<double>(), 0);

    const QString ticket = str(permit["ticket"]);
    // The host redeems as itself: remoteText gets the host, so the text carries the host's session
    // id and not the controller's. The ticket and the nonce come from the controller's permit.
    const json redeem = {
        {"ticket", ticket.toStdString()},
        {"connection_nonce", connectionNonce.toStdString()},
        {"signature",
         host.sign(remoteText(host, QStringLiteral("redeem"), {ticket, connectionNonce})).toStdString()}};
    const ServiceProbe::Reply redeemed = probe_.call("/v1/remote/redeem", redeem, host.accessToken);
    ASSERT_EQ(redeemed.status, 200) << redeemed.body.toStdString();
    EXPECT_EQ(redeemed.data()["session_id"], permit["session_id"]);
    EXPECT_FALSE(redeemed.data().contains("ticket"));
    // The same signed body a second time: a ticket works once, even for the host it was made for.
    EXPECT_EQ(probe_.call("/v1/remote/redeem", redeem, host.accessToken).errorCode(),
              QStringLiteral("ticket_used"));

    // The id of the remote session that the permit opened, not the sign-in session kept in a
    // Computer.
    const QString sessionId = str(permit["session_id"]);
    // Unlike the redeem, this body is sent twice and is valid both times. Since nothing in it
    // changes, the second answer can only come from the revocation between the calls.
    const json renew = {
        {"session_id", sessionId.toStdString()},
        {"signature", host.sign(remoteText(host, QStringLiteral("renew"), {sessionId})).toStdString()}};
    EXPECT_EQ(probe_.call("/v1/remote/renew", renew, host.accessToken).data()["session_id"],
              permit["session_id"]);
    service_->revokeRemoteSession(sessionId);
    EXPECT_EQ(probe_.call("/v1/remote/renew", renew, host.accessToken).errorCode(),
              QStringLiteral("session_revoked"));
}

TEST_F(StandInServiceTest, PrepareRefusesHostsThatCannotBeReached) {
    Computer controller = signInByEmail(QStringLiteral("hosts@example.com"));
    registerDevice(controller);
    const Computer other;
    // Adds the host straight into the service, under a further session of the controller's
    // account, so the test needs no signed registration for it. The Computer named other lends
    // only its public key.
    const StandInService::Device host = service_->addDevice(
        service_->signIn(controller.userId).sessionId, other.key.publicKey().raw(), QStringLiteral("Desk"));
    struct Case {
        QString hostId;
        std::optional<bool> online;
        const char* code;
    };
    // An id of the right length that belongs to no device; the real host, set offline; and the
    // controller itself as its own host. The last is refused although its online value is true.
    const Case cases[] = {
        {QString(64, QLatin1Char('a')), std::nullopt, "device_not_found"},
        {host.id, false, "device_unavailable"},
        {controller.deviceId(), true, "device_unavailable"},
    };
    for (const Case& c : cases) {
        // Sets the state of the added host in each round, whichever device the row names. In the
        // last round that host is online, so its state is not the cause of the refusal.
        service_->setDeviceOnline(controller.userId, host.id, c.online);
        // Each round signs anew over a fresh nonce and the row's own host id, so the signature is
        // right each time and the refusal is about the host.
        const QString connectionNonce = nonce();
        const QStringList fields{c.hostId, QStringLiteral("lan"), connectionNonce};
        const json body = {
            {"host_device_id", c.hostId.toStdString()},
            {"route", "lan"},
            {"connection_nonce", connectionNonce.toStdString()},
            {"signature",
             controller.sign(remoteText(controller, QStringLiteral("prepare"), fields)).toStdString()}};
        EXPECT_EQ(probe_.call("/v1/remote/prepare", body, controller.accessToken).errorCode(),
                  QLatin1String(c.code));
    }
}

TEST_F(StandInServiceTest, SignalingTicketNamesTheDeviceAndTheAudience) {
    Computer computer = signInByEmail(QStringLiteral("signal@example.com"));
    registerDevice(computer);
    // The one field in the signed text of this operation; it has to be the same string in the
    // body.
    const QString clientNonce = nonce();
    const ServiceProbe::Reply reply = probe_.call(
        "/v1/signaling/ticket",
        json{{"client_nonce", clientNonce.toStdString()},
             {"signature",
              computer.sign(remoteText(computer, QStringLiteral("signaling"), {clientNonce})).toStdString()}},
        computer.accessToken);
    ASSERT_EQ(reply.status, 200) << reply.body.toStdString();
    EXPECT_EQ(str(reply.data()["device_id"]), computer.deviceId());
    EXPECT_EQ(str(reply.data()["user_id"]), computer.userId);
    EXPECT_EQ(reply.data()["environment"], "local");
    // The audience is a bare host, with neither the scheme nor the port that an origin has.
    EXPECT_EQ(reply.data()["audience"], "127.0.0.1");
    EXPECT_EQ(str(reply.data()["public_key"]), Base64::encodeUrl(computer.key.publicKey().raw()));
    // Asks the service itself whether it knows the ticket, since no signaling connection is opened
    // in this test.
    EXPECT_TRUE(service_->isValidSignalingTicket(str(reply.data()["ticket"])));
}

TEST_F(StandInServiceTest, DeletionIsAcceptedOnceAndItsStatusStaysReadable) {
    Computer computer = signInByEmail(QStringLiteral("delete@example.com"));
    registerDevice(computer);
    // The hash stands for the state of the account that the user was shown, and the proof allows
    // the deletion. Both must go back unchanged in the submission.
    const StandInService::DeletionPreview preview = service_->prepareDeletion(computer.userId);
    const QString requestId = QStringLiteral("6F9619FF-8B86-D011-B42D-00C04FC964FF");
    const json submit = {{"request_id", requestId.toStdString()},
                         {"summary_hash", preview.summaryHash.toStdString()},
                         {"operation_proof", preview.operationProof.toStdString()},
                         {"confirm", true}};
    // Sent before the right one, with the same proof and request id. The acceptance that follows
    // shows that a refused submission uses up neither.
    json wrongHash = submit;
    wrongHash["summary_hash"] = "other";
    EXPECT_EQ(probe_.call("/v1/account/delete", wrongHash, computer.accessToken).errorCode(),
              QStringLiteral("deletion_state_changed"));

    const ServiceProbe::Reply accepted = probe_.call("/v1/account/delete", submit, computer.accessToken);
    ASSERT_EQ(accepted.status, 200) << accepted.body.toStdString();
    EXPECT_EQ(accepted.data()["status"], "accepted");
    EXPECT_EQ(accepted.data()["access_revoked"], true);
    EXPECT_EQ(accepted.data()["provider_cleanup_status"], "pending");
    EXPECT_EQ(probe_.call("/v1/me", std::nullopt, computer.accessToken).status, 401);
    // Sent without an access token, because the deletion has just ended it. The client can still
    // repeat its submission and must get the first answer again, not an error.
    EXPECT_EQ(probe_.call("/v1/account/delete", submit).data(), accepted.data())
        << "the same submission again";

    // The id is sent in lower case here and was submitted in upper case, so the lookup must not
    // depend on case. No access token is used: the id and the proof are enough.
    const json status = {{"request_id", requestId.toLower().toStdString()},
                         {"operation_proof", preview.operationProof.toStdString()}};
    EXPECT_EQ(probe_.call("/v1/account/deletion/status", status).data()["personal_data_removed"], false);
    // 31 days, or 744 hours, on the service's clock. The same status request then goes from data
    // not removed to removed, and from pending to complete.
    service_->advanceClock(std::chrono::hours(31 * 24));
    const ServiceProbe::Reply later = probe_.call("/v1/account/deletion/status", status);
    EXPECT_EQ(later.data()["personal_data_removed"], true);
    EXPECT_EQ(later.data()["provider_cleanup_status"], "complete");
    // The request id is real and only the proof is wrong; the reply is a 404, so the id alone does
    // not give the status away.
    EXPECT_EQ(probe_
                  .call("/v1/account/deletion/status",
                        json{{"request_id", requestId.toStdString()}, {"operation_proof", "forged"}})
                  .status,
              404);
}

TEST_F(StandInServiceTest, ADeletionWhoseReplyWasLostIsFoundByItsStatus) {
    const Computer computer = signInByEmail(QStringLiteral("lost@example.com"));
    const StandInService::DeletionPreview preview = service_->prepareDeletion(computer.userId);
    const QString requestId = QStringLiteral("7F9619FF-8B86-D011-B42D-00C04FC964FF");
    // Called on the service directly, so the deletion happens while the computer gets no reply.
    // The second call returns false because the proof has been used.
    ASSERT_TRUE(service_->acceptDeletion(preview.operationProof, requestId));
    EXPECT_FALSE(service_->acceptDeletion(preview.operationProof, requestId));
    // The client finds out what happened from the two values it already had: its own request id
    // and the proof from the preview.
    const ServiceProbe::Reply status = probe_.call(
        "/v1/account/deletion/status", json{{"request_id", requestId.toStdString()},
                                            {"operation_proof", preview.operationProof.toStdString()}});
    EXPECT_EQ(status.data()["status"], "accepted");
    EXPECT_EQ(str(status.data()["request_id"]), requestId);
    EXPECT_EQ(probe_.call("/v1/me", std::nullopt, computer.accessToken).status, 401);
}

TEST_F(StandInServiceTest, ProviderSignInThroughTheBrowserAndNatively) {
    const QString clientNonce = nonce();
    const ServiceProbe::Reply challenge = probe_.call(
        "/v1/auth/apple/challenge", json{{"mode", "browser"}, {"client_nonce", clientNonce.toStdString()}});
    ASSERT_EQ(challenge.status, 200) << challenge.body.toStdString();
    const QUrl address(str(challenge.data()["authorization_url"]));
    EXPECT_EQ(address.host(), QStringLiteral("appleid.apple.com"));
    EXPECT_EQ(address.path(), QStringLiteral("/auth/authorize"));
    const QUrlQuery query(address);
    // The redirect address is percent-encoded inside the query, so it has to be fully decoded
    // before it can equal the plain address.
    EXPECT_EQ(query.queryItemValue(QStringLiteral("redirect_uri"), QUrl::FullyDecoded),
              server_->origin() + QStringLiteral("/v1/auth/apple/callback"));
    EXPECT_EQ(query.queryItemValue(QStringLiteral("nonce")), str(challenge.data()["nonce"]));
    EXPECT_EQ(challenge.data()["callback_scheme"], "com.brimvale.brimvale.auth");

    // Plays the browser's and the provider's part: the state ties the identity to the challenge
    // above, and the result is the callback address that the application would be opened with. Its
    // ticket is what the complete call needs.
    const QString callback = service_->completeProviderSignIn(
        QStringLiteral("apple"), str(challenge.data()["state"]),
        {QStringLiteral("apple-1"), QStringLiteral("a@privaterelay.appleid.com")});
    ASSERT_TRUE(callback.startsWith(QStringLiteral("com.brimvale.brimvale.auth:/apple?")))
        << callback.toStdString();
    const QString ticket = QUrlQuery(QUrl(callback)).queryItemValue(QStringLiteral("ticket"));
    // Tried first with a fresh nonce. The later success with the right one shows that a refused
    // attempt does not use up the challenge or the ticket; after that success the same body is
    // refused.
    json complete = {{"challenge_id", challenge.data()["challenge_id"]},
                     {"client_nonce", nonce().toStdString()},
                     {"ticket", ticket.toStdString()}};
    EXPECT_EQ(probe_.call("/v1/auth/apple/complete", complete).errorCode(),
              QStringLiteral("invalid_apple_challenge"))
        << "another attempt's nonce";
    complete["client_nonce"] = clientNonce.toStdString();
    const ServiceProbe::Reply tokens = probe_.call("/v1/auth/apple/complete", complete);
    ASSERT_EQ(tokens.status, 200) << tokens.body.toStdString();
    EXPECT_EQ(tokens.data()["user"]["email"], "a@privaterelay.appleid.com");
    EXPECT_EQ(probe_.call("/v1/auth/apple/complete", complete).errorCode(),
              QStringLiteral("invalid_apple_challenge"))
        << "used once";

    const QString googleNonce = nonce();
    const ServiceProbe::Reply google = probe_.call(
        "/v1/auth/google/challenge", json{{"mode", "browser"}, {"client_nonce", googleNonce.toStdString()}});
    ASSERT_EQ(google.status, 200);
    // The native way has no ticket: the identity token is made for this challenge and goes to
    // another path than the browser's complete call. Challenge and nonce are the matching ones, so
    // the refusal is about the identity's e-mail.
    const StandInService::NativeProof proof = service_->providerProof(
        QStringLiteral("google"), str(google.data()["challenge_id"]), {QStringLiteral("g-1"), QString()});
    const json native = {{"challenge_id", google.data()["challenge_id"]},
                         {"client_nonce", googleNonce.toStdString()},
                         {"id_token", proof.identityToken.toStdString()}};
    EXPECT_EQ(probe_.call("/v1/auth/google", native).errorCode(), QStringLiteral("verified_email_required"));
}

TEST_F(StandInServiceTest, TurnstilePagePassesAtOnceWithAUsableToken) {
    // Loaded with neither a body nor an access token, as a page opened before any sign-in would
    // be.
    const ServiceProbe::Reply page = probe_.call("/v1/auth/turnstile", std::nullopt, {}, QString());
    ASSERT_EQ(page.status, 200);
    const qsizetype at = page.body.indexOf("brimvale-turnstile://result?status=success&token=");
    ASSERT_GE(at, 0) << page.body.toStdString();
    // Cuts the token out of the page: from the link's start to the closing quote, then the part
    // after the last equals sign. For example, a link ending in token=abc followed by a quote
    // gives abc. This works as long as the token itself has no padding.
    const QByteArray token = page.body.mid(at).split('"').first().split('=').last();
    EXPECT_EQ(token.size(), 43);
    // The token's length says little, so it is spent on a real e-mail request, which must accept
    // it.
    EXPECT_EQ(probe_
                  .call("/v1/auth/email/request", json{{"email", "page@example.com"},
                                                       {"client_nonce", nonce().toStdString()},
                                                       {"turnstile_token", token.toStdString()}})
                  .status,
              200);
}

TEST_F(StandInServiceTest, TaskEventsSocketNeedsATokenAndCarriesEvents) {
    const Computer computer = signInByEmail(QStringLiteral("tasks@example.com"));
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    // Replaces the list of trusted authorities with the server's own CA; the probe is given that
    // file as well, but a QWebSocket has to be told separately.
    tls.setCaCertificates(QSslCertificate::fromPath(server_->caFilePath()));
    const QUrl address(QString(server_->origin()).replace(QStringLiteral("https:"), QStringLiteral("wss:")) +
                       QStringLiteral("/v1/tasks/events"));

    QWebSocket refused;
    refused.setSslConfiguration(tls);
    // Either signal counts as the end, because a refused handshake can show up as an error or as a
    // disconnect.
    bool refusedEnded = false;
    QObject::connect(&refused, &QWebSocket::disconnected, [&] { refusedEnded = true; });
    QObject::connect(&refused, qOverload<QAbstractSocket::SocketError>(&QWebSocket::error),
                     [&] { refusedEnded = true; });
    // Names the environment but carries no token, so the missing Authorization header is the one
    // difference from the socket opened below.
    QNetworkRequest anonymous(address);
    anonymous.setRawHeader("X-Brimvale-Environment", "local");
    refused.open(anonymous);
    ASSERT_TRUE(waitUntil([&] { return refusedEnded; }));
    EXPECT_NE(refused.state(), QAbstractSocket::ConnectedState);

    QWebSocket socket;
    socket.setSslConfiguration(tls);
    QStringList received;
    QObject::connect(&socket, &QWebSocket::textMessageReceived,
                     [&](const QString& text) { received.append(text); });
    QNetworkRequest open(address);
    open.setRawHeader("X-Brimvale-Environment", "local");
    open.setRawHeader("Authorization", "Bearer " + computer.accessToken.toUtf8());
    socket.open(open);
    // Waits for the service's count and not for the client's connected state: an event sent before
    // the service has the socket on its list would reach nobody.
    ASSERT_TRUE(waitUntil([&] { return service_->taskEventSocketCount(computer.userId) == 1; }));
    service_->sendTaskEvent(computer.userId, QStringLiteral("{\"type\":\"changed\"}"));
    ASSERT_TRUE(waitUntil([&] { return !received.isEmpty(); }));
    EXPECT_EQ(received.first(), QStringLiteral("{\"type\":\"changed\"}"));
}

// scripts/run keeps the service's state in a file: a stand-in started again over it has every
// account's tasks board as it was, with its counter, so a computer whose own copy was lost pulls
// the board back, and new changes carry numbers above the old ones. A file written before boards
// were kept still reads, with an empty board.
TEST_F(StandInServiceTest, TaskBoardsOutliveARestartOverTheStateFile) {
    StandInService::Options options;
    options.printCodes = false;
    // Kept in the test's temporary folder, which outlives each service made here, so a later one
    // can read what an earlier one wrote.
    options.stateFile = folder_.filePath(QStringLiteral("state.json"));
    service_ = std::make_unique<StandInService>(*server_, options);
    const Computer computer = signInByEmail(QStringLiteral("board@example.com"));
    // Both helpers use one access token from first to last, across the restarts, so they work only
    // if the sign-in is restored from the file too.
    const auto push = [&](const json& operations) {
        return probe_.call(QStringLiteral("/v1/tasks/push"), json{{"operations", operations}},
                           computer.accessToken);
    };
    // Asks from zero each time, so it returns the whole board and two replies can be compared as
    // they are.
    const auto pull = [&] {
        return probe_.call(QStringLiteral("/v1/tasks/pull?after=0&limit=200"), std::nullopt,
                           computer.accessToken);
    };
    // The base is the version the change was made on: 0 for an item that is new, 1 for one that
    // was written once. Each operation in this test has its own op_id, from a to e.
    const auto operation = [](const char* op, const char* kind, const char* id, int base, const json& patch,
                              bool deleted) {
        return json{{"op_id", op},          {"kind", kind},   {"id", id},
                    {"base_version", base}, {"patch", patch}, {"deleted", deleted}};
    };
    ASSERT_EQ(push(json::array(
                       {operation("a", "project", "p1", 0, {{"id", "p1"}, {"name", "Home"}}, false),
                        operation("b", "task", "t1", 0,
                                  {{"id", "t1"}, {"title", "Water the plants"}, {"project_id", "p1"}}, false),
                        operation("c", "task", "t2", 0, {{"id", "t2"}, {"title", "Gone"}}, false)}))
                  .status,
              200);
    ASSERT_EQ(push(json::array({operation("d", "task", "t2", 1, json::object(), true)})).status, 200);
    // Four operations but three changes: the board holds the latest state of each item, and the
    // deleted t2 still counts as one.
    const json before = pull().data();
    ASSERT_EQ(before["changes"].size(), 3u) << before.dump();

    // The old service must be gone before the new one starts. A plain assignment would build the
    // new one first, and both would be working over the same state file for a moment.
    service_.reset();
    service_ = std::make_unique<StandInService>(*server_, options);
    EXPECT_EQ(pull().data(), before) << "the restarted service lost the board";
    // Three creations and one deletion took the numbers 1 to 4, so the next change must get 5. A
    // counter that began again would hand out numbers that other computers have already passed.
    EXPECT_EQ(service_->lastTaskSeq(computer.userId), 4);
    // Made on version 1 of t1, which was written once before the restart, so it must apply and
    // give version 2.
    const ServiceProbe::Reply again =
        push(json::array({operation("e", "task", "t1", 1, {{"title", "Water the plants twice"}}, false)}));
    ASSERT_EQ(again.status, 200) << again.body.toStdString();
    const json& result = again.data()["results"][0];
    EXPECT_EQ(result["status"], "applied");
    EXPECT_EQ(result["change"]["seq"], 5);
    EXPECT_EQ(result["change"]["version"], 2);
    // The patch names only the title, so this value must come from the restored task: the change
    // is merged into it and does not replace it.
    EXPECT_EQ(result["change"]["data"]["project_id"], "p1");

    // Stopped before the file is edited, so that no running service can write its own state over
    // the change.
    service_.reset();
    QFile file(options.stateFile);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    json older = json::parse(file.readAll().toStdString());
    file.close();
    // Without this check a renamed key would make the erase do nothing, and the rest would no
    // longer test a file without boards.
    ASSERT_TRUE(older.contains("taskBoards"));
    older.erase("taskBoards");
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(QByteArray::fromStdString(older.dump()));
    file.close();
    service_ = std::make_unique<StandInService>(*server_, options);
    // The account and the session are read from what remains in the file, so the missing boards do
    // not cost the user the sign-in.
    EXPECT_EQ(probe_.call(QStringLiteral("/v1/me"), std::nullopt, computer.accessToken).status, 200);
    EXPECT_TRUE(pull().data()["changes"].empty());
    // An empty board alone could also mean that the file was taken for damaged and set aside; no
    // such copy may be in the folder.
    EXPECT_TRUE(QDir(folder_.path()).entryList({QStringLiteral("state.corrupt-*.json")}).isEmpty());
}

}  // namespace
}  // namespace brimvale::testing
