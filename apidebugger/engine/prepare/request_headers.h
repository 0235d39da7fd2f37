#pragma once

#include "apidebugger/engine/model/api_header.h"
#include "apidebugger/engine/model/api_request.h"
#include "apidebugger/engine/prepare/variable_resolver.h"

#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>

namespace brimvale {

// The words whose presence in a header name marks it as carrying a credential.
const QStringList& sensitiveHeaderWords();

// The user's enabled rows with a non-blank name, placeholders resolved, names trimmed.
ApiHeaderList resolvedRows(const std::vector<ApiKeyValue>& rows, const ApiVariableResolver& resolver);
// The header the authentication adds, if any ("Authorization", or an API key's own name).
std::optional<ApiHeader> authorizationHeader(const ApiAuth& auth, const ApiVariableResolver& resolver);
// The Content-Type the body implies. `boundary` is used for multipart bodies only.
std::optional<QString> defaultContentType(const ApiRequest& request, const ApiVariableResolver& resolver,
                                          const QString& boundary);
// The MIME type of a file by its name's extension; "application/octet-stream" when unknown.
QString fileMIMEType(const QString& path);
// The whole ordered header list of a request.
ApiHeaderList preparedHeaders(const ApiRequest& request, const ApiVariableResolver& resolver,
                              const std::optional<QString>& contentType);
// `extraNames` are lower-case names that count as sensitive whatever they hold.
bool isSensitiveHeaderName(const QString& name, const QSet<QString>& extraNames);

}  // namespace brimvale
