/*
 * Works out the data, config and cache folders from environment variables and creates folders on
 * request. The three folder functions ask brimvaleHome first, where an empty string means "not
 * set", and otherwise fall back to xdgFolder. dataPath puts a checked relative path below the data
 * folder, and ensureFolder works on whatever path it is given.
 */
#include "core/data_folder.h"

#include "core/file_error.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <stdexcept>

#include <sys/stat.h>

namespace brimvale {
namespace {

// An XDG variable counts only when it holds an absolute path.
QString xdgFolder(const char* variable, const QString& fallbackBelowHome) {
    // An unset variable reads as an empty string, so one test covers both. Cleaning turns "/d/"
    // into "/d", which lets the callers append "/Brimvale" without doubling the slash.
    const QString value = qEnvironmentVariable(variable);
    if (!value.isEmpty() && QDir::isAbsolutePath(value)) {
        return QDir::cleanPath(value);
    }
    return QDir::cleanPath(QDir::homePath() + QLatin1Char('/') + fallbackBelowHome);
}

QString brimvaleHome() {
    const QString value = qEnvironmentVariable("BRIMVALE_HOME");
    return value.isEmpty() ? QString() : QDir::cleanPath(QFileInfo(value).absoluteFilePath());
}

[[noreturn]] void throwCreateError(const QString& path, int code) {
    throw FileError::forErrno(QStringLiteral("The folder"), path, QStringLiteral("could not be created"),
                              code);
}

}  // namespace

QString dataFolder() {
    if (const QString home = brimvaleHome(); !home.isEmpty()) {
        return home;
    }
    return xdgFolder("XDG_DATA_HOME", QStringLiteral(".local/share")) + QStringLiteral("/Brimvale");
}

QString configFolder() {
    if (const QString home = brimvaleHome(); !home.isEmpty()) {
        return home + QStringLiteral("/config");
    }
    return xdgFolder("XDG_CONFIG_HOME", QStringLiteral(".config")) + QStringLiteral("/Brimvale");
}

QString cacheFolder() {
    if (const QString home = brimvaleHome(); !home.isEmpty()) {
        return home + QStringLiteral("/cache");
    }
    return xdgFolder("XDG_CACHE_HOME", QStringLiteral(".cache")) + QStringLiteral("/Brimvale");
}

QString dataPath(QStringView relative) {
    if (QDir::isAbsolutePath(relative.toString())) {
        throw std::invalid_argument("dataPath needs a relative path");
    }
    // Whole components are compared, so "a..b" passes, while "a/.." is refused even though it
    // would clean to the data folder itself.
    for (const auto part : relative.split(QLatin1Char('/'))) {
        if (part == QLatin1String("..")) {
            throw std::invalid_argument("dataPath refuses \"..\"");
        }
    }
    return QDir::cleanPath(dataFolder() + QLatin1Char('/') + relative.toString());
}

void ensureFolder(const QString& path, mode_t mode) {
    const QString clean = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    // Every prefix from the root down, so each missing level gets `mode`.
    qsizetype next = 1;
    // For "/a/b" the prefixes are "/a" and then "/a/b"; the search starts at 1 to step over the
    // root slash.
    while (next <= clean.size()) {
        qsizetype end = clean.indexOf(QLatin1Char('/'), next);
        if (end == -1) {
            end = clean.size();
        }
        const QByteArray prefix = QFile::encodeName(clean.left(end));
        // EEXIST also comes back when a plain file has the name. At an inner level the next mkdir
        // then fails with ENOTDIR; at the last level the stat below finds it.
        if (::mkdir(prefix.constData(), mode) != 0 && errno != EEXIST) {
            throwCreateError(path, errno);
        }
        next = end + 1;
    }
    struct stat status {};
    if (::stat(QFile::encodeName(clean).constData(), &status) != 0) {
        throwCreateError(path, errno);
    }
    if (!S_ISDIR(status.st_mode)) {
        throwCreateError(path, ENOTDIR);
    }
}

}  // namespace brimvale
