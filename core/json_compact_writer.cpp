/*
 * Walks a JSON value and appends its compact text to a byte array. The buffer is first reserved
 * from an estimate, then write() recurses through the containers, adding the punctuation itself.
 * Plain strings and names are copied whole, while other strings and scalars go through nlohmann's
 * dump(), which keeps the bytes identical.
 */
#include "core/json_compact_writer.h"

#include "core/json_plain_text.h"

namespace brimvale::json::detail {
namespace {

void put(QByteArray& out, std::string_view text) {
    out.append(text.data(), static_cast<qsizetype>(text.size()));
}

template <typename Json>
void writeString(const std::string& text, QByteArray& out) {
    if (isPlainText(text)) {
        out += '"';
        put(out, text);
        out += '"';
        return;
    }
    // Wrapping the text in a Json value makes dump() add the quotes and escapes. It throws for
    // invalid UTF-8, and out then keeps whatever was appended before, so a caller must discard it.
    put(out, Json(text).dump(-1, ' ', false, nlohmann::json::error_handler_t::strict));
}

// About what the text takes, for a buffer that will not need to grow.
template <typename Json>
std::size_t roughSize(const Json& value) {
    std::size_t size = 2;
    switch (value.type()) {
        case nlohmann::json::value_t::object:
            for (auto member = value.cbegin(); member != value.cend(); ++member) {
                // The 4 covers two quotes, a colon and a comma. For {"a":1} the estimate is 2 + 1
                // + 4 + 24 = 31 bytes, where the text takes 7.
                size += member.key().size() + 4 + roughSize(member.value());
            }
            return size;
        case nlohmann::json::value_t::array:
            for (const auto& element : value) {
                size += 1 + roughSize(element);
            }
            return size;
        case nlohmann::json::value_t::string:
            // Escapes are not counted, so a string full of them can still make the buffer grow.
            return size + value.template get_ref<const std::string&>().size();
        default:
            // Enough for the longest double, such as -1.7976931348623157e+308 with its 24
            // characters.
            return 24;
    }
}

template <typename Json>
void write(const Json& value, QByteArray& out) {
    switch (value.type()) {
        case nlohmann::json::value_t::object: {
            out += '{';
            bool first = true;
            for (auto member = value.cbegin(); member != value.cend(); ++member) {
                // The comma goes before each member but the first, so none trails and an empty
                // object gives {}.
                if (!first) {
                    out += ',';
                }
                first = false;
                writeString<Json>(member.key(), out);
                out += ':';
                write(member.value(), out);
            }
            out += '}';
            return;
        }
        case nlohmann::json::value_t::array: {
            out += '[';
            bool first = true;
            for (const auto& element : value) {
                if (!first) {
                    out += ',';
                }
                first = false;
                write(element, out);
            }
            out += ']';
            return;
        }
        case nlohmann::json::value_t::string:
            writeString<Json>(value.template get_ref<const std::string&>(), out);
            return;
        default:
            put(out, value.dump(-1, ' ', false, nlohmann::json::error_handler_t::strict));
            return;
    }
}

}  // namespace

void writeCompact(const nlohmann::json& value, QByteArray& out) {
    out.reserve(out.size() + static_cast<qsizetype>(roughSize(value)));
    write(value, out);
}

void writeCompact(const nlohmann::ordered_json& value, QByteArray& out) {
    out.reserve(out.size() + static_cast<qsizetype>(roughSize(value)));
    write(value, out);
}

}  // namespace brimvale::json::detail
