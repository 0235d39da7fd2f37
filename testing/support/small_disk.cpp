/*
 * Mounts a tmpfs of a chosen size and uses up, measures and gives back its bytes, so a test meets
 * a disk that is really full. fill() and makeRoom() share one filler path, and fill() goes by what
 * freeBytes() measures. Only a mount that succeeded is resized or unmounted.
 */
#include "testing/support/small_disk.h"

#include <QByteArray>
#include <QFile>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/mount.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace brimvale::testing {
namespace {

const char* const kFiller = "/.filler";

}  // namespace

// dir_ is declared before mountPoint_, so its path is there when mountPoint_ takes it.
SmallDisk::SmallDisk(std::int64_t bytes, const QString& onto)
    : mountPoint_(onto.isEmpty() ? dir_.path() : onto) {
    const QByteArray target = QFile::encodeName(mountPoint_);
    const QByteArray options = "size=" + QByteArray::number(static_cast<qlonglong>(bytes)) + ",mode=0755";
    mounted_ = dir_.isValid() &&
               ::mount("tmpfs", target.constData(), "tmpfs", MS_NOSUID | MS_NODEV, options.constData()) == 0;
}

SmallDisk::~SmallDisk() {
    // This runs before dir_ is destroyed, so the mount is off the folder when that is removed;
    // MNT_DETACH takes it off even while files on it are open.
    if (mounted_) {
        ::umount2(QFile::encodeName(mountPoint_).constData(), MNT_DETACH);
    }
}

QString SmallDisk::path(const QString& relative) const {
    return relative.isEmpty() ? mountPoint_ : mountPoint_ + u'/' + relative;
}

std::int64_t SmallDisk::freeBytes() const {
    struct statvfs status {};
    if (::statvfs(QFile::encodeName(mountPoint_).constData(), &status) != 0) {
        return -1;
    }
    return static_cast<std::int64_t>(status.f_bavail) * static_cast<std::int64_t>(status.f_frsize);
}

bool SmallDisk::fill(std::int64_t leave) {
    const QByteArray filler = QFile::encodeName(mountPoint_) + kFiller;
    const int fd = ::open(filler.constData(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    if (fd < 0) {
        return false;
    }
    // Pages first, then single bytes, so what is left is exact.
    for (const std::int64_t piece : {std::int64_t{1} << 16, std::int64_t{4096}, std::int64_t{1}}) {
        const QByteArray block(static_cast<qsizetype>(piece), 'f');
        // A failed write, as on a full disk, ends only this piece size; the next smaller one is
        // still tried.
        while (freeBytes() > leave) {
            if (::write(fd, block.constData(), static_cast<size_t>(block.size())) < 0) {
                break;
            }
        }
    }
    ::fsync(fd);
    ::close(fd);
    return freeBytes() <= leave;
}

bool SmallDisk::resize(std::int64_t bytes) {
    const QByteArray options = "size=" + QByteArray::number(static_cast<qlonglong>(bytes)) + ",mode=0755";
    // A remount sets the flags anew, so the constructor's two are given again.
    return mounted_ && ::mount("tmpfs", QFile::encodeName(mountPoint_).constData(), "tmpfs",
                               MS_REMOUNT | MS_NOSUID | MS_NODEV, options.constData()) == 0;
}

// fill() has closed its descriptor, so unlinking the file is enough to free its bytes.
void SmallDisk::makeRoom() {
    ::unlink((QFile::encodeName(mountPoint_) + kFiller).constData());
}

}  // namespace brimvale::testing
