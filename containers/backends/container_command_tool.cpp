/*
 * Gives the manager the argument lists of the `container` tool and passes the tool's answers on to
 * the parse functions that suit them. It runs nothing itself: a caller takes the program and a
 * list from here, runs them, and hands the output back to the matching read method. The path of
 * the program is the one thing an object holds, and it does not change after construction.
 */
#include "containers/backends/container_tool.h"

namespace brimvale {

namespace {

// The `container` tool: its command lines exactly as it documents them.
class ContainerCommandTool : public ContainerTool {
public:
    explicit ContainerCommandTool(QString executable) : executable_(std::move(executable)) {}

    QString executable() const override { return executable_; }
    bool managesService() const override { return true; }
    bool hasBootLog() const override { return true; }

    QStringList statusArguments() const override { return {"system", "status", "--format", "json"}; }
    QStringList startSystemArguments() const override { return {"system", "start", "--enable-kernel-install"}; }
    QStringList stopSystemArguments() const override { return {"system", "stop"}; }
    QStringList listArguments() const override { return {"list", "--all", "--format", "json"}; }
    // One sample, after which the command ends; without --no-stream it would go on reporting and
    // not finish.
    QStringList statsArguments() const override { return {"stats", "--no-stream", "--format", "json"}; }
    QStringList imageListArguments() const override { return {"image", "list", "--format", "json"}; }
    QStringList itemArguments(const QString& verb, const QString& id) const override { return {verb, id}; }
    QStringList deleteArguments(const QString& id, bool force) const override {
        return force ? QStringList{"delete", "--force", id} : QStringList{"delete", id};
    }
    QStringList pruneArguments() const override { return {"prune"}; }
    QStringList imageDeleteArguments(const QString& reference) const override {
        return {"image", "delete", reference};
    }
    QStringList pullArguments(const QString& reference) const override {
        return {"image", "pull", "--progress", "plain", reference};
    }
    // The options come before the id: boot without follow for "web" gives logs --boot -n 500 web.
    // With follow, those last 500 lines come first and new ones after them.
    QStringList logsArguments(bool boot, bool follow, const QString& id) const override {
        QStringList arguments{"logs"};
        if (boot) {
            arguments << "--boot";
        }
        if (follow) {
            arguments << "--follow";
        }
        arguments << "-n" << "500" << id;
        return arguments;
    }
    // The draft's own arguments are already in this tool's form, so they go out unchanged,
    // environment entries included. No file is needed: environmentFile and idFolder stay null and
    // idFile empty, so createdID() gives none.
    ContainerRunInvocation runInvocation(const ContainerRunDraft& draft) const override {
        return {draft.runArguments(), nullptr};
    }

    ContainerSystemStatus readStatus(const ContainerCommandResult& result) const override {
        return parseSystemStatus(result);
    }
    std::optional<std::vector<ContainerSummary>> readContainers(const QString& output) const override {
        return parseContainerList(output);
    }
    std::optional<std::vector<ContainerImageSummary>> readImages(const QString& output) const override {
        return parseImageList(output, hostArchitecture());
    }
    std::map<QString, ContainerStatsSnapshot> readStats(const QString& output) const override {
        return parseStatsList(output);
    }
    std::optional<bool> readRemovesOnStop(const QString& id, const std::optional<QString>& appRoot) const override {
        // The namespace is spelled out because the member hides the free function of the same
        // name; without it the call would not reach that function.
        return brimvale::readRemovesOnStop(id, appRoot);
    }

private:
    QString executable_;
};

}  // namespace

std::shared_ptr<ContainerTool> makeContainerCommandTool(const QString& executable) {
    return std::make_shared<ContainerCommandTool>(executable);
}

}  // namespace brimvale
