/*
 * Turns a release record into a verified package file in a private cache folder, and keeps that
 * folder down to the package in use. Preparing first looks for a file already stored under a name
 * derived from the release; otherwise it downloads the package and its signature, checks the
 * signature and then the digest, and only then renames the file into place. File work is done on
 * one serial queue, which a coroutine has to enter again after awaiting a download. Looking up the
 * folder is itself a step with effects: it moves old downloads, creates the folder and clears
 * abandoned partial files.
 */
#include "app/updates/update_installer.h"

#include "app/updates/update_error.h"
#include "core/data_folder.h"
#include "core/file_error.h"
#include "platform/crypto/base64.h"
#include "platform/crypto/sha256.h"
#include "platform/dispatch/serial_queue.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>

namespace brimvale {
namespace {

// The public half of the release key. Its private half is kept offline by whoever signs
// releases and never enters the repository.
constexpr unsigned char kReleaseKey[32] = {0x7f, 0xfc, 0x82, 0x33, 0x1e, 0x19, 0x2e, 0xef, 0xcc, 0x96, 0xaf,
                                           0x43, 0x60, 0x04, 0xc2, 0xf1, 0x73, 0x32, 0xd6, 0x95, 0x45, 0x18,
                                           0xcd, 0x58, 0x61, 0xff, 0x82, 0xa4, 0xe8, 0xd3, 0xa4, 0x20};

// Packages may be as large as 2 GiB, so they are hashed in pieces of 1 MiB instead of being read
// whole.
constexpr qint64 kHashReadBytes = 1024 * 1024;
// An Ed25519 signature is 64 bytes, which is 88 characters of Base64, so 4096 leaves ample room
// for white space while keeping the answer small.
constexpr qint64 kSignatureBytesLimit = 4096;

// Package files, moving and hashing run here, one job at a time.
SerialQueue& updateQueue() {
    // The queue is allocated once and never deleted, so no static destructor can take it away from
    // a job at exit.
    static SerialQueue* queue = new SerialQueue(QStringLiteral("brimvale.updates"));
    return *queue;
}

bool isPackageExtension(const QString& extension) {
    return extension == QLatin1String("appimage") || extension == QLatin1String("deb");
}

QString packageExtension(const QUrl& url) {
    // Only the URL's path is looked at, so a query does not count: "/b.AppImage?x=1" gives
    // "appimage". isPackageExtension compares with lower-case names and relies on this conversion.
    return QFileInfo(url.path()).suffix().toLower();
}

// Removes packages only; partial downloads and install scripts have other extensions and stay. The
// file to keep is matched by its exact path text, so the caller must build it from the same folder
// string. An empty `keep` matches nothing, and every package goes.
void removePackagesExcept(const QString& folder, const QString& keep) {
    QDir directory(folder);
    if (!directory.exists()) {
        throw FileError(QStringLiteral("The folder \"%1\" could not be read.").arg(folder), folder);
    }
    for (const QString& name : directory.entryList(QDir::Files | QDir::Hidden | QDir::System)) {
        const QString path = directory.filePath(name);
        if (path != keep && isPackageExtension(QFileInfo(name).suffix())) {
            QFile::remove(path);
        }
    }
}

}  // namespace

Ed25519::PublicKey UpdateInstaller::builtInReleaseKey() {
    return Ed25519::PublicKey::fromRaw(QByteArrayView(reinterpret_cast<const char*>(kReleaseKey),
                                                      static_cast<qsizetype>(sizeof kReleaseKey)));
}

UpdateInstaller::PrepareOptions UpdateInstaller::PrepareOptions::standard() {
    return PrepareOptions{builtInReleaseKey(), {}, 2'147'483'648, {}};
}

QByteArray UpdateInstaller::signedMessage(const QString& sha256Hex) {
    // Lower-casing makes the message the same for either spelling of the digest. Changing a single
    // byte of the first line would make existing signatures fail.
    return QByteArrayLiteral("Brimvale update package v1\n") + sha256Hex.toLower().toLatin1();
}

QUrl UpdateInstaller::signatureURL(const QUrl& packageURL) {
    QUrl url = packageURL;
    // Extending the path rather than the whole address keeps a query where it was: "/b.deb?x=1"
    // becomes "/b.deb.sig?x=1".
    url.setPath(packageURL.path() + QStringLiteral(".sig"));
    return url;
}

QString UpdateInstaller::legacyUpdatesFolder() {
    const bool movedHome = !qEnvironmentVariableIsEmpty("BRIMVALE_HOME");
    // With BRIMVALE_HOME set, the old folder is looked for inside the data folder; otherwise it is
    // a sibling of the data folder.
    const QString root = movedHome ? dataFolder() : QFileInfo(dataFolder()).absolutePath();
    return QDir::cleanPath(root + QStringLiteral("/com.brimvale.brimvale/Updates"));
}

void UpdateInstaller::moveLegacyUpdates() {
    const QString legacy = legacyUpdatesFolder();
    if (!QFileInfo(legacy).isDir()) {
        return;
    }
    const QString target = cacheFolder() + QStringLiteral("/Updates");
    // A rename needs the target's parent to exist, so the cache folder is made first.
    ensureFolder(cacheFolder(), kPrivateFolderMode);
    // Downloads can be fetched again: where the move fails (another file system, a folder already
    // there), the old ones are dropped rather than left in the data folder.
    if (QFileInfo::exists(target) || !QDir().rename(legacy, target)) {
        QDir(legacy).removeRecursively();
    }
    // rmdir removes only an empty folder, so the parent stays if it holds anything besides the old
    // downloads.
    QDir().rmdir(QFileInfo(legacy).absolutePath());
}

QString UpdateInstaller::updatesFolder(const QString& environment) {
    // Downloads are a cache: under the cache folder, in the same naming scheme as the data and
    // settings folders; a test's private home holds it whole.
    moveLegacyUpdates();
    const QString folder = QDir::cleanPath(cacheFolder() + QStringLiteral("/Updates/") + environment +
                                           QLatin1Char('/') + updatePlatformComponent());
    ensureFolder(folder, kPrivateFolderMode);
    UpdatePackageDownload::removeAbandonedPartials(folder);
    return folder;
}

QString UpdateInstaller::sha256Hex(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        throw FileError(
            QStringLiteral("The file \"%1\" could not be read (%2).").arg(path, file.errorString()), path);
    }
    Sha256 hasher;
    for (;;) {
        const QByteArray chunk = file.read(kHashReadBytes);
        // An empty read means either the end of the file or a failure, and only error() tells them
        // apart. Without the check, a read that broke off would yield the digest of a shortened
        // file.
        if (chunk.isEmpty()) {
            if (file.error() != QFileDevice::NoError) {
                throw FileError(
                    QStringLiteral("The file \"%1\" could not be read (%2).").arg(path, file.errorString()),
                    path);
            }
            break;
        }
        hasher.update(chunk);
    }
    return QString::fromLatin1(hasher.finalize().toHex());
}

QString UpdateInstaller::packageName(const AppRelease& release) {
    // Both the address and sha256 are dereferenced unchecked, so a caller must know that they are
    // present; prepare() tests them before it gets here. A change of version, address or digest
    // gives another name, so one release's file is not taken for another's.
    const QUrl url = *httpsURL(release.downloadUrl);
    const QString identity = release.latestVersion + QLatin1Char('|') + url.toString(QUrl::FullyEncoded) +
                             QLatin1Char('|') + release.sha256->toLower();
    return QString::fromLatin1(Sha256::hash(identity.toUtf8()).toHex()) + QLatin1Char('.') +
           packageExtension(url);
}

QCoro::Task<QString> UpdateInstaller::prepare(AppRelease release, QString environment,
                                                 PrepareOptions options) {
    const auto address = httpsURL(release.downloadUrl);
    if (!release.isValid() || !address || !release.sha256) {
        throw UpdateError(QStringLiteral("The release configuration is incomplete."));
    }
    const QString expected = release.sha256->toLower();
    // The parameters are taken by value so that they live in the coroutine's frame across this and
    // later suspensions.
    co_await updateQueue().schedule();
    const QString folder = updatesFolder(environment);
    const QString destination = QDir(folder).filePath(packageName(release));
    // The name alone is not relied on: the file is hashed again, and one that no longer matches
    // falls through to a new download that replaces it.
    if (QFileInfo::exists(destination) && sha256Hex(destination) == expected) {
        co_return destination;
    }

    auto file = co_await UpdatePackageDownload::download(*address, folder, options.download,
                                                         options.maximumBytes, options.cancellation);
    const QByteArray signatureText = co_await UpdatePackageDownload::fetch(
        signatureURL(*address), options.download, kSignatureBytesLimit, options.cancellation);
    // The downloads may resume elsewhere, so the queue is entered again before hashing and moving
    // files.
    co_await updateQueue().schedule();
    options.cancellation.throwIfCancelled();

    // The signature is checked against the digest of the bytes on disk, not the one in the release
    // record. A line feed after the Base64 text is trimmed off before decoding, and text that does
    // not decode counts as an invalid signature.
    const QString digest = sha256Hex(file->path());
    const auto signature = Base64::decode(QByteArrayView(signatureText.trimmed()));
    if (!signature || !options.releaseKey.isValidSignature(*signature, signedMessage(digest))) {
        throw UpdateError(
            QStringLiteral("The installer signature is not valid. It will be downloaded again later."));
    }
    // A correct signature shows only that the key's holder signed this package. This comparison
    // ties it to the release, so a properly signed package of another version is refused.
    if (digest != expected) {
        throw UpdateError(
            QStringLiteral("The installer failed verification. It will be downloaded again later."));
    }
    QFile::remove(destination);
    if (std::rename(QFile::encodeName(file->path()).constData(),
                    QFile::encodeName(destination).constData()) != 0) {
        throw FileError::forErrno(QStringLiteral("The file"), destination,
                                  QStringLiteral("could not be written"), errno);
    }
    // Older packages are deleted only once the new one is in place; a failure further up leaves
    // them alone.
    removePackagesExcept(folder, destination);
    co_return destination;
}

QCoro::Task<> UpdateInstaller::removePackages(QString environment) {
    co_await updateQueue().schedule();
    // updatesFolder creates the folder when it is missing, so removePackagesExcept does not throw
    // for an environment without downloads.
    removePackagesExcept(updatesFolder(environment), QString());
}

}  // namespace brimvale
