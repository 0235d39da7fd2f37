#pragma once

#include "diff/text_diff_options.h"

#include <QString>
#include <QStringView>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace brimvale {

// Interns comparison keys of lines or tokens: each distinct key gets the next id, starting at 0,
// in order of first appearance. Two keys are equal exactly when their texts are the same
// sequence of code units, which for any well-formed text is the same as the same UTF-8 bytes: no
// Unicode normalisation ("é" and "e" with a combining accent differ).
//
// A flat open-addressing table of ids, each slot with its key's hash beside it, so a lookup reads
// a key's characters only when the hashes agree, and a key is a view of the text it came from
// rather than a copy. Hashes take the process's random seed, so crafted texts cannot make every
// key collide.
class TextDiffKeyTable {
public:
    explicit TextDiffKeyTable(std::size_t expectedKeys = 0);

    // The id of a key whose characters outlive the table (a line of a document being compared).
    int intern(QStringView key);
    // The same with the key's hash given (hashOf), after a prefetch of its slot.
    int intern(QStringView key, std::size_t hash);
    std::size_t hashOf(QStringView key) const;
    // Starts loading the slot where a key of this hash is looked up first.
    void prefetch(std::size_t hash) const;
    // The id of a key made for the lookup; the table keeps it when it is new.
    int intern(QString&& key);

    std::size_t size() const { return keys_.size(); }

private:
    // Part of the key's hash and its id (-1: empty).
    struct Slot {
        std::uint32_t tag = 0;
        std::int32_t id = -1;
    };

    // Where a hash starts probing: its high bits, after a multiplication that spreads every bit
    // of the hash over them.
    std::size_t home(std::size_t hash) const;
    // The slot that holds the key, or the empty slot where it belongs.
    std::size_t slotOf(QStringView key, std::size_t hash) const;
    int insert(std::size_t slot, std::size_t hash, QStringView key);
    void grow();

    std::vector<Slot> slots_;
    std::size_t mask_ = 0;
    int shift_ = 0;
    std::size_t seed_ = 0;
    std::vector<QStringView> keys_;
    // Keys made for a lookup (lower-cased, trimmed); views in keys_ point into them. A QString's
    // characters stay where they are when the vector moves it.
    std::vector<QString> owned_;
};

// The key text of a line under the options: whitespace dropped (all of it, or only tabs and
// space separators at both ends), then lower-cased when case is ignored.
QString keyText(const QString& line, const TextDiffOptions& options);

// One id per line, interning new keys into `table`. Without options the lines themselves are the
// keys, so they must outlive the table.
std::vector<int> keyIDs(const std::vector<QString>& lines, const TextDiffOptions& options,
                        TextDiffKeyTable& table);

}  // namespace brimvale
