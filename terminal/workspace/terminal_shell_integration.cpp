/*
 * Prepares a zsh launch: writes the app's start-up files into the integration folder, puts the
 * nonce into a new private file and returns the environment that points to both. The shell check
 * comes first and the nonce last, so a refused shell or a failed install leaves no nonce file
 * behind. The set of checked folders is shared by the whole process without a lock, so launches
 * must be prepared on one thread.
 */
#include "terminal/workspace/terminal_shell_integration.h"

#include "core/atomic_file.h"
#include "core/data_folder.h"
#include "core/error.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QUuid>

#include <set>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace brimvale {

namespace {

// Folders whose start-up files were checked in this run: each is compared and written once.
std::set<QString>& installedFolders() {
    static std::set<QString> folders;
    return folders;
}

QByteArray resource(const QString& name) {
    QFile file(QStringLiteral(":/terminal/shell_integration/") + name);
    file.open(QIODevice::ReadOnly);
    return file.readAll();
}

std::optional<QString> installStartupFiles(const QString& integrationFolder) {
    const QString folder = integrationFolder + QStringLiteral("/zsh");
    if (installedFolders().contains(folder)) {
        return folder;
    }
    try {
        ensureFolder(folder, 0755);
        // zsh looks for ".zshenv" with its leading dot in ZDOTDIR; the resource is stored without
        // the dot.
        const std::pair<QString, QString> files[] = {{QStringLiteral(".zshenv"), QStringLiteral("zshenv.zsh")},
                                                     {QStringLiteral("brimvale-integration.zsh"),
                                                      QStringLiteral("brimvale-integration.zsh")}};
        for (const auto& [name, source] : files) {
            const QByteArray text = resource(source);
            const QString path = folder + u'/' + name;
            // Compares first, so a file that is already up to date is not rewritten.
            if (readFile(path, 1024 * 1024) != text) {
                AtomicFile::write(path, text, AtomicFile::kShared);
            }
        }
    } catch (const Error&) {
        return std::nullopt;
    }
    // Recorded only after both files are in place, so a failed attempt is tried again at the next
    // launch.
    installedFolders().insert(folder);
    return folder;
}

std::optional<QString> writeNonceFile(const QString& nonce, const QString& integrationFolder) {
    const QString folder = integrationFolder + QStringLiteral("/Nonces");
    const QByteArray folderPath = QFile::encodeName(folder);
    // The chmod is needed even after mkpath, because the folder may already exist with wider
    // permissions.
    if (!QDir().mkpath(folder) || ::chmod(folderPath.constData(), 0700) != 0) {
        return std::nullopt;
    }
    const QString path = folder + u'/' + QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
    const QByteArray encoded = QFile::encodeName(path);
    // O_EXCL refuses a name that already exists, links included, and O_CLOEXEC keeps the
    // descriptor out of programs the app starts.
    const int fd = ::open(encoded.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) {
        return std::nullopt;
    }
    const QByteArray bytes = nonce.toUtf8();
    // A short write counts as a failure, and the file is removed so that no partial nonce stays on
    // disk.
    const bool written = ::write(fd, bytes.constData(), static_cast<std::size_t>(bytes.size())) == bytes.size();
    ::close(fd);
    if (!written) {
        QFile::remove(path);
        return std::nullopt;
    }
    return path;
}

}  // namespace

QString TerminalShellIntegration::defaultFolder() {
    return dataPath(u"Terminal/ShellIntegration");
}

QString TerminalShellIntegration::randomNonce() {
    // Four 32-bit words are 16 bytes, which give 32 hexadecimal digits.
    quint32 words[4];
    QRandomGenerator::system()->fillRange(words);
    const QByteArray bytes(reinterpret_cast<const char*>(words), sizeof words);
    return QString::fromLatin1(bytes.toHex());
}

std::optional<TerminalShellIntegration::Launch> TerminalShellIntegration::prepareLaunch(
    const QString& shellPath, const QString& nonce, const std::map<QString, QString>& appEnvironment,
    const QString& integrationFolder) {
    // Only the last path component counts, and it must match exactly: "/bin/zsh" qualifies,
    // "/opt/zsh-beta" does not.
    if (QFileInfo(shellPath).fileName() != QStringLiteral("zsh")) {
        return std::nullopt;
    }
    const auto folder = installStartupFiles(integrationFolder);
    if (!folder) {
        return std::nullopt;
    }
    const auto nonceFile = writeNonceFile(nonce, integrationFolder);
    if (!nonceFile) {
        return std::nullopt;
    }
    Launch launch;
    launch.nonceFile = *nonceFile;
    launch.environment[QStringLiteral("ZDOTDIR")] = *folder;
    launch.environment[QStringLiteral("BRIMVALE_SHELL_NONCE_FILE")] = *nonceFile;
    // ZDOTDIR now names the app's folder, so a value the user had set travels under another name.
    // Without one the variable is left out.
    if (const auto own = appEnvironment.find(QStringLiteral("ZDOTDIR")); own != appEnvironment.end()) {
        launch.environment[QStringLiteral("BRIMVALE_ZSH_ZDOTDIR")] = own->second;
    }
    return launch;
}

}  // namespace brimvale
