#pragma once

#include <QCoreApplication>
#include <QString>

namespace brimvale {

// The application's own data folder (its stores, the tools' libraries, the session) is no folder
// of the user's: taken as the notes folder, a repository, a shared folder or the default storage
// folder, its files were listed as the user's and a chooser's Delete removed all of them. Every
// chooser of such a folder refuses it and every folder inside it; a folder that holds it (the
// home) may still be chosen, and its listings leave it out (isOwnDataFolder).

// The refusal's key in the string tables, for a page that looks its sentences up itself.
inline constexpr const char* kOwnDataFolderRefusal = QT_TRANSLATE_NOOP(
    "Localizable",
    "This folder holds Brimvale's own data, which is kept apart from your files. Choose another folder.");

// Whether `path` is the application's data folder or lies inside it (links followed).
bool isInOwnDataFolder(const QString& path);
// Whether `path` is the application's data folder itself: a listing of a folder that holds it
// passes it by.
bool isOwnDataFolder(const QString& path);
// The sentence that refuses `folder` as a folder of the user's, in the app language; empty when
// it may be chosen.
QString ownDataFolderRefusal(const QString& folder);
// Throws Error with that sentence when `folder` is refused.
void refuseOwnDataFolder(const QString& folder);

}  // namespace brimvale
