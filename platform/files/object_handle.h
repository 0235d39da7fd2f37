#pragma once

#include "platform/files/file_status.h"
#include "platform/files/unique_fd.h"

#include <QByteArray>
#include <QString>

namespace brimvale {

// One file or folder held by an O_PATH descriptor opened without following a final symbolic link,
// so that settings changed through it reach the object that was examined even if its name is
// taken by something else in between. Changes go through the descriptor's /proc/self/fd entry,
// which the kernel resolves to the held object, never to a path.
class ObjectHandle {
public:
    // Throws PosixError; ELOOP when the path names a symbolic link.
    static ObjectHandle open(const QString& path);

    int fd() const { return fd_.get(); }
    QByteArray procPath() const;
    FileStatus status() const;

    // The object opened again for reading (files and folders) without blocking; throws PosixError.
    UniqueFd reopenForReading() const;

private:
    explicit ObjectHandle(UniqueFd fd) : fd_(std::move(fd)) {}
    UniqueFd fd_;
};

}  // namespace brimvale
