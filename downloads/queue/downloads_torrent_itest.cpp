// Torrent entries of the queue through the model's own aria2 daemon, against a loopback swarm of
// opentracker and a seeding aria2c, inside a network namespace whose only interface is loopback.
#include "downloads/queue/downloads_model.h"

#include "testing/support/download_test_servers.h"
#include "testing/support/test_files.h"
#include "testing/support/torrent_swarm.h"
#include "testing/support/wait_until.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QUrl>

#include <chrono>
#include <csignal>
#include <memory>

#include <gtest/gtest.h>

namespace brimvale {
namespace {

class DownloadsTorrentOnLoopback : public ::testing::Test {
protected:
    void TearDown() override {
        if (model_) {
            model_->stopForQuit();
            const DownloadsModel* raw = model_.get();
            EXPECT_TRUE(testing::waitUntil([&] {
                return std::none_of(raw->items().begin(), raw->items().end(),
                                    [&](const DownloadItem& entry) { return raw->hasJob(entry.id); });
            }));
            EXPECT_FALSE(model_->hasAria2Daemon());
        }
        model_.reset();
    }

    DownloadsModel& makeModel(bool stopSeeding, double stallTimeout = 600) {
        DownloadsModel::Dependencies dependencies;
        dependencies.torrentStallTimeout = stallTimeout;
        dependencies.accountsRoot = QDir(home_.path()).filePath("Downloads-store");
        dependencies.owner = QStringLiteral("user-1");
        dependencies.saveDelay = std::chrono::milliseconds(30);
        dependencies.torrentPollInterval = std::chrono::milliseconds(100);
        model_ = std::make_unique<DownloadsModel>(std::move(dependencies));
        model_->setDestination(QUrl::fromLocalFile(destination()));
        model_->setStopSeeding(stopSeeding);
        return *model_;
    }

