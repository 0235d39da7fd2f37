// Real aria2c and yt-dlp, run inside a network namespace whose only interface is loopback.
#include "downloads/aria2/aria2_daemon.h"
#include "downloads/aria2/aria2_rpc_client.h"

#include "core/run_sync.h"
#include "downloads/errors/aria2_error.h"
#include "downloads/tools/download_tools.h"
#include "downloads/ytdlp/ytdlp_video_probe.h"
#include "platform/crypto/random_hex_token.h"
#include "testing/support/download_test_servers.h"
#include "testing/support/reserved_port.h"
#include "testing/support/test_files.h"
#include "testing/support/wait_until.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <csignal>

#include <gtest/gtest.h>

namespace brimvale {
namespace {

// aria2 takes no port 0: a port no other test takes before aria2 binds it.
int freeLoopbackPort() {
    return testing::reservedLoopbackPort();
}

// Runs aria2c directly through QProcess, without Aria2Daemon, so these tests cover the RPC client
// and the daemon's token check by themselves. Each test gets its own process, port, token and
// folders.
class Aria2DaemonTest : public ::testing::Test {
protected:
    void SetUp() override {
        port_ = freeLoopbackPort();
        token_ = randomHexToken();
        // The token goes in a private file, never on the command line every local user can read.
        const QString conf = private_.filePath("aria2.conf");
        // Written before the start, because aria2c reads its settings as it starts.
        testing::writeFile(conf, "rpc-secret=" + token_.toUtf8() + "\n", QFile::ReadOwner | QFile::WriteOwner);
        daemon_.setProgram(*DownloadTools::standard().aria2c);
        // --daemon=false keeps aria2c in the foreground, so the process id and kill() belong to
        // aria2c itself and not to a parent that has already left.
        daemon_.setArguments({"--enable-rpc=true", "--rpc-listen-all=false",
                              QStringLiteral("--rpc-listen-port=%1").arg(port_), "--conf-path=" + conf,
                              "--dir=" + downloads_.path(), "--daemon=false", "--quiet=true"});
        daemon_.start();
        ASSERT_TRUE(daemon_.waitForStarted());
        client_ = std::make_unique<Aria2RPCClient>(port_, token_, makeHttpClient());
        // waitForStarted() only shows that the process exists. The RPC port opens a little later,
        // so a refused request counts as not ready yet and is tried again.
        ASSERT_TRUE(testing::waitUntil([this] {
            try {
                return !runSync(client_->getVersion()).isEmpty();
            } catch (const Error&) {
                return false;
            }
        }));
    }
    void TearDown() override {
        daemon_.kill();
        // Waiting here makes sure aria2c is gone before its folders are deleted with the fixture.
        daemon_.waitForFinished();
    }

