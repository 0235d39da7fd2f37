/*
 * Downloads over HTTPS into a locked partial file or a memory buffer. download and fetch differ
 * only in the sink they hand to transfer, which runs one request per redirect step on the network
 * thread, judges the reply's headers before passing on a byte, and counts what arrives against the
 * limit. Signal handlers record their verdict in a shared Hop and abort the reply; the coroutine
 * wakes on finished and turns that record into a result, another request or an exception. Partial
 * files are guarded by two flock locks: a short one on the folder's lock file and one held on the
 * partial file for as long as its object lives.
 */
#include "app/updates/update_package_download.h"

#include "app/updates/update_error.h"
#include "core/error.h"
#include "core/file_error.h"
#include "platform/dispatch/network_thread.h"
#include "platform/net/reply_cancellation.h"

#include <QDir>
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSslConfiguration>
#include <QTimer>
#include <QUuid>

#include <cerrno>
#include <exception>
#include <optional>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <qcoro/qcorosignal.h>

namespace brimvale {
namespace {

// Caps what a reply may hold unread, so Qt stops reading from the network when the sink falls
// behind instead of buffering a whole package.
constexpr qint64 kReadBufferBytes = 1024 * 1024;

QString invalidResponse() {
    return QStringLiteral("The installer response is invalid or too large.");
}

// An open descriptor of the folder's lock file, holding its exclusive lock; -1 when it cannot
// be opened or locked.
int lockCoordination(const QString& directory) {
    const QByteArray path =
        QFile::encodeName(QDir(directory).filePath(QLatin1String(UpdatePackageDownload::kLockFileName)));
    // O_NOFOLLOW makes the open fail if the name is a symbolic link, and O_CLOEXEC keeps the
    // descriptor, and with it the lock, out of programs started later.
    const int descriptor = ::open(path.constData(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (descriptor < 0) {
        return -1;
    }
    int locked = 0;
    // The lock request blocks until the current holder lets go. A signal can interrupt that wait
    // with EINTR, which is no failure, so it is asked for again.
    do {
        locked = ::flock(descriptor, LOCK_EX);
    } while (locked != 0 && errno == EINTR);
    if (locked != 0) {
        ::close(descriptor);
        return -1;
    }
    // The caller owns the descriptor, and closing it releases the lock. The lock file itself stays
    // in the folder for the next user.
    return descriptor;
}

// Other 3xx codes, such as 304, are not followed and end up refused as anything but 200.
bool isRedirect(int status) {
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

QNetworkRequest requestFor(const QUrl& url, const UpdateDownloadConfiguration& configuration) {
    QNetworkRequest request(url);
    // Qt must not follow redirects itself, since transfer checks the scheme and the count at each
    // step. The attributes below also keep caches, cookies and remembered logins out of the
    // request.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    request.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::AuthenticationReuseAttribute, QNetworkRequest::Manual);
    request.setTransferTimeout(static_cast<int>(configuration.requestTimeout.count()));
    QSslConfiguration ssl = QSslConfiguration::defaultConfiguration();
    // A given list replaces the system's authorities rather than adding to them, so a server
    // certified by a system authority alone is then refused.
    if (!configuration.authorities.isEmpty()) {
        ssl.setCaCertificates(configuration.authorities);
    }
    request.setSslConfiguration(ssl);
    return request;
}

// What one request ended with.
struct Hop {
    // The first failure seen, kept so that the abort it causes does not hide it behind a generic
    // cancelled error.
    std::exception_ptr failure;
    std::optional<QUrl> redirect;
    // Set once the status and declared length have passed. No byte reaches the sink before that.
    bool accepted = false;
    bool timedOut = false;
    qint64 received = 0;
    // The declared Content-Length, or -1 when there is none, which turns off both checks made
    // against it.
    qint64 announced = -1;
};

}  // namespace

// Takes over a descriptor that create has already opened and locked, and closes it in the
// destructor.
DownloadedUpdateFile::DownloadedUpdateFile(QString path, int descriptor)
    : path_(std::move(path)), descriptor_(descriptor) {}

DownloadedUpdateFile::~DownloadedUpdateFile() {
    ::unlink(QFile::encodeName(path_).constData());
    ::close(descriptor_);
}

std::unique_ptr<DownloadedUpdateFile> DownloadedUpdateFile::create(const QString& directory) {
    // Held until the new file has its own lock. Between open and flock the file exists unlocked,
    // and a clean-up running in that gap would take it for abandoned and delete it.
    const int lock = lockCoordination(directory);
    if (lock < 0) {
        throw UpdateError(QStringLiteral("Could not coordinate installer downloads."));
    }
    const QString path = QDir(directory).filePath(
        QStringLiteral("download-") + QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper() +
        QStringLiteral(".partial"));
    const QByteArray encoded = QFile::encodeName(path);
    // O_EXCL refuses a name that already exists, so the download cannot end up writing into a file
    // made by someone else.
    const int descriptor =
        ::open(encoded.constData(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (descriptor >= 0 && ::flock(descriptor, LOCK_EX | LOCK_NB) != 0) {
        ::unlink(encoded.constData());
        ::close(descriptor);
        ::close(lock);
        throw UpdateError(QStringLiteral("Could not create and lock the installer download."));
    }
    ::close(lock);
    // A failed open is reported only after the coordination lock has been released, so that other
    // downloads are not left waiting.
    if (descriptor < 0) {
        throw UpdateError(QStringLiteral("Could not create and lock the installer download."));
    }
    return std::unique_ptr<DownloadedUpdateFile>(new DownloadedUpdateFile(path, descriptor));
}

void DownloadedUpdateFile::write(const QByteArray& bytes) {
    const char* data = bytes.constData();
    qsizetype left = bytes.size();
    // write may take fewer bytes than offered. If it takes 4 of 10, data moves on by 4 and the
    // next round offers the remaining 6. An empty array writes nothing.
    while (left > 0) {
        const ssize_t written = ::write(descriptor_, data, static_cast<size_t>(left));
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            throw FileError::forErrno(QStringLiteral("The file"), path_,
                                      QStringLiteral("could not be written"), errno);
        }
        data += written;
        left -= written;
    }
}

void UpdatePackageDownload::removeAbandonedPartials(const QString& directory) {
    const int lock = lockCoordination(directory);
    // Cleaning up is optional work, so without the lock it is skipped silently and the files wait
    // for a later run.
    if (lock < 0) {
        return;
    }
    const QStringList entries = QDir(directory).entryList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QString& name : entries) {
        if (!name.startsWith(QLatin1String("download-")) || !name.endsWith(QLatin1String(".partial"))) {
            continue;
        }
        const QByteArray path = QFile::encodeName(QDir(directory).filePath(name));
        // A fresh open gets a lock of its own, because flock belongs to the open file and not to
        // the process. A download in this same process is therefore recognised as alive too. There
        // is no O_CREAT, so a file that has vanished meanwhile is skipped and not made anew.
        const int descriptor = ::open(path.constData(), O_RDWR | O_NOFOLLOW | O_CLOEXEC);
        if (descriptor < 0) {
            continue;
        }
        // A lock we get means the download that made the file is gone.
        if (::flock(descriptor, LOCK_EX | LOCK_NB) == 0) {
            ::unlink(path.constData());
        }
        ::close(descriptor);
    }
    ::close(lock);
}

QCoro::Task<std::unique_ptr<DownloadedUpdateFile>> UpdatePackageDownload::download(
    QUrl from, QString directory, UpdateDownloadConfiguration configuration, qint64 maximumBytes,
    CancellationToken cancellation) {
    // Made before the transfer and owned by this coroutine, so an exception below destroys the
    // object and deletes the partial file with it.
    std::unique_ptr<DownloadedUpdateFile> file = DownloadedUpdateFile::create(directory);
    // std::function needs a copyable callable, which rules out capturing the unique_ptr. The raw
    // pointer stays valid because file outlives the awaited transfer.
    DownloadedUpdateFile* target = file.get();
    // A named sink: GCC 12 may destroy a lambda temporary of a co_await expression twice.
    Sink sink = [target](const QByteArray& chunk) { target->write(chunk); };
    const qint64 received = co_await transfer(std::move(from), std::move(configuration), maximumBytes,
                                              std::move(sink), std::move(cancellation));
    // transfer accepts an empty 200 reply; the refusal is made here, so fetch may return an empty
    // body.
    if (received == 0) {
        throw UpdateError(QStringLiteral("The installer is empty."));
    }
    co_return file;
}

QCoro::Task<QByteArray> UpdatePackageDownload::fetch(QUrl from, UpdateDownloadConfiguration configuration,
                                                     qint64 maximumBytes, CancellationToken cancellation) {
    // Shared between this frame and the sink, which is moved into transfer, so the bytes are still
    // reachable here once the sink is gone.
    auto body = std::make_shared<QByteArray>();
    Sink sink = [body](const QByteArray& chunk) { body->append(chunk); };
    co_await transfer(std::move(from), std::move(configuration), maximumBytes, std::move(sink),
                      std::move(cancellation));
    QByteArray result = *body;
    co_return result;
}

QCoro::Task<qint64> UpdatePackageDownload::transfer(QUrl from, UpdateDownloadConfiguration configuration,
                                                    qint64 maximumBytes, Sink sink,
                                                    CancellationToken cancellation) {
    // Comes before the manager and the timer are made, because Qt ties both to the thread that
    // creates them. The sink therefore runs on the network thread as well.
    co_await onNetworkThread();
    cancellation.throwIfCancelled();
    // Made for this download alone and ended with it: nothing is kept between downloads.
    QNetworkAccessManager manager;
    manager.setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
    QUrl url = std::move(from);
    qint64 received = 0;
    QTimer deadline;
    deadline.setSingleShot(true);
    // Started once, outside the loop, so one limit covers the redirects and the body together. The
    // request timeout, in contrast, starts afresh with each request.
    deadline.start(configuration.resourceTimeout);

    for (int redirects = 0;; ++redirects) {
        // Covers the URL the caller passed in, before anything is sent. Redirect targets were
        // already checked in judge.
        if (url.scheme() != QLatin1String("https")) {
            throw UpdateError(invalidResponse());
        }
        // Deleted later: the coroutine resumes inside the reply's own finished signal.
        std::unique_ptr<QNetworkReply, void (*)(QNetworkReply*)> reply(
            manager.get(requestFor(url, configuration)), [](QNetworkReply* done) { done->deleteLater(); });
        reply->setReadBufferSize(kReadBufferBytes);
        QNetworkReply* raw = reply.get();
        // Shared with the handlers, which can still be on the stack when abort emits finished and
        // the coroutine runs on past this scope.
        auto hop = std::make_shared<Hop>();
        const auto fail = [raw, hop](std::exception_ptr failure) {
            if (!hop->failure) {
                hop->failure = std::move(failure);
            }
            raw->abort();
        };
        // Runs from several places, so it returns at once when a verdict exists. Without a status
        // yet it decides nothing and waits for a later call.
        const auto judge = [raw, hop, fail, maximumBytes, redirects] {
            if (hop->accepted || hop->redirect || hop->failure) {
                return;
            }
            const QVariant status = raw->attribute(QNetworkRequest::HttpStatusCodeAttribute);
            if (!status.isValid()) {
                return;
            }
            const QUrl location = raw->header(QNetworkRequest::LocationHeader).toUrl();
            if (isRedirect(status.toInt()) && location.isValid()) {
                const QUrl next = raw->url().resolved(location);
                // redirects starts at 0, so 16 redirects are followed and a seventeenth falls
                // through to the status check below, where it is refused. A target that is not
                // https takes the same way out.
                if (next.scheme() == QLatin1String("https") && redirects < kMaximumRedirects) {
                    // Recorded before the abort, since abort can emit finished at once and the
                    // resumed coroutine reads this field.
                    hop->redirect = next;
                    raw->abort();
                    return;
                }
            }
            const QVariant length = raw->header(QNetworkRequest::ContentLengthHeader);
            hop->announced = length.isValid() ? length.toLongLong() : -1;
            if (status.toInt() != 200 || raw->url().scheme() != QLatin1String("https") ||
                hop->announced > maximumBytes) {
                fail(std::make_exception_ptr(UpdateError(invalidResponse())));
                return;
            }
            hop->accepted = true;
        };
        const auto take = [raw, hop, fail, judge, &sink, &received, maximumBytes] {
            judge();
            if (!hop->accepted || hop->failure) {
                return;
            }
            const QByteArray chunk = raw->readAll();
            // Written as a subtraction so that the sum cannot overflow. With a limit of 1000 and
            // 900 received, a chunk of 100 passes and one of 101 is refused before the sink sees
            // it.
            if (chunk.size() > maximumBytes - received) {
                fail(std::make_exception_ptr(UpdateError(QStringLiteral("The installer is too large."))));
                return;
            }
            // An exception must not travel through Qt's signal code, so a failed write is stored
            // here and rethrown by the coroutine.
            try {
                sink(chunk);
            } catch (...) {
                fail(std::current_exception());
                return;
            }
            received += chunk.size();
            hop->received += chunk.size();
        };
        QObject::connect(raw, &QNetworkReply::metaDataChanged, raw, judge);
        QObject::connect(raw, &QNetworkReply::readyRead, raw, take);
        const QMetaObject::Connection timeout =
            QObject::connect(&deadline, &QTimer::timeout, raw, [raw, hop] {
                hop->timedOut = true;
                raw->abort();
            });
        const CancellationRegistration registration = abortReplyOnCancel(cancellation, raw);

        // A reply that has already finished will not emit the signal again, and awaiting it would
        // hang.
        if (!raw->isFinished()) {
            co_await qCoro(raw, &QNetworkReply::finished);
        }
        // The deadline timer outlives this request. Disconnecting keeps it from aborting a reply
        // that has ended and is only waiting to be deleted.
        QObject::disconnect(timeout);
        // Bytes can still be waiting in the buffer when finished arrives, and without this last
        // read the end of the body would be lost.
        if (!hop->failure && !hop->redirect && raw->bytesAvailable() > 0) {
            take();
        }
        // Cancellation, failure, timeout and redirect each end in an abort, which also sets an
        // error on the reply. They are therefore told apart before raw->error() is looked at.
        if (cancellation.isCancelled()) {
            throw CancellationError();
        }
        if (hop->failure) {
            std::rethrow_exception(hop->failure);
        }
        if (hop->timedOut) {
            throw Error(QStringLiteral("The download timed out."));
        }
        if (hop->redirect) {
            url = *hop->redirect;
            continue;
        }
        if (raw->error() != QNetworkReply::NoError) {
            // A status the server gave is judged like any other reply.
            judge();
            if (hop->failure) {
                std::rethrow_exception(hop->failure);
            }
            throw Error(raw->errorString());
        }
        judge();
        if (hop->failure) {
            std::rethrow_exception(hop->failure);
        }
        // Qt ends a reply cut short by the server without an error.
        if (hop->announced >= 0 && hop->received < hop->announced &&
            raw->rawHeader("Content-Encoding").isEmpty()) {
            throw Error(QStringLiteral("The connection was lost before the download was complete."));
        }
        co_return received;
    }
}

}  // namespace brimvale
