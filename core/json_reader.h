#pragma once

#include "core/json_error.h"
#include "core/json_qt.h"

#include <QByteArray>
#include <QString>

#include <concepts>
#include <cstdint>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

// Strict typed reading of JSON values. Every mismatch is a JsonError naming the member's path
// ("records[3].id"); nothing is converted that a reader could misread:
//   bool              only true or false
//   integer types     only JSON integers that fit the type; never 1.0, 1e3 or "1". Unsigned
//                     types keep all 64 bits (18446744073709551615 reads exactly)
//   double            any number; float any number within float's range
//   std::string, QString (UTF-8), QByteArray (the string's UTF-8 bytes)   only strings
//   nlohmann::json    any value, returned as is (null included)
//   std::vector<T>    arrays, elements at "path[i]"
//   std::map<QString|std::string, T>   objects, members at "path.key"
//   any other T       through its from_json (which should use these readers); its errors are
//                     moved under `path`, and a nlohmann exception it lets out becomes
//                     `The member "path" is not valid.`
// A `path` of "" stands for the root value ("The value must be an object.").
namespace brimvale::json {

template <typename T>
struct Reader;

template <typename T>
T read(const nlohmann::json& value, std::string_view path) {
    return Reader<T>::read(value, path);
}

const nlohmann::json& requireObject(const nlohmann::json& value, std::string_view path);
const nlohmann::json& requireArray(const nlohmann::json& value, std::string_view path);

// The member `key` of `object`, which must be an object holding that key (its value may be null).
const nlohmann::json& requiredMember(const nlohmann::json& object, std::string_view key);
// The member `key` of `object`, which must be an object; nullptr when the key is absent or null.
const nlohmann::json* optionalMember(const nlohmann::json& object, std::string_view key);

// A member that must be present. A null value counts as present with the wrong type ("must be an
// integer."), except for T = nlohmann::json, which returns the null.
template <typename T>
T required(const nlohmann::json& object, std::string_view key) {
    return read<T>(requiredMember(object, key), key);
}

// A member that may be absent: absent or null gives nullopt; any other value must read as T.
template <typename T>
std::optional<T> optional(const nlohmann::json& object, std::string_view key) {
    const nlohmann::json* member = optionalMember(object, key);
    if (member == nullptr) {
        return std::nullopt;
    }
    return read<T>(*member, key);
}

namespace detail {
std::int64_t readSigned(const nlohmann::json& value, std::string_view path, std::int64_t min,
                        std::int64_t max);
std::uint64_t readUnsigned(const nlohmann::json& value, std::string_view path, std::uint64_t max);
std::string elementPath(std::string_view path, std::size_t index);
[[noreturn]] void throwNotValid(std::string_view path);
}  // namespace detail

template <typename T>
struct Reader {
    static T read(const nlohmann::json& value, std::string_view path) {
        static_assert(
            requires { value.get<T>(); },
            "json::read<T> needs a from_json for T (or a json::Reader<T> specialisation)");
        try {
            return value.get<T>();
        } catch (const JsonError& error) {
            throw error.within(path);
        } catch (const nlohmann::json::exception&) {
            detail::throwNotValid(path);
        }
    }
};

template <std::integral T>
struct Reader<T> {
    static T read(const nlohmann::json& value, std::string_view path) {
        if constexpr (std::is_signed_v<T>) {
            return static_cast<T>(detail::readSigned(value, path, std::numeric_limits<T>::min(),
                                                     std::numeric_limits<T>::max()));
        } else {
            return static_cast<T>(detail::readUnsigned(value, path, std::numeric_limits<T>::max()));
        }
    }
};

template <>
struct Reader<bool> {
    static bool read(const nlohmann::json& value, std::string_view path);
};

template <>
struct Reader<double> {
    static double read(const nlohmann::json& value, std::string_view path);
};

template <>
struct Reader<float> {
    static float read(const nlohmann::json& value, std::string_view path);
};

template <>
struct Reader<std::string> {
    static std::string read(const nlohmann::json& value, std::string_view path);
};

template <>
struct Reader<QString> {
    static QString read(const nlohmann::json& value, std::string_view path);
};

template <>
struct Reader<QByteArray> {
    static QByteArray read(const nlohmann::json& value, std::string_view path);
};

template <>
struct Reader<nlohmann::json> {
    static nlohmann::json read(const nlohmann::json& value, std::string_view) { return value; }
};

template <typename T>
struct Reader<std::vector<T>> {
    static std::vector<T> read(const nlohmann::json& value, std::string_view path) {
        const nlohmann::json& array = requireArray(value, path);
        std::vector<T> result;
        result.reserve(array.size());
        for (std::size_t i = 0; i < array.size(); ++i) {
            result.push_back(Reader<T>::read(array[i], detail::elementPath(path, i)));
        }
        return result;
    }
};

template <typename T>
struct Reader<std::map<std::string, T>> {
    static std::map<std::string, T> read(const nlohmann::json& value, std::string_view path) {
        std::map<std::string, T> result;
        for (const auto& [key, member] : requireObject(value, path).items()) {
            result.emplace(key, Reader<T>::read(member, joinPath(path, key)));
        }
        return result;
    }
};

template <typename T>
struct Reader<std::map<QString, T>> {
    static std::map<QString, T> read(const nlohmann::json& value, std::string_view path) {
        std::map<QString, T> result;
        for (const auto& [key, member] : requireObject(value, path).items()) {
            result.emplace(QString::fromStdString(key), Reader<T>::read(member, joinPath(path, key)));
        }
        return result;
    }
};

}  // namespace brimvale::json
