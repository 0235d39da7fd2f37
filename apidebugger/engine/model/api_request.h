#pragma once

#include "apidebugger/engine/model/api_enums.h"

#include <QString>
#include <QStringList>
#include <QUuid>

#include <vector>

#include <nlohmann/json.hpp>

namespace brimvale {

// Texts of saved requests are equal when they are canonically equivalent (NFC), so a name typed
// with a combining accent equals the same name typed precomposed.
bool apiTextEqual(const QString& a, const QString& b);

// One key-value row: a query parameter, a header, a form row or an environment variable.
struct ApiKeyValue {
    QUuid id = QUuid::createUuid();
    QString key;
    QString value;
    bool enabled = true;
    bool isFile = false;

    static ApiKeyValue make(QString key, QString value, bool isFile = false);
    bool operator==(const ApiKeyValue& other) const;
};

struct ApiBody {
    ApiBodyMode mode = ApiBodyMode::none;
    ApiRawFormat rawFormat = ApiRawFormat::json;
    QString raw;
    std::vector<ApiKeyValue> urlEncoded;
    std::vector<ApiKeyValue> multipart;
    QString binaryPath;

    bool operator==(const ApiBody& other) const;
};

struct ApiAuth {
    ApiAuthKind kind = ApiAuthKind::none;
    QString token;
    QString username;
    QString password;
    QString apiKeyName = QStringLiteral("X-API-Key");
    QString apiKeyValue;
    ApiKeyPlacement apiKeyPlacement = ApiKeyPlacement::header;

    bool operator==(const ApiAuth& other) const;
};

struct ApiRequestOptions {
    double timeout = 30;  // seconds; zero or negative is kept as stored
    bool followRedirects = true;
    bool allowInsecureTLS = false;

    bool operator==(const ApiRequestOptions& other) const = default;
};

struct ApiGraphQLFields {
    QString query;
    QString variables;
    QString operationName;

    bool operator==(const ApiGraphQLFields& other) const;
};

struct ApiGrpcFields {
    QString method;
    QString message = QStringLiteral("{}");
    ApiGrpcSecurity security = ApiGrpcSecurity::plaintext;
    ApiGrpcSource source = ApiGrpcSource::reflection;
    QStringList protoFiles;
    QStringList importPaths;
    bool emitDefaults = false;

    bool operator==(const ApiGrpcFields& other) const;
};

struct ApiWebSocketFields {
    QString subprotocols;
    QString message;
    ApiMessageFormat messageFormat = ApiMessageFormat::text;

    bool operator==(const ApiWebSocketFields& other) const;
};

// One saved request. A plain value: every protocol's fields are kept whatever the kind, so
// switching the kind back finds them again.
struct ApiRequest {
    QUuid id = QUuid::createUuid();
    QString name;
    ApiProtocolKind kind = ApiProtocolKind::http;
    QString method = QStringLiteral("GET");
    QString url;
    std::vector<ApiKeyValue> params;
    std::vector<ApiKeyValue> headers;
    ApiBody body;
    ApiAuth auth;
    ApiRequestOptions options;
    ApiGraphQLFields graphQL;
    ApiGrpcFields grpc;
    ApiWebSocketFields webSocket;

    // A new request of a kind with every other field at its default.
    static ApiRequest make(ApiProtocolKind kind);

    // The method sent: "POST" for GraphQL; otherwise the typed method without surrounding spaces
    // and tabs, upper-cased, or "GET" when nothing is left.
    QString effectiveMethod() const;
    // The title of the request in lists and tabs; never empty.
    QString displayName() const;

    bool operator==(const ApiRequest& other) const;
};

// A named set of variables for {{name}} placeholders.
struct ApiEnvironment {
    QUuid id = QUuid::createUuid();
    QString name;
    std::vector<ApiKeyValue> variables;

    static ApiEnvironment named(QString name);
    bool operator==(const ApiEnvironment& other) const;
};

// Upper-case hyphenated text, as stored.
QString apiUuidText(const QUuid& id);

// JSON: every field is written; reading is tolerant (missing or null keys keep defaults, unknown
// enumeration texts give the default) and strict only about JSON types (json::JsonError).
void to_json(nlohmann::json& json, const ApiKeyValue& row);
void from_json(const nlohmann::json& json, ApiKeyValue& row);
void to_json(nlohmann::json& json, const ApiRequest& request);
void from_json(const nlohmann::json& json, ApiRequest& request);
void to_json(nlohmann::json& json, const ApiEnvironment& environment);
void from_json(const nlohmann::json& json, ApiEnvironment& environment);

// Reads an identifier in either letter case; anything but the 36-character form is a JsonError.
QUuid readApiUuid(const nlohmann::json& value, std::string_view path);

}  // namespace brimvale
