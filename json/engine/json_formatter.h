#pragma once

#include "core/cancellation_token.h"
#include "json/engine/json_document.h"
#include "json/engine/json_syntax_token.h"

#include <QString>

#include <optional>
#include <string>
#include <string_view>

namespace brimvale {

enum class JSONIndentStyle { twoSpaces, fourSpaces, tab };

// "twoSpaces", "fourSpaces", "tab".
QString jsonIndentStyleName(JSONIndentStyle style);
std::optional<JSONIndentStyle> jsonIndentStyleNamed(const QString& name);

struct JSONFormatOptions {
    JSONIndentStyle indent = JSONIndentStyle::twoSpaces;
    // No line breaks, indentation or blanks; `indent` then plays no part.
    bool minify = false;
    // The members of every object in key order (by Unicode scalar values; equal keys keep their
    // document order).
    bool sortKeys = false;

    friend bool operator==(const JSONFormatOptions&, const JSONFormatOptions&) = default;
};

// Prints a document, or the subtree of one node, without recursion. Numbers are written as their
// tokens, strings re-escaped from their decoded text unless the document kept the token as
// written. The root node's own key is never written. The text does not end with a line feed.
class JSONFormatter {
public:
    // Throws CancellationError when `cancel` is given and cancelled (looked at every 4096 steps).
    static JSONFormattedText format(const JSONDocument& document, const JSONFormatOptions& options, int root = 0,
                                    bool recordTokens = true, const CancellationToken* cancel = nullptr);
    // The same into UTF-8 bytes, for callers that write the text out.
    static std::string formatUtf8(const JSONDocument& document, const JSONFormatOptions& options, int root,
                                  bool recordTokens, std::vector<JSONSyntaxToken>* tokens,
                                  const CancellationToken* cancel = nullptr);
};

// A text as a JSON string literal: quotes, \b \t \n \f \r, \" and \\, \u00XX for the other
// controls; everything else (the solidus, U+007F, U+2028, non-ASCII) as it is.
std::string quotedJSONString(std::string_view utf8);
QString quotedJSONString(const QString& text);

}  // namespace brimvale
