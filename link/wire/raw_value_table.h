#pragma once

#include "core/json_error.h"
#include "core/json_reader.h"

#include <QString>

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include <nlohmann/json.hpp>

// Enumerations that travel as their raw strings: one table per enumeration, in case order, and
// the lookups and JSON reading every such enumeration shares.
namespace brimvale {

template <typename E, std::size_t N>
using RawValueTable = std::array<std::pair<E, std::string_view>, N>;

namespace raw_values {

template <typename E, std::size_t N>
std::string_view rawValueIn(const RawValueTable<E, N>& table, E value) {
    for (const auto& [candidate, raw] : table) {
        if (candidate == value) {
            return raw;
        }
    }
    return {};
}

// Raw values are case-sensitive.
template <typename E, std::size_t N>
std::optional<E> caseIn(const RawValueTable<E, N>& table, std::string_view raw) {
    for (const auto& [candidate, text] : table) {
        if (text == raw) {
            return candidate;
        }
    }
    return std::nullopt;
}

// `must be one of "a", "b" or "c".` (`must be "a" or "b".` for two)
template <typename E, std::size_t N>
QString oneOfPredicate(const RawValueTable<E, N>& table) {
    QString list;
    for (std::size_t i = 0; i < N; ++i) {
        if (i > 0) {
            list += i + 1 == N ? QStringLiteral(" or ") : QStringLiteral(", ");
        }
        list += QLatin1Char('"') +
                QString::fromUtf8(table[i].second.data(), static_cast<qsizetype>(table[i].second.size())) +
                QLatin1Char('"');
    }
    return (N > 2 ? QStringLiteral("must be one of %1.") : QStringLiteral("must be %1.")).arg(list);
}

// Reads a raw string as a case of the table; errors name the value itself, and json::read moves
// them under the member's path.
template <typename E, std::size_t N>
E readCase(const RawValueTable<E, N>& table, const nlohmann::json& value) {
    const std::string raw = json::read<std::string>(value, {});
    if (const auto found = caseIn(table, raw)) {
        return *found;
    }
    throw json::JsonError(std::string(), oneOfPredicate(table));
}

}  // namespace raw_values
}  // namespace brimvale
