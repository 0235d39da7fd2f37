#pragma once

#include <QByteArray>
#include <QString>

#include <map>
#include <optional>

namespace brimvale {

// One value of a property list's top-level dictionary, as far as the clean-up checks look.
struct PropertyListValue {
    enum class Kind { string, date, other };
    Kind kind = Kind::other;
    QString text;  // for `string`
};

struct PropertyListDictionary {
    std::map<QString, PropertyListValue> entries;
};

// Parses an XML or binary property list (through libplist). None when the bytes are not a
// property list, when its top level is not a dictionary, or when they are over 1 MiB.
std::optional<PropertyListDictionary> parsePropertyListDictionary(const QByteArray& bytes);
// Whether the bytes parse as a property list of any format and shape.
bool isParsablePropertyList(const QByteArray& bytes);

}  // namespace brimvale
