#pragma once

#include "utilities/model/utility_tool.h"
#include "utilities/model/utility_tool_glyph.h"

#include <QString>

#include <array>

namespace brimvale {

// One sidebar entry: its section identifier (never shown), its title (a localisation key) and
// its glyph.
struct TolmSidebarEntry {
    const char16_t* identifier;
    const char* titleKey;
    WorkspaceGlyph glyph;

    QString id() const { return QString::fromUtf16(identifier); }
};

// The fixed entries of the sidebar, group headers and the Account entry, and the tools of each
// group, in the order the sidebar lists them.
struct TolmSidebarEntries {
    static const std::array<TolmSidebarEntry, 7>& topEntries();
    static const TolmSidebarEntry& officeGroup();
    static const TolmSidebarEntry& utilitiesGroup();
    static const TolmSidebarEntry& account();
    static const std::array<UtilityTool, 7>& officeTools();
    static const std::array<UtilityTool, 12>& utilityTools();

    // The settings that keep each group's expansion.
    static constexpr const char* kOfficeExpandedKey = "office.expanded";
    static constexpr const char* kUtilitiesExpandedKey = "utilities.expanded";
};

}  // namespace brimvale