    QString destination() const { return QDir(home_.path()).filePath("Downloads"); }
    static DownloadItem entryOf(const DownloadsModel& model, const QUuid& id) {
        return model.item(id).value_or(DownloadItem{});
    }
    static bool waitForStatus(const DownloadsModel& model, const QUuid& id, DownloadStatus status) {
        return testing::waitUntil([&] { return entryOf(model, id).status == status; }, std::chrono::seconds(60));
    }
    static QByteArray contents(const QString& path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    testing::TorrentSwarm swarm_{"payload.bin", 3 * 1024 * 1024 + 11};
    QTemporaryDir home_;
    std::unique_ptr<DownloadsModel> model_;
};

TEST_F(DownloadsTorrentOnLoopback, AMagnetBecomesATorrentEntryThatCompletesWithTheSwarmsFile) {
    DownloadsModel& model = makeModel(true);
    const std::vector<QUuid> added = model.addLinks(swarm_.magnet());
    ASSERT_EQ(added.size(), 1u);
    const DownloadItem queued = entryOf(model, added[0]);
    EXPECT_EQ(queued.kind, DownloadKind::torrent);
    EXPECT_TRUE(queued.inspected);
    ASSERT_TRUE(queued.torrent);
    EXPECT_EQ(queued.torrent->magnet, swarm_.magnet());
    EXPECT_EQ(queued.torrent->infoHash.value_or(QString()).toLower(), swarm_.infoHash().toLower());

    ASSERT_TRUE(waitForStatus(model, added[0], DownloadStatus::completed))
        << entryOf(model, added[0]).failure.value_or(DownloadFailure{}).detail.value_or(QString()).toStdString();
    const DownloadItem done = entryOf(model, added[0]);
    EXPECT_EQ(done.name, QStringLiteral("payload.bin"));
    ASSERT_TRUE(done.outputURL);
    EXPECT_EQ(done.outputURL->toLocalFile(), QDir(destination()).filePath("payload.bin"));
    EXPECT_EQ(contents(done.outputURL->toLocalFile()), contents(swarm_.payloadFile()));
    EXPECT_EQ(done.totalBytes, 3 * 1024 * 1024 + 11);
    EXPECT_TRUE(done.finishedAt);
    EXPECT_TRUE(testing::waitUntil([&] { return !model.isTorrentPollerRunning(); }));
}

TEST_F(DownloadsTorrentOnLoopback, ADroppedTorrentFileSeedsAndIsCompletedByStopSeeding) {
    DownloadsModel& model = makeModel(false);
    // A dropped file reaches the model as its path.
    const std::vector<QUuid> added = model.addLinks(swarm_.torrentFile());
    ASSERT_EQ(added.size(), 1u);
    ASSERT_TRUE(waitForStatus(model, added[0], DownloadStatus::seeding))
        << entryOf(model, added[0]).failure.value_or(DownloadFailure{}).detail.value_or(QString()).toStdString();
    const DownloadItem seeding = entryOf(model, added[0]);
    EXPECT_EQ(seeding.receivedBytes, 3 * 1024 * 1024 + 11);
    EXPECT_TRUE(seeding.finishedAt);
    EXPECT_TRUE(model.isTorrentPollerRunning());
    EXPECT_EQ(contents(QDir(destination()).filePath("payload.bin")), contents(swarm_.payloadFile()));
    // The seeding pass writes the queue: a restart finds the entry seeding with its gid.
    ASSERT_TRUE(seeding.torrent && seeding.torrent->gid);

    model.stopSeeding(added[0]);
    const DownloadItem stopped = entryOf(model, added[0]);
    EXPECT_EQ(stopped.status, DownloadStatus::completed);
    EXPECT_EQ(stopped.finishedAt, seeding.finishedAt);
    EXPECT_FALSE(model.live().contains(added[0]));
    EXPECT_FALSE(model.isTorrentPollerRunning());
}

TEST_F(DownloadsTorrentOnLoopback, ASeedingTorrentWhoseDaemonDiesIsCompletedAndTheNextStartLaunchesAnother) {
    DownloadsModel& model = makeModel(false);
    const std::vector<QUuid> first = model.addLinks(swarm_.magnet());
    ASSERT_TRUE(waitForStatus(model, first[0], DownloadStatus::seeding));
    EXPECT_EQ(testing::extendedAttribute(QDir(destination()).filePath("payload.bin"), "user.xdg.origin.url"),
              swarm_.magnet().toUtf8());
    ASSERT_TRUE(model.hasAria2Daemon());
    ASSERT_EQ(::kill(model.aria2ProcessId(), SIGKILL), 0);
    // Its files were delivered before aria2 went: the entry is done, not failed.
    ASSERT_TRUE(waitForStatus(model, first[0], DownloadStatus::completed));
    EXPECT_FALSE(entryOf(model, first[0]).failure);
    EXPECT_TRUE(testing::waitUntil([&] { return !model.isTorrentPollerRunning(); }));

    // A second magnet of the same swarm starts a fresh daemon, which fetches the file again.
    QDir(destination()).remove("payload.bin");
    const std::vector<QUuid> second = model.addLinks(swarm_.magnet());
    ASSERT_TRUE(waitForStatus(model, second[0], DownloadStatus::seeding))
        << entryOf(model, second[0]).failure.value_or(DownloadFailure{}).detail.value_or(QString()).toStdString();
    EXPECT_EQ(contents(QDir(destination()).filePath("payload.bin")), contents(swarm_.payloadFile()));
}

TEST_F(DownloadsTorrentOnLoopback, AMagnetNoPeerHasIsGivenUpAfterTheStallTimeAndLeavesAria2) {
    DownloadsModel& model = makeModel(true, 1.0);
    // A hash nobody in the swarm holds: the metadata never comes and no peer ever connects.
    const QString magnet = QStringLiteral("magnet:?xt=urn:btih:0123456789abcdef0123456789abcdef01234567&dn=absent&tr=") +
                           QString::fromUtf8(QUrl::toPercentEncoding(swarm_.announceURL()));
    const std::vector<QUuid> added = model.addLinks(magnet);
    ASSERT_EQ(entryOf(model, added[0]).name, QStringLiteral("absent"));
    ASSERT_TRUE(waitForStatus(model, added[0], DownloadStatus::failed));
    const DownloadItem failed = entryOf(model, added[0]);
    ASSERT_TRUE(failed.failure);
    EXPECT_EQ(failed.failure->message, QStringLiteral("No peers were found for this torrent. Try again later."));
    ASSERT_TRUE(failed.torrent);
    EXPECT_FALSE(failed.torrent->gid);
    // The metadata download's own name never replaced the link's.
    EXPECT_EQ(failed.name, QStringLiteral("absent"));
    EXPECT_TRUE(testing::waitUntil([&] { return !model.isTorrentPollerRunning(); }));
}

// A magnet without a usable hash: aria2 answers "No URI to download.", which the entry keeps as a
// sentence of ours (the tables say it in the page's language), under the name of an unnamed magnet.
TEST_F(DownloadsTorrentOnLoopback, AMagnetAria2CannotUseFailsWithASentenceOfOurs) {
    DownloadsModel& model = makeModel(true);
    for (const char* link : {"magnet:?xt=urn:btih:zz", "magnet:?tr=http%3A%2F%2F127.0.0.1%3A1%2Fannounce"}) {
        SCOPED_TRACE(link);
        const std::vector<QUuid> added = model.addLinks(QString::fromLatin1(link));
        ASSERT_EQ(added.size(), 1u);
        EXPECT_EQ(entryOf(model, added[0]).name, QStringLiteral("Magnet link"));
        ASSERT_TRUE(waitForStatus(model, added[0], DownloadStatus::failed));
        const DownloadItem failed = entryOf(model, added[0]);
        ASSERT_TRUE(failed.failure);
        EXPECT_EQ(failed.failure->message, QStringLiteral("The download helper reported an error."));
        EXPECT_EQ(
            failed.failure->detail.value_or(QString()),
            QStringLiteral("aria2 found nothing it can download in this link. Copy the whole link again and "
                           "add it."));
    }
}

// A second torrent taken while the daemon runs goes to the same daemon; the queue's calls to it
// (the poller's status reads, a remove) keep working for both entries afterwards.
TEST_F(DownloadsTorrentOnLoopback, ASecondTorrentSharesTheRunningDaemonAndBothCanStillBeControlled) {
    DownloadsModel& model = makeModel(false, 1.0);
    const QUuid seeding = model.addLinks(swarm_.torrentFile())[0];
    ASSERT_TRUE(waitForStatus(model, seeding, DownloadStatus::seeding))
        << entryOf(model, seeding).failure.value_or(DownloadFailure{}).detail.value_or(QString()).toStdString();
    const pid_t daemon = model.aria2ProcessId();

    const QString absent = QStringLiteral("magnet:?xt=urn:btih:89abcdef0123456789abcdef0123456789abcdef&dn=absent&tr=") +
                           QString::fromUtf8(QUrl::toPercentEncoding(swarm_.announceURL()));
    const QUuid second = model.addLinks(absent)[0];
    ASSERT_TRUE(waitForStatus(model, second, DownloadStatus::failed));
    EXPECT_EQ(entryOf(model, second).failure.value_or(DownloadFailure{}).message,
              QStringLiteral("No peers were found for this torrent. Try again later."));
    EXPECT_EQ(model.aria2ProcessId(), daemon);
    // The poller went on reading the seeding entry from the shared daemon.
    EXPECT_EQ(entryOf(model, seeding).status, DownloadStatus::seeding);

    model.stopSeeding(seeding);
    EXPECT_EQ(entryOf(model, seeding).status, DownloadStatus::completed);
    EXPECT_TRUE(testing::waitUntil([&] { return !model.isTorrentPollerRunning(); }));
}

TEST_F(DownloadsTorrentOnLoopback, SuspendingStopsTheDaemonAndThePollerAndKeepsNoTorrentRunning) {
    DownloadsModel& model = makeModel(false);
    const std::vector<QUuid> added = model.addLinks(swarm_.magnet());
    ASSERT_TRUE(testing::waitUntil([&] {
        const DownloadItem entry = entryOf(model, added[0]);
        return entry.torrent && entry.torrent->gid && model.isTorrentPollerRunning();
    }, std::chrono::seconds(60)));
    model.suspendAll();
    EXPECT_FALSE(model.hasAria2Daemon());
    EXPECT_FALSE(model.isTorrentPollerRunning());
    const DownloadStatus status = entryOf(model, added[0]).status;
    // Unfinished it is paused and interrupted; already seeding it is completed.
    EXPECT_TRUE(status == DownloadStatus::paused || status == DownloadStatus::completed);
    EXPECT_EQ(entryOf(model, added[0]).interrupted, status == DownloadStatus::paused);
}

// A web address of a ".torrent" file is a torrent: aria2 downloads what the served file
// describes, and the store keeps the fetched file. Forced to a file, the same link downloads the
// torrent file itself.
TEST_F(DownloadsTorrentOnLoopback, ALinkServedAsATorrentFileBecomesATorrentEntryUnlessForcedToAFile) {
    testing::DownloadTestServers servers;
    ASSERT_TRUE(QFile::copy(swarm_.torrentFile(), QDir(servers.htmlFolder()).filePath("swarm.torrent")));
    const QString link = servers.url(QStringLiteral("nginx"), QStringLiteral("/swarm.torrent"));
    DownloadsModel& model = makeModel(true);
    const std::vector<QUuid> added = model.addLinks(link);
    ASSERT_EQ(added.size(), 1u);
    // Its address names a torrent file: a torrent entry at once, no inspection.
    EXPECT_EQ(entryOf(model, added[0]).kind, DownloadKind::torrent);
    EXPECT_TRUE(entryOf(model, added[0]).inspected);
    ASSERT_TRUE(waitForStatus(model, added[0], DownloadStatus::completed))
        << entryOf(model, added[0]).failure.value_or(DownloadFailure{}).detail.value_or(QString()).toStdString();
    const DownloadItem done = entryOf(model, added[0]);
    EXPECT_EQ(done.source, link);
    EXPECT_EQ(contents(QDir(destination()).filePath("payload.bin")), contents(swarm_.payloadFile()));
    ASSERT_TRUE(done.torrent && done.torrent->torrentFile);
    EXPECT_EQ(contents(*done.torrent->torrentFile), contents(swarm_.torrentFile()));
    // A completed entry offers no other kind.
    EXPECT_TRUE(alternativeKinds(done).empty());

    const std::vector<QUuid> again = model.addLinks(link);
    ASSERT_EQ(again.size(), 1u);
    // Forced to a file, inspection keeps it one though the server calls it a torrent.
    model.changeKind(again[0], DownloadKind::file);
    ASSERT_TRUE(waitForStatus(model, again[0], DownloadStatus::completed))
        << entryOf(model, again[0]).failure.value_or(DownloadFailure{}).detail.value_or(QString()).toStdString();
    const DownloadItem file = entryOf(model, again[0]);
    EXPECT_EQ(file.kind, DownloadKind::file);
    ASSERT_TRUE(file.outputURL);
    EXPECT_EQ(contents(file.outputURL->toLocalFile()), contents(swarm_.torrentFile()));
}

// "Download As" torrent on a file entry hands the link to aria2 as a torrent file.
TEST_F(DownloadsTorrentOnLoopback, DownloadAsTorrentTurnsAFileEntryIntoATorrent) {
    testing::DownloadTestServers servers;
    // Served under a name nginx types as a plain file.
    ASSERT_TRUE(QFile::copy(swarm_.torrentFile(), QDir(servers.htmlFolder()).filePath("swarm.bin")));
    DownloadsModel& model = makeModel(true);
    const QUuid id = model.addLinks(servers.url(QStringLiteral("nginx"), QStringLiteral("/swarm.bin")))[0];
    const std::vector<DownloadKind> kinds = alternativeKinds(entryOf(model, id));
    ASSERT_NE(std::find(kinds.begin(), kinds.end(), DownloadKind::torrent), kinds.end());
    model.changeKind(id, DownloadKind::torrent);
    const DownloadItem forced = entryOf(model, id);
    EXPECT_EQ(forced.kind, DownloadKind::torrent);
    EXPECT_TRUE(forced.kindOverridden);
    EXPECT_TRUE(forced.inspected);
    EXPECT_NE(forced.status, DownloadStatus::probing) << "a torrent needs no inspection";
    ASSERT_TRUE(waitForStatus(model, id, DownloadStatus::completed))
        << entryOf(model, id).failure.value_or(DownloadFailure{}).detail.value_or(QString()).toStdString();
    EXPECT_EQ(contents(QDir(destination()).filePath("payload.bin")), contents(swarm_.payloadFile()));
}

}  // namespace
}  // namespace brimvale
