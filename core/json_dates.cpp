/*
 * Reads dates from JSON in two steps: the typed reader checks the JSON type, then core/dates.h
 * converts the result. A DateError from the conversion becomes a JsonError that names the member.
 */
#include "core/json_dates.h"

#include "core/dates.h"
#include "core/json_reader.h"

#include <string>

namespace brimvale::json {
namespace {

template <typename Convert>
QDateTime readNumberDate(const nlohmann::json& value, std::string_view path, Convert convert) {
    // Stays outside the try block, which handles conversion only: the JsonError for a wrong type
    // passes through with its own sentence.
    const double seconds = read<double>(value, path);
    try {
        return convert(seconds);
    } catch (const DateError&) {
        throw JsonError(std::string(path), QStringLiteral("must be a valid date."));
    }
}

}  // namespace

QDateTime readReferenceDate(const nlohmann::json& value, std::string_view path) {
    return readNumberDate(value, path, dates::fromReferenceSeconds);
}

QDateTime readUnixDate(const nlohmann::json& value, std::string_view path) {
    return readNumberDate(value, path, dates::fromUnixSeconds);
}

QDateTime readIso8601Date(const nlohmann::json& value, std::string_view path) {
    const QString text = read<QString>(value, path);
    try {
        return dates::parseIso8601(text);
    } catch (const DateError&) {
        throw JsonError(std::string(path), QStringLiteral("must be a date in ISO 8601 form."));
    }
}

}  // namespace brimvale::json
