#pragma once

#include "apidebugger/engine/model/api_header.h"
#include "apidebugger/engine/model/api_request.h"
#include "apidebugger/engine/prepare/variable_resolver.h"

#include <QByteArray>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

#include <optional>
#include <variant>
#include <vector>

namespace brimvale {

// A prepared grpcurl invocation built from a request; every argument list the debugger passes to
// the tool comes from here, with user text after "--" so it is never read as a flag.
struct ApiGrpcurlCommand {
    QString target;
    ApiGrpcSecurity security = ApiGrpcSecurity::plaintext;
    ApiHeaderList metadata;
    ApiGrpcSource source = ApiGrpcSource::reflection;
    QStringList protoFiles;
    QStringList importPaths;
    std::optional<double> timeout;
    bool emitDefaults = false;

    static ApiGrpcurlCommand make(const ApiRequest& request, const ApiVariableResolver& resolver);
    static QString normalizedTarget(const QString& text);

    QStringList connectionArguments() const;
    QStringList inspectionArguments() const;
    QStringList targetArguments() const;
    QStringList invocationArguments(const QString& method) const;

    QStringList listServicesArguments() const;
    QStringList listMethodsArguments(const QString& service) const;
    QStringList describeArguments(const QString& method) const;
    QStringList templateArguments(const QString& type) const;

    bool operator==(const ApiGrpcurlCommand& other) const = default;
};

// One piece of grpcurl's verbose output.
struct ApiGrpcurlEvent {
    enum class Kind { descriptor, requestMetadata, responseHeaders, message, trailers, summary, text };
    Kind kind = Kind::text;
    QString text;
    ApiHeaderList headers;

    bool operator==(const ApiGrpcurlEvent& other) const = default;
};

// Reads grpcurl's verbose output as it arrives. A plain value; its owner serialises the calls.
class ApiGrpcurlOutputParser {
public:
    std::vector<ApiGrpcurlEvent> feed(const QByteArray& chunk);
    std::vector<ApiGrpcurlEvent> finish();

private:
    enum class Section { none, descriptor, requestMetadata, responseHeaders, contents, trailers };

    void processLine(const QString& line, std::vector<ApiGrpcurlEvent>& events);
    void flushSection(std::vector<ApiGrpcurlEvent>& events);
    void reset();

    QByteArray pending_;
    Section section_ = Section::none;
    QStringList lines_;
    int depth_ = 0;
    bool inString_ = false;
    bool escaped_ = false;
    bool started_ = false;
};

struct ApiGrpcStatus {
    int code = 0;
    QString message;
    std::optional<QString> details;

    static std::optional<ApiGrpcStatus> status(int exitCode, const QString& standardError);
    QString codeName() const;
    bool operator==(const ApiGrpcStatus& other) const = default;
};

QString grpcStatusName(int code);

struct ApiGrpcMethodInfo {
    QString requestType;
    QString responseType;
    bool clientStreaming = false;
    bool serverStreaming = false;
    QString definition;

    // Read from "describe" output; nullopt when it holds no rpc line.
    static std::optional<ApiGrpcMethodInfo> fromDescription(const QString& text);
    bool operator==(const ApiGrpcMethodInfo& other) const = default;
};

const QRegularExpression& grpcSignaturePattern();

}  // namespace brimvale
