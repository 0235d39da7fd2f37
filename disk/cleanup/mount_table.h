#pragma once

#include <QByteArray>
#include <QString>

#include <vector>

namespace brimvale {

// One line of /proc/self/mountinfo.
struct MountEntry {
    int mountId = 0;
    int parentId = 0;
    QString device;  // "major:minor"
    QString root;    // the part of the file system mounted here ("/" unless a bind mount of a folder)
    QString mountPoint;
    QString options;  // per-mount options ("rw,nosuid,...")
    QString fileSystemType;
    QString source;

    bool isReadOnly() const;
    // Network file systems are never local.
    bool isNetwork() const;
};

// Parses mountinfo text; paths have their octal escapes (\040 for a space) decoded. Lines that do
// not have the expected fields are skipped.
std::vector<MountEntry> parseMountInfo(const QByteArray& text);
std::vector<MountEntry> readMountTable();

// The mount whose mount point holds the path (the longest matching mount point, the last one
// listed when several stack on one point); null when none does.
const MountEntry* mountContaining(const std::vector<MountEntry>& mounts, const QString& path);

}  // namespace brimvale
