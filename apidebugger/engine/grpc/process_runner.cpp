/*
 * Finds the grpcurl tool on disk and runs a child process as an awaitable coroutine. The locator
 * first builds an ordered list of paths and touches the disk only when asked to pick one. A runner
 * holds its child process and a cancelled flag; run() reads the flag before launching and again
 * after the child ends, and cancel() may set it in between. runOnce() wraps a runner for callers
 * that want a result rather than an exception when the launch fails.
 */
#include "apidebugger/engine/grpc/process_runner.h"

#include "core/launch.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace brimvale {

ApiGrpcurlLocator ApiGrpcurlLocator::make(const QProcessEnvironment& environment, const QString& homeFolder) {
    QStringList folders{QStringLiteral("/opt/homebrew/bin"), QStringLiteral("/usr/local/bin")};
    const QString gobin = environment.value(QStringLiteral("GOBIN"));
    if (!gobin.isEmpty()) {
        folders << gobin;
    }
    for (const QString& part : environment.value(QStringLiteral("GOPATH")).split(u':', Qt::SkipEmptyParts)) {
        folders << part + QStringLiteral("/bin");
    }
    folders << QDir(homeFolder).filePath(QStringLiteral("go/bin"));
    for (const QString& part : environment.value(QStringLiteral("PATH")).split(u':', Qt::SkipEmptyParts)) {
        // A relative entry would make the tool depend on the current folder.
        if (QDir::isAbsolutePath(part)) {
            folders << part;
        }
    }
    ApiGrpcurlLocator locator;
    QStringList seen;
    for (const QString& folder : folders) {
        // Folders are compared as text and the first mention keeps its place, so /usr/local/bin in
        // $PATH adds no second candidate.
        if (folder.isEmpty() || seen.contains(folder)) {
            continue;
        }
        seen << folder;
        locator.candidates << QDir(folder).filePath(QStringLiteral("grpcurl"));
    }
    return locator;
}

std::optional<QString> ApiGrpcurlLocator::locate() const {
    for (const QString& candidate : candidates) {
        const QFileInfo info(candidate);
        // A folder can carry the execute permission too, so isFile() is needed to rule it out.
        if (info.isFile() && info.isExecutable()) {
            return candidate;
        }
    }
    return std::nullopt;
}

ApiProcessRunner::ApiProcessRunner(QString executable, QStringList arguments)
    : executable_(std::move(executable)), arguments_(std::move(arguments)) {}

ApiProcessRunner::~ApiProcessRunner() = default;

QCoro::Task<ApiProcessRunner::Result> ApiProcessRunner::run(std::optional<QByteArray> input,
                                                            std::function<void(const QByteArray&)> onOutput) {
    if (cancelled_) {
        Result result;
        result.cancelled = true;
        co_return result;
    }
    ChildProcess::Options options;
    options.program = executable_;
    options.arguments = arguments_;
    options.environment = QProcessEnvironment::systemEnvironment();
    // Input that is present but empty still opens the pipe, which is then closed so that the child
    // reads end of input.
    options.writableInput = input.has_value();
    options.outputLimit = kOutputCap;
    child_ = std::make_unique<ChildProcess>(options);
    // Connected before start(), so no early chunk is missed.
    if (onOutput) {
        QObject::connect(child_.get(), &ChildProcess::outputReceived, child_.get(), onOutput);
    }
    child_->start();
    if (input) {
        child_->write(*input);
        child_->closeInput();
    }
    const ChildProcess::Result outcome = co_await child_->run();
    Result result;
    result.exitCode = outcome.exitCode;
    result.standardOutput = outcome.standardOutput;
    result.standardError = outcome.standardError;
    // Tells that cancel() was called, even if the child then ended by itself.
    result.cancelled = cancelled_;
    co_return result;
}

void ApiProcessRunner::cancel() {
    // Set even without a child, and not reset, so a later run() returns at once with exit code -1.
    cancelled_ = true;
    if (child_ && child_->isRunning()) {
        launch(child_->stop(kKillDelay), [](std::exception_ptr) {});
    }
}

QCoro::Task<ApiProcessRunner::Result> ApiProcessRunner::runOnce(QString executable, QStringList arguments,
                                                                std::optional<QByteArray> input,
                                                                CancellationToken cancel) {
    auto runner = std::make_shared<ApiProcessRunner>(std::move(executable), std::move(arguments));
    // The handler below only queues its cancel for the event loop, by which time the child would
    // be started; a token that is already cancelled must therefore act here.
    if (cancel.isCancelled()) {
        runner->cancel();
    }
    // The cancellation may come from any thread; the runner is only touched on this one.
    const std::weak_ptr<ApiProcessRunner> weak = runner;
    const CancellationRegistration registration = cancel.onCancel([weak] {
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [weak] {
                if (const auto alive = weak.lock()) {
                    alive->cancel();
                }
            },
            Qt::QueuedConnection);
    });
    // No co_return inside the try or its handler: GCC 12 then destroys the coroutine's locals twice.
    Result result;
    std::optional<QString> launchFailure;
    try {
        result = co_await runner->run(std::move(input), {});
    } catch (const Error& error) {
        launchFailure = error.message();
    }
    if (launchFailure) {
        result = Result{};
        result.standardError = launchFailure->toUtf8();
    }
    co_return result;
}

}  // namespace brimvale
