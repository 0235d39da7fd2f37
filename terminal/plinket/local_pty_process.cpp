/*
 * Runs one program on a pseudo-terminal and carries bytes, window sizes and the exit code between
 * it and its owner. The public methods hand their work to the terminal I/O thread, where Core
 * holds the descriptors, notifiers and counters without a lock. Output goes from drain() to
 * `onOutput` and is charged against a read-ahead that consumed() pays back; input is queued by
 * write() and sent by flush() as the terminal accepts it. A stop starts with a hang-up and ends in
 * reap(), which reports the exit, resumes the waiters and then releases Core.
 */
#include "terminal/plinket/local_pty_process.h"

#include "terminal/plinket/terminal_io_thread.h"

#include <QCoreApplication>
#include <QDir>
#include <QPointer>
#include <QFileInfo>
#include <QMetaObject>
#include <QObject>
#include <QProcessEnvironment>
#include <QSocketNotifier>
#include <QTimer>

#include <qcoro/qcorosignal.h>

#include <algorithm>
#include <vector>

#include <errno.h>
#include <fcntl.h>
#include <pty.h>
#include <string.h>
#include <pwd.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

namespace brimvale {

namespace {

// Char arrays, so the forked child can write them without allocating; `sizeof - 1` leaves out the
// terminating null.
constexpr char kDirectoryMessage[] = "Could not open the terminal directory.\r\n";
constexpr char kExecMessage[] = "Could not start the login shell.\r\n";
const QString kDefaultPath = QStringLiteral("/usr/local/bin:/usr/bin:/bin:/usr/local/sbin:/usr/sbin:/sbin");

// Clamps before narrowing to 16 bits: 70000 columns become 65535 instead of wrapping to 4464, and
// 0 or -5 becomes 1.
winsize windowSize(PlinketLocalPTYProcess::Size size) {
    winsize ws{};
    ws.ws_row = static_cast<unsigned short>(std::clamp<std::int64_t>(size.rows, 1, 65535));
    ws.ws_col = static_cast<unsigned short>(std::clamp<std::int64_t>(size.columns, 1, 65535));
    return ws;
}

// C strings made before the fork, so the child allocates nothing.
struct CStringList {
    std::vector<QByteArray> storage;
    // Points into `storage`, so it is valid only while this list lives and `storage` stays
    // unchanged.
    std::vector<char*> pointers;
    explicit CStringList(const QStringList& strings) {
        storage.reserve(static_cast<std::size_t>(strings.size()));
        for (const QString& s : strings) {
            storage.push_back(s.toLocal8Bit());
        }
        // A second pass, once `storage` is complete: data() gives each array a buffer of its own,
        // whose address then stays put.
        for (QByteArray& s : storage) {
            pointers.push_back(s.data());
        }
        // execve() finds the end of both its lists by a null pointer.
        pointers.push_back(nullptr);
    }
};

// The isFile() test matters because a directory can carry the execute bit too.
bool isExecutable(const QString& path) {
    return !path.isEmpty() && QFileInfo(path).isFile() && QFileInfo(path).isExecutable();
}

}  // namespace

PTYError PTYError::unableToCreatePseudoTerminal(int error) {
    return PTYError(QStringLiteral("Could not create a pseudo terminal. errno=%1").arg(error));
}

PTYError PTYError::unableToLaunch(const QString& message) {
    return PTYError(message);
}

PlinketProcessSpec PlinketProcessSpec::loginShell() {
    PlinketProcessSpec spec;
    QString accountShell;
    QString accountHome;
    // Backs the strings that `entry` points to, so they are copied into QStrings while it is in
    // scope.
    std::vector<char> buffer(16384);
    passwd entry{};
    passwd* found = nullptr;
    // A user without an account entry gives 0 with `found` still null, so both are checked.
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found != nullptr) {
        accountShell = QString::fromLocal8Bit(found->pw_shell ? found->pw_shell : "");
        accountHome = QString::fromLocal8Bit(found->pw_dir ? found->pw_dir : "");
    }
    const QString environmentShell = qEnvironmentVariable("SHELL");
    if (isExecutable(accountShell)) {
        spec.executablePath = accountShell;
    } else if (isExecutable(environmentShell)) {
        spec.executablePath = environmentShell;
    } else {
        spec.executablePath = QStringLiteral("/bin/sh");
    }
    spec.arguments = {QStringLiteral("-l")};
    const QString home = qEnvironmentVariable("HOME");
    spec.workingDirectory = !home.isEmpty() ? home : !accountHome.isEmpty() ? accountHome : QDir::homePath();
    return spec;
}

