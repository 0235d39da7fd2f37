#pragma once

#include "containers/tool/container_command_result.h"
#include "containers/tool/container_lines.h"
#include "core/cancellation_token.h"

#include <QString>
#include <QStringList>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

#include <qcoro/qcorotask.h>

namespace brimvale {

class ContainerProcessRegistry;

// The one way the container manager runs its tool. Both calls live on the calling thread's
// event loop (the main thread).
class ContainerCommandRunning {
public:
    // Called once per output line of either stream, without its line end and with colour
    // sequences removed, on the thread that called stream().
    using LineHandler = std::function<void(const QString& line)>;
    // The same lines, handed over as they were read: all that one read completed at once.
    using LinesHandler = std::function<void(const ContainerLines& lines)>;

    virtual ~ContainerCommandRunning() = default;

    // Runs to completion and keeps both outputs. A non-zero exit is a result, not an error.
    // Throws ContainerCLIError (launch, timedOut) or CancellationError.
    virtual QCoro::Task<ContainerCommandResult> run(QString executable, QStringList arguments,
                                                    std::optional<std::chrono::milliseconds> timeout,
                                                    CancellationToken cancel = {}) = 0;
    // Hands over every line as it comes and returns the exit status. Cancelling interrupts the
    // tool and then throws CancellationError.
    virtual QCoro::Task<int> streamLines(QString executable, QStringList arguments, LinesHandler onLines,
                                         CancellationToken cancel = {}) = 0;
    // The same, one line per call, for callers that look at each line.
    QCoro::Task<int> stream(QString executable, QStringList arguments, LineHandler onLine,
                            CancellationToken cancel = {});
};

// Runs the tool as a child in a process group of its own, reading from /dev/null, with the
// helper tools' environment and NO_COLOR=1. Every child is in the registry while it runs, so
// quitting stops them all. Buffered runs end with SIGTERM to the group and SIGKILL 2 s later;
// streams with SIGINT and SIGKILL after a grace of 1 s.
class ContainerProcessRunner : public ContainerCommandRunning {
public:
    // A run outlives the runner that started it when its owner goes first: each run keeps the
    // registry alive until it has removed its entry.
    explicit ContainerProcessRunner(std::shared_ptr<ContainerProcessRegistry> registry);
    // The process-wide registry the app stops at quit.
    ContainerProcessRunner();

    QCoro::Task<ContainerCommandResult> run(QString executable, QStringList arguments,
                                            std::optional<std::chrono::milliseconds> timeout,
                                            CancellationToken cancel = {}) override;
    QCoro::Task<int> streamLines(QString executable, QStringList arguments, LinesHandler onLines,
                                 CancellationToken cancel = {}) override;

    static QMap<QString, QString> childEnvironment();

private:
    std::shared_ptr<ContainerProcessRegistry> registry_;
};

}  // namespace brimvale
