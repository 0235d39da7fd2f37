#include "apidebugger/engine/prepare/request_preparation.h"

#include "apidebugger/engine/model/api_text.h"
#include "apidebugger/engine/prepare/request_headers.h"
#include "core/json.h"
#include "core/json_error.h"

#include <QFile>
#include <QFileInfo>
#include <QUuid>

#include <cctype>

namespace brimvale {

namespace {

using PrepareKind = ApiPrepareError::Kind;

bool isTokenCharacter(QChar c) {
    if (c.unicode() > 127) {
        return false;
    }
    const char a = char(c.unicode());
    return (a >= '0' && a <= '9') || (a >= 'a' && a <= 'z') || (a >= 'A' && a <= 'Z') ||
           QByteArrayView("!#$%&'*+-.^_`|~").contains(a);
}

bool isToken(const QString& text) {
    return !text.isEmpty() && std::all_of(text.begin(), text.end(), isTokenCharacter);
}

bool holdsLineBreakOrNul(const QString& text) {
    return text.contains(u'\r') || text.contains(u'\n') || text.contains(QChar(u'\0'));
}

// Header rows are added the way a request's add operation does it: a repeated name joins the
// earlier value with a comma.
void addHeaderValue(ApiHeaderList& headers, const ApiHeader& header) {
    for (ApiHeader& existing : headers) {
        if (existing.name.compare(header.name, Qt::CaseInsensitive) == 0) {
            existing.value += u',' + header.value;
            return;
        }
    }
    headers.push_back(header);
}

// Characters percent-encoded in an added query item: all but the query-allowed set without
// "&", "=", "+" and "#".
QByteArray encodeAddedQueryPart(const QString& text) {
    return text.toUtf8().toPercentEncoding("!$'()*,;:@/?", "&=+#");
}

QByteArray multipartFileBody(const ApiRequest& request, const ApiVariableResolver& resolver,
                             const QString& boundary) {
    std::vector<ApiMultipartPart> parts;
    for (const ApiKeyValue& row : request.body.multipart) {
        if (!row.enabled || (row.key.isEmpty() && row.value.isEmpty())) {
            continue;
        }
        ApiMultipartPart part;
        part.name = resolveVariables(row.key, resolver);
        if (row.isFile) {
            const QString path = apiExpandTilde(resolveVariables(row.value, resolver));
            part.value = readRequestFile(path);
            part.filename = QFileInfo(path).fileName();
            part.contentType = fileMIMEType(path);
        } else {
            part.value = resolveVariables(row.value, resolver).toUtf8();
        }
        parts.push_back(std::move(part));
    }
    return multipartBody(parts, boundary);
}

QString escapeMultipartName(QString text) {
    return text.replace(u'"', QStringLiteral("%22"))
        .replace(u'\r', QStringLiteral("%0D"))
        .replace(u'\n', QStringLiteral("%0A"));
}

}  // namespace

std::optional<QString> ApiPreparedRequest::header(const QString& name) const {
    for (const ApiHeader& h : headers) {
        if (h.name.compare(name, Qt::CaseInsensitive) == 0) {
            return h.value;
        }
    }
    return std::nullopt;
}

QString apiEncodeURLText(const QString& text) {
    static const QByteArray unsafe = " \"<>\\^`{|}";
    const QByteArray utf8 = text.toUtf8();
    const auto isHex = [&](qsizetype i) { return i < utf8.size() && std::isxdigit(static_cast<unsigned char>(utf8[i])); };
    QByteArray out;
    for (qsizetype i = 0; i < utf8.size(); ++i) {
        const char byte = utf8[i];
        const auto u = static_cast<unsigned char>(byte);
        const bool strayPercent = byte == '%' && !(isHex(i + 1) && isHex(i + 2));
        if (u <= 0x20 || u >= 0x7F || unsafe.contains(byte) || strayPercent) {
            out += '%' + QByteArray::number(u, 16).toUpper().rightJustified(2, '0');
        } else {
            out += byte;
        }
    }
    return QString::fromLatin1(out);
}

QString makeMultipartBoundary() {
    return QStringLiteral("----BrimvaleBoundary") +
           QUuid::createUuid().toString(QUuid::Id128).toUpper();
}

QString normalizedRequestURL(const QString& text, ApiProtocolKind kind, const ApiVariableResolver& resolver) {
    QString address = resolveURLVariables(text, resolver).trimmed();
    if (address.isEmpty()) {
        throw ApiPrepareError(PrepareKind::emptyURL);
    }
    const bool webSocket = kind == ApiProtocolKind::webSocket;
    if (!address.contains(QStringLiteral("://"))) {
        address.prepend(webSocket ? QStringLiteral("ws://") : QStringLiteral("http://"));
    }
    const QString encoded = apiEncodeURLText(address);
    const QUrl url(encoded, QUrl::StrictMode);
    if (!url.isValid() || url.isRelative() || url.host().isEmpty()) {
        throw ApiPrepareError(PrepareKind::invalidURL, address);
    }
    const QString scheme = url.scheme().toLower();
    QString sent = scheme;
    if (webSocket) {
        if (scheme == QLatin1String("http")) {
            sent = QStringLiteral("ws");
        } else if (scheme == QLatin1String("https")) {
            sent = QStringLiteral("wss");
        } else if (scheme != QLatin1String("ws") && scheme != QLatin1String("wss")) {
            throw ApiPrepareError::unsupportedScheme(scheme, QStringLiteral("ws"), QStringLiteral("wss"));
        }
    } else if (scheme != QLatin1String("http") && scheme != QLatin1String("https")) {
        throw ApiPrepareError::unsupportedScheme(scheme, QStringLiteral("http"), QStringLiteral("https"));
    }
    return sent + encoded.mid(encoded.indexOf(u':'));
}

QString appendingQueryItem(const QString& url, const QString& name, const QString& value) {
    const QString pair = QString::fromLatin1(encodeAddedQueryPart(name) + '=' + encodeAddedQueryPart(value));
    QString rest = url;
    QString fragment;
    const qsizetype hash = rest.indexOf(u'#');
    if (hash >= 0) {
        fragment = rest.mid(hash);
        rest = rest.left(hash);
    }
    const qsizetype mark = rest.indexOf(u'?');
    if (mark < 0) {
        rest += u'?' + pair;
    } else if (mark == rest.size() - 1) {
        rest += pair;
    } else {
        rest += u'&' + pair;
    }
    return rest + fragment;
}

QString requestURL(const ApiRequest& request, const ApiVariableResolver& resolver) {
    QString url = normalizedRequestURL(request.url, request.kind, resolver);
    const ApiAuth& auth = request.auth;
    if (request.kind != ApiProtocolKind::grpc && auth.kind == ApiAuthKind::apiKey &&
        auth.apiKeyPlacement == ApiKeyPlacement::query) {
        const QString name = apiTrimBlanks(resolveVariables(auth.apiKeyName, resolver));
        if (!name.isEmpty()) {
            url = appendingQueryItem(url, name, resolveVariables(auth.apiKeyValue, resolver));
        }
    }
    return url;
}

QString formURLEncodedText(const ApiTextPairs& pairs) {
    static const QByteArray kept = "*-._";
    const auto encode = [](const QString& text) {
        QStringList pieces;
        for (const QString& piece : text.split(u' ')) {
            QByteArray encoded = piece.toUtf8().toPercentEncoding(kept);
            // Qt leaves "~" alone as unreserved; the form encoding escapes it.
            encoded.replace("~", "%7E");
            pieces.push_back(QString::fromLatin1(encoded));
        }
        return pieces.join(u'+');
    };
    QStringList items;
    for (const auto& [key, value] : pairs) {
        items.push_back(encode(key) + u'=' + encode(value));
    }
    return items.join(u'&');
}

std::optional<QString> graphQLVariablesProblem(const QString& text) {
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty()) {
        return std::nullopt;
    }
    try {
        if (!json::parse(trimmed.toUtf8()).is_object()) {
            return QString();
        }
    } catch (const json::JsonError& error) {
        return error.message();
    }
    return std::nullopt;
}

