#include "link/internet/webrtc_session.h"

#include "link/connection/tolm_connection.h"
#include "platform/dispatch/network_thread.h"
#include "platform/webrtc/fake_peer_connection.h"
#include "testing/support/wait_until.h"

#include <gtest/gtest.h>

#include <mutex>

namespace brimvale {
namespace {

using testing::waitUntil;

const QString kWebRtcSession = QStringLiteral("6F9619FF-8B86-D011-B42D-00C04FC964FF");

std::vector<QString> eventNames(const ConnectionDiagnostics& recorder) {
    std::vector<QString> names;
    if (recorder.recording()) {
        for (const auto& event : recorder.recording()->events) {
            names.push_back(event.name);
        }
    }
    return names;
}

std::optional<ConnectionDiagnostics::Fields> lastEvent(const ConnectionDiagnostics& recorder,
                                                       const QString& name) {
    std::optional<ConnectionDiagnostics::Fields> found;
    if (recorder.recording()) {
        for (const auto& event : recorder.recording()->events) {
            if (event.name == name) {
                found = event.fields;
            }
        }
    }
    return found;
}

std::size_t count(const ConnectionDiagnostics& recorder, const QString& name) {
    const auto names = eventNames(recorder);
    return static_cast<std::size_t>(std::count(names.begin(), names.end(), name));
}

// The link over a session's main pipe, with what it reports.
struct Link {
    std::shared_ptr<TolmConnection> connection;
    std::mutex lock;
    std::vector<TolmPacket> packets;
    std::optional<std::optional<QString>> closeReason;
    bool ready = false;

    explicit Link(const std::shared_ptr<TolmByteTransport>& pipe) : connection(TolmConnection::make(pipe)) {
        connection->onReady = [this] {
            const std::scoped_lock guard(lock);
            ready = true;
        };
        connection->onPacket = [this](const TolmPacket& packet) {
            const std::scoped_lock guard(lock);
            packets.push_back(packet);
        };
        connection->onClose = [this](const std::optional<QString>& reason) {
            const std::scoped_lock guard(lock);
            closeReason = reason;
        };
        connection->start();
    }
    // The cancel closes on the network thread and calls onClose, which uses this object.
    ~Link() {
        connection->cancel();
        NetworkThread::instance().waitForPosted();
    }

    bool isReady() {
        const std::scoped_lock guard(lock);
        return ready;
    }
    std::optional<std::optional<QString>> closed() {
        const std::scoped_lock guard(lock);
        return closeReason;
    }
};

struct Side {
    std::shared_ptr<WebRTCSession> session;
    int closedCalls = 0;
    std::vector<QString> routes;
    std::vector<std::pair<QString, nlohmann::json>> signals;
};

struct SessionFixture {
    ConnectionDiagnostics recorder{std::nullopt};
    std::shared_ptr<FakePeerConnectionFactory> factory = std::make_shared<FakePeerConnectionFactory>();

    SessionFixture() { recorder.start(); }

