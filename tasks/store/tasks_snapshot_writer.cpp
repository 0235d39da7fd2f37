#include "tasks/store/tasks_snapshot_writer.h"

#include "core/json.h"
#include "core/json_error.h"

#include <QByteArray>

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
void appendString(QByteArray& out, const std::string& text) {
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
void appendText(QByteArray& out, const QString& text) {
    const QChar* units = text.constData();
    const qsizetype length = text.size();
    const qsizetype start = out.size();
    out.resize(start + length + 2);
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

void appendValue(QByteArray& out, const TasksValue& value);

// An object's members in the order a JSON object of std::string keys keeps them.
template <typename Map, typename Write>
void appendObject(QByteArray& out, const Map& members, Write write) {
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

void appendNumber(QByteArray& out, double number) {
    if (!std::isfinite(number)) {
        throw json::JsonError(QStringLiteral("The JSON value holds a number that is not finite."));
    }
    // Whole numbers below 10^15 print in full with ".0", as the tree's serializer prints them.
    if (std::trunc(number) == number && std::abs(number) < 1e15 && !(number == 0 && std::signbit(number))) {
        char digits[24];
        const auto written = std::to_chars(std::begin(digits), std::end(digits), static_cast<std::int64_t>(number));
        out.append(digits, written.ptr - digits);
        out += ".0";
        return;
    }
    const std::string printed = nlohmann::json(number).dump();
    out.append(printed.data(), static_cast<qsizetype>(printed.size()));
}

void appendValue(QByteArray& out, const TasksValue& value) {
    switch (value.kind()) {
        case TasksValue::Kind::string:
            appendText(out, *value.stringData());
            return;
        case TasksValue::Kind::number:
            appendNumber(out, *value.number());
            return;
        case TasksValue::Kind::boolean:
            out += *value.boolean() ? "true" : "false";
            return;
        case TasksValue::Kind::object:
            appendObject(out, *value.object(), [](QByteArray& to, const TasksValue& member) { appendValue(to, member); });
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
void appendRecord(QByteArray& out, const TasksRecord& record) {
    out.push_back('{');
    if (record.data) {
        out += "\"data\":";
        appendObject(out, *record.data, [](QByteArray& to, const TasksValue& member) { appendValue(to, member); });
        out.push_back(',');
    }
    out += "\"id\":";
    appendText(out, record.id);
    out += ",\"kind\":";
    appendText(out, record.kind);
    out += ",\"seq\":";
    char digits[24];
    out.append(digits, std::to_chars(std::begin(digits), std::end(digits), record.seq).ptr - digits);
    out += ",\"version\":";
    out.append(digits, std::to_chars(std::begin(digits), std::end(digits), record.version).ptr - digits);
    out.push_back('}');
}

// Where one record's text lies in the output: start and length.
using TextSpans = std::vector<std::pair<qsizetype, qsizetype>>;

// Writes a record map. `spans`, when given, collects where each record's text lies (in the map's
// order). A record equal to its twin in `twin` (written before at `twinSpans`) copies that text:
// after a pull the cloud copy holds the same records as the board, and writing them once is enough.
void appendRecordMap(QByteArray& out, const TasksRecordMap& records, TextSpans* spans, const TasksRecordMap* twin,
                     const TextSpans* twinSpans) {
    const bool asciiKeys =
        std::all_of(records.begin(), records.end(), [](const auto& entry) { return isAscii(entry.first); });
    if (!asciiKeys) {
        // Rare: the keys are reordered by UTF-8 and nothing is shared.
        appendObject(out, records, [](QByteArray& to, const TasksRecord& record) { appendRecord(to, record); });
        return;
    }
    const bool reuse = twin != nullptr && twinSpans != nullptr && twinSpans->size() == twin->size();
    auto twinAt = reuse ? twin->begin() : TasksRecordMap::const_iterator();
    std::size_t twinIndex = 0;
    if (spans != nullptr) {
        spans->reserve(records.size());
    }
    out.push_back('{');
    bool first = true;
    for (const auto& [key, record] : records) {
        if (!first) {
            out.push_back(',');
        }
        first = false;
        appendText(out, key);
        out.push_back(':');
        const qsizetype start = out.size();
        bool copied = false;
        if (reuse) {
            while (twinAt != twin->end() && twinAt->first < key) {
                ++twinAt;
                ++twinIndex;
            }
            if (twinAt != twin->end() && twinAt->first == key && twinAt->second == record) {
                const auto [from, length] = (*twinSpans)[twinIndex];
                // Grown first, so the bytes copied stay where they are while they are appended.
                out.reserve(std::max(out.capacity(), out.size() + length));
                out.append(out.constData() + from, length);
                copied = true;
            }
        }
        if (!copied) {
            appendRecord(out, record);
        }
        if (spans != nullptr) {
            spans->emplace_back(start, out.size() - start);
        }
    }
    out.push_back('}');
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
    QByteArray text;
    text.reserve(static_cast<qsizetype>(snapshot.records.size() + (hasCloud ? snapshot.cloud->size() : 0)) * 320 + 4096);
    text.push_back('{');
    TextSpans firstSpans;
    const TasksRecordMap* written = nullptr;
    bool first = true;
    for (const auto& [key, member] : document.items()) {
        if (!first) {
            text.push_back(',');
        }
        first = false;
        appendString(text, key);
        text.push_back(':');
        // Whichever record map comes first notes its records' places; the second copies from it.
        if (key == "records" || (key == "cloud" && hasCloud)) {
            const TasksRecordMap& map = key == "records" ? snapshot.records : *snapshot.cloud;
            appendRecordMap(text, map, written ? nullptr : &firstSpans, written, written ? &firstSpans : nullptr);
            if (written == nullptr) {
                written = &map;
            }
        } else {
            text += json::dump(member);
        }
    }
    text.push_back('}');
    return text;
}

}  // namespace brimvale
