/*
 * Plays the signalling service against a real InternetService: JSON messages are delivered on a
 * fake socket, and what the service sends, journals and does to the fake peer sessions is checked.
 * Time moves only through the manual clock, so deadlines are tested just before and just after
 * they fall due. A test that hosts sets its incoming handler before a session is announced, since
 * an offer without a taker is ended at once. Announcements need a finished handshake on the newest
 * socket. Whoever is named as offerer decides which role the service takes.
 */
#include "link/internet/internet_service.h"

#include "link/internet/internet_service_fixture.h"

#include <gtest/gtest.h>

namespace brimvale::internet_test {
namespace {

class InternetServiceSessions : public InternetServiceFixture {
protected:
    // Reads every socket made so far, oldest first. An end told again after a reconnect therefore
    // appears twice, and the order is the order of sending.
    QStringList disconnects() const {
        QStringList ids;
        for (const auto& record : sockets_.made) {
            for (const nlohmann::json& message : record->sentOfType("disconnect")) {
                ids.append(message["sessionId"].get<QString>());
            }
        }
        return ids;
    }

    // Hosts sessions: every offered link is taken and kept.
    void host() {
        internet_->onIncoming = [this](std::shared_ptr<TolmConnection> link) {
            links_.push_back(std::move(link));
            return true;
        };
    }

    // A signal from `peer` as the service relays it, authenticated with `secret`.
    nlohmann::json signalFrom(const PeerDevice& peer, const QString& id, const QString& kind,
                              const nlohmann::json& payload, const QByteArray& secret) const {
        // The tag covers the encoded text, not the JSON, together with session, sender, receiver
        // and kind. The peer stands first because it is the sender; the service has to build the
        // same sequence to verify it.
        const QString encoded = internet_pair::base64URLEncoded(json::dump(payload));
        const QString mac = internet_pair::signalMAC(
            internet_pair::signalAuthenticationData(id, peer.id(), ownId(), kind, encoded), secret);
        return {{"type", "signal"}, {"sessionId", id},    {"from", peer.id()},
                {"kind", kind},     {"payload", encoded}, {"mac", mac}};
    }

    // signalingSecret stays unset, so startSession accepts any secret for this permit. A test that
    // needs the secret compared sets it afterwards.
    RemotePermit permitFor(const PeerDevice& hostDevice, const QString& id, const QString& nonce) const {
        RemotePermit permit;
        permit.sessionId = id;
        permit.userId = userOf(*account_);
        permit.controllerDeviceId = ownId();
        permit.hostDeviceId = hostDevice.id();
        permit.hostPublicKey = hostDevice.publicKey();
        permit.route = QStringLiteral("p2p");
        permit.connectionNonce = nonce;
        return permit;
    }

