#include "link/wire/service_json_keys.h"

#include "core/json_reader.h"

#include <cctype>

namespace brimvale::service_json_keys {

std::string camelCaseKey(std::string_view key) {
    const std::size_t first = key.find_first_not_of('_');
    if (first == std::string_view::npos) {
        return std::string(key);
    }
    const std::size_t last = key.find_last_not_of('_');
    const std::string_view core = key.substr(first, last - first + 1);
    if (core.find('_') == std::string_view::npos) {
        return std::string(key);
    }

    std::string result(key.substr(0, first));
    bool firstWord = true;
    std::size_t start = 0;
    while (start <= core.size()) {
        std::size_t end = core.find('_', start);
        if (end == std::string_view::npos) {
            end = core.size();
        }
        const std::string_view word = core.substr(start, end - start);
        if (firstWord) {
            result += word;
            firstWord = false;
        } else if (!word.empty()) {
            result += static_cast<char>(std::toupper(static_cast<unsigned char>(word.front())));
            for (const char c : word.substr(1)) {
                result += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            }
        }
        start = end + 1;
    }
    result += key.substr(last + 1);
    return result;
}

nlohmann::json withCamelCaseKeys(const nlohmann::json& object) {
    nlohmann::json result = nlohmann::json::object();
    for (const auto& [key, member] : json::requireObject(object, {}).items()) {
        const std::string converted = camelCaseKey(key);
        if (converted != key && object.contains(converted)) {
            continue;
        }
        result[converted] = member;
    }
    return result;
}

}  // namespace brimvale::service_json_keys