// Builds the result in layers, later ones replacing earlier ones: inherited values, the terminal's
// own, then the overrides. An inherited TERM=dumb becomes xterm-256color, unless an override says
// vt100. The map's order makes the result sorted.
QStringList PlinketLocalPTYProcess::childEnvironment(const std::map<QString, QString>& inherited,
                                                     const std::map<QString, QString>& overrides) {
    std::map<QString, QString> environment = inherited;
    // Fills a gap only: an inherited PATH is kept as it is.
    environment.try_emplace(QStringLiteral("PATH"), kDefaultPath);
    environment[QStringLiteral("TERM")] = QStringLiteral("xterm-256color");
    environment[QStringLiteral("COLORTERM")] = QStringLiteral("truecolor");
    environment[QStringLiteral("TERM_PROGRAM")] = QStringLiteral("Brimvale");
    for (const auto& [name, value] : overrides) {
        environment[name] = value;
    }
    // Checked after the overrides so that a locale set there counts as well. Any one of the three
    // names, even with an empty value, keeps the fallback out.
    if (!environment.contains(QStringLiteral("LC_ALL")) && !environment.contains(QStringLiteral("LC_CTYPE")) &&
        !environment.contains(QStringLiteral("LANG"))) {
        environment[QStringLiteral("LANG")] = QStringLiteral("C.UTF-8");
    }
    QStringList list;
    for (const auto& [name, value] : environment) {
        list << name + u'=' + value;
    }
    return list;
}

// The state of one child, owned by the I/O thread: every member below is touched there only.
// It keeps itself alive while a child runs, so the exit is reaped and reported even after the
// owner let go.
class PlinketLocalPTYProcess::Core : public std::enable_shared_from_this<Core> {
public:
    std::function<void(const QByteArray&)> onOutput;
    std::function<void(int)> onExit;

    void start(const PlinketProcessSpec& spec, Size size);
    void write(const QByteArray& bytes);
    void resize(Size size);
    void beginStop();
    void addStopWaiter(std::function<void()> waiter);
    void consumed(qsizetype bytes);

private:
    // `final` lifts the read-ahead limit for the last read before an exit is reported.
    void drain(bool final = false);
    void flush();
    void closeInputOutput();
    void reap();

    int master_ = -1;
    // 0 while there is no child. It returns to 0 only in reap(), so a child that is being stopped
    // still counts as running.
    pid_t child_ = 0;
    int pidfd_ = -1;
    std::unique_ptr<QSocketNotifier> readNotifier_;
    std::unique_ptr<QSocketNotifier> writeNotifier_;
    std::unique_ptr<QSocketNotifier> exitNotifier_;
    // Queued input, whose first `inputOffset_` bytes are already written; moving the offset spares
    // shifting the rest after each partial write.
    QByteArray pendingInput_;
    qsizetype inputOffset_ = 0;
    qsizetype unconsumed_ = 0;
    // Kept apart from `readClosed_`: a paused reader is switched on again by consumed(), one whose
    // terminal has closed must stay off.
    bool readPaused_ = false;
    bool readClosed_ = false;
    bool stopping_ = false;
    std::vector<std::function<void()>> stopWaiters_;
    // A deliberate reference to itself, set by start() and dropped at the end of reap().
    std::shared_ptr<Core> keepAlive_;
};

