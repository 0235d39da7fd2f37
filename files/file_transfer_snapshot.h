#pragma once

#include "link/wire/file_wire.h"

#include <QString>
#include <QUuid>

#include <cstdint>
#include <optional>
#include <vector>

namespace brimvale {

// One transfer row: a file or folder sent or received, running or finished.
struct FileTransferItem {
    QString id;
    QString name;
    bool sending = false;
    std::int64_t size = 0;
    std::int64_t completed = 0;
    QString status;
    bool active = false;
    std::optional<QString> url;  // the local path of a received item, once placed
    std::optional<QString> destinationPath;
    bool paused = false;

    friend bool operator==(const FileTransferItem&, const FileTransferItem&) = default;
};

// The published state of one connection's file transfers.
struct FileTransferSnapshot {
    QUuid connectionID = QUuid::createUuid();
    bool available = false;
    bool resumable = false;
    bool directories = false;
    bool deletionSupported = false;  // the peer's files may be deleted from here
    bool deleting = false;
    QString peerName = QStringLiteral("Remote computer");
    QString path;
    std::vector<RemoteFileEntry> entries;
    std::optional<std::int64_t> nextCursor;
    bool listing = false;
    std::optional<QString> error;
    // How many errors have been set so far, the one in `error` the last: a view tells an error set
    // in its own time from one it was opened over (the same sentence again is a new error).
    std::uint64_t errorNumber = 0;
    std::vector<FileTransferItem> items;
};

}  // namespace brimvale
