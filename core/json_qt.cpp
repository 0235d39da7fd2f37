/*
 * Throws the JsonError that QString's from_json template raises for a non-string.
 */
#include "core/json_qt.h"

#include "core/json_error.h"

namespace brimvale::json::detail {

void throwNotAString() {
    throw JsonError(std::string(), QStringLiteral("must be a string."));
}

}  // namespace brimvale::json::detail
