#include "platform/process/child_process.h"

#include "core/error.h"
#include "platform/process/inherited_descriptors.h"
#include "platform/process/process_error.h"

#include <QFile>
#include <QMetaObject>
#include <QPointer>
#include <QStandardPaths>
#include <QTimer>

#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <utility>

namespace brimvale {

namespace {

// The bounded wait of the destructor; SIGKILL has been sent, so this is only a guard.
constexpr int kReapTimeoutMs = 10000;

QString resolveProgram(const QString& program, const QProcessEnvironment& environment) {
    if (program.contains(QLatin1Char('/'))) {
        return program;
    }
    const QString path = environment.inheritsFromParent() ? qEnvironmentVariable("PATH")
                                                          : environment.value(QStringLiteral("PATH"));
    if (path.isEmpty()) {
        return {};
    }
    return QStandardPaths::findExecutable(program, path.split(QLatin1Char(':'), Qt::SkipEmptyParts));
}

// Only async-signal-safe calls: it runs in the child between fork and exec.
void resetSignalsToDefault() {
    struct sigaction action = {};
    action.sa_handler = SIG_DFL;
    ::sigemptyset(&action.sa_mask);
    for (int number = 1; number < NSIG; ++number) {
        if (number != SIGKILL && number != SIGSTOP) {
            ::sigaction(number, &action, nullptr);
        }
    }
    sigset_t none;
    ::sigemptyset(&none);
    ::sigprocmask(SIG_SETMASK, &none, nullptr);
}

}  // namespace

// QProcess passes arguments through QString; a child given bytes execs them itself from the
// modifier, where everything it needs was built beforehand.
struct ChildProcess::ExecImage {
    QByteArray path;
    std::vector<QByteArray> storage;
    std::vector<char*> argv;
    std::vector<char*> envp;

    ExecImage(const QString& program, const std::vector<QByteArray>& arguments,
              const QProcessEnvironment& environment)
        : path(QFile::encodeName(program)) {
        storage.push_back(path);
        storage.insert(storage.end(), arguments.begin(), arguments.end());
        const qsizetype argumentCount = static_cast<qsizetype>(storage.size());
        const QStringList variables = environment.inheritsFromParent()
                                          ? QProcessEnvironment::systemEnvironment().toStringList()
                                          : environment.toStringList();
        for (const QString& variable : variables) {
            storage.push_back(variable.toLocal8Bit());
        }
        for (qsizetype i = 0; i < static_cast<qsizetype>(storage.size()); ++i) {
            (i < argumentCount ? argv : envp).push_back(storage[static_cast<std::size_t>(i)].data());
        }
        argv.push_back(nullptr);
        envp.push_back(nullptr);
    }
};

class ChildProcess::FinishedAwaiter {
public:
    FinishedAwaiter(ChildProcess* process, std::optional<Result>* outcome)
        : process_(process), outcome_(outcome) {}

    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> coroutine) {
        process_->waiters_.push_back(Waiter{coroutine, outcome_});
    }
    void await_resume() const noexcept {}

private:
    ChildProcess* process_;
    std::optional<Result>* outcome_;
};

ChildProcess::ChildProcess(Options options, QObject* parent)
    : QObject(parent), options_(std::move(options)), process_(this) {
    connect(&process_, &QProcess::readyReadStandardOutput, this, &ChildProcess::readOutput);
    connect(&process_, &QProcess::readyReadStandardError, this, &ChildProcess::readErrorOutput);
    connect(&process_, &QProcess::errorOccurred, this, [this](QProcess::ProcessError error) {
        if (error == QProcess::WriteError && result_.inputError.isEmpty()) {
            result_.inputError = process_.errorString();
        }
    });
    // Only noted here; the rest runs from the event loop, outside QProcess's own code, so that
    // whoever the completion resumes may destroy this object.
    connect(&process_, &QProcess::finished, this, [this](int exitCode, QProcess::ExitStatus exitStatus) {
        reaped_ = true;
        exitCode_ = exitCode;
        exitStatus_ = exitStatus;
        QMetaObject::invokeMethod(this, &ChildProcess::complete, Qt::QueuedConnection);
    });
}

ChildProcess::~ChildProcess() {
    process_.disconnect(this);
    if (state_ == State::Running && !reaped_) {
        signalGroup(SIGKILL);
        process_.waitForFinished(kReapTimeoutMs);
    }
    // Their outcome stays empty: run() throws CancellationError, stop() just ends. Neither
    // touches this object after resuming.
    for (const auto& waiter : std::exchange(waiters_, {})) {
        waiter.coroutine.resume();
    }
}

