/*
 * Runs a tool on the calling thread's event loop and lets other threads stop it. run() launches
 * the child under a lock, publishes its pid, identity and pointer in the shared state, and then
 * waits while the output passes through line splitters to the handler. terminate() and interrupt()
 * set the stopping flag and copy pid and identity under that same lock, then send signals after
 * releasing it. A stop therefore either comes before the launch, which run() then refuses, or
 * finds a started child.
 */
#include "downloads/tools/download_helper_process.h"

#include "core/atomic_file.h"
#include "core/error.h"
#include "downloads/errors/download_error.h"
#include "downloads/tools/helper_line_splitter.h"
#include "downloads/tools/process_identity.h"
#include "platform/process/child_process.h"

#include <QFile>
#include <QFileInfo>
#include <QProcessEnvironment>
#include <QScopeGuard>
#include <QThread>

#include <algorithm>
#include <chrono>
#include <mutex>
#include <thread>

#include <signal.h>

namespace brimvale {

// What the stop operations share with the run, also from other threads and after the object
// is gone (the escalation holds it weakly).
struct DownloadHelperProcess::Shared {
    // Guards the fields below. run() reads identity once without it, which works because run() is
    // also the only writer of that field.
    mutable std::mutex lock;
    bool stopping = false;
    bool started = false;
    pid_t pid = 0;
    // Empty before the launch and when no identity could be read; running() is then false and no
    // pid file is written.
    QString identity;
    // The child while the run waits for it, and the run's thread, the only one that may
    // touch it.
    ChildProcess* child = nullptr;
    QThread* runThread = nullptr;

