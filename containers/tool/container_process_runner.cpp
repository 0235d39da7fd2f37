/*
 * Runs a command-line tool as a child process, either collecting its output until it ends or
 * handing lines on while it runs. Both ways start the child, register a stop action under a fresh
 * key, hook up cancellation, await the end and remove the key again. The coroutine owns the child,
 * so callbacks that may fire later hold a QPointer to it. Buffered runs are stopped with SIGTERM
 * and streams with SIGINT, each followed by a kill after a delay.
 */
#include "containers/tool/container_command_runner.h"

#include "containers/tool/container_command_text.h"
#include "containers/tool/container_line_splitter.h"
#include "containers/tool/container_process_registry.h"
#include "downloads/tools/download_tools.h"
#include "platform/process/child_process.h"

#include <QFile>
#include <QPointer>
#include <QProcessEnvironment>
#include <QTimer>
#include <QUuid>

#include <signal.h>

#include <memory>
#include <thread>

namespace brimvale {

using namespace container_cli;

namespace {

constexpr auto kKillDelay = std::chrono::seconds(2);
// Also the longest a stream's stop action waits at quit before it kills. The registry runs actions
// one after another, so three tools that ignore SIGINT hold the caller for about three seconds.
constexpr auto kStreamGrace = std::chrono::seconds(1);

// Why a buffered run was stopped. It is shared by the coroutine and its callbacks and read once
// the child has ended, when the outcome alone would not tell a stop from a failure.
struct RunState {
    bool cancelled = false;
    bool timedOut = false;
};

ChildProcess::Options childOptions(const QString& executable, const QStringList& arguments) {
    ChildProcess::Options options;
    options.program = executable;
    options.arguments = arguments;
    const QMap<QString, QString> environment = ContainerProcessRunner::childEnvironment();
    for (auto it = environment.begin(); it != environment.end(); ++it) {
        options.environment.insert(it.key(), it.value());
    }
    return options;
}

// SIGTERM to the group now and SIGKILL 2 s later while the child still runs.
void terminateBuffered(const QPointer<ChildProcess>& child) {
    if (!child || !child->isRunning()) {
        return;
    }
    child->terminate();
    // The child is the timer's context object, so a child destroyed within the two seconds takes
    // the pending kill with it.
    QTimer::singleShot(kKillDelay, child.data(), [child] {
        if (child) {
            child->kill();
        }
    });
}

// Most reads hold no escape character at all: one scan of the batch, and only its lines with
// one are looked at.
void stripEscapes(ContainerLines& lines) {
    if (!lines.text.contains(QChar(0x1b))) {
        return;
    }
    // Each line is stripped by itself, so a sequence cut short in one line cannot reach into the
    // next, and the batch is rebuilt through append() so that the count stays right.
    ContainerLines stripped;
    lines.forEachLine([&stripped](QStringView line) {
        if (line.contains(QChar(0x1b))) {
            stripped.append(container_cli::stripTerminalEscapes(line.toString()));
        } else {
            stripped.append(line);
        }
    });
    lines = std::move(stripped);
}

// Tells from the process table whether the process is alive. A zombie (Z) or dead (X) entry counts
// as gone: a child that has exited keeps its entry until it is reaped, and a caller that blocks
// the event loop may be what delays that.
bool stillRuns(pid_t pid) {
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly)) {
        return false;
    }
    const QByteArray text = stat.readAll();
    // The name in parentheses may itself hold spaces and parentheses, so the last one is looked
    // for. In "42 (a) b) S 1" it is the one after b, and the state S stands two characters further
    // on.
    const qsizetype close = text.lastIndexOf(')');
    return close >= 0 && close + 2 < text.size() && text[close + 2] != 'Z' && text[close + 2] != 'X';
}

}  // namespace

ContainerProcessRunner::ContainerProcessRunner(std::shared_ptr<ContainerProcessRegistry> registry)
    : registry_(std::move(registry)) {}

// The shared registry is not owned here, so the deleter does nothing.
ContainerProcessRunner::ContainerProcessRunner()
    : registry_(std::shared_ptr<ContainerProcessRegistry>(&ContainerProcessRegistry::shared(), [](auto*) {})) {}

QMap<QString, QString> ContainerProcessRunner::childEnvironment() {
    QMap<QString, QString> environment = DownloadTools::childEnvironment(DownloadTools::processEnvironment());
    environment.insert(QStringLiteral("NO_COLOR"), QStringLiteral("1"));
    return environment;
}

QCoro::Task<ContainerCommandResult> ContainerProcessRunner::run(QString executable, QStringList arguments,
                                                                std::optional<std::chrono::milliseconds> timeout,
                                                                CancellationToken cancel) {
    cancel.throwIfCancelled();
    // The copy lives in the coroutine frame, so the registry can still be reached after the await
    // even if the runner has gone.
    const std::shared_ptr<ContainerProcessRegistry> registry = registry_;
    auto child = std::make_unique<ChildProcess>(childOptions(executable, arguments));
    const QPointer<ChildProcess> guard(child.get());
    auto state = std::make_shared<RunState>();
    try {
        // Started before anything is registered, so a failed launch leaves no key behind.
        child->start();
    } catch (const Error& e) {
        throw ContainerCLIError::launch(e.message());
    }
    const QString key = QUuid::createUuid().toString(QUuid::WithoutBraces);
    registry->add(key, [guard, state] {
        state->cancelled = true;
        terminateBuffered(guard);
    });
    if (timeout) {
        // A timeout that fires after the child has stopped must not turn a finished run into a
        // timed-out one, hence the check.
        QTimer::singleShot(*timeout, child.get(), [guard, state] {
            if (guard && guard->isRunning()) {
                state->timedOut = true;
                terminateBuffered(guard);
            }
        });
    }
    // The cancelling thread may be another one: the stop is posted to the child's thread.
    const CancellationRegistration onCancel = cancel.onCancel([guard, state] {
        QTimer::singleShot(0, guard.data(), [guard, state] {
            state->cancelled = true;
            terminateBuffered(guard);
        });
    });
    ChildProcess::Result outcome;
    try {
        QCoro::Task<ChildProcess::Result> waiting = child->run();
        outcome = co_await waiting;
    } catch (...) {
        // The key must go on this path too, or the registry would keep an action for a run that is
        // over.
        registry->remove(key);
        throw;
    }
    registry->remove(key);
    // Checked before the timeout, so a run that was both cancelled and timed out reports the
    // cancellation. The flag covers a stop through the registry, where the token itself was never
    // cancelled.
    if (state->cancelled || cancel.isCancelled()) {
        throw CancellationError();
    }
    if (state->timedOut) {
        throw ContainerCLIError::timedOut();
    }
    ContainerCommandResult result;
    // A non-zero exit code is an ordinary result here, not an exception.
    result.exitCode = outcome.exitCode;
    result.standardOutput = QString::fromUtf8(outcome.standardOutput);
    result.standardError = QString::fromUtf8(outcome.standardError);
    co_return result;
}

