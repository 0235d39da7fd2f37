/*
 * Runs UpdateInstaller end to end against a local HTTPS server, inside a temporary home, with a
 * release key made for the test. publish puts a package and its detached signature on the server
 * and returns the matching release record, options makes prepare accept the test's key and
 * certificate, and prepareFailure turns a refusal into its message. The tests then compare the
 * updates folder, the messages and the server's request count with what is expected. One test
 * signs with the openssl command instead, which ties the signature format to an outside tool.
 */
#include "app/updates/update_installer.h"

#include "app/updates/https_test_server.h"
#include "app/updates/update_error.h"
#include "core/data_folder.h"
#include "core/run_sync.h"
#include "platform/crypto/base64.h"
#include "platform/crypto/sha256.h"
#include "platform/process/child_process.h"
#include "testing/support/temporary_home.h"
#include "testing/support/test_files.h"
#include "testing/support/wait_until.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace brimvale {
namespace {

using testing::HttpsTestServer;
using testing::TestCertificate;

QString hexDigest(const QByteArray& content) {
    return QString::fromLatin1(Sha256::hash(content).toHex());
}

// Members are built in declaration order and destroyed in reverse, and the order matters: the
// certificate needs scratch's path and the server needs the certificate. gtest makes a new fixture
// for each test, so keys, folders and request counts do not carry over.
class UpdateInstallerTest : public ::testing::Test {
protected:
    testing::TemporaryHome home;
    QTemporaryDir scratch;
    TestCertificate certificate = TestCertificate::create(scratch.path());
    HttpsTestServer server{certificate};
    Ed25519::PrivateKey releaseKey = Ed25519::PrivateKey::generate();
    const QByteArray package = QByteArray("new AppImage ") + QByteArray(200'000, 'p');

    // Serves the package and its signature by `signer` at `path`.
    AppRelease publish(const QString& path, const QByteArray& content, const Ed25519::PrivateKey& signer,
                       const QString& version = QStringLiteral("2.5")) {
        server.serve(path, {200, content, {}, false, -1});
        // The signature covers the message that signedMessage builds from the hex digest, not the
        // package bytes, so signing needs no more than the digest.
        const QByteArray signature = signer.sign(UpdateInstaller::signedMessage(hexDigest(content)));
        // The signature is served as Base64 text with a newline at the end, so prepare has to
        // tolerate that newline.
        server.serve(path + QStringLiteral(".sig"),
                     {200, Base64::encode(signature).toUtf8() + "\n", {}, false, -1});
        // The digest goes into the record in upper case, while the signed message uses hexDigest's
        // own form. A prepare that compared digests with regard to case would fail the tests that
        // expect success.
        return AppRelease{updatePlatform(),
                          version,
                          server.url(path).toString(),
                          std::nullopt,
                          hexDigest(content).toUpper(),
                          QStringLiteral("Notes")};
    }

    // Starts from the standard options and replaces just the trust anchors. Without the test
    // authority the TLS handshake with the local server would fail, and without the test key its
    // signatures would not verify.
    UpdateInstaller::PrepareOptions options() const {
        UpdateInstaller::PrepareOptions result = UpdateInstaller::PrepareOptions::standard();
        result.releaseKey = releaseKey.publicKey();
        result.download.authorities = {certificate.caCertificate()};
        return result;
    }

    // The message of the UpdateError prepare ends with; empty on success.
    QString prepareFailure(const AppRelease& release) {
        // Only UpdateError is caught. A transport error or a cancellation escapes and fails the
        // test, instead of passing for a refusal.
        try {
            runSync(UpdateInstaller::prepare(release, QStringLiteral("production"), options()));
        } catch (const UpdateError& error) {
            return error.message();
        }
        return {};
    }

    // More than a lookup: the test for the old download place expects this call itself to move
    // earlier downloads, so the moment it is first called matters there.
    QString folder() const { return UpdateInstaller::updatesFolder(QStringLiteral("production")); }
};

TEST_F(UpdateInstallerTest, PreparesAVerifiedPackageOnceAndReusesIt) {
    const AppRelease release = publish(QStringLiteral("/r/Brimvale.AppImage"), package, releaseKey);
    // Two leftovers with different fates: prepare is expected to clear the older package but to
    // leave the install script alone.
    testing::writeFile(folder() + QStringLiteral("/older.deb"), "old");
    testing::writeFile(folder() + QStringLiteral("/install-1.sh"), "kept");

    const QString prepared =
        runSync(UpdateInstaller::prepare(release, QStringLiteral("production"), options()));
    EXPECT_EQ(
        QFileInfo(prepared).absolutePath(),
        QDir(cacheFolder()).filePath(QStringLiteral("Updates/production/") + updatePlatformComponent()));
    EXPECT_EQ(QFileInfo(prepared).fileName(), UpdateInstaller::packageName(release));
    EXPECT_TRUE(prepared.endsWith(QLatin1String(".appimage")));
    EXPECT_EQ(testing::readFile(prepared), package);
    struct stat info {};
    ASSERT_EQ(::stat(QFile::encodeName(folder()).constData(), &info), 0);
    // The mask keeps the nine permission bits, so this demands exactly owner read, write and
    // search, with nothing for group or others.
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    EXPECT_FALSE(QFile::exists(folder() + QStringLiteral("/older.deb")));
    EXPECT_TRUE(QFile::exists(folder() + QStringLiteral("/install-1.sh")));
    EXPECT_TRUE(QDir(folder()).entryList({QStringLiteral("*.partial")}, QDir::Files).isEmpty());

    // Taken after the first prepare, so an equal count after the second one proves that neither
    // the package nor its signature was requested again.
    const qsizetype asked = server.requested().size();
    EXPECT_EQ(runSync(UpdateInstaller::prepare(release, QStringLiteral("production"), options())),
              prepared);
    EXPECT_EQ(server.requested().size(), asked) << "a verified package is reused without the network";

    // Damaged in place: fetched again and replaced.
    testing::writeFile(prepared, "damaged");
    EXPECT_EQ(runSync(UpdateInstaller::prepare(release, QStringLiteral("production"), options())),
              prepared);
    EXPECT_EQ(testing::readFile(prepared), package);
    EXPECT_GT(server.requested().size(), asked);
}

TEST_F(UpdateInstallerTest, ThePackageMustCarryTheReleaseKeysSignatureAndTheRecordsDigest) {
    const Ed25519::PrivateKey stranger = Ed25519::PrivateKey::generate();
    const QString badSignature =
        QStringLiteral("The installer signature is not valid. It will be downloaded again later.");

    const AppRelease foreign = publish(QStringLiteral("/foreign.AppImage"), package, stranger);
    EXPECT_EQ(prepareFailure(foreign), badSignature);

    // Signed by a stranger and not matching the record either: the signature is judged first.
    AppRelease both = publish(QStringLiteral("/both.AppImage"), package, stranger);
    both.sha256 = hexDigest("something else");
    EXPECT_EQ(prepareFailure(both), badSignature);

    // Here the signature is good and only the record's digest is wrong, so this refusal can come
    // from the digest check alone.
    AppRelease mismatched = publish(QStringLiteral("/mismatched.AppImage"), package, releaseKey);
    mismatched.sha256 = hexDigest("something else");
    EXPECT_EQ(prepareFailure(mismatched),
              QStringLiteral("The installer failed verification. It will be downloaded again later."));

    // publish serves a valid signature first, and the 404 then replaces it at the same path. The
    // record itself stays correct.
    const AppRelease unsigned_ = [&] {
        AppRelease release = publish(QStringLiteral("/unsigned.deb"), package, releaseKey);
        server.serve(QStringLiteral("/unsigned.deb.sig"), {404, {}, {}, false, -1});
        return release;
    }();
    // A signature that cannot be fetched is reported as a bad reply, not as a bad signature.
    EXPECT_EQ(prepareFailure(unsigned_), QStringLiteral("The installer response is invalid or too large."));

    AppRelease garbled = publish(QStringLiteral("/garbled.deb"), package, releaseKey);
    // The space and the exclamation mark lie outside the Base64 alphabet, so this cannot be
    // decoded as a strict Base64 signature.
    server.serve(QStringLiteral("/garbled.deb.sig"), {200, "not base64!", {}, false, -1});
    EXPECT_EQ(prepareFailure(garbled), badSignature);

    // The copy still names a package signed by the stranger. Getting the configuration message
    // instead of the signature one shows that the URL is judged before the signature.
    AppRelease plain = foreign;
    plain.downloadUrl = plain.downloadUrl->replace(QLatin1String("https:"), QLatin1String("http:"));
    EXPECT_EQ(prepareFailure(plain), QStringLiteral("The release configuration is incomplete."));

    // QDir::Files without QDir::Hidden skips dot files, so the downloader's lock file does not
    // count as a leftover here.
    const QStringList left = QDir(folder()).entryList(QDir::Files);
    EXPECT_TRUE(left.isEmpty()) << left.join(QLatin1Char(' ')).toStdString();
}

TEST_F(UpdateInstallerTest, ASignatureMadeWithTheOpensslToolVerifies) {
    // How releases are signed: the documented openssl commands, with a key of the test's own.
    const QString key = scratch.filePath(QStringLiteral("release.pem"));
    const QString message = scratch.filePath(QStringLiteral("message"));
    const QString signature = scratch.filePath(QStringLiteral("signature"));
    const QString digest = hexDigest(package);
    testing::writeFile(message, UpdateInstaller::signedMessage(digest));
    const auto run = [](QStringList arguments) {
        ChildProcess::Options tool;
        tool.program = QStringLiteral("openssl");
        tool.arguments = std::move(arguments);
        tool.environment = QProcessEnvironment::systemEnvironment();
        ChildProcess process(tool);
        return runSync(process.run());
    };
    ASSERT_EQ(run({QStringLiteral("genpkey"), QStringLiteral("-algorithm"), QStringLiteral("ed25519"),
                   QStringLiteral("-out"), key})
                  .exitCode,
              0);
    // With -rawin openssl takes the message itself as input rather than a digest made beforehand,
    // which is what Ed25519 signing works on.
    ASSERT_EQ(run({QStringLiteral("pkeyutl"), QStringLiteral("-sign"), QStringLiteral("-rawin"),
                   QStringLiteral("-inkey"), key, QStringLiteral("-in"), message, QStringLiteral("-out"),
                   signature})
                  .exitCode,
              0);
    const ChildProcess::Result publicKey =
        run({QStringLiteral("pkey"), QStringLiteral("-in"), key, QStringLiteral("-pubout"),
             QStringLiteral("-outform"), QStringLiteral("DER")});
    ASSERT_EQ(publicKey.exitCode, 0);
    // The DER form of an Ed25519 public key is 44 bytes: a 12-byte header, then the 32 raw key
    // bytes that fromRaw is given.
    const auto verifier = Ed25519::PublicKey::fromRaw(publicKey.standardOutput.right(32));
    EXPECT_TRUE(
        verifier.isValidSignature(testing::readFile(signature), UpdateInstaller::signedMessage(digest)));
    // The same signature over another digest's message must fail, or the check above would prove
    // little.
    EXPECT_FALSE(verifier.isValidSignature(testing::readFile(signature),
                                           UpdateInstaller::signedMessage(hexDigest("x"))));
}

// Downloads an older version kept in the data tree move to the cache folder on first use.
TEST_F(UpdateInstallerTest, DownloadsInTheOldPlaceMoveToTheCache) {
    const QString legacy = UpdateInstaller::legacyUpdatesFolder();
    const QString kept = legacy + QStringLiteral("/production/") + updatePlatformComponent() +
                         QStringLiteral("/Brimvale-9.deb");
    ASSERT_TRUE(QDir().mkpath(QFileInfo(kept).absolutePath()));
    testing::writeFile(kept, "downloaded");
    // The old file has to be in place before this line, because the call to folder is what
    // triggers the move.
    const QString now = folder();
    // The added slash keeps a sibling folder whose name merely begins with the cache folder's name
    // from passing.
    EXPECT_TRUE(now.startsWith(cacheFolder() + QLatin1Char('/'))) << now.toStdString();
    EXPECT_EQ(testing::readFile(now + QStringLiteral("/Brimvale-9.deb")), QByteArray("downloaded"));
    EXPECT_FALSE(QFileInfo::exists(legacy)) << "nothing is left in the data tree";
}

TEST_F(UpdateInstallerTest, RemovingPackagesLeavesEverythingElse) {
    // The names differ in ending and in case: a.appimage and b.deb should go, while c.AppImage
    // stays because the lower-case ending is the one matched.
    for (const char* name : {"a.appimage", "b.deb", "c.AppImage", "install-1.sh", "download-1.zip"}) {
        testing::writeFile(folder() + QLatin1Char('/') + QLatin1String(name), "x");
    }
    runSync(UpdateInstaller::removePackages(QStringLiteral("production")));
    QStringList left = QDir(folder()).entryList(QDir::Files);
    // Sorted so that the comparison does not depend on the order of the directory listing.
    left.sort();
    EXPECT_EQ(left, (QStringList{QStringLiteral("c.AppImage"), QStringLiteral("download-1.zip"),
                                 QStringLiteral("install-1.sh")}));
}

}  // namespace
}  // namespace brimvale
