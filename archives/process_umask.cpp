#include "archives/process_umask.h"

#include <QByteArray>
#include <QFile>

#include <sys/stat.h>

namespace brimvale {

mode_t processUmask() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (status.open(QIODevice::ReadOnly)) {
        // The file is a few kilobytes; the line is near its top.
        for (const QByteArray& line : status.read(16384).split('\n')) {
            if (line.startsWith("Umask:")) {
                bool ok = false;
                const uint value = line.mid(6).trimmed().toUInt(&ok, 8);
                if (ok && value <= 0777) {
                    return static_cast<mode_t>(value);
                }
            }
        }
    }
    // Kernels before 4.7 do not report it: the most restrictive common mask keeps files private.
    return 077;
}

mode_t extractedMode(mode_t stored, mode_t umask) {
    return stored & 0777 & ~umask;
}

}  // namespace brimvale
