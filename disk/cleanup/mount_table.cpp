/*
 * Turns the kernel's mountinfo text into mount entries and finds the entry that holds a path.
 * Reading, parsing and searching are separate steps, so parsing also works on fixed text. Nothing
 * is cached: each read returns the mounts of that moment.
 */
#include "disk/cleanup/mount_table.h"

#include <QFile>
#include <QList>

namespace brimvale {

namespace {

// Decodes bytes first and UTF-8 last, so a character whose bytes were escaped one by one comes out
// whole.
QString unescapeMountField(const QByteArray& field) {
    QByteArray out;
    out.reserve(field.size());
    for (qsizetype i = 0; i < field.size(); ++i) {
        if (field[i] == '\\' && i + 3 < field.size()) {
            const QByteArray digits = field.mid(i + 1, 3);
            bool ok = false;
            const int value = digits.toInt(&ok, 8);
            // Three octal digits can exceed a byte: \400 is 256 and stays as written, as does
            // \089, which is not octal.
            if (ok && digits.size() == 3 && value < 256) {
                out.append(static_cast<char>(value));
                // Skips the three digits; the loop's own step passes the backslash.
                i += 3;
                continue;
            }
        }
        out.append(field[i]);
    }
    return QString::fromUtf8(out);
}

}  // namespace

bool MountEntry::isReadOnly() const {
    // Compares whole options, so "errors=remount-ro" does not count as "ro".
    return options.split(u',').contains(QStringLiteral("ro"));
}

// Matches exact type names; a type not listed here is treated as local.
bool MountEntry::isNetwork() const {
    static const char* const kNetwork[] = {"nfs", "nfs4", "cifs", "smb3", "smbfs", "sshfs", "fuse.sshfs", "afs",
                                           "ncpfs", "9p", "ceph", "glusterfs", "fuse.glusterfs", "davfs", "fuse.davfs2",
                                           "fuse.rclone", "fuse.s3fs", "lustre", "gfs2", "ocfs2"};
    for (const char* type : kNetwork) {
        if (fileSystemType == QLatin1String(type)) {
            return true;
        }
    }
    return false;
}

std::vector<MountEntry> parseMountInfo(const QByteArray& text) {
    std::vector<MountEntry> mounts;
    for (const QByteArray& line : text.split('\n')) {
        const QList<QByteArray> fields = line.split(' ');
        const auto separator = fields.indexOf(QByteArray("-"));
        // Optional fields such as "shared:1" stand before the "-", so its index varies: 6 with
        // none, 7 with one. Type and source must follow it.
        if (separator < 6 || separator + 2 >= fields.size()) {
            continue;
        }
        MountEntry entry;
        bool idOk = false;
        bool parentOk = false;
        entry.mountId = fields[0].toInt(&idOk);
        entry.parentId = fields[1].toInt(&parentOk);
        if (!idOk || !parentOk) {
            continue;
        }
        entry.device = QString::fromLatin1(fields[2]);
        entry.root = unescapeMountField(fields[3]);
        entry.mountPoint = unescapeMountField(fields[4]);
        entry.options = QString::fromLatin1(fields[5]);
        entry.fileSystemType = unescapeMountField(fields[separator + 1]);
        entry.source = unescapeMountField(fields[separator + 2]);
        if (!entry.mountPoint.startsWith(u'/')) {
            continue;
        }
        mounts.push_back(std::move(entry));
    }
    return mounts;
}

std::vector<MountEntry> readMountTable() {
    QFile file(QStringLiteral("/proc/self/mountinfo"));
    // An unreadable table looks like an empty one, for which mountContaining returns null.
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    return parseMountInfo(file.readAll());
}

// The result points into `mounts` and is valid only while that vector lives unchanged.
const MountEntry* mountContaining(const std::vector<MountEntry>& mounts, const QString& path) {
    const MountEntry* best = nullptr;
    for (const auto& mount : mounts) {
        const QString& point = mount.mountPoint;
        const bool holds = point == QLatin1String("/") || path == point || path.startsWith(point + u'/');
        if (holds && (!best || point.size() >= best->mountPoint.size())) {
            best = &mount;
        }
    }
    return best;
}

}  // namespace brimvale
