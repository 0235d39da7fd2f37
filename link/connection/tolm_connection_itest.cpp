// Local links against real peers: a second process running the same link, OpenSSL's own client
// and server as outside peers, and a silent TCP server for the connect deadline. Loopback only.
#include "link/connection/tolm_connection.h"
#include "link/connection/tolm_connection_events.h"

#include "platform/net/psk_network.h"
#include "testing/support/line_reading_process.h"
#include "testing/support/refused_port.h"
#include "testing/support/wait_until.h"

#include <QProcess>
#include <QTcpServer>
#include <QTcpSocket>

#include <gtest/gtest.h>

#include <csignal>
#include <mutex>

namespace brimvale {
namespace {

using namespace std::chrono_literals;
using testing::waitUntil;

const QString kCode = QStringLiteral("493817");

using testing::Events;

using Child = testing::LineReadingProcess;

// Takes what follows the last space or colon, whichever comes later: in the ACCEPT line the space
// is at 6 and the colon at 16, so "4711" is parsed. An empty line, as after a wait that found
// nothing, gives 0, which callers can test for.
quint16 portOf(const QByteArray& line) {
    // "PORT 4711" or OpenSSL's "ACCEPT 127.0.0.1:4711".
    const qsizetype at = std::max(line.lastIndexOf(' '), line.lastIndexOf(':'));
    return line.mid(at + 1).trimmed().toUShort();
}

std::shared_ptr<TolmConnection> connectTo(quint16 port, const QString& code, Events& events,
                                          TolmConnection::Options options = {}) {
    auto link = TolmConnection::make(
        PskNetwork::system().connect(QStringLiteral("127.0.0.1"), port, TolmConnection::makeParameters(code)),
        options);
    // Attached before start, so that even a connect that fails at once is recorded.
    events.attach(*link);
    link->start();
    return link;
}

// A listening link in this process; the first accepted connection becomes `link`.
struct LocalHost {
    // Guards link alone, which the accept callback sets while the test polls; events has a lock of
    // its own.
    std::mutex mutex;
    std::shared_ptr<TolmConnection> link;
    Events events;
    // Declared last and so destroyed first, while the members its accept callback writes to still
    // exist.
    std::unique_ptr<PskListener> listener;

