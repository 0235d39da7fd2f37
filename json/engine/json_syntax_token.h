#pragma once

#include <QString>

#include <cstdint>
#include <vector>

namespace brimvale {

// Where a key or a scalar value stands in a formatted text, in UTF-16 code units, so that a
// token is directly a range of the QString the views show.
struct JSONSyntaxToken {
    enum class Kind : std::uint8_t { key, string, number, boolean, null };

    Kind kind = Kind::key;
    qint64 location = 0;
    qint64 length = 0;

    friend bool operator==(const JSONSyntaxToken&, const JSONSyntaxToken&) = default;
};

// A formatted JSON text and its tokens in text order (empty when none were recorded). Tokens never
// touch: a colon, comma or bracket lies between two of them.
struct JSONFormattedText {
    QString text;
    std::vector<JSONSyntaxToken> tokens;

    friend bool operator==(const JSONFormattedText&, const JSONFormattedText&) = default;
};

}  // namespace brimvale
