#include "sharing/input/protocol/input_sharing_connection.h"

#include "sharing/input/protocol/fake_input_sharing_stream.h"
#include "testing/support/wait_until.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace brimvale {
namespace {

using testing::waitUntil;

InputSharingCode pairingCode(const char* text) {
    return *InputSharingCode::parse(QString::fromLatin1(text));
}

InputSharingMessage key(std::uint32_t keyCode) {
    InputSharingMessage message;
    message.type = InputSharingMessage::keyDown;
    message.code = keyCode;
    return message;
}

// One connection and what it reported, on a clock the test moves.
struct Side {
    FakeInputSharingStream* stream = nullptr;
    std::unique_ptr<InputSharingConnection> connection;
    std::vector<InputSharingMessage> messages;
    std::vector<QString> closes;
    int ready = 0;
    int heartbeats = 0;

    Side(std::unique_ptr<FakeInputSharingStream> own, const InputSharingCode& code, bool controller,
         const std::shared_ptr<double>& clock) {
        stream = own.get();
        InputSharingConnection::Options options;
        options.uptime = [clock] { return *clock; };
        options.livenessTimer = false;
        connection = std::make_unique<InputSharingConnection>(std::move(own), code, controller, options);
        connection->onReady = [this] { ++ready; };
        connection->onMessage = [this](const InputSharingMessage& message) { messages.push_back(message); };
        connection->onClose = [this](const QString& text) { closes.push_back(text); };
        connection->onHeartbeat = [this] { ++heartbeats; };
    }
};

struct Pair {
    std::shared_ptr<double> clock = std::make_shared<double>(100.0);
    std::unique_ptr<Side> controller;
    std::unique_ptr<Side> receiver;

    Pair(const char* controllerCode, const char* receiverCode) {
        auto [one, other] = FakeInputSharingStream::pair();
        controller = std::make_unique<Side>(std::move(one), pairingCode(controllerCode), true, clock);
        receiver = std::make_unique<Side>(std::move(other), pairingCode(receiverCode), false, clock);
        controller->connection->start();
        receiver->connection->start();
    }
};

// The far side of a connection played by hand with the protocol's own pieces.
struct ManualPeer {
    InputSharingKeyExchange exchange;
    std::optional<InputSharingCipher> cipher;

