/*
 * Turns lines into small integer ids, so that two lines can be compared by comparing two ints.
 * keyIDs makes each line's key, by keyText when an option changes the text, and passes it to an
 * intern overload. That hashes the key, has slotOf probe for it and calls insert only when the
 * probe ended at an empty slot. An id is also the key's index in keys_, which is how a slot leads
 * back to its text. mask_ and shift_ are derived from the size of slots_ and must change with it.
 */
#include "diff/text_diff_key.h"

#include "diff/text_diff_characters.h"

#include <QHashFunctions>

#include <bit>

namespace brimvale {

namespace {

constexpr std::size_t kSmallestTable = 16;

// At most half the slots are taken, so a probe ends after a few slots.
std::size_t slotsFor(std::size_t keys) {
    // The size must be a power of two for the mask and shift to work: 9 expected keys give
    // bit_ceil(18) = 32 slots, and 0 keys still give 16.
    return std::bit_ceil(std::max(kSmallestTable, keys * 2));
}

// Fibonacci hashing's multiplier: 2^64 over the golden ratio.
constexpr std::uint64_t kSpread = 0x9E3779B97F4A7C15;

std::uint32_t tagOf(std::size_t hash) {
    return static_cast<std::uint32_t>(hash);
}

}  // namespace

TextDiffKeyTable::TextDiffKeyTable(std::size_t expectedKeys)
    : slots_(slotsFor(expectedKeys)),
      mask_(slots_.size() - 1),
      shift_(64 - std::countr_zero(slots_.size())),
      seed_(QHashSeed::globalSeed()) {
    keys_.reserve(expectedKeys);
}

std::size_t TextDiffKeyTable::home(std::size_t hash) const {
    return static_cast<std::size_t>((static_cast<std::uint64_t>(hash) * kSpread) >> shift_);
}

// The loop has no other end than a match or an empty slot, so it relies on the table never being
// full, which insert ensures.
std::size_t TextDiffKeyTable::slotOf(QStringView key, std::size_t hash) const {
    const std::uint32_t tag = tagOf(hash);
    std::size_t slot = home(hash);
    for (;;) {
        const Slot& candidate = slots_[slot];
        if (candidate.id < 0) {
            return slot;
        }
        if (candidate.tag == tag && keys_[static_cast<std::size_t>(candidate.id)] == key) {
            return slot;
        }
        slot = (slot + 1) & mask_;
    }
}

// `slot` must come from slotOf with no insertion since, as growing moves the entries. With 16
// slots the ninth key makes 18 > 16 and doubles the table; the id stays valid because ids don't
// depend on slots.
int TextDiffKeyTable::insert(std::size_t slot, std::size_t hash, QStringView key) {
    const int id = static_cast<int>(keys_.size());
    slots_[slot] = {tagOf(hash), id};
    keys_.push_back(key);
    if (keys_.size() * 2 > slots_.size()) {
        grow();
    }
    return id;
}

// Slots keep only part of each hash, so the keys are hashed again.
void TextDiffKeyTable::grow() {
    std::vector<Slot> old(slots_.size() * 2);
    old.swap(slots_);
    mask_ = slots_.size() - 1;
    // Twice the slots need one more high bit of the product: from 16 to 32 slots the shift goes
    // from 60 to 59.
    shift_ -= 1;
    for (const Slot& taken : old) {
        if (taken.id < 0) {
            continue;
        }
        std::size_t slot = home(qHash(keys_[static_cast<std::size_t>(taken.id)], seed_));
        // The keys are already distinct, so the first empty slot will do and no texts are
        // compared.
        while (slots_[slot].id >= 0) {
            slot = (slot + 1) & mask_;
        }
        slots_[slot] = taken;
    }
}

std::size_t TextDiffKeyTable::hashOf(QStringView key) const {
    return qHash(key, seed_);
}

void TextDiffKeyTable::prefetch(std::size_t hash) const {
    __builtin_prefetch(&slots_[home(hash)]);
}

int TextDiffKeyTable::intern(QStringView key) {
    return intern(key, hashOf(key));
}

int TextDiffKeyTable::intern(QStringView key, std::size_t hash) {
    const std::size_t slot = slotOf(key, hash);
    if (slots_[slot].id >= 0) {
        return slots_[slot].id;
    }
    return insert(slot, hash, key);
}

int TextDiffKeyTable::intern(QString&& key) {
    const std::size_t hash = qHash(QStringView(key), seed_);
    const std::size_t slot = slotOf(key, hash);
    if (slots_[slot].id >= 0) {
        return slots_[slot].id;
    }
    // Moved only after the lookup has missed, and the view is then taken from the stored string,
    // since `key` no longer holds the text.
    owned_.push_back(std::move(key));
    return insert(slot, hash, owned_.back());
}

QString keyText(const QString& line, const TextDiffOptions& options) {
    QString key;
    // Dropping all whitespace takes precedence when both whitespace options are set.
    if (options.ignoresAllWhitespace) {
        key = text_diff::removingWhitespace(line);
    } else if (options.ignoresLeadingTrailingWhitespace) {
        key = text_diff::trimmingSpaces(line);
    } else {
        key = line;
    }
    if (options.ignoresCase) {
        key = key.toLower();
    }
    return key;
}

std::vector<int> keyIDs(const std::vector<QString>& lines, const TextDiffOptions& options,
                        TextDiffKeyTable& table) {
    std::vector<int> ids;
    ids.reserve(lines.size());
    const bool linesAreKeys =
        !options.ignoresAllWhitespace && !options.ignoresLeadingTrailingWhitespace && !options.ignoresCase;
    if (!linesAreKeys) {
        for (const QString& line : lines) {
            ids.push_back(table.intern(keyText(line, options)));
        }
        return ids;
    }
    // A lookup in a large table waits mostly for its first slot to arrive from memory: the
    // slots of the lines a little ahead are asked for while this one is looked up.
    constexpr std::size_t kAhead = 16;
    // Hashing every line first makes the hash of line i + 16 ready when line i is looked up. If
    // the table grows in between, a prefetch is merely wasted, as intern finds the slot anew.
    std::vector<std::size_t> hashes(lines.size());
    for (std::size_t i = 0; i < lines.size(); ++i) {
        hashes[i] = table.hashOf(lines[i]);
    }
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i + kAhead < lines.size()) {
            table.prefetch(hashes[i + kAhead]);
        }
        ids.push_back(table.intern(lines[i], hashes[i]));
    }
    return ids;
}

}  // namespace brimvale
