/*
 * Drives podman through the same interface as the `container` tool. Most operations are fixed
 * argument lists paired with a podman parser for the answer. A run is the exception: the draft
 * yields arguments in the other tool's form, which are translated word by word, with the
 * environment moved to a file and an id file added. Those files belong to the returned invocation,
 * so the caller has to keep it until the run has ended.
 */
#include "containers/backends/container_tool.h"

#include "containers/records/podman_records.h"
#include "core/error.h"
#include "foundation/localization/localizer.h"

#include <QTemporaryFile>

namespace brimvale {

namespace {

// Podman 4: daemonless, so "running" whenever it answers; operands always after "--", and
// environment entries through a private file, never on the command line.
class PodmanTool : public ContainerTool {
public:
    explicit PodmanTool(QString executable) : executable_(std::move(executable)) {}

    QString executable() const override { return executable_; }
    bool managesService() const override { return false; }
    bool hasBootLog() const override { return false; }

    QStringList statusArguments() const override { return {"info", "--format", "json"}; }
    // Empty here and for the stop, as there is no service to act on; managesService() tells the
    // caller so.
    QStringList startSystemArguments() const override { return {}; }
    QStringList stopSystemArguments() const override { return {}; }
    QStringList listArguments() const override { return {"ps", "--all", "--format", "json"}; }
    QStringList statsArguments() const override {
        // The template sets the shape of the lines that readStats() hands to parsePodmanStats, so
        // the two have to change together.
        return {"stats", "--no-stream", "--format", podmanStatsTemplate()};
    }
    QStringList imageListArguments() const override { return {"images", "--format", "json"}; }
    QStringList itemArguments(const QString& verb, const QString& id) const override { return {verb, "--", id}; }
    QStringList deleteArguments(const QString& id, bool force) const override {
        return force ? QStringList{"rm", "-f", "--", id} : QStringList{"rm", "--", id};
    }
    // -f skips podman's question, which would otherwise wait for an answer on standard input.
    QStringList pruneArguments() const override { return {"container", "prune", "-f"}; }
    QStringList imageDeleteArguments(const QString& reference) const override { return {"rmi", "--", reference}; }
    QStringList pullArguments(const QString& reference) const override { return {"pull", "--", reference}; }
    // The boot flag is ignored, in line with hasBootLog().
    QStringList logsArguments(bool, bool follow, const QString& id) const override {
        QStringList arguments{"logs"};
        if (follow) {
            arguments << "--follow";
        }
        arguments << "--tail" << "500" << "--" << id;
        return arguments;
    }
    ContainerRunInvocation runInvocation(const ContainerRunDraft& draft) const override;

    ContainerSystemStatus readStatus(const ContainerCommandResult& result) const override {
        return parsePodmanInfo(result);
    }
    std::optional<std::vector<ContainerSummary>> readContainers(const QString& output) const override {
        return parsePodmanContainerList(output);
    }
    std::optional<std::vector<ContainerImageSummary>> readImages(const QString& output) const override {
        return parsePodmanImageList(output);
    }
    std::map<QString, ContainerStatsSnapshot> readStats(const QString& output) const override {
        return parsePodmanStats(output);
    }
    // The listing carries the flag itself.
    std::optional<bool> readRemovesOnStop(const QString&, const std::optional<QString>&) const override {
        return std::nullopt;
    }

private:
    QString executable_;
};

// For example, run --env A=1 --remove --progress plain img sh becomes run --rm --env-file F
// --cidfile G -- img sh.
ContainerRunInvocation PodmanTool::runInvocation(const ContainerRunDraft& draft) const {
    const QStringList own = draft.runArguments();
    ContainerRunInvocation invocation;
    invocation.arguments << "run";
    // Translate the option part; the image and the command follow "--progress plain".
    qsizetype i = 1;
    QStringList environment;
    // Starts after the draft's own "run". --progress marks the end of the options; without it the
    // loop would take all words as options and leave nothing for the part after "--".
    for (; i < own.size(); ++i) {
        const QString& option = own[i];
        if (option == QLatin1String("--progress")) {
            // Steps over the option and its value, so that i stands at the image.
            i += 2;
            break;
        }
        if (option == QLatin1String("--env")) {
            // Takes the value along with the option, so neither reaches podman's command line.
            environment << own[++i];
        } else if (option == QLatin1String("--remove")) {
            invocation.arguments << "--rm";
        } else {
            // Options spelled alike in both tools pass through; the value of one follows as a word
            // of its own in the next round.
            invocation.arguments << option;
        }
    }
    if (!environment.isEmpty()) {
        auto file = std::make_shared<QTemporaryFile>();
        // QTemporaryFile creates its file for the owner only (0600).
        if (!file->open()) {
            throw Error(Localizer::tr("Could not write the environment file: %@", file->errorString()));
        }
        file->write(environment.join(u'\n').toUtf8() + '\n');
        // Podman opens the file by name from another process, so the text must have left this
        // one's buffer before the run starts.
        file->flush();
        invocation.arguments << "--env-file" << file->fileName();
        // The temporary file is deleted with its last owner; held only by the local pointer, it
        // would be gone before podman could read it.
        invocation.environmentFile = file;
    }
    // A run that fails after podman created the container leaves it behind, and a retry under
    // the same name is refused: the id file says what to remove.
    auto folder = std::make_shared<QTemporaryDir>();
    // Without a folder the run still goes ahead, but createdID() then gives none.
    if (folder->isValid()) {
        // The path is only named here and podman creates the file. A new folder for each run keeps
        // the path from existing already.
        invocation.idFile = folder->filePath(QStringLiteral("container-id"));
        invocation.idFolder = folder;
        invocation.arguments << "--cidfile" << invocation.idFile;
    }
    // "--" ends podman's options, so the image is read as an operand and the dashes in the
    // container's command are left to that command.
    invocation.arguments << "--" << own.mid(i);
    return invocation;
}

}  // namespace

std::shared_ptr<ContainerTool> makePodmanTool(const QString& executable) {
    return std::make_shared<PodmanTool>(executable);
}

}  // namespace brimvale
