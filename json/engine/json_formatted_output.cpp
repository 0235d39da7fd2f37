/*
 * Turns a document into the shared, read-only output that views display, and into the figures for
 * the status line. The text is formatted from node 0 with tokens recorded, then scanned once for
 * line feeds to build the table of line starts.
 */
#include "json/engine/json_formatted_output.h"

#include <algorithm>

namespace brimvale {

std::shared_ptr<const JSONFormattedOutput> JSONFormattedOutput::make(const JSONDocument& document,
                                                                     const JSONFormatOptions& options,
                                                                     const CancellationToken* cancel) {
    JSONFormattedText formatted = JSONFormatter::format(document, options, 0, true, cancel);
    // The formatter looks at `cancel` only at intervals, so a short document can finish without
    // noticing it.
    if (cancel != nullptr) {
        cancel->throwIfCancelled();
    }
    // The printer breaks lines with line feeds only.
    // Counted first: growing the table by doubling would briefly hold three times its size.
    const QChar* units = formatted.text.constData();
    const qsizetype n = formatted.text.size();
    std::vector<qsizetype> lineStarts;
    lineStarts.reserve(static_cast<std::size_t>(std::count(units, units + n, QChar(u'\n'))) + 1);
    lineStarts.push_back(0);
    for (qsizetype i = 0; i < n; ++i) {
        if (units[i] == u'\n') {
            // For "[\n]" the table becomes 0 and 2.
            lineStarts.push_back(i + 1);
        }
    }
    // The constructor is private, which rules out std::make_shared here.
    return std::shared_ptr<const JSONFormattedOutput>(
        new JSONFormattedOutput(std::move(formatted), options, std::move(lineStarts)));
}

JSONDocumentSummary JSONDocumentSummary::of(const JSONDocument& document, qint64 sourceBytes) {
    const JSONNode& root = document.node(0);
    return JSONDocumentSummary{root.kind, root.childCount, document.size(), document.depth(), sourceBytes};
}

}  // namespace brimvale
