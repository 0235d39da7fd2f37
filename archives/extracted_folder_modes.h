#pragma once

#include "archives/archive_fd.h"

#include <QStringList>

#include <map>

#include <sys/types.h>

namespace brimvale {

// The modes the folders of one extraction end with: a folder the archive stores gets its stored
// mode, a folder made only to hold what the archive stores gets the default (0777), each less
// the umask, as bsdtar gives them. Folders are built 0700 and given these modes last, once
// nothing more has to be written into them. One thread.
class ExtractedFolderModes {
public:
    explicit ExtractedFolderModes(mode_t umask) : umask_(umask) {}

    // The folders above an item (and the item itself when it is a folder) are recorded.
    void recordFolder(const QStringList& components, mode_t stored);
    void recordParentsOf(const QStringList& components);
    // Sets the recorded modes below `root`, deepest first, and then root's own default mode.
    void apply(const ArchiveFD& root) const;

private:
    void recordDefault(const QStringList& components);

    mode_t umask_;
    std::map<QStringList, mode_t> modes_;
};

}  // namespace brimvale