    explicit LocalHost(const QString& code) {
        // Port 0 lets the system pick a free port; the tests read the real one back from the
        // listener.
        listener =
            PskNetwork::system().listen(QHostAddress::LocalHost, 0, TolmConnection::makeParameters(code),
                                        [this](PskConnectionPtr accepted) {
                                            auto made = TolmConnection::make(std::move(accepted));
                                            events.attach(*made);
                                            made->start();
                                            std::scoped_lock lock(mutex);
                                            link = made;
                                        });
    }
    std::shared_ptr<TolmConnection> current() {
        std::scoped_lock lock(mutex);
        return link;
    }
};

QString peerProgram() {
    return QStringLiteral(BRIMVALE_TOLM_PEER);
}

QString opensslProgram() {
    return QStringLiteral(BRIMVALE_OPENSSL_PROGRAM);
}

// OpenSSL's -psk option takes the key as hex digits, so the outside peer gets the very key the
// link derives from the code.
QString keyHex(const QString& code) {
    return QString::fromLatin1(TolmConnection::makeParameters(code).key.toHex());
}

TEST(TolmConnectionTwoProcesses, ExchangeControlAndVideoWithAtMostTwoVideoPacketsOutstanding) {
    LocalHost host(kCode);
    Child peer(peerProgram(), {QStringLiteral("connect"), QString::number(host.listener->port()), kCode});
    ASSERT_FALSE(peer.waitForLine("READY").isEmpty());
    ASSERT_TRUE(waitUntil([&] { return host.events.isReady(); }));
    auto link = host.current();

    constexpr int kFrames = 24;
    constexpr qsizetype kFrameSize = 300000;
    // Asks the peer for 24 video packets of 300000 bytes, which it follows with a control packet
    // starting with "video-done".
    link->sendControl("video " + QByteArray::number(kFrames) + " " + QByteArray::number(kFrameSize));
    for (int i = 0; i < 3; ++i) {
        link->sendVideo(QByteArray(70000, 'h'));
    }
    // The peer reports the count and size of the video packets it got, which proves the direction
    // from host to peer before the bulk transfer is awaited.
    ASSERT_FALSE(peer.waitForLine("VIDEO 3 70000").isEmpty());

    // 7 MB through TLS: a sanitized build on a busy machine needs more than the usual wait.
    const auto videoDone = [&] {
        // The closing control packet is sent after the frames, so once it is last in the record
        // the 24 frames must be there too, 25 packets in all.
        const auto packets = host.events.received();
        return !packets.empty() && packets.back().kind == PacketKind::control &&
               packets.back().payload.startsWith("video-done");
    };
    ASSERT_TRUE(waitUntil(videoDone, std::chrono::seconds(60)));
    const auto packets = host.events.received();
    ASSERT_EQ(packets.size(), static_cast<std::size_t>(kFrames + 1));
    for (int i = 0; i < kFrames; ++i) {
        // Frame 0 is filled with 'a', frame 1 with 'b' and frame 23 with 'x', so a lost, repeated
        // or swapped frame shows up as a mismatch.
        EXPECT_EQ(packets[i],
                  (TolmPacket{PacketKind::video, QByteArray(kFrameSize, static_cast<char>('a' + i % 26))}))
            << "frame " << i;
    }
    // The number behind the prefix is the peer's highest count of waiting video packets:
    // "video-done 2" gives 2. Text that is no number parses as 0 and fails the lower bound.
    const int maxPending = packets.back().payload.mid(QByteArray("video-done ").size()).toInt();
    EXPECT_GE(maxPending, 1);
    EXPECT_LE(maxPending, 2);
    // Polled, because the count falls as sends complete on another thread, possibly after the peer
    // has already printed its line.
    EXPECT_TRUE(waitUntil([&] { return link->pendingVideoCount() == 0; }));

    // Makes the peer cancel its own link, so the two ends close differently: the peer without a
    // reason, this side with the disconnected sentence.
    link->sendControl("bye");
    EXPECT_EQ(peer.waitForLine("CLOSED"), QByteArray("CLOSED -")) << "the peer cancelled: no reason";
    ASSERT_TRUE(waitUntil([&] { return host.events.closeCount() == 1; }));
    EXPECT_EQ(host.events.closeReason(), QString::fromUtf8(TolmConnection::kDisconnectedReason));
}

TEST(TolmConnectionTwoProcesses, AWrongCodeEndsBothSidesWithTheAuthorizationSentence) {
    Child peer(peerProgram(), {QStringLiteral("listen"), kCode});
    const quint16 port = portOf(peer.waitForLine("PORT"));
    ASSERT_NE(port, 0);
    Events events;
    // Another code gives another key under the same identity, so the TCP connection succeeds and
    // the TLS handshake is what fails.
    auto link = connectTo(port, QStringLiteral("000000"), events);
    ASSERT_TRUE(waitUntil([&] { return events.closeCount() == 1; }));
    EXPECT_EQ(events.closeReason(), QString::fromUtf8(TolmConnection::kTlsFailedReason));
    EXPECT_FALSE(events.isReady());
    EXPECT_EQ(peer.waitForLine("CLOSED"), "CLOSED " + QByteArray(TolmConnection::kTlsFailedReason));
}

TEST(TolmConnectionTwoProcesses, APeerThatGoesAwayEndsTheLinkWithDisconnected) {
    // First the peer closes in an orderly way, then it is killed and gets no chance to say goodbye
    // in TLS. The owner must see the same reason for both.
    for (const bool kill : {false, true}) {
        Child peer(peerProgram(), {QStringLiteral("listen"), kCode});
        const quint16 port = portOf(peer.waitForLine("PORT"));
        Events events;
        auto link = connectTo(port, kCode, events);
        ASSERT_TRUE(waitUntil([&] { return events.isReady(); }));
        if (kill) {
            peer.stop(SIGKILL);
        } else {
            link->sendControl("bye");
        }
        ASSERT_TRUE(waitUntil([&] { return events.closeCount() == 1; })) << "kill " << kill;
        EXPECT_EQ(events.closeReason(), QString::fromUtf8(TolmConnection::kDisconnectedReason))
            << "kill " << kill;
    }
}

TEST(TolmConnectionLocal, APeerThatNeverAnswersTimesOutAtTheDeadline) {
    // The system completes the TCP connection from the listen backlog although nothing here
    // accepts it. The client therefore gets past connecting and waits for a handshake answer that
    // never comes.
    QTcpServer silent;
    ASSERT_TRUE(silent.listen(QHostAddress::LocalHost, 0));
    Events events;
    auto link = connectTo(silent.serverPort(), kCode, events, {.connectDeadline = 300ms});
    ASSERT_TRUE(waitUntil([&] { return events.closeCount() == 1; }));
    EXPECT_EQ(events.closeReason(), QString::fromUtf8(TolmConnection::kTimedOutReason));
}

TEST(TolmConnectionLocal, NobodyListeningMeansCouldNotConnect) {
    const testing::RefusedPort refused;
    Events events;
    // Keeps the default deadline: the refusal itself has to end the link, with a reason other than
    // the timeout's.
    auto link = connectTo(refused.port(), kCode, events);
    ASSERT_TRUE(waitUntil([&] { return events.closeCount() == 1; }));
    EXPECT_EQ(events.closeReason(), QString::fromUtf8(TolmConnection::kConnectFailedReason));
}

// Pins TLS 1.2 and one PSK cipher suite, with the identity and key the link uses. -quiet keeps
// session details out of the output, and -nocommands stops input such as a line starting with Q
// from being taken as a command instead of data.
QStringList sClientArguments(quint16 port, const QString& code) {
    return {QStringLiteral("s_client"),
            QStringLiteral("-connect"),
            QStringLiteral("127.0.0.1:%1").arg(port),
            QStringLiteral("-psk"),
            keyHex(code),
            QStringLiteral("-psk_identity"),
            QString::fromLatin1(TolmConnection::kPskLabel),
            QStringLiteral("-tls1_2"),
            QStringLiteral("-cipher"),
            QStringLiteral("PSK-AES128-GCM-SHA256"),
            QStringLiteral("-quiet"),
            QStringLiteral("-nocommands")};
}

TEST(TolmConnectionOpenSsl, AFramedMessageFromOpenSslsClientIsDecoded) {
    LocalHost host(kCode);
    Child client(opensslProgram(), sClientArguments(host.listener->port(), kCode));
    ASSERT_TRUE(waitUntil([&] { return host.events.isReady(); }));
    const QByteArray message = R"({"type":"hello","deviceName":"outside"})";
    // What is written to the client's standard input goes out as TLS application data, so the
    // frame is built here by hand.
    client.process().write(PacketFraming::encode(message, PacketKind::control));
    ASSERT_TRUE(waitUntil([&] { return host.events.received().size() == 1; }));
    EXPECT_EQ(host.events.received()[0], (TolmPacket{PacketKind::control, message}));

    host.current()->sendControl(R"({"type":"welcome"})");
    // Searches the output instead of comparing it, since the frame's header bytes are printed
    // ahead of the JSON.
    EXPECT_TRUE(waitUntil([&] { return client.output().contains(R"({"type":"welcome"})"); }));
}

TEST(TolmConnectionOpenSsl, ABadFrameFromOpenSslsClientEndsTheLinkWithTheFramingSentence) {
    struct Case {
        QByteArray bytes;
        QString reason;
    };
    // The first frame announces a length of zero. The second announces one byte, and that byte,
    // 07, is no known packet type.
    const Case cases[] = {
        {QByteArray::fromHex("00000000"), QStringLiteral("Received an invalid packet length.")},
        {QByteArray::fromHex("0000000107"), QStringLiteral("Received an unknown packet type.")},
    };
    for (const Case& c : cases) {
        // A fresh host and client for both cases, because a bad frame ends the link it arrives on.
        LocalHost host(kCode);
        Child client(opensslProgram(), sClientArguments(host.listener->port(), kCode));
        ASSERT_TRUE(waitUntil([&] { return host.events.isReady(); }));
        client.process().write(c.bytes);
        ASSERT_TRUE(waitUntil([&] { return host.events.closeCount() == 1; }));
        EXPECT_EQ(host.events.closeReason(), c.reason);
        EXPECT_TRUE(host.events.received().empty());
    }
}

TEST(TolmConnectionOpenSsl, OpenSslsClientWithAnotherKeyIsRefused) {
    LocalHost host(kCode);
    Child client(opensslProgram(), sClientArguments(host.listener->port(), QStringLiteral("111111")));
    client.expectExitCode(1);  // its handshake fails, and it may end before the test does
    ASSERT_TRUE(waitUntil([&] { return host.events.closeCount() == 1; }));
    EXPECT_EQ(host.events.closeReason(), QString::fromUtf8(TolmConnection::kTlsFailedReason));
    EXPECT_FALSE(host.events.isReady());
}

TEST(TolmConnectionOpenSsl, TheLinksClientCompletesAHandshakeWithOpenSslsServer) {
    // -nocert lets the server run on the shared key alone, and -naccept 1 makes it end after one
    // connection. Its ACCEPT line tells which port the system chose for port 0.
    Child server(
        opensslProgram(),
        {QStringLiteral("s_server"), QStringLiteral("-accept"), QStringLiteral("127.0.0.1:0"),
         QStringLiteral("-nocert"), QStringLiteral("-psk"), keyHex(kCode), QStringLiteral("-psk_identity"),
         QString::fromLatin1(TolmConnection::kPskLabel), QStringLiteral("-tls1_2"), QStringLiteral("-cipher"),
         QStringLiteral("PSK-AES128-GCM-SHA256"), QStringLiteral("-naccept"), QStringLiteral("1")});
    const quint16 port = portOf(server.waitForLine("ACCEPT"));
    ASSERT_NE(port, 0);
    Events events;
    auto link = connectTo(port, kCode, events);
    ASSERT_TRUE(waitUntil([&] { return events.isReady(); }));

    // The number is 2^64 - 1. sendControl is given finished JSON text, so the digits must reach
    // the server exactly as written.
    link->sendControl(R"({"type":"ping","pingID":18446744073709551615})");
    EXPECT_TRUE(waitUntil(
        [&] { return server.output().contains(R"({"type":"ping","pingID":18446744073709551615})"); }));
    server.process().write(PacketFraming::encode(R"({"type":"pong"})", PacketKind::control));
    ASSERT_TRUE(waitUntil([&] { return events.received().size() == 1; }));
    EXPECT_EQ(events.received()[0], (TolmPacket{PacketKind::control, R"({"type":"pong"})"}));
    EXPECT_EQ(events.closeCount(), 0);
}

}  // namespace
}  // namespace brimvale