    explicit ManualPeer(const char* code) : exchange(pairingCode(code)) {}
    void derive(const QByteArray& theirValue, bool controller) {
        cipher.emplace(exchange.deriveCipher(theirValue, controller));
    }
};

TEST(InputSharingConnection, BothSidesBecomeReadyAndExchangeMessages) {
    for (const char* code : {"K7M2Q", "ABCDEFGHJK"}) {
        Pair pair(code, code);
        ASSERT_TRUE(waitUntil([&] { return pair.controller->ready == 1 && pair.receiver->ready == 1; })) << code;
        EXPECT_FALSE(pair.controller->connection->supportsGestures());
        // Share, share, heartbeat frame: the handshake on the wire.
        EXPECT_EQ(pair.controller->stream->written.size(), 32 + 56);
        EXPECT_EQ(pair.receiver->stream->written.size(), 32 + 56);

        pair.controller->connection->send(key(7));
        pair.receiver->connection->send(InputSharingMessage::control(InputSharingControl::displayLayout));
        ASSERT_TRUE(waitUntil([&] { return !pair.receiver->messages.empty() && !pair.controller->messages.empty(); }));
        EXPECT_EQ(pair.receiver->messages.front(), key(7));
        EXPECT_EQ(pair.controller->messages.front().type, 262u);
        EXPECT_TRUE(pair.controller->closes.empty());
        EXPECT_TRUE(pair.receiver->closes.empty());
    }
}

TEST(InputSharingConnection, DifferentCodesFailOnBothSides) {
    for (const auto& [one, other] : {std::pair{"K7M2Q", "K7M2R"}, std::pair{"ABCDEFGHJK", "ABCDEFGHJL"}}) {
        Pair pair(one, other);
        ASSERT_TRUE(waitUntil([&] { return !pair.controller->closes.empty() && !pair.receiver->closes.empty(); }));
        EXPECT_EQ(pair.receiver->closes, std::vector{InputSharingConnection::pairingFailedText()});
        EXPECT_EQ(pair.controller->closes, std::vector{InputSharingConnection::pairingFailedText()});
        EXPECT_EQ(pair.controller->ready + pair.receiver->ready, 0);
    }
}

TEST(InputSharingConnection, ControllerLosingTheChannelBeforeTheShareCannotCheckTheCode) {
    auto clock = std::make_shared<double>(0.0);
    auto [one, other] = FakeInputSharingStream::pair();
    Side controller(std::move(one), pairingCode("K7M2Q"), true, clock);
    controller.connection->start();
    other->close();
    ASSERT_TRUE(waitUntil([&] { return !controller.closes.empty(); }));
    EXPECT_EQ(controller.closes, std::vector{InputSharingConnection::disconnectedBeforeCheckText()});
}

TEST(InputSharingConnection, AssemblesTheShareAcrossReadsAndKeepsWhatFollows) {
    auto clock = std::make_shared<double>(0.0);
    auto [one, other] = FakeInputSharingStream::pair();
    FakeInputSharingStream* far = other.get();
    Side controller(std::move(one), pairingCode("K7M2Q"), true, clock);
    controller.connection->start();
    ASSERT_EQ(controller.stream->written.size(), 32);

    ManualPeer receiver("K7M2Q");
    receiver.derive(controller.stream->written, false);
    const QByteArray share = receiver.exchange.outgoingValue();
    const QByteArray answer = receiver.cipher->seal(InputSharingMessage::control(InputSharingControl::capabilities, 1));
    const QByteArray layout = receiver.cipher->seal(InputSharingMessage::control(InputSharingControl::displayLayout));
    const QByteArray second = receiver.cipher->seal(InputSharingMessage::control(InputSharingControl::displayLayout, 1));

    controller.stream->feed(share.left(10));
    EXPECT_EQ(controller.stream->written.size(), 32);
    controller.stream->feed(share.mid(10) + answer.left(8));
    EXPECT_EQ(controller.stream->written.size(), 32 + 56);  // the first heartbeat
    EXPECT_EQ(controller.ready, 0);
    // The rest of the answer and two frames in one read, handled in order.
    controller.stream->feed(answer.mid(8) + layout + second);
    EXPECT_EQ(controller.ready, 1);
    EXPECT_TRUE(controller.connection->supportsGestures());
    ASSERT_EQ(controller.messages.size(), 2u);
    EXPECT_EQ(controller.messages[0].code, 0u);
    EXPECT_EQ(controller.messages[1].code, 1u);
    EXPECT_EQ(receiver.cipher->open(controller.stream->written.mid(32, 56)).type, 256u);
    far->close();
}

TEST(InputSharingConnection, ClosesOnHostileFramesWithoutDeliveringThem) {
    struct Case {
        const char* why;
        std::function<QByteArray(InputSharingCipher&, const QByteArray& heartbeatFrame)> next;
        bool ready;
    };
    const Case cases[] = {
        {"input before the first heartbeat",
         [](InputSharingCipher& cipher, const QByteArray&) { return cipher.seal(key(1)); }, false},
        {"a replayed heartbeat", [](InputSharingCipher&, const QByteArray& heartbeat) { return heartbeat; }, true},
        {"a skipped counter",
         [](InputSharingCipher& cipher, const QByteArray&) {
             cipher.seal(key(1));
             return cipher.seal(key(2));
         },
         true},
        {"a bad tag",
         [](InputSharingCipher& cipher, const QByteArray&) {
             QByteArray frame = cipher.seal(key(1));
             frame[50] = static_cast<char>(frame[50] ^ 1);
             return frame;
         },
         true},
        {"an unknown message type",
         [](InputSharingCipher& cipher, const QByteArray&) {
             InputSharingMessage unknown;
             unknown.type = 264;
             // Sealed by hand: the cipher's own seal would accept any message.
             return cipher.seal(unknown);
         },
         true},
        {"a capability answer to the receiver",
         [](InputSharingCipher& cipher, const QByteArray&) {
             return cipher.seal(InputSharingMessage::control(InputSharingControl::capabilities));
         },
         true},
    };
    for (const auto& c : cases) {
        auto clock = std::make_shared<double>(0.0);
        auto [one, other] = FakeInputSharingStream::pair();
        Side receiver(std::move(one), pairingCode("K7M2Q"), false, clock);
        receiver.connection->start();
        ManualPeer controller("K7M2Q");
        receiver.stream->feed(controller.exchange.outgoingValue());
        ASSERT_EQ(receiver.stream->written.size(), 32) << c.why;
        controller.derive(receiver.stream->written, true);
        QByteArray heartbeat;
        if (c.ready) {
            heartbeat = controller.cipher->seal(InputSharingMessage::control(InputSharingControl::heartbeat));
            receiver.stream->feed(heartbeat);
            ASSERT_EQ(receiver.ready, 1) << c.why;
        }
        receiver.stream->feed(c.next(*controller.cipher, heartbeat));
        EXPECT_TRUE(receiver.messages.empty()) << c.why;
        ASSERT_EQ(receiver.closes.size(), 1u) << c.why;
        const bool unexpected = QByteArray(c.why).contains("capability");
        EXPECT_EQ(receiver.closes[0], unexpected ? InputSharingConnection::unexpectedMessageText()
                                                 : InputSharingConnection::authenticationFailedText())
            << c.why;
        EXPECT_TRUE(receiver.stream->closed) << c.why;
    }
}

TEST(InputSharingConnection, ControllerRefusesAHeartbeat) {
    auto clock = std::make_shared<double>(0.0);
    auto [one, other] = FakeInputSharingStream::pair();
    Side controller(std::move(one), pairingCode("K7M2Q"), true, clock);
    controller.connection->start();
    ManualPeer receiver("K7M2Q");
    receiver.derive(controller.stream->written, false);
    // Sealed one after the other: the counter is the nonce.
    QByteArray bytes = receiver.exchange.outgoingValue();
    bytes += receiver.cipher->seal(InputSharingMessage::control(InputSharingControl::capabilities));
    bytes += receiver.cipher->seal(InputSharingMessage::control(InputSharingControl::heartbeat));
    controller.stream->feed(bytes);
    EXPECT_EQ(controller.ready, 1);
    EXPECT_EQ(controller.closes, std::vector{InputSharingConnection::unexpectedMessageText()});
}

TEST(InputSharingConnection, RefusesAShareThatIsNoPoint) {
    auto clock = std::make_shared<double>(0.0);
    auto [one, other] = FakeInputSharingStream::pair();
    Side receiver(std::move(one), pairingCode("K7M2Q"), false, clock);
    receiver.connection->start();
    receiver.stream->feed(QByteArray(32, '\0'));
    EXPECT_EQ(receiver.closes, std::vector{InputSharingConnection::pairingFailedText()});
    EXPECT_TRUE(receiver.stream->written.isEmpty());
}

TEST(InputSharingConnection, TimesOutAPairingThatNeverCompletes) {
    auto clock = std::make_shared<double>(0.0);
    auto [one, other] = FakeInputSharingStream::pair();
    Side receiver(std::move(one), pairingCode("K7M2Q"), false, clock);
    receiver.connection->start();
    *clock = 14.9;
    receiver.connection->checkHeartbeat();
    EXPECT_TRUE(receiver.closes.empty());
    *clock = 15.0;
    receiver.connection->checkHeartbeat();
    EXPECT_EQ(receiver.closes, std::vector{InputSharingConnection::pairingTimedOutText()});
    EXPECT_EQ(receiver.heartbeats, 0);
}

TEST(InputSharingConnection, HeartbeatsKeepItAliveAndSilenceClosesIt) {
    Pair pair("K7M2Q", "K7M2Q");
    ASSERT_TRUE(waitUntil([&] { return pair.controller->ready == 1 && pair.receiver->ready == 1; }));

    *pair.clock = 104.9;
    pair.controller->connection->checkHeartbeat();
    pair.receiver->connection->checkHeartbeat();
    EXPECT_EQ(pair.controller->heartbeats, 1);
    EXPECT_EQ(pair.receiver->heartbeats, 1);
    // The controller's heartbeat and the receiver's answer, each refreshing the other side.
    ASSERT_TRUE(waitUntil([&] {
        return pair.controller->stream->written.size() == 32 + 56 * 2 &&
               pair.receiver->stream->written.size() == 32 + 56 * 2;
    }));

    // The receiver stops answering: 5 s after its last answer the controller gives up.
    pair.receiver->stream->room = 0;
    *pair.clock = 109.8;
    pair.controller->connection->checkHeartbeat();
    EXPECT_TRUE(pair.controller->closes.empty());
    EXPECT_EQ(pair.controller->heartbeats, 2);
    *pair.clock = 109.95;
    pair.controller->connection->checkHeartbeat();
    EXPECT_EQ(pair.controller->closes, std::vector{InputSharingConnection::stoppedRespondingText()});
    // Closing the channel ends the receiver's side too.
    ASSERT_TRUE(waitUntil([&] { return !pair.receiver->closes.empty(); }));
    EXPECT_EQ(pair.receiver->closes, std::vector{InputSharingConnection::closedText()});
}

TEST(InputSharingConnection, AStalledPeerClosesOnceTheBacklogPassesTheLimit) {
    Pair pair("K7M2Q", "K7M2Q");
    ASSERT_TRUE(waitUntil([&] { return pair.controller->ready == 1; }));
    pair.controller->stream->room = 0;
    for (int i = 0; i < 128; ++i) {
        pair.controller->connection->send(key(1));
    }
    EXPECT_EQ(pair.controller->connection->pendingBytes(), 7168);
    EXPECT_TRUE(pair.controller->closes.empty());
    pair.controller->connection->send(key(1));
    EXPECT_EQ(pair.controller->closes, std::vector{InputSharingConnection::fellBehindText()});
}

TEST(InputSharingConnection, QueuedBytesGoOutWhenRoomReturns) {
    Pair pair("K7M2Q", "K7M2Q");
    ASSERT_TRUE(waitUntil([&] { return pair.controller->ready == 1; }));
    pair.controller->stream->room = 30;
    pair.controller->connection->send(key(3));
    EXPECT_EQ(pair.controller->connection->pendingBytes(), 26);
    pair.controller->stream->grantRoom(100);
    EXPECT_EQ(pair.controller->connection->pendingBytes(), 0);
    ASSERT_TRUE(waitUntil([&] { return !pair.receiver->messages.empty(); }));
    EXPECT_EQ(pair.receiver->messages[0], key(3));
}

TEST(InputSharingConnection, NothingHappensBeforeKeysOrAfterClose) {
    auto clock = std::make_shared<double>(0.0);
    auto [one, other] = FakeInputSharingStream::pair();
    Side receiver(std::move(one), pairingCode("K7M2Q"), false, clock);
    receiver.connection->start();
    receiver.connection->send(key(1));
    EXPECT_TRUE(receiver.stream->written.isEmpty());

    receiver.connection->close();
    EXPECT_TRUE(receiver.stream->closed);
    receiver.stream->feed(QByteArray(32, '\1'));
    receiver.connection->send(key(1));
    *clock += 60;
    receiver.connection->checkHeartbeat();
    EXPECT_TRUE(receiver.closes.empty());
    EXPECT_TRUE(receiver.stream->written.isEmpty());
}

TEST(InputSharingConnection, AFailedWriteEndsTheConnection) {
    auto clock = std::make_shared<double>(0.0);
    auto [one, other] = FakeInputSharingStream::pair();
    one->failWrites = true;
    Side controller(std::move(one), pairingCode("K7M2Q"), true, clock);
    controller.connection->start();
    EXPECT_EQ(controller.closes, std::vector{InputSharingConnection::disconnectedBeforeCheckText()});
}

}  // namespace
}  // namespace brimvale
