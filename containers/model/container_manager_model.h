#pragma once

#include "containers/model/container_log_session.h"
#include "containers/model/container_manager_state.h"
#include "containers/records/container_run_draft.h"
#include "core/cancellation_token.h"

#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QUuid>

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <vector>

#include <qcoro/qcorotask.h>

namespace brimvale {

class ContainerCommandRunning;
class ContainerTool;

// The state behind the container manager page: the tool found, whether its service runs, the
// containers and images with the usage of running ones, one notice at a time, polling while
// the page is visible, and the actions on containers and images. Main thread; every command
// runs through the runner and its outcome is published here. One per process (shared()).
class ContainerManagerModel : public QObject {
    Q_OBJECT

public:
    using Locate = std::function<std::shared_ptr<ContainerTool>()>;

    ContainerManagerModel(std::shared_ptr<ContainerCommandRunning> runner, Locate locate,
                          std::chrono::milliseconds pollInterval, QObject* parent = nullptr);
    ~ContainerManagerModel() override;

    // Made on first use with the process runner, the standard locator and a 3-second poll.
    static ContainerManagerModel& shared();

    // Published state.
    ContainerSystemState system() const { return system_; }
    const std::optional<QString>& version() const { return version_; }
    const std::shared_ptr<ContainerTool>& tool() const { return tool_; }
    std::optional<QString> executable() const;
    const std::vector<ContainerSummary>& containers() const { return containers_; }
    const std::vector<ContainerImageSummary>& images() const { return images_; }
    const std::map<QString, ContainerUsage>& usage() const { return usage_; }
    const std::set<QString>& busy() const { return busy_; }
    const std::optional<ContainerPullProgress>& pull() const { return pull_; }
    const std::optional<QString>& systemDetail() const { return systemDetail_; }
    ContainerListState listState() const { return listState_; }
    bool imagesLoaded() const { return imagesLoaded_; }
    bool imagesFailed() const { return imagesFailed_; }
    ContainerSection section() const { return section_; }
    const QString& search() const { return search_; }
    const std::optional<ContainerNotice>& notice() const { return notice_; }
    const QString& pullReference() const { return pullReference_; }
    const std::optional<ContainerConfirmation>& confirmation() const { return confirmation_; }
    const std::optional<ContainerRunDraft>& runDraft() const { return runDraft_; }
    const std::optional<ContainerRunDraft::Issue>& runIssue() const { return runIssue_; }
    const std::optional<QString>& runFailure() const { return runFailure_; }
    const std::optional<QString>& runProgress() const { return runProgress_; }
    bool isRunning() const { return runTask_ != nullptr; }
    ContainerLogSession* logs() const { return logs_; }
    bool visible() const { return visible_; }

    // Refresh and system lifecycle.
    QCoro::Task<> refresh();
    void setVisible(bool visible);
    void setSection(ContainerSection section);
    void setSearch(const QString& search);
    void dismissNotice();
    void startSystem();
    void requestStopSystem();
    void stopSystem();

    // Actions.
    std::vector<ContainerSummary> filteredContainers() const;
    std::vector<ContainerImageSummary> filteredImages() const;
    int stoppedCount() const;
    void runAction(const QString& id, const QStringList& arguments, const char* failureMessage);
    void startContainer(const ContainerSummary& container);
    void stop(const ContainerSummary& container);
    void restart(const QString& id);
    // The page's restart: at once when the container is known not to delete itself, after a
    // question when that is unknown, never when it would.
    void requestRestart(const ContainerSummary& container);
    void requestDelete(const ContainerSummary& container);
    void requestDeleteImage(const QString& reference);
    void requestPrune();
    void setConfirmation(std::optional<ContainerConfirmation> confirmation);
    void confirm(const ContainerConfirmation& confirmation);
    void setPullReference(const QString& reference);
    bool canPull() const;
    void pullImage();
    void cancelPull();
    void beginRun(const QString& image);
    void cancelRun();
    void submitRun(const ContainerRunDraft& draft);
    void openLogs(const QString& containerID);
    void closeLogs();
    QString terminalCommand(const QString& containerID) const;

