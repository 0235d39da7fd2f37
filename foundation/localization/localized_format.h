#pragma once

#include <QString>

#include <concepts>
#include <cstdint>
#include <type_traits>
#include <variant>
#include <vector>

namespace brimvale {

// One argument of a localised format: a text for "%@" or an integer for "%lld" and "%d".
class LocalizedArgument {
public:
    LocalizedArgument(QString text) : value_(std::move(text)) {}

    template <std::integral Number>
    requires(!std::same_as<Number, bool> && !std::same_as<Number, char>) LocalizedArgument(Number number) {
        if constexpr (std::is_signed_v<Number>) {
            value_ = static_cast<std::int64_t>(number);
        } else {
            value_ = static_cast<std::uint64_t>(number);
        }
    }

    // A C string's encoding is unknown here, and a literal next to a key would be read by the
    // string extraction as a translator's comment: pass a QString.
    LocalizedArgument(const char*) = delete;

    // What the argument puts into the text: the text itself, or the number in decimal digits.
    QString text() const;
    bool operator==(const LocalizedArgument& other) const = default;

private:
    std::variant<QString, std::int64_t, std::uint64_t> value_;
};

// Fills a format written with the specifiers of the English texts: "%@" (a text), "%d", "%i",
// "%u" with the length modifiers "l", "ll", "q", "h", "z" (an integer), positional forms such as
// "%1$@" and "%2$lld" (a translation may reorder its arguments), and "%%" (a percent sign).
// Unnumbered specifiers take the arguments in order. Numbers are written as plain decimal digits,
// as the English texts expect.
//
// Never fails: a specifier without its argument stays as written, a text argument given to an
// integer specifier (or the reverse) is inserted as its text, and a "%" that starts no specifier
// is kept as a character. Arguments are inserted as they are and never read as formats.
QString formatLocalized(const QString& format, const std::vector<LocalizedArgument>& arguments);

}  // namespace brimvale
