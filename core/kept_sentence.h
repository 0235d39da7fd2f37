#pragma once

#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

namespace brimvale {

// One value that fills a place of a kept sentence: a text said as it is (a folder, an address, a
// coding's name), or a count of bytes, which whoever shows the sentence writes in its reader's
// units and language.
struct SentenceValue {
    QString text;
    std::optional<std::int64_t> bytes;
    // The text is a word of ours, a key of the string tables ("Server Error"), said in the
    // reader's language.
    bool isKey = false;
    bool operator==(const SentenceValue&) const = default;
};

// A sentence kept so it can be said in any language: its English format with numbered places,
// which is its key in the string tables ("Free at least %1 more in %2."), and the values of its
// places.
struct KeptSentence {
    QString format;
    std::vector<SentenceValue> values;

    // The sentence in English, sizes in SI units ("216 bytes", "12.6 MB").
    QString english() const;
    bool operator==(const KeptSentence&) const = default;
};

}  // namespace brimvale
