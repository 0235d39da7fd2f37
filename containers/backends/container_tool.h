#pragma once

#include "containers/records/container_records.h"
#include "containers/records/container_run_draft.h"

#include <QString>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <QStringList>

#include <map>
#include <memory>
#include <optional>
#include <vector>

class QTemporaryFile;

namespace brimvale {

// The arguments of one "run", and the files that must live until the run has ended (podman's
// environment file, and the folder where it writes the id of the container it created).
struct ContainerRunInvocation {
    QStringList arguments;
    std::shared_ptr<QTemporaryFile> environmentFile;
    std::shared_ptr<QTemporaryDir> idFolder;
    QString idFile;  // where the tool writes the new container's id; empty when it writes none

    // The id of the container the run created, once the tool wrote it; none before or without.
    std::optional<QString> createdID() const;
};

// The command-line tool the manager drives: what it passes for each operation and how it reads
// the answers. Backends: the `container` tool with its own command lines, and podman. Values
// only; usable from any thread.
class ContainerTool {
public:
    virtual ~ContainerTool() = default;

    virtual QString executable() const = 0;
    // False for a tool without a service of its own (podman): always running, nothing to start.
    virtual bool managesService() const = 0;
    virtual bool hasBootLog() const = 0;

    virtual QStringList statusArguments() const = 0;
    virtual QStringList startSystemArguments() const = 0;
    virtual QStringList stopSystemArguments() const = 0;
    virtual QStringList listArguments() const = 0;
    virtual QStringList statsArguments() const = 0;
    virtual QStringList imageListArguments() const = 0;
    // "start" or "stop" for one container.
    virtual QStringList itemArguments(const QString& verb, const QString& id) const = 0;
    virtual QStringList deleteArguments(const QString& id, bool force) const = 0;
    virtual QStringList pruneArguments() const = 0;
    virtual QStringList imageDeleteArguments(const QString& reference) const = 0;
    virtual QStringList pullArguments(const QString& reference) const = 0;
    virtual QStringList logsArguments(bool boot, bool follow, const QString& id) const = 0;
    // Throws Error when the environment file cannot be written.
    virtual ContainerRunInvocation runInvocation(const ContainerRunDraft& draft) const = 0;

    virtual ContainerSystemStatus readStatus(const ContainerCommandResult& result) const = 0;
    virtual std::optional<std::vector<ContainerSummary>> readContainers(const QString& output) const = 0;
    virtual std::optional<std::vector<ContainerImageSummary>> readImages(const QString& output) const = 0;
    virtual std::map<QString, ContainerStatsSnapshot> readStats(const QString& output) const = 0;
    virtual std::optional<bool> readRemovesOnStop(const QString& id, const std::optional<QString>& appRoot) const = 0;

    // The line a user types to open a shell in the container.
    QString terminalCommand(const QString& id) const;
};

// The `container` tool at its install places; podman from Debian.
std::shared_ptr<ContainerTool> makeContainerCommandTool(const QString& executable);
std::shared_ptr<ContainerTool> makePodmanTool(const QString& executable);

// Finds a tool: the `container` tool at its usual places first, then podman. `home` is the
// user's home folder. Absent when neither is an executable file.
std::shared_ptr<ContainerTool> locateContainerTool(const QString& home);
// The first candidate that exists, is not a folder and is executable.
std::optional<QString> firstExecutable(const QStringList& candidates);

// An id or reference the tool would read as an option.
bool looksLikeOption(const QString& operand);

}  // namespace brimvale
