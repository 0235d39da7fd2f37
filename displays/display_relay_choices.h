#pragma once

#include "displays/display_inventory.h"
#include "displays/display_mirror_layout.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>
#include <vector>

namespace brimvale {

// Labels joined as the app language writes a list: "A, B, and C".
QString displayListText(const QStringList& labels);

// The two-display choices: 0 stands for separate desktops, any other value for "both show the
// desktop of this display".
struct DualDisplayRow {
    std::uint32_t value = 0;
    QString text;
};
std::vector<DualDisplayRow> dualDisplayRows(const std::vector<DisplayInfo>& displays);
// The value in force: the source of the one mirror pair, 0 when nothing mirrors.
std::uint32_t dualDisplaySelection(const DisplayMirrorLayout& current);
// The layout that picking `value` asks for; none when nothing would change or when the displays
// shown and the layout in force disagree (a refresh is under way).
std::optional<DisplayMirrorLayout> dualDisplayChoice(const std::vector<DisplayInfo>& displays,
                                                     const DisplayMirrorLayout& current, std::uint32_t value);

// One picture a display can show in the custom grid and the per-display menu: 0 for its own
// desktop, else a display that shows its own desktop and is not `target`.
struct DisplayContentChoice {
    std::uint32_t source = 0;
    QString text;
};
std::vector<DisplayContentChoice> displayContentChoices(const std::vector<DisplayInfo>& displays,
                                                         const DisplayMirrorLayout& layout, std::uint32_t target);
// "Picture from <label>" or "Own desktop": what `target` shows in `layout`.
QString displayContentText(const std::vector<DisplayInfo>& displays, const DisplayMirrorLayout& layout,
                           std::uint32_t target);

// An entry of the mirroring menu: the complete layout it stands for, ticked when in force.
struct MirroringMenuChoice {
    QString text;
    DisplayMirrorLayout layout;
    bool ticked = false;
};
struct MirroringMenuSection {
    QString heading;
    std::vector<MirroringMenuChoice> choices;
};
struct MirroringMenuChoices {
    MirroringMenuChoice separate;
    std::vector<MirroringMenuChoice> mirrorFrom;
    // Only with three displays or more.
    std::vector<MirroringMenuSection> perDisplay;
};
MirroringMenuChoices mirroringMenuChoices(const std::vector<DisplayInfo>& displays,
                                          const DisplayMirrorLayout& current);

// A menu's message line: from 31 characters as the user sees them on, the first 29 and "…".
QString shortenedMenuMessage(const QString& message);

}  // namespace brimvale
