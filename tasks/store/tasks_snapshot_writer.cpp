#include "tasks/store/tasks_snapshot_writer.h"

#include "core/json.h"
#include "core/json_error.h"

#include <algorithm>
#include <charconv>
#include <iterator>
#include <cmath>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace brimvale {
namespace {

// Escapes as nlohmann's serializer does with ensure_ascii off: UTF-8 kept, control characters
// and the two JSON specials escaped.
void appendString(std::string& out, const std::string& text) {
    static constexpr char hex[] = "0123456789abcdef";
    out.push_back('"');
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\b':
                out += "\\b";
                break;
            case '\f':
                out += "\\f";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                if (byte < 0x20) {
                    out += "\\u00";
                    out.push_back(hex[byte >> 4]);
                    out.push_back(hex[byte & 0xF]);
                } else {
                    out.push_back(c);
                }
        }
    }
    out.push_back('"');
}

bool isAscii(const QString& text) {
    return std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c.unicode() < 0x80; });
}

// Writes a QString as a JSON string. Printable ASCII without quotes or backslashes, nearly every
// key, id and title, is copied unit by unit; anything else goes through UTF-8 and the escapes.
void appendText(std::string& out, const QString& text) {
    const QChar* units = text.constData();
    const qsizetype length = text.size();
    const std::size_t start = out.size();
    out.resize(start + static_cast<std::size_t>(length) + 2);
    char* to = out.data() + start;
    *to++ = '"';
    for (qsizetype i = 0; i < length; ++i) {
        const char16_t unit = units[i].unicode();
        if (unit < 0x20 || unit >= 0x80 || unit == u'"' || unit == u'\\') {
            out.resize(start);
            appendString(out, text.toStdString());
            return;
        }
        *to++ = static_cast<char>(unit);
    }
    *to = '"';
}

void appendValue(std::string& out, const TasksValue& value);

// An object's members in the order a JSON object of std::string keys keeps them.
template <typename Map, typename Write>
void appendObject(std::string& out, const Map& members, Write write) {
    // ASCII keys sort the same by UTF-16 units and by UTF-8 bytes: the map's own order holds.
    if (std::all_of(members.begin(), members.end(), [](const auto& entry) { return isAscii(entry.first); })) {
        out.push_back('{');
        bool first = true;
        for (const auto& [key, member] : members) {
            if (!first) {
                out.push_back(',');
            }
            first = false;
            appendText(out, key);
            out.push_back(':');
            write(out, member);
        }
        out.push_back('}');
        return;
    }
    std::vector<std::pair<std::string, const typename Map::mapped_type*>> sorted;
    sorted.reserve(members.size());
    for (const auto& [key, member] : members) {
        sorted.emplace_back(key.toStdString(), &member);
    }
    // QString orders by UTF-16 units, std::string by UTF-8 bytes; they differ only past the BMP.
    if (!std::is_sorted(sorted.begin(), sorted.end(),
                        [](const auto& a, const auto& b) { return a.first < b.first; })) {
        std::stable_sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    }
    out.push_back('{');
    bool first = true;
    for (const auto& [key, member] : sorted) {
        if (!first) {
            out.push_back(',');
        }
        first = false;
        appendString(out, key);
        out.push_back(':');
        write(out, *member);
    }
    out.push_back('}');
}

void appendNumber(std::string& out, double number) {
    if (!std::isfinite(number)) {
        throw json::JsonError(QStringLiteral("The JSON value holds a number that is not finite."));
    }
    // Whole numbers below 10^15 print in full with ".0", as the tree's serializer prints them.
    if (std::trunc(number) == number && std::abs(number) < 1e15 && !(number == 0 && std::signbit(number))) {
        char digits[24];
        const auto written = std::to_chars(std::begin(digits), std::end(digits), static_cast<std::int64_t>(number));
        out.append(digits, written.ptr);
        out += ".0";
        return;
    }
    out += nlohmann::json(number).dump();
}

void appendValue(std::string& out, const TasksValue& value) {
    switch (value.kind()) {
        case TasksValue::Kind::string:
            appendText(out, *value.string());
            return;
        case TasksValue::Kind::number:
            appendNumber(out, *value.number());
            return;
        case TasksValue::Kind::boolean:
            out += *value.boolean() ? "true" : "false";
            return;
        case TasksValue::Kind::object:
            appendObject(out, *value.object(), [](std::string& to, const TasksValue& member) { appendValue(to, member); });
            return;
        case TasksValue::Kind::array: {
            out.push_back('[');
            bool first = true;
            for (const TasksValue& element : *value.array()) {
                if (!first) {
                    out.push_back(',');
                }
                first = false;
                appendValue(out, element);
            }
            out.push_back(']');
            return;
        }
        case TasksValue::Kind::null:
            out += "null";
            return;
    }
}

// One record, its keys in order: data, id, kind, seq, version.
void appendRecord(std::string& out, const TasksRecord& record) {
    out.push_back('{');
    if (record.data) {
        out += "\"data\":";
        appendObject(out, *record.data, [](std::string& to, const TasksValue& member) { appendValue(to, member); });
        out.push_back(',');
    }
    out += "\"id\":";
    appendText(out, record.id);
    out += ",\"kind\":";
    appendText(out, record.kind);
    out += ",\"seq\":";
    char digits[24];
    out.append(digits, std::to_chars(std::begin(digits), std::end(digits), record.seq).ptr);
    out += ",\"version\":";
    out.append(digits, std::to_chars(std::begin(digits), std::end(digits), record.version).ptr);
    out.push_back('}');
}

std::string recordMapText(const TasksRecordMap& records) {
    std::string out;
    out.reserve(records.size() * 320);
    appendObject(out, records, [](std::string& to, const TasksRecord& record) { appendRecord(to, record); });
    return out;
}

}  // namespace

QByteArray writeTasksSnapshot(const TasksSnapshot& snapshot) {
    // Everything but the record maps is small: it goes through the tree as before.
    TasksSnapshot rest;
    const bool hasCloud = snapshot.cloud.has_value();
    if (hasCloud) {
        rest.cloud.emplace();
    }
    rest.recovering = snapshot.recovering;
    rest.suppressedImports = snapshot.suppressedImports;
    rest.referenceViews = snapshot.referenceViews;
    rest.pending = snapshot.pending;
    rest.imports = snapshot.imports;
    rest.conflicts = snapshot.conflicts;
    rest.errors = snapshot.errors;
    rest.cursor = snapshot.cursor;
    rest.lastPulled = snapshot.lastPulled;
    rest.lastTaskProjectID = snapshot.lastTaskProjectID;
    const nlohmann::json document = rest.toJson();
    // The top level is written member by member, in the tree's key order, the two record maps
    // from the records themselves.
    std::string text = "{";
    bool first = true;
    for (const auto& [key, member] : document.items()) {
        if (!first) {
            text.push_back(',');
        }
        first = false;
        appendString(text, key);
        text.push_back(':');
        if (key == "records") {
            text += recordMapText(snapshot.records);
        } else if (key == "cloud" && hasCloud) {
            text += recordMapText(*snapshot.cloud);
        } else {
            text += json::dump(member).toStdString();
        }
    }
    text.push_back('}');
    return QByteArray::fromStdString(text);
}

}  // namespace brimvale
