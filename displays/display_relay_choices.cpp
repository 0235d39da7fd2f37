/*
 * Turns the displays and the mirror layout in force into the rows, menu entries and texts a user
 * picks from. Each menu entry carries a complete layout, built by editing a copy of the current
 * one with mirrorAll or setSource, and is ticked when that copy equals the current layout. The
 * simpler rows carry just a display id, with 0 for separate desktops, which dualDisplayChoice
 * turns back into a layout. Nothing here applies a layout or keeps state; callers get values.
 */
#include "displays/display_relay_choices.h"

#include "foundation/localization/localizer.h"

#include <QTextBoundaryFinder>

#include <algorithm>

namespace brimvale {

namespace {

// The whole list is passed along so that equal names can be told apart: two displays called LG
// with ids 4 and 9 become LG (4) and LG (9).
QString labelOf(const DisplayInfo& display, const std::vector<DisplayInfo>& displays) {
    return uniqueDisplayName(display.id, display.name, displays);
}

// The result points into the caller's vector, so it holds only as long as that vector is neither
// changed nor destroyed. It is null when the id is not listed.
const DisplayInfo* findDisplay(const std::vector<DisplayInfo>& displays, std::uint32_t id) {
    const auto found = std::find_if(displays.begin(), displays.end(), [id](const DisplayInfo& d) { return d.id == id; });
    return found == displays.end() ? nullptr : &*found;
}

MirroringMenuChoice choice(QString text, DisplayMirrorLayout layout, const DisplayMirrorLayout& current) {
    // Compared before the layout is moved into the result; afterwards its sets may be empty and
    // the tick would be wrong.
    const bool ticked = layout == current;
    return {std::move(text), std::move(layout), ticked};
}

}  // namespace

QString displayListText(const QStringList& labels) {
    if (labels.size() <= 1) {
        // For an empty list value(0) yields an empty string, where indexing would be out of range.
        return labels.value(0);
    }
    if (labels.size() == 2) {
        return Localizer::tr("%@ and %@", labels[0], labels[1]);
    }
    // The text grows from the left, and the last label is left for the closing pattern: A, then A,
    // B, then A, B, C, and finally A, B, C, and D.
    QString text = labels[0];
    for (qsizetype i = 1; i + 1 < labels.size(); ++i) {
        text = Localizer::tr("%@, %@", text, labels[i]);
    }
    return Localizer::tr("%@, and %@", text, labels.back());
}

std::vector<DualDisplayRow> dualDisplayRows(const std::vector<DisplayInfo>& displays) {
    std::vector<DualDisplayRow> rows{{0, Localizer::tr("Use separate desktops")}};
    for (const DisplayInfo& display : displaysByName(displays)) {
        rows.push_back({display.id, Localizer::tr("Both show the desktop from %@", labelOf(display, displays))});
    }
    return rows;
}

std::uint32_t dualDisplaySelection(const DisplayMirrorLayout& current) {
    // With two displays there is at most one pair, so the first entry is the whole answer: 3
    // mirroring 7 gives 7.
    return current.sources.empty() ? 0 : current.sources.begin()->second;
}

std::optional<DisplayMirrorLayout> dualDisplayChoice(const std::vector<DisplayInfo>& displays,
                                                     const DisplayMirrorLayout& current, std::uint32_t value) {
    if (value == dualDisplaySelection(current) || current.online.size() != 2) {
        return std::nullopt;
    }
    std::set<std::uint32_t> shown;
    for (const DisplayInfo& display : displays) {
        shown.insert(display.id);
    }
    // Equal counts are not enough: rows for 3 and 7 must not edit a layout of 3 and 8.
    if (shown != current.online) {
        return std::nullopt;
    }
    DisplayMirrorLayout wanted = current;
    if (value == 0) {
        wanted.sources.clear();
    } else {
        mirrorAll(wanted, value);
    }
    return wanted;
}

std::vector<DisplayContentChoice> displayContentChoices(const std::vector<DisplayInfo>& displays,
                                                         const DisplayMirrorLayout& layout, std::uint32_t target) {
    std::vector<DisplayContentChoice> choices{{0, Localizer::tr("Own desktop")}};
    for (const DisplayInfo& display : displays) {
        // A display that itself mirrors is left out, since choosing it would create a chain.
        if (display.id != target && layout.online.count(display.id) != 0 && layout.sources.count(display.id) == 0) {
            choices.push_back({display.id, Localizer::tr("Picture from %@", labelOf(display, displays))});
        }
    }
    return choices;
}

QString displayContentText(const std::vector<DisplayInfo>& displays, const DisplayMirrorLayout& layout,
                           std::uint32_t target) {
    const auto source = layout.sources.find(target);
    if (source != layout.sources.end()) {
        // A source missing from the display list has no label, so the text falls through to the
        // own desktop wording.
        if (const DisplayInfo* shown = findDisplay(displays, source->second)) {
            return Localizer::tr("Picture from %@", labelOf(*shown, displays));
        }
    }
    return Localizer::tr("Own desktop");
}

MirroringMenuChoices mirroringMenuChoices(const std::vector<DisplayInfo>& displays,
                                          const DisplayMirrorLayout& current) {
    const std::vector<DisplayInfo> sorted = displaysByName(displays);
    DisplayMirrorLayout separate = current;
    separate.sources.clear();
    MirroringMenuChoices menu{choice(Localizer::tr("Use separate desktops"), separate, current), {}, {}};
    for (const DisplayInfo& display : sorted) {
        // Starts afresh from the current layout for each display, so that one entry's edit does
        // not leak into the next.
        DisplayMirrorLayout all = current;
        mirrorAll(all, display.id);
        menu.mirrorFrom.push_back(choice(labelOf(display, displays), all, current));
    }
    if (sorted.size() < 3) {
        return menu;
    }
    for (const DisplayInfo& target : sorted) {
        MirroringMenuSection section{labelOf(target, displays), {}};
        DisplayMirrorLayout own = current;
        setSource(own, std::nullopt, target.id);
        section.choices.push_back(choice(Localizer::tr("Own desktop"), own, current));
        for (const DisplayInfo& source : sorted) {
            // setSource leaves the layout unchanged for such a source, so its entry would equal
            // the current layout and be wrongly ticked.
            if (source.id == target.id || current.online.count(source.id) == 0 || current.sources.count(source.id) != 0) {
                continue;
            }
            DisplayMirrorLayout from = current;
            // Displays that mirrored the target move along: with 2 mirroring 3, choosing 1 for 3
            // makes both mirror 1.
            setSource(from, source.id, target.id);
            section.choices.push_back(
                choice(Localizer::tr("Picture from %@", labelOf(source, displays)), from, current));
        }
        menu.perDisplay.push_back(std::move(section));
    }
    return menu;
}

// Counts grapheme clusters, not UTF-16 units, so the cut does not split an emoji or a letter with
// its accent.
QString shortenedMenuMessage(const QString& message) {
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, message);
    int characters = 0;
    qsizetype cut = -1;
    while (finder.toNextBoundary() != -1) {
        ++characters;
        if (characters == 29) {
            cut = finder.position();
        }
    }
    // Thirty characters still pass whole. From 31 on, 29 plus the ellipsis make 30, so the result
    // is no longer than the longest uncut message.
    if (characters < 31) {
        return message;
    }
    return message.left(cut) + QStringLiteral("…");
}

}  // namespace brimvale
