#pragma once

#include <QByteArray>
#include <QObject>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <sys/types.h>

#include <chrono>
#include <coroutine>
#include <memory>
#include <optional>
#include <vector>

#include <qcoro/qcorotask.h>

namespace brimvale {

// A child process started from an explicit program and argument list (never through a shell)
// with exactly the environment the caller gives, in a process group of its own so that
// stopping it reaches everything it started.
//
// The child starts with every signal at its default action and nothing blocked, whatever this
// process ignores or blocks (an ignored SIGPIPE would otherwise survive exec), and with its
// standard input, output and error only, whatever this process left inheritable.
//
// Lives on the thread that creates it, which needs an event loop (the main thread or the
// network thread; a SerialQueue job moves there first). Always a real process: tests run real
// programs, so there is no fake.
class ChildProcess : public QObject {
    Q_OBJECT

public:
    static constexpr qsizetype kDefaultOutputLimit = 16 * 1024 * 1024;

    struct Options {
        // An absolute path, or a bare name looked up in the PATH of `environment` (not of this
        // process).
        QString program;
        QStringList arguments;
        // The child's whole environment. A default-constructed one is empty; pass
        // QProcessEnvironment::systemEnvironment() or InheritFromParent to pass ours on.
        QProcessEnvironment environment;
        // Empty: this process's current directory.
        QString workingDirectory;
        // Standard error joins standard output, which then holds both in the order written.
        bool mergeOutput = false;
        // False: the child reads /dev/null. True: a pipe fed by write() and ended by
        // closeInput(); a child that reads its input waits until it is closed.
        bool writableInput = false;
        // Bytes kept of standard output. Output beyond it is still read (so the child never
        // blocks on a full pipe) and still signalled, but not kept; Result::outputTruncated tells.
        qsizetype outputLimit = kDefaultOutputLimit;
        // The same for standard error; absent: outputLimit.
        std::optional<qsizetype> errorOutputLimit;
        // When not empty, the arguments as exactly these bytes instead of `arguments`: file names
        // that are not UTF-8 do not survive a QString. Last, so callers that fill the options in
        // order keep their places.
        std::vector<QByteArray> byteArguments;
    };

    struct Result {
        // The exit status, or the number of the signal that ended the child when crashed.
        int exitCode = 0;
        bool crashed = false;
        QByteArray standardOutput;
        QByteArray standardError;
        // Bytes of standard output, or of standard error, were dropped at their limit.
        bool outputTruncated = false;
        bool errorOutputTruncated = false;
        // Why writing the input failed (the child closed its end early), or empty.
        QString inputError;
    };

    explicit ChildProcess(Options options, QObject* parent = nullptr);
    // Kills the group of a child still running and reaps it; a pending run() or stop() then
    // ends (run() with CancellationError) before this returns.
    ~ChildProcess() override;

    // Starts the child and returns once it runs the program; does nothing when already
    // started. Throws ProcessError when the program cannot be found or executed or the
    // working directory is missing.
    void start();
    // Starts the child if needed and completes when it has exited.
    QCoro::Task<Result> run();

    bool isRunning() const;
    // Also the id of its process group; 0 before start().
    pid_t processId() const;

    void write(const QByteArray& data);
    // Why writing the input failed so far, or empty (also in Result::inputError).
    QString inputError() const;
    void closeInput();

    // Signal the whole group (SIGTERM, SIGKILL) while the child is running; nothing once it
    // has exited, since its group id may then be reused.
    void terminate();
    void kill();
    // SIGTERM to the group; SIGKILL to the group once the child has exited or after grace,
    // whichever comes first, so members that outlive the child or ignore SIGTERM end too.
    // Completes when the child has exited.
    QCoro::Task<> stop(std::chrono::milliseconds grace);

    // Waits up to `timeout` for the child to exit, then completes the pending run() and stop()
    // before returning instead of from the event loop, so a child stopped where the loop does
    // not turn again (at quit, at a test's end) still ends its waits. True once the child has
    // finished. The resumed waiters may destroy this object: touch it only when the call
    // returned false. Called from a slot of this object's own output signals it only waits,
    // and the completion stays with the event loop.
    bool finishNow(std::chrono::milliseconds timeout);

Q_SIGNALS:
    // Every chunk as read, beyond outputLimit too. Do not destroy the object from a slot;
    // use deleteLater().
    void outputReceived(const QByteArray& chunk);
    void errorOutputReceived(const QByteArray& chunk);
    // After every pending run() has been resumed.
    void finished();

private:
    enum class State { NotStarted, Running, Finished };
    struct ExecImage;

    struct Waiter {
        std::coroutine_handle<> coroutine;
        std::optional<Result>* outcome;
    };
    class FinishedAwaiter;

    void readOutput();
    void readErrorOutput();
    void keep(QByteArray& kept, const QByteArray& chunk, qsizetype limit, bool& truncated);
    void complete();
    void signalGroup(int signal);

    Options options_;
    // The program, arguments and environment as the child execs them, built before the fork.
    std::unique_ptr<ExecImage> execImage_;
    QProcess process_;
    State state_ = State::NotStarted;
    pid_t group_ = 0;
    // Set as soon as QProcess has reaped the child: from then on its group id may be reused.
    bool reaped_ = false;
    int exitCode_ = 0;
    QProcess::ExitStatus exitStatus_ = QProcess::NormalExit;
    Result result_;
    std::vector<Waiter> waiters_;
    // Output signals being delivered: their slots run inside QProcess's own code.
    int notifying_ = 0;
};

}  // namespace brimvale
