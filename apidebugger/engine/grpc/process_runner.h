#pragma once

#include "core/cancellation_token.h"
#include "platform/process/child_process.h"

#include <QByteArray>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

#include <qcoro/qcorotask.h>

namespace brimvale {

// Where the grpcurl tool is looked for, in order: /opt/homebrew/bin, /usr/local/bin, $GOBIN,
// each $GOPATH/bin, ~/go/bin, then each absolute folder of $PATH; the first executable wins.
struct ApiGrpcurlLocator {
    QStringList candidates;

    static ApiGrpcurlLocator make(const QProcessEnvironment& environment, const QString& homeFolder);
    std::optional<QString> locate() const;
};

// Runs one child process with an explicit argument list and no shell, feeding it optional input,
// handing each chunk of its output on as it arrives, and keeping the first 4 MiB of each stream.
// Cancelling terminates the child's process group and kills it 2 seconds later if it is still
// there. Lives on the main thread; one runner per child.
class ApiProcessRunner {
public:
    static constexpr qsizetype kOutputCap = 4194304;
    static constexpr std::chrono::milliseconds kKillDelay{2000};

    struct Result {
        int exitCode = -1;  // -1 when the child never ran
        QByteArray standardOutput;
        QByteArray standardError;
        bool cancelled = false;
    };

    ApiProcessRunner(QString executable, QStringList arguments);
    ~ApiProcessRunner();

    // Throws ProcessError when the child cannot be started; `onOutput` sees every byte, also past
    // the cap, on this thread, before the result is returned.
    QCoro::Task<Result> run(std::optional<QByteArray> input, std::function<void(const QByteArray&)> onOutput);
    void cancel();

    // The one-shot form: a launch failure becomes exit code -1 with its description as the
    // standard error; `cancel` stops the child.
    static QCoro::Task<Result> runOnce(QString executable, QStringList arguments, std::optional<QByteArray> input,
                                       CancellationToken cancel = {});

private:
    QString executable_;
    QStringList arguments_;
    std::unique_ptr<ChildProcess> child_;
    bool cancelled_ = false;
};

}  // namespace brimvale
