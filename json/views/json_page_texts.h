#pragma once

#include "json/engine/json_formatted_output.h"
#include "json/engine/json_parse_error.h"

#include <QString>

namespace brimvale::json_texts {

// A count as a whole number with the app language's grouping ("12,345" in English).
QString groupedCount(qint64 count);
// "Line 3, column 17 (offset 42)", the numbers never grouped.
QString positionLine(const JSONParseError& error);
// "Object { 3 }  ·  Nodes: 12  ·  Depth: 3  ·  245 bytes".
QString summaryText(const JSONDocumentSummary& summary);
// "Showing 4 of 27 nodes".
QString nodeCountLine(qint64 shown, qint64 nodes);

}  // namespace brimvale::json_texts
