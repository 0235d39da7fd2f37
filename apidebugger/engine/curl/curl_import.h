#pragma once

#include "apidebugger/engine/curl/curl_error.h"
#include "apidebugger/engine/model/api_request.h"

#include <QString>
#include <QStringList>

namespace brimvale {

// Reads a pasted curl command line into a new HTTP request. Only reads text: nothing is run, and
// the only files opened are those "--data-urlencode" and "--url-query" name with "@" (listed
// beforehand by filesReadOnImport so the caller can ask). Throws ApiCurlError, or
// ApiPrepareError::unreadableFile for such a file.
ApiRequest importCommand(const QString& text);

// The paths, as written, that importCommand would read, in the order it would read them; empty
// when the command cannot be read at all.
QStringList filesReadOnImport(const QString& text);

// Splits text into words as a POSIX shell would (quotes, backslashes, $'...'); throws
// ApiCurlError::unterminatedQuote.
QStringList tokenizeCommand(const QString& text);

}  // namespace brimvale
