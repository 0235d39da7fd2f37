#pragma once

#include "apidebugger/engine/model/api_header.h"
#include "apidebugger/engine/model/api_request.h"
#include "apidebugger/engine/prepare/prepare_error.h"
#include "apidebugger/engine/prepare/query_text.h"
#include "apidebugger/engine/prepare/variable_resolver.h"

#include <QByteArray>
#include <QString>
#include <QUrl>

#include <optional>
#include <vector>

namespace brimvale {

// A request ready to go out: everything the executor or the WebSocket connection needs. Header
// names repeat at most once: repeated rows are joined with commas as they are added.
struct ApiPreparedRequest {
    QString url;  // the address as sent: percent-encoded, nothing decoded
    QString method;
    double timeout = 30;  // seconds, always above zero
    std::optional<QByteArray> body;
    ApiHeaderList headers;

    std::optional<QString> header(const QString& name) const;
};

struct ApiMultipartPart {
    QString name;
    QByteArray value;
    std::optional<QString> filename;
    std::optional<QString> contentType;
};

struct ApiWebSocketMessage {
    bool isBinary = false;
    QString text;
    QByteArray data;

    bool operator==(const ApiWebSocketMessage& other) const = default;
};

// Files attached to a request are read whole, up to this size each.
inline constexpr qint64 kApiMaxRequestFileBytes = 536870912;

// Throws ApiPrepareError at the first problem; nothing partial is returned.
ApiPreparedRequest makeURLRequest(const ApiRequest& request, const ApiVariableResolver& resolver,
                                  const QString& boundary);
// Addresses are kept as text: a parsed URL would decode escapes such as "%41" that the user wrote.
QString requestURL(const ApiRequest& request, const ApiVariableResolver& resolver);
QString normalizedRequestURL(const QString& text, ApiProtocolKind kind, const ApiVariableResolver& resolver);
QString appendingQueryItem(const QString& url, const QString& name, const QString& value);
std::optional<QString> bodyText(const ApiRequest& request, const ApiVariableResolver& resolver);
QString formURLEncodedText(const ApiTextPairs& pairs);
std::optional<QString> graphQLVariablesProblem(const QString& text);
QByteArray graphQLRequestBody(const QString& query, const QString& variables, const QString& operationName);
QByteArray multipartBody(const std::vector<ApiMultipartPart>& parts, const QString& boundary);
QByteArray readRequestFile(const QString& path);
ApiWebSocketMessage webSocketMessage(const QString& text, ApiMessageFormat format);

// The boundary of a multipart body: "----BrimvaleBoundary" and 32 upper-case hex digits.
QString makeMultipartBoundary();

// Percent-encodes the UTF-8 bytes that cannot stand in an address (spaces, controls, non-ASCII
// and the characters "<>\"\\^`{|}"); everything else, escapes included, stays as typed.
QString apiEncodeURLText(const QString& text);

}  // namespace brimvale
