#pragma once

#include "files/window/file_side.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QUuid>

#include <optional>

namespace brimvale {

// The MIME type of rows dragged between the file window's panes; only drops whose source is a
// widget of this process are read.
inline constexpr char kFileSelectionMimeType[] = "application/x-brimvale-file-selection";
inline constexpr qsizetype kMaxFileSelectionBytes = 131072;
inline constexpr qsizetype kMaxFileSelectionNames = 100;

// The rows of one pane on their way to the other, as one JSON object with the keys "side",
// "path", "names" and "connectionID" (upper-case UUID text).
struct FileDragSelection {
    FileSide side = FileSide::local;
    QString path;
    QStringList names;
    QUuid connectionID;

    QByteArray encoded() const;
    // Nothing for a missing key or a value of the wrong type.
    static std::optional<FileDragSelection> decoded(const QByteArray& data);
    // What a drop may act on: at most 131,072 bytes, a record that decodes, at most 100 names and
    // every name a valid transfer name. Anything else is ignored.
    static std::optional<FileDragSelection> accepted(const QByteArray& data);

    friend bool operator==(const FileDragSelection&, const FileDragSelection&) = default;
};

}  // namespace brimvale
