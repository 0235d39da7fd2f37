/*
 * Launches aria2c with a private settings file and asks its RPC interface for the version until it
 * answers, exits or runs out of time. A second coroutine gathers the output meanwhile and marks
 * when the process's run has ended. The current run is shared under a lock, so stop() can take it
 * while start() is still waiting. A failed start goes through fail(), which waits for that end
 * mark before the error text is put together.
 */
#include "downloads/aria2/aria2_daemon.h"

#include "core/cancellable_sleep.h"
#include "core/launch.h"
#include "downloads/errors/aria2_error.h"
#include "downloads/tools/download_helper_process.h"
#include "downloads/tools/download_tools.h"
#include "platform/crypto/random_hex_token.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <chrono>
#include <csignal>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace brimvale {

// Held by shared pointer because the output callback keeps it too and may still be called after
// the daemon object is gone. It has a lock of its own, so adding a line never waits for the
// daemon's lock.
struct Aria2Daemon::Output {
    std::mutex lock;
    QStringList lines;

    void append(const QString& line) {
        const std::lock_guard guard(lock);
        lines.append(line);
        while (lines.size() > 10) {
            lines.removeFirst();
        }
    }
    QStringList copy() {
        const std::lock_guard guard(lock);
        return lines;
    }
};

struct Aria2Daemon::Running {
    std::shared_ptr<DownloadHelperProcess> process;
    bool finished = false;  // the run task ended (its thread only)
};

Aria2Daemon::Aria2Daemon(QString executable, std::shared_ptr<HttpClient> client)
    : executable_(std::move(executable)),
      client_(client ? std::move(client) : makeHttpClient()),
      output_(std::make_shared<Output>()) {}

Aria2Daemon::~Aria2Daemon() = default;