    // Failures: a polling one waits for the end of its pass, any other shows at once.
    void reportFailure(const QString& message, std::optional<QString> detail, bool fromPolling);

Q_SIGNALS:
    // Any published value changed.
    void changed();
    // The log session was opened, replaced or closed.
    void logsChanged();
    void refreshFinished();

private:
    struct StatsSample {
        ContainerStatsSnapshot snapshot;
        QDateTime date;
    };

    QCoro::Task<> refreshLoop();
    QCoro::Task<> runPass();
    QCoro::Task<ContainerSystemStatus> checkStatus();
    QCoro::Task<std::optional<ContainerCommandResult>> readCommand(QStringList arguments);
    QCoro::Task<> loadContainers();
    QCoro::Task<> loadImages();
    QCoro::Task<> pollLoop(CancellationToken cancel);
    QCoro::Task<> startSystemTask();
    QCoro::Task<> stopSystemTask();
    QCoro::Task<> actionTask(QString id, QStringList arguments, QString failureMessage);
    QCoro::Task<> restartTask(QString id);
    QCoro::Task<> pullTask(QString reference, CancellationToken cancel);
    QCoro::Task<> runTask(ContainerRunDraft draft, QUuid runID, CancellationToken cancel);
    // Removes the container a failed run created; failures go to the log only.
    QCoro::Task<> removeLeftover(std::shared_ptr<ContainerTool> tool, QString id);
    void launchRefresh();
    void clearLists();
    void markListFailed();
    void listChanged();
    void publishPassFailure();
    void setNotice(std::optional<ContainerNotice> notice);
    void stopLogsFor(const QString& containerID);
    bool refuseOperand(const QString& operand, const char* failureMessage);

    std::shared_ptr<ContainerCommandRunning> runner_;
    Locate locate_;
    std::chrono::milliseconds pollInterval_;

    ContainerSystemState system_ = ContainerSystemState::checking;
    std::optional<QString> version_;
    std::shared_ptr<ContainerTool> tool_;
    std::vector<ContainerSummary> containers_;
    std::vector<ContainerImageSummary> images_;
    std::map<QString, ContainerUsage> usage_;
    std::set<QString> busy_;
    std::optional<ContainerPullProgress> pull_;
    std::optional<QString> systemDetail_;
    ContainerListState listState_ = ContainerListState::loading;
    bool imagesLoaded_ = false;
    bool imagesFailed_ = false;
    ContainerSection section_ = ContainerSection::containers;
    QString search_;
    std::optional<ContainerNotice> notice_;
    QString pullReference_;
    std::optional<ContainerConfirmation> confirmation_;
    std::optional<ContainerRunDraft> runDraft_;
    std::optional<ContainerRunDraft::Issue> runIssue_;
    std::optional<QString> runFailure_;
    std::optional<QString> runProgress_;
    QPointer<ContainerLogSession> logs_;

    std::unique_ptr<CancellationSource> pollTask_;
    bool refreshing_ = false;
    bool refreshAgain_ = false;
    bool visible_ = false;
    std::map<QString, StatsSample> lastStats_;
    std::optional<ContainerNotice> passFailure_;
    std::optional<ContainerNotice> dismissedFailure_;
    int statusFailures_ = 0;
    int listEpoch_ = 0;
    std::optional<QString> appRoot_;
    std::map<QString, bool> removesOnStopCache_;
    std::unique_ptr<CancellationSource> pullTask_;
    std::unique_ptr<CancellationSource> runTask_;
    QUuid runID_ = QUuid::createUuid();
    // Cancelled when the model goes, so no task outlives it.
    CancellationSource lifetime_;
};

}  // namespace brimvale
