#include "archives/private_temporary_folder.h"

#include "platform/files/safe_placement.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <cerrno>
#include <cstdlib>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace brimvale::archives {

namespace {

QByteArray& madeFolder() {
    static QByteArray folder;
    return folder;
}

QByteArray& madeIn() {
    static QByteArray parent;
    return parent;
}

// At exit, after the application and the threads and programs it ran have ended: what they
// left inside (Qt's runtime folder and the sound library's, where no XDG_RUNTIME_DIR is set) goes
// with the folder. Links inside are removed, never followed.
void removeMadeFolder() {
    removeItemIgnoringErrors(QFile::decodeName(madeFolder()));
}

// Takes the folder's lock for the life of the process. The lock file is locked under another name
// and then named ".lock", so no other start ever finds it unlocked. The descriptor is never closed:
// the process's end, whatever it is, releases the lock.
void holdLock(const QByteArray& folder) {
    const QByteArray making = folder + "/.lock.new";
    const int fd = ::open(making.constData(), O_CREAT | O_EXCL | O_RDWR | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) {
        return;
    }
    if (::flock(fd, LOCK_EX) != 0 || ::rename(making.constData(), (folder + "/.lock").constData()) != 0) {
        ::unlink(making.constData());
        ::close(fd);
    }
}

}  // namespace

QString usePrivateTemporaryFolder() {
    const char* inherited = std::getenv("TMPDIR");
    const QByteArray parent =
        inherited != nullptr && *inherited != '\0' ? QByteArray(inherited) : QByteArray("/tmp");
    QByteArray pattern = parent + "/brimvale-XXXXXX";
    if (::mkdtemp(pattern.data()) == nullptr) {
        return {};
    }
    if (::setenv("TMPDIR", pattern.constData(), 1) != 0) {
        ::rmdir(pattern.constData());
        return {};
    }
    if (madeFolder().isEmpty()) {
        madeFolder() = pattern;
        madeIn() = parent;
        holdLock(pattern);
        std::atexit(removeMadeFolder);
    }
    return QFile::decodeName(pattern);
}

int removeStalePrivateTemporaryFolders(const QString& parent) {
    const QString folder = parent.isEmpty() ? QFile::decodeName(madeIn()) : parent;
    if (folder.isEmpty()) {
        return 0;
    }
    static const QRegularExpression kMade(QStringLiteral("^brimvale-[A-Za-z0-9]{6}$"));
    const QString own = QFile::decodeName(madeFolder());
    int removed = 0;
    for (const QString& name :
         QDir(folder).entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot | QDir::System)) {
        const QString path = folder + QLatin1Char('/') + name;
        if (!kMade.match(name).hasMatch() || path == own) {
            continue;
        }
        const QByteArray encoded = QFile::encodeName(path);
        struct stat status {};
        if (::lstat(encoded.constData(), &status) != 0 || !S_ISDIR(status.st_mode) ||
            status.st_uid != ::geteuid()) {
            continue;
        }
        const int lock = ::open((encoded + "/.lock").constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
        if (lock < 0) {
            continue;
        }
        // Held: its process lives. Taken: the process that made it has ended.
        if (::flock(lock, LOCK_EX | LOCK_NB) == 0) {
            removeItemIgnoringErrors(path);
            removed += ::access(encoded.constData(), F_OK) != 0 ? 1 : 0;
        }
        ::close(lock);
    }
    return removed;
}

}  // namespace brimvale::archives
