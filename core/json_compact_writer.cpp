#include "core/json_compact_writer.h"

#include "core/json_plain_text.h"

namespace brimvale::json::detail {
namespace {

template <typename Json>
void writeString(const std::string& text, std::string& out) {
    if (isPlainText(text)) {
        out += '"';
        out += text;
        out += '"';
        return;
    }
    out += Json(text).dump(-1, ' ', false, nlohmann::json::error_handler_t::strict);
}

template <typename Json>
void write(const Json& value, std::string& out) {
    switch (value.type()) {
        case nlohmann::json::value_t::object: {
            out += '{';
            bool first = true;
            for (auto member = value.cbegin(); member != value.cend(); ++member) {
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
            out += value.dump(-1, ' ', false, nlohmann::json::error_handler_t::strict);
            return;
    }
}

}  // namespace

void writeCompact(const nlohmann::json& value, std::string& out) {
    write(value, out);
}

void writeCompact(const nlohmann::ordered_json& value, std::string& out) {
    write(value, out);
}

}  // namespace brimvale::json::detail
