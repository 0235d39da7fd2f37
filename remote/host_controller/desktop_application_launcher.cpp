/*
 * Finds an installed application's entry file by id and starts the command its Exec line names.
 * entryFor maps the id to a path, and launch takes that path, has commandOf read and split the
 * Exec line, and starts the result as a separate process. launch does not check where the path
 * came from, so the limit to the applications folders rests on callers passing what entryFor
 * returned.
 */
#include "remote/host_controller/desktop_application_launcher.h"

#include "remote/host_controller/desktop_entry_exec.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

namespace brimvale {

DesktopApplicationLauncher::DesktopApplicationLauncher(QStringList applicationFolders)
    : folders_(std::move(applicationFolders)) {}

QStringList DesktopApplicationLauncher::standardFolders() {
    return QStandardPaths::standardLocations(QStandardPaths::ApplicationsLocation);
}

std::optional<QString> DesktopApplicationLauncher::entryFor(const QString& id) const {
    const qsizetype bytes = id.toUtf8().size();
    // The length counts UTF-8 bytes, not characters: 200 letters of two bytes each make 400 and
    // are refused. The leading dot rule also keeps out "..".
    if (bytes < 1 || bytes > 255 || id.contains(u'/') || id.contains(u'\\') || id.startsWith(u'.')) {
        return std::nullopt;
    }
    // The first folder that holds the file wins, so an earlier folder overrides a later one.
    for (const QString& folder : folders_) {
        const QFileInfo entry(QDir(folder).filePath(id + QStringLiteral(".desktop")));
        if (entry.isFile()) {
            return entry.absoluteFilePath();
        }
    }
    return std::nullopt;
}

std::optional<QStringList> DesktopApplicationLauncher::commandOf(const QString& entryPath) {
    QFile file(entryPath);
    if (!file.open(QIODevice::ReadOnly)) {
        return std::nullopt;
    }
    bool inMainGroup = false;
    while (!file.atEnd()) {
        const QString line = QString::fromUtf8(file.readLine()).trimmed();
        if (line.startsWith(u'[')) {
            inMainGroup = line == QStringLiteral("[Desktop Entry]");
            continue;
        }
        if (!inMainGroup || !line.startsWith(QStringLiteral("Exec"))) {
            continue;
        }
        const qsizetype equals = line.indexOf(u'=');
        // The prefix test above also lets through keys such as "Exec[de]"; this exact comparison
        // drops them.
        if (equals < 0 || line.left(equals).trimmed() != QStringLiteral("Exec")) {
            continue;
        }
        return DesktopEntryExec::split(DesktopEntryExec::unescapeValue(line.mid(equals + 1).trimmed()));
    }
    return std::nullopt;
}

bool DesktopApplicationLauncher::launch(const QString& entryPath) {
    std::optional<QStringList> command = commandOf(entryPath);
    if (!command) {
        return false;
    }
    // split never returns an empty list, so there is a first word to take. What remains is the
    // argument list.
    const QString program = command->takeFirst();
    return QProcess::startDetached(program, *command);
}

}  // namespace brimvale
