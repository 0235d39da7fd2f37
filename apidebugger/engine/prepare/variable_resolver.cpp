#include "apidebugger/engine/prepare/variable_resolver.h"

#include "apidebugger/engine/prepare/query_text.h"

#include <QDateTime>
#include <QRandomGenerator>
#include <QUuid>

namespace brimvale {

namespace {

// Substitutes placeholders, passing each value through `escape` before it is inserted.
template <typename Escape>
QString substitutePlaceholders(const QString& text, const ApiVariableResolver& resolver, Escape escape) {
    if (!text.contains(QStringLiteral("{{"))) {
        return text;
    }
    QString out;
    qsizetype cursor = 0;
    auto matches = variablePlaceholderExpression().globalMatch(text);
    while (matches.hasNext()) {
        const QRegularExpressionMatch match = matches.next();
        const std::optional<QString> value = variableValue(match.captured(1), resolver);
        if (!value) {
            continue;
        }
        out += QStringView(text).mid(cursor, match.capturedStart() - cursor);
        out += escape(*value);
        cursor = match.capturedEnd();
    }
    out += QStringView(text).mid(cursor);
    return out;
}

// Copy of `text` with every placeholder turned into underscores of the same length, so that
// delimiters inside a placeholder are never taken for the address's own.
QString maskPlaceholders(const QString& text) {
    QString masked = text;
    auto matches = variablePlaceholderExpression().globalMatch(text);
    while (matches.hasNext()) {
        const QRegularExpressionMatch match = matches.next();
        masked.replace(match.capturedStart(), match.capturedLength(),
                       QString(match.capturedLength(), u'_'));
    }
    return masked;
}

QString resolveQueryItem(const QString& item, const QString& maskedItem,
                         const ApiVariableResolver& resolver) {
    const qsizetype equals = maskedItem.indexOf(u'=');
    if (equals < 0) {
        return resolveVariables(item, resolver);
    }
    const QString key = substitutePlaceholders(item.left(equals), resolver,
                                               [](const QString& v) { return escapeQueryPart(v, true); });
    const QString value = substitutePlaceholders(
        item.mid(equals + 1), resolver, [](const QString& v) { return escapeQueryPart(v, false); });
    return key + u'=' + value;
}

void appendUnresolved(QStringList& names, const QString& text, const ApiVariableResolver& resolver) {
    names += unresolvedPlaceholderNames(text, resolver);
}

void appendUnresolvedRows(QStringList& names, const std::vector<ApiKeyValue>& rows,
                          const ApiVariableResolver& resolver) {
    for (const ApiKeyValue& row : rows) {
        if (row.enabled) {
            appendUnresolved(names, row.key, resolver);
            appendUnresolved(names, row.value, resolver);
        }
    }
}

}  // namespace

ApiVariableResolver ApiVariableResolver::fromEnvironment(const ApiEnvironment* environment) {
    ApiVariableResolver resolver;
    if (environment == nullptr) {
        return resolver;
    }
    for (const ApiKeyValue& row : environment->variables) {
        if (row.enabled && !row.key.isEmpty()) {
            resolver.values.insert(row.key, row.value);
        }
    }
    return resolver;
}

const QRegularExpression& variablePlaceholderExpression() {
    static const QRegularExpression expression(QStringLiteral("\\{\\{\\s*([^{}\\s]+)\\s*\\}\\}"),
                                               QRegularExpression::UseUnicodePropertiesOption);
    return expression;
}

std::optional<QString> variableValue(const QString& name, const ApiVariableResolver& resolver) {
    const auto found = resolver.values.constFind(name);
    if (found != resolver.values.constEnd()) {
        return *found;
    }
    if (name == QLatin1String("$guid") || name == QLatin1String("$uuid")) {
        return QUuid::createUuid().toString(QUuid::WithoutBraces).toLower();
    }
    if (name == QLatin1String("$timestamp")) {
        return QString::number(QDateTime::currentSecsSinceEpoch());
    }
    if (name == QLatin1String("$isoTimestamp")) {
        return QDateTime::currentDateTimeUtc().toString(Qt::ISODate);
    }
    if (name == QLatin1String("$randomInt")) {
        return QString::number(QRandomGenerator::system()->bounded(1001));
    }
    return std::nullopt;
}

QString resolveVariables(const QString& text, const ApiVariableResolver& resolver) {
    return substitutePlaceholders(text, resolver, [](const QString& value) { return value; });
}

QString resolveURLVariables(const QString& text, const ApiVariableResolver& resolver) {
    if (!text.contains(QStringLiteral("{{"))) {
        return text;
    }
    const QString masked = maskPlaceholders(text);
    qsizetype fragmentStart = masked.indexOf(u'#');
    if (fragmentStart < 0) {
        fragmentStart = masked.size();
    }
    const qsizetype mark = masked.left(fragmentStart).indexOf(u'?');
    if (mark < 0) {
        return resolveVariables(text, resolver);
    }
    QStringList items;
    qsizetype start = mark + 1;
    while (true) {
        qsizetype end = masked.indexOf(u'&', start);
        if (end < 0 || end > fragmentStart) {
            end = fragmentStart;
        }
        items.push_back(resolveQueryItem(text.mid(start, end - start), masked.mid(start, end - start),
                                         resolver));
        if (end == fragmentStart) {
            break;
        }
        start = end + 1;
    }
    QString result = resolveVariables(text.left(mark), resolver) + u'?' + items.join(u'&');
    if (fragmentStart < text.size()) {
        result += resolveVariables(text.mid(fragmentStart), resolver);
    }
    return result;
}

QStringList placeholderNames(const QString& text) {
    QStringList names;
    if (!text.contains(QStringLiteral("{{"))) {
        return names;
    }
    auto matches = variablePlaceholderExpression().globalMatch(text);
    while (matches.hasNext()) {
        names.push_back(matches.next().captured(1));
    }
    return names;
}

QStringList unresolvedPlaceholderNames(const QString& text, const ApiVariableResolver& resolver) {
    static const QStringList dynamicNames{"$guid", "$uuid", "$timestamp", "$isoTimestamp",
                                          "$randomInt"};
    QStringList names;
    for (const QString& name : placeholderNames(text)) {
        if (!resolver.values.contains(name) && !dynamicNames.contains(name)) {
            names.push_back(name);
        }
    }
    return names;
}

QStringList unresolvedVariableNames(const ApiRequest& request, const ApiVariableResolver& resolver) {
    QStringList names;
    appendUnresolved(names, request.url, resolver);
    appendUnresolvedRows(names, request.headers, resolver);
    const bool httpLike =
        request.kind == ApiProtocolKind::http || request.kind == ApiProtocolKind::graphQL;
    if (httpLike) {
        appendUnresolvedRows(names, request.params, resolver);
    }
    switch (request.kind) {
    case ApiProtocolKind::grpc:
        appendUnresolved(names, request.grpc.method, resolver);
        appendUnresolved(names, request.grpc.message, resolver);
        names.removeDuplicates();
        return names;
    case ApiProtocolKind::webSocket:
        appendUnresolved(names, request.webSocket.subprotocols, resolver);
        appendUnresolved(names, request.webSocket.message, resolver);
        break;
    case ApiProtocolKind::graphQL:
        appendUnresolved(names, request.graphQL.query, resolver);
        appendUnresolved(names, request.graphQL.variables, resolver);
        appendUnresolved(names, request.graphQL.operationName, resolver);
        break;
    case ApiProtocolKind::http:
        switch (request.body.mode) {
        case ApiBodyMode::raw:
            appendUnresolved(names, request.body.raw, resolver);
            break;
        case ApiBodyMode::urlEncoded:
            appendUnresolvedRows(names, request.body.urlEncoded, resolver);
            break;
        case ApiBodyMode::multipart:
            appendUnresolvedRows(names, request.body.multipart, resolver);
            break;
        case ApiBodyMode::binary:
            appendUnresolved(names, request.body.binaryPath, resolver);
            break;
        case ApiBodyMode::none:
            break;
        }
        break;
    }
    const ApiAuth& auth = request.auth;
    switch (auth.kind) {
    case ApiAuthKind::bearer:
        appendUnresolved(names, auth.token, resolver);
        break;
    case ApiAuthKind::basic:
        appendUnresolved(names, auth.username, resolver);
        appendUnresolved(names, auth.password, resolver);
        break;
    case ApiAuthKind::apiKey:
        appendUnresolved(names, auth.apiKeyName, resolver);
        appendUnresolved(names, auth.apiKeyValue, resolver);
        break;
    case ApiAuthKind::none:
        break;
    }
    names.removeDuplicates();
    return names;
}

bool isPlaceholderTemplate(const QString& text) {
    if (!text.contains(QStringLiteral("{{"))) {
        return false;
    }
    QString rest = text;
    rest.remove(variablePlaceholderExpression());
    if (rest.size() >= text.size()) {
        return false;
    }
    for (const QChar c : rest) {
        if (!c.isLetter() && !c.isSpace()) {
            return false;
        }
    }
    return true;
}

}  // namespace brimvale