QByteArray graphQLRequestBody(const QString& query, const QString& variables, const QString& operationName) {
    nlohmann::json body = nlohmann::json::object();
    body["query"] = query;
    const QString trimmedVariables = variables.trimmed();
    if (!trimmedVariables.isEmpty()) {
        if (const auto problem = graphQLVariablesProblem(trimmedVariables)) {
            throw ApiPrepareError(PrepareKind::invalidGraphQLVariables, *problem);
        }
        body["variables"] = json::parse(trimmedVariables.toUtf8());
    }
    const QString trimmedName = operationName.trimmed();
    if (!trimmedName.isEmpty()) {
        body["operationName"] = trimmedName;
    }
    return json::dump(body);
}

std::optional<QString> bodyText(const ApiRequest& request, const ApiVariableResolver& resolver) {
    switch (request.kind) {
    case ApiProtocolKind::grpc:
    case ApiProtocolKind::webSocket:
        return std::nullopt;
    case ApiProtocolKind::graphQL:
        return QString::fromUtf8(graphQLRequestBody(resolveVariables(request.graphQL.query, resolver),
                                                    resolveVariables(request.graphQL.variables, resolver),
                                                    resolveVariables(request.graphQL.operationName, resolver)));
    case ApiProtocolKind::http:
        break;
    }
    if (request.body.mode == ApiBodyMode::raw) {
        return resolveVariables(request.body.raw, resolver);
    }
    if (request.body.mode == ApiBodyMode::urlEncoded) {
        ApiTextPairs pairs;
        for (const ApiKeyValue& row : request.body.urlEncoded) {
            if (row.enabled && !(row.key.isEmpty() && row.value.isEmpty())) {
                pairs.emplace_back(resolveVariables(row.key, resolver), resolveVariables(row.value, resolver));
            }
        }
        return formURLEncodedText(pairs);
    }
    return std::nullopt;
}

