/*
 * Turns a prepared request into a curl command for a POSIX shell. The address, headers and body
 * text come from the preparation helpers with variables resolved, and each resolved value passes
 * through shellQuote before it joins a line. The body lines are gathered first, because the choice
 * of the opening line depends on whether there are some. Headers, body and option flags then
 * follow in that order.
 */
#include "apidebugger/engine/curl/curl_export.h"

#include "apidebugger/engine/model/api_text.h"
#include "apidebugger/engine/prepare/request_headers.h"
#include "apidebugger/engine/prepare/request_preparation.h"

namespace brimvale {

bool needsShellQuoting(const QString& word) {
    for (const QChar c : word) {
        const char16_t u = c.unicode();
        const bool safe = u < 128 && ((u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') ||
                                      (u >= '0' && u <= '9') || QStringView(u"-_./:@%+,").contains(c));
        if (!safe) {
            return true;
        }
    }
    return false;
}

QString shellQuote(const QString& word) {
    // An empty word has to become '' or the shell would drop the argument altogether.
    if (!word.isEmpty() && !needsShellQuoting(word)) {
        return word;
    }
    // Nothing can be escaped inside single quotes, so each quote closes the string, adds \' and
    // reopens it: it's becomes 'it'\''s'.
    return u'\'' + QString(word).replace(u'\'', QStringLiteral("'\\''")) + u'\'';
}

QString exportCommand(const ApiRequest& request, const ApiVariableResolver& resolver) {
    const QString url = requestURL(request, resolver);
    const QString method = request.effectiveMethod();
    const bool multipart = request.kind == ApiProtocolKind::http && request.body.mode == ApiBodyMode::multipart;

    const std::optional<QString> contentType =
        multipart ? std::nullopt : defaultContentType(request, resolver, QString());
    ApiHeaderList headers = preparedHeaders(request, resolver, contentType);
    // curl writes its own multipart Content-Type with the boundary it picked, so a header row
    // typed by the user must not replace it.
    if (multipart) {
        std::erase_if(headers, [](const ApiHeader& h) {
            return h.name.compare(QLatin1String("Content-Type"), Qt::CaseInsensitive) == 0;
        });
    }

    QStringList bodyLines;
    if (const auto text = bodyText(request, resolver)) {
        bodyLines.push_back(QStringLiteral("--data-raw ") + shellQuote(*text));
    } else if (multipart) {
        for (const ApiKeyValue& row : request.body.multipart) {
            if (!row.enabled || (row.key.isEmpty() && row.value.isEmpty())) {
                continue;
            }
            const QString key = resolveVariables(row.key, resolver);
            const QString value = resolveVariables(row.value, resolver);
            // --form-string keeps a leading "@" or "<" as text, where -F would read a file.
            bodyLines.push_back(row.isFile ? QStringLiteral("-F ") + shellQuote(key + QStringLiteral("=@") + value)
                                           : QStringLiteral("--form-string ") + shellQuote(key + u'=' + value));
        }
    } else if (request.kind == ApiProtocolKind::http && request.body.mode == ApiBodyMode::binary) {
        // curl does not expand "~" after "@", so the home folder is written out here.
        const QString path = apiExpandTilde(resolveVariables(request.body.binaryPath, resolver));
        bodyLines.push_back(QStringLiteral("--data-binary ") + shellQuote(u'@' + path));
    }

    QStringList lines;
    const bool hasBody = !bodyLines.isEmpty();
    // curl picks GET without data and POST with it, so -X is needed just for other pairs, such as
    // POST without a body.
    if (method == QLatin1String("HEAD") && !hasBody) {
        lines.push_back(QStringLiteral("curl --head ") + shellQuote(url));
    } else if ((method == QLatin1String("GET") && !hasBody) || (method == QLatin1String("POST") && hasBody)) {
        lines.push_back(QStringLiteral("curl ") + shellQuote(url));
    } else {
        lines.push_back(QStringLiteral("curl -X ") + shellQuote(method) + u' ' + shellQuote(url));
    }
    for (const ApiHeader& header : headers) {
        lines.push_back(QStringLiteral("-H ") + shellQuote(header.name + QStringLiteral(": ") + header.value));
    }
    lines += bodyLines;

    if (request.options.followRedirects) {
        QSet<QString> extraNames;
        if (const auto auth = authorizationHeader(request.auth, resolver)) {
            extraNames.insert(auth->name.toLower());
        }
        // curl withholds Authorization and Cookie when a redirect changes host but resends other
        // custom headers. One further sensitive header, such as X-Api-Key, therefore leaves
        // --location out.
        bool sensitive = false;
        for (const ApiHeader& header : headers) {
            const QString name = apiTrimBlanks(header.name).toLower();
            if (name == QLatin1String("authorization") || name == QLatin1String("cookie")) {
                continue;
            }
            sensitive = sensitive || isSensitiveHeaderName(name, extraNames);
        }
        if (!sensitive) {
            lines.push_back(QStringLiteral("--location"));
        }
    }
    if (request.options.allowInsecureTLS) {
        lines.push_back(QStringLiteral("--insecure"));
    }
    if (request.options.timeout > 0 && request.options.timeout != 30) {
        lines.push_back(QStringLiteral("--max-time ") +
                        shellQuote(QString::asprintf("%g", request.options.timeout)));
    }
    return lines.join(QStringLiteral(" \\\n  "));
}

}  // namespace brimvale
