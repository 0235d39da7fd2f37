#include "files/file_batch_session.h"

#include "platform/crypto/base64.h"
#include "platform/crypto/sha256.h"
#include "testing/support/test_files.h"
#include "testing/support/wait_until.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <condition_variable>
#include <functional>
#include <mutex>

namespace brimvale {
namespace {

using testing::waitUntil;

const QString kLaneScope = QString(64, QLatin1Char('7'));
constexpr qsizetype kChunk = FileBatchSession::kChunkBytes;

QByteArray laneContent(int chunks) {
    QByteArray bytes(chunks * kChunk, Qt::Uninitialized);
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        bytes[i] = static_cast<char>((i * 13 + 7) & 0xff);
    }
    return bytes;
}

// A sending session whose peer the test plays by hand, message by message.
class SendLane : public ::testing::Test {
protected:
    // Offers a file of `chunks` full chunks.
    void start(int chunks) {
        chunks_ = chunks;
        ASSERT_TRUE(dir_.isValid());
        QDir(dir_.path()).mkpath(QStringLiteral("Documents"));
        testing::writeFile(dir_.filePath(QStringLiteral("Documents/a.bin")), laneContent(chunks));
        FileBatchSession::Dependencies dependencies;
        dependencies.tick = false;
        session_ = FileBatchSession::make(
            dir_.filePath(QStringLiteral("Brimvale")),
            {{QStringLiteral("Documents"), dir_.filePath(QStringLiteral("Documents"))}}, nullptr,
            dependencies);
        session_->attach(
            kLaneScope,
            [sent = sent_](const TolmMessage& message) {
                std::scoped_lock lock(sent->mutex);
                sent->wires.push_back(*TolmMessage::decoded(message.encoded()).file);
            },
            {},
            [sent = sent_](const QByteArray& json) {
                std::scoped_lock lock(sent->mutex);
                sent->wires.push_back(*TolmMessage::decoded(json).file);
                sent->encoded.push_back(json);
            });
        session_->queue().async(
            [session = session_, source = dir_.filePath(QStringLiteral("Documents/a.bin"))] {
                session->enqueue({source}, std::nullopt, std::nullopt, [] {});
            });
        ASSERT_TRUE(waitUntil([&] { return !all(QStringLiteral("offer2")).empty(); }));
        offer_ = all(QStringLiteral("offer2")).front();
    }

    std::vector<FileWire> all(const QString& op) {
        std::scoped_lock lock(sent_->mutex);
        std::vector<FileWire> found;
        for (const FileWire& wire : sent_->wires) {
            if (wire.op == op) {
                found.push_back(wire);
            }
        }
        return found;
    }
    FileWire reply(const QString& op, std::int64_t offset) const {
        FileWire wire(op, offer_.id);
        wire.offset = offset;
        wire.batchID = offer_.batchID;
        if (op == QLatin1String("accept2")) {
            wire.hash = Sha256::hexDigest(laneContent(chunks_).left(offset));
        }
        return wire;
    }
    std::vector<std::int64_t> chunkOffsets() {
        std::vector<std::int64_t> offsets;
        for (const FileWire& wire : all(QStringLiteral("chunk2"))) {
            offsets.push_back(*wire.offset);
        }
        return offsets;
    }

    QTemporaryDir dir_;
    struct Sent {
        std::mutex mutex;
        std::vector<FileWire> wires;
        std::vector<QByteArray> encoded;  // what went out encoded ahead
    };
    std::shared_ptr<Sent> sent_ = std::make_shared<Sent>();
    // Holds the queue while `meanwhile` runs: a pause asked for first waits behind it.
    void pauseBehind(const std::function<void()>& meanwhile) {
        holdQueueFor([&] {
            session_->setPaused(*offer_.batchID, true);
            meanwhile();
        });
    }
    // Holds the queue while `meanwhile` runs.
    void holdQueueFor(const std::function<void()>& meanwhile) {
        std::mutex mutex;
        std::condition_variable released;
        bool release = false;
        session_->queue().async([&] {
            std::unique_lock lock(mutex);
            released.wait(lock, [&] { return release; });
        });
        meanwhile();
        {
            std::scoped_lock lock(mutex);
            release = true;
        }
        released.notify_all();
        session_->queue().sync([] {});
    }
    QByteArray carried() {
        QByteArray bytes;
        for (const FileWire& wire : all(QStringLiteral("chunk2"))) {
            bytes += *Base64::decode(QByteArrayView(*wire.data));
        }
        return bytes;
    }

