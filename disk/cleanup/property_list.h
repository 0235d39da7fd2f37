#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <map>
#include <optional>

namespace brimvale {

// One value of a property list's top-level dictionary, as far as the clean-up checks look.
struct PropertyListValue {
    enum class Kind { string, date, stringArray, other };
    Kind kind = Kind::other;
    QString text;        // for `string`
    QStringList items;   // for `stringArray`: an array whose every element is a string
};

struct PropertyListDictionary {
    std::map<QString, PropertyListValue> entries;
};

// Parses an XML or binary property list (through libplist). None when the bytes are not a
// property list, when its top level is not a dictionary, or when they are over 1 MiB.
std::optional<PropertyListDictionary> parsePropertyListDictionary(const QByteArray& bytes);
// Whether the bytes parse as a property list of any format and shape.
bool isParsablePropertyList(const QByteArray& bytes);
// Whether the bytes claim to be a binary or an XML property list: "bplist", or "<" as the first
// byte after an optional byte-order mark and white space.
bool looksLikePropertyList(const QByteArray& bytes);

}  // namespace brimvale
