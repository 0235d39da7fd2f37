#pragma once

#include "json/engine/json_document.h"
#include "json/engine/json_formatter.h"
#include "json/engine/json_syntax_token.h"

#include <memory>
#include <vector>

namespace brimvale {

// A document formatted for the screen: the text with its tokens and the options it was made with.
// Never changed once made, so a background job builds it and the views share it. The colours are
// resolved from JSONPalette when the text is painted; above kColoredTokenLimit tokens the text is
// shown in one colour, which keeps very large documents fast to lay out.
class JSONFormattedOutput {
public:
    static constexpr std::size_t kColoredTokenLimit = 400'000;

    // Throws CancellationError when `cancel` is cancelled while formatting.
    static std::shared_ptr<const JSONFormattedOutput> make(const JSONDocument& document,
                                                           const JSONFormatOptions& options,
                                                           const CancellationToken* cancel = nullptr);

    const JSONFormattedText& formatted() const { return formatted_; }
    const JSONFormatOptions& options() const { return options_; }
    // Tokens are coloured one by one; otherwise the whole text takes JSONPalette::text.
    bool isColored() const { return formatted_.tokens.size() <= kColoredTokenLimit; }
    // The UTF-16 offsets at which the text's lines start, the first 0; found with the text, off
    // the main thread, so a view shows a long output without reading it.
    const std::vector<qsizetype>& lineStarts() const { return lineStarts_; }

private:
    JSONFormattedOutput(JSONFormattedText formatted, JSONFormatOptions options, std::vector<qsizetype> lineStarts)
        : formatted_(std::move(formatted)), options_(options), lineStarts_(std::move(lineStarts)) {}

    JSONFormattedText formatted_;
    JSONFormatOptions options_;
    std::vector<qsizetype> lineStarts_;
};

// The few numbers the status line shows about a valid document.
struct JSONDocumentSummary {
    JSONNode::Kind kind = JSONNode::Kind::null;
    int childCount = 0;
    int nodeCount = 0;
    int depth = 0;
    // UTF-8 length of the source text.
    qint64 bytes = 0;

    static JSONDocumentSummary of(const JSONDocument& document, qint64 sourceBytes);

    friend bool operator==(const JSONDocumentSummary&, const JSONDocumentSummary&) = default;
};

}  // namespace brimvale
