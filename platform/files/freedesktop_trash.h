#pragma once

#include <QDateTime>
#include <QString>

namespace brimvale {

// Where one item went in the Trash.
struct TrashedItem {
    QString trashedPath;  // the item inside the Trash's "files" folder
    QString infoPath;     // its ".trashinfo" record
};

// The desktop's Trash in freedesktop.org's common layout: items on the volume of
// the user's data folder go to $XDG_DATA_HOME/Trash; items on another volume go to that volume's
// "$topdir/.Trash/$uid" when the administrator made a sticky, unlinked ".Trash" there, else to
// "$topdir/.Trash-$uid". The record is created first and exclusively, so two programs trashing
// items of one name never share it; the item then moves by rename and never crosses volumes.
// Any thread; each call stands alone.
class FreedesktopTrash {
public:
    // Moves `name`, an entry of the folder open as `folder` (found at `folderPath`), to the Trash.
    // The entry is taken relative to the open folder, so a folder renamed meanwhile still gives
    // up the entry it held. Throws PosixError; nothing is left behind on failure.
    static TrashedItem moveToTrash(int folder, const QString& folderPath, const QString& name,
                                   const QDateTime& deletionDate = QDateTime::currentDateTime());
    // The same for an absolute path; a final symbolic link is trashed itself, not followed.
    static TrashedItem moveToTrash(const QString& path, const QDateTime& deletionDate = QDateTime::currentDateTime());
};

}  // namespace brimvale