void PlinketLocalPTYProcess::Core::start(const PlinketProcessSpec& spec, Size size) {
    if (child_ != 0) {
        throw PTYError::unableToLaunch(QStringLiteral("The terminal process is already running."));
    }
    std::map<QString, QString> inherited;
    const auto system = QProcessEnvironment::systemEnvironment();
    for (const QString& name : system.keys()) {
        inherited[name] = system.value(name);
    }
    const CStringList arguments(QStringList{spec.executablePath} + spec.arguments);
    const CStringList environment(childEnvironment(inherited, spec.environment));
    const QByteArray directory = spec.workingDirectory.toLocal8Bit();
    const QByteArray program = spec.executablePath.toLocal8Bit();
    winsize ws = windowSize(size);

    // Closes in the child at its exec or exit. Until then the child may still be taking the
    // terminal as its own, and a stop that hung the terminal up then would make that fail and
    // end the child with a plain 1 rather than the hang-up's code.
    int started[2] = {-1, -1};
    if (pipe2(started, O_CLOEXEC) != 0) {
        throw PTYError::unableToLaunch(QString::fromLocal8Bit(strerror(errno)));
    }
    int master = -1;
    // The child gets the terminal as its input, output and error, with the size already set, so
    // its first size query is answered correctly.
    const pid_t pid = forkpty(&master, nullptr, nullptr, &ws);
    if (pid == 0) {
        // The child: async-signal-safe calls only. This process ignores SIGPIPE and blocks
        // signals on some threads, and its other descriptors belong to other subsystems.
        struct sigaction standard {};
        standard.sa_handler = SIG_DFL;
        // Ignored signals stay ignored across exec, so each is put back to its default. The calls
        // for SIGKILL and SIGSTOP fail, which does no harm as those cannot be changed.
        for (int signal = 1; signal < NSIG; ++signal) {
            sigaction(signal, &standard, nullptr);
        }
        // The signal mask survives exec as well.
        sigset_t none;
        sigemptyset(&none);
        sigprocmask(SIG_SETMASK, &none, nullptr);
        // Parks the pipe's write end at 3 so that one call can close everything from 4 up. dup2()
        // clears close-on-exec on the copy, hence the fcntl() that follows; without it the parent
        // would wait until the program itself ended.
        if (started[1] != 3) {
            dup2(started[1], 3);
        }
        fcntl(3, F_SETFD, FD_CLOEXEC);
        close_range(4, ~0u, 0);
        // Descriptor 2 is the terminal by now, so the message reaches the owner as ordinary
        // output, followed by exit code 1.
        if (chdir(directory.constData()) != 0) {
            (void)!::write(2, kDirectoryMessage, sizeof kDirectoryMessage - 1);
            _exit(1);
        }
        // Returns only on failure. _exit() then ends the child without running exit handlers
        // copied from the parent.
        execve(program.constData(), arguments.pointers.data(), environment.pointers.data());
        (void)!::write(2, kExecMessage, sizeof kExecMessage - 1);
        _exit(127);
    }
    // Saved before close() can overwrite errno. The parent's write end has to be closed as well,
    // or the read below would never see the end of the pipe.
    const int forkError = errno;
    ::close(started[1]);
    if (pid < 0) {
        ::close(started[0]);
        throw PTYError::unableToCreatePseudoTerminal(forkError);
    }
    char ignored = 0;
    // Nobody writes to the pipe: read() returns 0 once the child's end closes, and is repeated
    // only when a signal interrupts it.
    while (::read(started[0], &ignored, 1) < 0 && errno == EINTR) {
    }
    ::close(started[0]);
    // Core can be started again after a reap, so what the previous child left in the counters and
    // flags is reset here.
    master_ = master;
    child_ = pid;
    stopping_ = false;
    unconsumed_ = 0;
    readPaused_ = false;
    readClosed_ = false;
    // A copy of the master inherited by another program would keep the terminal open after this
    // one closes it.
    fcntl(master_, F_SETFD, FD_CLOEXEC);
    // drain() reads until nothing is left, which on a blocking descriptor would stall the whole
    // I/O thread.
    if (const int flags = fcntl(master_, F_GETFL); flags >= 0) {
        fcntl(master_, F_SETFL, flags | O_NONBLOCK);
    }
    keepAlive_ = shared_from_this();
    // The notifiers belong to Core, so their handlers hold it weakly; lock() then keeps it alive
    // for the length of one call, even when reap() drops `keepAlive_`.
    const std::weak_ptr<Core> weak = weak_from_this();

    readNotifier_ = std::make_unique<QSocketNotifier>(master_, QSocketNotifier::Read);
    QObject::connect(readNotifier_.get(), &QSocketNotifier::activated, [weak] {
        if (auto self = weak.lock()) {
            self->drain();
        }
    });
    writeNotifier_ = std::make_unique<QSocketNotifier>(master_, QSocketNotifier::Write);
    // A terminal is writable nearly all the time, so the notifier is on only while input is
    // queued; otherwise it would fire without pause.
    writeNotifier_->setEnabled(false);
    QObject::connect(writeNotifier_.get(), &QSocketNotifier::activated, [weak] {
        if (auto self = weak.lock()) {
            self->flush();
        }
    });
    // A pidfd turns readable when its process ends, so the event loop can watch for the exit
    // without a SIGCHLD handler.
    pidfd_ = static_cast<int>(syscall(SYS_pidfd_open, pid, 0));
    if (pidfd_ >= 0) {
        fcntl(pidfd_, F_SETFD, FD_CLOEXEC);
        exitNotifier_ = std::make_unique<QSocketNotifier>(pidfd_, QSocketNotifier::Read);
        QObject::connect(exitNotifier_.get(), &QSocketNotifier::activated, [weak] {
            if (auto self = weak.lock()) {
                self->reap();
            }
        });
    }
}

