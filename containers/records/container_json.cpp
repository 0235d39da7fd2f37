/*
 * Turns the tool's output into JSON objects and reads single fields from them as strings,
 * integers, dates and platform names. The field readers answer nullopt for a missing or wrongly
 * typed value, which leaves the fallback to the caller. The pointer from member, null included,
 * can go straight into parseInteger, parseDate and parsePlatform.
 */
#include "containers/records/container_records.h"

#include "core/json.h"

#include <QDateTime>
#include <QRegularExpression>
#include <QTimeZone>

#include <cmath>
#include <limits>

namespace brimvale::container_json {

namespace {

// 1 January 2001 00:00:00 UTC, the epoch of the tool's numeric dates.
constexpr qint64 kReferenceEpochSeconds = 978307200;

}  // namespace

// Blank text and a bare null mean an empty list, while nullopt means the text could not be used. A
// single object becomes a list of one. One element that is not an object rejects the whole array:
// [{"id":"a"}, 3] gives nullopt.
std::optional<std::vector<nlohmann::json>> parseJSONObjects(const QString& text) {
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty() || trimmed == QLatin1String("null")) {
        return std::vector<nlohmann::json>{};
    }
    // The core parser bounds the depth: the tool's output is outside input.
    nlohmann::json value;
    try {
        value = json::parse(trimmed.toUtf8());
    } catch (const Error&) {
        return std::nullopt;
    }
    if (value.is_object()) {
        return std::vector<nlohmann::json>{value};
    }
    if (!value.is_array()) {
        return std::nullopt;
    }
    std::vector<nlohmann::json> objects;
    for (const auto& element : value) {
        if (!element.is_object()) {
            return std::nullopt;
        }
        objects.push_back(element);
    }
    return objects;
}

// The pointer refers into the object, so it holds only while that object lives unchanged. A key
// whose value is JSON null still gives a non-null pointer, so callers must check the type too.
const nlohmann::json* member(const nlohmann::json& object, const char* key) {
    if (!object.is_object()) {
        return nullptr;
    }
    const auto it = object.find(key);
    return it == object.end() ? nullptr : &*it;
}

// An empty string is returned as such, not as nullopt; callers that need content test for it
// themselves.
std::optional<QString> text(const nlohmann::json& object, const char* key) {
    const nlohmann::json* value = member(object, key);
    if (value == nullptr || !value->is_string()) {
        return std::nullopt;
    }
    return QString::fromStdString(value->get<std::string>());
}

std::optional<std::int64_t> parseInteger(const nlohmann::json* value) {
    if (value == nullptr) {
        return std::nullopt;
    }
    if (value->is_number_integer()) {
        // Values above the signed maximum are refused here, since the conversion would turn them
        // negative.
        if (value->is_number_unsigned()) {
            const auto unsignedValue = value->get<std::uint64_t>();
            if (unsignedValue > std::uint64_t(std::numeric_limits<std::int64_t>::max())) {
                return std::nullopt;
            }
            return std::int64_t(unsignedValue);
        }
        return value->get<std::int64_t>();
    }
    if (value->is_number_float()) {
        // Fractions are dropped towards zero before the range test: 1.9 gives 1 and -1.9 gives -1.
        const double number = std::trunc(value->get<double>());
        // 2^63 itself does not fit; everything below it does.
        if (!std::isfinite(number) || number >= 9223372036854775808.0 || number < -9223372036854775808.0) {
            return std::nullopt;
        }
        return std::int64_t(number);
    }
    if (value->is_string()) {
        const std::string digits = value->get<std::string>();
        std::size_t start = 0;
        if (!digits.empty() && (digits[0] == '+' || digits[0] == '-')) {
            start = 1;
        }
        if (start == digits.size()) {
            return std::nullopt;
        }
        // Checking each character keeps out text such as " 5", which toLongLong would accept by
        // skipping the space. Overflow is left to its ok flag.
        for (std::size_t i = start; i < digits.size(); ++i) {
            if (digits[i] < '0' || digits[i] > '9') {
                return std::nullopt;
            }
        }
        bool ok = false;
        const qint64 parsed = QByteArray::fromStdString(digits).toLongLong(&ok, 10);
        if (!ok) {
            return std::nullopt;
        }
        return parsed;
    }
    return std::nullopt;
}

std::optional<QDateTime> parseDate(const nlohmann::json* value) {
    if (value == nullptr) {
        return std::nullopt;
    }
    if (value->is_string()) {
        const QString textValue = QString::fromStdString(value->get<std::string>());
        // Internet date and time: a "T", seconds and a zone are all required.
        static const QRegularExpression shape(QStringLiteral(
            "^\\d{4}-\\d{2}-\\d{2}T\\d{2}:\\d{2}:\\d{2}(\\.\\d+)?(Z|[+-]\\d{2}:\\d{2})$"),
            QRegularExpression::CaseInsensitiveOption);
        if (!shape.match(textValue).hasMatch()) {
            return std::nullopt;
        }
        const QDateTime parsed = QDateTime::fromString(textValue, Qt::ISODateWithMs);
        // The pattern checks only the layout: month 13 matches it and is refused here.
        if (!parsed.isValid()) {
            return std::nullopt;
        }
        return parsed.toUTC();
    }
    if (value->is_number()) {
        const double seconds = value->get<double>();
        // About ±10,000 years: beyond that QDateTime has no meaning for it.
        if (!std::isfinite(seconds) || std::fabs(seconds) > 3.0e11) {
            return std::nullopt;
        }
        // Example: 1.5 becomes 978307201.5 seconds, then 978307201500 ms. The bound above keeps
        // the product well inside 64 bits.
        return QDateTime::fromMSecsSinceEpoch(qint64(std::llround((seconds + kReferenceEpochSeconds) * 1000.0)),
                                              QTimeZone::utc());
    }
    return std::nullopt;
}

// The operating system and architecture are both required, the variant is optional: "linux",
// "arm64" and "v8" give "linux/arm64/v8".
std::optional<QString> parsePlatform(const nlohmann::json* value) {
    if (value == nullptr || !value->is_object()) {
        return std::nullopt;
    }
    const auto os = text(*value, "os");
    const auto architecture = text(*value, "architecture");
    if (!os || !architecture) {
        return std::nullopt;
    }
    QString platform = *os + u'/' + *architecture;
    if (const auto variant = text(*value, "variant")) {
        platform += u'/' + *variant;
    }
    return platform;
}

}  // namespace brimvale::container_json
