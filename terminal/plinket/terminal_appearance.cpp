/*
 * Holds the terminal's colours, themes and font choices, and converts them to escape sequences and
 * to and from JSON. A theme reaches a terminal as the OSC commands of themeSequences(), and
 * kTerminalColorResets takes the same settings back. The JSON functions nest: an appearance writes
 * its theme, which writes its colours, through the overloads here. Optional values are left out of
 * the JSON when unset and read back as unset.
 */
#include "terminal/plinket/terminal_appearance.h"

#include "core/json_error.h"
#include "core/json_reader.h"

#include <algorithm>
#include <cstdio>
#include <initializer_list>

namespace brimvale {

// Each number is the one that themeSequences() sets plus 100: 110 undoes 10, 119 undoes 19. 104
// without an index resets the whole palette. A new command added there needs its counterpart here.
const char* const kTerminalColorResets = "\x1b]104\x07\x1b]110\x07\x1b]111\x07\x1b]112\x07\x1b]117\x07\x1b]119\x07";

// Takes 0xRRGGBB, so 0xFF8A5B gives 255, 138 and 91. Bits above the lower 24 are ignored.
PlinketTerminalColor PlinketTerminalColor::fromHex(std::uint32_t value) {
    return {static_cast<std::uint8_t>((value >> 16) & 0xff), static_cast<std::uint8_t>((value >> 8) & 0xff),
            static_cast<std::uint8_t>(value & 0xff)};
}

std::string PlinketTerminalColor::rgbSpec() const {
    char text[24];
    // Multiplying by 257 repeats the byte in both halves of a 16-bit value: 0x8A becomes 0x8A8A,
    // and 255 becomes the full FFFF. The result has 18 characters, so it fits the buffer with its
    // terminator.
    std::snprintf(text, sizeof text, "rgb:%04X/%04X/%04X", red * 257u, green * 257u, blue * 257u);
    return text;
}

std::string PlinketTerminalTheme::themeSequences() const {
    std::string text;
    // Every command is framed the same way, by ESC ] in front and BEL at the end.
    const auto command = [&text](const std::string& argument) { text += "\x1b]" + argument + "\x07"; };
    command("10;" + foreground.rgbSpec());
    command("11;" + background.rgbSpec());
    command("12;" + cursor.rgbSpec());
    // An unset selection colour sends nothing, so the terminal keeps the one it has.
    if (selectionBackground) {
        command("17;" + selectionBackground->rgbSpec());
    }
    if (selectionForeground) {
        command("19;" + selectionForeground->rgbSpec());
    }
    // The position in the palette is the colour index sent. The loop goes by the actual length, so
    // a shorter palette sets only its first colours.
    for (std::size_t i = 0; i < ansiPalette.size(); ++i) {
        command("4;" + std::to_string(i) + ";" + ansiPalette[i].rgbSpec());
    }
    return text;
}

namespace {

// The order in colors is background, foreground, cursor, selection background, selection
// foreground, and all five must be given because they are taken by index. The palette may have any
// length.
PlinketTerminalTheme makeTheme(const char* id, const char* name, PlinketTerminalColorScheme scheme,
                               std::initializer_list<std::uint32_t> colors, std::initializer_list<std::uint32_t> palette) {
    // An initializer_list has no index operator, hence the copy into a vector.
    const std::vector<std::uint32_t> c(colors);
    PlinketTerminalTheme theme;
    theme.id = QString::fromLatin1(id);
    theme.name = QString::fromLatin1(name);
    theme.colorScheme = scheme;
    theme.background = PlinketTerminalColor::fromHex(c[0]);
    theme.foreground = PlinketTerminalColor::fromHex(c[1]);
    theme.cursor = PlinketTerminalColor::fromHex(c[2]);
    theme.selectionBackground = PlinketTerminalColor::fromHex(c[3]);
    theme.selectionForeground = PlinketTerminalColor::fromHex(c[4]);
    for (const std::uint32_t entry : palette) {
        theme.ansiPalette.push_back(PlinketTerminalColor::fromHex(entry));
    }
    return theme;
}

}  // namespace

// The theme is built on the first call and lives until the program ends, so callers may keep the
// reference. The same goes for the other built-in themes. The sixteen palette entries are the
// normal colours 0 to 7 followed by the bright ones 8 to 15.
const PlinketTerminalTheme& PlinketTerminalTheme::midnightBloom() {
    static const PlinketTerminalTheme theme = makeTheme(
        "midnight-bloom", "Midnight Bloom", PlinketTerminalColorScheme::dark,
        {0x0D1321, 0xE6EDF7, 0xFF8A5B, 0x243B53, 0xF8FBFF},
        {0x172033, 0xFF6B6B, 0x8ED081, 0xFFD166, 0x65AFFF, 0xC792EA, 0x63D2FF, 0xD8E1F0, 0x41516E, 0xFF9C8F, 0xB5E48C,
         0xFFE29A, 0x90C2FF, 0xE0AAFF, 0x9BE7FF, 0xFFFFFF});
    return theme;
}

const PlinketTerminalTheme& PlinketTerminalTheme::emberGlow() {
    static const PlinketTerminalTheme theme = makeTheme(
        "ember-glow", "Ember Glow", PlinketTerminalColorScheme::dark, {0x1A120F, 0xF7E7D7, 0xFFB36A, 0x5D2E1E, 0xFFF7ED},
        {0x241714, 0xE76F51, 0x7FB069, 0xF4A261, 0x4EA8DE, 0xB07BAC, 0x4FD1C5, 0xE9D8C7, 0x6C4A3D, 0xFF9770, 0x9AD576,
         0xFFCC80, 0x74C0FC, 0xD0A5DB, 0x7BE0D6, 0xFFF5EB});
    return theme;
}

const PlinketTerminalTheme& PlinketTerminalTheme::jadeNight() {
    static const PlinketTerminalTheme theme = makeTheme(
        "jade-night", "Jade Night", PlinketTerminalColorScheme::dark, {0x071A1F, 0xDCF7F3, 0x6CE5B1, 0x124D5F, 0xF2FFFD},
        {0x10282E, 0xF07178, 0x6CE5B1, 0xF6C177, 0x5BC0EB, 0xC792EA, 0x4FD1C5, 0xC7ECE5, 0x35535A, 0xFF9EAA, 0x9CF3CB,
         0xFFD7A5, 0x8ED8F8, 0xE0B8FF, 0x8AE8DD, 0xF7FFFE});
    return theme;
}

const PlinketTerminalTheme& PlinketTerminalTheme::paperLantern() {
    static const PlinketTerminalTheme theme = makeTheme(
        "paper-lantern", "Paper Lantern", PlinketTerminalColorScheme::light,
        {0xFFF8EC, 0x332A1F, 0xD94841, 0xF7D7A8, 0x23180F},
        {0x3F352A, 0xC8553D, 0x5D8A4A, 0xC9941E, 0x2F6DA3, 0x8C5E99, 0x287D8E, 0xE3D6C4, 0x7D6A58, 0xE07A5F, 0x7FB069,
         0xE9C46A, 0x5A8FC2, 0xB084CC, 0x4FB0C6, 0xFFFDF8});
    return theme;
}

const PlinketTerminalTheme& PlinketTerminalTheme::blueprint() {
    static const PlinketTerminalTheme theme = makeTheme(
        "blueprint", "Blueprint", PlinketTerminalColorScheme::light, {0xF3F8FF, 0x16324F, 0x2563EB, 0xCFE1FF, 0x0F2236},
        {0x23384D, 0xD94F4F, 0x2F855A, 0xC48A12, 0x2563EB, 0x8B5CF6, 0x0F9FB6, 0xDCE7F5, 0x5C7690, 0xF97373, 0x4EB37D,
         0xE8B948, 0x5B8CFF, 0xB692FF, 0x59C6D9, 0xFFFFFF});
    return theme;
}

const std::vector<PlinketTerminalTheme>& PlinketTerminalTheme::builtInThemes() {
    // The list holds copies, so its entries have other addresses than the objects returned by the
    // single functions. Compare themes by id or value, not by pointer.
    static const std::vector<PlinketTerminalTheme> themes = {midnightBloom(), emberGlow(), jadeNight(), paperLantern(),
                                                             blueprint()};
    return themes;
}

std::optional<double> PlinketTerminalAppearance::clampedFontSize() const {
    if (!fontSize) {
        return std::nullopt;
    }
    // 0.5 gives 1, 300 gives 255 and 12 stays 12. The stored size is not changed, so JSON still
    // carries the number as it was set.
    return std::clamp(*fontSize, 1.0, 255.0);
}

std::optional<QString> PlinketTerminalAppearance::trimmedFontFamily() const {
    if (!fontFamily) {
        return std::nullopt;
    }
    const QString name = fontFamily->name.trimmed();
    // A name of nothing but spaces counts as no font at all, just like an unset one, so callers
    // have a single case to handle.
    return name.isEmpty() ? std::nullopt : std::optional<QString>(name);
}

void to_json(nlohmann::json& json, const PlinketTerminalColor& color) {
    json = nlohmann::json{{"red", color.red}, {"green", color.green}, {"blue", color.blue}};
}

void from_json(const nlohmann::json& json, PlinketTerminalColor& color) {
    color.red = json::required<std::uint8_t>(json, "red");
    color.green = json::required<std::uint8_t>(json, "green");
    color.blue = json::required<std::uint8_t>(json, "blue");
}

void to_json(nlohmann::json& json, const PlinketTerminalTheme& theme) {
    json = nlohmann::json::object();
    json["id"] = theme.id;
    json["name"] = theme.name;
    json["colorScheme"] = theme.colorScheme == PlinketTerminalColorScheme::dark ? "dark" : "light";
    json["background"] = theme.background;
    json["foreground"] = theme.foreground;
    json["cursor"] = theme.cursor;
    if (theme.selectionBackground) {
        json["selectionBackground"] = *theme.selectionBackground;
    }
    if (theme.selectionForeground) {
        json["selectionForeground"] = *theme.selectionForeground;
    }
    json["ansiPalette"] = theme.ansiPalette;
}

// Fills the theme in place, member by member. If a value is refused with an exception, the members
// read before it have already been changed.
void from_json(const nlohmann::json& json, PlinketTerminalTheme& theme) {
    theme.id = json::required<QString>(json, "id");
    theme.name = json::required<QString>(json, "name");
    const auto scheme = json::required<std::string>(json, "colorScheme");
    // Tested before the choice below, which would otherwise turn any unknown word into light. The
    // comparison is exact, so "Dark" is refused.
    if (scheme != "dark" && scheme != "light") {
        throw json::JsonError("colorScheme", QStringLiteral("is not valid."));
    }
    theme.colorScheme = scheme == "dark" ? PlinketTerminalColorScheme::dark : PlinketTerminalColorScheme::light;
    theme.background = json::required<PlinketTerminalColor>(json, "background");
    theme.foreground = json::required<PlinketTerminalColor>(json, "foreground");
    theme.cursor = json::required<PlinketTerminalColor>(json, "cursor");
    theme.selectionBackground = json::optional<PlinketTerminalColor>(json, "selectionBackground");
    theme.selectionForeground = json::optional<PlinketTerminalColor>(json, "selectionForeground");
    theme.ansiPalette = json::required<std::vector<PlinketTerminalColor>>(json, "ansiPalette");
}

void to_json(nlohmann::json& json, const PlinketTerminalAppearance& appearance) {
    json = nlohmann::json::object();
    if (appearance.theme) {
        json["theme"] = *appearance.theme;
    }
    if (appearance.fontSize) {
        json["fontSize"] = *appearance.fontSize;
    }
    if (appearance.fontFamily) {
        json["fontFamily"] = nlohmann::json{{"name", appearance.fontFamily->name}};
    }
    // Written even when there are no paths, because from_json() requires this member.
    json["extraConfigFilePaths"] = nlohmann::json::array();
    for (const QString& path : appearance.extraConfigFilePaths) {
        json["extraConfigFilePaths"].push_back(path);
    }
}

void from_json(const nlohmann::json& json, PlinketTerminalAppearance& appearance) {
    appearance.theme = json::optional<PlinketTerminalTheme>(json, "theme");
    appearance.fontSize = json::optional<double>(json, "fontSize");
    // The family is an object with a name inside it, not a bare string. If the object is there,
    // its name is required.
    if (const nlohmann::json* family = json::optionalMember(json, "fontFamily")) {
        appearance.fontFamily = PlinketTerminalFontFamily{json::required<QString>(*family, "name")};
    } else {
        // The target may hold values from before, so a missing family has to clear the old one;
        // the path list is emptied below for the same reason, as its entries are appended.
        appearance.fontFamily.reset();
    }
    appearance.extraConfigFilePaths.clear();
    for (const QString& path : json::required<std::vector<QString>>(json, "extraConfigFilePaths")) {
        appearance.extraConfigFilePaths << path;
    }
}

}  // namespace brimvale
