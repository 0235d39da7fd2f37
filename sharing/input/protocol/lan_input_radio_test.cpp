/*
 * Drives real LanInputRadio objects over loopback sockets, from discovery through an open channel
 * to refusal, silence and shutdown. Radios supplies the receiver, which has to be advertising
 * before its ports are known; Browsing then aims a controlling radio at exactly that port. Results
 * arrive later on the main thread, so the tests wait for conditions with waitUntil instead of
 * checking straight after a call.
 */
#include "sharing/input/protocol/lan_input_radio.h"

#include "sharing/input/protocol/input_sharing_connection.h"
#include "sharing/input/protocol/input_sharing_datagram.h"
#include "testing/support/wait_until.h"

#include <QElapsedTimer>
#include <QNetworkDatagram>
#include <QTcpSocket>
#include <QUdpSocket>

#include <gtest/gtest.h>

namespace brimvale {
namespace {

using testing::waitUntil;

// A receiving and a controlling radio on loopback, with everything they report.
struct Radios {
    LanInputRadio receiver;
    LanInputRadio controller;
    std::vector<std::unique_ptr<InputSharingStream>> receiverChannels;
    std::vector<std::unique_ptr<InputSharingStream>> controllerChannels;
    std::vector<InputSharingRadio::Peer> peers;
    std::vector<QString> failures;
    bool advertising = false;

    static LanInputRadio::Options receiverOptions() {
        LanInputRadio::Options options;
        options.instance = QUuid::createUuid();
        options.computerName = QStringLiteral("Studio");
        // Loopback and a port picked by the system keep the test off the local network and away
        // from a receiver already using the fixed port.
        options.listenAddress = QHostAddress::LocalHost;
        options.discoveryPort = 0;
        return options;
    }

    Radios() : receiver(receiverOptions()), controller(LanInputRadio::Options{QUuid::createUuid(), QStringLiteral("Desk")}) {
        receiver.onAdvertising = [this] { advertising = true; };
        receiver.onChannel = [this](std::unique_ptr<InputSharingStream> stream) {
            receiverChannels.push_back(std::move(stream));
        };
        controller.onChannel = [this](std::unique_ptr<InputSharingStream> stream) {
            controllerChannels.push_back(std::move(stream));
        };
        controller.onPeers = [this](const std::vector<InputSharingRadio::Peer>& list) { peers = list; };
        controller.onFailure = [this](const QString& text) { failures.push_back(text); };
        receiver.onFailure = [this](const QString& text) { failures.push_back(text); };
    }

    bool advertise() {
        // The order is required: accept() returns without doing anything unless hosting has
        // started.
        receiver.startHosting();
        receiver.accept();
        return waitUntil([this] { return advertising; });
    }

    LanInputRadio::Endpoint discoveryEndpoint() const {
        // Valid only after advertise(); until then the port is still 0.
        return {QHostAddress::LocalHost, receiver.boundDiscoveryPort()};
    }
};

// The controlling radio is made after the receiver knows its port.
struct Browsing {
    std::unique_ptr<LanInputRadio> radio;
    std::vector<InputSharingRadio::Peer> peers;
    std::vector<std::unique_ptr<InputSharingStream>> channels;
    std::vector<QString> failures;

