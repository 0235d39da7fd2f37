#include "archives/private_temporary_folder.h"

#include "platform/files/safe_placement.h"

#include <QFile>

#include <cstdlib>

#include <unistd.h>

namespace brimvale::archives {

namespace {

QByteArray& madeFolder() {
    static QByteArray folder;
    return folder;
}

// At exit, after the application and the threads and programs it ran have ended: what they
// left inside (Qt's runtime folder and the sound library's, where no XDG_RUNTIME_DIR is set) goes
// with the folder. Links inside are removed, never followed.
void removeMadeFolder() {
    removeItemIgnoringErrors(QFile::decodeName(madeFolder()));
}

}  // namespace

QString usePrivateTemporaryFolder() {
    const char* inherited = std::getenv("TMPDIR");
    QByteArray pattern =
        inherited != nullptr && *inherited != '\0' ? QByteArray(inherited) : QByteArray("/tmp");
    pattern += "/brimvale-XXXXXX";
    if (::mkdtemp(pattern.data()) == nullptr) {
        return {};
    }
    if (::setenv("TMPDIR", pattern.constData(), 1) != 0) {
        ::rmdir(pattern.constData());
        return {};
    }
    if (madeFolder().isEmpty()) {
        madeFolder() = pattern;
        std::atexit(removeMadeFolder);
    }
    return QFile::decodeName(pattern);
}

}  // namespace brimvale::archives
