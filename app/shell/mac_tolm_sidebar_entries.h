#pragma once

#include "app/lifetime/utility_tool.h"
#include "app/shell/mac_workspace_glyph.h"

#include <QString>

#include <array>

namespace brimvale {

// One sidebar entry: its section identifier (never shown), its title (a localisation key) and
// its glyph.
struct MacTolmSidebarEntry {
    const char16_t* identifier;
    const char* titleKey;
    MacWorkspaceGlyph glyph;

    QString id() const { return QString::fromUtf16(identifier); }
};

// The fixed entries of the sidebar, group headers and the Account entry, and the tools of each
// group, in the order the sidebar lists them.
struct MacTolmSidebarEntries {
    static const std::array<MacTolmSidebarEntry, 7>& topEntries();
    static const MacTolmSidebarEntry& officeGroup();
    static const MacTolmSidebarEntry& utilitiesGroup();
    static const MacTolmSidebarEntry& account();
    static const std::array<UtilityTool, 7>& officeTools();
    static const std::array<UtilityTool, 12>& utilityTools();

    // The settings that keep each group's expansion.
    static constexpr const char* kOfficeExpandedKey = "office.expanded";
    static constexpr const char* kUtilitiesExpandedKey = "utilities.expanded";
};

}  // namespace brimvale
