/*
 * Turns UTF-8 text into JSON values and back, replacing nlohmann's exceptions with JsonError.
 * Parsing first scans the text and, when long strings could be lifted out, parses a shortened copy
 * and puts them back. If that copy fails or cannot be restored exactly, the original text is
 * parsed instead. Writing looks for non-finite numbers first, then uses the compact writer for a
 * negative indent and nlohmann's dump() for the rest.
 */
#include "core/json.h"

#include "core/json_compact_writer.h"
#include "core/json_long_strings.h"
#include "core/text_measures.h"

#include <cmath>

namespace brimvale::json {
namespace {

QString invalidJsonAt(qsizetype byte) {
    return QStringLiteral("The data is not valid JSON (error at byte %1).").arg(byte);
}

template <typename Json>
Json parseAs(const QByteArray& utf8) {
    // Stays outside both try blocks, so a JsonError for a zero byte or excess depth reaches the
    // caller unchanged. It must precede either parse, because nlohmann sets no depth limit of its
    // own.
    const detail::LiftedStrings lifted = detail::liftLongStrings(utf8);
    if (!lifted.raw.empty()) {
        try {
            Json value = Json::parse(lifted.text.cbegin(), lifted.text.cend());
            if (detail::putBack(value, lifted)) {
                return value;
            }
        } catch (const nlohmann::json::exception&) {
            // The whole text, parsed below, gives the error and where it is.
        }
    }
    try {
        return Json::parse(utf8.cbegin(), utf8.cend());
    } catch (const nlohmann::json::parse_error& error) {
        // A parse_error covers bad UTF-8 as well as bad syntax, so the whole input is checked to
        // choose the sentence.
        if (!text::isValidUtf8(utf8)) {
            throw JsonError(QStringLiteral("The data is not valid UTF-8."));
        }
        throw JsonError(invalidJsonAt(static_cast<qsizetype>(error.byte)));
    } catch (const nlohmann::json::out_of_range&) {
        // A number beyond a double's range ("1e400"): outside input, so a sentence, never the
        // parser's own exception.
        throw JsonError(QStringLiteral("The data holds a number too large to read."));
    }
}

template <typename Json>
bool holdsNonFiniteNumber(const Json& value) {
    // Stops at the first match. Integers are always finite, so only number_float needs the test.
    switch (value.type()) {
        case nlohmann::json::value_t::number_float:
            return !std::isfinite(value.template get<double>());
        case nlohmann::json::value_t::array:
        case nlohmann::json::value_t::object:
            for (const auto& element : value) {
                if (holdsNonFiniteNumber(element)) {
                    return true;
                }
            }
            return false;
        default:
            return false;
    }
}

template <typename Json>
QByteArray dumpAs(const Json& value, int indent) {
    if (holdsNonFiniteNumber(value)) {
        throw JsonError(QStringLiteral("The JSON value holds a number that is not finite."));
    }
    try {
        // The indent picks the path: -1 from dump() goes to the compact writer, 2 from
        // dumpPretty() to nlohmann.
        if (indent < 0) {
            QByteArray text;
            detail::writeCompact(value, text);
            return text;
        }
        const std::string text = value.dump(indent, ' ', false, nlohmann::json::error_handler_t::strict);
        return QByteArray(text.data(), static_cast<qsizetype>(text.size()));
    } catch (const nlohmann::json::type_error&) {
        // The only type error dump() raises: a string that is not valid UTF-8.
        throw JsonError(QStringLiteral("The JSON value holds text that is not valid UTF-8."));
    }
}

}  // namespace

nlohmann::json parse(const QByteArray& utf8) {
    return parseAs<nlohmann::json>(utf8);
}

nlohmann::ordered_json parseOrdered(const QByteArray& utf8) {
    return parseAs<nlohmann::ordered_json>(utf8);
}

QByteArray dump(const nlohmann::json& value) {
    return dumpAs(value, -1);
}

QByteArray dump(const nlohmann::ordered_json& value) {
    return dumpAs(value, -1);
}

QByteArray dumpPretty(const nlohmann::json& value) {
    return dumpAs(value, 2);
}

QByteArray dumpPretty(const nlohmann::ordered_json& value) {
    return dumpAs(value, 2);
}

}  // namespace brimvale::json
