#include "json/engine/json_formatted_output.h"

namespace brimvale {

std::shared_ptr<const JSONFormattedOutput> JSONFormattedOutput::make(const JSONDocument& document,
                                                                     const JSONFormatOptions& options,
                                                                     const CancellationToken* cancel) {
    JSONFormattedText formatted = JSONFormatter::format(document, options, 0, true, cancel);
    if (cancel != nullptr) {
        cancel->throwIfCancelled();
    }
    return std::shared_ptr<const JSONFormattedOutput>(new JSONFormattedOutput(std::move(formatted), options));
}

JSONDocumentSummary JSONDocumentSummary::of(const JSONDocument& document, qint64 sourceBytes) {
    const JSONNode& root = document.node(0);
    return JSONDocumentSummary{root.kind, root.childCount, document.size(), document.depth(), sourceBytes};
}

}  // namespace brimvale
