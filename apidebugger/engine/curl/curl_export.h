#pragma once

#include "apidebugger/engine/model/api_request.h"
#include "apidebugger/engine/prepare/variable_resolver.h"

#include <QString>

namespace brimvale {

// The request as a curl command line that sends what a send would: the address, headers and body
// come from request preparation with the variables resolved. One argument group per line, joined
// by backslash continuations. Throws ApiPrepareError when the address or body cannot be built.
QString exportCommand(const ApiRequest& request, const ApiVariableResolver& resolver);

bool needsShellQuoting(const QString& word);
// Single-quotes a word for a POSIX shell when it holds anything outside a small safe set.
QString shellQuote(const QString& word);

}  // namespace brimvale
