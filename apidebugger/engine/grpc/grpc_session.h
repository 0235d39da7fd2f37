#pragma once

#include "apidebugger/engine/grpc/grpcurl_command.h"
#include "apidebugger/engine/grpc/process_runner.h"
#include "core/cancellation_token.h"

#include <QDateTime>
#include <QObject>
#include <QStringList>
#include <QUuid>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include <qcoro/qcorotask.h>

namespace brimvale {

struct ApiGrpcService {
    QString name;
    QStringList methods;  // "service/method"

    bool operator==(const ApiGrpcService& other) const = default;
};

struct ApiGrpcResult {
    struct Message {
        QUuid id = QUuid::createUuid();
        QString text;
        QDateTime date;

        bool operator==(const Message& other) const = default;
    };

    QDateTime started = QDateTime::currentDateTimeUtc();
    ApiHeaderList requestMetadata;
    ApiHeaderList headers;
    std::vector<Message> messages;
    ApiHeaderList trailers;
    std::optional<ApiGrpcStatus> status;
    std::optional<QString> failure;
    QStringList log;
    std::optional<double> duration;
    bool cancelled = false;

    bool operator==(const ApiGrpcResult& other) const = default;
};

// The gRPC side of one request tab: lists services and methods, describes a method with a
// message template, and invokes, all by running grpcurl; results stream in while a call runs.
// Lives on the main thread; the output of the tool is read there too.
class ApiGrpcSession : public QObject {
    Q_OBJECT

public:
    static constexpr std::size_t kMaxMessages = 2000;

    explicit ApiGrpcSession(ApiGrpcurlLocator locator, QObject* parent = nullptr);
    ~ApiGrpcSession() override;

    const std::optional<QString>& executable() const { return executable_; }
    // The panes' re-check of the tool's location.
    void setExecutable(std::optional<QString> executable);
    const ApiGrpcurlLocator& locator() const { return locator_; }
    const std::vector<ApiGrpcService>& services() const { return services_; }
    bool isLoadingServices() const { return isLoadingServices_; }
    const std::optional<QString>& servicesError() const { return servicesError_; }
    // Why the last method description failed; kept apart from a listing failure, so a bad
    // method never reads as a server that cannot be listed.
    const std::optional<QString>& describeError() const { return describeError_; }
    const std::optional<ApiGrpcMethodInfo>& methodInfo() const { return methodInfo_; }
    const std::optional<QString>& messageTemplate() const { return template_; }
    bool isDescribing() const { return isDescribing_; }
    bool isRunning() const { return isRunning_; }
    const std::optional<ApiGrpcResult>& result() const { return result_; }

    void loadServices(const ApiGrpcurlCommand& command);
    void describe(const QString& method, const ApiGrpcurlCommand& command);
    // Does nothing (and never calls completion) without the tool or while a call runs.
    void invoke(const QString& method, const QString& message, const ApiGrpcurlCommand& command,
                std::function<void(const ApiGrpcResult&)> completion);
    void cancel();

    static QString failureMessage(const ApiProcessRunner::Result& result);
    // The English format of our sentence for a run that printed nothing, its key in the tables.
    static const char* silentExitFormat();

Q_SIGNALS:
    void changed();

private:
    QCoro::Task<> runDiscovery(QString executable, ApiGrpcurlCommand command, CancellationToken cancel);
    QCoro::Task<> runDescription(QString executable, QString method, ApiGrpcurlCommand command,
                                 CancellationToken cancel);
    QCoro::Task<> runInvocation(std::shared_ptr<ApiProcessRunner> runner, QByteArray input, QUuid generation,
                                std::function<void(const ApiGrpcResult&)> completion);
    void applyEvents(const std::vector<ApiGrpcurlEvent>& events, const QUuid& generation);

    ApiGrpcurlLocator locator_;
    std::optional<QString> executable_;
    std::vector<ApiGrpcService> services_;
    bool isLoadingServices_ = false;
    std::optional<QString> servicesError_;
    std::optional<QString> describeError_;
    std::optional<ApiGrpcMethodInfo> methodInfo_;
    std::optional<QString> template_;
    bool isDescribing_ = false;
    bool isRunning_ = false;
    std::optional<ApiGrpcResult> result_;
    std::shared_ptr<ApiProcessRunner> runner_;
    std::optional<CancellationSource> discovery_;
    std::optional<CancellationSource> description_;
    QUuid generation_ = QUuid::createUuid();
};

}  // namespace brimvale
