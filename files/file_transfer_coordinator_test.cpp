#include "files/file_transfer_coordinator.h"

#include "testing/support/wait_until.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <mutex>

namespace brimvale {
namespace {

using testing::waitUntil;

// A coordinator facing a scripted peer that records what it is sent.
class FileTransferCoordinatorTest : public ::testing::Test {
protected:
    void SetUp() override {
        QDir(dir_.path()).mkpath(QStringLiteral("Brimvale"));
        FileTransferSession::Dependencies dependencies;
        dependencies.tick = false;
        coordinator_ = FileTransferCoordinator::make(
            dir_.filePath(QStringLiteral("Brimvale")),
            {{QStringLiteral("Brimvale"), dir_.filePath(QStringLiteral("Brimvale"))}}, nullptr, dependencies);
        // The coordinator's queues may still report after a test ends: what they write outlives
        // the fixture.
        coordinator_->onChange = [recorded = recorded_](const FileTransferSnapshot& snapshot) {
            std::scoped_lock lock(recorded->mutex);
            recorded->snapshot = snapshot;
        };
    }

    void start(bool directories, bool batches = false) {
        coordinator_->connectionStarted(directories, QStringLiteral("Studio"), batches,
                                        QString(64, QLatin1Char('a')), false,
                                        [recorded = recorded_](const TolmMessage& message) {
                                            std::scoped_lock lock(recorded->mutex);
                                            recorded->sent.push_back(message.file->op);
                                        });
        ASSERT_TRUE(waitUntil([&] { return snapshot().available; }));
    }

    FileTransferSnapshot snapshot() {
        std::scoped_lock lock(recorded_->mutex);
        return recorded_->snapshot;
    }
    // In the order work moves between the queues: the batch session's queue hands listings on
    // to the first generation's, so that one is waited for last.
    QStringList sent() {
        coordinator_->queue().sync([] {});
        coordinator_->batches().queue().sync([] {});
        coordinator_->legacy().queue().sync([] {});
        std::scoped_lock lock(recorded_->mutex);
        return recorded_->sent;
    }

