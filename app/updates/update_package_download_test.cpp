/*
 * Tests the downloader against a local HTTPS server, with the partial files in a temporary folder.
 * Most cases set up a canned reply, run a download to its end with runSync, and compare the
 * UpdateError message and the files left behind. The last test needs no server and checks the
 * clean-up's use of locks directly.
 */
#include "app/updates/update_package_download.h"

#include "app/updates/https_test_server.h"
#include "app/updates/update_error.h"
#include "core/run_sync.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace brimvale {
namespace {

using testing::HttpsTestServer;
using testing::TestCertificate;

class UpdatePackageDownloadTest : public ::testing::Test {
protected:
    QTemporaryDir folder;
    TestCertificate certificate = TestCertificate::create(folder.path());
    HttpsTestServer server{certificate};
    // In field order: 10 seconds without a byte, 20 seconds for the whole transfer, and the test
    // authority in place of the system's.
    UpdateDownloadConfiguration configuration{
        std::chrono::seconds(10), std::chrono::seconds(20), {certificate.caCertificate()}};

    // Filtered by name because the certificate is created with the same folder's path and the lock
    // file stays there too.
    QStringList partials() const {
        return QDir(folder.path())
            .entryList({QStringLiteral("download-*.partial")}, QDir::Files | QDir::Hidden);
    }

