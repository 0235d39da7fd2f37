// The computer-audio side channel end to end: SystemAudioHost and SystemAudioClient over real
// TLS on loopback keyed by the channel token, and over a real WebRTC data channel on 127.0.0.1.
#include "core/run_sync.h"
#include "core/user_defaults.h"
#include "link/connection/tolm_connection.h"
#include "link/internet/rtc_data_pipe.h"
#include "link/wire/tolm_message.h"
#include "media/manual_media_clock.h"
#include "media/media_task_count.h"
#include "media/remote_microphone_host.h"
#include "media/remote_microphone_output.h"
#include "link/wire/remote_microphone_wire.h"
#include "media/system_audio_client.h"
#include "media/system_audio_host.h"
#include "media/system_audio_player.h"
#include "platform/dispatch/network_thread.h"
#include "platform/net/tls_psk_network.h"
#include "platform/webrtc/loopback_peer_pair.h"
#include "testing/support/wait_until.h"

#include <QTemporaryDir>
#include <QUuid>

#include <gtest/gtest.h>

#include <mutex>

namespace brimvale {
namespace {

using testing::waitUntil;

// What the controller's player was given; main thread.
class RecordingPlayback : public SystemAudioPlayback {
public:
    // Keeps the payloads in order of arrival, so a test can compare both their content and their
    // sequence.
    void enqueue(const QByteArray& payload) override { packets.push_back(payload); }
    void stop() override { ++stops; }
    std::vector<QByteArray> packets;
    int stops = 0;
};

// A bare link to the channel, for the host's rules about what a controller sends.
class ChannelTestLink {
public:
    // The callbacks hold the shared state, not this object, so one that runs late still has valid
    // memory to write to. They are set before start(), so that no early event is missed.
    explicit ChannelTestLink(std::shared_ptr<TolmConnection> link) : link_(std::move(link)) {
        link_->onReady = [state = state_] {
            const std::scoped_lock guard(state->lock);
            state->ready = true;
        };
        link_->onPacket = [state = state_](const TolmPacket& packet) {
            const std::scoped_lock guard(state->lock);
            state->packets.push_back(packet);
        };
        link_->onClose = [state = state_](const std::optional<QString>&) {
            const std::scoped_lock guard(state->lock);
            state->closed = true;
        };
        link_->start();
    }
    // Cancelling comes first, so that the wait also covers whatever the cancel puts on the network
    // thread.
    ~ChannelTestLink() {
        link_->cancel();
        NetworkThread::instance().waitForPosted();
    }
    TolmConnection& link() { return *link_; }
    bool ready() const {
        const std::scoped_lock guard(state_->lock);
        return state_->ready;
    }
    bool closed() const {
        const std::scoped_lock guard(state_->lock);
        return state_->closed;
    }
    // Lists the types of the control packets in order of arrival. The lock is held for the whole
    // walk because onPacket may append to the same vector meanwhile.
    std::vector<QString> messageTypes() const {
        const std::scoped_lock guard(state_->lock);
        std::vector<QString> types;
        for (const TolmPacket& packet : state_->packets) {
            if (packet.kind == PacketKind::control) {
                types.push_back(TolmMessage::decoded(packet.payload).type);
            }
        }
        return types;
    }
    std::size_t count(QLatin1String type) const {
        const auto types = messageTypes();
        return static_cast<std::size_t>(std::count(types.begin(), types.end(), QString(type)));
    }
    // Audio travels on this channel as packets of kind video; the client's packet handler makes
    // the same distinction.
    std::vector<QByteArray> audio() const {
        const std::scoped_lock guard(state_->lock);
        std::vector<QByteArray> audio;
        for (const TolmPacket& packet : state_->packets) {
            if (packet.kind == PacketKind::video) {
                audio.push_back(packet.payload);
            }
        }
        return audio;
    }
    // Without a token argument the message carries no token at all, which is a different case from
    // an empty one; the refusal test sends both.
    void send(QLatin1String type, std::optional<QString> token = std::nullopt) {
        TolmMessage message{QString(type)};
        message.audioToken = std::move(token);
        link_->send(message);
    }

private:
    // Written by the link's callbacks and read by the test, so access goes through the lock.
    struct State {
        mutable std::mutex lock;
        bool ready = false;
        bool closed = false;
        std::vector<TolmPacket> packets;
    };
    std::shared_ptr<TolmConnection> link_;
    std::shared_ptr<State> state_ = std::make_shared<State>();
};

// A frame is 4 bytes. The bytes follow a fixed pattern (0, 7, 14 and so on, kept below 128), so a
// shifted or damaged payload does not compare equal, and tones of different lengths differ by
// size.
QByteArray stereoTone(int frames) {
    QByteArray bytes(frames * 4, Qt::Uninitialized);
    for (int i = 0; i < bytes.size(); ++i) {
        bytes[i] = static_cast<char>((i * 7) & 0x7f);
    }
    return bytes;
}

// Gives a test a host on loopback whose heartbeat and time-outs follow a clock the test moves by
// hand, plus a log of what the host reported through onEnabled. Links and clients are made by the
// helpers, and a test that needs the port calls listen().
class AudioChannelFixture : public ::testing::Test {
protected:
    AudioChannelFixture() {
        host_.onEnabled = [this](bool on) { enabledCalls_.push_back(on); };
    }
    // The host is stopped and destroyed here rather than with the members: enabledCalls_ is
    // declared after it and would be destroyed first, while stop() still reports through onEnabled
    // into that vector.
    ~AudioChannelFixture() override {
        host_.stop(true);
        hostOwner_.reset();
        NetworkThread::instance().waitForPosted();
        // Every heartbeat and time-out of this test ends before the next test.
        EXPECT_TRUE(waitUntil([] { return MediaTaskCount::running() == 0; }));
    }

