#include "apidebugger/engine/prepare/request_headers.h"

#include "apidebugger/engine/model/api_text.h"

#include <QMimeDatabase>

#include <algorithm>

namespace brimvale {

namespace {

bool headerNamed(const ApiHeader& header, const QString& name) {
    return header.name.compare(name, Qt::CaseInsensitive) == 0;
}

void removeHeadersNamed(ApiHeaderList& headers, const QString& name) {
    std::erase_if(headers, [&](const ApiHeader& header) { return headerNamed(header, name); });
}

bool hasHeaderNamed(const ApiHeaderList& headers, const QString& name) {
    return std::any_of(headers.begin(), headers.end(),
                       [&](const ApiHeader& header) { return headerNamed(header, name); });
}

void mergeCookies(ApiHeaderList& headers) {
    const QString cookie = QStringLiteral("Cookie");
    const auto count = std::count_if(headers.begin(), headers.end(),
                                     [&](const ApiHeader& h) { return headerNamed(h, cookie); });
    if (count < 2) {
        return;
    }
    const auto first = std::find_if(headers.begin(), headers.end(),
                                     [&](const ApiHeader& h) { return headerNamed(h, cookie); });
    const auto position = first - headers.begin();
    QStringList values;
    for (const ApiHeader& header : headers) {
        if (headerNamed(header, cookie)) {
            values.push_back(header.value);
        }
    }
    ApiHeader merged{first->name, values.join(QStringLiteral("; "))};
    removeHeadersNamed(headers, cookie);
    headers.insert(headers.begin() + position, merged);
}

}  // namespace

const QStringList& sensitiveHeaderWords() {
    static const QStringList words{"auth",    "cookie",  "token",     "secret",    "password",
                                   "key",     "session", "signature", "credential"};
    return words;
}

ApiHeaderList resolvedRows(const std::vector<ApiKeyValue>& rows, const ApiVariableResolver& resolver) {
    ApiHeaderList headers;
    for (const ApiKeyValue& row : rows) {
        if (!row.enabled || apiTrimBlanks(row.key).isEmpty()) {
            continue;
        }
        headers.push_back({apiTrimBlanks(resolveVariables(row.key, resolver)),
                           resolveVariables(row.value, resolver)});
    }
    return headers;
}

std::optional<ApiHeader> authorizationHeader(const ApiAuth& auth, const ApiVariableResolver& resolver) {
    switch (auth.kind) {
    case ApiAuthKind::none:
        return std::nullopt;
    case ApiAuthKind::bearer:
        return ApiHeader{QStringLiteral("Authorization"),
                         QStringLiteral("Bearer ") + resolveVariables(auth.token, resolver).trimmed()};
    case ApiAuthKind::basic: {
        const QString pair = resolveVariables(auth.username, resolver) + u':' +
                             resolveVariables(auth.password, resolver);
        return ApiHeader{QStringLiteral("Authorization"),
                         QStringLiteral("Basic ") + QString::fromLatin1(pair.toUtf8().toBase64())};
    }
    case ApiAuthKind::apiKey: {
        const QString name = apiTrimBlanks(resolveVariables(auth.apiKeyName, resolver));
        if (auth.apiKeyPlacement != ApiKeyPlacement::header || name.isEmpty()) {
            return std::nullopt;
        }
        return ApiHeader{name, resolveVariables(auth.apiKeyValue, resolver)};
    }
    }
    return std::nullopt;
}

QString fileMIMEType(const QString& path) {
    static const QMimeDatabase database;
    const QMimeType type = database.mimeTypeForFile(path, QMimeDatabase::MatchExtension);
    if (!type.isValid() || type.isDefault()) {
        return QStringLiteral("application/octet-stream");
    }
    return type.name();
}

std::optional<QString> defaultContentType(const ApiRequest& request, const ApiVariableResolver& resolver,
                                          const QString& boundary) {
    switch (request.kind) {
    case ApiProtocolKind::grpc:
    case ApiProtocolKind::webSocket:
        return std::nullopt;
    case ApiProtocolKind::graphQL:
        return QStringLiteral("application/json");
    case ApiProtocolKind::http:
        break;
    }
    switch (request.body.mode) {
    case ApiBodyMode::none:
        return std::nullopt;
    case ApiBodyMode::raw:
        switch (request.body.rawFormat) {
        case ApiRawFormat::json:
            return QStringLiteral("application/json");
        case ApiRawFormat::text:
            return QStringLiteral("text/plain");
        case ApiRawFormat::xml:
            return QStringLiteral("application/xml");
        case ApiRawFormat::html:
            return QStringLiteral("text/html");
        case ApiRawFormat::javascript:
            return QStringLiteral("application/javascript");
        }
        return std::nullopt;
    case ApiBodyMode::urlEncoded:
        return QStringLiteral("application/x-www-form-urlencoded");
    case ApiBodyMode::multipart:
        return QStringLiteral("multipart/form-data; boundary=") + boundary;
    case ApiBodyMode::binary:
        return fileMIMEType(resolveVariables(request.body.binaryPath, resolver));
    }
    return std::nullopt;
}

ApiHeaderList preparedHeaders(const ApiRequest& request, const ApiVariableResolver& resolver,
                              const std::optional<QString>& contentType) {
    ApiHeaderList headers = resolvedRows(request.headers, resolver);
    mergeCookies(headers);
    if (request.kind != ApiProtocolKind::grpc) {
        if (const auto auth = authorizationHeader(request.auth, resolver)) {
            removeHeadersNamed(headers, auth->name);
            headers.push_back(*auth);
        }
        if (request.kind == ApiProtocolKind::graphQL && !hasHeaderNamed(headers, QStringLiteral("Accept"))) {
            headers.push_back({QStringLiteral("Accept"),
                               QStringLiteral("application/graphql-response+json, application/json")});
        }
    }
    if (contentType) {
        const QString name = QStringLiteral("Content-Type");
        if (request.kind == ApiProtocolKind::http && request.body.mode == ApiBodyMode::multipart) {
            removeHeadersNamed(headers, name);
        }
        if (!hasHeaderNamed(headers, name)) {
            headers.push_back({name, *contentType});
        }
    }
    if (request.kind == ApiProtocolKind::webSocket) {
        QStringList protocols;
        for (const QString& piece : request.webSocket.subprotocols.split(u',', Qt::SkipEmptyParts)) {
            const QString resolved = resolveVariables(piece, resolver).trimmed();
            if (!resolved.isEmpty()) {
                protocols.push_back(resolved);
            }
        }
        if (!protocols.isEmpty()) {
            const QString name = QStringLiteral("Sec-WebSocket-Protocol");
            removeHeadersNamed(headers, name);
            headers.push_back({name, protocols.join(QStringLiteral(", "))});
        }
    }
    return headers;
}

bool isSensitiveHeaderName(const QString& name, const QSet<QString>& extraNames) {
    const QString lowered = apiTrimBlanks(name).toLower();
    if (extraNames.contains(lowered)) {
        return true;
    }
    if (lowered.startsWith(QLatin1String("sec-websocket-"))) {
        return false;
    }
    return std::any_of(sensitiveHeaderWords().begin(), sensitiveHeaderWords().end(),
                       [&](const QString& word) { return lowered.contains(word); });
}

}  // namespace brimvale