    // The message of the UpdateError the download ends with; empty when it succeeds.
    QString failureOf(const QUrl& url, qint64 limit) {
        try {
            // The returned file object is dropped at the end of this statement, which deletes its
            // partial file. A successful download thus leaves the folder as empty as a refused
            // one.
            runSync(UpdatePackageDownload::download(url, folder.path(), configuration, limit));
        } catch (const UpdateError& error) {
            return error.message();
        }
        return {};
    }
};

TEST_F(UpdatePackageDownloadTest, StreamsTheBodyIntoALockedPrivatePartialFile) {
    server.serve(QStringLiteral("/a.AppImage"), {200, QByteArray(300'000, 'x'), {}, false, -1});
    // The limit equals the body's size, so this also shows that the limit itself is still allowed.
    auto file = runSync(UpdatePackageDownload::download(server.url(QStringLiteral("/a.AppImage")),
                                                        folder.path(), configuration, 300'000));
    QFile written(file->path());
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_EQ(written.readAll(), QByteArray(300'000, 'x'));
    // Qt keeps one hex digit per class of user, so 0x0077 selects the group and other bits.
    EXPECT_EQ(written.permissions() & 0x0077, 0) << "owner only";

    // A clean-up meanwhile leaves the live download alone; once it is released the file is gone.
    UpdatePackageDownload::removeAbandonedPartials(folder.path());
    EXPECT_TRUE(QFile::exists(file->path()));
    const QString path = file->path();
    file.reset();
    EXPECT_FALSE(QFile::exists(path));
}

TEST_F(UpdatePackageDownloadTest, RefusesWhatIsNotAWholeHttpsReplyWithinTheLimit) {
    const QString invalid = QStringLiteral("The installer response is invalid or too large.");
    // With the limit of 1000 used below, the 1001 bytes declared here are refused from the headers
    // alone.
    server.serve(QStringLiteral("/declared"), {200, QByteArray(1001, 'x'), {}, false, -1});
    // The same body without a declared length gets past the headers and is stopped by the byte
    // count, hence the different message expected below.
    server.serve(QStringLiteral("/undeclared"), {200, QByteArray(1001, 'x'), {}, true, -1});
    server.serve(QStringLiteral("/exact"), {200, QByteArray(1000, 'x'), {}, true, -1});
    server.serve(QStringLiteral("/empty"), {200, {}, {}, false, -1});
    server.serve(QStringLiteral("/gone"), {404, "not here", {}, false, -1});
    // A 206 reply holds only part of a file, so it is refused although it is a success status.
    server.serve(QStringLiteral("/partial-content"), {206, "x", {}, false, -1});
    server.serve(QStringLiteral("/to-http"),
                 {302, {}, {QStringLiteral("Location: http://127.0.0.1:1/a.deb")}, false, -1});
    server.serve(QStringLiteral("/to-https"),
                 {307,
                  {},
                  {QStringLiteral("Location: ") + server.url(QStringLiteral("/exact")).toString()},
                  false,
                  -1});
    // Redirects to itself without end, so only the redirect limit can stop it.
    server.serve(QStringLiteral("/loop"),
                 {302,
                  {},
                  {QStringLiteral("Location: ") + server.url(QStringLiteral("/loop")).toString()},
                  false,
                  -1});

    struct Case {
        const char* path;
        QString failure;
    };
    const Case cases[] = {
        {"/declared", invalid}, {"/undeclared", QStringLiteral("The installer is too large.")},
        {"/exact", QString()},  {"/empty", QStringLiteral("The installer is empty.")},
        {"/gone", invalid},     {"/partial-content", invalid},
        {"/to-http", invalid},  {"/to-https", QString()},
        {"/loop", invalid},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(failureOf(server.url(QString::fromLatin1(c.path)), 1000), c.failure) << c.path;
        EXPECT_TRUE(partials().isEmpty()) << c.path;
    }
    // The first request plus 16 followed redirects makes 17 requests; the redirect in the last
    // reply is not followed.
    EXPECT_EQ(server.requested().count(QStringLiteral("/loop")),
              UpdatePackageDownload::kMaximumRedirects + 1);
}

TEST_F(UpdatePackageDownloadTest, NeverAsksOverPlainHttp) {
    QUrl url = server.url(QStringLiteral("/exact"));
    url.setScheme(QStringLiteral("http"));
    EXPECT_EQ(failureOf(url, 1000), QStringLiteral("The installer response is invalid or too large."));
    // The message alone could also come from a refused reply. The empty request list shows that
    // nothing was sent.
    EXPECT_TRUE(server.requested().isEmpty());
}

TEST_F(UpdatePackageDownloadTest, ACancelledDownloadStopsAndLeavesNoPartialFile) {
    server.serve(QStringLiteral("/a.deb"), {200, QByteArray(1000, 'x'), {}, false, -1});
    CancellationSource source;
    // Cancelled before the start: the partial file is created first, then transfer throws on its
    // first check, and unwinding has to remove the file.
    source.cancel();
    EXPECT_THROW(runSync(UpdatePackageDownload::download(server.url(QStringLiteral("/a.deb")), folder.path(),
                                                         configuration, 1000, source.token())),
                 CancellationError);
    EXPECT_TRUE(partials().isEmpty());
}

TEST_F(UpdatePackageDownloadTest, TheCleanUpRemovesOnlyPartialFilesNobodyHolds) {
    const QString abandoned = QDir(folder.path()).filePath(QStringLiteral("download-1.partial"));
    const QString held = QDir(folder.path()).filePath(QStringLiteral("download-2.partial"));
    const QString other = QDir(folder.path()).filePath(QStringLiteral("notes.partial"));
    // Each QFile closes at the end of its round and takes no flock, so the three files start out
    // unlocked.
    for (const QString& path : {abandoned, held, other}) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    // This descriptor plays the part of a running download. Its lock also blocks the clean-up
    // within one process, since the clean-up opens the file anew.
    const int holder = ::open(QFile::encodeName(held).constData(), O_RDWR | O_CLOEXEC);
    ASSERT_EQ(::flock(holder, LOCK_EX | LOCK_NB), 0);
    UpdatePackageDownload::removeAbandonedPartials(folder.path());
    ::close(holder);
    EXPECT_FALSE(QFile::exists(abandoned));
    EXPECT_TRUE(QFile::exists(held));
    EXPECT_TRUE(QFile::exists(other));
    // The clean-up creates the lock file when it is absent and leaves it behind. Deleting it could
    // let two processes hold locks on different files of the same name.
    EXPECT_TRUE(
        QFile::exists(QDir(folder.path()).filePath(QLatin1String(UpdatePackageDownload::kLockFileName))));
}

}  // namespace
}  // namespace brimvale
