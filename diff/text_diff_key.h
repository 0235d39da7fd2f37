#pragma once

#include "diff/text_diff_options.h"

#include <QHash>
#include <QString>

#include <vector>

namespace brimvale {

// The comparison key of a line or token. Two keys are equal exactly when their texts are the
// same sequence of code units, which for any well-formed text is the same as the same UTF-8
// bytes: no Unicode normalisation ("é" and "e" with a combining accent differ).
struct TextDiffKey {
    QString text;

    friend bool operator==(const TextDiffKey& a, const TextDiffKey& b) { return a.text == b.text; }
};

inline std::size_t qHash(const TextDiffKey& key, std::size_t seed = 0) {
    return ::qHash(key.text, seed);
}

// Interns keys: each distinct key gets the next id, starting at 0, in order of first appearance.
using TextDiffKeyTable = QHash<TextDiffKey, int>;

// The key text of a line under the options: whitespace dropped (all of it, or only tabs and
// space separators at both ends), then lower-cased when case is ignored.
QString keyText(const QString& line, const TextDiffOptions& options);

// One id per line, interning new keys into `table`.
std::vector<int> keyIDs(const std::vector<QString>& lines, const TextDiffOptions& options,
                        TextDiffKeyTable& table);

}  // namespace brimvale