    std::shared_ptr<FileBatchSession> session_;
    FileWire offer_;
    int chunks_ = 0;
};

// A queue slow to run its next job does not stall the transfer: the lane answers as many
// acknowledgements as it has chunks read ahead, each with the chunk that follows, and the queue
// takes up from there without sending any chunk twice.
TEST_F(SendLane, AnswersSeveralAcknowledgementsWhileTheQueueIsHeld) {
    constexpr int kChunks = 2 * static_cast<int>(FileBatchSession::kChunksAhead) + 1;
    start(kChunks);
    session_->receive(reply(QStringLiteral("accept2"), 0));
    ASSERT_TRUE(waitUntil([&] { return chunkOffsets().size() == 1u; }));
    session_->queue().sync([] {});
    holdQueueFor([&] {
        for (std::size_t n = 1; n <= FileBatchSession::kChunksAhead; ++n) {
            session_->receive(reply(QStringLiteral("ack2"), static_cast<std::int64_t>(n) * kChunk));
            EXPECT_EQ(chunkOffsets().size(), n + 1) << "answered at once, the queue held";
        }
    });
    for (int n = static_cast<int>(FileBatchSession::kChunksAhead) + 1; n <= kChunks; ++n) {
        session_->receive(reply(QStringLiteral("ack2"), n * kChunk));
        ASSERT_TRUE(waitUntil([&] {
            return chunkOffsets().size() == static_cast<std::size_t>(n + 1) || !all(QStringLiteral("finish2")).empty();
        }));
    }
    ASSERT_TRUE(waitUntil([&] { return all(QStringLiteral("finish2")).size() == 1u; }));
    session_->queue().sync([] {});
    std::vector<std::int64_t> expected;
    for (int n = 0; n < kChunks; ++n) {
        expected.push_back(n * kChunk);
    }
    EXPECT_EQ(chunkOffsets(), expected);
    EXPECT_EQ(carried(), laneContent(kChunks));
    EXPECT_TRUE(all(QStringLiteral("error2")).empty());
}

// The acknowledgement is answered on the thread that delivers it, with the chunk read ahead, even
// while the queue is busy; a pause that was waiting in the queue then retires the reply to that
// chunk, so when it arrives after the resume it is not taken for an answer to the new offer.
TEST_F(SendLane, AChunkSentByTheLaneBeforeAPauseLeavesItsLateReplyRetired) {
    start(4);
    session_->receive(reply(QStringLiteral("accept2"), 0));
    ASSERT_TRUE(waitUntil([&] { return chunkOffsets().size() == 1u; }));
    session_->queue().sync([] {});
    pauseBehind([&] {
        session_->receive(reply(QStringLiteral("ack2"), kChunk));
        EXPECT_EQ(chunkOffsets(), (std::vector<std::int64_t>{0, kChunk}));  // sent at once, the queue held
    });
    ASSERT_EQ(all(QStringLiteral("pause2")).size(), 1u);

    session_->setPaused(*offer_.batchID, false);
    ASSERT_TRUE(waitUntil([&] { return all(QStringLiteral("offer2")).size() == 2u; }));
    session_->receive(reply(QStringLiteral("ack2"), 2 * kChunk));  // the late reply
    session_->receive(reply(QStringLiteral("accept2"), 2 * kChunk));
    ASSERT_TRUE(waitUntil([&] { return chunkOffsets().size() == 3u; }));
    session_->receive(reply(QStringLiteral("ack2"), 3 * kChunk));
    ASSERT_TRUE(waitUntil([&] { return chunkOffsets().size() == 4u; }));
    session_->receive(reply(QStringLiteral("ack2"), 4 * kChunk));
    ASSERT_TRUE(waitUntil([&] { return all(QStringLiteral("finish2")).size() == 1u; }));
    session_->queue().sync([] {});
    EXPECT_EQ(chunkOffsets(), (std::vector<std::int64_t>{0, kChunk, 2 * kChunk, 3 * kChunk}));
    EXPECT_TRUE(all(QStringLiteral("error2")).empty());
    const std::vector<FileWire> chunks = all(QStringLiteral("chunk2"));
    QByteArray carried;
    for (const FileWire& wire : chunks) {
        carried += *Base64::decode(QByteArrayView(*wire.data));
    }
    EXPECT_EQ(carried, laneContent(4));
}

// Chunks answered by the lane go out as the text the queue encoded ahead: byte for byte the
// encoding of the "chunk2" message the queue itself would send for that offset.
TEST_F(SendLane, AChunkEncodedAheadIsTheMessagesOwnText) {
    start(4);
    session_->receive(reply(QStringLiteral("accept2"), 0));
    ASSERT_TRUE(waitUntil([&] { return chunkOffsets().size() == 1u; }));
    session_->queue().sync([] {});
    for (int n = 1; n <= 3; ++n) {
        session_->receive(reply(QStringLiteral("ack2"), n * kChunk));
        ASSERT_TRUE(waitUntil([&] { return chunkOffsets().size() == static_cast<std::size_t>(n + 1); }));
    }
    std::vector<QByteArray> encoded;
    {
        std::scoped_lock lock(sent_->mutex);
        encoded = sent_->encoded;
    }
    ASSERT_EQ(encoded.size(), 3u);
    for (std::size_t i = 0; i < encoded.size(); ++i) {
        const std::int64_t offset = static_cast<std::int64_t>(i + 1) * kChunk;
        FileWire chunk(QStringLiteral("chunk2"), offer_.id);
        chunk.offset = offset;
        chunk.data = laneContent(4).mid(offset, kChunk).toBase64();
        chunk.batchID = offer_.batchID;
        TolmMessage message(QStringLiteral("file"));
        message.file = chunk;
        EXPECT_EQ(encoded[i], message.encoded()) << "chunk at " << offset;
    }
}

// After the last chunk the lane answers with "finish2"; its late "done2" is retired the same way
// and is not taken as the answer to the offer made when the batch resumes.
TEST_F(SendLane, AFinishSentByTheLaneBeforeAPauseLeavesItsLateReplyRetired) {
    start(2);
    session_->receive(reply(QStringLiteral("accept2"), 0));
    ASSERT_TRUE(waitUntil([&] { return chunkOffsets().size() == 1u; }));
    session_->queue().sync([] {});
    session_->receive(reply(QStringLiteral("ack2"), kChunk));
    ASSERT_TRUE(waitUntil([&] { return chunkOffsets().size() == 2u; }));
    session_->queue().sync([] {});
    pauseBehind([&] {
        session_->receive(reply(QStringLiteral("ack2"), 2 * kChunk));
        EXPECT_EQ(all(QStringLiteral("finish2")).size(), 1u);
    });

    session_->setPaused(*offer_.batchID, false);
    ASSERT_TRUE(waitUntil([&] { return all(QStringLiteral("offer2")).size() == 2u; }));
    session_->receive(reply(QStringLiteral("done2"), 0));  // the late reply
    session_->queue().sync([] {});
    EXPECT_TRUE(all(QStringLiteral("batchDone2")).empty());
    session_->receive(reply(QStringLiteral("accept2"), 2 * kChunk));
    ASSERT_TRUE(waitUntil([&] { return all(QStringLiteral("finish2")).size() == 2u; }));
    session_->receive(reply(QStringLiteral("done2"), 0));
    ASSERT_TRUE(waitUntil([&] { return all(QStringLiteral("batchDone2")).size() == 1u; }));
    EXPECT_TRUE(all(QStringLiteral("error2")).empty());
}

// A receiving session whose sending peer the test plays by hand.
class ReceiveLane : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        FileBatchSession::Dependencies dependencies;
        dependencies.tick = false;
        session_ = FileBatchSession::make(dir_.filePath(QStringLiteral("Brimvale")), {}, nullptr, dependencies);
        session_->attach(kLaneScope, [sent = sent_](const TolmMessage& message) {
            std::scoped_lock lock(sent->mutex);
            sent->wires.push_back(*TolmMessage::decoded(message.encoded()).file);
        });
    }
    FileWire wire(const QString& op) const {
        FileWire made(op, FileBatchSession::itemID(kBatch, QStringLiteral("a.bin")));
        made.batchID = kBatch;
        return made;
    }
    FileWire chunk(int n) const {
        FileWire made = wire(QStringLiteral("chunk2"));
        made.offset = n * kChunk;
        made.data = laneContent(kChunks).mid(n * kChunk, kChunk).toBase64();
        return made;
    }
    std::vector<std::int64_t> offsets(const QString& op) {
        std::scoped_lock lock(sent_->mutex);
        std::vector<std::int64_t> found;
        for (const FileWire& made : sent_->wires) {
            if (made.op == op) {
                found.push_back(made.offset.value_or(-1));
            }
        }
        return found;
    }
    qint64 partLength() const {
        return QFileInfo(dir_.filePath(QStringLiteral("Brimvale/.incoming-v2/") + kLaneScope + QLatin1Char('/') +
                                       kBatch + QLatin1Char('/') + wire(QStringLiteral("x")).id +
                                       QStringLiteral(".part")))
            .size();
    }

    static constexpr int kChunks = 6;
    const QString kBatch = QString(64, QLatin1Char('b'));
    QTemporaryDir dir_;
    struct Sent {
        std::mutex mutex;
        std::vector<FileWire> wires;
    };
    std::shared_ptr<Sent> sent_ = std::make_shared<Sent>();
    std::shared_ptr<FileBatchSession> session_;
};