    QTemporaryDir private_;
    QTemporaryDir downloads_;
    QProcess daemon_;
    int port_ = 0;
    QString token_;
    std::unique_ptr<Aria2RPCClient> client_;
};

TEST_F(Aria2DaemonTest, AnswersWithTheTokenRefusesWithoutAndNeverShowsIt) {
    QFile cmdline(QStringLiteral("/proc/%1/cmdline").arg(daemon_.processId()));
    ASSERT_TRUE(cmdline.open(QIODevice::ReadOnly));
    EXPECT_FALSE(cmdline.readAll().contains(token_.toUtf8()));

    const QString endpoint = client_->endpoint();
    QProcess curl;
    // The parameters go into the JSON array as they are, so the caller adds the quotes. --noproxy
    // with * keeps the loopback request away from a proxy set in the environment.
    const auto ask = [&](const QString& params) {
        curl.start("curl", {"-s", "--noproxy", "*", "-d",
                            R"({"jsonrpc":"2.0","id":"1","method":"aria2.getVersion","params":[)" + params + "]}",
                            endpoint});
        curl.waitForFinished();
        return curl.readAllStandardOutput();
    };
    EXPECT_TRUE(ask("\"token:" + token_ + "\"").contains("\"version\""));
    EXPECT_TRUE(ask("").contains("Unauthorized"));

    // A wrong token is still answered by the daemon, so the failure has to arrive as an RPC error
    // with the daemon's own message and not as a transfer error.
    Aria2RPCClient stranger(port_, randomHexToken(), makeHttpClient());
    try {
        runSync(stranger.getVersion());
        ADD_FAILURE();
    } catch (const Aria2Error& e) {
        EXPECT_EQ(e.kind(), Aria2Error::Kind::rpc);
        EXPECT_EQ(e.message(), QStringLiteral("Unauthorized"));
    }
}

TEST_F(Aria2DaemonTest, AddUriOfAServedFileCompletes) {
    testing::DownloadTestServers servers;
    // 3 MiB and 7 bytes make 3,145,735 bytes, so the length is not a round number of blocks and a
    // cut or padded end would show.
    const QByteArray content(3 * 1024 * 1024 + 7, 'q');
    testing::writeFile(QDir(servers.htmlFolder()).filePath("served.bin"), content);
    const QString gid = runSync(client_->addUri({servers.url("nginx", "/served.bin")}, {{"dir", downloads_.path()}}));
    Aria2Status status;
    // An error status ends the wait as well, so a failed download shows in the next check at once
    // instead of after 30 seconds.
    ASSERT_TRUE(testing::waitUntil(
        [&] {
            status = runSync(client_->tellStatus(gid));
            return status.status == QLatin1String("complete") || status.status == QLatin1String("error");
        },
        std::chrono::seconds(30)));
    EXPECT_EQ(status.phase().kind, Aria2Phase::Kind::complete);
    EXPECT_EQ(status.totalLength, content.size());
    EXPECT_EQ(status.gid, gid);
    EXPECT_EQ(testing::readFile(QDir(downloads_.path()).filePath("served.bin")), content);
    runSync(client_->removeDownloadResult(gid));
    // With its result removed the daemon no longer knows this id and answers with an error, which
    // the client throws.
    EXPECT_THROW(runSync(client_->tellStatus(gid)), Aria2Error);
}

TEST_F(Aria2DaemonTest, ADeadDaemonIsNoticed) {
    daemon_.kill();
    daemon_.waitForFinished();
    // Nothing listens on the port any more, so the failure comes from the connection and not from
    // an RPC answer.
    EXPECT_THROW(runSync(client_->getVersion()), HttpTransferError);
}

}  // namespace
}  // namespace brimvale

