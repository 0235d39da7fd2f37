/*
 * Gathers a final mode for each folder during extraction, then sets them in one pass. Recording
 * only fills the map; apply changes the disk, so it runs after the last write.
 */
#include "archives/extracted_folder_modes.h"

#include "archives/process_umask.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace brimvale {

namespace {

constexpr mode_t kDefaultFolderMode = 0777;

}  // namespace

void ExtractedFolderModes::recordDefault(const QStringList& components) {
    // Every recorded folder has its parents recorded, so the walk up stops at the first known.
    for (qsizetype length = components.size(); length > 0; --length) {
        if (!modes_.try_emplace(components.mid(0, length), extractedMode(kDefaultFolderMode, umask_))
                 .second) {
            return;
        }
    }
}

void ExtractedFolderModes::recordParentsOf(const QStringList& components) {
    recordDefault(components.mid(0, components.size() - 1));
}

void ExtractedFolderModes::recordFolder(const QStringList& components, mode_t stored) {
    recordParentsOf(components);
    // Replaces a default left by an earlier child; for a repeated folder the last stored mode
    // wins.
    modes_.insert_or_assign(components, extractedMode(stored, umask_));
}

void ExtractedFolderModes::apply(const ArchiveFD& root) const {
    std::vector<std::pair<QStringList, mode_t>> folders(modes_.begin(), modes_.end());
    // A parent set first to a mode without search permission, such as 0600, would block opening
    // its children.
    std::stable_sort(folders.begin(), folders.end(),
                     [](const auto& a, const auto& b) { return a.first.size() > b.first.size(); });
    for (const auto& [components, mode] : folders) {
        root.open(components, true).setPermissions(mode);
    }
    root.setPermissions(extractedMode(kDefaultFolderMode, umask_));
}

}  // namespace brimvale