void ChildProcess::start() {
    if (state_ != State::NotStarted) {
        return;
    }
    const QString program = resolveProgram(options_.program, options_.environment);
    if (program.isEmpty()) {
        throw ProcessError::couldNotStart(options_.program);
    }
    if (!options_.byteArguments.empty() && ::access(QFile::encodeName(program).constData(), X_OK) != 0) {
        throw ProcessError::couldNotStart(options_.program);
    }
    process_.setProgram(program);
    process_.setArguments(options_.arguments);
    if (!options_.byteArguments.empty()) {
        execImage_ = std::make_unique<ExecImage>(program, options_.byteArguments, options_.environment);
    }
    process_.setProcessEnvironment(options_.environment);
    process_.setWorkingDirectory(options_.workingDirectory);
    process_.setProcessChannelMode(options_.mergeOutput ? QProcess::MergedChannels
                                                        : QProcess::SeparateChannels);
    if (!options_.writableInput) {
        process_.setStandardInputFile(QProcess::nullDevice());
    }
    // Runs in the child between fork and exec, where only async-signal-safe calls are allowed.
    process_.setChildProcessModifier(
        [image = execImage_.get(), directory = QFile::encodeName(options_.workingDirectory)] {
            ::setpgid(0, 0);
            resetSignalsToDefault();
            // Only its standard three: whatever a library left inheritable stays here.
            markDescriptorsCloseOnExec();
            if (image != nullptr) {
                if (!directory.isEmpty() && ::chdir(directory.constData()) != 0) {
                    ::_exit(127);
                }
                ::execve(image->path.constData(), image->argv.data(), image->envp.data());
                ::_exit(127);
            }
        });
    process_.start(options_.writableInput ? QIODevice::ReadWrite : QIODevice::ReadOnly);
    // Returns once the child has executed the program (or failed to), which is quick; from
    // then on its own process group exists.
    if (!process_.waitForStarted(-1)) {
        throw ProcessError::couldNotStart(options_.program);
    }
    group_ = static_cast<pid_t>(process_.processId());
    state_ = State::Running;
}

QCoro::Task<ChildProcess::Result> ChildProcess::run() {
    start();
    if (state_ == State::Finished) {
        // A copy: co_return would move the result out, and later calls ask for it again.
        Result finished = result_;
        co_return finished;
    }
    std::optional<Result> outcome;
    co_await FinishedAwaiter(this, &outcome);
    if (!outcome) {
        throw CancellationError();
    }
    co_return std::move(*outcome);
}

bool ChildProcess::isRunning() const {
    return state_ == State::Running;
}

pid_t ChildProcess::processId() const {
    return group_;
}

void ChildProcess::write(const QByteArray& data) {
    process_.write(data);
}

QString ChildProcess::inputError() const {
    return result_.inputError;
}

void ChildProcess::closeInput() {
    process_.closeWriteChannel();
}

void ChildProcess::terminate() {
    signalGroup(SIGTERM);
}

void ChildProcess::kill() {
    signalGroup(SIGKILL);
}

QCoro::Task<> ChildProcess::stop(std::chrono::milliseconds grace) {
    if (state_ != State::Running) {
        co_return;
    }
    terminate();
    const pid_t group = group_;
    const auto killGroup = [group] { ::kill(-group, SIGKILL); };
    QTimer deadline;
    deadline.setSingleShot(true);
    // A coarse timer may fire 5% early, and the grace is a promise to the child.
    deadline.setTimerType(Qt::PreciseTimer);
    // The timer goes before this object can: it lives in this frame, which waits for the
    // object's completion or destruction.
    connect(&deadline, &QTimer::timeout, &deadline, [this] { signalGroup(SIGKILL); });
    deadline.start(grace);
    std::optional<Result> outcome;
    co_await FinishedAwaiter(this, &outcome);
    if (outcome) {
        // The object may be gone already; the group id is still ours this soon after reaping.
        killGroup();
    }
}

bool ChildProcess::finishNow(std::chrono::milliseconds timeout) {
    if (state_ != State::Running) {
        return state_ == State::Finished;
    }
    // QProcess reaps the child here and notes it through finished(); the queued completion
    // then finds nothing left to do.
    if (!reaped_) {
        process_.waitForFinished(int(std::clamp<qint64>(timeout.count(), 0, INT_MAX)));
    }
    if (!reaped_) {
        return false;
    }
    if (notifying_ > 0) {
        // Resuming here could destroy this object under QProcess's own signal.
        return true;
    }
    complete();
    return true;
}

void ChildProcess::readOutput() {
    const QByteArray chunk = process_.readAllStandardOutput();
    if (chunk.isEmpty()) {
        return;
    }
    keep(result_.standardOutput, chunk, options_.outputLimit, result_.outputTruncated);
    ++notifying_;
    Q_EMIT outputReceived(chunk);
    --notifying_;
}

void ChildProcess::readErrorOutput() {
    if (options_.mergeOutput) {
        return;
    }
    const QByteArray chunk = process_.readAllStandardError();
    if (chunk.isEmpty()) {
        return;
    }
    keep(result_.standardError, chunk, options_.errorOutputLimit.value_or(options_.outputLimit),
         result_.errorOutputTruncated);
    ++notifying_;
    Q_EMIT errorOutputReceived(chunk);
    --notifying_;
}

void ChildProcess::keep(QByteArray& kept, const QByteArray& chunk, qsizetype limit, bool& truncated) {
    const qsizetype room = std::max<qsizetype>(0, limit - kept.size());
    if (chunk.size() > room) {
        kept.append(chunk.first(room));
        truncated = true;
    } else {
        kept.append(chunk);
    }
}

void ChildProcess::complete() {
    // finishNow() may have completed already, before this queued call came round.
    if (state_ == State::Finished) {
        return;
    }
    readOutput();
    readErrorOutput();
    state_ = State::Finished;
    result_.crashed = exitStatus_ == QProcess::CrashExit;
    result_.exitCode = exitCode_;

    const auto waiters = std::exchange(waiters_, {});
    for (const auto& waiter : waiters) {
        *waiter.outcome = result_;
    }
    // A resumed coroutine may destroy this object; the others already hold their outcome.
    const QPointer<ChildProcess> self(this);
    for (const auto& waiter : waiters) {
        waiter.coroutine.resume();
    }
    if (self) {
        Q_EMIT finished();
    }
}

void ChildProcess::signalGroup(int signal) {
    // group_ 0 would signal our own group; a reaped child's id may belong to someone else now.
    if (group_ <= 0 || reaped_) {
        return;
    }
    ::kill(-group_, signal);
}

}  // namespace brimvale
