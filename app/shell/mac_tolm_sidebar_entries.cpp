/*
 * Holds the fixed tables the sidebar is built from: the entries at the top, the group headers, the
 * Account entry and the tools under each group. Each table is a function-local static, built on
 * the first call and handed out by const reference, so the reference stays valid while the program
 * runs. Array order is display order, because the sidebar model appends rows by walking the tables
 * from front to back. Titles are untranslated keys: QT_TRANSLATE_NOOP only marks them for
 * extraction.
 */
#include "app/shell/mac_tolm_sidebar_entries.h"

#include <QCoreApplication>

namespace brimvale {

using G = MacWorkspaceGlyph;

const std::array<MacTolmSidebarEntry, 7>& MacTolmSidebarEntries::topEntries() {
    // The identifiers are also the selection values, and other code compares them as literals: the
    // model's activate() looks for "files" and the view's select() for "control".
    static const std::array<MacTolmSidebarEntry, 7> entries = {{
        {u"control", QT_TRANSLATE_NOOP("Localizable", "Remote devices"), G::remoteDevices},
        {u"host", QT_TRANSLATE_NOOP("Localizable", "This computer"), G::thisComputer},
        {u"git", QT_TRANSLATE_NOOP("Localizable", "Git repositories"), G::gitRepositories},
        {u"tasks", QT_TRANSLATE_NOOP("Localizable", "Tasks"), G::tasks},
        {u"files", QT_TRANSLATE_NOOP("Localizable", "File transfer"), G::fileTransfer},
        {u"sharedNote", QT_TRANSLATE_NOOP("Localizable", "Shared Clipboard"), G::sharedNote},
        {u"terminal", QT_TRANSLATE_NOOP("Localizable", "Terminal"), G::terminal},
    }};
    return entries;
}

const MacTolmSidebarEntry& MacTolmSidebarEntries::officeGroup() {
    static const MacTolmSidebarEntry entry{u"office", QT_TRANSLATE_NOOP("Localizable", "Office"), G::office};
    return entry;
}

const MacTolmSidebarEntry& MacTolmSidebarEntries::utilitiesGroup() {
    static const MacTolmSidebarEntry entry{u"utilities", QT_TRANSLATE_NOOP("Localizable", "Utilities"),
                                           G::utilities};
    return entry;
}

const MacTolmSidebarEntry& MacTolmSidebarEntries::account() {
    static const MacTolmSidebarEntry entry{u"account", QT_TRANSLATE_NOOP("Localizable", "Account"),
                                           G::account};
    return entry;
}

const std::array<UtilityTool, 7>& MacTolmSidebarEntries::officeTools() {
    // The model also searches this table to light up a collapsed Office header, so a tool missing
    // here gets neither a row nor that highlight.
    static const std::array<UtilityTool, 7> tools = {
        UtilityTool::pdf,     UtilityTool::word,       UtilityTool::excel, UtilityTool::powerPoint,
        UtilityTool::mindMap, UtilityTool::whiteboard, UtilityTool::note};
    return tools;
}

const std::array<UtilityTool, 12>& MacTolmSidebarEntries::utilityTools() {
    static const std::array<UtilityTool, 12> tools = {
        UtilityTool::screenshot,    UtilityTool::recording,   UtilityTool::displayRelay,
        UtilityTool::inputSharing,  UtilityTool::translation, UtilityTool::archive,
        UtilityTool::jsonFormatter, UtilityTool::textDiff,    UtilityTool::apiClient,
        UtilityTool::downloads,     UtilityTool::containers,  UtilityTool::diskCleanup};
    return tools;
}

}  // namespace brimvale
