#pragma once

#include "foundation/diagnostics/connection_diagnostics.h"

#include <QByteArray>

// The file form of a connection diagnostics recording: one indented UTF-8 JSON object with the
// keys of every object sorted, dates as ISO 8601 texts in UTC with whole seconds.
namespace brimvale::diagnostics {

QByteArray encodeRecording(const ConnectionDiagnostics::Recording& recording);

// Needs every key but "stoppedAt" and the events' "session", ignores keys it does not know.
// Throws JsonError for anything else.
ConnectionDiagnostics::Recording decodeRecording(const QByteArray& utf8);

}  // namespace brimvale::diagnostics
