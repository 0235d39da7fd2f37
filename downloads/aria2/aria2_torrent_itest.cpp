// Torrents and magnet links through our aria2 daemon, from a swarm of opentracker and a seeding
// aria2c on loopback, inside a network namespace whose only interface is loopback.
#include "downloads/aria2/aria2_daemon.h"
#include "downloads/aria2/aria2_rpc_client.h"
#include "downloads/aria2/aria2_status.h"

#include "core/run_sync.h"
#include "downloads/tools/download_tools.h"
#include "platform/http/http_transfer.h"
#include "testing/support/test_files.h"
#include "testing/support/torrent_swarm.h"
#include "testing/support/wait_until.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace brimvale {
namespace {

// Gives each test its own folder, swarm, daemon and client. Members are destroyed in reverse
// order, so the client and the daemon go before the swarm and the folder they work with. client_
// is optional because it is built from what the daemon's start() returns, which exists only once
// SetUp() has run.
class Aria2TorrentTest : public ::testing::Test {
protected:
    void SetUp() override { client_.emplace(runSync(daemon_.start(folder_.path(), 16, 8))); }
    void TearDown() override { daemon_.stop(2); }

    // Waits for `gid` to reach one of the phases; the last status seen.
    Aria2Status waitFor(const QString& gid, std::initializer_list<Aria2Phase::Kind> phases) {
        Aria2Status status;
        const bool reached = testing::waitUntil(
            [&] {
                status = runSync(client_->tellStatus(gid));
                const Aria2Phase::Kind kind = status.phase().kind;
                // A failure ends the wait whatever phases were asked for, so a broken download
                // does not use up the 60 seconds. Callers must therefore check the phase they get
                // back.
                return kind == Aria2Phase::Kind::failed || std::find(phases.begin(), phases.end(), kind) != phases.end();
            },
            std::chrono::seconds(60));
        // Does not end the test: after a time-out the last status is still returned and the
        // caller's own checks run.
        EXPECT_TRUE(reached) << status.status.toStdString();
        return status;
    }

    QTemporaryDir folder_;
    testing::TorrentSwarm swarm_{"payload.bin", 3 * 1024 * 1024 + 11};
    Aria2Daemon daemon_{*DownloadTools::standard().aria2c, makeHttpClient()};
    std::optional<Aria2RPCClient> client_;
};

TEST_F(Aria2TorrentTest, ATorrentFileDownloadsThenSeedsUntilToldToStop) {
    const QByteArray torrent = testing::readFile(swarm_.torrentFile());
    const QString destination = QDir(folder_.path()).filePath("torrent");
    // The torrent's raw bytes cannot stand in a JSON string, hence Base64. The empty array fills
    // the place of the URI list, because aria2 reads the options by position.
    const nlohmann::json result =
        runSync(client_->call("aria2.addTorrent", nlohmann::json::array({torrent.toBase64().toStdString(),
                                                                        nlohmann::json::array(),
                                                                        {{"dir", destination.toStdString()}}})));
    const QString gid = Aria2RPCClient::gidFromResult(result);
    // Also waits for "complete", so that a torrent that ends without seeding fails at the next
    // line and not by time-out.
    const Aria2Status seeding = waitFor(gid, {Aria2Phase::Kind::seeding, Aria2Phase::Kind::complete});
    EXPECT_EQ(seeding.phase().kind, Aria2Phase::Kind::seeding);
    EXPECT_TRUE(seeding.isTorrent);
    EXPECT_EQ(seeding.infoHash, swarm_.infoHash());
    EXPECT_EQ(seeding.completedLength, seeding.totalLength);
    EXPECT_EQ(testing::readFile(QDir(destination).filePath("payload.bin")), testing::readFile(swarm_.payloadFile()));

    // Stopping the seeding of a finished torrent leaves it complete, its file kept.
    runSync(client_->remove(gid));
    // The answer to remove() can come before the download has stopped, so the status is polled
    // again. "removed" is accepted by the wait only to make the comparison fail quickly.
    EXPECT_EQ(waitFor(gid, {Aria2Phase::Kind::complete, Aria2Phase::Kind::removed}).phase().kind,
              Aria2Phase::Kind::complete);
    EXPECT_TRUE(QFileInfo::exists(QDir(destination).filePath("payload.bin")));
}

TEST_F(Aria2TorrentTest, AMagnetFetchesItsMetadataThenCompletes) {
    const QString destination = QDir(folder_.path()).filePath("magnet");
    // With a seed time of 0 aria2 stops after the download, so the second wait can reach
    // "complete" instead of staying in seeding.
    const QString gid = runSync(client_->addUri({swarm_.magnet()}, {{"dir", destination}, {"seed-time", "0"}}));
    // The first GID covers only the metadata; the payload is downloaded under another GID, which
    // the phase carries as its text.
    const Aria2Status metadata = waitFor(gid, {Aria2Phase::Kind::followedBy, Aria2Phase::Kind::complete});
    // Must end the test on failure: in another phase the text is no GID, and the next wait would
    // ask for a download that does not exist.
    ASSERT_EQ(metadata.phase().kind, Aria2Phase::Kind::followedBy);
    const QString next = metadata.phase().text;
    EXPECT_NE(next, gid);

    const Aria2Status done = waitFor(next, {Aria2Phase::Kind::complete});
    EXPECT_EQ(done.phase().kind, Aria2Phase::Kind::complete);
    EXPECT_EQ(testing::readFile(QDir(destination).filePath("payload.bin")), testing::readFile(swarm_.payloadFile()));
}

}  // namespace
}  // namespace brimvale