// Collects up to a batch and hands it over in one call. The limits are tested before each read, so
// the last read can pass them: with 65535 bytes unconsumed, one more read of 4096 brings the total
// to 69631.
void PlinketLocalPTYProcess::Core::drain(bool final) {
    if (master_ < 0) {
        return;
    }
    QByteArray batch;
    char buffer[kReadSize];
    while (batch.size() < kBatchSize && (final || unconsumed_ + batch.size() < kReadAhead)) {
        const ssize_t count = ::read(master_, buffer, sizeof buffer);
        if (count > 0) {
            batch.append(buffer, count);
            continue;
        }
        if (count < 0 && errno == EINTR) {
            continue;
        }
        if (count == 0 || (errno != EAGAIN && errno != EWOULDBLOCK)) {
            // The other side is closed (EIO once the child is gone): the exit notifier takes
            // over, and a level-triggered notifier would only spin until then.
            readClosed_ = true;
            if (readNotifier_) {
                readNotifier_->setEnabled(false);
            }
        }
        break;
    }
    // Charged before `onOutput` runs, so the owner's report can only follow the charge.
    unconsumed_ += batch.size();
    // A closed reader is not marked as paused, or consumed() would switch it on again and it would
    // spin.
    if (unconsumed_ >= kReadAhead && !readClosed_ && readNotifier_) {
        readPaused_ = true;
        readNotifier_->setEnabled(false);
    }
    if (!batch.isEmpty() && onOutput) {
        onOutput(batch);
    }
}

void PlinketLocalPTYProcess::Core::consumed(qsizetype bytes) {
    // A late report for an earlier child can arrive after start() has zeroed the count; the floor
    // keeps it from going negative.
    unconsumed_ = std::max<qsizetype>(0, unconsumed_ - bytes);
    if (readPaused_ && unconsumed_ < kReadAhead && readNotifier_) {
        readPaused_ = false;
        readNotifier_->setEnabled(true);
    }
}

