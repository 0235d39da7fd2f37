#include "foundation/account_data/own_data_folder.h"

#include "core/data_folder.h"
#include "core/error.h"
#include "foundation/localization/localizer.h"

#include <QDir>
#include <QFileInfo>

namespace brimvale {
namespace {

// The path with its links resolved as far as it exists, so that a link to the data folder, or a
// path through one, is the data folder too.
QString resolved(const QString& path) {
    const QFileInfo info(QDir::cleanPath(path));
    const QString canonical = info.canonicalFilePath();
    if (!canonical.isEmpty()) {
        return canonical;
    }
    const QString parent = info.absolutePath();
    return parent == info.absoluteFilePath() ? parent : QDir(resolved(parent)).filePath(info.fileName());
}

}  // namespace

bool isInOwnDataFolder(const QString& path) {
    if (path.isEmpty()) {
        return false;
    }
    const QString own = resolved(dataFolder());
    const QString given = resolved(path);
    return given == own || given.startsWith(own + QLatin1Char('/'));
}

bool isOwnDataFolder(const QString& path) {
    return !path.isEmpty() && resolved(path) == resolved(dataFolder());
}

QString ownDataFolderRefusal(const QString& folder) {
    return isInOwnDataFolder(folder) ? Localizer::tr(kOwnDataFolderRefusal) : QString();
}

void refuseOwnDataFolder(const QString& folder) {
    if (const QString refusal = ownDataFolderRefusal(folder); !refusal.isEmpty()) {
        throw Error(refusal);
    }
}

}  // namespace brimvale
