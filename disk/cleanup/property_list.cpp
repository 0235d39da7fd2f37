/*
 * Reads property lists through libplist and reduces the top-level dictionary to strings, string
 * arrays, dates and everything else. Parsing goes through one size-limited helper whose result
 * frees the node tree, while text that libplist hands out is copied into Qt strings and freed
 * separately.
 */
#include "disk/cleanup/property_list.h"

#include <cstdlib>
#include <memory>

#include <plist/plist.h>

namespace brimvale {

namespace {

// Also keeps the narrowing of the size to 32 bits in parseAny lossless.
constexpr qsizetype kLargestPropertyList = 1024 * 1024;

struct PlistFree {
    void operator()(plist_t node) const { plist_free(node); }
};
using PlistNode = std::unique_ptr<void, PlistFree>;

PlistNode parseAny(const QByteArray& bytes) {
    if (bytes.isEmpty() || bytes.size() > kLargestPropertyList) {
        return nullptr;
    }
    // Stays null when parsing fails, so callers need only test the pointer, not a status code.
    plist_t root = nullptr;
    plist_from_memory(bytes.constData(), static_cast<uint32_t>(bytes.size()), &root);
    return PlistNode(root);
}

// libplist allocates the text for the caller, hence the free after copying. A null text gives an
// empty string.
QString stringOf(plist_t node) {
    char* text = nullptr;
    plist_get_string_val(node, &text);
    QString result = QString::fromUtf8(text ? text : "");
    std::free(text);
    return result;
}

}  // namespace

// Looks only at the opening bytes, so a true result does not mean that the bytes parse.
bool looksLikePropertyList(const QByteArray& bytes) {
    if (bytes.startsWith("bplist")) {
        return true;
    }
    qsizetype at = bytes.startsWith("\xEF\xBB\xBF") ? 3 : 0;
    while (at < bytes.size() && (bytes[at] == ' ' || bytes[at] == '\t' || bytes[at] == '\n' || bytes[at] == '\r')) {
        ++at;
    }
    return at < bytes.size() && bytes[at] == '<';
}

bool isParsablePropertyList(const QByteArray& bytes) {
    return parseAny(bytes) != nullptr;
}

std::optional<PropertyListDictionary> parsePropertyListDictionary(const QByteArray& bytes) {
    const PlistNode root = parseAny(bytes);
    if (!root || plist_get_node_type(root.get()) != PLIST_DICT) {
        return std::nullopt;
    }
    PropertyListDictionary dictionary;
    plist_dict_iter iter = nullptr;
    plist_dict_new_iter(root.get(), &iter);
    for (;;) {
        char* key = nullptr;
        plist_t value = nullptr;
        plist_dict_next_item(root.get(), iter, &key, &value);
        // A null key marks the end of the dictionary.
        if (!key) {
            break;
        }
        PropertyListValue entry;
        switch (plist_get_node_type(value)) {
        case PLIST_STRING:
            entry.kind = PropertyListValue::Kind::string;
            entry.text = stringOf(value);
            break;
        case PLIST_ARRAY: {
            entry.kind = PropertyListValue::Kind::stringArray;
            const uint32_t size = plist_array_get_size(value);
            for (uint32_t i = 0; i < size; ++i) {
                const plist_t item = plist_array_get_item(value, i);
                // One element that is not a string makes the whole array `other` and drops the
                // items gathered so far. An empty array stays a stringArray.
                if (plist_get_node_type(item) != PLIST_STRING) {
                    entry.kind = PropertyListValue::Kind::other;
                    entry.items.clear();
                    break;
                }
                entry.items.push_back(stringOf(item));
            }
            break;
        }
        case PLIST_DATE: entry.kind = PropertyListValue::Kind::date; break;
        default: break;
        }
        dictionary.entries.emplace(QString::fromUtf8(key), std::move(entry));
        // The key is the caller's to free, but the value still belongs to the tree under root.
        std::free(key);
    }
    std::free(iter);
    return dictionary;
}

}  // namespace brimvale
