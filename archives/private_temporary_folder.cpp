#include "archives/private_temporary_folder.h"

#include <QFile>

#include <cstdlib>

#include <unistd.h>

namespace brimvale::archives {

namespace {

QByteArray& madeFolder() {
    static QByteArray folder;
    return folder;
}

void removeMadeFolder() {
    ::rmdir(madeFolder().constData());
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
