#include "disk/cleanup/property_list.h"

#include <cstdlib>
#include <memory>

#include <plist/plist.h>

namespace brimvale {

namespace {

constexpr qsizetype kLargestPropertyList = 1024 * 1024;

struct PlistFree {
    void operator()(plist_t node) const { plist_free(node); }
};
using PlistNode = std::unique_ptr<void, PlistFree>;

PlistNode parseAny(const QByteArray& bytes) {
    if (bytes.isEmpty() || bytes.size() > kLargestPropertyList) {
        return nullptr;
    }
    plist_t root = nullptr;
    plist_from_memory(bytes.constData(), static_cast<uint32_t>(bytes.size()), &root);
    return PlistNode(root);
}

}  // namespace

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
        if (!key) {
            break;
        }
        PropertyListValue entry;
        switch (plist_get_node_type(value)) {
        case PLIST_STRING: {
            char* text = nullptr;
            plist_get_string_val(value, &text);
            entry.kind = PropertyListValue::Kind::string;
            entry.text = QString::fromUtf8(text ? text : "");
            std::free(text);
            break;
        }
        case PLIST_DATE: entry.kind = PropertyListValue::Kind::date; break;
        default: break;
        }
        dictionary.entries.emplace(QString::fromUtf8(key), std::move(entry));
        std::free(key);
    }
    std::free(iter);
    return dictionary;
}

}  // namespace brimvale
