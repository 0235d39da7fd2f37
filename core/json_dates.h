#pragma once

#include "core/json_error.h"

#include <QDateTime>

#include <string_view>

#include <nlohmann/json.hpp>

// Readers for the date forms of core/dates.h. Each returns a UTC QDateTime (milliseconds) or throws
// JsonError: "must be a number." / "must be a string." for the wrong JSON type, "must be a valid
// date." for a number outside the years 0000 to 9999, "must be a date in ISO 8601 form." for text
// parseIso8601 rejects. With required/optional, use requiredMember/optionalMember:
//   json::readIso8601Date(json::requiredMember(object, "created"), "created")
namespace brimvale::json {

// A number of seconds since 2001-01-01T00:00:00Z.
QDateTime readReferenceDate(const nlohmann::json& value, std::string_view path);
// A number of seconds since 1970-01-01T00:00:00Z, whole or fractional.
QDateTime readUnixDate(const nlohmann::json& value, std::string_view path);
// A string such as "2026-12-16T19:43:15Z" or "2026-12-16T20:43:15.123+01:00".
QDateTime readIso8601Date(const nlohmann::json& value, std::string_view path);

}  // namespace brimvale::json
