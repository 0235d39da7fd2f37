/*
 * Turns the host's windows and workspaces into what the picker lists and lets a user tick,
 * touching no widget and keeping no picks between calls. appChoices sets the order and the one
 * window that stands for an app; filteredWindows narrows a list without reordering it, and
 * prunedSelection runs appChoices again, so old picks are judged against the same choices. The
 * number of free slots comes from the caller. Typed sizes are parsed here but not held to a range.
 */
#include "remote/client/content_picker_model.h"

#include "foundation/localization/localized_string.h"
#include "media/resolution_preset_group.h"

#include <QCollator>
#include <QRegularExpression>

#include <algorithm>
#include <map>

namespace brimvale::content_picker {

std::vector<RemoteWindow> appChoices(const std::vector<RemoteWindow>& windows) {
    std::vector<RemoteWindow> choices;
    // Maps a process to its index in choices; an index stays right when push_back moves the
    // vector's storage, where a pointer would not.
    std::map<std::int32_t, std::size_t> byProcess;
    for (const RemoteWindow& window : windows) {
        if (window.processID < 1) {
            choices.push_back(window);
            continue;
        }
        const auto found = byProcess.find(window.processID);
        if (found == byProcess.end()) {
            byProcess[window.processID] = choices.size();
            choices.push_back(window);
        } else if (window.width * window.height > choices[found->second].width * choices[found->second].height) {
            // Only a strictly larger area replaces the entry, so a second 1200 × 800 window leaves
            // the earlier one in place.
            choices[found->second] = window;
        }
    }
    QCollator collator;
    // Stable, so apps whose names compare equal stay in the order they were first met.
    std::stable_sort(choices.begin(), choices.end(),
                     [&collator](const RemoteWindow& a, const RemoteWindow& b) {
                         return collator.compare(displayAppName(a), displayAppName(b)) < 0;
                     });
    return choices;
}

bool isOpenInWorkspaces(const RemoteWindow& window, const std::vector<RemoteWorkspace>& workspaces) {
    return std::any_of(workspaces.begin(), workspaces.end(), [&window](const RemoteWorkspace& workspace) {
        // The process test needs an id above 0: windows of no known process share such ids and
        // would match each other's workspaces.
        return workspace.configuration.windowID == window.id ||
               (window.processID > 0 && workspace.processID == window.processID);
    });
}

QString displayTitle(const RemoteWindow& window) {
    return window.title.isEmpty() ? window.appName : window.title;
}

QString displayAppName(const RemoteWindow& window) {
    return window.appName.trimmed().isEmpty() ? window.title : window.appName;
}

std::vector<RemoteWindow> filteredWindows(const std::vector<RemoteWindow>& windows, const QString& search) {
    const QString needle = search.trimmed();
    if (needle.isEmpty()) {
        return windows;
    }
    std::vector<RemoteWindow> kept;
    for (const RemoteWindow& window : windows) {
        const QString text = window.appName + QLatin1Char(' ') + displayTitle(window);
        if (text.contains(needle, Qt::CaseInsensitive)) {
            kept.push_back(window);
        }
    }
    return kept;
}

void toggleSelection(std::set<std::uint32_t>& selected, std::uint32_t id, int availableSlots) {
    // Removal comes before the slot check, so a ticked window can be cleared even when the slots
    // are full.
    if (selected.erase(id) > 0) {
        return;
    }
    if (static_cast<int>(selected.size()) >= availableSlots) {
        return;
    }
    selected.insert(id);
}

std::set<std::uint32_t> prunedSelection(const std::set<std::uint32_t>& selected,
                                        const std::vector<RemoteWindow>& windows,
                                        const std::vector<RemoteWorkspace>& workspaces, int availableSlots) {
    std::set<std::uint32_t> kept;
    // Walking in name order decides who stays when slots shrink: with Atlas, Clock and Mail ticked
    // and 2 slots, Mail is dropped. A pick whose app is now shown by another window goes too.
    for (const RemoteWindow& window : appChoices(windows)) {
        if (static_cast<int>(kept.size()) >= availableSlots) {
            break;
        }
        if (selected.contains(window.id) && !isOpenInWorkspaces(window, workspaces)) {
            kept.insert(window.id);
        }
    }
    return kept;
}

std::vector<PresetRow> presetRows(const std::optional<DesktopSizeLimits>& limits, const DesktopSize& current) {
    std::vector<PresetRow> rows;
    bool currentListed = false;
    for (const ResolutionPresetGroup& group : ResolutionPresetGroup::filtered(ResolutionPresetGroup::all(), limits)) {
        for (const ResolutionPreset& preset : group.presets) {
            // A copy, since the group is const here and the name must be translated before label()
            // is called.
            ResolutionPreset shown = preset;
            if (shown.name) {
                shown.name = localizedStringForAppLanguage(*shown.name);
            }
            rows.push_back(PresetRow{localizedStringForAppLanguage(group.title), shown.label(), preset.size});
            currentListed = currentListed || preset.size == current;
        }
    }
    if (!currentListed) {
        // The picker words the custom row in the user's language.
        rows.push_back(PresetRow{QString(), QString(), current});
    }
    return rows;
}

std::optional<std::int64_t> parsedDimension(const QString& text) {
    // toLongLong alone skips leading spaces; the pattern turns " 2560" away first.
    static const QRegularExpression pattern(QStringLiteral("^[+-]?[0-9]+$"));
    if (!pattern.match(text).hasMatch()) {
        return std::nullopt;
    }
    bool ok = false;
    const qlonglong value = text.toLongLong(&ok);
    if (!ok) {
        return std::nullopt;
    }
    return value;
}

std::vector<std::int64_t> frameRates(bool streamTuning) {
    if (streamTuning) {
        return {10, 15, 20, 30, 60};
    }
    return {30, 60};
}

}  // namespace brimvale::content_picker
