/*
 * Finds the command-line tools by walking an ordered folder list and builds the environment they
 * run in. standard() reads this process's environment, turns it into the folder list and looks
 * each tool up there. childEnvironment() joins a list made by the same function into the child's
 * PATH, so a tool that starts another by name meets the folders in the order locate() uses. No
 * result is kept: each call looks at the disk again.
 */
#include "downloads/tools/download_tools.h"

#include <QDir>
#include <QFileInfo>
#include <QProcessEnvironment>

namespace brimvale {

QStringList DownloadTools::searchDirectories(const QMap<QString, QString>& environment, const QString& home) {
    QStringList candidates{QStringLiteral("/opt/homebrew/bin"), QStringLiteral("/usr/local/bin"),
                           home + QStringLiteral("/.local/bin"), QStringLiteral("/opt/local/bin"),
                           home + QStringLiteral("/bin")};
    const auto path = environment.find(QStringLiteral("PATH"));
    if (path != environment.end()) {
        // An empty entry, as in "/a::/b", means the current folder to a shell, so it is skipped
        // like the relative ones.
        for (const QString& entry : path->split(u':', Qt::SkipEmptyParts)) {
            if (entry.startsWith(u'/')) {
                candidates.append(entry);
            }
        }
    }
    // These two come last only if PATH has not named them: with "/usr/bin:/opt/x", /usr/bin keeps
    // its place ahead of /opt/x, because the loop below keeps the first occurrence.
    candidates << QStringLiteral("/usr/bin") << QStringLiteral("/bin");
    QStringList folders;
    for (const QString& folder : candidates) {
        if (!folder.isEmpty() && !folders.contains(folder)) {
            folders.append(folder);
        }
    }
    return folders;
}

DownloadTools DownloadTools::locate(const QStringList& folders) {
    const auto find = [&folders](const QString& name) -> std::optional<QString> {
        for (const QString& folder : folders) {
            const QString candidate = folder + u'/' + name;
            const QFileInfo info(candidate);
            // Folders usually carry the execute bit too, hence the isDir() test. A link whose
            // target is gone fails exists(), and the search goes on to the next folder.
            if (info.exists() && !info.isDir() && info.isExecutable()) {
                return candidate;
            }
        }
        return std::nullopt;
    };
    return {find(QStringLiteral("yt-dlp")), find(QStringLiteral("ffmpeg")), find(QStringLiteral("aria2c"))};
}

QMap<QString, QString> DownloadTools::processEnvironment() {
    QMap<QString, QString> map;
    const QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const QString& key : environment.keys()) {
        map.insert(key, environment.value(key));
    }
    return map;
}

DownloadTools DownloadTools::standard() {
    return locate(searchDirectories(processEnvironment(), QDir::homePath()));
}

QMap<QString, QString> DownloadTools::childEnvironment(const QMap<QString, QString>& environment) {
    QMap<QString, QString> child;
    for (auto it = environment.begin(); it != environment.end(); ++it) {
        if (!it.key().startsWith(QLatin1String("BRIMVALE_"))) {
            child.insert(it.key(), it.value());
        }
    }
    // Set after the copy, because insert() replaces the value of a key that is already there.
    child.insert(QStringLiteral("PATH"), searchDirectories(environment, QDir::homePath()).join(u':'));
    child.insert(QStringLiteral("PYTHONUNBUFFERED"), QStringLiteral("1"));
    child.insert(QStringLiteral("PYTHONIOENCODING"), QStringLiteral("utf-8"));
    if (!child.contains(QStringLiteral("LC_ALL"))) {
        // Debian generates no en_US.UTF-8 by default; C.UTF-8 is always there.
        child.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    }
    return child;
}

}  // namespace brimvale