    // Kept alive so that tests can call didAuthorize and makeAudioConnection later. As refused
    // offers produce neither a link nor a peer session, the indexes here match those of
    // peers_.made when host() is in use.
    std::vector<std::shared_ptr<TolmConnection>> links_;
};

// S1 becomes current, S2 waits as the candidate and S3 is turned away. Authorizing S2 then retires
// S1.
TEST_F(InternetServiceSessions, AHostKeepsOneCandidateThatTakesOverOnceAuthorized) {
    host();
    goOnline();
    FakeSocketRecord& socket = sockets_.last();
    const PeerDevice first;
    const PeerDevice second;
    const QString nonce = randomText();
    // The peer is its own offerer, which puts this side in the host role.
    socket.deliver(sessionMessage(QStringLiteral("S1"), first, first.id(), randomText(), nonce));
    ASSERT_EQ(peers_.made.size(), 1U);
    ASSERT_EQ(links_.size(), 1U);
    EXPECT_FALSE(peers_.made[0]->configuration.offerer);
    EXPECT_TRUE(peers_.made[0]->started);
    EXPECT_EQ(internet_->route(), QStringLiteral("Establishing a direct connection…"));
    EXPECT_EQ(links_[0]->authorizationScope, QStringLiteral("S1"));
    EXPECT_EQ(links_[0]->expectedRemoteSessionID, QStringLiteral("S1"));
    EXPECT_EQ(links_[0]->expectedRemoteNonce, nonce);
    EXPECT_EQ(links_[0]->expectedRemotePeerID, first.id());
    EXPECT_TRUE(links_[0]->usesByteTransport());

    socket.deliver(sessionMessage(QStringLiteral("S2"), second, second.id(), randomText(), randomText()));
    ASSERT_EQ(links_.size(), 2U);
    EXPECT_EQ(internet_->sessionId(), QStringLiteral("S1"));
    EXPECT_EQ(internet_->candidateSessionIds(), QStringList{QStringLiteral("S2")});

    // A second offer while a candidate waits is refused at once and leaves the candidate alone.
    socket.deliver(sessionMessage(QStringLiteral("S3"), first, first.id(), randomText(), randomText()));
    // The refusal comes before a link is made, so the count stays at two.
    EXPECT_EQ(links_.size(), 2U);
    EXPECT_EQ(disconnects(), QStringList{QStringLiteral("S3")});
    EXPECT_EQ(internet_->candidateSessionIds(), QStringList{QStringLiteral("S2")});

    // Stands in for the link's own report. The switch is expected on return, without waiting for
    // the event loop.
    links_[1]->didAuthorize();
    EXPECT_EQ(internet_->sessionId(), QStringLiteral("S2"));
    EXPECT_TRUE(internet_->candidateSessionIds().isEmpty());
    // Just short of the 0.15 seconds the old session gets; the next step of 0.01 reaches them.
    clock_->advance(0.14);
    EXPECT_FALSE(peers_.made[0]->isClosed);
    clock_->advance(0.01);
    EXPECT_TRUE(peers_.made[0]->isClosed);
    // S3 was refused at once, while S1 is announced only when its retirement runs, hence this
    // order.
    EXPECT_EQ(disconnects(), (QStringList{QStringLiteral("S3"), QStringLiteral("S1")}));
    // The service has confirmed neither end, so both are still in the journal.
    EXPECT_EQ(defaults_->stringListValue(*internet_->endJournalKey()),
              (QStringList{QStringLiteral("S3"), QStringLiteral("S1")}));
    // The adopted session is no longer subject to the candidate deadline.
    clock_->advance(200);
    // 200 seconds exceed the 120 a candidate is given, so a deadline left running would have
    // closed S2 by now.
    EXPECT_FALSE(peers_.made[1]->isClosed);
    EXPECT_EQ(internet_->sessionId(), QStringLiteral("S2"));
}

TEST_F(InternetServiceSessions, AnUnauthorizedCandidateIsDroppedAfterTwoMinutes) {
    host();
    goOnline();
    const PeerDevice peer;
    sockets_.last().deliver(
        sessionMessage(QStringLiteral("S1"), peer, peer.id(), randomText(), randomText()));
    // The same device may offer the second session too: the rule looks at the roles and at waiting
    // candidates, not at who the peer is.
    sockets_.last().deliver(
        sessionMessage(QStringLiteral("S2"), peer, peer.id(), randomText(), randomText()));
    // The two steps add up to exactly 120 seconds, and the candidate must survive the first.
    // Nothing authorizes S2 here.
    clock_->advance(119.9);
    EXPECT_FALSE(peers_.made[1]->isClosed);
    clock_->advance(0.1);
    EXPECT_TRUE(peers_.made[1]->isClosed);
    EXPECT_EQ(disconnects(), QStringList{QStringLiteral("S2")});
    // Only the candidate is subject to the deadline; the current session was never authorized
    // either and still stays.
    EXPECT_EQ(internet_->sessionId(), QStringLiteral("S1"));
    EXPECT_FALSE(peers_.made[0]->isClosed);
}

TEST_F(InternetServiceSessions, AHostThatCannotServeEndsTheSession) {
    // Returning false declines the link, which ends the session just as a missing handler does.
    internet_->onIncoming = [](std::shared_ptr<TolmConnection>) { return false; };
    goOnline();
    const PeerDevice peer;
    sockets_.last().deliver(
        sessionMessage(QStringLiteral("S1"), peer, peer.id(), randomText(), randomText()));
    // The peer session is created before the handler is asked, so one exists and has to be closed
    // again.
    ASSERT_EQ(peers_.made.size(), 1U);
    EXPECT_TRUE(peers_.made[0]->isClosed);
    EXPECT_FALSE(internet_->sessionId().has_value());
    EXPECT_EQ(internet_->route(), QString());
    EXPECT_EQ(disconnects(), QStringList{QStringLiteral("S1")});
    EXPECT_EQ(eventsNamed(QStringLiteral("connection.host_not_ready")).size(), 1U);
}

// Separates two reactions: a malformed announcement is recorded and the socket stays, while a
// well-formed one that contradicts itself about the peer costs the connection.
TEST_F(InternetServiceSessions, InvalidAnnouncementsAreIgnoredAndMismatchesDropTheSocket) {
    host();
    goOnline();
    const PeerDevice peer;
    const PeerDevice stranger;
    const auto announcement = [&] {
        return sessionMessage(QStringLiteral("S1"), peer, peer.id(), randomText(), randomText());
    };
    // Each change spoils one field of an otherwise valid announcement, and the text names the case
    // when an expectation fails.
    struct Case {
        std::function<void(nlohmann::json&)> change;
        const char* why;
    };
    // randomText gives 32 bytes unless told otherwise, so the secret of 31 is just one byte short.
    // The foreign key is valid in itself but does not hash to the announced peer id.
    const Case ignored[] = {
        {[](nlohmann::json& m) { m.erase("remoteSessionId"); }, "no remote session"},
        {[](nlohmann::json& m) { m["remoteSessionId"] = "S9"; }, "another remote session"},
        {[&](nlohmann::json& m) { m["peerKey"] = stranger.publicKey(); }, "a key of another device"},
        {[](nlohmann::json& m) { m["secret"] = randomText(31); }, "a 31-byte secret"},
        {[](nlohmann::json& m) { m["connectionNonce"] = "not base64!"; }, "an undecodable nonce"},
        {[](nlohmann::json& m) { m["iceServers"] = nlohmann::json::array({"stun:x"}); },
         "servers not objects"},
        {[](nlohmann::json& m) { m.erase("offerer"); }, "no offerer"},
    };
    for (const Case& c : ignored) {
        // Built anew for each case so that changes do not add up. The id S1 can be used again
        // because none of these announcements leads to a session.
        nlohmann::json message = announcement();
        c.change(message);
        // The events accumulate over the loop, so each case is measured by its increase.
        const std::size_t before = eventsNamed(QStringLiteral("signaling.session_ignored")).size();
        sockets_.last().deliver(message);
        EXPECT_EQ(eventsNamed(QStringLiteral("signaling.session_ignored")).size(), before + 1) << c.why;
        EXPECT_TRUE(peers_.made.empty()) << c.why;
        EXPECT_FALSE(sockets_.last().closed) << c.why;
    }

    // An offer that names this device as offerer, with nothing asked for: recorded, ignored.
    nlohmann::json unasked = announcement();
    // Our own id as offerer selects the controller role, and without a stored permit startSession
    // only records the offer.
    unasked["offerer"] = ownId();
    sockets_.last().deliver(unasked);
    EXPECT_TRUE(peers_.made.empty());
    EXPECT_FALSE(sockets_.last().closed);
    EXPECT_TRUE(internet_->online());

    // A host offer from a device other than the one announced as offerer.
    nlohmann::json foreign = announcement();
    // Kept for the end because this mismatch closes the socket the earlier cases depend on.
    foreign["offerer"] = stranger.id();
    sockets_.last().deliver(foreign);
    EXPECT_TRUE(peers_.made.empty());
    EXPECT_TRUE(sockets_.last().closed);
    EXPECT_FALSE(internet_->online());
}

// Walks one request through refusal, an offline start, a contradicting session and success, and
// counts the callbacks at each stage.
TEST_F(InternetServiceSessions, AControllersRequestEndsInExactlyOneOutcome) {
    const PeerDevice hostDevice;
    std::vector<QString> failures;
    std::vector<std::shared_ptr<TolmConnection>> connected;
    const auto onConnected = [&](std::shared_ptr<TolmConnection> link) {
        connected.push_back(std::move(link));
    };
    const auto onError = [&](const QString& text) { failures.push_back(text); };

    // Everything but the route fits this device, so the route alone causes the refusal.
    RemotePermit lan = permitFor(hostDevice, QStringLiteral("S0"), randomText());
    lan.route = QStringLiteral("lan");
    internet_->requestConnection(lan, std::nullopt, onConnected, nullptr, onError);
    EXPECT_EQ(failures, std::vector<QString>{
                            QStringLiteral("This connection authorization does not belong to this device.")});
    // The refusal comes before the service is switched on, so no socket is ever made.
    EXPECT_TRUE(sockets_.made.empty());
    failures.clear();

    // Asked while offline: "connect" goes out with the welcome.
    const QString nonce = randomText();
    const QString secret = randomText();
    RemotePermit permit = permitFor(hostDevice, QStringLiteral("S1"), nonce);
    // With the secret in the permit, an announcement carrying another one contradicts the request.
    permit.signalingSecret = secret;
    internet_->requestConnection(permit, QStringLiteral("S0"), onConnected, nullptr, onError);
    ASSERT_EQ(sockets_.made.size(), 1U);
    // The socket exists but no welcome has arrived, so the request has to wait.
    EXPECT_TRUE(sockets_.last().sentOfType("connect").empty());
    answerHandshake();
    const auto connects = sockets_.last().sentOfType("connect");
    ASSERT_EQ(connects.size(), 1U);
    // The whole message is compared, so an additional field would fail as well.
    EXPECT_EQ(connects[0],
              (nlohmann::json{{"type", "connect"}, {"remoteSessionId", "S1"}, {"replacingSessionId", "S0"}}));

    // A session that contradicts the request drops the socket; the request stays and is asked again.
    nlohmann::json wrongSecret =
        sessionMessage(QStringLiteral("S1"), hostDevice, ownId(), randomText(), nonce);
    // Session, host, key and nonce all match the permit; only the freshly drawn secret differs, so
    // this reaches the last of the comparisons.
    sockets_.last().deliver(wrongSecret);
    EXPECT_TRUE(sockets_.last().closed);
    EXPECT_TRUE(internet_->hasPendingRequest());
    // Gives the service time to reconnect. The handshake that follows is answered on the new
    // socket.
    clock_->advance(2);
    answerHandshake();
    // Counts the new socket alone: the kept request is sent once more, and only once.
    EXPECT_EQ(sockets_.last().sentOfType("connect").size(), 1U);

    sockets_.last().deliver(sessionMessage(QStringLiteral("S1"), hostDevice, ownId(), secret, nonce));
    ASSERT_EQ(connected.size(), 1U);
    ASSERT_EQ(peers_.made.size(), 1U);
    EXPECT_TRUE(peers_.made[0]->configuration.offerer);
    EXPECT_EQ(connected[0]->expectedRemotePeerID, hostDevice.id());
    // The request is settled as soon as the link has been handed over.
    EXPECT_FALSE(internet_->hasPendingRequest());
    // Goes well past the 60 second limit; a timer left running would report a failure after the
    // success.
    clock_->advance(120);
    EXPECT_TRUE(failures.empty());
}

TEST_F(InternetServiceSessions, ARequestWithoutASessionTimesOutOnce) {
    const PeerDevice hostDevice;
    std::vector<QString> failures;
    // The connected callback fails the test if it ever runs, since no session is announced.
    internet_->requestConnection(
        permitFor(hostDevice, QStringLiteral("S1"), randomText()), std::nullopt,
        [](std::shared_ptr<TolmConnection>) { ADD_FAILURE() << "connected"; }, nullptr,
        [&](const QString& text) { failures.push_back(text); });
    answerHandshake();
    // The handshake does not move the clock, so the time still counts from the request: 59.9
    // seconds are too early, and 0.2 more make 60.1.
    clock_->advance(59.9);
    EXPECT_TRUE(failures.empty());
    clock_->advance(0.2);
    const QString timedOut =
        QStringLiteral("Connection timed out. Check that remote control is enabled on the computer.");
    EXPECT_EQ(failures, std::vector<QString>{timedOut});
    EXPECT_EQ(internet_->errorText(), timedOut);
    // Once reported, the failure must not come a second time.
    clock_->advance(120);
    EXPECT_EQ(failures.size(), 1U);
}

// While a request is pending an error settles it through exactly one callback. With no request,
// only the error text changes.
TEST_F(InternetServiceSessions, ServiceErrorsReachTheRightPlace) {
    const PeerDevice hostDevice;
    struct Case {
        nlohmann::json error;
        const char* failure;  // nullptr: the busy callback gets the replacing session
    };
    const QString busySession = QStringLiteral("6f9619ff-8b86-d011-b42d-00c04fc964ff");
    // A busy answer goes to the busy callback only if it names the replacing session by a proper
    // UUID; with "not-a-uuid" it is an ordinary failure. The last case has an unknown code and no
    // session id, and still ends the request with a general sentence.
    const Case cases[] = {
        {{{"type", "error"}, {"code", "peer-offline"}, {"sessionId", "S1"}},
         "This computer is offline. Enable remote control on it and try again."},
        {{{"type", "error"},
          {"code", "peer-busy"},
          {"sessionId", "S1"},
          {"replacingSessionId", "not-a-uuid"}},
         "This computer already has a remote connection."},
        {{{"type", "error"}, {"code", "peer-busy"}, {"sessionId", "S1"}, {"replacingSessionId", busySession}},
         nullptr},
        {{{"type", "error"}, {"code", "something-new"}},
         "The coordination service could not complete this request."},
    };
    for (const Case& c : cases) {
        std::vector<QString> failures;
        std::vector<QString> busy;
        internet_->requestConnection(
            permitFor(hostDevice, QStringLiteral("S1"), randomText()), std::nullopt, nullptr,
            [&](const QString& id) { busy.push_back(id); },
            [&](const QString& text) { failures.push_back(text); });
        // The first round has to connect; later rounds can use the connection again, as these
        // errors do not close it.
        if (!internet_->online()) {
            answerHandshake();
        }
        sockets_.last().deliver(c.error);
        if (c.failure != nullptr) {
            EXPECT_EQ(failures, std::vector<QString>{QString::fromUtf8(c.failure)}) << c.error.dump();
            EXPECT_TRUE(busy.empty());
        } else {
            EXPECT_EQ(busy, std::vector<QString>{busySession});
            EXPECT_TRUE(failures.empty());
        }
        // Whichever callback ran, nothing is left pending, so the next round starts from a settled
        // state.
        EXPECT_FALSE(internet_->hasPendingRequest());
    }

    // Idle: an error for no session matters only with the connection scope; others set `error`.
    internet_->endAllSessions();
    // The same code is sent twice and only the scope differs: without it the general sentence
    // appears, with it the one about too many attempts.
    sockets_.last().deliver({{"type", "error"}, {"code", "rate-limited"}});
    EXPECT_EQ(internet_->errorText(),
              QString::fromUtf8("The coordination service could not complete this request."));
    sockets_.last().deliver({{"type", "error"}, {"code", "rate-limited"}, {"scope", "connection"}});
    EXPECT_EQ(internet_->errorText(), QStringLiteral("Too many attempts. Please try again."));
}

TEST_F(InternetServiceSessions, SignalsAreAuthenticatedBothWays) {
    host();
    goOnline();
    const PeerDevice peer;
    const QString secretText = randomText();
    // The announcement carries the secret as text, while the tags are computed with the decoded
    // bytes.
    const QByteArray secret = *internet_pair::base64URLDecoded(secretText);
    sockets_.last().deliver(sessionMessage(QStringLiteral("S1"), peer, peer.id(), secretText, randomText()));
    ASSERT_EQ(peers_.made.size(), 1U);
    const std::shared_ptr<FakeInternetPeerSession> session = peers_.made[0];

    const nlohmann::json offer = {{"type", "offer"}, {"sdp", "v=0"}};
    sockets_.last().deliver(signalFrom(peer, QStringLiteral("S1"), QStringLiteral("offer"), offer, secret));
    ASSERT_EQ(session->remoteSignals.size(), 1U);
    EXPECT_EQ(session->remoteSignals[0].first, QStringLiteral("offer"));
    EXPECT_EQ(session->remoteSignals[0].second, offer);

    // What this side sends verifies on the peer, which puts itself as receiver.
    const nlohmann::json answer = {{"type", "answer"}, {"sdp", "v=0 answer"}};
    // Calls the handler that installCallbacks put on the fake, just as a real peer session would
    // when it has an answer.
    session->sendSignal(QStringLiteral("answer"), answer);
    const auto sent = sockets_.last().sentOfType("signal");
    ASSERT_EQ(sent.size(), 1U);
    const QString payload = sent[0]["payload"].get<QString>();
    // Sender and receiver are swapped compared with signalFrom: this device comes first.
    // Verification with the same secret shows that both sides build the same authenticated data.
    EXPECT_TRUE(internet_pair::verifySignalMAC(
        sent[0]["mac"].get<QString>(),
        internet_pair::signalAuthenticationData(QStringLiteral("S1"), ownId(), peer.id(),
                                                QStringLiteral("answer"), payload),
        secret));
    EXPECT_EQ(json::parse(*internet_pair::base64URLDecoded(payload)), answer);

    // A signal for no known session changes nothing.
    sockets_.last().deliver(signalFrom(peer, QStringLiteral("S9"), QStringLiteral("offer"), offer, secret));
    // An unknown session id is only recorded. It must not cost the running session S1 anything.
    EXPECT_EQ(eventsNamed(QStringLiteral("signaling.signal_no_session")).size(), 1U);
    EXPECT_FALSE(session->isClosed);

    struct Case {
        std::function<void(nlohmann::json&)> change;
        const char* why;
    };
    const PeerDevice stranger;
    // Most of these changes alter a signal after it was signed, so the tag no longer fits. Two
    // sign again: one with a wrong secret, one with the right secret over a broken payload.
    const Case tampered[] = {
        {[&](nlohmann::json& m) { m["from"] = stranger.id(); }, "from another device"},
        {[&](nlohmann::json& m) {
             // The wrong secret has the usual length of 32 bytes, so the difference in content is
             // what must be noticed.
             m = signalFrom(peer, QStringLiteral("S1"), QStringLiteral("offer"), offer, QByteArray(32, 'x'));
         },
         "another secret"},
        {[](nlohmann::json& m) { m["payload"] = internet_pair::base64URLEncoded("{}"); }, "another payload"},
        {[](nlohmann::json& m) { m["kind"] = "candidate"; }, "another kind"},
        {[](nlohmann::json& m) { m.erase("mac"); }, "no tag"},
        // Signed by the peer, so only this session ends: the socket serves the others.
        {[&](nlohmann::json& m) {
             // The JSON is cut off but its tag is correct, so it passes authentication and fails
             // only when the payload is parsed.
             const QString broken = internet_pair::base64URLEncoded("{\"sdp\":");
             m["payload"] = broken;
             m["mac"] = internet_pair::signalMAC(
                 internet_pair::signalAuthenticationData(m["sessionId"].get<QString>(), peer.id(), ownId(),
                                                         QStringLiteral("offer"), broken),
                 secret);
         },
         "a signed payload that is not JSON"},
    };
    for (const Case& c : tampered) {
        // The session of the round before has to go first. Otherwise the new offer would wait as a
        // candidate and sessionId() would still name the old one.
        internet_->endAllSessions();
        // The case text makes the id different in every round.
        sockets_.last().deliver(sessionMessage(QStringLiteral("S1-") + QString::fromUtf8(c.why), peer,
                                               peer.id(), secretText, randomText()));
        const std::shared_ptr<FakeInternetPeerSession> current = peers_.made.back();
        nlohmann::json message =
            signalFrom(peer, *internet_->sessionId(), QStringLiteral("offer"), offer, secret);
        c.change(message);
        // The wrong-secret case replaces the whole message with one for S1. Without the current id
        // it would count as a signal for an unknown session and never reach the check under test.
        message["sessionId"] = *internet_->sessionId();
        sockets_.last().deliver(message);
        // The session is closed with a reason and the payload is never passed on, yet the socket
        // stays open for other sessions.
        EXPECT_EQ(current->closeReason, QStringLiteral("Peer authentication failed.")) << c.why;
        EXPECT_TRUE(current->remoteSignals.empty()) << c.why;
        EXPECT_FALSE(sockets_.last().closed) << c.why;
    }
}

TEST_F(InternetServiceSessions, EndsReachTheJournalUntilTheServiceConfirmsThem) {
    host();
    goOnline();
    const PeerDevice peer;
    sockets_.last().deliver(
        sessionMessage(QStringLiteral("S1"), peer, peer.id(), randomText(), randomText()));
    const std::shared_ptr<FakeInternetPeerSession> first = peers_.made[0];

    // The peer only lost its signalling connection: the session goes on.
    sockets_.last().deliver(
        {{"type", "session-ended"}, {"sessionId", "S1"}, {"reason", "signaling-offline"}});
    EXPECT_FALSE(first->isClosed);

    // Switched off mid-session: nothing is sent, the end is journaled and told after the next welcome.
    internet_->disable();
    // Switching off closes the peer session at once, even though the end cannot be announced any
    // more.
    EXPECT_TRUE(first->isClosed);
    EXPECT_TRUE(disconnects().isEmpty());
    EXPECT_EQ(defaults_->stringListValue(*internet_->endJournalKey()), QStringList{QStringLiteral("S1")});
    // The count is taken while switched off, so it can be shown that going online makes exactly
    // one new socket.
    const std::size_t before = sockets_.made.size();
    goOnline();
    ASSERT_EQ(sockets_.made.size(), before + 1);
    EXPECT_EQ(disconnects(), QStringList{QStringLiteral("S1")});

    // A new service (a restart) reads the journal and tells the service again.
    internet_.reset();
    internet_ = makeService();
    // The handler belonged to the destroyed service, so the new one needs its own to accept S2
    // later.
    host();
    goOnline();
    // S1 appears once for each welcome since it ended, on two different sockets: telling the
    // service does not remove an entry.
    EXPECT_EQ(disconnects(), (QStringList{QStringLiteral("S1"), QStringLiteral("S1")}));
    // Only this confirmation takes the id out of the journal.
    sockets_.last().deliver({{"type", "session-ended"}, {"sessionId", "S1"}, {"reason", "disconnected"}});
    EXPECT_TRUE(defaults_->stringListValue(*internet_->endJournalKey()).isEmpty());

    // Ended by the service: closed with its sentence; the route clears.
    sockets_.last().deliver(
        sessionMessage(QStringLiteral("S2"), peer, peer.id(), randomText(), randomText()));
    const std::shared_ptr<FakeInternetPeerSession> second = peers_.made.back();
    sockets_.last().deliver(
        {{"type", "session-ended"}, {"sessionId", "S2"}, {"reason", "peer-disconnected"}});
    // Unlike the loss of the peer's signalling connection above, this reason ends the session, and
    // the peer session is given a readable sentence.
    EXPECT_EQ(second->closeReason, QStringLiteral("This remote connection has ended."));
    EXPECT_EQ(internet_->route(), QString());
    EXPECT_FALSE(internet_->sessionId().has_value());
}

TEST_F(InternetServiceSessions, TheJournalKeepsOnlyTheNewestEnds) {
    // A service that never confirms an end must not make the journal grow without bound.
    EXPECT_EQ(InternetService::kJournalLimit, 512);
    internet_.reset();
    // A small limit keeps the test short; the normal one is checked above by its value.
    internet_ = makeService(8);
    host();
    goOnline();
    const PeerDevice peer;
    // Eighteen sessions H0 to H17 are ended one after another without any confirmation. With room
    // for eight, H0 to H9 fall out and H10 to H17 remain, oldest first.
    for (int i = 0; i < 18; ++i) {
        sockets_.last().deliver(
            sessionMessage(QStringLiteral("H%1").arg(i), peer, peer.id(), randomText(), randomText()));
        internet_->endAllSessions();
    }
    const QStringList journal = defaults_->stringListValue(*internet_->endJournalKey());
    EXPECT_EQ(journal, (QStringList{"H10", "H11", "H12", "H13", "H14", "H15", "H16", "H17"}));
    // A restart reads no more than the limit either.
    defaults_->setStringList(*internet_->endJournalKey(), journal + QStringList{"X1", "X2"});
    internet_.reset();
    internet_ = makeService(8);
    goOnline();
    EXPECT_EQ(internet_->endedSessions(),
              (QStringList{"H12", "H13", "H14", "H15", "H16", "H17", "X1", "X2"}));
}

TEST_F(InternetServiceSessions, TheControllerRefreshesIceServersBeforeTheyExpire) {
    const PeerDevice hostDevice;
    struct Case {
        double expiresIn;
        double refreshAfter;
    };
    // 600 seconds less the margin of 120 give 480. For 90 the margin would put the refresh in the
    // past, so the minimum of 60 applies.
    const Case cases[] = {{600, 480}, {90, 60}};
    int round = 0;
    for (const Case& c : cases) {
        const QString id = QStringLiteral("S%1").arg(++round);
        const QString nonce = randomText();
        internet_->requestConnection(
            permitFor(hostDevice, id, nonce), std::nullopt, [](std::shared_ptr<TolmConnection>) {}, nullptr,
            nullptr);
        if (!internet_->online()) {
            answerHandshake();
        }
        nlohmann::json session = sessionMessage(id, hostDevice, ownId(), randomText(), nonce);
        // Taken from the manual clock, as the service computes the delay from the same clock.
        session["expiresAt"] = static_cast<double>(clock_->now().toMSecsSinceEpoch()) / 1000.0 + c.expiresIn;
        sockets_.last().deliver(session);
        // Both rounds share one socket, so requests already sent in the first have to be left out
        // of the count.
        const std::size_t before = sockets_.last().sentOfType("ice").size();
        // Stops one second early, at 479 or 59. The next step of 1.5 passes the moment by half a
        // second, which leaves room for rounding.
        clock_->advance(c.refreshAfter - 1);
        EXPECT_EQ(sockets_.last().sentOfType("ice").size(), before) << c.expiresIn;
        clock_->advance(1.5);
        ASSERT_EQ(sockets_.last().sentOfType("ice").size(), before + 1) << c.expiresIn;
        EXPECT_EQ(sockets_.last().sentOfType("ice").back()["sessionId"], id.toStdString());
    }
    // The service's answer replaces the servers and schedules the next refresh.
    sockets_.last().deliver({{"type", "ice"},
                             {"sessionId", "S2"},
                             {"iceServers", nlohmann::json::array({{{"urls", {"stun:127.0.0.1:3478"}}}})}});
    // S2 is the session of the second round and the last one made, so the new servers must arrive
    // there.
    ASSERT_EQ(peers_.made.back()->iceUpdates.size(), 1U);

    // The host never asks.
    internet_->endAllSessions();
    host();
    const PeerDevice controller;
    nlohmann::json hosted =
        sessionMessage(QStringLiteral("H1"), controller, controller.id(), randomText(), randomText());
    // A controller would ask after 60 seconds with this expiry. The hour below shows that in the
    // host role no refresh is scheduled at all.
    hosted["expiresAt"] = static_cast<double>(clock_->now().toMSecsSinceEpoch()) / 1000.0 + 90;
    const std::size_t before = sockets_.last().sentOfType("ice").size();
    sockets_.last().deliver(hosted);
    clock_->advance(3600);
    EXPECT_EQ(sockets_.last().sentOfType("ice").size(), before);
}

// Covers both directions: channels opened through the link of the current session, and channels
// offered by a peer session.
TEST_F(InternetServiceSessions, AudioSideChannelsBelongToTheCurrentSessionOnly) {
    host();
    std::vector<std::shared_ptr<TolmConnection>> audio;
    internet_->onIncomingAudio = [&](std::shared_ptr<TolmConnection> link) {
        audio.push_back(std::move(link));
    };
    goOnline();
    const PeerDevice peer;
    sockets_.last().deliver(
        sessionMessage(QStringLiteral("S1"), peer, peer.id(), randomText(), randomText()));
    const std::shared_ptr<FakeInternetPeerSession> session = peers_.made[0];
    ASSERT_TRUE(links_[0]->makeAudioConnection);
    // The fake session exists but is not established yet, so the request ends before a pipe is
    // asked for.
    EXPECT_EQ(links_[0]->makeAudioConnection(), nullptr) << "before the channel opened";
    session->isEstablished = true;
    const std::shared_ptr<TolmConnection> opened = links_[0]->makeAudioConnection();
    ASSERT_NE(opened, nullptr);
    // Exactly one pipe was opened, which shows that the earlier attempt did not reach the peer
    // session.
    EXPECT_EQ(session->audioPipes.size(), 1U);
    session->refuseAudio = true;
    EXPECT_EQ(links_[0]->makeAudioConnection(), nullptr) << "refused by the peer connection";

    const auto incoming = std::make_shared<FakeBytePipe>();
    // S1 is current here, so its offered channel goes on to the audio handler.
    session->onAudio(TolmConnection::make(incoming));
    EXPECT_EQ(audio.size(), 1U);

    // A session that is no longer current has its offered channel cancelled.
    sockets_.last().deliver(
        sessionMessage(QStringLiteral("S2"), peer, peer.id(), randomText(), randomText()));
    // S2 waits as a candidate and S1 remains current, so a channel from S2 must not reach the
    // handler.
    const std::shared_ptr<FakeInternetPeerSession> candidate = peers_.made[1];
    const auto stale = std::make_shared<FakeBytePipe>();
    const std::shared_ptr<TolmConnection> staleLink = TolmConnection::make(stale);
    candidate->onAudio(staleLink);
    EXPECT_EQ(audio.size(), 1U);
    // Polled, because the cancelled link need not have closed its pipe by the time onAudio
    // returns.
    EXPECT_TRUE(::brimvale::testing::waitUntil([&stale] { return stale->closed.load(); }));

    session->close(std::nullopt);
    EXPECT_EQ(links_[0]->makeAudioConnection(), nullptr) << "after the session closed";
}

}  // namespace
}  // namespace brimvale::internet_test
