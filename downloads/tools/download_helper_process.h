#pragma once

#include "core/cancellation_token.h"

#include <QMap>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

#include <qcoro/qcorotask.h>

namespace brimvale {

// One run of a helper tool (yt-dlp, aria2c, ffmpeg, or the container tool) as a supervised
// child in a process group of its own (platform/process ChildProcess): its output delivered line
// by line, its identity recorded in an optional pid file while it runs, and stops that escalate
// from a polite signal to SIGKILL. Free of queue state.
//
// run() lives on the calling thread's event loop; terminate(), interrupt() and the state reads
// may come from any thread. Every signal goes to the child's process group first (its pid
// alone when that fails), and only while the pid still names the process that was started.
class DownloadHelperProcess {
public:
    // Called with a line and whether it came from standard error, on run()'s thread.
    using LineHandler = std::function<void(const QString& line, bool fromStandardError)>;

    DownloadHelperProcess(QString executable, QStringList arguments, QMap<QString, QString> environment,
                          std::optional<QString> currentDirectory = std::nullopt,
                          std::optional<QString> pidFile = std::nullopt);
    ~DownloadHelperProcess();
    DownloadHelperProcess(const DownloadHelperProcess&) = delete;
    DownloadHelperProcess& operator=(const DownloadHelperProcess&) = delete;

    // The exit status (the signal number when a signal ended the child). Throws
    // CancellationError when a stop came before the launch, DownloadError::tool
    // "Could not start <name>: <reason>" when the launch fails. Cancelling `cancel` starts
    // interrupt(3 s); the run still returns the child's status.
    QCoro::Task<int> run(LineHandler onLine, CancellationToken cancel = {});

    // Sends `signal`, waits up to `grace` seconds for the child to go, then SIGKILL. Blocks the
    // calling thread. Called on run()'s thread, the run has ended (its last lines handed on,
    // its awaiter resumed) when this returns, whether or not the event loop turns again.
    // Before the launch: the later run() launches nothing.
    void terminate(int signal, double grace);
    // SIGINT now, SIGTERM after `grace` seconds, SIGKILL after twice that, each only while the
    // child still runs. Returns at once.
    void interrupt(double grace);

    bool isStopping() const;
    // 0 before the launch.
    pid_t processId() const;
    bool isRunning() const;

    // Stops the process a pid file names if it is still that process (SIGTERM, then SIGKILL
    // after `grace` seconds), then deletes the file. Blocks for at most about `grace`. With
    // `commandLineHolds`, a process is signalled only when one of its command-line arguments
    // contains that text: a pid file someone else wrote into a shared folder cannot stop an
    // unrelated process.
    static void stopStaleProcess(const QString& pidFile, double grace,
                                 const std::optional<QString>& commandLineHolds = std::nullopt);

private:
    struct Shared;
    std::shared_ptr<Shared> shared_;
    QString executable_;
    QStringList arguments_;
    QMap<QString, QString> environment_;
    std::optional<QString> currentDirectory_;
    std::optional<QString> pidFile_;
};

}  // namespace brimvale