void PlinketLocalPTYProcess::Core::write(const QByteArray& bytes) {
    // The notifier exists only while the terminal is open, so input before a start or after a stop
    // is dropped here.
    if (!writeNotifier_) {
        return;
    }
    // flush() clears the queue once everything is sent, so a queue with bytes in it means the
    // notifier is already on.
    const bool wasEmpty = pendingInput_.isEmpty();
    // Drops the sent part once it is more than half: with 100 bytes queued and 60 sent, 40 remain
    // and the offset returns to 0.
    if (inputOffset_ > pendingInput_.size() / 2) {
        pendingInput_.remove(0, inputOffset_);
        inputOffset_ = 0;
    }
    pendingInput_.append(bytes);
    if (wasEmpty) {
        writeNotifier_->setEnabled(true);
    }
}

// Sends at most one chunk per activation, so reads and exits get their turn in between. 40000
// bytes take at least three: 16384, 16384 and 7232.
void PlinketLocalPTYProcess::Core::flush() {
    if (!writeNotifier_ || pendingInput_.isEmpty()) {
        return;
    }
    const qsizetype length = std::min<qsizetype>(kWriteChunk, pendingInput_.size() - inputOffset_);
    const ssize_t written = ::write(master_, pendingInput_.constData() + inputOffset_, static_cast<std::size_t>(length));
    if (written > 0) {
        inputOffset_ += written;
        if (inputOffset_ >= pendingInput_.size()) {
            pendingInput_.clear();
            inputOffset_ = 0;
            writeNotifier_->setEnabled(false);
        }
        return;
    }
    // After a passing error the bytes stay queued and the notifier fires again. With any other
    // error the terminal is unusable, so the child is stopped.
    if (written < 0 && errno != EINTR && errno != EAGAIN && errno != EWOULDBLOCK) {
        beginStop();
    }
}

void PlinketLocalPTYProcess::Core::resize(Size size) {
    if (master_ < 0) {
        return;
    }
    const winsize ws = windowSize(size);
    ioctl(master_, TIOCSWINSZ, &ws);
}

// The notifiers go before the descriptor, so that none watches a closed or reused number. A second
// call, as when reap() follows beginStop(), finds nothing left to close.
void PlinketLocalPTYProcess::Core::closeInputOutput() {
    readNotifier_.reset();
    writeNotifier_.reset();
    if (master_ >= 0) {
        ::close(master_);
        master_ = -1;
    }
    pendingInput_.clear();
    inputOffset_ = 0;
}

void PlinketLocalPTYProcess::Core::beginStop() {
    // A repeated stop changes nothing and does not add another timer.
    if (child_ < 1 || stopping_) {
        return;
    }
    stopping_ = true;
    // Closing the master hangs the terminal up. With the read notifier gone, reap() also skips its
    // last drain.
    closeInputOutput();
    ::kill(child_, SIGHUP);
    const pid_t pid = child_;
    QTimer::singleShot(1000, TerminalIOThread::context(), [self = shared_from_this(), pid] {
        // After a reap `child_` is 0 or another process, so the kill cannot hit a pid the system
        // has given out again.
        if (self->stopping_ && self->child_ == pid) {
            ::kill(pid, SIGKILL);
        }
    });
}

// Several waiters share one stop: each joins the list, and only the first call sends the hang-up.
void PlinketLocalPTYProcess::Core::addStopWaiter(std::function<void()> waiter) {
    if (child_ < 1) {
        waiter();
        return;
    }
    stopWaiters_.push_back(std::move(waiter));
    beginStop();
}

