/*
 * Holds the sidebar's fixed content as constant tables that TolmSidebarModel turns into rows. Each
 * accessor builds its table on the first call and returns a reference to the same object from then
 * on, so callers may keep the reference. Titles stay untranslated here: QT_TRANSLATE_NOOP marks
 * the text for extraction and yields the key, leaving the lookup to the code that displays it.
 */
#include "app/shell/tolm_sidebar_entries.h"

#include <QCoreApplication>

namespace brimvale {

using G = WorkspaceGlyph;

const std::array<TolmSidebarEntry, 7>& TolmSidebarEntries::topEntries() {
    // The size is part of the return type, so a new entry needs it changed here and in the header.
    // An eighth entry without that fails to compile, while one too few leaves a last element with
    // null pointers.
    static const std::array<TolmSidebarEntry, 7> entries = {{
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

const TolmSidebarEntry& TolmSidebarEntries::officeGroup() {
    static const TolmSidebarEntry entry{u"office", QT_TRANSLATE_NOOP("Localizable", "Office"), G::office};
    return entry;
}

const TolmSidebarEntry& TolmSidebarEntries::utilitiesGroup() {
    static const TolmSidebarEntry entry{u"utilities", QT_TRANSLATE_NOOP("Localizable", "Utilities"),
                                           G::utilities};
    return entry;
}

const TolmSidebarEntry& TolmSidebarEntries::account() {
    static const TolmSidebarEntry entry{u"account", QT_TRANSLATE_NOOP("Localizable", "Account"),
                                           G::account};
    return entry;
}

const std::array<UtilityTool, 7>& TolmSidebarEntries::officeTools() {
    // The same list decides which rows appear under Office and which selections light its
    // collapsed header, so a tool added here gets both.
    static const std::array<UtilityTool, 7> tools = {
        UtilityTool::pdf,     UtilityTool::word,       UtilityTool::excel, UtilityTool::powerPoint,
        UtilityTool::mindMap, UtilityTool::whiteboard, UtilityTool::note};
    return tools;
}

const std::array<UtilityTool, 12>& TolmSidebarEntries::utilityTools() {
    static const std::array<UtilityTool, 12> tools = {
        UtilityTool::screenshot,    UtilityTool::recording,   UtilityTool::displayRelay,
        UtilityTool::inputSharing,  UtilityTool::translation, UtilityTool::archive,
        UtilityTool::jsonFormatter, UtilityTool::textDiff,    UtilityTool::apiClient,
        UtilityTool::downloads,     UtilityTool::containers,  UtilityTool::diskCleanup};
    return tools;
}

}  // namespace brimvale