    // Blocks until the listener is open and returns its port. Calling it again with the listener
    // open gives the same port.
    quint16 listen() { return runSync(host_.openSessionListener()); }

    // The token is the TLS key of the link, so a wrong one fails before a message can be sent.
    std::shared_ptr<TolmConnection> localLink(quint16 port, const QString& token) {
        return TolmConnection::make(
            network_.connect(QStringLiteral("127.0.0.1"), port, TolmConnection::makeParameters(token)));
    }

    // The player is shared so that the test can go on reading what it recorded. The default clock
    // is the real one; a test of the client's time-out passes its own.
    SystemAudioClient makeClientWith(std::shared_ptr<RecordingPlayback> player, HostClock clock = HostClock::system()) {
        return SystemAudioClient({&defaults_, std::move(player), {}, std::move(clock)});
    }

    QTemporaryDir folder_;
    // A fresh file in a temporary folder holds no stored playback choice, which the client counts
    // as on. The folder is declared first because the path depends on it.
    UserDefaults defaults_{folder_.filePath(QStringLiteral("defaults.ini"))};
    TlsPskNetwork network_;
    // Declared before the host, which takes its clock from here and so must be destroyed earlier.
    ManualMediaClock hostTime_;
    std::unique_ptr<SystemAudioHost> hostOwner_ =
        std::make_unique<SystemAudioHost>(SystemAudioHost::Options{0, QHostAddress::LocalHost, &network_, hostTime_.clock()});
    SystemAudioHost& host_ = *hostOwner_;
    std::vector<bool> enabledCalls_;
};

TEST_F(AudioChannelFixture, TheTokenIs43UrlSafeCharactersAndRotatesOnlyWithTheListener) {
    const QString first = host_.token();
    EXPECT_EQ(first.size(), 43);
    // These are the Base64 characters that have a special meaning in URLs.
    EXPECT_FALSE(first.contains(QLatin1Char('+')) || first.contains(QLatin1Char('/')) ||
                 first.contains(QLatin1Char('=')));
    const quint16 port = listen();
    EXPECT_EQ(listen(), port) << "an open listener is reused";
    // stop(false) leaves token and port as they were; stop(true) below is what changes the token.
    host_.stop(false);
    EXPECT_EQ(host_.token(), first);
    EXPECT_EQ(listen(), port);
    host_.stop(true);
    EXPECT_NE(host_.token(), first);
    EXPECT_EQ(enabledCalls_, (std::vector<bool>{false, false})) << "a stop with nothing attached still reports";
}

TEST_F(AudioChannelFixture, AClientOverLoopbackTlsAttachesPlaysAudioAndAnswersTheHeartbeat) {
    const quint16 port = listen();
    auto player = std::make_shared<RecordingPlayback>();
    SystemAudioClient client = makeClientWith(player);
    // The factory runs at start(), while the token in the second argument is copied now and sent
    // later in the attach message. The two must match for the host to accept the client.
    client.configureFactory([&] { return localLink(port, host_.token()); }, host_.token());
    EXPECT_TRUE(client.available());
    client.start();
    // start() sets this text before it returns; the handlers that replace it are passed to the
    // main thread and come later.
    EXPECT_EQ(client.status(), QStringLiteral("Connecting audio…"));
    ASSERT_TRUE(waitUntil([&] { return host_.hasPeer(); }));
    EXPECT_EQ(enabledCalls_, std::vector<bool>{true});
    ASSERT_TRUE(waitUntil([&] { return client.status() == QStringLiteral("Audio connected. Waiting for computer audio…"); }));

    // Packets of a bad length never leave the host; whole frames up to 100 ms do.
    host_.sendAudio(QByteArray());
    // Six bytes are one and a half frames, and 4,801 frames are one more than the limit. The valid
    // sizes that follow are the two ends of the range: 1 frame, or 4 bytes, and 4,800 frames, or
    // 19,200 bytes.
    host_.sendAudio(stereoTone(2).left(6));
    host_.sendAudio(stereoTone(4801));
    host_.sendAudio(stereoTone(1));
    ASSERT_TRUE(waitUntil([&] { return !player->packets.empty(); }));
    host_.sendAudio(stereoTone(4800));
    ASSERT_TRUE(waitUntil([&] { return player->packets.size() == 2; }));
    // The first payload to arrive is the single frame, although three others were offered before
    // it.
    EXPECT_EQ(player->packets[0], stereoTone(1));
    EXPECT_EQ(player->packets[1], stereoTone(4800));
    EXPECT_EQ(client.status(), QStringLiteral("Playing computer audio"));

    // The host's heartbeat: a ping every 2 seconds, answered by the client, keeps the peer.
    for (int beat = 0; beat < 10; ++beat) {
        // The clock must not move on before the answer is in: lastPeerMessage() equals now() once
        // the pong has been stamped with the current time. Advancing the 20 seconds in one step
        // would look like silence beyond the 15-second limit.
        hostTime_.advance(std::chrono::seconds(2));
        ASSERT_TRUE(waitUntil([&] { return host_.lastPeerMessage() == hostTime_.now(); })) << beat;
    }
    ASSERT_TRUE(waitUntil([&] { return client.enabled(); }));
    EXPECT_TRUE(host_.hasPeer()) << "20 seconds of answered pings are no silence";

    client.stop();
    EXPECT_EQ(client.status(), QStringLiteral("Audio off"));
    ASSERT_TRUE(waitUntil([&] { return !host_.hasPeer(); }));
    // One true and one false for the whole session: the audio and the ten heartbeats in between
    // report nothing.
    EXPECT_EQ(enabledCalls_, (std::vector<bool>{true, false}));
}

TEST_F(AudioChannelFixture, APeerSilentForMoreThan15SecondsIsDroppedAndTheListenerStays) {
    const quint16 port = listen();
    // This link records pings but does not answer them, so after the attach the host hears nothing
    // more. The silence is checked at 2, 15 and 17 seconds.
    ChannelTestLink controller(localLink(port, host_.token()));
    ASSERT_TRUE(waitUntil([&] { return controller.ready(); }));
    controller.send(tolm_types::kAudioAttach, host_.token());
    ASSERT_TRUE(waitUntil([&] { return host_.hasPeer(); }));
    ASSERT_TRUE(waitUntil([&] { return controller.count(tolm_types::kAudioReady) == 1; }));

    hostTime_.advance(std::chrono::seconds(2));
    ASSERT_TRUE(waitUntil([&] { return controller.count(tolm_types::kPing) == 1; }));
    hostTime_.advance(std::chrono::seconds(13));
    // A further ping shows that the heartbeat has run at the new time, so the peer found below has
    // outlived a check at exactly 15 seconds.
    ASSERT_TRUE(waitUntil([&] { return controller.count(tolm_types::kPing) >= 2; }));
    EXPECT_TRUE(host_.hasPeer()) << "15 seconds are not more than 15";
    // Now 17 seconds have passed since the attach, which is more than 15.
    hostTime_.advance(std::chrono::seconds(2));
    ASSERT_TRUE(waitUntil([&] { return controller.closed(); }));
    EXPECT_FALSE(host_.hasPeer());
    EXPECT_EQ(enabledCalls_, (std::vector<bool>{true, false}));

    // Dropping a silent peer is not a stop: port and token stay valid, so a controller can come
    // back without a new offer.
    ChannelTestLink again(localLink(port, host_.token()));
    ASSERT_TRUE(waitUntil([&] { return again.ready(); })) << "the same token opens the same listener";
}

TEST_F(AudioChannelFixture, WrongTokensAndOtherFirstMessagesCloseTheLinkWithoutAnAnswer) {
    const quint16 port = listen();
    // The key differs, so the handshake itself fails and the link closes without having been
    // ready.
    ChannelTestLink wrongKey(localLink(port, SystemAudioHost::makeToken()));
    ASSERT_TRUE(waitUntil([&] { return wrongKey.closed(); })) << "TLS keyed by another token fails";
    EXPECT_FALSE(wrongKey.ready());

    struct Case {
        const char* name;
        QLatin1String type;
        std::optional<QString> token;
    };
    // These links use the right TLS key, so what gets them refused is the first message. The last
    // case even has the right token, but no onOtherAttachment is set to take it.
    const Case cases[] = {
        {"wrong token", tolm_types::kAudioAttach, SystemAudioHost::makeToken()},
        {"no token", tolm_types::kAudioAttach, std::nullopt},
        {"empty token", tolm_types::kAudioAttach, QString()},
        {"a ping first", tolm_types::kPing, std::nullopt},
        {"microphone without a taker", tolm_types::kMicrophoneAttach, host_.token()},
    };
    for (const Case& c : cases) {
        // A fresh link for each case, because a refusal closes the link.
        ChannelTestLink link(localLink(port, host_.token()));
        ASSERT_TRUE(waitUntil([&] { return link.ready(); })) << c.name;
        link.send(c.type, c.token);
        ASSERT_TRUE(waitUntil([&] { return link.closed(); })) << c.name;
        EXPECT_TRUE(link.messageTypes().empty()) << c.name;
    }
    EXPECT_FALSE(host_.hasPeer());
    // Refusing a candidate reports nothing, unlike a stop, which reports false even with nothing
    // attached.
    EXPECT_TRUE(enabledCalls_.empty());
}

TEST_F(AudioChannelFixture, PlaybackNotAllowedRefusesTheAttachAndDropsAudio) {
    bool allowed = false;
    // Captured by reference, so that the test can change the answer while the host is running. The
    // rule is asked at the attach and again when audio is sent.
    host_.allowsPlayback = [&allowed] { return allowed; };
    const quint16 port = listen();
    ChannelTestLink refused(localLink(port, host_.token()));
    ASSERT_TRUE(waitUntil([&] { return refused.ready(); }));
    refused.send(tolm_types::kAudioAttach, host_.token());
    ASSERT_TRUE(waitUntil([&] { return refused.closed(); }));

    allowed = true;
    ChannelTestLink controller(localLink(port, host_.token()));
    ASSERT_TRUE(waitUntil([&] { return controller.ready(); }));
    controller.send(tolm_types::kAudioAttach, host_.token());
    ASSERT_TRUE(waitUntil([&] { return host_.hasPeer(); }));
    allowed = false;
    host_.sendAudio(stereoTone(10));
    allowed = true;
    // Sent after the dropped packet on the same ordered link, so once these 20 frames arrive, the
    // missing 10 cannot merely be late.
    host_.sendAudio(stereoTone(20));
    ASSERT_TRUE(waitUntil([&] { return !controller.audio().empty(); }));
    EXPECT_EQ(controller.audio(), std::vector<QByteArray>{stereoTone(20)});
}

TEST_F(AudioChannelFixture, ASecondAttachReplacesThePeerWithoutReportingFalseInBetween) {
    const quint16 port = listen();
    ChannelTestLink first(localLink(port, host_.token()));
    ChannelTestLink second(localLink(port, host_.token()));
    // Both links wait as candidates before either attaches, so the second attach meets a host that
    // already has a peer.
    ASSERT_TRUE(waitUntil([&] { return first.ready() && second.ready(); }));
    first.send(tolm_types::kAudioAttach, host_.token());
    ASSERT_TRUE(waitUntil([&] { return first.count(tolm_types::kAudioReady) == 1; }));
    second.send(tolm_types::kAudioAttach, host_.token());
    ASSERT_TRUE(waitUntil([&] { return first.closed() && second.count(tolm_types::kAudioReady) == 1; }));
    EXPECT_TRUE(host_.hasPeer());
    // Two attaches give two reports of true. A false in between would tell the listener that audio
    // had ended although a new peer was taking over.
    EXPECT_EQ(enabledCalls_, (std::vector<bool>{true, true}));

    // An oversized control message from the peer is ignored: it does not refresh the silence.
    hostTime_.advance(std::chrono::seconds(14));
    TolmMessage big{QString(tolm_types::kPing)};
    big.text = QString(4090, QLatin1Char('x'));
    second.link().send(big);
    ChannelTestLink probe(localLink(port, host_.token()));  // a round trip after the big message
    ASSERT_TRUE(waitUntil([&] { return probe.ready(); }));
    hostTime_.advance(std::chrono::seconds(2));
    ASSERT_TRUE(waitUntil([&] { return second.closed(); }));
    // The message was of type ping, so a missing pong shows that it was not acted on either.
    EXPECT_EQ(second.count(tolm_types::kPong), 0u);
}

TEST_F(AudioChannelFixture, AMicrophoneAttachIsHandedOverWhenTakenAndClosedWhenRefused) {
    const quint16 port = listen();
    // Holding the link here keeps it alive after the callback returns; returning true tells the
    // host that it has a new owner.
    std::vector<std::shared_ptr<TolmConnection>> taken;
    bool take = false;
    host_.onOtherAttachment = [&](std::shared_ptr<TolmConnection> link, const TolmMessage& message) {
        EXPECT_EQ(message.type, QString(tolm_types::kMicrophoneAttach));
        if (take) {
            taken.push_back(link);
        }
        return take;
    };
    ChannelTestLink refused(localLink(port, host_.token()));
    ASSERT_TRUE(waitUntil([&] { return refused.ready(); }));
    refused.send(tolm_types::kMicrophoneAttach, host_.token());
    ASSERT_TRUE(waitUntil([&] { return refused.closed(); }));

    take = true;
    ChannelTestLink microphone(localLink(port, host_.token()));
    ASSERT_TRUE(waitUntil([&] { return microphone.ready(); }));
    microphone.send(tolm_types::kMicrophoneAttach, host_.token());
    ASSERT_TRUE(waitUntil([&] { return taken.size() == 1; }));
    // A link that was handed over is no longer a candidate, so the 5-second limit for a first
    // message stops applying to it.
    EXPECT_EQ(host_.pendingCandidates(), 0u);
    host_.stop(false);
    // Six seconds exceed the candidates' limit of 5, so a link still counted as one would be
    // closed now.
    hostTime_.advance(std::chrono::seconds(6));
    // The round trip of a new link gives a wrong close time to show before the check. It can
    // connect because stop(false) keeps the port and token.
    ChannelTestLink probe(localLink(port, host_.token()));
    ASSERT_TRUE(waitUntil([&] { return probe.ready(); }));
    EXPECT_FALSE(microphone.closed()) << "the channel's stop and time-outs leave a handed-over link alone";
}

TEST_F(AudioChannelFixture, ALinkThatSaysNothingIsClosedAfterFiveSeconds) {
    const quint16 port = listen();
    ChannelTestLink quiet(localLink(port, host_.token()));
    // The two ends learn of the connection separately, so both are awaited before the clock moves;
    // otherwise the candidate's time could start late.
    ASSERT_TRUE(waitUntil([&] { return quiet.ready() && host_.pendingCandidates() == 1; }));
    hostTime_.advance(std::chrono::seconds(4));
    ChannelTestLink probe(localLink(port, host_.token()));
    ASSERT_TRUE(waitUntil([&] { return probe.ready() && host_.pendingCandidates() == 2; }));
    EXPECT_FALSE(quiet.closed());
    // With quiet and probe both waiting, the host has as many candidates as it keeps.
    ChannelTestLink third(localLink(port, host_.token()));
    ASSERT_TRUE(waitUntil([&] { return third.closed(); })) << "a third candidate is closed at once";
    // quiet is now 6 seconds old and over the limit of 5, while probe, which came at 4 seconds, is
    // 2 seconds old and stays. The limit runs from a link's own arrival.
    hostTime_.advance(std::chrono::seconds(2));
    ASSERT_TRUE(waitUntil([&] { return quiet.closed(); }));
    EXPECT_FALSE(probe.closed());
}

TEST_F(AudioChannelFixture, AClientGivesUpAfter15SecondsWithoutAPacket) {
    // A host that attaches the client and then never answers.
    const QString token = SystemAudioHost::makeToken();
    // The accept callback may run on another thread than the test, so silentHost is guarded on
    // both sides.
    std::mutex lock;
    std::unique_ptr<ChannelTestLink> silentHost;
    const auto listener = network_.listen(QHostAddress::LocalHost, 0, TolmConnection::makeParameters(token),
                                          [&](PskConnectionPtr connection) {
                                              // The link is built and started outside the lock,
                                              // which then covers just the handover.
                                              auto link = std::make_unique<ChannelTestLink>(TolmConnection::make(std::move(connection)));
                                              const std::scoped_lock guard(lock);
                                              silentHost = std::move(link);
                                          });
    // Returns null until the client has connected. The pointer stays valid after the lock is
    // released because this test makes a single connection, so silentHost is not replaced.
    auto hostLink = [&]() -> ChannelTestLink* {
        const std::scoped_lock guard(lock);
        return silentHost.get();
    };
    ManualMediaClock clientTime;
    auto player = std::make_shared<RecordingPlayback>();
    // The client gets its own clock, so its time-out is tested apart from the fixture's host,
    // which plays no part here.
    SystemAudioClient client = makeClientWith(player, clientTime.clock());
    client.configureFactory([&] { return localLink(listener->port(), token); }, token);
    client.start();
    ASSERT_TRUE(waitUntil([&] { return hostLink() != nullptr && hostLink()->count(tolm_types::kAudioAttach) == 1; }));
    // Sent by hand, and the last packet the client receives: its silence is counted from this
    // moment, with clientTime still unmoved.
    hostLink()->send(tolm_types::kAudioReady);
    ASSERT_TRUE(waitUntil([&] { return client.status() == QStringLiteral("Audio connected. Waiting for computer audio…"); }));
    clientTime.advance(std::chrono::seconds(2));
    ASSERT_TRUE(waitUntil([&] { return hostLink()->count(tolm_types::kPing) == 1; })) << "the client's heartbeat";
    // One jump of 13 seconds wakes the sleeping heartbeat once, hence exactly two pings and not
    // one for every 2 seconds passed.
    clientTime.advance(std::chrono::seconds(13));
    ASSERT_TRUE(waitUntil([&] { return hostLink()->count(tolm_types::kPing) == 2; }));
    EXPECT_TRUE(client.enabled()) << "15 seconds are not more than 15";
    // At 17 seconds the silence is over the limit, and the client stops instead of sending a third
    // ping.
    clientTime.advance(std::chrono::seconds(2));
    ASSERT_TRUE(waitUntil([&] { return !client.enabled(); }));
    // The client sets this text right after stop(), which on its own would have left "Audio off".
    EXPECT_EQ(client.status(), QStringLiteral("Audio connection timed out. Turn it on to reconnect."));
    ASSERT_TRUE(waitUntil([&] { return hostLink()->closed(); }));
}

TEST_F(AudioChannelFixture, TheClientsStartRulesAndTheSwitch) {
    auto player = std::make_shared<RecordingPlayback>();
    SystemAudioClient client = makeClientWith(player);
    int made = 0;
    // The factory counts its calls and returns no link, so the test sees whether start() got past
    // its conditions without opening a connection.
    client.configureFactory([&] { ++made; return std::shared_ptr<TolmConnection>(); }, QString());
    client.start();
    EXPECT_EQ(made, 0) << "an empty token is no offer";

    client.configureFactory([&] { ++made; return std::shared_ptr<TolmConnection>(); }, host_.token());
    // The choice is stored in the defaults as well, so a later start() would also be refused.
    client.setPlaybackEnabled(false);
    EXPECT_EQ(made, 0) << "switched off";
    // Switching on calls start() itself, which accounts for the one call of the factory.
    client.setPlaybackEnabled(true);
    EXPECT_EQ(made, 1);
    EXPECT_EQ(client.status(), QStringLiteral("Audio off")) << "no link: nothing changes";

    client.markUnavailable(QStringLiteral("Could not open TCP port 9879 for audio on the controlled Mac."));
    // The reason outlives a stop: stop() shows it in place of "Audio off" until the client is
    // configured anew.
    client.stop();
    EXPECT_EQ(client.status(), QStringLiteral("Could not open TCP port 9879 for audio on the controlled Mac."));
    EXPECT_FALSE(client.available());
}

TEST_F(AudioChannelFixture, TheClosingOfTheHostsSideShowsAnInterruption) {
    const quint16 port = listen();
    auto player = std::make_shared<RecordingPlayback>();
    SystemAudioClient client = makeClientWith(player);
    client.configureFactory([&] { return localLink(port, host_.token()); }, host_.token());
    client.start();
    ASSERT_TRUE(waitUntil([&] { return host_.hasPeer(); }));
    // The close comes from the other end here, so the client learns of it through onClose and
    // shows a text that differs from the one after its own stop().
    host_.stop(true);
    ASSERT_TRUE(waitUntil([&] { return !client.enabled(); }));
    EXPECT_EQ(client.status(), QStringLiteral("Audio connection interrupted. Turn it on to reconnect."));
}

// Over the internet the link is a "brimvale-audio" data channel and the token in "audioAttach"
// is its only check.
TEST_F(AudioChannelFixture, OverAWebRtcDataChannelTheTokenDecides) {
    // Two WebRTC peers in this process joined by a data channel; the host takes the answering end
    // and the controller the offering end.
    auto pair = LoopbackPeerPair::open(QStringLiteral("brimvale-audio"));
    ASSERT_TRUE(pair);
    auto hostPipe = RTCDataPipe::make();
    auto controllerPipe = RTCDataPipe::make();
    hostPipe->attach(pair->answererChannel);
    controllerPipe->attach(pair->offererChannel);
    // The link goes straight to the host without a listener, so no TLS key has been checked when
    // it arrives.
    host_.accept(TolmConnection::make(hostPipe));

    auto player = std::make_shared<RecordingPlayback>();
    SystemAudioClient client = makeClientWith(player);
    client.configureFactory([&] { return TolmConnection::make(controllerPipe); }, host_.token());
    client.start();
    // Setting up a WebRTC connection can take longer than a local TLS handshake, hence the longer
    // wait.
    ASSERT_TRUE(waitUntil([&] { return host_.hasPeer(); }, std::chrono::seconds(30)));
    host_.sendAudio(stereoTone(960));
    ASSERT_TRUE(waitUntil([&] { return player->packets.size() == 1; }));
    EXPECT_EQ(player->packets[0], stereoTone(960));
    client.stop();
    ASSERT_TRUE(waitUntil([&] { return !host_.hasPeer(); }));

    // The first channel ended with the client's stop, so the refused attach needs a pair of its
    // own.
    auto second = LoopbackPeerPair::open(QStringLiteral("brimvale-audio"));
    ASSERT_TRUE(second);
    auto refusedHost = RTCDataPipe::make();
    auto refusedController = RTCDataPipe::make();
    refusedHost->attach(second->answererChannel);
    refusedController->attach(second->offererChannel);
    host_.accept(TolmConnection::make(refusedHost));
    ChannelTestLink wrong(TolmConnection::make(refusedController));
    // Unlike over TLS, a controller with the wrong token does become ready here; it is turned away
    // when its attach message is read.
    ASSERT_TRUE(waitUntil([&] { return wrong.ready(); }, std::chrono::seconds(30)));
    wrong.send(tolm_types::kAudioAttach, SystemAudioHost::makeToken());
    ASSERT_TRUE(waitUntil([&] { return wrong.closed(); }));
    EXPECT_FALSE(host_.hasPeer());
}

// An input that is always there and that nobody records from.
class QuietInput final : public RemoteMicrophoneOutput {
public:
    // Finishes at once, so the microphone host can count its input as prepared without a real
    // device.
    QCoro::Task<> prepare() override { co_return; }
    void release() override {}
    bool isActive() override { return true; }
    bool isCapturing() override { return false; }
    void write(const QByteArray&) override {}
    void endLease() override {}
};

// The microphone host's 5-second silence rule, on a clock the test moves, with a controller
// that attaches and then says nothing (not even "pong").
TEST_F(AudioChannelFixture, TheMicrophoneHostLetsALinkGoAfterMoreThanFiveSecondsOfSilence) {
    ManualMediaClock microphoneTime;
    RemoteMicrophoneHost microphone(std::make_unique<QuietInput>(), microphoneTime.clock());
    // Stands in for the code that joins both hosts: the audio host accepts the link and checks the
    // token, then the microphone host owns the link. message.microphone is read without a check
    // because the attach below fills it in.
    host_.onOtherAttachment = [&](std::shared_ptr<TolmConnection> link, const TolmMessage& message) {
        microphone.attach(std::move(link), message.microphone->id, QStringLiteral("scope"));
        return true;
    };
    // The input is prepared before the controller attaches, so the link is greeted with ready and
    // demand straight away.
    microphone.prepareInput();
    ASSERT_TRUE(waitUntil([&] { return microphone.inputPrepared(); }));
    const quint16 port = listen();
    ChannelTestLink controller(localLink(port, host_.token()));
    ASSERT_TRUE(waitUntil([&] { return controller.ready(); }));
    const QString id = QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
    TolmMessage attach{QString(tolm_types::kMicrophoneAttach)};
    attach.audioToken = host_.token();
    attach.microphone = RemoteMicrophoneWire{QStringLiteral("attach"), id, {}, {}};
    controller.link().send(attach);
    // The ping is the last of the three greetings, so once it is there the list of types below is
    // complete.
    ASSERT_TRUE(waitUntil([&] { return controller.count(tolm_types::kPing) == 1; }));
    EXPECT_EQ(controller.messageTypes(),
              (std::vector<QString>{QStringLiteral("microphone"), QStringLiteral("microphone"), QStringLiteral("ping")}))
        << "ready, demand, ping";
    EXPECT_TRUE(microphone.canStartVoice());

    microphoneTime.advance(std::chrono::seconds(5));
    ChannelTestLink probe(localLink(port, host_.token()));  // some turns of the loop
    ASSERT_TRUE(waitUntil([&] { return probe.ready(); }));
    EXPECT_TRUE(microphone.ready()) << "5 seconds are not more than 5";
    // 5.2 seconds of silence in total, the first value tested that is more than 5.
    microphoneTime.advance(std::chrono::milliseconds(200));
    ASSERT_TRUE(waitUntil([&] { return !microphone.ready(); }));
    EXPECT_FALSE(microphone.hasLink());
    ASSERT_TRUE(waitUntil([&] { return controller.closed(); }));
    microphone.stopInput();
}

}  // namespace
}  // namespace brimvale
