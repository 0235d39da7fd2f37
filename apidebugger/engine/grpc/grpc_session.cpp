/*
 * Runs grpcurl as a child process and turns its output into state that a view can read, emitting
 * changed() when that state moves. Listing, describing and invoking are coroutines that run
 * independently of each other. A new listing or description cancels the one before it, while a new
 * call is refused until the current one has ended. After each wait a coroutine checks that the
 * session still exists and that its work is still wanted before it touches a member.
 */
#include "apidebugger/engine/grpc/grpc_session.h"

#include "core/launch.h"

#include <QPointer>
#include <QRegularExpression>
#include <QtGlobal>

#include <algorithm>

namespace brimvale {

namespace {

// Splits the tool's output at any kind of line break and drops blank lines and outer spaces, so "
// pkg.A\r\n\r\n" gives just "pkg.A". "\r\n" stands first in the pattern so that it counts as one
// break.
QStringList outputLines(const QByteArray& bytes) {
    static const QRegularExpression breaks(QStringLiteral("\\r\\n|[\\n\\v\\f\\r\\x{0085}\\x{2028}\\x{2029}]"));
    QStringList lines;
    for (const QString& piece : QString::fromUtf8(bytes).split(breaks, Qt::SkipEmptyParts)) {
        QString line = piece;
        while (!line.isEmpty() && line.front().isSpace()) {
            line.remove(0, 1);
        }
        while (!line.isEmpty() && line.back().isSpace()) {
            line.chop(1);
        }
        if (!line.isEmpty()) {
            lines << line;
        }
    }
    return lines;
}

// Brings a method name to the "service/method" form by replacing its last dot: "pkg.A.Do" becomes
// "pkg.A/Do". A line that already has a slash, or has no dot, is returned unchanged.
QString normalizedMethod(const QString& line) {
    if (line.contains(u'/') || !line.contains(u'.')) {
        return line;
    }
    QString method = line;
    method[method.lastIndexOf(u'.')] = u'/';
    return method;
}

bool isReflectionService(const QString& name) {
    return name.startsWith(QLatin1String("grpc.reflection."));
}

}  // namespace

// executable_ is found through the member locator_, since the parameter has been moved from. This
// relies on locator_ being declared before executable_ in the class.
ApiGrpcSession::ApiGrpcSession(ApiGrpcurlLocator locator, QObject* parent)
    : QObject(parent), locator_(std::move(locator)), executable_(locator_.locate()) {}

ApiGrpcSession::~ApiGrpcSession() {
    cancel();
}

// With an empty value, loadServices, describe and invoke do nothing. Work already under way keeps
// the path it was started with.
void ApiGrpcSession::setExecutable(std::optional<QString> executable) {
    executable_ = std::move(executable);
    Q_EMIT changed();
}

// Prefers what the tool wrote to its error stream. If that is blank, the exit code is put into the
// fixed sentence, such as "grpcurl exited with status 2."
QString ApiGrpcSession::failureMessage(const ApiProcessRunner::Result& result) {
    const QString text = QString::fromUtf8(result.standardError).trimmed();
    if (!text.isEmpty()) {
        return text;
    }
    return QString::fromUtf8(silentExitFormat()).arg(result.exitCode);
}

const char* ApiGrpcSession::silentExitFormat() {
    // The macro only marks the text for translation and returns it unchanged, so failureMessage
    // gives English.
    return QT_TRANSLATE_NOOP("Localizable", "grpcurl exited with status %1.");
}

void ApiGrpcSession::loadServices(const ApiGrpcurlCommand& command) {
    if (!executable_) {
        return;
    }
    // The earlier listing sees its cancelled token when it wakes and returns without writing, so
    // an old answer cannot replace a newer one.
    if (discovery_) {
        discovery_->cancel();
    }
    isLoadingServices_ = true;
    servicesError_.reset();
    Q_EMIT changed();
    CancellationSource source;
    discovery_ = source;
    launch(runDiscovery(*executable_, command, source.token()), [](std::exception_ptr) {});
}

// Each wait is a named task and no handler holds a co_return: GCC 12 mishandles both.
QCoro::Task<> ApiGrpcSession::runDiscovery(QString executable, ApiGrpcurlCommand command, CancellationToken cancel) {
    // The session can be destroyed while the coroutine is suspended; the QPointer then becomes
    // null. The executable and command are taken by value so that they live as long as the
    // coroutine does.
    const QPointer<ApiGrpcSession> self(this);
    QCoro::Task<ApiProcessRunner::Result> listing =
        ApiProcessRunner::runOnce(executable, command.listServicesArguments(), std::nullopt, cancel);
    const ApiProcessRunner::Result listed = co_await listing;
    if (!self || cancel.isCancelled()) {
        co_return;
    }
    if (listed.exitCode != 0) {
        // services_ is left as it was, so a failed reload keeps the last list that was read.
        servicesError_ = failureMessage(listed);
    } else {
        std::vector<ApiGrpcService> found;
        for (const QString& name : outputLines(listed.standardOutput)) {
            QCoro::Task<ApiProcessRunner::Result> methodListing =
                ApiProcessRunner::runOnce(executable, command.listMethodsArguments(name), std::nullopt, cancel);
            const ApiProcessRunner::Result methods = co_await methodListing;
            if (!self || cancel.isCancelled()) {
                co_return;
            }
            ApiGrpcService service{name, {}};
            // A service whose methods cannot be listed still appears, with an empty method list.
            if (methods.exitCode == 0) {
                for (const QString& line : outputLines(methods.standardOutput)) {
                    service.methods << normalizedMethod(line);
                }
            }
            found.push_back(service);
        }
        // Ordinary services come first and reflection services last. When just one of the two is a
        // reflection service, a goes first if b is that one. Names are compared by code point,
        // which differs from QString's UTF-16 order for characters above U+FFFF.
        std::stable_sort(found.begin(), found.end(), [](const ApiGrpcService& a, const ApiGrpcService& b) {
            const bool ra = isReflectionService(a.name);
            const bool rb = isReflectionService(b.name);
            if (ra != rb) {
                return rb;
            }
            return a.name.toUcs4() < b.name.toUcs4();
        });
        // Replaced in one step after the last service has been read, so a cancelled listing never
        // leaves a partial list.
        services_ = found;
    }
    isLoadingServices_ = false;
    Q_EMIT changed();
}

void ApiGrpcSession::describe(const QString& method, const ApiGrpcurlCommand& command) {
    if (!executable_ || method.isEmpty()) {
        return;
    }
    if (description_) {
        description_->cancel();
    }
    isDescribing_ = true;
    // The previous method's info, template and error are cleared before the first signal, so they
    // cannot be shown as belonging to the new method.
    methodInfo_.reset();
    template_.reset();
    describeError_.reset();
    Q_EMIT changed();
    CancellationSource source;
    description_ = source;
    launch(runDescription(*executable_, method, command, source.token()), [](std::exception_ptr) {});
}

// Works in two steps, since the request type needed for the template is only known from the
// description.
QCoro::Task<> ApiGrpcSession::runDescription(QString executable, QString method, ApiGrpcurlCommand command,
                                             CancellationToken cancel) {
    const QPointer<ApiGrpcSession> self(this);
    QCoro::Task<ApiProcessRunner::Result> describing =
        ApiProcessRunner::runOnce(executable, command.describeArguments(method), std::nullopt, cancel);
    const ApiProcessRunner::Result described = co_await describing;
    if (!self || cancel.isCancelled()) {
        co_return;
    }
    const std::optional<ApiGrpcMethodInfo> info =
        described.exitCode == 0 ? ApiGrpcMethodInfo::fromDescription(QString::fromUtf8(described.standardOutput))
                                : std::nullopt;
    if (!info) {
        describeError_ = failureMessage(described);
    } else {
        methodInfo_ = info;
        // The method's types are announced before the template is fetched; isDescribing_ stays
        // true until the second step ends.
        Q_EMIT changed();
        QCoro::Task<ApiProcessRunner::Result> templating =
            ApiProcessRunner::runOnce(executable, command.templateArguments(info->requestType), std::nullopt, cancel);
        const ApiProcessRunner::Result templated = co_await templating;
        if (!self || cancel.isCancelled()) {
            co_return;
        }
        // A missing template is not an error: template_ stays empty and the method info stands.
        if (templated.exitCode == 0) {
            const QString text = QString::fromUtf8(templated.standardOutput);
            const qsizetype at = text.indexOf(QLatin1String("Message template:"));
            if (at >= 0) {
                // 17 is the length of "Message template:", so only the text after that heading is
                // kept.
                const QString body = text.mid(at + 17).trimmed();
                template_ = body.isEmpty() ? std::nullopt : std::optional<QString>(body);
            }
        }
    }
    isDescribing_ = false;
    Q_EMIT changed();
}

void ApiGrpcSession::invoke(const QString& method, const QString& message, const ApiGrpcurlCommand& command,
                            std::function<void(const ApiGrpcResult&)> completion) {
    if (!executable_ || isRunning_) {
        return;
    }
    // Marks this run; events and endings that carry another id are dropped.
    generation_ = QUuid::createUuid();
    runner_ = std::make_shared<ApiProcessRunner>(*executable_, command.invocationArguments(method));
    isRunning_ = true;
    // A fresh result also sets the start time, and applyEvents ignores events while there is no
    // result.
    result_ = ApiGrpcResult{};
    Q_EMIT changed();
    launch(runInvocation(runner_, message.toUtf8(), generation_, std::move(completion)), [](std::exception_ptr) {});
}

// The coroutine shares ownership of the runner, so the process object lasts until the run ends
// even if the session goes first. In that case completion is not called.
QCoro::Task<> ApiGrpcSession::runInvocation(std::shared_ptr<ApiProcessRunner> runner, QByteArray input,
                                            QUuid generation, std::function<void(const ApiGrpcResult&)> completion) {
    const QPointer<ApiGrpcSession> self(this);
    // The tool's output is read on this thread, so the parser needs no lock.
    auto parser = std::make_shared<ApiGrpcurlOutputParser>();
    std::function<void(const QByteArray&)> onOutput = [self, parser, generation](const QByteArray& chunk) {
        // The parser is fed every chunk, even when the session is gone or the chunk completes no
        // event; only actual events reach the session.
        const std::vector<ApiGrpcurlEvent> events = parser->feed(chunk);
        if (self && !events.empty()) {
            self->applyEvents(events, generation);
        }
    };
    ApiProcessRunner::Result outcome;
    std::optional<QString> launchFailure;
    try {
        QCoro::Task<ApiProcessRunner::Result> running = runner->run(input, onOutput);
        outcome = co_await running;
    } catch (const Error& error) {
        // The message is only stored here and handled after the try block, where the checks on the
        // session come first.
        launchFailure = error.message();
    }
    if (!self || generation_ != generation) {
        co_return;
    }
    if (launchFailure) {
        // A run that threw ends with a new result holding just the error text, in place of
        // whatever had streamed in.
        ApiGrpcResult failed;
        failed.failure = launchFailure;
        result_ = failed;
    } else {
        // Events the parser still holds must be applied before result_ is copied; otherwise
        // storing the copy below would overwrite them.
        applyEvents(parser->finish(), generation);
        ApiGrpcResult finished = result_.value_or(ApiGrpcResult{});
        // Milliseconds to seconds: 1500 becomes 1.5.
        finished.duration = finished.started.msecsTo(QDateTime::currentDateTimeUtc()) / 1000.0;
        finished.cancelled = outcome.cancelled;
        // A run that was not cancelled ends with either a status or, when none can be read from
        // the exit code and error text, a failure message. A cancelled one gets neither.
        if (!outcome.cancelled) {
            finished.status = ApiGrpcStatus::status(outcome.exitCode, QString::fromUtf8(outcome.standardError));
            if (!finished.status) {
                finished.failure = failureMessage(outcome);
            }
        }
        result_ = finished;
    }
    // Cleared before the signal and the completion, so that both find the session idle.
    isRunning_ = false;
    runner_.reset();
    Q_EMIT changed();
    if (completion) {
        // The callback gets a reference to result_, which the next invoke replaces; a caller that
        // needs it later must copy it.
        completion(*result_);
    }
}

// Changes a copy and stores it once, so a batch of events gives a single changed() however many it
// holds.
void ApiGrpcSession::applyEvents(const std::vector<ApiGrpcurlEvent>& events, const QUuid& generation) {
    if (generation != generation_ || !result_) {
        return;
    }
    ApiGrpcResult copy = *result_;
    for (const ApiGrpcurlEvent& event : events) {
        switch (event.kind) {
        case ApiGrpcurlEvent::Kind::requestMetadata:
            copy.requestMetadata = event.headers;
            break;
        case ApiGrpcurlEvent::Kind::responseHeaders:
            copy.headers = event.headers;
            break;
        case ApiGrpcurlEvent::Kind::trailers:
            copy.trailers = event.headers;
            break;
        case ApiGrpcurlEvent::Kind::message:
            // Messages past kMaxMessages are dropped, but the loop goes on, so trailers after a
            // long stream are still recorded: of 2100 messages 2000 are kept.
            if (copy.messages.size() < kMaxMessages) {
                copy.messages.push_back({QUuid::createUuid(), event.text, QDateTime::currentDateTimeUtc()});
            }
            break;
        case ApiGrpcurlEvent::Kind::descriptor:
        case ApiGrpcurlEvent::Kind::summary:
        case ApiGrpcurlEvent::Kind::text:
            copy.log << event.text;
            break;
        }
    }
    result_ = copy;
    Q_EMIT changed();
}

// Ends all three kinds of work, but not in the same way. A running call is only asked to stop:
// isRunning_ stays true until runInvocation wakes, records the cancelled result and calls the
// completion.
void ApiGrpcSession::cancel() {
    if (runner_) {
        runner_->cancel();
    }
    for (std::optional<CancellationSource>* source : {&discovery_, &description_}) {
        if (*source) {
            (*source)->cancel();
            source->reset();
        }
    }
    // Cancelled listings and descriptions return without resetting their flags, so that is done
    // here; otherwise they would look busy for good.
    if (isLoadingServices_ || isDescribing_) {
        isLoadingServices_ = false;
        isDescribing_ = false;
        Q_EMIT changed();
    }
}

}  // namespace brimvale