    Side make(bool offerer, bool allowRelay = false,
              std::chrono::milliseconds deadline = std::chrono::seconds(60)) {
        Side side;
        WebRTCSession::Configuration configuration;
        configuration.offerer = offerer;
        configuration.allowRelay = allowRelay;
        configuration.sessionId = kWebRtcSession;
        WebRTCSession::Options options;
        options.factory = factory;
        options.connectDeadline = deadline;
        side.session = WebRTCSession::make(configuration, recorder, options);
        return side;
    }
};

// Every signal of one side goes straight to the other.
void wire(Side& from, Side& to) {
    from.session->sendSignal = [&from, &to](const QString& kind, const nlohmann::json& payload) {
        from.signals.emplace_back(kind, payload);
        to.session->handleRemoteSignal(kind, payload);
    };
    from.session->onClosed = [&from] { ++from.closedCalls; };
    from.session->onRoute = [&from](const QString& route) { from.routes.push_back(route); };
}

TEST(WebRTCSession, OpensTheMainChannelAndCarriesPacketsBothWays) {
    SessionFixture fixture;
    Side controller = fixture.make(true);
    Side host = fixture.make(false);
    wire(controller, host);
    wire(host, controller);
    Link controllerLink(controller.session->mainPipe());
    Link hostLink(host.session->mainPipe());
    controller.session->start();
    host.session->start();

    ASSERT_TRUE(waitUntil([&] { return controllerLink.isReady() && hostLink.isReady(); }));
    ASSERT_TRUE(waitUntil([&] { return controller.session->established() && host.session->established(); }));
    controllerLink.connection->sendControl(QByteArrayLiteral(R"({"type":"hello"})"));
    hostLink.connection->sendControl(QByteArrayLiteral(R"({"type":"welcome"})"));
    ASSERT_TRUE(waitUntil([&] {
        const std::scoped_lock a(controllerLink.lock), b(hostLink.lock);
        return controllerLink.packets.size() == 1 && hostLink.packets.size() == 1;
    }));
    EXPECT_EQ(hostLink.packets[0].payload, QByteArrayLiteral(R"({"type":"hello"})"));
    EXPECT_EQ(controllerLink.packets[0].payload, QByteArrayLiteral(R"({"type":"welcome"})"));

    // The offer went first, then the candidate gathered while it was being made.
    ASSERT_GE(controller.signals.size(), 2u);
    EXPECT_EQ(controller.signals[0].first, QStringLiteral("offer"));
    EXPECT_EQ(controller.signals[0].second["type"], "offer");
    EXPECT_EQ(controller.signals[1].first, QStringLiteral("candidate"));
    EXPECT_EQ(controller.signals[1].second["sdpMid"], "0");
    EXPECT_EQ(host.signals[0].first, QStringLiteral("answer"));
    EXPECT_TRUE(waitUntil([&] { return !controller.routes.empty(); }));
    EXPECT_EQ(controller.routes.front(), QStringLiteral("Direct P2P"));

    EXPECT_EQ(lastEvent(fixture.recorder, QStringLiteral("rtc.begin"))->at(QStringLiteral("timeoutSeconds")),
              QStringLiteral("60.0"));
    const auto created = lastEvent(fixture.recorder, QStringLiteral("rtc.created"));
    EXPECT_EQ(created->at(QStringLiteral("iceInactiveTimeoutMilliseconds")), QStringLiteral("60000"));
    EXPECT_EQ(count(fixture.recorder, QStringLiteral("rtc.data_channel_open")), 2u);
    EXPECT_EQ(lastEvent(fixture.recorder, QStringLiteral("rtc.connected_timeout_policy"))
                  ->at(QStringLiteral("iceInactiveTimeoutMilliseconds")),
              QStringLiteral("sdk-default"));

    controller.session->close(QStringLiteral("Ended here."));
    controller.session->close(QStringLiteral("Ended twice."));
    ASSERT_TRUE(waitUntil([&] { return controllerLink.closed().has_value(); }));
    EXPECT_EQ(*controllerLink.closed(), QStringLiteral("Ended here."));
    EXPECT_EQ(controller.closedCalls, 1);
    EXPECT_TRUE(waitUntil([&] { return host.session->closed(); })) << "the peer's channel closed with ours";
    EXPECT_EQ(host.closedCalls, 1);
}

TEST(WebRTCSession, ClosesOnADescriptionItCannotTake) {
    struct Case {
        bool offerer;
        const char* kind;
        nlohmann::json payload;
    };
    const Case cases[] = {
        {true, "offer", {{"sdp", "v=0"}}},     {false, "answer", {{"sdp", "v=0"}}},
        {false, "offer", {{"type", "offer"}}}, {false, "offer", {{"sdp", 5}}},
        {false, "pranswer", {{"sdp", "v=0"}}},
    };
    for (const auto& c : cases) {
        SessionFixture fixture;
        Side side = fixture.make(c.offerer);
        side.session->onClosed = [&side] { ++side.closedCalls; };
        Link link(side.session->mainPipe());
        side.session->start();
        side.session->handleRemoteSignal(QString::fromLatin1(c.kind), c.payload);
        EXPECT_TRUE(side.session->closed()) << c.kind;
        ASSERT_TRUE(waitUntil([&] { return link.closed().has_value(); }));
        EXPECT_EQ(*link.closed(), QStringLiteral("The connection response was invalid. Please reconnect."));
        EXPECT_EQ(side.closedCalls, 1);
    }
}

TEST(WebRTCSession, HoldsRemoteCandidatesUntilTheRemoteDescriptionAndDropsThe129th) {
    SessionFixture fixture;
    Side host = fixture.make(false);
    host.session->start();
    for (int i = 0; i < 129; ++i) {
        nlohmann::json candidate{
            {"candidate", "candidate:" + std::to_string(i) + " 1 udp 1 127.0.0.1 5000 typ host"},
            {"sdpMLineIndex", 0}};
        host.session->handleRemoteSignal(QStringLiteral("candidate"), candidate);
    }
    host.session->handleRemoteSignal(QStringLiteral("candidate"), {{"candidate", "candidate:x"}});
    host.session->handleRemoteSignal(QStringLiteral("candidate"),
                                     {{"candidate", "candidate:x"}, {"sdpMLineIndex", 4294967296LL}});
    EXPECT_EQ(count(fixture.recorder, QStringLiteral("rtc.remote_candidate_buffered")), 128u);
    EXPECT_EQ(count(fixture.recorder, QStringLiteral("rtc.remote_candidate_buffer_full")), 1u);
    EXPECT_EQ(count(fixture.recorder, QStringLiteral("rtc.remote_candidate_invalid")), 2u);
    EXPECT_FALSE(host.session->closed());

    host.session->handleRemoteSignal(QStringLiteral("offer"), {{"sdp", "v=0\r\ns=offer\r\n"}});
    ASSERT_TRUE(waitUntil(
        [&] { return count(fixture.recorder, QStringLiteral("rtc.remote_candidate_applied")) == 128; }));
    EXPECT_EQ(lastEvent(fixture.recorder, QStringLiteral("rtc.remote_description_applied"))
                  ->at(QStringLiteral("bufferedCandidates")),
              QStringLiteral("128"));
    const auto connection = fixture.factory->connections().front();
    const auto added = connection->addedCandidates();
    ASSERT_EQ(added.size(), 128u);
    EXPECT_TRUE(added.front().sdp.startsWith(QLatin1String("candidate:0 ")));
    EXPECT_TRUE(added.back().sdp.startsWith(QLatin1String("candidate:127 ")));
    EXPECT_FALSE(added.front().sdpMid.has_value());
    // The dropped one still counts. (The answer's own candidate may be counted locally by now.)
    EXPECT_TRUE(host.session->candidateSummary().endsWith(
        QLatin1String(" remote[host=129,srflx=0,prflx=0,relay=0] gatheringErrors=0")))
        << host.session->candidateSummary().toStdString();
}

TEST(WebRTCSession, GivesUpAtTheDeadlineWithATextFromWhatGatheringShowed) {
    struct Case {
        bool allowRelay;
        bool discoveryFailed;
        const char* text;
    };
    const Case cases[] = {
        {false, false,
         "This network may block direct connections. Try another network. Relay is unavailable."},
        {true, false, "Could not connect over this network. Check your connection and try again."},
        {true, true,
         "Could not discover a public network address. Check your network, firewall, or VPN settings and try "
         "again."},
    };
    for (const auto& c : cases) {
        SessionFixture fixture;
        Side side = fixture.make(true, c.allowRelay, std::chrono::milliseconds(50));
        Link link(side.session->mainPipe());
        if (c.discoveryFailed) {
            side.session->didFailToGatherIceCandidate(
                {701, QStringLiteral("stun:stun.example.net:3478"), QStringLiteral("192.0.2.1")});
        }
        side.session->start();
        ASSERT_TRUE(waitUntil([&] { return link.closed().has_value(); }));
        EXPECT_EQ(*link.closed(), QString::fromLatin1(c.text));
        EXPECT_EQ(count(fixture.recorder, QStringLiteral("rtc.timeout")), 1u);
        EXPECT_EQ(lastEvent(fixture.recorder, QStringLiteral("rtc.closed"))->at(QStringLiteral("hasError")),
                  QStringLiteral("true"));
    }
}

TEST(WebRTCSession, ClosesAtStartWhenNoConnectionCouldBeMade) {
    SessionFixture fixture;
    fixture.factory->failNextCreation();
    Side side = fixture.make(true);
    Link link(side.session->mainPipe());
    side.session->start();
    ASSERT_TRUE(waitUntil([&] { return link.closed().has_value(); }));
    EXPECT_EQ(*link.closed(), QStringLiteral("Could not initialize the internet connection."));
}

TEST(WebRTCSession, FailedIceAfterOpeningSaysTheConnectionWasInterrupted) {
    SessionFixture fixture;
    Side controller = fixture.make(true);
    Side host = fixture.make(false);
    wire(controller, host);
    wire(host, controller);
    Link controllerLink(controller.session->mainPipe());
    Link hostLink(host.session->mainPipe());
    controller.session->start();
    host.session->start();
    ASSERT_TRUE(waitUntil([&] { return controller.session->established(); }));
    controller.session->didChangeIceConnectionState(RtcIceConnectionState::disconnected);
    waitUntil([&] { return count(fixture.recorder, QStringLiteral("rtc.ice_state")) >= 4; });
    EXPECT_FALSE(controller.session->closed());
    controller.session->didChangeIceConnectionState(RtcIceConnectionState::failed);
    ASSERT_TRUE(waitUntil([&] { return controllerLink.closed().has_value(); }));
    EXPECT_EQ(
        *controllerLink.closed(),
        QStringLiteral("The network connection was interrupted. Choose this computer from your account to "
                       "reconnect."));
}

TEST(WebRTCSession, TheOfferingSideRefusesEveryChannelThePeerOpens) {
    SessionFixture fixture;
    Side controller = fixture.make(true);
    controller.session->start();
    auto offered = FakeDataChannel::make(QStringLiteral("brimvale"), RtcDataChannelState::open);
    controller.session->didOpenDataChannel(offered);
    ASSERT_TRUE(waitUntil([&] { return offered->closeCalls() == 1; }));
}

TEST(WebRTCSession, TheAnsweringSideTakesAtMostFourAudioChannelsAtOnce) {
    SessionFixture fixture;
    Side host = fixture.make(false);
    std::vector<std::shared_ptr<TolmConnection>> audioLinks;
    host.session->onAudio = [&audioLinks](std::shared_ptr<TolmConnection> link) {
        audioLinks.push_back(link);
    };
    host.session->start();
    std::vector<std::shared_ptr<FakeDataChannel>> channels;
    for (int i = 0; i < 5; ++i) {
        channels.push_back(
            FakeDataChannel::make(QStringLiteral("brimvale-audio"), RtcDataChannelState::open));
        host.session->didOpenDataChannel(channels.back());
    }
    auto stranger = FakeDataChannel::make(QStringLiteral("Brimvale"), RtcDataChannelState::open);
    host.session->didOpenDataChannel(stranger);
    ASSERT_TRUE(waitUntil([&] { return stranger->closeCalls() == 1; }));
    EXPECT_EQ(audioLinks.size(), 4u);
    EXPECT_EQ(channels[4]->closeCalls(), 1);
    EXPECT_EQ(host.session->audioPipeCount(), 4u);

    // One audio pipe ending on its own side makes room for the next channel.
    channels[0]->setState(RtcDataChannelState::closed);
    audioLinks[0]->start();
    ASSERT_TRUE(waitUntil([&] { return host.session->audioPipeCount() == 3; }));
    auto next = FakeDataChannel::make(QStringLiteral("brimvale-audio"), RtcDataChannelState::open);
    host.session->didOpenDataChannel(next);
    ASSERT_TRUE(waitUntil([&] { return host.session->audioPipeCount() == 4; }));
    EXPECT_EQ(next->closeCalls(), 0);
}

}  // namespace
}  // namespace brimvale
