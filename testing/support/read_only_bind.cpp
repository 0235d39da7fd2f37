#include "testing/support/read_only_bind.h"

#include <QFile>

#include <sys/mount.h>

namespace brimvale::testing {

ReadOnlyBind::ReadOnlyBind(QString folder) : folder_(std::move(folder)) {
    const QByteArray path = QFile::encodeName(folder_);
    if (::mount(path.constData(), path.constData(), nullptr, MS_BIND, nullptr) != 0) {
        return;
    }
    mounted_ = true;
    // A bind takes its flags only from a remount of its own.
    if (::mount(nullptr, path.constData(), nullptr, MS_BIND | MS_REMOUNT | MS_RDONLY, nullptr) != 0) {
        ::umount2(path.constData(), MNT_DETACH);
        mounted_ = false;
    }
}

ReadOnlyBind::~ReadOnlyBind() {
    if (mounted_) {
        ::umount2(QFile::encodeName(folder_).constData(), MNT_DETACH);
    }
}

}  // namespace brimvale::testing
