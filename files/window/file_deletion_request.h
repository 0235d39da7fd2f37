#pragma once

#include "files/window/file_side.h"
#include "foundation/localization/localized_text.h"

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
    LocalizedText location;  // "This device", or "Remote · " and the peer's name

    // In the app language of the moment: "Delete "a.txt"?" for one name, "Delete 3 items?" for
    // more.
    QString title() const;
    // The location, the folder with " / " between its parts, and the warning.
    QString message() const;
};

}  // namespace brimvale