    // Takes the lock itself, and std::mutex is not recursive, so it must not be called with the
    // lock held.
    bool running() const {
        const std::lock_guard guard(lock);
        return started && !identity.isEmpty() && hasProcessIdentity(pid, identity);
    }
};

namespace {

// SIGKILL has gone out by then, so this only bounds a child stuck in the kernel.
constexpr std::chrono::milliseconds kReapTimeout{5000};

void sleepSeconds(double seconds) {
    std::this_thread::sleep_for(std::chrono::milliseconds(qint64(seconds * 1000)));
}

}  // namespace

DownloadHelperProcess::DownloadHelperProcess(QString executable, QStringList arguments,
                                             QMap<QString, QString> environment,
                                             std::optional<QString> currentDirectory, std::optional<QString> pidFile)
    : shared_(std::make_shared<Shared>()),
      executable_(std::move(executable)),
      arguments_(std::move(arguments)),
      environment_(std::move(environment)),
      currentDirectory_(std::move(currentDirectory)),
      pidFile_(std::move(pidFile)) {}

DownloadHelperProcess::~DownloadHelperProcess() = default;

bool DownloadHelperProcess::isStopping() const {
    const std::lock_guard guard(shared_->lock);
    return shared_->stopping;
}

// Stays set after the child has ended, so a pid other than 0 does not mean that the child still
// runs.
pid_t DownloadHelperProcess::processId() const {
    const std::lock_guard guard(shared_->lock);
    return shared_->pid;
}

bool DownloadHelperProcess::isRunning() const {
    return shared_->running();
}

// A QCoro task runs at once up to its first suspension, so the launch, and an error from it,
// happen within this call. The object must outlive the run, because the cancel callback and the
// code after the wait use its members. It serves one run: stopping and started are not reset.
QCoro::Task<int> DownloadHelperProcess::run(LineHandler onLine, CancellationToken cancel) {
    ChildProcess::Options options;
    options.program = executable_;
    options.arguments = arguments_;
    // Starts empty, not from the system environment: only the caller's map is put in.
    QProcessEnvironment environment;
    for (auto it = environment_.begin(); it != environment_.end(); ++it) {
        environment.insert(it.key(), it.value());
    }
    options.environment = environment;
    options.workingDirectory = currentDirectory_.value_or(QString());
    // Lines are handed on as they come; nothing needs keeping.
    options.outputLimit = 0;
    options.errorOutputLimit = 0;
    auto child = std::make_unique<ChildProcess>(options);

    {
        // Held across the check and the launch. Otherwise terminate() could run between the two,
        // see started still false and return, and the child would start after the stop.
        const std::lock_guard guard(shared_->lock);
        if (shared_->stopping) {
            throw CancellationError();
        }
        try {
            child->start();
        } catch (const Error& e) {
            const QString name = executable_.isEmpty() ? QStringLiteral("helper") : QFileInfo(executable_).fileName();
            throw DownloadError::tool(QStringLiteral("Could not start ") + name + QStringLiteral(": ") + e.message());
        }
        shared_->started = true;
        shared_->pid = child->processId();
        // Read straight after the start, so that it describes this child and not a later process
        // that was given the same pid.
        shared_->identity = processIdentity(shared_->pid).value_or(QString());
        shared_->child = child.get();
        shared_->runThread = QThread::currentThread();
    }
    // Also when the frame goes without resuming, terminate() must not reach a child that is gone.
    const auto forgetChild = qScopeGuard([shared = shared_] {
        // The guard is declared after child and so runs before the child is deleted. It holds the
        // shared state itself, as `this` may be gone when the frame is destroyed.
        const std::lock_guard guard(shared->lock);
        shared->child = nullptr;
    });
    if (pidFile_ && !shared_->identity.isEmpty()) {
        try {
            AtomicFile::write(*pidFile_, shared_->identity.toUtf8(), AtomicFile::kOwnerOnly);
        } catch (const Error&) {
            // Without the file a crash leaves the tool for the user to end; the run goes on.
        }
    }

    // One splitter for each stream, so that half a line of one is not joined to text of the other.
    // They are shared with the handlers below because finish() must later see what those left
    // pending.
    auto standardOutput = std::make_shared<HelperLineSplitter>();
    auto standardError = std::make_shared<HelperLineSplitter>();
    QObject::connect(child.get(), &ChildProcess::outputReceived, child.get(), [onLine, standardOutput](const QByteArray& chunk) {
        for (const QString& line : standardOutput->feed(chunk)) {
            onLine(line, false);
        }
    });
    QObject::connect(child.get(), &ChildProcess::errorOutputReceived, child.get(), [onLine, standardError](const QByteArray& chunk) {
        for (const QString& line : standardError->feed(chunk)) {
            onLine(line, true);
        }
    });
    // Registered after the launch, since interrupt() needs the published pid and identity to send
    // anything.
    const CancellationRegistration onCancel = cancel.onCancel([this] { interrupt(3); });

    QCoro::Task<ChildProcess::Result> waiting = child->run();
    const ChildProcess::Result result = co_await waiting;
    // Hands on a last line without a line end, such as "c" in "b\nc".
    for (const QString& line : standardOutput->finish()) {
        onLine(line, false);
    }
    for (const QString& line : standardError->finish()) {
        onLine(line, true);
    }
    if (pidFile_) {
        // Comes after the last lines, so a handler can still read the file during each call.
        QFile::remove(*pidFile_);
    }
    const int status = result.exitCode;
    co_return status;
}

void DownloadHelperProcess::terminate(int signal, double grace) {
    pid_t pid = 0;
    QString identity;
    {
        const std::lock_guard guard(shared_->lock);
        shared_->stopping = true;
        if (!shared_->started) {
            // Nothing to signal yet; the flag set above makes a later run() throw before it
            // launches.
            return;
        }
        pid = shared_->pid;
        identity = shared_->identity;
    }
    // The lock must be free here, as running() takes it on each turn of the loop below. When the
    // signal was not sent, both the wait and SIGKILL are skipped.
    if (signalIfSame(pid, identity, signal)) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(qint64(grace * 1000));
        while (shared_->running() && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        signalIfSame(pid, identity, SIGKILL);
    }
    // On the run's own thread the run ends here, not at the event loop's next turn: a stop at
    // quit or at a test's end would otherwise leave it waiting for ever.
    ChildProcess* child = nullptr;
    {
        const std::lock_guard guard(shared_->lock);
        if (shared_->runThread == QThread::currentThread()) {
            child = shared_->child;
        }
    }
    // Called without the lock: this lets run() go on to its end right here, and its guard takes
    // the lock to clear the child pointer.
    if (child) {
        child->finishNow(kReapTimeout);
    }
}

void DownloadHelperProcess::interrupt(double grace) {
    pid_t pid = 0;
    QString identity;
    {
        const std::lock_guard guard(shared_->lock);
        shared_->stopping = true;
        if (!shared_->started) {
            return;
        }
        pid = shared_->pid;
        identity = shared_->identity;
    }
    if (!signalIfSame(pid, identity, SIGINT)) {
        return;
    }
    // The thread works on copies and a weak pointer, never on `this`, so it can outlast the
    // object.
    const std::weak_ptr<Shared> weak = shared_;
    std::thread([weak, pid, identity, grace] {
        // With a grace of 0.2, SIGTERM follows 200 ms after SIGINT and SIGKILL 400 ms after it.
        for (const int signal : {SIGTERM, SIGKILL}) {
            sleepSeconds(grace);
            const std::shared_ptr<Shared> shared = weak.lock();
            // The object and the run's guard keep the state alive; once both are gone, the
            // escalation ends here.
            if (!shared || !shared->running()) {
                return;
            }
            signalIfSame(pid, identity, signal);
        }
    }).detach();
}

namespace {

// The kernel separates the arguments with NUL bytes, so the text has to lie within one argument:
// for "sleep 30", "30" matches but "sleep 30" does not. A process whose file cannot be opened
// counts as no match.
bool commandLineContains(pid_t pid, const QString& text) {
    QFile file(QStringLiteral("/proc/%1/cmdline").arg(pid));
    if (!file.open(QIODevice::ReadOnly)) {
        return false;
    }
    const QList<QByteArray> arguments = file.readAll().split('\0');
    const QByteArray wanted = text.toUtf8();
    return std::any_of(arguments.begin(), arguments.end(),
                       [&](const QByteArray& argument) { return argument.contains(wanted); });
}

}  // namespace

void DownloadHelperProcess::stopStaleProcess(const QString& pidFile, double grace,
                                             const std::optional<QString>& commandLineHolds) {
    QFile file(pidFile);
    if (file.open(QIODevice::ReadOnly)) {
        // The file holds an identity whose first word is the pid: "42 1700000000 250000" gives 42,
        // and the whole text is then compared with the live process. The read is capped, whatever
        // the size of the file.
        const QString recorded = QString::fromUtf8(file.read(4096)).trimmed();
        file.close();
        const QStringList words = recorded.split(u' ', Qt::SkipEmptyParts);
        bool ok = false;
        const int pid = words.isEmpty() ? 0 : words.first().toInt(&ok, 10);
        // The pid must be above 0, because kill() takes 0 and negative numbers as process groups.
        if (ok && pid > 0 && hasProcessIdentity(pid, recorded) &&
            (!commandLineHolds || commandLineContains(pid, *commandLineHolds))) {
            signalIfSame(pid, recorded, SIGTERM);
            const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(qint64(grace * 1000));
            // Polls because the process need not be a child of this one and so cannot simply be
            // waited for.
            while (hasProcessIdentity(pid, recorded) && std::chrono::steady_clock::now() < deadline) {
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
            }
            signalIfSame(pid, recorded, SIGKILL);
        }
    }
    // Reached on every path, also when the file was unreadable or named another process.
    QFile::remove(pidFile);
}

}  // namespace brimvale