// Binding to port 0 lets the kernel choose a free port, and getsockname() reads back which one.
// The socket is closed before returning because aria2c has to bind the port itself. A failure at
// any step gives no port.
std::optional<int> Aria2Daemon::freeLoopbackPort() {
    const int socket = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (socket < 0) {
        return std::nullopt;
    }
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = 0;
    socklen_t length = sizeof address;
    std::optional<int> port;
    if (::bind(socket, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0 &&
        ::getsockname(socket, reinterpret_cast<sockaddr*>(&address), &length) == 0) {
        port = ntohs(address.sin_port);
    }
    ::close(socket);
    return port;
}

QStringList Aria2Daemon::arguments(int port, const QString& configurationFile, const QString& directory,
                                   int maxConcurrentDownloads, qint64 ownPid) {
    // The launcher test reads these by position, with the program name as 0: --conf-path is 4,
    // --dir is 6 and --stop-with-process is 19. An option inserted before them shifts those
    // places.
    return {QStringLiteral("--enable-rpc=true"),
            QStringLiteral("--rpc-listen-all=false"),
            QStringLiteral("--rpc-listen-port=%1").arg(port),
            QStringLiteral("--conf-path=") + configurationFile,
            QStringLiteral("--rpc-max-request-size=64M"),
            QStringLiteral("--dir=") + directory,
            QStringLiteral("--continue=true"),
            QStringLiteral("--auto-file-renaming=true"),
            QStringLiteral("--allow-overwrite=false"),
            QStringLiteral("--max-concurrent-downloads=%1").arg(maxConcurrentDownloads),
            QStringLiteral("--file-allocation=none"),
            QStringLiteral("--auto-save-interval=10"),
            QStringLiteral("--bt-save-metadata=false"),
            QStringLiteral("--follow-torrent=mem"),
            QStringLiteral("--enable-dht=true"),
            QStringLiteral("--summary-interval=0"),
            QStringLiteral("--console-log-level=warn"),
            QStringLiteral("--show-console-readout=false"),
            QStringLiteral("--stop-with-process=%1").arg(ownPid)};
}

bool Aria2Daemon::isRunning() const {
    const std::lock_guard guard(lock_);
    return running_ && running_->process->isRunning();
}

pid_t Aria2Daemon::processId() const {
    const std::lock_guard guard(lock_);
    return running_ ? running_->process->processId() : 0;
}

QStringList Aria2Daemon::lastOutput() const {
    return output_->copy();
}

void Aria2Daemon::stop(double grace) {
    std::shared_ptr<Running> running;
    {
        const std::lock_guard guard(lock_);
        // Taken out under the lock but terminated after it is released, so isRunning() and
        // processId() need not wait out the grace time. A second stop() finds nothing and returns.
        running = std::move(running_);
    }
    if (running) {
        running->process->terminate(SIGTERM, grace);
    }
}

namespace {

QCoro::Task<> collectOutput(std::shared_ptr<DownloadHelperProcess> process, std::function<void(const QString&)> keep,
                            std::function<void()> done) {
    QCoro::Task<int> running = process->run([keep](const QString& line, bool) { keep(line); });
    try {
        co_await running;
    } catch (const Error&) {
        // A failed launch shows in the start's error through the output (or its absence).
    }
    // Reached after a failed run as well. fail() waits for this mark and would loop forever
    // without it.
    done();
}

}  // namespace

QCoro::Task<> Aria2Daemon::fail(std::shared_ptr<Running> running) {
    {
        const std::lock_guard guard(lock_);
        // stop() may have taken the run already, so the member is reset only if it still holds
        // this one.
        if (running_ == running) {
            running_.reset();
        }
    }
    running->process->terminate(SIGTERM, 1);
    // The process can be gone before its last lines are collected. Waiting for the run to end lets
    // the caller copy the complete output. The pause has an empty token, so a cancelled start does
    // not cut this short.
    while (!running->finished) {
        QCoro::Task<> pause = sleepFor(std::chrono::milliseconds(20), {});
        co_await pause;
    }
}

QCoro::Task<Aria2RPCClient> Aria2Daemon::start(QString directory, int maxConcurrentDownloads, double timeout,
                                               CancellationToken cancel) {
    const std::optional<int> port = freeLoopbackPort();
    if (!port) {
        throw Aria2Error::notRunning(QStringLiteral("No free local port for aria2."));
    }
    const QString token = randomHexToken();
    // The folder is deleted with the last pointer to it, so leaving through an exception removes
    // the token file too.
    auto privateFolder = std::make_shared<QTemporaryDir>(QDir::temp().filePath(QStringLiteral("brimvale-aria2-XXXXXX")));
    const QString configuration = privateFolder->filePath(QStringLiteral("aria2.conf"));
    {
        QFile file(configuration);
        // The order matters: the file must be new and limited to its owner before the token is
        // written. The enclosing block then closes it, which flushes the line to disk before
        // aria2c is launched to read it.
        if (!privateFolder->isValid() || !file.open(QIODevice::WriteOnly | QIODevice::NewOnly) ||
            !file.setPermissions(QFile::ReadOwner | QFile::WriteOwner) ||
            file.write("rpc-secret=" + token.toLatin1() + '\n') < 0) {
            throw Aria2Error::notRunning(QStringLiteral("The private aria2 settings could not be written."));
        }
    }
    auto running = std::make_shared<Running>();
    running->process = std::make_shared<DownloadHelperProcess>(
        executable_,
        arguments(*port, configuration, QDir(directory).absolutePath(), maxConcurrentDownloads,
                  QCoreApplication::applicationPid()),
        DownloadTools::childEnvironment(DownloadTools::processEnvironment()));
    {
        // Stored before the launch, so stop() can reach the process from its first moment.
        const std::lock_guard guard(lock_);
        running_ = running;
    }
    // The callback gets its own pointer to the output and does not depend on this object.
    const std::shared_ptr<Output> output = output_;
    launch(collectOutput(
               running->process, [output](const QString& line) { output->append(line); },
               [running] { running->finished = true; }),
           [](std::exception_ptr) {});

    const Aria2RPCClient client(*port, token, client_);
    // A timeout of 0.5 becomes 500 ms. With 0 the deadline has already passed at the first check,
    // so the start fails without asking once.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(qint64(timeout * 1000));
    for (;;) {
        if (std::chrono::steady_clock::now() >= deadline) {
            break;
        }
        cancel.throwIfCancelled();
        // Errors are expected while aria2c is still opening its port, so a failed request just
        // means another round.
        bool answered = false;
        QCoro::Task<QString> asking = client.getVersion();
        try {
            co_await asking;
            answered = true;
        } catch (const Error&) {
        }
        if (answered) {
            privateFolder.reset();  // aria2c has read its token; nothing keeps it on disk
            co_return client;
        }
        const pid_t pid = running->process->processId();
        // A process without an id may still be launching, so not running counts as an exit only
        // once the id is above 0. A process that is being stopped ends the wait too.
        if (running->process->isStopping() || (pid > 0 && !running->process->isRunning())) {
            break;
        }
        QCoro::Task<> pause = sleepFor(std::chrono::milliseconds(150), cancel);
        co_await pause;
    }
    QCoro::Task<> failing = fail(running);
    // Must finish before the output is copied below, or the error could lack the last lines.
    co_await failing;
    throw Aria2Error::notRunning(output_->copy().join(u'\n'));
}

}  // namespace brimvale
