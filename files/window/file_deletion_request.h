#pragma once

#include "files/window/file_side.h"

#include <QString>
#include <QStringList>
#include <QUuid>

namespace brimvale {

// A deletion waiting for the user's confirmation: what was selected where, and under which
// connection, when the user asked.
struct FileDeletionRequest {
    FileSide side = FileSide::local;
    QString path;
    QStringList names;  // in ascending text order
    QUuid connectionID;
    QString location;   // "This device", or "Remote · " and the peer's name

    // "Delete "a.txt"?" for one name, "Delete 3 items?" for more.
    QString title() const;
    // The location, the folder with " / " between its parts, and the warning.
    QString message() const;
};

}  // namespace brimvale