// Adapts a handler for single lines to streamLines(): a batch is unpacked in order, with one call
// for each line.
QCoro::Task<int> ContainerCommandRunning::stream(QString executable, QStringList arguments, LineHandler onLine,
                                                 CancellationToken cancel) {
    LinesHandler eachLine = [onLine = std::move(onLine)](const ContainerLines& lines) {
        lines.forEachLine([&onLine](QStringView line) { onLine(line.toString()); });
    };
    return streamLines(std::move(executable), std::move(arguments), std::move(eachLine), std::move(cancel));
}

QCoro::Task<int> ContainerProcessRunner::streamLines(QString executable, QStringList arguments, LinesHandler onLines,
                                                     CancellationToken cancel) {
    cancel.throwIfCancelled();
    const std::shared_ptr<ContainerProcessRegistry> registry = registry_;
    ChildProcess::Options options = childOptions(executable, arguments);
    // Lines are handed on as they come; nothing needs keeping.
    options.outputLimit = 0;
    options.errorOutputLimit = 0;
    auto child = std::make_unique<ChildProcess>(options);
    const QPointer<ChildProcess> guard(child.get());
    try {
        child->start();
    } catch (const Error& e) {
        throw ContainerCLIError::launch(e.message());
    }
    // Kept as a plain number for the stop action at quit, which works on the process table and
    // never touches the child object.
    const pid_t pid = child->processId();
    auto interrupted = std::make_shared<bool>(false);
    // Stops the stream on cancellation. The negative id signals the whole process group, so
    // helpers started by the tool get SIGINT as well; what is left after a second is killed.
    auto interrupt = [guard, interrupted] {
        if (!guard || !guard->isRunning()) {
            return;
        }
        *interrupted = true;
        ::kill(-guard->processId(), SIGINT);
        QTimer::singleShot(kStreamGrace, guard.data(), [guard] {
            if (guard) {
                guard->kill();
            }
        });
    };
    const QString key = QUuid::createUuid().toString(QUuid::WithoutBraces);
    // At quit the caller is held until the tool has gone or the grace has passed; the event loop
    // may not run then, so the wait reads the process table instead of waiting for a signal.
    registry->add(key, [pid, interrupted] {
        // A tool that has already ended is neither signalled nor waited for.
        if (!stillRuns(pid)) {
            return;
        }
        *interrupted = true;
        ::kill(-pid, SIGINT);
        const auto deadline = std::chrono::steady_clock::now() + kStreamGrace;
        // Polls every 20 ms and returns as soon as the tool is gone, so one that obeys SIGINT
        // costs far less than the full grace.
        while (stillRuns(pid) && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        // The loop also ends when the deadline passes, so the process is looked at once more
        // before the kill.
        if (stillRuns(pid)) {
            ::kill(-pid, SIGKILL);
        }
    });
    // One splitter for each output: with a shared one, half a line from standard output would be
    // joined to text from standard error.
    auto out = std::make_shared<ContainerLineSplitter>();
    auto err = std::make_shared<ContainerLineSplitter>();
    // Escapes are removed after the splitting, when a sequence that arrived in two reads is whole
    // again. A read that completes no line does not reach the handler.
    auto deliver = [onLines](ContainerLines lines) {
        if (lines.isEmpty()) {
            return;
        }
        stripEscapes(lines);
        onLines(lines);
    };
    QObject::connect(child.get(), &ChildProcess::outputReceived, child.get(),
                     [out, deliver](const QByteArray& chunk) { deliver(out->feed(chunk)); });
    QObject::connect(child.get(), &ChildProcess::errorOutputReceived, child.get(),
                     [err, deliver](const QByteArray& chunk) { deliver(err->feed(chunk)); });
    const CancellationRegistration onCancel = cancel.onCancel([guard, interrupt] {
        QTimer::singleShot(0, guard.data(), interrupt);
    });
    ChildProcess::Result outcome;
    try {
        QCoro::Task<ChildProcess::Result> waiting = child->run();
        outcome = co_await waiting;
    } catch (...) {
        registry->remove(key);
        throw;
    }
    registry->remove(key);
    // Hands over a last line that had no line feed. It comes before the cancellation check, so a
    // cancelled stream still delivers what it had received.
    deliver(out->finish());
    deliver(err->finish());
    // Looks at the token alone: a stream stopped through the registry returns its exit status,
    // whereas run() throws in that case.
    if (cancel.isCancelled()) {
        throw CancellationError();
    }
    const int status = outcome.exitCode;
    co_return status;
}

}  // namespace brimvale
