// A real aria2c daemon, run inside a network namespace whose only interface is loopback.
#include "downloads/aria2/aria2_rpc_client.h"

#include "core/run_sync.h"
#include "downloads/errors/aria2_error.h"
#include "downloads/tools/download_tools.h"
#include "platform/crypto/random_hex_token.h"
#include "testing/support/download_test_servers.h"
#include "testing/support/test_files.h"
#include "testing/support/wait_until.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTcpServer>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace brimvale {
namespace {

int freeLoopbackPort() {
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

class Aria2DaemonTest : public ::testing::Test {
protected:
    void SetUp() override {
        port_ = freeLoopbackPort();
        token_ = randomHexToken();
        // The token goes in a private file, never on the command line every local user can read.
        const QString conf = private_.filePath("aria2.conf");
        testing::writeFile(conf, "rpc-secret=" + token_.toUtf8() + "\n", QFile::ReadOwner | QFile::WriteOwner);
        daemon_.setProgram(*DownloadTools::standard().aria2c);
        daemon_.setArguments({"--enable-rpc=true", "--rpc-listen-all=false",
                              QStringLiteral("--rpc-listen-port=%1").arg(port_), "--conf-path=" + conf,
                              "--dir=" + downloads_.path(), "--daemon=false", "--quiet=true"});
        daemon_.start();
        ASSERT_TRUE(daemon_.waitForStarted());
        client_ = std::make_unique<Aria2RPCClient>(port_, token_, makeHttpClient());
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
    const auto ask = [&](const QString& params) {
        curl.start("curl", {"-s", "--noproxy", "*", "-d",
                            R"({"jsonrpc":"2.0","id":"1","method":"aria2.getVersion","params":[)" + params + "]}",
                            endpoint});
        curl.waitForFinished();
        return curl.readAllStandardOutput();
    };
    EXPECT_TRUE(ask("\"token:" + token_ + "\"").contains("\"version\""));
    EXPECT_TRUE(ask("").contains("Unauthorized"));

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
    const QByteArray content(3 * 1024 * 1024 + 7, 'q');
    testing::writeFile(QDir(servers.htmlFolder()).filePath("served.bin"), content);
    const QString gid = runSync(client_->addUri({servers.url("nginx", "/served.bin")}, {{"dir", downloads_.path()}}));
    Aria2Status status;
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
    EXPECT_THROW(runSync(client_->tellStatus(gid)), Aria2Error);
}

TEST_F(Aria2DaemonTest, ADeadDaemonIsNoticed) {
    daemon_.kill();
    daemon_.waitForFinished();
    EXPECT_THROW(runSync(client_->getVersion()), HttpTransferError);
}

}  // namespace
}  // namespace brimvale
