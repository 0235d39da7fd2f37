/*
 * Switches the internet service on and off against recorded sockets and a clock moved by hand, and
 * checks what it opens, drops and reports. The tests work on the fixture's service, key store,
 * socket list and diagnostics: enabling adds an entry to sockets_.made, the test then fails or
 * feeds that socket, and the outcome is read from the status, the error text and the recorded
 * events. Sockets and events pile up during a test, so many checks look at the newest entry or
 * compare with a count taken just before.
 */
#include "link/internet/internet_service.h"

#include "link/internet/internet_service_fixture.h"

#include <gtest/gtest.h>

namespace brimvale::internet_test {
namespace {

using InternetServiceSwitching = InternetServiceFixture;

TEST_F(InternetServiceSwitching, EnablingNeedsASignedInAccountAndItsOwnKey) {
    // Signed out: only the error changes.
    session_test::Computer other;
    auto signedOut = start(other);
    InternetService::Dependencies d;
    d.account = signedOut.get();
    d.keyStorage = other.key;
    d.defaults = defaults_.get();
    d.diagnostics = diagnostics_.get();
    d.clock = clock_;
    d.makeSocket = sockets_.factory();
    d.makePeerSession = peers_.factory();
    d.baseAddress = environment_.originText();
    InternetService idle(std::move(d));
    // The recording is shared with the fixture and may already hold events, so the count is
    // compared with this one and not with zero.
    const qsizetype eventsBefore = diagnostics_->recording()->events.size();
    idle.enable(environment_.originText());
    EXPECT_EQ(idle.errorText(), QStringLiteral("Sign in to Brimvale first."));
    EXPECT_TRUE(sockets_.made.empty());
    EXPECT_EQ(diagnostics_->recording()->events.size(), eventsBefore);

    struct Case {
        std::optional<QByteArray> storedKey;
        const char* sentence;
        const char* serviceCode;
    };
    // One row has no stored key, the other a valid key that is not this computer's; both must be
    // refused before a socket is opened.
    const Case cases[] = {
        {std::nullopt, "Could not save your session securely. Check Keychain access and try again.",
         "storage_unavailable"},
        {Ed25519::PrivateKey::generate().seed(),
         "This address belongs to a different device. Check the address and try again.", "peer_mismatch"},
    };
    const std::optional<QByteArray> realKey = computer_.key->data;
    for (const Case& c : cases) {
        computer_.key->data = c.storedKey;
        internet_->enable(environment_.originText());
        EXPECT_EQ(internet_->errorText(), QString::fromUtf8(c.sentence));
        EXPECT_FALSE(internet_->enabled());
        EXPECT_TRUE(sockets_.made.empty());
        const auto failures = eventsNamed(QStringLiteral("signaling.enable_failed"));
        ASSERT_FALSE(failures.empty());
        // The event of the earlier row stays in the list, so back() picks the one this row caused.
        EXPECT_EQ(failures.back().fields.at(QStringLiteral("serviceCode")), QString::fromUtf8(c.serviceCode));
    }
    // The same service object recovers once the real key is back in the store, as the successful
    // enable further down shows.
    computer_.key->data = realKey;
    internet_->enable(QStringLiteral("http://127.0.0.1"));
    EXPECT_EQ(internet_->errorText(),
              QStringLiteral("Internet connections require an HTTPS service address."));

    internet_->enable(environment_.originText());
    // A successful enable also clears the error left by the refused http address.
    EXPECT_FALSE(internet_->error().has_value());
    ASSERT_EQ(sockets_.made.size(), 1U);
    // The service address keeps its host and port, and turns into a wss address with the path /ws.
    EXPECT_EQ(sockets_.last().url.toString(), QStringLiteral("wss://127.0.0.1:%1/ws").arg(server_->port()));
    EXPECT_EQ(internet_->status(), QStringLiteral("Connecting to the coordination service…"));
    // The same address again changes nothing.
    internet_->enable(environment_.originText());
    EXPECT_EQ(sockets_.made.size(), 1U);
    EXPECT_EQ(eventsNamed(QStringLiteral("signaling.open")).size(), 1U);
}

TEST_F(InternetServiceSwitching, LossesBackOffTwoToThirtyTwoSecondsUntilAWelcome) {
    internet_->enable(environment_.originText());
    // Each loss in a row doubles the wait up to a ceiling of 32 s; the sixth entry shows the
    // ceiling, as doubling again would give 64.
    const double expectedDelays[] = {2, 4, 8, 16, 32, 32};
    for (const double delay : expectedDelays) {
        const std::size_t opened = sockets_.made.size();
        sockets_.last().fail();
        EXPECT_EQ(internet_->status(),
                  QStringLiteral("Coordination service unavailable · Current connection continues"));
        // Stopping half a second short pins the delay from both sides: for 8 s, nothing may open
        // at 7.5 and a socket must open at 8.
        clock_->advance(delay - 0.5);
        EXPECT_EQ(sockets_.made.size(), opened) << "reopened before " << delay << " s";
        clock_->advance(0.5);
        EXPECT_EQ(sockets_.made.size(), opened + 1) << "not reopened after " << delay << " s";
    }
    QStringList retries;
    for (const auto& event : eventsNamed(QStringLiteral("signaling.open"))) {
        retries.append(event.fields.at(QStringLiteral("retry")));
    }
    // Six losses make seven opens. The first carries 0, and the number stays at 5 once the wait
    // has reached 32 s, which is 2 to the power of 5.
    EXPECT_EQ(retries, (QStringList{"0", "1", "2", "3", "4", "5", "5"}));

    answerHandshake();
    // Without this reset the next loss would wait 32 s again, and advancing by 2 would open
    // nothing.
    EXPECT_EQ(internet_->attempt(), 0);
    sockets_.last().fail();
    const std::size_t opened = sockets_.made.size();
    clock_->advance(2);
    EXPECT_EQ(sockets_.made.size(), opened + 1);
}

TEST_F(InternetServiceSwitching, ASilentSocketIsDroppedAfterSixtySeconds) {
    internet_->enable(environment_.originText());
    // Nothing is delivered to the socket, so only the deadline can close it.
    clock_->advance(59.9);
    EXPECT_FALSE(sockets_.last().closed);
    clock_->advance(0.1);
    EXPECT_TRUE(sockets_.made.front()->closed);
    const QStringList names = events();
    const qsizetype timeout = names.indexOf(QStringLiteral("signaling.handshake_timeout"));
    ASSERT_GE(timeout, 0);
    // The drop must come directly after the timeout in the recording. value() accepts an index
    // past the end, so a missing event fails the check without a crash.
    EXPECT_EQ(names.value(timeout + 1), QStringLiteral("signaling.disconnected"));
    EXPECT_EQ(internet_->status(),
              QStringLiteral("Coordination service unavailable · Current connection continues"));

    // A deadline of a socket that was replaced does nothing to the new one.
    clock_->advance(2);
    // The timeout counts as a first loss, so the second socket comes after the 2 s wait.
    ASSERT_EQ(sockets_.made.size(), 2U);
    answerHandshake();
    // Twice the limit passes without a message, so the finished handshake must have ended the new
    // socket's own deadline as well.
    clock_->advance(120);
    EXPECT_TRUE(internet_->online());
}

TEST_F(InternetServiceSwitching, UnreadableMessagesDropTheSocket) {
    // Both values are valid JSON but not objects, so parsing succeeds and the refusal must come
    // from their shape.
    const nlohmann::json cases[] = {nlohmann::json::array({1, 2}), nlohmann::json("text")};
    for (const nlohmann::json& message : cases) {
        goOnline();
        sockets_.last().deliver(message);
        EXPECT_TRUE(sockets_.last().closed) << message.dump();
        EXPECT_FALSE(internet_->online());
        EXPECT_FALSE(eventsNamed(QStringLiteral("signaling.receive_failed")).empty());
        internet_->disable();
    }
    goOnline();
    // deliver() takes a JSON value and cannot carry broken text, so the raw string goes straight
    // to the socket's text callback.
    sockets_.last().socket->onText(QStringLiteral("{not json"));
    EXPECT_TRUE(sockets_.last().closed);
}

TEST_F(InternetServiceSwitching, HandshakeChecksRefuseWhatIsNotOurs) {
    struct Case {
        nlohmann::json challenge;
        const char* why;
    };
    // Each row differs from the accepted challenge further down in one field, so the refusal can
    // be traced to that field.
    const Case cases[] = {
        {{{"type", "challenge"}, {"version", 2}, {"nonce", randomText()}, {"audience", "127.0.0.1"}},
         "version 2"},
        {{{"type", "challenge"}, {"version", 3}, {"nonce", randomText(31)}, {"audience", "127.0.0.1"}},
         "31-byte nonce"},
        {{{"type", "challenge"}, {"version", 3}, {"nonce", randomText()}, {"audience", "127.0.0.2"}},
         "other audience"},
        {{{"type", "challenge"}, {"version", 3}, {"nonce", randomText()}}, "no audience"},
    };
    for (const Case& c : cases) {
        internet_->enable(environment_.originText());
        FakeSocketRecord& socket = sockets_.last();
        socket.deliver(c.challenge);
        EXPECT_TRUE(socket.closed) << c.why;
        // The checks must come before the answer, because a hello carries a signature and a
        // ticket.
        EXPECT_TRUE(socket.sentOfType("hello").empty()) << c.why;
        // The refusal is the account service's "peer_mismatch", and the recording says so.
        const auto failures = eventsNamed(QStringLiteral("signaling.receive_failed"));
        ASSERT_FALSE(failures.empty()) << c.why;
        const auto code = failures.back().fields.find(QStringLiteral("serviceCode"));
        ASSERT_NE(code, failures.back().fields.end()) << c.why;
        EXPECT_EQ(code->second, QStringLiteral("peer_mismatch")) << c.why;
        // Enabling the same address again opens no new socket, so the service is switched off
        // before the next row.
        internet_->disable();
    }

    internet_->enable(environment_.originText());
    FakeSocketRecord& socket = sockets_.last();
    const QString nonce = randomText();
    socket.deliver({{"type", "challenge"}, {"version", 3}, {"nonce", nonce}, {"audience", "127.0.0.1"}});
    // The hello may come after deliver() has returned, so the test waits for it.
    ASSERT_TRUE(::brimvale::testing::waitUntil([&socket] { return !socket.sentOfType("hello").empty(); }));
    const nlohmann::json hello = socket.sentOfType("hello").front();
    EXPECT_EQ(hello["version"], 3);
    EXPECT_TRUE(internet_->deviceIdentifier() == ownId());
    const std::optional<QByteArray> signature =
        internet_pair::base64URLDecoded(hello["signature"].get<QString>());
    ASSERT_TRUE(signature.has_value());
    const std::optional<QByteArray> publicKey =
        internet_pair::base64URLDecoded(hello["publicKey"].get<QString>());
    ASSERT_TRUE(publicKey.has_value());
    // The signature covers the audience and the nonce of this challenge, so one made for another
    // nonce or host would not verify here.
    EXPECT_TRUE(Ed25519::verify(*publicKey, *signature,
                                internet_pair::helloSigningData(QStringLiteral("127.0.0.1"), nonce)));
    EXPECT_TRUE(service_->isValidSignalingTicket(hello["ticket"].get<QString>()));

    // The handshake was right up to this point; a foreign device id alone is enough to refuse the
    // welcome.
    socket.deliver({{"type", "welcome"}, {"version", 3}, {"deviceId", PeerDevice().id()}});
    EXPECT_TRUE(socket.closed) << "a welcome for another device";
    EXPECT_FALSE(internet_->online());
}

}  // namespace
}  // namespace brimvale::internet_test
