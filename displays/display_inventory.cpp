/*
 * Turns display ids into the names and lists a user reads. displayNames asks the services for what
 * each display calls itself, makeDisplayInfos joins those names with the main flag, and the sorts
 * order the result. A display without a name is left out of the map, so a caller can test the map
 * for gaps, fill them from another map and leave the rest to the numbered fallback. No state is
 * kept between calls.
 */
#include "displays/display_inventory.h"

#include "foundation/localization/localizer.h"
#include "platform/display/display_services.h"
#include "platform/display/edid.h"

#include <QCollator>
#include <QLocale>

#include <algorithm>

namespace brimvale {

QString outputDisplayName(const QString& output) {
    // The driver's connector names, longest prefix first where one starts another.
    static const std::pair<const char*, const char*> kKinds[] = {
        {"eDP", QT_TRANSLATE_NOOP("Localizable", "Built-in Display (%@)")},
        {"LVDS", QT_TRANSLATE_NOOP("Localizable", "Built-in Display (%@)")},
        {"DSI", QT_TRANSLATE_NOOP("Localizable", "Built-in Display (%@)")},
        {"HDMI", QT_TRANSLATE_NOOP("Localizable", "HDMI Display (%@)")},
        {"DisplayPort", QT_TRANSLATE_NOOP("Localizable", "DisplayPort Display (%@)")},
        {"DP", QT_TRANSLATE_NOOP("Localizable", "DisplayPort Display (%@)")},
        {"DVI", QT_TRANSLATE_NOOP("Localizable", "DVI Display (%@)")},
        {"VGA", QT_TRANSLATE_NOOP("Localizable", "VGA Display (%@)")},
        {"Virtual", QT_TRANSLATE_NOOP("Localizable", "Virtual Display (%@)")},
    };
    // The first match wins. It is anchored at the start and ignores case: "hdmi-1" gives "HDMI
    // Display (hdmi-1)", and "eDP-1" is not taken for a "DP" output.
    for (const auto& [prefix, key] : kKinds) {
        if (output.startsWith(QLatin1String(prefix), Qt::CaseInsensitive)) {
            return Localizer::tr(key, output);
        }
    }
    // Xvfb's "screen", a virtual server's "default": the server's own word, said to be one.
    return Localizer::tr("Display Output (%@)", output);
}

DisplayNameMap displayNames(DisplayServices& services, const std::set<std::uint32_t>& ids) {
    DisplayNameMap names;
    for (const std::uint32_t id : ids) {
        const QByteArray edid = services.edid(id);
        // The EDID is checked before its descriptors are read. A valid one without a name
        // descriptor falls through to the output name, just as an invalid one does.
        if (Edid::isValid(edid)) {
            if (const auto name = Edid::descriptorText(edid, Edid::kNameTag)) {
                names[id] = *name;
                continue;
            }
        }
        const QString output = services.outputName(id);
        // An empty output name adds no entry, which namesCoverDisplays then reports as a gap.
        if (!output.isEmpty()) {
            names[id] = outputDisplayName(output);
        }
    }
    return names;
}

// True for an empty set of ids; names of displays outside `ids` do not matter.
bool namesCoverDisplays(const DisplayNameMap& names, const std::set<std::uint32_t>& ids) {
    return std::all_of(ids.begin(), ids.end(), [&](std::uint32_t id) { return names.contains(id); });
}

void mergeDisplayNames(DisplayNameMap& names, const DisplayNameMap& extra) {
    for (const auto& [id, name] : extra) {
        names.try_emplace(id, name);
    }
}

std::vector<DisplayInfo> makeDisplayInfos(DisplayServices& services, const std::set<std::uint32_t>& ids,
                                          const DisplayNameMap& names) {
    std::vector<DisplayInfo> list;
    for (const std::uint32_t id : ids) {
        const auto found = names.find(id);
        list.push_back({id, found != names.end() ? found->second : Localizer::tr("Display %u", id),
                        services.isMain(id)});
    }
    return list;
}

namespace {

// Names compare as people read them: numbers by value, without case.
QCollator displayNameCollator() {
    QCollator collator{QLocale()};
    // With this "Display 2" sorts before "Display 10".
    collator.setNumericMode(true);
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    // The C locale's collation has no numeric mode: compare as English there.
    if (collator.locale().language() == QLocale::C) {
        collator.setLocale(QLocale(QLocale::English));
    }
    return collator;
}

void sortDisplays(std::vector<DisplayInfo>& list, bool mainFirst) {
    const QCollator collator = displayNameCollator();
    std::stable_sort(list.begin(), list.end(), [&](const DisplayInfo& a, const DisplayInfo& b) {
        if (mainFirst && a.isMain != b.isMain) {
            return a.isMain;
        }
        if (const int order = collator.compare(a.name, b.name); order != 0) {
            return order < 0;
        }
        // The collator finds "Desk" and "DESK" equal, so the id gives such displays a fixed order
        // whatever order they came in.
        return a.id < b.id;
    });
}

}  // namespace

void sortDisplayInfos(std::vector<DisplayInfo>& list) {
    sortDisplays(list, true);
}

std::vector<DisplayInfo> displaysByName(std::vector<DisplayInfo> list) {
    sortDisplays(list, false);
    return list;
}

QString uniqueDisplayName(std::uint32_t id, const QString& name, const std::vector<DisplayInfo>& list) {
    // Canonical decomposition makes an accented letter stored as one code point equal to the
    // letter followed by its combining mark. Case still counts here, unlike in the sorts.
    const QString normalized = name.normalized(QString::NormalizationForm_D);
    for (const DisplayInfo& other : list) {
        // The id test keeps a display from clashing with its own entry. With "Desk" under ids 3
        // and 7, id 7 becomes "Desk (7)".
        if (other.id != id && other.name.normalized(QString::NormalizationForm_D) == normalized) {
            return name + QStringLiteral(" (") + QString::number(id) + u')';
        }
    }
    return name;
}

}  // namespace brimvale
