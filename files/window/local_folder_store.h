#pragma once

#include "files/receiving_folders.h"

#include <QString>

#include <vector>

namespace brimvale {

class UserDefaults;

// The folders the user added to the file window, kept in the user defaults under
// "fileTransferLocalFolders" as a JSON array of {"alias", "originalPath", "data"}. This desktop
// has no bookmarks: "data" (Base64) holds the folder's device and inode as "<device>:<inode>", so
// a folder that was replaced, moved away or turned into a link since is noticed when restored.
class LocalFolderStore {
public:
    static constexpr const char* kKey = "fileTransferLocalFolders";

    explicit LocalFolderStore(UserDefaults& defaults) : defaults_(defaults) {}

    // One folder per stored entry, in stored order; one that is not the folder added has no access
    // and the error "Access unavailable. Add this folder again in Files.". Stored data that does
    // not read as the list gives no folders and stays as it is. Never fails; any thread.
    std::vector<LocalFileFolder> load() const;
    // Keeps the folders in list order; an entry restored without access keeps its stored data.
    void save(const std::vector<LocalFileFolder>& folders) const;

private:
    UserDefaults& defaults_;
};

}  // namespace brimvale
