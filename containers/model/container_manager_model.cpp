/*
 * Keeps the state of the container system and its lists up to date by asking the command line tool
 * again and again while visible. pollLoop() calls refresh(), which allows one refreshLoop() at a
 * time; each pass locates the tool, checks the status and then loads containers, usage and, when
 * needed, images. Failures met in a pass are collected and published once at its end, apart from
 * those of user actions, which show at once. While the system is starting or stopping, the tasks
 * for that own system_ and passes leave it alone. listEpoch_ marks a list as stale when an action
 * began while it was being read.
 */
#include "containers/model/container_manager_model.h"

#include "containers/backends/container_tool.h"
#include "containers/tool/container_command_runner.h"
#include "containers/tool/container_command_text.h"
#include "containers/tool/container_process_registry.h"
#include "containers/tool/container_runtime_refusal.h"
#include "core/cancellable_sleep.h"
#include "core/launch.h"
#include "core/signal_or_gone.h"

#include <QDir>
#include <QLoggingCategory>
#include <QTimer>

#include <algorithm>

namespace brimvale {

// The category name is the same as in the actions code, so one logging rule covers both.
Q_LOGGING_CATEGORY(lcContainerStatus, "brimvale.Containers")

using namespace container_cli;

namespace {

constexpr auto kStatusLimit = std::chrono::seconds(15);
constexpr auto kListLimit = std::chrono::seconds(30);
constexpr auto kStartLimit = std::chrono::seconds(600);
constexpr auto kStopLimit = std::chrono::seconds(120);
// With a pause of 500 ms after each failed check, a start is given at least 5 s to show up as
// running.
constexpr int kStartChecks = 10;
constexpr auto kStartCheckPause = std::chrono::milliseconds(500);


// The creation time is part of the key so that a container made anew under an old id does not
// inherit the cached flag. "web" created 1.5 s after that date gives "web|1.500"; without a date
// the key is "web|".
QString cacheKey(const ContainerSummary& container) {
    QString created;
    if (container.created) {
        // Seconds since 1 January 2001, to the millisecond.
        created = QString::number(double(container.created->toMSecsSinceEpoch() - 978307200000LL) / 1000.0, 'f', 3);
    }
    return container.id + u'|' + created;
}

}  // namespace

// Starts nothing: polling begins with setVisible(true).
ContainerManagerModel::ContainerManagerModel(std::shared_ptr<ContainerCommandRunning> runner, Locate locate,
                                             std::chrono::milliseconds pollInterval, QObject* parent)
    : QObject(parent), runner_(std::move(runner)), locate_(std::move(locate)), pollInterval_(pollInterval) {}

// Asks every running command to stop. Its coroutines may still resume later, which is why they
// hold a QPointer.
ContainerManagerModel::~ContainerManagerModel() {
    lifetime_.cancel();
    if (pollTask_) {
        pollTask_->cancel();
    }
    if (pullTask_) {
        pullTask_->cancel();
    }
    if (runTask_) {
        runTask_->cancel();
    }
    if (logs_) {
        logs_->stop();
    }
}

// Created on the first call and never deleted, so the destructor does not run at exit. It polls
// with a pause of 3 s between refreshes.
ContainerManagerModel& ContainerManagerModel::shared() {
    static auto* const instance = new ContainerManagerModel(
        std::make_shared<ContainerProcessRunner>(),
        [] { return locateContainerTool(QDir::homePath()); }, std::chrono::seconds(3));
    return *instance;
}

std::optional<QString> ContainerManagerModel::executable() const {
    if (!tool_) {
        return std::nullopt;
    }
    return tool_->executable();
}

// A call during a running pass starts no second one but asks for one more pass and waits for the
// end of the loop. The caller thus waits for data read after its call, and several calls during
// one pass share a single further pass.
QCoro::Task<> ContainerManagerModel::refresh() {
    const QPointer<ContainerManagerModel> self(this);
    if (refreshing_) {
        refreshAgain_ = true;
        co_await signalOrGone(this, &ContainerManagerModel::refreshFinished);
        co_return;
    }
    QCoro::Task<> loop = refreshLoop();
    co_await loop;
}

QCoro::Task<> ContainerManagerModel::refreshLoop() {
    const QPointer<ContainerManagerModel> self(this);
    refreshing_ = true;
    do {
        // Cleared before the pass, so that a request made while it runs is kept and leads to
        // another round.
        refreshAgain_ = false;
        passFailure_.reset();
        QCoro::Task<> pass = runPass();
        co_await pass;
        if (!self) {
            co_return;
        }
        publishPassFailure();
    } while (refreshAgain_);
    // Must come before refreshFinished(): a listener that calls refresh() then starts a new loop
    // instead of waiting for a signal that has just gone out.
    refreshing_ = false;
    Q_EMIT changed();
    Q_EMIT refreshFinished();
}

void ContainerManagerModel::launchRefresh() {
    launch(refresh(), [](std::exception_ptr) {});
}

QCoro::Task<> ContainerManagerModel::runPass() {
    const QPointer<ContainerManagerModel> self(this);
    // Located anew in each pass, so a tool installed or removed meanwhile is noticed.
    tool_ = locate_();
    if (!tool_) {
        // A start or stop under way sets the state itself when it ends; overwriting it here would
        // let a second one begin.
        if (system_ != ContainerSystemState::starting && system_ != ContainerSystemState::stopping) {
            system_ = ContainerSystemState::notInstalled;
        }
        clearLists();
        Q_EMIT changed();
        co_return;
    }
    if (system_ == ContainerSystemState::starting || system_ == ContainerSystemState::stopping) {
        Q_EMIT changed();
        co_return;
    }
    QCoro::Task<ContainerSystemStatus> checking = checkStatus();
    const ContainerSystemStatus status = co_await checking;
    // The user may have started or stopped the system during the check, which makes its answer out
    // of date.
    if (!self || system_ == ContainerSystemState::starting || system_ == ContainerSystemState::stopping) {
        co_return;
    }
    if (status.running) {
        statusFailures_ = 0;
        system_ = ContainerSystemState::running;
        systemDetail_.reset();
        // A status without a version or root keeps the values known from before.
        if (status.version) {
            version_ = status.version;
        }
        if (status.appRoot) {
            appRoot_ = status.appRoot;
        }
        Q_EMIT changed();
        QCoro::Task<> containers = loadContainers();
        co_await containers;
        if (!self) {
            co_return;
        }
        // Images are read on each pass only while they are on show. Otherwise one successful load
        // is enough; after a failed first load the next pass tries again.
        if (section_ == ContainerSection::images || !imagesLoaded_) {
            QCoro::Task<> images = loadImages();
            co_await images;
        }
        co_return;
    }
    // One failed check does not empty a running system's lists: the first is only reported, the
    // second in a row sets the state to stopped and clears them. From any other state the first is
    // enough.
    ++statusFailures_;
    if (system_ != ContainerSystemState::running || statusFailures_ > 1) {
        system_ = ContainerSystemState::stopped;
        clearLists();
    } else {
        reportFailure(QStringLiteral("Could not check the container system."), systemDetail_, true);
    }
    Q_EMIT changed();
}

// Leaves the reason for a failure in systemDetail_ and returns a status in any case but
// cancellation. An error from the runner gives a default status.
QCoro::Task<ContainerSystemStatus> ContainerManagerModel::checkStatus() {
    const QPointer<ContainerManagerModel> self(this);
    const std::shared_ptr<ContainerTool> tool = tool_;
    try {
        QCoro::Task<ContainerCommandResult> running =
            runner_->run(tool->executable(), tool->statusArguments(), kStatusLimit, lifetime_.token());
        const ContainerCommandResult result = co_await running;
        if (self && result.exitCode != 0) {
            // A set-up that makes the tool refuse everything is named with its fix; the tool's own
            // words go to the log.
            if (const std::optional<const char*> refusal = containerRuntimeRefusal(result.standardError)) {
                qCWarning(lcContainerStatus)
                    << "The container tool refused its status:" << result.failureText();
                systemDetail_ = QString::fromUtf8(*refusal);
            } else {
                systemDetail_ = nonEmptyText(result.failureText());
            }
        }
        // The exit code alone does not decide whether the system runs; the tool's own reader
        // judges the whole result.
        co_return tool->readStatus(result);
    } catch (const CancellationError&) {
        // Passed on so that no caller takes a cancelled check for a stopped system.
        throw;
    } catch (const Error& error) {
        if (self) {
            systemDetail_ = nonEmptyText(error.message());
        }
    }
    co_return ContainerSystemStatus{};
}

// Gives a result only for exit code 0. Other failures are reported as part of the pass before
// nullopt is returned; a cancellation, or the model having gone, gives nullopt without a report.
// tool_ must be set.
QCoro::Task<std::optional<ContainerCommandResult>> ContainerManagerModel::readCommand(QStringList arguments) {
    const QPointer<ContainerManagerModel> self(this);
    const std::shared_ptr<ContainerTool> tool = tool_;
    try {
        QCoro::Task<ContainerCommandResult> running =
            runner_->run(tool->executable(), arguments, kListLimit, lifetime_.token());
        const ContainerCommandResult result = co_await running;
        if (!self) {
            co_return std::nullopt;
        }
        if (result.exitCode == 0) {
            co_return result;
        }
        reportFailure(QStringLiteral("The container command failed."), nonEmptyText(result.failureText()), true);
    } catch (const CancellationError&) {
        co_return std::nullopt;
    } catch (const Error& error) {
        if (self) {
            reportFailure(QStringLiteral("The container command failed."), nonEmptyText(error.message()), true);
        }
    }
    co_return std::nullopt;
}

QCoro::Task<> ContainerManagerModel::loadContainers() {
    const QPointer<ContainerManagerModel> self(this);
    // Taken before the command starts. If it is 4 here and a stop makes it 5 during the wait, the
    // list read may show the state before that stop and is published as stale.
    const int epoch = listEpoch_;
    QCoro::Task<std::optional<ContainerCommandResult>> reading = readCommand(tool_->listArguments());
    const std::optional<ContainerCommandResult> result = co_await reading;
    if (!self || !tool_) {
        co_return;
    }
    if (!result) {
        markListFailed();
        Q_EMIT changed();
        co_return;
    }
    auto parsed = tool_->readContainers(result->standardOutput);
    if (!parsed) {
        // The first 200 characters of the output are enough to show what came instead of a list.
        reportFailure(QStringLiteral("Could not read the container list."), nonEmptyText(result->standardOutput.left(200)),
                      true);
        markListFailed();
        Q_EMIT changed();
        co_return;
    }
    for (ContainerSummary& container : *parsed) {
        // A flag the listing already gave is kept; the lookup below is for containers without one.
        if (container.removesOnStop) {
            continue;
        }
        const QString key = cacheKey(container);
        if (const auto it = removesOnStopCache_.find(key); it != removesOnStopCache_.end()) {
            container.removesOnStop = it->second;
        } else if (const auto flag = tool_->readRemovesOnStop(container.id, appRoot_)) {
            // Only a definite answer is cached, so an unknown one is looked up again in the next
            // pass.
            removesOnStopCache_[key] = *flag;
            container.removesOnStop = flag;
        }
    }
    containers_ = std::move(*parsed);
    listState_ = epoch == listEpoch_ ? ContainerListState::current : ContainerListState::stale;
    if (notice_ && notice_->container &&
        std::none_of(containers_.begin(), containers_.end(), [&](const ContainerSummary& container) {
            // The notice may hold either form of the id, as it can come from what the tool
            // printed.
            return container.id == *notice_->container || container.fullID == *notice_->container;
        })) {
        notice_.reset();  // "Started ticker." no longer tells of anything once ticker is gone
    }
    // Published before the usage is read, so the list does not have to wait for the second
    // command.
    Q_EMIT changed();

    std::vector<const ContainerSummary*> running;
    for (const auto& container : containers_) {
        if (container.isRunning()) {
            running.push_back(&container);
        }
    }
    if (running.empty()) {
        usage_.clear();
        lastStats_.clear();
        Q_EMIT changed();
        co_return;
    }
    QCoro::Task<std::optional<ContainerCommandResult>> sampling = readCommand(tool_->statsArguments());
    const std::optional<ContainerCommandResult> stats = co_await sampling;
    if (!self || !tool_) {
        co_return;
    }
    if (!stats) {
        usage_.clear();
        // Without these samples the next pass has nothing to compare with and shows memory only;
        // the CPU share returns with the pass after it.
        lastStats_.clear();
        Q_EMIT changed();
        co_return;
    }
    const auto snapshots = tool_->readStats(stats->standardOutput);
    // One time for the whole batch, as all figures come from the same output.
    const QDateTime now = QDateTime::currentDateTimeUtc();
    std::map<QString, ContainerUsage> usage;
    std::map<QString, StatsSample> samples;
    for (const auto& container : containers_) {
        if (!container.isRunning()) {
            continue;
        }
        const auto found = snapshots.find(container.id);
        if (found == snapshots.end()) {
            continue;
        }
        const ContainerStatsSnapshot& snapshot = found->second;
        ContainerUsage entry;
        entry.memoryBytes = snapshot.memoryUsageBytes;
        entry.memoryLimitBytes = snapshot.memoryLimitBytes;
        if (const auto previous = lastStats_.find(container.id); previous != lastStats_.end()) {
            // The counter only grows, so a share needs two samples; the first shows none.
            // 3,000,000 µs used in 3 s by a container with 2 CPUs is 3 / 3 / 2 * 100 = 50 %. An
            // unknown or zero CPU count is taken as 1. No share is given when the clock has not
            // moved on or the counter has gone back.
            const double elapsed = double(previous->second.date.msecsTo(now)) / 1000.0;
            const double delta = double(snapshot.cpuUsageUsec - previous->second.snapshot.cpuUsageUsec);
            if (elapsed > 0 && delta >= 0) {
                const double divisor = double(std::max<std::int64_t>(container.cpus.value_or(1), 1));
                entry.cpuPercent = std::clamp(delta / 1'000'000.0 / elapsed / divisor * 100.0, 0.0, 100.0);
            }
        }
        usage[container.id] = entry;
        samples[container.id] = StatsSample{snapshot, now};
    }
    // Both maps are replaced as a whole, which drops containers that have stopped or gone.
    lastStats_ = std::move(samples);
    usage_ = std::move(usage);
    Q_EMIT changed();
}

QCoro::Task<> ContainerManagerModel::loadImages() {
    const QPointer<ContainerManagerModel> self(this);
    // Tested again because the system may have begun to stop while the containers were being read.
    if (system_ != ContainerSystemState::running || !tool_) {
        co_return;
    }
    QCoro::Task<std::optional<ContainerCommandResult>> reading = readCommand(tool_->imageListArguments());
    const std::optional<ContainerCommandResult> result = co_await reading;
    if (!self || !tool_) {
        co_return;
    }
    if (!result) {
        // The images loaded before stay in place; only the flag tells that they could not be
        // renewed.
        imagesFailed_ = true;
        Q_EMIT changed();
        co_return;
    }
    auto parsed = tool_->readImages(result->standardOutput);
    if (!parsed) {
        reportFailure(QStringLiteral("Could not read the image list."), nonEmptyText(result->standardOutput.left(200)),
                      true);
        imagesFailed_ = true;
    } else {
        images_ = std::move(*parsed);
        imagesLoaded_ = true;
        imagesFailed_ = false;
    }
    Q_EMIT changed();
}

// Goes back to loading, not to failed, as no listing went wrong. With imagesLoaded_ off, the next
// pass on a running system reads the images even if the containers are on show.
void ContainerManagerModel::clearLists() {
    listState_ = ContainerListState::loading;
    containers_.clear();
    images_.clear();
    usage_.clear();
    lastStats_.clear();
    imagesLoaded_ = false;
    imagesFailed_ = false;
}

// Failed means that there is no earlier list to show. After a successful load the old containers
// stay and count as stale.
void ContainerManagerModel::markListFailed() {
    listState_ = (listState_ == ContainerListState::loading || listState_ == ContainerListState::failed)
                     ? ContainerListState::failed
                     : ContainerListState::stale;
}

// Called when an action is about to change the containers or the shown list may be old. The new
// epoch also makes a listing still being read arrive as stale; loading and failed stay as they
// are.
void ContainerManagerModel::listChanged() {
    ++listEpoch_;
    if (listState_ == ContainerListState::current) {
        listState_ = ContainerListState::stale;
    }
}

void ContainerManagerModel::reportFailure(const QString& message, std::optional<QString> detail, bool fromPolling) {
    if (detail && detail->isEmpty()) {
        detail.reset();
    }
    ContainerNotice notice{message, detail, true, fromPolling};
    // Only the first failure of a pass is kept, since later ones often follow from it;
    // publishPassFailure() decides whether it is shown. Others replace the notice at once.
    if (fromPolling) {
        if (!passFailure_) {
            passFailure_ = notice;
        }
        return;
    }
    setNotice(notice);
}

void ContainerManagerModel::publishPassFailure() {
    if (passFailure_) {
        // An error from a user action is not pushed aside by one from polling. A failure that was
        // dismissed or is already on show is not set again, so it does not come back every few
        // seconds.
        if ((notice_ && notice_->isError && !notice_->fromPolling) || dismissedFailure_ == passFailure_ ||
            notice_ == passFailure_) {
            return;
        }
        setNotice(passFailure_);
        return;
    }
    // A pass without failure forgets the dismissal, so the same failure shows again if it returns
    // later, and takes down a polling notice that no longer holds.
    dismissedFailure_.reset();
    if (notice_ && notice_->fromPolling) {
        setNotice(std::nullopt);
    }
}

void ContainerManagerModel::setNotice(std::optional<ContainerNotice> notice) {
    notice_ = std::move(notice);
    Q_EMIT changed();
}

void ContainerManagerModel::dismissNotice() {
    // Only polling failures are remembered, because the next pass would bring them back; an action
    // reports once.
    if (notice_ && notice_->fromPolling) {
        dismissedFailure_ = notice_;
    }
    setNotice(std::nullopt);
}

void ContainerManagerModel::setVisible(bool visible) {
    if (visible == visible_) {
        return;
    }
    visible_ = visible;
    // The old loop is ended before a new one starts, so that two never poll side by side.
    if (pollTask_) {
        pollTask_->cancel();
        pollTask_.reset();
    }
    if (visible) {
        // Nothing was polled while hidden, so the list counts as stale until the first pass is
        // done.
        listChanged();
        pollTask_ = std::make_unique<CancellationSource>();
        launch(pollLoop(pollTask_->token()), [](std::exception_ptr) {});
    }
    Q_EMIT changed();
}

QCoro::Task<> ContainerManagerModel::pollLoop(CancellationToken cancel) {
    const QPointer<ContainerManagerModel> self(this);
    // Refreshes at once and pauses only after the refresh has ended, so a slow tool stretches the
    // interval instead of piling up passes.
    while (self && !cancel.isCancelled()) {
        QCoro::Task<> refreshing = refresh();
        co_await refreshing;
        if (!self || cancel.isCancelled()) {
            co_return;
        }
        try {
            QCoro::Task<> pause = sleepFor(pollInterval_, cancel);
            co_await pause;
        } catch (const CancellationError&) {
            co_return;
        }
    }
}

void ContainerManagerModel::setSection(ContainerSection section) {
    if (section == section_) {
        return;
    }
    const bool toImages = section == ContainerSection::images;
    section_ = section;
    Q_EMIT changed();
    if (toImages) {
        // Passes may have skipped the images while another section was on show, so they are read
        // now and not at the next poll.
        launchRefresh();
    }
}

void ContainerManagerModel::setSearch(const QString& search) {
    if (search == search_) {
        return;
    }
    search_ = search;
    Q_EMIT changed();
}

void ContainerManagerModel::startSystem() {
    if (!tool_ || system_ != ContainerSystemState::stopped || !tool_->managesService()) {
        return;
    }
    // Set before the task is called: it keeps passes from running commands and makes a second
    // startSystem() return.
    system_ = ContainerSystemState::starting;
    notice_.reset();
    Q_EMIT changed();
    launch(startSystemTask(), [](std::exception_ptr) {});
}

QCoro::Task<> ContainerManagerModel::startSystemTask() {
    const QPointer<ContainerManagerModel> self(this);
    const std::shared_ptr<ContainerTool> tool = tool_;
    try {
        QCoro::Task<ContainerCommandResult> starting =
            runner_->run(tool->executable(), tool->startSystemArguments(), kStartLimit, lifetime_.token());
        const ContainerCommandResult result = co_await starting;
        if (self && result.exitCode != 0) {
            // Reported, but not the end: the checks below decide whether the system runs, whatever
            // the command returned.
            reportFailure(QStringLiteral("Could not start the container system."), nonEmptyText(result.failureText()),
                          false);
        }
    } catch (const CancellationError&) {
        co_return;
    } catch (const Error& error) {
        if (self) {
            reportFailure(QStringLiteral("Could not start the container system."), nonEmptyText(error.message()), false);
        }
    }
    for (int check = 0; check < kStartChecks && self; ++check) {
        // A pass during the wait may have replaced tool_ or found no tool, and checkStatus() needs
        // one.
        tool_ = tool;
        QCoro::Task<ContainerSystemStatus> checking = checkStatus();
        const ContainerSystemStatus status = co_await checking;
        if (!self) {
            co_return;
        }
        if (status.running) {
            statusFailures_ = 0;
            system_ = ContainerSystemState::running;
            Q_EMIT changed();
            // Comes after the change to running, because a pass returns early while the state is
            // starting.
            launchRefresh();
            co_return;
        }
        try {
            QCoro::Task<> pause = sleepFor(kStartCheckPause, lifetime_.token());
            co_await pause;
        } catch (const CancellationError&) {
            co_return;
        }
    }
    if (!self) {
        co_return;
    }
    // No check found it running. Back to stopped, from where the user can try again and passes
    // work as usual.
    statusFailures_ = 0;
    system_ = ContainerSystemState::stopped;
    Q_EMIT changed();
    launchRefresh();
}

void ContainerManagerModel::requestStopSystem() {
    const int running = int(std::count_if(containers_.begin(), containers_.end(),
                                          [](const ContainerSummary& c) { return c.isRunning(); }));
    ContainerConfirmation confirmation;
    confirmation.kind = ContainerConfirmation::Kind::stopSystem;
    // Only a current list gives a number; with any other the question is asked without one rather
    // than with an old count.
    if (listState_ == ContainerListState::current && running > 0) {
        confirmation.count = running;
    }
    setConfirmation(confirmation);
}

void ContainerManagerModel::stopSystem() {
    if (!tool_ || system_ != ContainerSystemState::running || !tool_->managesService()) {
        return;
    }
    system_ = ContainerSystemState::stopping;
    notice_.reset();
    // The containers go down with the system, so the log stream is ended before the command runs.
    if (logs_) {
        logs_->stop();
    }
    Q_EMIT changed();
    launch(stopSystemTask(), [](std::exception_ptr) {});
}

QCoro::Task<> ContainerManagerModel::stopSystemTask() {
    const QPointer<ContainerManagerModel> self(this);
    const std::shared_ptr<ContainerTool> tool = tool_;
    try {
        QCoro::Task<ContainerCommandResult> stopping =
            runner_->run(tool->executable(), tool->stopSystemArguments(), kStopLimit, lifetime_.token());
        const ContainerCommandResult result = co_await stopping;
        if (self && result.exitCode != 0) {
            reportFailure(QStringLiteral("Could not stop the container system."), nonEmptyText(result.failureText()),
                          false);
        }
    } catch (const CancellationError&) {
        co_return;
    } catch (const Error& error) {
        if (self) {
            reportFailure(QStringLiteral("Could not stop the container system."), nonEmptyText(error.message()), false);
        }
    }
    if (!self) {
        co_return;
    }
    // Put back for checkStatus(), as a pass during the stop may have changed it.
    tool_ = tool;
    QCoro::Task<ContainerSystemStatus> checking = checkStatus();
    const ContainerSystemStatus status = co_await checking;
    if (!self) {
        co_return;
    }
    statusFailures_ = 0;
    // The state comes from a new check and not from the exit code: a stop that failed leaves the
    // system running with its lists in place.
    system_ = status.running ? ContainerSystemState::running : ContainerSystemState::stopped;
    if (!status.running) {
        clearLists();
    }
    Q_EMIT changed();
    QCoro::Task<> refreshing = refresh();
    co_await refreshing;
}

}  // namespace brimvale
