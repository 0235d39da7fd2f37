#pragma once

#include "files/beneath_root.h"
#include "link/wire/file_wire.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace brimvale {

// The folders offered to a peer, by root name: "Documents" -> "/home/ana/Documents".
using SharedRoots = std::map<QString, QString>;

// Limits of one item sent (the item itself is level 0 and entry 1).
inline constexpr std::int64_t kMaxSentFileBytes = std::int64_t{1} << 31;
inline constexpr std::int64_t kMaxSentItemBytes = std::int64_t{16} << 30;
inline constexpr int kMaxSentDepth = 32;
inline constexpr std::int64_t kMaxSentEntries = 10'000;
inline constexpr qsizetype kMaxFailureMessageCharacters = 150;
inline constexpr int kMaxSelectedNames = 100;

// The counters one sent item's check carries through its tree.
struct SendableCount {
    std::int64_t items = 0;
    std::int64_t bytes = 0;
};

// Desktop, Documents, Downloads and Pictures where they exist, plus "Brimvale" inside Downloads,
// created (with its parents) on every call; a failure to create it is ignored.
SharedRoots defaultSharedRoots();

// A folder that this system treats as one unit ("app package"): a folder whose extension is in
// the bundle list, compared without regard to letter case. Its contents are never listed or sent.
bool isPackageFolder(const QString& path);

// A peer's path under one shared root: the root held open, and the part of the path below it, which
// is used only through the root's descriptor.
struct SharedItem {
    std::shared_ptr<const BeneathRoot> root;
    QString relative;

    QString path() const { return root->pathOf(relative); }
};

// Maps a peer's path onto an item under the roots. Refusals are TolmError ("Only shared folders
// are accessible.", "Links and app packages are not supported.", "Choose a receiving folder.");
// an item that cannot be looked at throws FileError.
SharedItem resolveSharedItem(const QString& path, const SharedRoots& roots, bool requireFolder);
// The same, as a local path: for this side's own choices, which are not a peer's to swap.
QString resolveSharedPath(const QString& path, const SharedRoots& roots, bool requireFolder);

// The empty path lists the roots; any other lists a folder without hidden items, links, packages
// or special files, folders first, then in the order a file browser shows.
std::vector<RemoteFileEntry> listSharedFolder(const QString& path, const SharedRoots& roots);

// The entry a listing shows for one item, or nullopt when the item is not shown.
std::optional<RemoteFileEntry> makeRemoteFileEntry(const QString& path);

// Checks one item about to be sent and everything below it (depth, entry count, names, links,
// packages, file and tree sizes); `count` is updated in place.
void validateSendableItem(const QString& path, int depth, SendableCount& count);
// The same for an item under a root, looked at through the root's descriptor.
void validateSendableItem(const SharedItem& item, int depth, SendableCount& count);

// Names inside one shared folder, resolved in the order given.
std::vector<std::pair<QString, SharedItem>> resolveSelection(const QStringList& names,
                                                             const QString& basePath,
                                                             const SharedRoots& roots);

// Deletes the selected items; a failure of one item is reported in the result and the next is
// tried. Only an unresolvable selection throws.
FileDeletionResult deleteSharedItems(const QStringList& names, const QString& basePath,
                                     const SharedRoots& roots);
// Deletes items already resolved, through their roots' descriptors.
FileDeletionResult deleteResolvedItems(const std::vector<std::pair<QString, SharedItem>>& items);

// "Deleted N items. Could not delete M:\n..." for a result with failures, else nullopt.
std::optional<QString> deletionSummary(const FileDeletionResult& result);

// Every failure message holds at most 150 characters.
bool hasValidFailureMessages(const std::map<QString, QString>& failures);

// The last path component of a local path.
QString lastPathComponent(const QString& path);

}  // namespace brimvale