    explicit Browsing(LanInputRadio::Endpoint target, int timeoutMs = LanInputRadio::kConnectTimeoutMs,
                      int lifetimeMs = LanInputRadio::kPeerLifetimeMs) {
        LanInputRadio::Options options;
        options.instance = QUuid::createUuid();
        // A given target replaces the broadcast addresses, so the queries stay on loopback.
        options.queryTargets = {target};
        options.connectTimeoutMs = timeoutMs;
        options.peerLifetimeMs = lifetimeMs;
        radio = std::make_unique<LanInputRadio>(options);
        // The callbacks hold this object's address, so a Browsing must stay where it was made.
        // They are set before startBrowsing() so that no result is missed.
        radio->onPeers = [this](const std::vector<InputSharingRadio::Peer>& list) { peers = list; };
        radio->onChannel = [this](std::unique_ptr<InputSharingStream> stream) { channels.push_back(std::move(stream)); };
        radio->onFailure = [this](const QString& text) { failures.push_back(text); };
        radio->startBrowsing();
    }
};

TEST(LanInputRadio, FindsTheReceiverAndOpensAChannelThatCarriesAPairing) {
    Radios radios;
    ASSERT_TRUE(radios.advertise());
    Browsing browsing(radios.discoveryEndpoint());
    ASSERT_TRUE(waitUntil([&] { return !browsing.peers.empty(); }));
    ASSERT_EQ(browsing.peers.size(), 1u);
    EXPECT_EQ(browsing.peers[0].name, QStringLiteral("Studio"));

    browsing.radio->connect(browsing.peers[0].id);
    // Waits for both ends: the connecting side can see its channel open before the receiver's has
    // crossed from the network thread.
    ASSERT_TRUE(waitUntil([&] { return browsing.channels.size() == 1 && radios.receiverChannels.size() == 1; }));

    const auto code = *InputSharingCode::parse(QStringLiteral("K7M2Q"));
    InputSharingConnection::Options options;
    // Both ends share one code, and the flag is true for the controlling end only.
    InputSharingConnection controller(std::move(browsing.channels[0]), code, true, options);
    InputSharingConnection receiver(std::move(radios.receiverChannels[0]), code, false, options);
    std::vector<InputSharingMessage> received;
    receiver.onMessage = [&](const InputSharingMessage& message) { received.push_back(message); };
    controller.start();
    receiver.start();
    ASSERT_TRUE(waitUntil([&] { return controller.isReady() && receiver.isReady(); }));
    InputSharingMessage key;
    key.type = InputSharingMessage::keyDown;
    key.code = 0x24;
    // Sent without waiting in between, so the count shows that none was lost when many are queued
    // at once. The messages are identical, so their order is not tested.
    for (int i = 0; i < 200; ++i) {
        controller.send(key);
    }
    ASSERT_TRUE(waitUntil([&] { return received.size() == 200; }));
    EXPECT_EQ(received.back(), key);

    // The controller closing its end is the receiver's end of the channel.
    QString closed;
    receiver.onClose = [&](const QString& text) { closed = text; };
    controller.close();
    ASSERT_TRUE(waitUntil([&] { return !closed.isEmpty(); }));
    EXPECT_EQ(closed, InputSharingConnection::closedText());
}

// While it accepts, every channel goes to the session, which keeps one at a time: a pairing that
// failed (its channel closed) leaves the radio ready for the next attempt. Once it stops
// accepting, nothing comes in and the channel handed over stays.
TEST(LanInputRadio, HandsOverEveryChannelWhileAcceptingAndNoneOnceItStops) {
    Radios radios;
    ASSERT_TRUE(radios.advertise());
    QTcpSocket failed;
    bool failedClosed = false;
    QObject::connect(&failed, &QTcpSocket::disconnected, [&] { failedClosed = true; });
    failed.connectToHost(QHostAddress::LocalHost, radios.receiver.channelPort());
    ASSERT_TRUE(waitUntil([&] { return radios.receiverChannels.size() == 1; }));
    // Destroying the stream closes the connection, as a session does after a failed pairing. The
    // socket on the other side sees it as a disconnect.
    radios.receiverChannels[0].reset();
    ASSERT_TRUE(waitUntil([&] { return failedClosed; }));

    QTcpSocket next;
    next.connectToHost(QHostAddress::LocalHost, radios.receiver.channelPort());
    ASSERT_TRUE(waitUntil([&] { return radios.receiverChannels.size() == 2; }))
        << "the attempt after a failed one never reached the session";
    // Connects while the second channel is still open, which shows that the radio sets no limit of
    // its own.
    QTcpSocket alongside;
    alongside.connectToHost(QHostAddress::LocalHost, radios.receiver.channelPort());
    ASSERT_TRUE(waitUntil([&] { return radios.receiverChannels.size() == 3; }));

    radios.receiver.stopAccepting();
    QTcpSocket late;
    bool refused = false;
    QObject::connect(&late, &QTcpSocket::errorOccurred, [&] { refused = true; });
    QObject::connect(&late, &QTcpSocket::disconnected, [&] { refused = true; });
    // Still the old port: stopAccepting() keeps the number and only stop() sets it to 0.
    const auto port = radios.receiver.channelPort();
    bool spoke = false;
    // The listener is closed on the network thread some time after stopAccepting() returns, so an
    // early attempt may still connect. The loop tries until one is refused or cut off.
    ASSERT_TRUE(waitUntil([&] {
        if (late.state() == QAbstractSocket::UnconnectedState && !refused) {
            late.connectToHost(QHostAddress::LocalHost, port);
        }
        // A connection that met the listener as it closed can be left half open, with nobody at
        // the other end: the first bytes a peer sends are then refused.
        if (late.state() == QAbstractSocket::ConnectedState && !spoke) {
            late.write("hello");
            spoke = true;
        }
        return refused;
    }));
    // Holds even if the listener took a late connection, because channelArrived() drops a stream
    // once accepting has ended.
    EXPECT_EQ(radios.receiverChannels.size(), 3u);
    // The channels already handed over stay open.
    EXPECT_EQ(next.state(), QAbstractSocket::ConnectedState);
}

TEST(LanInputRadio, AnswersOnlyWellFormedQueriesForItsService) {
    Radios radios;
    ASSERT_TRUE(radios.advertise());
    const auto target = radios.discoveryEndpoint();

    // The bad datagrams have a socket of their own, so a reply to one of them would arrive here
    // and not be mistaken for the good answer.
    QUdpSocket hostile;
    ASSERT_TRUE(hostile.bind(QHostAddress::LocalHost, 0));
    InputSharingDatagram foreign;
    foreign.service = QUuid::createUuid();
    InputSharingDatagram query;
    query.service = LanInputRadio::kServiceId;
    // In turn: another service, a query cut to 10 bytes, a query with 200 bytes added, 1200 zero
    // bytes, and plain text.
    for (const QByteArray& bytes : {foreign.encoded(), query.encoded().left(10), query.encoded() + QByteArray(200, 'x'),
                                    QByteArray(1200, '\0'), QByteArray("hello")}) {
        hostile.writeDatagram(bytes, target.address, target.port);
    }
    QUdpSocket honest;
    ASSERT_TRUE(honest.bind(QHostAddress::LocalHost, 0));
    honest.writeDatagram(query.encoded(), target.address, target.port);
    ASSERT_TRUE(waitUntil([&] { return honest.hasPendingDatagrams(); }));
    const auto answer = InputSharingDatagram::decode(honest.receiveDatagram().data(), LanInputRadio::kServiceId);
    ASSERT_TRUE(answer);
    // The answer must name the TCP channel port, not the discovery port the query was sent to.
    EXPECT_EQ(answer->port, radios.receiver.channelPort());
    EXPECT_EQ(answer->name, QStringLiteral("Studio"));
    // The bad ones were read first and got nothing.
    EXPECT_FALSE(hostile.hasPendingDatagrams());
}

TEST(LanInputRadio, ReportsPeersThatAreGoneOrRefuse) {
    Radios radios;
    ASSERT_TRUE(radios.advertise());
    Browsing browsing(radios.discoveryEndpoint());
    // An unknown id is reported before connect() returns, so no wait is needed. It also leaves the
    // radio unselected, which lets the list fill in the next step.
    browsing.radio->connect(QUuid::createUuid());
    EXPECT_EQ(browsing.failures, std::vector{LanInputRadio::peerGoneText()});

    ASSERT_TRUE(waitUntil([&] { return !browsing.peers.empty(); }));
    radios.receiver.stop();  // nothing listens on the channel port any more
    // The receiver is gone, but its entry is younger than the 5000 ms lifetime and still listed.
    // The attempt therefore reaches the closed port and fails as a connection, not as a missing
    // peer.
    browsing.radio->connect(browsing.peers[0].id);
    ASSERT_TRUE(waitUntil([&] { return browsing.failures.size() == 2; }));
    EXPECT_EQ(browsing.failures[1], LanInputRadio::connectFailedText());
}

// Answers come once a second while the other computer receives; one that stops answering (it
// quit, or stopped receiving) leaves the list once its last answer is older than the lifetime,
// not at the first answer that is late.
TEST(LanInputRadio, AComputerWhoseAnswersStopLeavesTheList) {
    Radios radios;
    ASSERT_TRUE(radios.advertise());
    std::vector<std::vector<InputSharingRadio::Peer>> lists;
    Browsing browsing(radios.discoveryEndpoint(), LanInputRadio::kConnectTimeoutMs, 2500);
    // Replaces the callback set by Browsing to keep every list in order, not just the latest.
    // browsing.peers stays empty in this test.
    browsing.radio->onPeers = [&](const std::vector<InputSharingRadio::Peer>& list) {
        lists.push_back(list);
    };
    ASSERT_TRUE(waitUntil([&] { return !lists.empty() && lists.back().size() == 1; }));

    radios.receiver.stop();
    QElapsedTimer silence;
    silence.start();
    ASSERT_TRUE(waitUntil([&] { return lists.back().empty(); }, std::chrono::seconds(10)));
    // Queries go out every 1000 ms, so the last answer can be about 1000 ms old when the receiver
    // stops. With a lifetime of 2500 the entry then has at least 2500 - 1000 = 1500 ms left.
    EXPECT_GE(silence.elapsed(), 1500) << "a computer is not dropped for one late answer";
    // One list with the receiver and one empty list; the answers in between only renew the entry's
    // timer.
    EXPECT_EQ(lists.size(), 2u) << "the list is told when it changes, not at every answer";
}

}  // namespace
}  // namespace brimvale
