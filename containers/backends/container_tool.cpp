#include "containers/backends/container_tool.h"

#include "containers/tool/container_command_text.h"

#include <QFileInfo>

namespace brimvale {

using namespace container_cli;

QString ContainerTool::terminalCommand(const QString& id) const {
    return shellQuoted(executable()) + QStringLiteral(" exec -it ") + shellQuoted(id) + QStringLiteral(" sh");
}

std::optional<QString> firstExecutable(const QStringList& candidates) {
    for (const QString& candidate : candidates) {
        const QFileInfo info(candidate);
        if (info.exists() && !info.isDir() && info.isExecutable()) {
            return candidate;
        }
    }
    return std::nullopt;
}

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
