#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// Small path helpers of the deletion readers: resolving, lstat records and first lines of
// metadata files. Nothing here runs git.
namespace brimvale::git_paths {

// realpath of `path`, or `path` itself when that fails.
QString resolvedOrSame(const QString& path);
// Whether lstat of `path` succeeds (a dangling link counts as existing).
bool exists(const QString& path);
// Whether lstat of `path` says folder.
bool isFolder(const QString& path);
// The bytes before the first line feed (all of them when there is none), decoded as UTF-8 with
// invalid sequences replaced; absent when the file cannot be read.
std::optional<QString> readFirstLine(const QString& path);
// What a deletion destroys at `path`, as it is fed to a fingerprint: the path's bytes, NUL, then
// "-" when lstat fails, "folder" for a folder, else "<size>:<seconds>.<nanoseconds>", NUL.
QByteArray pathRecord(const QString& path);

}  // namespace brimvale::git_paths
