/*
 * Converts between textual colour specifications and 8-bit RGB. Parsing splits the text into three
 * digit groups and converts each with hexValue, but the two notations scale differently: "rgb:"
 * stretches a channel over its full range, while "#" treats the digits as the high ones. A
 * malformed group makes the whole result empty.
 */
#include "platform/terminal_engine/terminal_color_text.h"

#include <cstdio>
#include <string>

namespace brimvale {

namespace {

std::optional<unsigned> hexValue(std::string_view digits) {
    // At most four digits means the value fits in 16 bits, so the multiplication by 255 in channel
    // cannot overflow.
    if (digits.empty() || digits.size() > 4) {
        return std::nullopt;
    }
    unsigned value = 0;
    for (const char c : digits) {
        value <<= 4;
        if (c >= '0' && c <= '9') {
            value |= static_cast<unsigned>(c - '0');
        } else if (c >= 'a' && c <= 'f') {
            value |= static_cast<unsigned>(c - 'a' + 10);
        } else if (c >= 'A' && c <= 'F') {
            value |= static_cast<unsigned>(c - 'A' + 10);
        } else {
            return std::nullopt;
        }
    }
    return value;
}

// Scales a channel of 1 to 4 hexadecimal digits to 8 bits.
std::optional<std::uint8_t> channel(std::string_view digits) {
    const auto value = hexValue(digits);
    if (!value) {
        return std::nullopt;
    }
    // The largest value for this digit count maps to 255, with rounding to nearest. A single "8"
    // gives (8 * 255 + 7) / 15 = 136, and "f" gives 255.
    const unsigned maximum = (1u << (4 * digits.size())) - 1;
    return static_cast<std::uint8_t>((*value * 255 + maximum / 2) / maximum);
}

}  // namespace

std::optional<TerminalRgb> parseColorSpec(std::string_view spec) {
    std::string_view parts[3];
    if (spec.substr(0, 4) == "rgb:") {
        std::string_view rest = spec.substr(4);
        for (int i = 0; i < 3; ++i) {
            const auto slash = rest.find('/');
            // The first two groups must be followed by a slash and the third must not, so both too
            // few and too many groups are refused.
            if ((i < 2) == (slash == std::string_view::npos)) {
                return std::nullopt;
            }
            parts[i] = rest.substr(0, slash);
            rest = i < 2 ? rest.substr(slash + 1) : std::string_view{};
        }
    } else if (!spec.empty() && spec.front() == '#') {
        const std::string_view digits = spec.substr(1);
        if (digits.size() % 3 != 0 || digits.empty() || digits.size() > 12) {
            return std::nullopt;
        }
        const std::size_t width = digits.size() / 3;
        for (std::size_t i = 0; i < 3; ++i) {
            parts[i] = digits.substr(i * width, width);
        }
        // "#RGB" and friends give the high digits of each channel.
        TerminalRgb color;
        std::uint8_t* channels[3] = {&color.red, &color.green, &color.blue};
        for (int i = 0; i < 3; ++i) {
            // One digit moves up four bits, so "8" becomes 0x80 here, not 0x88. Three digits lose
            // their lowest one: "abc" becomes 0xab.
            const auto value = hexValue(parts[i]);
            if (!value) {
                return std::nullopt;
            }
            *channels[i] = static_cast<std::uint8_t>(width == 1 ? *value << 4 : *value >> (4 * (width - 2)));
        }
        return color;
    } else {
        return std::nullopt;
    }
    TerminalRgb color;
    std::uint8_t* channels[3] = {&color.red, &color.green, &color.blue};
    for (int i = 0; i < 3; ++i) {
        const auto value = channel(parts[i]);
        if (!value) {
            return std::nullopt;
        }
        *channels[i] = *value;
    }
    return color;
}

std::string colorSpec(TerminalRgb color) {
    char text[24];
    // Multiplying by 257 repeats the byte, so 0xCD becomes 0xCDCD. The text is 18 characters,
    // which fits the buffer with its terminator.
    std::snprintf(text, sizeof text, "rgb:%04X/%04X/%04X", color.red * 257u, color.green * 257u, color.blue * 257u);
    return text;
}

}  // namespace brimvale
