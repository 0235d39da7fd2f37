/*
 * Streams a container's log into a text bounded in lines. Each restart cancels the running stream
 * and creates a new buffer and cancellation token; the stream fills the buffer, and a delayed
 * flush moves the lines into the text and signals the change. The buffer's identity tells the
 * current run from earlier ones.
 */
#include "containers/model/container_log_session.h"

#include "containers/backends/container_tool.h"
#include "containers/tool/container_command_runner.h"
#include "core/launch.h"
#include "foundation/localization/localizer.h"

#include <QPointer>
#include <QTimer>

namespace brimvale {

namespace {

constexpr auto kPublishDelay = std::chrono::milliseconds(100);

// The parameters are taken by value because the coroutine lives on after the call that starts it.
// The session may be destroyed meanwhile, so it is checked before each use after the wait.
QCoro::Task<> runStream(QPointer<ContainerLogSession> session, std::shared_ptr<ContainerCommandRunning> runner,
                        QString executable, QStringList arguments, std::shared_ptr<ContainerLineBuffer> buffer,
                        CancellationToken cancel) {
    auto collector = std::make_shared<ContainerLineCollector>();
    const ContainerCommandRunning::LinesHandler onLines = [collector, buffer, session](const ContainerLines& lines) {
        collector->append(lines);
        // Only the batch that finds the buffer empty starts a timer; those arriving before it
        // fires are published with it.
        if (buffer->append(lines)) {
            QTimer::singleShot(kPublishDelay, session.data(), [session, buffer] {
                if (session) {
                    session->flush(buffer);
                }
            });
        }
    };
    int status = 0;
    try {
        QCoro::Task<int> streaming = runner->streamLines(executable, arguments, onLines, cancel);
        status = co_await streaming;
    } catch (const CancellationError&) {
        co_return;
    } catch (const Error& error) {
        // reportEnd() cannot tell runs apart, so a cancelled stream must stay silent or it would
        // mark its successor as ended.
        if (session && !cancel.isCancelled()) {
            session->reportEnd(error.message());
        }
        co_return;
    }
    if (cancel.isCancelled() || !session) {
        co_return;
    }
    // Lines still waiting for their timer are shown before the end is reported; the timer then
    // finds an empty buffer and changes nothing.
    session->flush(buffer);
    std::optional<QString> failure;
    if (status != 0) {
        ContainerCommandResult result;
        result.exitCode = status;
        result.standardError = collector->lines().join(u'\n');
        failure = result.failureText();
    }
    session->reportEnd(failure);
}

}  // namespace

ContainerLogSession::ContainerLogSession(QString containerID, std::shared_ptr<ContainerTool> tool,
                                         std::shared_ptr<ContainerCommandRunning> runner, QObject* parent)
    : QObject(parent), containerID_(std::move(containerID)), tool_(std::move(tool)), runner_(std::move(runner)) {}

ContainerLogSession::~ContainerLogSession() {
    if (task_) {
        task_->cancel();
    }
}

bool ContainerLogSession::hasBootLog() const {
    return tool_->hasBootLog();
}

void ContainerLogSession::setFollow(bool follow) {
    if (follow == follow_) {
        return;
    }
    follow_ = follow;
    restart();
}

void ContainerLogSession::setBoot(bool boot) {
    if (boot == boot_ || (boot && !hasBootLog())) {
        return;
    }
    boot_ = boot;
    restart();
}

void ContainerLogSession::restart() {
    if (task_) {
        task_->cancel();
    }
    // A new buffer, not a cleared one: timers of the previous run still hold the old one, and
    // flush() ignores it.
    pending_ = std::make_shared<ContainerLineBuffer>(kMaxLines);
    text_.clear();
    lineCount_ = 0;
    trimmed_ = 0;
    ++generation_;
    failure_.reset();
    running_ = true;
    task_ = std::make_unique<CancellationSource>();
    Q_EMIT changed();
    // Checked after the reset, so a refused name shows as an ended run with an empty text, and no
    // command starts.
    if (looksLikeOption(containerID_)) {
        reportEnd(Localizer::tr("Names that start with “-” are refused."));
        return;
    }
    const QStringList arguments = tool_->logsArguments(boot_, follow_, containerID_);
    launch(runStream(QPointer<ContainerLogSession>(this), runner_, tool_->executable(), arguments, pending_,
                     task_->token()),
           [](std::exception_ptr) {});
}

void ContainerLogSession::stop() {
    if (task_) {
        task_->cancel();
        task_.reset();
    }
    // The cancelled stream returns without reportEnd(), so the running state ends here. The text
    // and the pending buffer stay, and a timer already set can still publish lines.
    if (running_) {
        running_ = false;
        Q_EMIT changed();
    }
}

void ContainerLogSession::reportEnd(const std::optional<QString>& failure) {
    failure_ = failure;
    running_ = false;
    Q_EMIT changed();
}

void ContainerLogSession::flush(const std::shared_ptr<ContainerLineBuffer>& buffer) {
    if (buffer != pending_) {
        return;
    }
    ContainerLines lines = buffer->take();
    if (lines.isEmpty()) {
        return;
    }
    // Whether the text holds a line is the count's to say: a text of one empty line is empty.
    ContainerLines shown{std::exchange(text_, {}), lineCount_};
    shown.append(lines);
    // The text is cut to kKeptLines only once it exceeds kMaxLines. trimmed_ adds up the
    // characters removed since the last restart, line breaks included.
    trimmed_ += shown.keepNewest(shown.count > kMaxLines ? kKeptLines : kMaxLines);
    text_ = std::move(shown.text);
    lineCount_ = int(shown.count);
    Q_EMIT changed();
}

}  // namespace brimvale