QByteArray multipartBody(const std::vector<ApiMultipartPart>& parts, const QString& boundary) {
    QByteArray body;
    const QByteArray dashBoundary = "--" + boundary.toUtf8();
    for (const ApiMultipartPart& part : parts) {
        body += dashBoundary + "\r\n";
        body += "Content-Disposition: form-data; name=\"" + escapeMultipartName(part.name).toUtf8() + '"';
        if (part.filename) {
            body += "; filename=\"" + escapeMultipartName(*part.filename).toUtf8() + '"';
        }
        body += "\r\n";
        if (part.contentType) {
            body += "Content-Type: " + part.contentType->toUtf8() + "\r\n";
        }
        body += "\r\n";
        body += part.value;
        body += "\r\n";
    }
    body += dashBoundary + "--\r\n";
    return body;
}

QByteArray readRequestFile(const QString& path) {
    const QFileInfo info(path);
    if (path.isEmpty() || !info.exists() || !info.isFile() || info.size() > kApiMaxRequestFileBytes) {
        throw ApiPrepareError(PrepareKind::unreadableFile, path);
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        throw ApiPrepareError(PrepareKind::unreadableFile, path);
    }
    QByteArray data = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        throw ApiPrepareError(PrepareKind::unreadableFile, path);
    }
    return data;
}

ApiWebSocketMessage webSocketMessage(const QString& text, ApiMessageFormat format) {
    ApiWebSocketMessage message;
    switch (format) {
    case ApiMessageFormat::text:
        message.text = text;
        return message;
    case ApiMessageFormat::json:
        try {
            json::parse(text.toUtf8());
        } catch (const json::JsonError& error) {
            throw ApiPrepareError(PrepareKind::invalidMessage, error.message());
        }
        message.text = text;
        return message;
    case ApiMessageFormat::hex: {
        QString digits = text;
        digits.remove(QStringLiteral("0x"), Qt::CaseInsensitive);
        digits.remove(u',');
        digits.erase(std::remove_if(digits.begin(), digits.end(), [](QChar c) { return c.isSpace(); }),
                     digits.end());
        if (digits.size() % 2 != 0) {
            throw ApiPrepareError(PrepareKind::invalidMessage);
        }
        for (qsizetype i = 0; i < digits.size(); i += 2) {
            bool ok = false;
            const uint byte = digits.mid(i, 2).toUInt(&ok, 16);
            if (!ok || !digits[i].isLetterOrNumber() || !digits[i + 1].isLetterOrNumber()) {
                throw ApiPrepareError(PrepareKind::invalidMessage);
            }
            message.data.append(char(byte));
        }
        message.isBinary = true;
        return message;
    }
    case ApiMessageFormat::base64: {
        QString compact = text;
        compact.erase(std::remove_if(compact.begin(), compact.end(), [](QChar c) { return c.isSpace(); }),
                      compact.end());
        auto decoded = QByteArray::fromBase64Encoding(compact.toLatin1(),
                                                      QByteArray::AbortOnBase64DecodingErrors);
        if (!decoded || (compact.size() % 4) != 0 || compact.contains(QChar(0xFFFD))) {
            throw ApiPrepareError(PrepareKind::invalidMessage);
        }
        message.isBinary = true;
        message.data = *decoded;
        return message;
    }
    }
    return message;
}

ApiPreparedRequest makeURLRequest(const ApiRequest& request, const ApiVariableResolver& resolver,
                                  const QString& boundary) {
    ApiPreparedRequest prepared;
    prepared.url = requestURL(request, resolver);
    const QString method = request.effectiveMethod();
    prepared.method = request.kind == ApiProtocolKind::webSocket ? QStringLiteral("GET") : method;
    if (!isToken(prepared.method)) {
        throw ApiPrepareError(PrepareKind::invalidMethod, prepared.method);
    }
    prepared.timeout = request.options.timeout > 0 ? request.options.timeout : 604800;
    if (request.kind == ApiProtocolKind::http && request.body.mode != ApiBodyMode::none &&
        (method == QLatin1String("GET") || method == QLatin1String("HEAD"))) {
        throw ApiPrepareError(PrepareKind::bodyNotAllowed, method);
    }
    if (const auto text = bodyText(request, resolver)) {
        prepared.body = text->toUtf8();
    } else if (request.kind == ApiProtocolKind::http) {
        if (request.body.mode == ApiBodyMode::binary) {
            prepared.body = readRequestFile(apiExpandTilde(resolveVariables(request.body.binaryPath, resolver)));
        } else if (request.body.mode == ApiBodyMode::multipart) {
            prepared.body = multipartFileBody(request, resolver, boundary);
        }
    }
    const auto contentType = defaultContentType(request, resolver, boundary);
    for (const ApiHeader& header : preparedHeaders(request, resolver, contentType)) {
        if (!isToken(header.name) || holdsLineBreakOrNul(header.value)) {
            throw ApiPrepareError(PrepareKind::invalidHeader, header.name);
        }
        addHeaderValue(prepared.headers, header);
    }
    return prepared;
}

}  // namespace brimvale
