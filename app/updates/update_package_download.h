#pragma once

#include "core/cancellation_token.h"

#include <QByteArray>
#include <QList>
#include <QSslCertificate>
#include <QString>
#include <QUrl>

#include <chrono>
#include <functional>
#include <memory>

#include <qcoro/qcorotask.h>

namespace brimvale {

struct UpdateDownloadConfiguration {
    // Longest wait for the next byte.
    std::chrono::milliseconds requestTimeout = std::chrono::seconds(60);
    // Longest time for the whole transfer.
    std::chrono::milliseconds resourceTimeout = std::chrono::seconds(1800);
    // Authorities trusted for the server; empty means the system's.
    QList<QSslCertificate> authorities;
};

// A partial download: a file created exclusively in the updates folder and held open with an
// exclusive lock, which tells other processes' clean-ups that it is alive. Destroying the object
// deletes the file (nothing, once it has been moved into place) and ends the lock.
class DownloadedUpdateFile {
public:
    // Under the folder's coordination lock. Throws UpdateError.
    static std::unique_ptr<DownloadedUpdateFile> create(const QString& directory);

    ~DownloadedUpdateFile();
    DownloadedUpdateFile(const DownloadedUpdateFile&) = delete;
    DownloadedUpdateFile& operator=(const DownloadedUpdateFile&) = delete;

    const QString& path() const { return path_; }
    // Throws FileError.
    void write(const QByteArray& bytes);

private:
    DownloadedUpdateFile(QString path, int descriptor);

    QString path_;
    int descriptor_;
};

// One HTTPS download, streamed into a DownloadedUpdateFile or a small buffer. Only https is
// requested and only https redirects are followed; the reply must be status 200 and no longer
// than the limit, both as declared and as received.
class UpdatePackageDownload {
public:
    // The folder's lock file, and the clean-up of partial files nobody holds.
    static constexpr char kLockFileName[] = ".download-coordination.lock";
    static void removeAbandonedPartials(const QString& directory);

    // Returns the partial file holding the whole body. Throws UpdateError for the refusals,
    // Error for transport failures, CancellationError when `cancellation` fires; the partial
    // file is gone after any failure.
    static QCoro::Task<std::unique_ptr<DownloadedUpdateFile>> download(
        QUrl from, QString directory, UpdateDownloadConfiguration configuration, qint64 maximumBytes,
        CancellationToken cancellation = {});

    // A small body held in memory, under the same rules.
    static QCoro::Task<QByteArray> fetch(QUrl from, UpdateDownloadConfiguration configuration,
                                         qint64 maximumBytes, CancellationToken cancellation = {});

    // Redirects followed before the reply counts as invalid.
    static constexpr int kMaximumRedirects = 16;

private:
    using Sink = std::function<void(const QByteArray&)>;
    static QCoro::Task<qint64> transfer(QUrl from, UpdateDownloadConfiguration configuration,
                                        qint64 maximumBytes, Sink sink, CancellationToken cancellation);
};

}  // namespace brimvale