    QTemporaryDir dir_;
    std::shared_ptr<FileTransferCoordinator> coordinator_;
    struct Recorded {
        std::mutex mutex;
        FileTransferSnapshot snapshot;
        QStringList sent;
    };
    std::shared_ptr<Recorded> recorded_ = std::make_shared<Recorded>();
};

TEST_F(FileTransferCoordinatorTest, WithoutBatchesBatchMessagesAreDroppedAndFirstGenerationOnesServed) {
    start(true);
    EXPECT_EQ(snapshot().peerName, QStringLiteral("Studio"));
    EXPECT_FALSE(snapshot().resumable);
    FileWire error2(QStringLiteral("error2"), QStringLiteral("x"));
    error2.error = QStringLiteral("ping");
    coordinator_->receive(error2);
    coordinator_->receive(FileWire(QStringLiteral("offer2"), QString(64, QLatin1Char('b'))));
    coordinator_->receive(FileWire(QStringLiteral("list"), QStringLiteral("l1")));
    EXPECT_EQ(sent(), QStringList{QStringLiteral("listResult")});
}

TEST_F(FileTransferCoordinatorTest, WithBatchesSendsTravelAsBatchesAndBatchMessagesReachTheirSession) {
    start(true, true);
    coordinator_->queue().sync([] {});
    ASSERT_TRUE(waitUntil([&] { return snapshot().resumable; }));
    FileWire error2(QStringLiteral("error2"), QStringLiteral("x"));
    error2.batchID = QStringLiteral("not-a-batch");
    coordinator_->receive(error2);  // malformed: dropped, never answered
    coordinator_->receive(FileWire(QStringLiteral("offer2"), QString(64, QLatin1Char('b'))));
    EXPECT_EQ(sent(), QStringList{QStringLiteral("error2")});

    QDir(dir_.path()).mkpath(QStringLiteral("Brimvale/Album"));
    std::atomic<int> completions = 0;
    coordinator_->send({dir_.filePath(QStringLiteral("Brimvale/Album"))}, std::nullopt, std::nullopt,
                       std::nullopt, [&] { ++completions; });
    ASSERT_TRUE(waitUntil([&] { return sent().size() == 3; }));
    EXPECT_EQ(sent().mid(1), (QStringList{QStringLiteral("beginBatch2"), QStringLiteral("offer2")}));
    ASSERT_TRUE(waitUntil([&] { return !snapshot().items.empty(); }));
    EXPECT_EQ(snapshot().items[0].id.size(), 64);
    EXPECT_EQ(snapshot().items[0].status, QStringLiteral("Waiting to send"));

    std::optional<QString> refusal;
    coordinator_->requestDeletion({QStringLiteral("a.txt")}, QStringLiteral("Brimvale"),
                                  snapshot().connectionID,
                                  [&](const FileTransferSession::DeletionOutcome& outcome) {
                                      std::scoped_lock lock(recorded_->mutex);
                                      refusal = std::get<QString>(outcome);
                                  });
    ASSERT_TRUE(waitUntil([&] {
        std::scoped_lock lock(recorded_->mutex);
        return refusal.has_value();
    }));
    EXPECT_EQ(*refusal, QStringLiteral("Wait for the current transfer before deleting files."));

    // The link ends: the batch pauses, its sources are still held.
    coordinator_->connectionEnded();
    ASSERT_TRUE(waitUntil([&] {
        const auto items = snapshot().items;
        return !items.empty() &&
               items[0].status == QLatin1String("Paused. Reconnect to the same device to resume.");
    }));
    EXPECT_EQ(completions, 0);
}

// A first-generation request is answered after the batch messages received before it, though the
// two sessions have queues of their own.
TEST_F(FileTransferCoordinatorTest, AListingIsAnsweredAfterTheBatchMessagesThatCameBeforeIt) {
    start(true, true);
    ASSERT_TRUE(waitUntil([&] { return snapshot().resumable; }));
    coordinator_->queue().sync([] {});
    std::mutex gate;
    gate.lock();
    coordinator_->batches().queue().async([&gate] { std::scoped_lock held(gate); });
    coordinator_->receive(FileWire(QStringLiteral("offer2"), QString(64, QLatin1Char('b'))));
    coordinator_->receive(FileWire(QStringLiteral("list"), QStringLiteral("l1")));
    coordinator_->queue().sync([] {});
    coordinator_->legacy().queue().sync([] {});
    gate.unlock();
    EXPECT_EQ(sent(), (QStringList{QStringLiteral("error2"), QStringLiteral("listResult")}));
}

TEST_F(FileTransferCoordinatorTest, SendingToAnOldConnectionOrAFolderThePeerCannotTakeIsRefused) {
    start(false);
    std::atomic<int> completions = 0;
    coordinator_->send({dir_.filePath(QStringLiteral("Brimvale"))}, std::nullopt, std::nullopt,
                       QUuid::createUuid(), [&] { ++completions; });
    ASSERT_TRUE(waitUntil([&] {
        return snapshot().error == QStringLiteral("The connection changed. Select the files to send again.");
    }));
    EXPECT_EQ(completions, 1);

    coordinator_->send({dir_.filePath(QStringLiteral("Brimvale"))}, std::nullopt, QStringLiteral("Brimvale"),
                       snapshot().connectionID, [&] { ++completions; });
    ASSERT_TRUE(waitUntil([&] { return completions == 2; }));
    // The refusal is published just after the completion runs.
    ASSERT_TRUE(waitUntil([&] {
        return snapshot().error ==
               QStringLiteral("Update Brimvale on the other device to choose a receiving folder.");
    }));
    coordinator_->download({QStringLiteral("a.txt")}, QStringLiteral("Brimvale"), std::nullopt,
                           QUuid::createUuid());
    EXPECT_TRUE(sent().isEmpty()) << "a download for another connection is ignored";

    coordinator_->connectionEnded();
    ASSERT_TRUE(waitUntil([&] { return !snapshot().available; }));
}

// A refusal of the batch session is not wiped by the first-generation session reporting the
// clearing of its own error late, as it does when its queue is busy.
TEST_F(FileTransferCoordinatorTest, ABatchRefusalOutlivesTheSessionsLateReportOfAClearedError) {
    start(true, true);
    ASSERT_TRUE(waitUntil([&] { return snapshot().resumable; }));
    ASSERT_TRUE(
        QFile::link(dir_.filePath(QStringLiteral("Brimvale")), dir_.filePath(QStringLiteral("link"))));

    std::mutex gate;
    std::unique_lock held(gate);
    coordinator_->legacy().queue().async([&gate] { const std::scoped_lock wait(gate); });
    coordinator_->clearError();
    coordinator_->send({dir_.filePath(QStringLiteral("link"))}, std::nullopt, std::nullopt, std::nullopt,
                       [] {});
    const QString refusal = QStringLiteral("Cannot send links or app packages: link");
    ASSERT_TRUE(waitUntil([&] { return snapshot().error == refusal; }));

    held.unlock();
    coordinator_->legacy().queue().sync([] {});
    coordinator_->queue().sync([] {});
    EXPECT_EQ(snapshot().error, refusal);

    // Clearing still clears it, and a later refusal still shows.
    coordinator_->clearError();
    ASSERT_TRUE(waitUntil([&] { return !snapshot().error; }));
    coordinator_->send({dir_.filePath(QStringLiteral("Brimvale"))}, std::nullopt, std::nullopt,
                       QUuid::createUuid(), [] {});
    EXPECT_TRUE(waitUntil([&] {
        return snapshot().error == QStringLiteral("The connection changed. Select the files to send again.");
    }));
}

TEST(FileTransferScopeKey, IsAKeyedDigestOfThePeersDeviceId) {
    QByteArray key;
    for (int i = 0; i < 32; ++i) {
        key.append(static_cast<char>(i));
    }
    const QString peer = QStringLiteral("6F1E3C2A-1111-4222-8333-944455556666");
    EXPECT_EQ(fileTransferScopeKey(peer, key),
              QStringLiteral("d9a33e38112a49f130d141d72c514fd3b8fef79d690d9c2eb2de7b29ab6fbbc1"));
    EXPECT_NE(fileTransferScopeKey(peer, QByteArray(32, 'k')), fileTransferScopeKey(peer, key));
    EXPECT_NE(fileTransferScopeKey(QStringLiteral("other"), key), fileTransferScopeKey(peer, key));
}

TEST(FileTransferScopeKey, TheSecretIsMadeOnceAndThenKept) {
    std::optional<QByteArray> vault = QByteArray("short");  // damaged: not 32 bytes
    int stores = 0;
    const auto load = [&] { return vault; };
    const auto store = [&](const QByteArray& secret) {
        vault = secret;
        ++stores;
    };
    const QByteArray first = fileTransferScopeSecret(load, store);
    EXPECT_EQ(first.size(), 32);
    EXPECT_EQ(fileTransferScopeSecret(load, store), first);
    EXPECT_EQ(stores, 1);
}

}  // namespace
}  // namespace brimvale
