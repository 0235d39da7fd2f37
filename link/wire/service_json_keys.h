#pragma once

#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

// The account service may write the keys of its documents in snake_case ("session_id") or as
// the field names themselves ("sessionId"); both read the same.
namespace brimvale::service_json_keys {

// "next_check_after_seconds" becomes "nextCheckAfterSeconds": the first word is kept, each later
// one starts with a capital and continues in lower case. Leading and trailing underscores and
// keys without an inner underscore are kept as they are.
std::string camelCaseKey(std::string_view key);

// A copy of `object` (which must be an object, else JsonError) with its own keys converted; the
// nested values are kept as they are. Where two keys meet in one name, the key that was already
// written as the field name wins.
nlohmann::json withCamelCaseKeys(const nlohmann::json& object);

}  // namespace brimvale::service_json_keys
