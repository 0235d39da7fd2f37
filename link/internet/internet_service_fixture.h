#pragma once

// The fixture of the internet service tests: a real account signed in against the stand-in
// service (so tickets and keys are real), an in-memory signalling socket that the test plays
// the service through, fake peer sessions and a clock that moves only when told.
#include "account/session/session_against_service.h"
#include "core/user_defaults.h"
#include "foundation/diagnostics/manual_diagnostics_clock.h"
#include "link/internet/fake_internet_peer_session.h"
#include "link/internet/fake_signaling_socket.h"
#include "link/internet/internet_service.h"
#include "platform/crypto/secure_random.h"
#include "testing/support/wait_until.h"

#include <memory>

namespace brimvale::internet_test {

inline QString randomText(int bytes = 32) {
    return internet_pair::base64URLEncoded(SecureRandom::bytes(bytes));
}

class InternetServiceFixture : public session_test::SessionAgainstService {
protected:
    void SetUp() override {
        SessionAgainstService::SetUp();
        account_ = start(computer_);
        signIn(*account_);
        ASSERT_TRUE(account_->localDeviceID().has_value());
        clock_ = std::make_shared<ManualDiagnosticsClock>(QDateTime::currentDateTimeUtc());
        diagnostics_ = std::make_unique<ConnectionDiagnostics>(std::nullopt, clock_);
        diagnostics_->start();
        defaults_ = std::make_unique<UserDefaults>(folder_.filePath(QStringLiteral("defaults.ini")));
        internet_ = makeService();
    }

    void TearDown() override {
        internet_.reset();
        SessionAgainstService::TearDown();
    }

    std::unique_ptr<InternetService> makeService(int journalLimit = InternetService::kJournalLimit) {
        InternetService::Dependencies d;
        d.account = account_.get();
        d.keyStorage = computer_.key;
        d.defaults = defaults_.get();
        d.diagnostics = diagnostics_.get();
        d.clock = clock_;
        d.makeSocket = sockets_.factory();
        d.makePeerSession = peers_.factory();
        d.baseAddress = environment_.originText();
        d.journalLimit = journalLimit;
        return std::make_unique<InternetService>(std::move(d));
    }

    QString ownId() const { return *account_->localDeviceID(); }

    // Enables the service and completes the handshake on the new socket.
    void goOnline() {
        internet_->enable(environment_.originText());
        answerHandshake();
    }
    void answerHandshake() {
        FakeSocketRecord& socket = sockets_.last();
        socket.deliver(
            {{"type", "challenge"}, {"version", 3}, {"nonce", randomText()}, {"audience", "127.0.0.1"}});
        ASSERT_TRUE(
            ::brimvale::testing::waitUntil([&socket] { return !socket.sentOfType("hello").empty(); }));
        socket.deliver({{"type", "welcome"}, {"version", 3}, {"deviceId", ownId()}});
        ASSERT_TRUE(internet_->online());
    }

    // Names of the events recorded so far, in order.
    QStringList events() const {
        QStringList names;
        for (const auto& event : diagnostics_->recording()->events) {
            names.append(event.name);
        }
        return names;
    }
    std::vector<ConnectionDiagnostics::Event> eventsNamed(const QString& name) const {
        std::vector<ConnectionDiagnostics::Event> found;
        for (const auto& event : diagnostics_->recording()->events) {
            if (event.name == name) {
                found.push_back(event);
            }
        }
        return found;
    }

    session_test::Computer computer_;
    std::unique_ptr<AccountSession> account_;
    std::shared_ptr<ManualDiagnosticsClock> clock_;
    std::unique_ptr<ConnectionDiagnostics> diagnostics_;
    std::unique_ptr<UserDefaults> defaults_;
    FakeSignalingSockets sockets_;
    FakePeerSessions peers_;
    std::unique_ptr<InternetService> internet_;
};

// A peer device of the same account as far as signalling goes: its key and the messages the
// service would send about it.
struct PeerDevice {
    Ed25519::PrivateKey key = Ed25519::PrivateKey::generate();
    QString id() const { return internet_pair::sha256Hex(key.publicKey().raw()); }
    QString publicKey() const { return internet_pair::base64URLEncoded(key.publicKey().raw()); }
};

// A "session" announcement for a session between this device and `peer`.
inline nlohmann::json sessionMessage(const QString& id, const PeerDevice& peer, const QString& offerer,
                                     const QString& secret, const QString& nonce) {
    return {{"type", "session"},        {"sessionId", id},     {"remoteSessionId", id},
            {"connectionNonce", nonce}, {"peerId", peer.id()}, {"peerKey", peer.publicKey()},
            {"secret", secret},         {"offerer", offerer},  {"iceServers", nlohmann::json::array()}};
}

}  // namespace brimvale::internet_test
