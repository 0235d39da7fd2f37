#pragma once

#include "link/wire/desktop_size.h"
#include "link/wire/desktop_size_limits.h"
#include "link/wire/remote_window.h"
#include "link/wire/remote_workspace.h"

#include <QString>

#include <cstdint>
#include <optional>
#include <set>
#include <vector>

namespace brimvale {

// The rules of the content picker that need no widget: the app choices, search, the selection
// within the free app slots, the size menu and reading the typed size.
namespace content_picker {

// One window per app: the windows of one process (id 1 or more) are one app, shown by its
// largest window (the earlier one on equal areas); a window of no known process is an app of
// its own. Sorted by app name in the user's locale.
std::vector<RemoteWindow> appChoices(const std::vector<RemoteWindow>& windows);

// Whether a workspace already shows this window or its process.
bool isOpenInWorkspaces(const RemoteWindow& window, const std::vector<RemoteWorkspace>& workspaces);

// The title shown under the app name: the window's title, or its app name when it has none.
QString displayTitle(const RemoteWindow& window);
// The name an app choice is listed by: its application's, or the window's title for a program
// that names no application (an X client that sets no class).
QString displayAppName(const RemoteWindow& window);

// The choices whose "<app name> <display title>" contains the trimmed search, ignoring case;
// all of them for an empty search.
std::vector<RemoteWindow> filteredWindows(const std::vector<RemoteWindow>& windows, const QString& search);

// Adds or removes a window; adding beyond the free slots does nothing.
void toggleSelection(std::set<std::uint32_t>& selected, std::uint32_t id, int availableSlots);

// Keeps the selected choices still listed and not open, the earliest first, within the slots.
std::set<std::uint32_t> prunedSelection(const std::set<std::uint32_t>& selected,
                                        const std::vector<RemoteWindow>& windows,
                                        const std::vector<RemoteWorkspace>& workspaces, int availableSlots);

// One row of the size menu: a group's title starts a section.
struct PresetRow {
    QString group;
    QString label;
    DesktopSize size;
    bool operator==(const PresetRow&) const = default;
};

// The presets a host with these limits accepts, titles and names in the app language, then a row
// of no group and no label for the current size when it is none of them (the picker words it
// "Custom · W × H").
std::vector<PresetRow> presetRows(const std::optional<DesktopSizeLimits>& limits, const DesktopSize& current);

// A typed dimension: an optional sign and one or more digits that fit 64 bits.
std::optional<std::int64_t> parsedDimension(const QString& text);

// The frame rates a host offers.
std::vector<std::int64_t> frameRates(bool streamTuning);

}  // namespace content_picker
}  // namespace brimvale