// Chunks the lane acknowledged are in the part file before the queue's next job looks at it: a
// pause keeps them, and the resumed offer is accepted from where the last acknowledgement left
// the file, so nothing acknowledged is asked for again.
TEST_F(ReceiveLane, WhatWasAcknowledgedIsWrittenBeforeTheNextJob) {
    FileWire offer = wire(QStringLiteral("offer2"));
    offer.path = QStringLiteral("a.bin");
    offer.size = kChunks * kChunk;
    offer.hash = Sha256::hexDigest(laneContent(kChunks));
    offer.directory = false;
    offer.totalSize = kChunks * kChunk;
    session_->receive(offer);
    ASSERT_TRUE(waitUntil([&] { return offsets(QStringLiteral("accept2")).size() == 1u; }));
    session_->queue().sync([] {});
    session_->receive(chunk(0));
    session_->receive(chunk(1));
    EXPECT_EQ(offsets(QStringLiteral("ack2")), (std::vector<std::int64_t>{kChunk, 2 * kChunk}));
    session_->receive(wire(QStringLiteral("pause2")));
    session_->queue().sync([] {});
    EXPECT_EQ(partLength(), 2 * kChunk);

    session_->receive(wire(QStringLiteral("resume2")));
    session_->receive(offer);
    ASSERT_TRUE(waitUntil([&] { return offsets(QStringLiteral("accept2")).size() == 2u; }));
    EXPECT_EQ(offsets(QStringLiteral("accept2")).back(), 2 * kChunk);
    for (int n = 2; n < kChunks; ++n) {
        session_->receive(chunk(n));
    }
    FileWire finish = wire(QStringLiteral("finish2"));
    finish.hash = offer.hash;
    session_->receive(finish);
    ASSERT_TRUE(waitUntil([&] { return !offsets(QStringLiteral("done2")).empty() || !offsets(QStringLiteral("error2")).empty(); }));
    EXPECT_TRUE(offsets(QStringLiteral("error2")).empty());
    EXPECT_EQ(testing::readFile(dir_.filePath(QStringLiteral("Brimvale/a.bin"))), laneContent(kChunks));
}

}  // namespace
}  // namespace brimvale