namespace brimvale {
namespace {

// These tests go through Aria2Daemon, which picks the port, the token and the settings file
// itself.
class Aria2DaemonLauncherTest : public ::testing::Test {
protected:
    QTemporaryDir folder_;
};

TEST_F(Aria2DaemonLauncherTest, StartsWithItsCommandLineAndTheTokenOffIt) {
    Aria2Daemon daemon(*DownloadTools::standard().aria2c, makeHttpClient());
    const Aria2RPCClient client = runSync(daemon.start(folder_.path(), 16, 8));
    EXPECT_TRUE(daemon.isRunning());
    EXPECT_FALSE(runSync(client.getVersion()).isEmpty());

    QFile cmdline(QStringLiteral("/proc/%1/cmdline").arg(daemon.processId()));
    ASSERT_TRUE(cmdline.open(QIODevice::ReadOnly));
    // Each argument in /proc ends with a zero byte, so the split gives one empty item after the
    // last. With the program name and 19 options that makes 21 items, and index 19 is the last
    // option.
    const QList<QByteArray> arguments = cmdline.readAll().split('\0');
    ASSERT_GE(arguments.size(), 20);
    EXPECT_EQ(arguments[1], "--enable-rpc=true");
    // The prefix --conf-path= is 12 characters long, which is why the file check further down cuts
    // the path out with mid(12).
    EXPECT_TRUE(arguments[4].startsWith("--conf-path="));
    EXPECT_EQ(arguments[6], "--dir=" + QDir(folder_.path()).absolutePath().toUtf8());
    EXPECT_EQ(arguments[19], "--stop-with-process=" + QByteArray::number(QCoreApplication::applicationPid()));
    for (const QByteArray& argument : arguments) {
        EXPECT_FALSE(argument.contains("rpc-secret")) << argument.constData();
    }
    // The configuration file that held the token is gone once the daemon answered.
    EXPECT_FALSE(QFile::exists(QString::fromUtf8(arguments[4].mid(12))));

    daemon.stop(2);
    EXPECT_FALSE(daemon.isRunning());
    // The client keeps its port and token after the stop, so it can still ask, but no one answers.
    EXPECT_THROW(runSync(client.getVersion()), HttpTransferError);
}

TEST_F(Aria2DaemonLauncherTest, AKilledDaemonIsNoticed) {
    Aria2Daemon daemon(*DownloadTools::standard().aria2c, makeHttpClient());
    runSync(daemon.start(folder_.path(), 16, 8));
    ::kill(daemon.processId(), SIGKILL);
    // The kill came from outside, so the daemon object learns of it with some delay and has to be
    // polled.
    EXPECT_TRUE(testing::waitUntil([&] { return !daemon.isRunning(); }));
    // The dead run is still held at this point; stop() lets go of it.
    daemon.stop(1);
}

TEST_F(Aria2DaemonLauncherTest, AFailedStartReportsTheLastTenLines) {
    const QString script = folder_.filePath("fake-aria2c");
    testing::writeFile(script, "#!/bin/sh\nfor i in 1 2 3 4 5 6 7 8 9 10 11 12; do echo line $i; done\nexit 1\n",
                       QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    Aria2Daemon daemon(script, makeHttpClient());
    try {
        // The 30 seconds are only an upper limit: the loop notices the exit and ends early.
        runSync(daemon.start(folder_.path(), 16, 30));
        ADD_FAILURE();
    } catch (const Aria2Error& e) {
        EXPECT_EQ(e.kind(), Aria2Error::Kind::notRunning);
        EXPECT_EQ(e.message(), QStringLiteral("line 3\nline 4\nline 5\nline 6\nline 7\nline 8\nline 9\nline 10\n"
                                              "line 11\nline 12"));
    }
    EXPECT_FALSE(daemon.isRunning());

    // Here the program is the real aria2c and only the time is missing. With a timeout of 0 the
    // start gives up before its first request, and fail() has to end the process it launched.
    Aria2Daemon late(*DownloadTools::standard().aria2c, makeHttpClient());
    try {
        runSync(late.start(folder_.path(), 16, 0));
        ADD_FAILURE();
    } catch (const Aria2Error& e) {
        EXPECT_EQ(e.kind(), Aria2Error::Kind::notRunning);
    }
    EXPECT_FALSE(late.isRunning());
}

}  // namespace
}  // namespace brimvale

namespace brimvale {
namespace {

TEST(YtDlpProbeOnLoopback, AServedVideoDecodesIntoVideoInfo) {
    testing::DownloadTestServers servers;
    const QString video = QDir(servers.htmlFolder()).filePath("clip.mp4");
    // ffmpeg draws the clip itself from its test pattern: two seconds at 10 frames a second, so 20
    // frames, with no media file needed.
    ASSERT_EQ(QProcess::execute("ffmpeg", {"-loglevel", "error", "-f", "lavfi", "-i", "testsrc=duration=2:size=320x240:rate=10",
                                           "-pix_fmt", "yuv420p", "-y", video}),
              0);
    const VideoInfo info =
        runSync(YtDlpVideoProbe::probe(*DownloadTools::standard().ytDLP, servers.url("nginx", "/clip.mp4"), 60));
    // The command gives the video no title, so the expected one is the file name without its
    // extension.
    EXPECT_EQ(info.title, QStringLiteral("clip"));
    EXPECT_FALSE(info.isPlaylist);
}

}  // namespace
}  // namespace brimvale
