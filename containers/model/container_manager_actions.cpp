/*
 * Carries out what the user asks for: starting, stopping and deleting containers, pulling and
 * deleting images, running a new container and showing logs. Risky requests first store a
 * confirmation, and confirm() then leads to the same helpers as the direct ones. Those helpers
 * mark an id in busy_, launch a coroutine that runs the tool, report a failure as a notice, clear
 * the mark and refresh the lists. Pulls and runs have their own state and cancellation source, one
 * of each at a time. A coroutine can outlive the model, so it tests a QPointer after a wait before
 * it touches members.
 */
#include "containers/model/container_manager_model.h"

#include "containers/backends/container_tool.h"
#include "containers/tool/container_command_runner.h"
#include "containers/tool/container_command_text.h"
#include "containers/tool/container_runtime_refusal.h"
#include "core/launch.h"

#include <QLoggingCategory>
#include <QTemporaryFile>

namespace brimvale {

using namespace container_cli;

namespace {

Q_LOGGING_CATEGORY(lcContainerRun, "brimvale.Containers")

constexpr auto kItemLimit = std::chrono::seconds(120);
constexpr auto kExistenceCheckLimit = std::chrono::seconds(30);
// Takes the place of an id in busy_ for the prune, which belongs to no single container, so that a
// second prune is dropped while one runs.
const QString kPruneID = QStringLiteral("#prune");
// Shown as progress until the tool prints its first line that is not blank.
const QString kStarting = QStringLiteral("Starting…");


// Trims white space but not line breaks: they stay part of the query.
QString searchQuery(const QString& text) {
    // "  web \n" gives "web \n": the scan from the end stops at the line feed, so the blank before
    // it stays as well. Text of blanks alone gives an empty query, which the filters take as no
    // filter.
    qsizetype start = 0;
    qsizetype end = text.size();
    while (start < end && text[start].isSpace() && text[start] != u'\n' && text[start] != u'\r') {
        ++start;
    }
    while (end > start && text[end - 1].isSpace() && text[end - 1] != u'\n' && text[end - 1] != u'\r') {
        --end;
    }
    return text.mid(start, end - start);
}

bool containsFolded(const QString& text, const QString& query) {
    return text.contains(query, Qt::CaseInsensitive);
}


}  // namespace

std::vector<ContainerSummary> ContainerManagerModel::filteredContainers() const {
    const QString query = searchQuery(search_);
    if (query.isEmpty()) {
        return containers_;
    }
    std::vector<ContainerSummary> found;
    for (const auto& container : containers_) {
        // A missing address is searched as an empty string, which cannot contain the query, since
        // an empty query has returned above.
        bool match = containsFolded(container.id, query) || containsFolded(container.image, query) ||
                     containsFolded(container.address.value_or(QString()), query);
        for (const auto& port : container.ports) {
            match = match || containsFolded(port.displayText(), query);
        }
        if (match) {
            found.push_back(container);
        }
    }
    return found;
}

std::vector<ContainerImageSummary> ContainerManagerModel::filteredImages() const {
    const QString query = searchQuery(search_);
    if (query.isEmpty()) {
        return images_;
    }
    std::vector<ContainerImageSummary> found;
    for (const auto& image : images_) {
        if (containsFolded(image.reference, query) || containsFolded(image.digest.value_or(QString()), query)) {
            found.push_back(image);
        }
    }
    return found;
}

// Counts over the full list, not the filtered one, and takes every state other than running as
// stopped.
int ContainerManagerModel::stoppedCount() const {
    return int(std::count_if(containers_.begin(), containers_.end(),
                             [](const ContainerSummary& c) { return !c.isRunning(); }));
}

// Returns true when the operand was refused; the failure is then already reported and the caller
// only has to leave. The tool could read a name such as "--all" as an option and act on more than
// the one item meant.
bool ContainerManagerModel::refuseOperand(const QString& operand, const char* failureMessage) {
    if (!looksLikeOption(operand)) {
        return false;
    }
    reportFailure(QString::fromUtf8(failureMessage), QStringLiteral("Names that start with “-” are refused."), false);
    return true;
}

// The id is only the key in busy_; the operand is already in the arguments, so callers must have
// passed it through refuseOperand() first. A second action on an id that is still busy is dropped
// without a message.
void ContainerManagerModel::runAction(const QString& id, const QStringList& arguments, const char* failureMessage) {
    if (!tool_ || busy_.contains(id)) {
        return;
    }
    // Marked before the launch, because a QCoro task starts running as soon as it is called: one
    // that ended at once would clear the mark before it was set. listChanged() also comes first,
    // so that a listing already under way is published as stale.
    busy_.insert(id);
    listChanged();
    Q_EMIT changed();
    launch(actionTask(id, arguments, QString::fromUtf8(failureMessage)), [](std::exception_ptr) {});
}

// The parameters are taken by value because they must live as long as the coroutine, which goes on
// after runAction() has returned.
QCoro::Task<> ContainerManagerModel::actionTask(QString id, QStringList arguments, QString failureMessage) {
    const QPointer<ContainerManagerModel> self(this);
    // Held locally, since a refresh pass can replace tool_ while the command runs.
    const std::shared_ptr<ContainerTool> tool = tool_;
    try {
        QCoro::Task<ContainerCommandResult> running =
            runner_->run(tool->executable(), arguments, kItemLimit, lifetime_.token());
        const ContainerCommandResult result = co_await running;
        if (self && result.exitCode != 0) {
            reportFailure(failureMessage, nonEmptyText(result.failureText()), false);
        }
    } catch (const CancellationError&) {
        // The token is the model's own, cancelled in its destructor, so there is no state left to
        // tidy up.
        co_return;
    } catch (const Error& error) {
        if (self) {
            reportFailure(failureMessage, nonEmptyText(error.message()), false);
        }
    }
    if (!self) {
        co_return;
    }
    // Reached after a failure as well: the mark must go, or the item would refuse further actions,
    // and a command that failed may still have changed something the refresh has to show.
    busy_.erase(id);
    Q_EMIT changed();
    QCoro::Task<> refreshing = refresh();
    co_await refreshing;
}

void ContainerManagerModel::startContainer(const ContainerSummary& container) {
    if (!tool_ || refuseOperand(container.id, "Could not start the container.")) {
        return;
    }
    runAction(container.id, tool_->itemArguments(QStringLiteral("start"), container.id),
              "Could not start the container.");
}

void ContainerManagerModel::stop(const ContainerSummary& container) {
    // removesOnStop has three states. Only a known true asks first, since stopping then deletes
    // the container; an unknown flag goes straight on to the stop.
    if (container.removesOnStop == true) {
        ContainerConfirmation confirmation;
        confirmation.kind = ContainerConfirmation::Kind::stopRemovable;
        confirmation.container = container;
        setConfirmation(confirmation);
        return;
    }
    if (!tool_ || refuseOperand(container.id, "Could not stop the container.")) {
        return;
    }
    runAction(container.id, tool_->itemArguments(QStringLiteral("stop"), container.id),
              "Could not stop the container.");
}

// Unlike stop(), this treats the three states of removesOnStop each in its own way. True is
// refused, because nothing would be left to start; unknown asks the user; false restarts at once.
void ContainerManagerModel::requestRestart(const ContainerSummary& container) {
    if (!container.isRunning() || container.removesOnStop == true) {
        return;
    }
    if (!container.removesOnStop) {
        ContainerConfirmation confirmation;
        confirmation.kind = ContainerConfirmation::Kind::restartUnverified;
        confirmation.container = container;
        setConfirmation(confirmation);
        return;
    }
    restart(container.id);
}

// Called directly or after a confirmation. The busy test is made here and not left to runAction(),
// because a restart launches its own task.
void ContainerManagerModel::restart(const QString& id) {
    if (!tool_ || busy_.contains(id) || refuseOperand(id, "Could not restart the container.")) {
        return;
    }
    busy_.insert(id);
    listChanged();
    Q_EMIT changed();
    launch(restartTask(id), [](std::exception_ptr) {});
}

// Runs stop, list and start in turn under one busy mark, so no other action on this container can
// come between them. The listing finds out whether the stop deleted the container, which matters
// when the flag was unknown.
QCoro::Task<> ContainerManagerModel::restartTask(QString id) {
    const QPointer<ContainerManagerModel> self(this);
    const std::shared_ptr<ContainerTool> tool = tool_;
    const QString failure = QStringLiteral("Could not restart the container.");
    // Turned off when the stop fails. The listing and the start are then skipped, but the mark is
    // still cleared and the lists refreshed at the end.
    bool proceed = true;
    try {
        QCoro::Task<ContainerCommandResult> stopping =
            runner_->run(tool->executable(), tool->itemArguments(QStringLiteral("stop"), id), kItemLimit,
                         lifetime_.token());
        const ContainerCommandResult result = co_await stopping;
        if (self && result.exitCode != 0) {
            reportFailure(failure, nonEmptyText(result.failureText()), false);
            proceed = false;
        }
    } catch (const CancellationError&) {
        co_return;
    } catch (const Error& error) {
        if (self) {
            reportFailure(failure, nonEmptyText(error.message()), false);
        }
        proceed = false;
    }
    if (!self) {
        co_return;
    }
    if (proceed) {
        // Only a listing that succeeds, can be read and lacks the id turns this to false. With an
        // exit code other than 0 or unreadable output it stays true, and the start is tried and
        // gives its own error.
        bool exists = true;
        try {
            QCoro::Task<ContainerCommandResult> listing =
                runner_->run(tool->executable(), tool->listArguments(), kExistenceCheckLimit, lifetime_.token());
            const ContainerCommandResult result = co_await listing;
            if (result.exitCode == 0) {
                if (const auto listed = tool->readContainers(result.standardOutput)) {
                    exists = std::any_of(listed->begin(), listed->end(),
                                         [&](const ContainerSummary& c) { return c.id == id; });
                }
            }
        } catch (const CancellationError&) {
            co_return;
        } catch (const Error&) {
            // A listing that fails is no proof that the container has gone.
        }
        if (!self) {
            co_return;
        }
        if (!exists) {
            reportFailure(failure,
                          QStringLiteral("It was deleted when it stopped because it was started with “Delete the "
                                         "container when it stops”."),
                          false);
        } else {
            try {
                QCoro::Task<ContainerCommandResult> starting =
                    runner_->run(tool->executable(), tool->itemArguments(QStringLiteral("start"), id), kItemLimit,
                                 lifetime_.token());
                const ContainerCommandResult result = co_await starting;
                if (self && result.exitCode != 0) {
                    reportFailure(failure, nonEmptyText(result.failureText()), false);
                }
            } catch (const CancellationError&) {
                co_return;
            } catch (const Error& error) {
                if (self) {
                    reportFailure(failure, nonEmptyText(error.message()), false);
                }
            }
        }
    }
    if (!self) {
        co_return;
    }
    busy_.erase(id);
    Q_EMIT changed();
    QCoro::Task<> refreshing = refresh();
    co_await refreshing;
}

// Only stores the question; confirm() does the work. The confirmation carries the summary as it
// was when asked, including whether the container was running.
void ContainerManagerModel::requestDelete(const ContainerSummary& container) {
    ContainerConfirmation confirmation;
    confirmation.kind = ContainerConfirmation::Kind::deleteContainer;
    confirmation.container = container;
    setConfirmation(confirmation);
}

void ContainerManagerModel::requestDeleteImage(const QString& reference) {
    ContainerConfirmation confirmation;
    confirmation.kind = ContainerConfirmation::Kind::deleteImage;
    confirmation.reference = reference;
    setConfirmation(confirmation);
}

void ContainerManagerModel::requestPrune() {
    // With nothing to remove no question is asked. The count is for the question only and does not
    // limit what the prune removes.
    const int count = stoppedCount();
    if (count < 1) {
        return;
    }
    ContainerConfirmation confirmation;
    confirmation.kind = ContainerConfirmation::Kind::pruneContainers;
    confirmation.count = count;
    setConfirmation(confirmation);
}

void ContainerManagerModel::setConfirmation(std::optional<ContainerConfirmation> confirmation) {
    confirmation_ = std::move(confirmation);
    Q_EMIT changed();
}

// Ends the stream but keeps the session in logs_, so the text read so far can still be shown.
void ContainerManagerModel::stopLogsFor(const QString& containerID) {
    if (logs_ && logs_->containerID() == containerID) {
        logs_->stop();
    }
}

// Carries out the action agreed to. State may have changed while the question was open, so
// stopSystem(), restart() and runAction() test again whether they may go on, and do nothing if
// not.
void ContainerManagerModel::confirm(const ContainerConfirmation& confirmation) {
    setConfirmation(std::nullopt);
    using Kind = ContainerConfirmation::Kind;
    const ContainerSummary& container = confirmation.container;
    switch (confirmation.kind) {
        case Kind::stopSystem:
            stopSystem();
            return;
        case Kind::restartUnverified:
            restart(container.id);
            return;
        case Kind::stopRemovable:
            // This container is deleted by its own stop, so its log stream is ended first rather
            // than left to run into a container that has gone.
            stopLogsFor(container.id);
            if (tool_ && !refuseOperand(container.id, "Could not stop the container.")) {
                runAction(container.id, tool_->itemArguments(QStringLiteral("stop"), container.id),
                          "Could not stop the container.");
            }
            return;
        case Kind::deleteContainer:
            stopLogsFor(container.id);
            if (tool_ && !refuseOperand(container.id, "Could not delete the container.")) {
                runAction(container.id, tool_->deleteArguments(container.id, container.isRunning()),
                          "Could not delete the container.");
            }
            return;
        case Kind::pruneContainers:
            if (tool_) {
                runAction(kPruneID, tool_->pruneArguments(), "Could not remove stopped containers.");
            }
            return;
        case Kind::deleteImage:
            if (tool_ && !refuseOperand(confirmation.reference, "Could not delete the image.")) {
                // The reference is also the busy key, so busy_ holds image references beside
                // container ids.
                runAction(confirmation.reference, tool_->imageDeleteArguments(confirmation.reference),
                          "Could not delete the image.");
            }
            return;
    }
}

void ContainerManagerModel::setPullReference(const QString& reference) {
    if (reference == pullReference_) {
        return;
    }
    pullReference_ = reference;
    Q_EMIT changed();
}

// False from the start of a pull until its task has wound up, also after cancelPull().
bool ContainerManagerModel::canPull() const {
    return !pull_ && isValidImageReference(pullReference_.trimmed());
}

void ContainerManagerModel::pullImage() {
    const QString reference = pullReference_.trimmed();
    if (!tool_ || pull_) {
        return;
    }
    // Tested here again, as this method does not rely on canPull() having been asked.
    if (!isValidImageReference(reference)) {
        reportFailure(QStringLiteral(
                          "Image names use lowercase letters, digits and separators, with an optional :tag or @digest."),
                      std::nullopt, false);
        return;
    }
    notice_.reset();
    // Both members must be set before the task is called, since it can run to its end at once and
    // then resets them. Its token also comes from pullTask_.
    pull_ = ContainerPullProgress{reference, kStarting};
    pullTask_ = std::make_unique<CancellationSource>();
    Q_EMIT changed();
    launch(pullTask(reference, pullTask_->token()), [](std::exception_ptr) {});
}

// Only asks the task to stop. pull_ and pullTask_ stay until pullTask() clears them, so no new
// pull can start while the old one is ending.
void ContainerManagerModel::cancelPull() {
    if (pullTask_) {
        pullTask_->cancel();
    }
}

QCoro::Task<> ContainerManagerModel::pullTask(QString reference, CancellationToken cancel) {
    const QPointer<ContainerManagerModel> self(this);
    const std::shared_ptr<ContainerTool> tool = tool_;
    auto collector = std::make_shared<ContainerLineCollector>();
    // Collects each line unchanged for a later failure message and shows the newest one that is
    // not blank as status. It holds a QPointer because a line may arrive after the model has gone.
    const ContainerCommandRunning::LineHandler onLine = [self, collector](const QString& line) {
        collector->append(line);
        const QString shown = line.trimmed();
        if (!shown.isEmpty() && self && self->pull_) {
            self->pull_->status = shown;
            Q_EMIT self->changed();
        }
    };
    try {
        QCoro::Task<int> streaming = runner_->stream(tool->executable(), tool->pullArguments(reference), onLine, cancel);
        const int status = co_await streaming;
        // The stream may return a status although it was cancelled; a pull the user stopped
        // reports neither success nor failure.
        if (self && !cancel.isCancelled()) {
            if (status != 0) {
                // stream() returns just the exit code. A result is put together from the collected
                // lines so that failureText() can word the message as it does for run().
                ContainerCommandResult result;
                result.exitCode = status;
                result.standardError = collector->lines().join(u'\n');
                reportFailure(QStringLiteral("Could not pull the image."), nonEmptyText(result.failureText()), false);
            } else {
                // Cleared on success only, so that after a failure the name is still there to
                // correct or try again.
                pullReference_.clear();
                setNotice(ContainerNotice{QStringLiteral("Pulled %@."), reference, false, false});
            }
        }
    } catch (const CancellationError&) {
    } catch (const Error& error) {
        if (self) {
            reportFailure(QStringLiteral("Could not pull the image."), nonEmptyText(error.message()), false);
        }
    }
    if (!self) {
        co_return;
    }
    // Success, failure and cancellation all come through here; until pull_ is empty, further pulls
    // are refused.
    pull_.reset();
    pullTask_.reset();
    Q_EMIT changed();
    QCoro::Task<> refreshing = refresh();
    co_await refreshing;
}

void ContainerManagerModel::beginRun(const QString& image) {
    ContainerRunDraft draft;
    draft.image = image;
    runDraft_ = draft;
    runIssue_.reset();
    runFailure_.reset();
    runProgress_.reset();
    Q_EMIT changed();
}

// Drops runTask_ at once, unlike cancelPull(), so a new run can be submitted while the old
// coroutine is still ending. That one holds its own token, sees it cancelled and leaves the
// members alone.
void ContainerManagerModel::cancelRun() {
    if (runTask_) {
        runTask_->cancel();
        runTask_.reset();
    }
    runDraft_.reset();
    runIssue_.reset();
    runFailure_.reset();
    runProgress_.reset();
    Q_EMIT changed();
}

void ContainerManagerModel::submitRun(const ContainerRunDraft& draft) {
    if (!tool_ || runTask_) {
        return;
    }
    // Stored before validation, so a draft with an issue keeps what the user entered.
    runDraft_ = draft;
    runFailure_.reset();
    // These are the ids in the list last loaded. A name taken since then passes here and is left
    // for the tool to judge.
    std::set<QString> names;
    for (const auto& container : containers_) {
        names.insert(container.id);
    }
    if (const auto issue = draft.validate(names)) {
        runIssue_ = issue;
        Q_EMIT changed();
        return;
    }
    runIssue_.reset();
    runProgress_ = kStarting;
    // A new id for each run lets the line handler tell this run's output from that of a cancelled
    // one before it.
    runID_ = QUuid::createUuid();
    runTask_ = std::make_unique<CancellationSource>();
    Q_EMIT changed();
    launch(runTask(draft, runID_, runTask_->token()), [](std::exception_ptr) {});
}

QCoro::Task<> ContainerManagerModel::runTask(ContainerRunDraft draft, QUuid runID, CancellationToken cancel) {
    const QPointer<ContainerManagerModel> self(this);
    const std::shared_ptr<ContainerTool> tool = tool_;
    auto collector = std::make_shared<ContainerLineCollector>();
    const ContainerCommandRunning::LineHandler onLine = [self, collector, runID](const QString& line) {
        collector->append(line);
        const QString shown = line.trimmed();
        // Late lines of a cancelled run must not show as progress. The id shuts them out once
        // another run has begun, and the runTask_ test does so before that, while the id is still
        // the old one.
        if (!shown.isEmpty() && self && self->runID_ == runID && self->runTask_) {
            self->runProgress_ = shown;
            Q_EMIT self->changed();
        }
    };
    try {
        // The environment file, if any, lives until the run has ended.
        const ContainerRunInvocation invocation = tool->runInvocation(draft);
        QCoro::Task<int> streaming = runner_->stream(tool->executable(), invocation.arguments, onLine, cancel);
        const int status = co_await streaming;
        if (!self || cancel.isCancelled()) {
            co_return;
        }
        // What a failed run created would refuse the next run under its name; the run lasts
        // until it is gone, so a retry cannot come first.
        if (status != 0) {
            if (const std::optional<QString> created = invocation.createdID()) {
                co_await removeLeftover(tool, *created);
                // Tested again because the user may have cancelled during the removal; runTask_
                // could by now belong to another run.
                if (!self || cancel.isCancelled()) {
                    co_return;
                }
            }
        }
        // From here on submitRun() accepts a new run, so this comes after the leftover is gone.
        runTask_.reset();
        runProgress_.reset();
        if (status == 0) {
            std::optional<QString> label = nonEmptyText(draft.name.trimmed());
            // Without a name, the last line that is not blank is taken as the container's id, if
            // it is a valid name. The search ends at that line either way: after "abc123", "" the
            // label is "abc123", but after "abc123", "Done!" there is none if "Done!" is not
            // valid.
            if (!label) {
                const QStringList lines = collector->lines();
                for (auto it = lines.crbegin(); it != lines.crend(); ++it) {
                    if (!it->trimmed().isEmpty()) {
                        if (isValidContainerName(it->trimmed())) {
                            label = it->trimmed();
                        }
                        break;
                    }
                }
            }
            runDraft_.reset();
            section_ = ContainerSection::containers;
            listChanged();
            // The label is passed a second time as the notice's container, by which
            // loadContainers() withdraws the notice once that container is no longer listed.
            setNotice(label ? ContainerNotice{QStringLiteral("Started %@."), label, false, false, label}
                            : ContainerNotice{QStringLiteral("Container started."), std::nullopt, false, false});
            QCoro::Task<> refreshing = refresh();
            co_await refreshing;
            co_return;
        }
        ContainerCommandResult result;
        result.exitCode = status;
        result.standardError = collector->lines().join(u'\n');
        // A refusal that is recognised is shown in the app's words and the tool's own text goes to
        // the log; other failures show the tool's text. The draft stays, so the user can change it
        // and submit again.
        if (const std::optional<const char*> refusal = containerRuntimeRefusal(result.standardError)) {
            qCWarning(lcContainerRun) << "The runtime refused the run:" << result.failureText();
            runFailure_ = QString::fromUtf8(*refusal);
        } else {
            runFailure_ = result.failureText();
        }
        Q_EMIT changed();
    } catch (const CancellationError&) {
    } catch (const Error& error) {
        // After a cancellation the run members have been cleared by cancelRun() or belong to a
        // newer run, so they are left alone.
        if (self && !cancel.isCancelled()) {
            runTask_.reset();
            runProgress_.reset();
            runFailure_ = error.message();
            Q_EMIT changed();
        }
    }
}

// Uses the model's token and not the run's, so cancelling the run does not break off the removal.
// A failure here is only logged, because the failed run itself is what the user is told about. No
// member is touched after the wait, so no QPointer is needed.
QCoro::Task<> ContainerManagerModel::removeLeftover(std::shared_ptr<ContainerTool> tool, QString id) {
    try {
        QCoro::Task<ContainerCommandResult> removing =
            runner_->run(tool->executable(), tool->deleteArguments(id, true), kItemLimit, lifetime_.token());
        const ContainerCommandResult removal = co_await removing;
        if (removal.exitCode != 0) {
            qCWarning(lcContainerRun) << "Could not remove the container of a failed run:" << removal.failureText();
        }
    } catch (const Error& error) {
        qCWarning(lcContainerRun) << "Could not remove the container of a failed run:" << error.message();
    }
}

void ContainerManagerModel::openLogs(const QString& containerID) {
    if (!tool_) {
        return;
    }
    // The old session is deleted later, since code further up the stack or a view may still be
    // using it until logsChanged() has been handled.
    if (logs_) {
        logs_->stop();
        logs_->deleteLater();
    }
    logs_ = new ContainerLogSession(containerID, tool_, runner_, this);
    Q_EMIT logsChanged();
    Q_EMIT changed();
    // Started last, so that whoever connects to the new session on logsChanged() is there before
    // its stream begins.
    logs_->restart();
}

void ContainerManagerModel::closeLogs() {
    if (!logs_) {
        return;
    }
    logs_->stop();
    logs_->deleteLater();
    // Cleared before the signals, so that listeners already find no session.
    logs_ = nullptr;
    Q_EMIT logsChanged();
    Q_EMIT changed();
}

QString ContainerManagerModel::terminalCommand(const QString& containerID) const {
    if (tool_) {
        return tool_->terminalCommand(containerID);
    }
    // Without an installed tool the command is still worded, with the bare name "container" in
    // place of a path.
    return makeContainerCommandTool(QStringLiteral("container"))->terminalCommand(containerID);
}

}  // namespace brimvale
