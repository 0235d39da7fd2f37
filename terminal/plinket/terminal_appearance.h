#pragma once

#include <QString>
#include <QStringList>

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace brimvale {

enum class PlinketTerminalColorScheme { dark, light };

struct PlinketTerminalColor {
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;
    bool operator==(const PlinketTerminalColor&) const = default;

    static PlinketTerminalColor fromHex(std::uint32_t value);
    // "rgb:RRRR/GGGG/BBBB", each channel times 257 in four upper-case digits.
    std::string rgbSpec() const;
};

struct PlinketTerminalTheme {
    QString id;
    QString name;
    PlinketTerminalColorScheme colorScheme = PlinketTerminalColorScheme::dark;
    PlinketTerminalColor background;
    PlinketTerminalColor foreground;
    PlinketTerminalColor cursor;
    std::optional<PlinketTerminalColor> selectionBackground;
    std::optional<PlinketTerminalColor> selectionForeground;
    std::vector<PlinketTerminalColor> ansiPalette;
    bool operator==(const PlinketTerminalTheme&) const = default;

    // The OSC colour commands (10, 11, 12, 17, 19, then 4 per palette entry) that set the
    // terminal's colours to the theme.
    std::string themeSequences() const;

    static const PlinketTerminalTheme& midnightBloom();
    static const PlinketTerminalTheme& emberGlow();
    static const PlinketTerminalTheme& jadeNight();
    static const PlinketTerminalTheme& paperLantern();
    static const PlinketTerminalTheme& blueprint();
    static const std::vector<PlinketTerminalTheme>& builtInThemes();
};

struct PlinketTerminalFontFamily {
    QString name;
    bool operator==(const PlinketTerminalFontFamily&) const = default;
};

struct PlinketTerminalAppearance {
    std::optional<PlinketTerminalTheme> theme;
    std::optional<double> fontSize;
    std::optional<PlinketTerminalFontFamily> fontFamily;
    QStringList extraConfigFilePaths;
    bool operator==(const PlinketTerminalAppearance&) const = default;

    // The font size clamped to 1...255, when there is one.
    std::optional<double> clampedFontSize() const;
    // The family name trimmed, when one that is not blank is set.
    std::optional<QString> trimmedFontFamily() const;
};

// The reset of every colour a theme sets: OSC 104, 110, 111, 112, 117 and 119.
extern const char* const kTerminalColorResets;

void to_json(nlohmann::json& json, const PlinketTerminalColor& color);
void from_json(const nlohmann::json& json, PlinketTerminalColor& color);
void to_json(nlohmann::json& json, const PlinketTerminalTheme& theme);
void from_json(const nlohmann::json& json, PlinketTerminalTheme& theme);
void to_json(nlohmann::json& json, const PlinketTerminalAppearance& appearance);
void from_json(const nlohmann::json& json, PlinketTerminalAppearance& appearance);

}  // namespace brimvale
