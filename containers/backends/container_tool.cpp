/*
 * Picks the command-line tool to drive and holds the helpers its backends share. The search tries
 * fixed places in order and wraps the first usable program in its backend. The rest reads back the
 * id of a container a run created, and builds or checks text that ends up on a command line.
 */
#include "containers/backends/container_tool.h"

#include "containers/tool/container_command_text.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace brimvale {

using namespace container_cli;

std::optional<QString> ContainerRunInvocation::createdID() const {
    if (idFile.isEmpty()) {
        return std::nullopt;
    }
    QFile file(idFile);
    if (!file.open(QIODevice::ReadOnly)) {
        return std::nullopt;
    }
    // A file that is still empty gives an empty id, which the pattern refuses, so it counts as
    // none. The pattern takes 1 to 128 characters and a letter or digit first, so an id cannot
    // pass for an option.
    const QString id = QString::fromUtf8(file.read(256)).trimmed();
    // Written by the tool, still checked: it becomes an operand of a removal.
    static const QRegularExpression kID(QStringLiteral("^[A-Za-z0-9][A-Za-z0-9_.-]{0,127}$"));
    if (!kID.match(id).hasMatch()) {
        return std::nullopt;
    }
    return id;
}

QString ContainerTool::terminalCommand(const QString& id) const {
    return shellQuoted(executable()) + QStringLiteral(" exec -it ") + shellQuoted(id) + QStringLiteral(" sh");
}

std::optional<QString> firstExecutable(const QStringList& candidates) {
    for (const QString& candidate : candidates) {
        const QFileInfo info(candidate);
        // Folders are ruled out separately because they usually carry the execute permission too.
        if (info.exists() && !info.isDir() && info.isExecutable()) {
            return candidate;
        }
    }
    return std::nullopt;
}

// Goes by these paths alone, not by PATH. With both tools installed the `container` tool wins, and
// podman is looked for only when it is absent.
std::shared_ptr<ContainerTool> locateContainerTool(const QString& home) {
    const QStringList own{QStringLiteral("/usr/local/bin/container"), QStringLiteral("/opt/homebrew/bin/container"),
                          home + QStringLiteral("/.nix-profile/bin/container"),
                          home + QStringLiteral("/.local/bin/container")};
    if (const auto found = firstExecutable(own)) {
        return makeContainerCommandTool(*found);
    }
    const QStringList podman{QStringLiteral("/usr/bin/podman"), QStringLiteral("/usr/local/bin/podman"),
                             home + QStringLiteral("/.local/bin/podman")};
    if (const auto found = firstExecutable(podman)) {
        return makePodmanTool(*found);
    }
    return nullptr;
}

bool looksLikeOption(const QString& operand) {
    return operand.startsWith(u'-');
}

}  // namespace brimvale
