/*
 * Checks a JSON value's type and range before converting it, and throws a JsonError carrying the
 * path when it does not fit. The integer readers work in 64 bits with limits given by the Reader
 * template, which then narrows the result. Member lookups hand back references or pointers into
 * the caller's object, so that object must outlive them.
 */
#include "core/json_reader.h"

namespace brimvale::json {
namespace {

using Type = nlohmann::json::value_t;

[[noreturn]] void throwWrongType(std::string_view path, const QString& predicate) {
    throw JsonError(std::string(path), predicate);
}

// The limits come as text because no single 64-bit type holds both the signed minimum and the
// unsigned maximum.
[[noreturn]] void throwOutOfRange(std::string_view path, const QString& min, const QString& max) {
    throw JsonError(std::string(path), QStringLiteral("must be an integer from %1 to %2.").arg(min, max));
}

}  // namespace

namespace detail {

std::int64_t readSigned(const nlohmann::json& value, std::string_view path, std::int64_t min,
                        std::int64_t max) {
    const auto outOfRange = [&] { throwOutOfRange(path, QString::number(min), QString::number(max)); };
    switch (value.type()) {
        case Type::number_unsigned: {
            const auto number = value.get<std::uint64_t>();
            // Compared as unsigned: 18446744073709551615 cast to signed first would be -1 and
            // pass. min needs no check here, as the Reader template passes the type's own minimum,
            // which is below zero.
            if (number > static_cast<std::uint64_t>(max)) {
                outOfRange();
            }
            return static_cast<std::int64_t>(number);
        }
        case Type::number_integer: {
            const auto number = value.get<std::int64_t>();
            if (number < min || number > max) {
                outOfRange();
            }
            return number;
        }
        // Floating-point values land here too, such as 1.0, and so do integers beyond 64 bits,
        // which the parser stores as doubles.
        default:
            throwWrongType(path, QStringLiteral("must be an integer."));
    }
}

std::uint64_t readUnsigned(const nlohmann::json& value, std::string_view path, std::uint64_t max) {
    const auto outOfRange = [&] { throwOutOfRange(path, QStringLiteral("0"), QString::number(max)); };
    switch (value.type()) {
        case Type::number_unsigned: {
            const auto number = value.get<std::uint64_t>();
            if (number > max) {
                outOfRange();
            }
            return number;
        }
        case Type::number_integer: {
            const auto number = value.get<std::int64_t>();
            // The sign is tested before the cast, which would turn -1 into 18446744073709551615
            // and let it pass for a 64-bit type.
            if (number < 0 || static_cast<std::uint64_t>(number) > max) {
                outOfRange();
            }
            return static_cast<std::uint64_t>(number);
        }
        default:
            throwWrongType(path, QStringLiteral("must be an integer."));
    }
}

// Path "list" and index 2 give "list[2]"; an empty path gives "[2]".
std::string elementPath(std::string_view path, std::size_t index) {
    return std::string(path) + '[' + std::to_string(index) + ']';
}

void throwNotValid(std::string_view path) {
    throw JsonError(std::string(path), QStringLiteral("is not valid."));
}

}  // namespace detail

const nlohmann::json& requireObject(const nlohmann::json& value, std::string_view path) {
    if (!value.is_object()) {
        throwWrongType(path, QStringLiteral("must be an object."));
    }
    return value;
}

const nlohmann::json& requireArray(const nlohmann::json& value, std::string_view path) {
    if (!value.is_array()) {
        throwWrongType(path, QStringLiteral("must be an array."));
    }
    return value;
}

const nlohmann::json& requiredMember(const nlohmann::json& object, std::string_view key) {
    // The empty path stands for the object itself, since a wrong container says nothing about the
    // key. An enclosing Reader can put its own path in front with within().
    const auto found = requireObject(object, {}).find(key);
    if (found == object.end()) {
        throw JsonError(std::string(key), QStringLiteral("is missing."));
    }
    return *found;
}

const nlohmann::json* optionalMember(const nlohmann::json& object, std::string_view key) {
    const auto found = requireObject(object, {}).find(key);
    // The end test comes first, as an end iterator must not be dereferenced.
    if (found == object.end() || found->is_null()) {
        return nullptr;
    }
    return &*found;
}

bool Reader<bool>::read(const nlohmann::json& value, std::string_view path) {
    if (!value.is_boolean()) {
        throwWrongType(path, QStringLiteral("must be a boolean."));
    }
    return value.get<bool>();
}

double Reader<double>::read(const nlohmann::json& value, std::string_view path) {
    if (!value.is_number()) {
        throwWrongType(path, QStringLiteral("must be a number."));
    }
    // Integers are accepted too, and rounded when they have more digits than a double holds.
    return value.get<double>();
}

float Reader<float>::read(const nlohmann::json& value, std::string_view path) {
    // Read as a double first, so that 1e39 can be refused below; converting it straight to float
    // would be undefined behaviour.
    const double number = Reader<double>::read(value, path);
    constexpr double kMax = std::numeric_limits<float>::max();
    if (number < -kMax || number > kMax) {
        throw JsonError(std::string(path), QStringLiteral("must be a number from %1 to %2.")
                                               .arg(QString::number(-kMax), QString::number(kMax)));
    }
    return static_cast<float>(number);
}

std::string Reader<std::string>::read(const nlohmann::json& value, std::string_view path) {
    if (!value.is_string()) {
        throwWrongType(path, QStringLiteral("must be a string."));
    }
    return value.get<std::string>();
}

QString Reader<QString>::read(const nlohmann::json& value, std::string_view path) {
    if (!value.is_string()) {
        throwWrongType(path, QStringLiteral("must be a string."));
    }
    return QString::fromStdString(value.get_ref<const std::string&>());
}

QByteArray Reader<QByteArray>::read(const nlohmann::json& value, std::string_view path) {
    if (!value.is_string()) {
        throwWrongType(path, QStringLiteral("must be a string."));
    }
    const auto& text = value.get_ref<const std::string&>();
    // The size is passed so that a zero byte inside the string does not end it.
    return QByteArray(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace brimvale::json