void PlinketLocalPTYProcess::Core::reap() {
    // What the child printed last comes before its exit.
    if (readNotifier_) {
        drain(true);
    }
    int status = 0;
    pid_t result = 0;
    do {
        // WNOHANG keeps the I/O thread from blocking if the child cannot be collected yet.
        result = waitpid(child_, &status, WNOHANG);
    } while (result < 0 && errno == EINTR);
    if (result == 0) {
        return;  // not yet: the notifier fires again
    }
    int code = 1;
    if (result == child_) {
        // Follows the shell's convention: exit 3 gives 3, SIGHUP (1) gives 129 and SIGKILL (9)
        // gives 137. If waitpid() fails, the code stays 1.
        code = WIFEXITED(status) ? WEXITSTATUS(status) : WIFSIGNALED(status) ? 128 + WTERMSIG(status) : 1;
    }
    closeInputOutput();
    exitNotifier_.reset();
    if (pidfd_ >= 0) {
        ::close(pidfd_);
        pidfd_ = -1;
    }
    // Cleared before the callbacks, so a waiter added from one of them runs at once.
    child_ = 0;
    stopping_ = false;
    if (onExit) {
        onExit(code);
    }
    // Emptied before the loop, so a waiter that adds another does not change the list being
    // walked.
    auto waiters = std::exchange(stopWaiters_, {});
    for (auto& waiter : waiters) {
        waiter();
    }
    // Comes last because it may drop the last lasting reference; the handler that called reap()
    // still holds one until it returns.
    keepAlive_.reset();
}

PlinketLocalPTYProcess::PlinketLocalPTYProcess() : core_(std::make_shared<Core>()) {}

PlinketLocalPTYProcess::~PlinketLocalPTYProcess() = default;

void PlinketLocalPTYProcess::start(const PlinketProcessSpec& spec, Size size) {
    // Core works with copies, so a callback changed later takes effect only at the next start().
    core_->onOutput = onOutput;
    core_->onExit = onExit;
    // Carries an exception from the I/O thread to the caller. Capturing by reference works because
    // runAndWait() does not return before the work is done.
    std::exception_ptr failure;
    TerminalIOThread::runAndWait([&] {
        try {
            core_->start(spec, size);
        } catch (...) {
            failure = std::current_exception();
        }
    });
    if (failure) {
        std::rethrow_exception(failure);
    }
}

void PlinketLocalPTYProcess::write(const QByteArray& bytes) {
    if (bytes.isEmpty()) {
        return;
    }
    // Held weakly: input still waiting when Core is gone is dropped.
    TerminalIOThread::post([weak = std::weak_ptr<Core>(core_), bytes] {
        if (auto core = weak.lock()) {
            core->write(bytes);
        }
    });
}

void PlinketLocalPTYProcess::resize(Size size) {
    TerminalIOThread::post([weak = std::weak_ptr<Core>(core_), size] {
        if (auto core = weak.lock()) {
            core->resize(size);
        }
    });
}

// The function holds Core weakly because owners may store it in `onOutput`, which Core copies; a
// strong reference would make Core own itself.
std::function<void(qsizetype)> PlinketLocalPTYProcess::outputConsumer() const {
    return [weak = std::weak_ptr<Core>(core_)](qsizetype bytes) {
        TerminalIOThread::post([weak, bytes] {
            if (auto core = weak.lock()) {
                core->consumed(bytes);
            }
        });
    };
}

void PlinketLocalPTYProcess::terminate() {
    // A strong reference, so Core is still there for the stop when the owner lets go right after
    // this call.
    TerminalIOThread::post([core = core_] { core->beginStop(); });
}

namespace {

// Carries the end of a stop from the I/O thread to the thread awaiting it.
class StopSignal : public QObject {
    Q_OBJECT
Q_SIGNALS:
    void reaped();
};

}  // namespace

QCoro::Task<> PlinketLocalPTYProcess::stopAndWait() {
    auto signal = std::make_unique<StopSignal>();
    // The signal object lives in the coroutine's frame. If that is destroyed early, the pointer
    // turns null and the late notice is dropped.
    QPointer<StopSignal> target = signal.get();
    TerminalIOThread::post([core = core_, target] {
        core->addStopWaiter([target] {
            // Queued to the main thread, so even a waiter that runs at once cannot emit before the
            // coroutine below, running on that thread, has begun to await.
            QMetaObject::invokeMethod(
                QCoreApplication::instance(),
                [target] {
                    if (target) {
                        Q_EMIT target->reaped();
                    }
                },
                Qt::QueuedConnection);
        });
    });
    co_await qCoro(signal.get(), &StopSignal::reaped);
}

}  // namespace brimvale

#include "local_pty_process.moc"
