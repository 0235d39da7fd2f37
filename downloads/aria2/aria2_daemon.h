#pragma once

#include "core/cancellation_token.h"
#include "downloads/aria2/aria2_rpc_client.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <mutex>
#include <optional>

#include <qcoro/qcorotask.h>

namespace brimvale {

class DownloadHelperProcess;

// One aria2c process with its JSON-RPC interface on 127.0.0.1 at a free port, guarded by a fresh
// token, and its last 10 output lines. The token never appears on the command line (every local
// user can read /proc/<pid>/cmdline): it goes to a 0600 configuration file in a private folder
// named by --conf-path, removed once the daemon answers. aria2c quits by itself when this process
// ends (--stop-with-process). Started once; lives on the thread that starts it.
class Aria2Daemon {
public:
    Aria2Daemon(QString executable, std::shared_ptr<HttpClient> client);
    ~Aria2Daemon();
    Aria2Daemon(const Aria2Daemon&) = delete;
    Aria2Daemon& operator=(const Aria2Daemon&) = delete;

    // The client once the daemon answers "aria2.getVersion". Throws Aria2Error::notRunning with
    // the last output lines (the process stopped first) when it exits, cannot be launched or
    // does not answer within `timeout` seconds; CancellationError when `cancel` fires (the
    // process then stays until stop()).
    QCoro::Task<Aria2RPCClient> start(QString directory, int maxConcurrentDownloads, double timeout,
                                      CancellationToken cancel = {});
    bool isRunning() const;
    // SIGTERM, then SIGKILL after `grace` seconds; blocks for at most that long.
    void stop(double grace);
    QStringList lastOutput() const;
    // The process id, 0 before the start and after stop().
    pid_t processId() const;

    // The aria2c arguments, with the configuration file in place of the token.
    static QStringList arguments(int port, const QString& configurationFile, const QString& directory,
                                 int maxConcurrentDownloads, qint64 ownPid);
    static std::optional<int> freeLoopbackPort();

private:
    struct Output;
    struct Running;
    QCoro::Task<> fail(std::shared_ptr<Running> running);

    QString executable_;
    std::shared_ptr<HttpClient> client_;
    mutable std::mutex lock_;
    std::shared_ptr<Running> running_;
    std::shared_ptr<Output> output_;
};

}  // namespace brimvale
