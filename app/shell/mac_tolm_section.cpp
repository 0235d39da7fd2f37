/*
 * Maps the sidebar's selection identifier to the page to show, the tool behind it and the titles.
 * The page lookup tries dedicated pages first, then the generic tool page, then the plain
 * sections, and ends at the client page, so an unknown identifier still gets a page. The window
 * title builds on that lookup, while the page title searches the sidebar's top entries instead.
 */
#include "app/shell/mac_tolm_section.h"

#include "app/shell/mac_tolm_sidebar_entries.h"
#include "foundation/localization/localized_string.h"

namespace brimvale {

// Compares the whole identifier, case included; there is no prefix matching, so a bare "utility."
// finds no tool.
std::optional<UtilityTool> utilityToolForSelection(QStringView selection) {
    for (const auto tool : UtilityTool::allCases()) {
        if (selection == tool.selectionID()) {
            return tool;
        }
    }
    return std::nullopt;
}

MacTolmDetail detailFor(QStringView selection) {
    struct Dedicated {
        QStringView identifier;
        MacTolmPage page;
    };
    // The order decides: these come before the tools' generic page.
    static constexpr Dedicated kDedicated[] = {
        {u"terminal", MacTolmPage::terminal},
        {u"office", MacTolmPage::officeHub},
        {u"utilities", MacTolmPage::utilitiesHub},
        {u"translation", MacTolmPage::translation},
        {u"utility.archive", MacTolmPage::archive},
        {u"utility.jsonFormatter", MacTolmPage::jsonFormatter},
        {u"utility.textDiff", MacTolmPage::textDiff},
        {u"utility.apiClient", MacTolmPage::apiDebugger},
        {u"utility.containers", MacTolmPage::containers},
        {u"utility.diskCleanup", MacTolmPage::diskCleanup},
    };
    for (const auto& row : kDedicated) {
        if (selection == row.identifier) {
            // The tool is looked up here too: "utility.archive" gives the archive page with its
            // tool, while "terminal" gives its page with none.
            return {row.page, utilityToolForSelection(selection)};
        }
    }
    // Reached only by tools without a row above, such as "utility.pdf". A tool that gets its own
    // page needs a row in the first table, because this branch would otherwise take it.
    if (const auto tool = utilityToolForSelection(selection)) {
        return {MacTolmPage::toolDetail, tool};
    }
    static constexpr Dedicated kSections[] = {
        {u"tasks", MacTolmPage::tasks},
        {u"account", MacTolmPage::account},
        {u"git", MacTolmPage::git},
        {u"files", MacTolmPage::files},
        {u"sharedNote", MacTolmPage::sharedNote},
        {u"host", MacTolmPage::host},
    };
    for (const auto& row : kSections) {
        if (selection == row.identifier) {
            return {row.page, std::nullopt};
        }
    }
    return {MacTolmPage::client, std::nullopt};
}

QString pageTitle(QStringView selection, const QLocale& locale) {
    for (const auto& entry : MacTolmSidebarEntries::topEntries()) {
        if (selection == QStringView(entry.identifier)) {
            return localizedStringForLocale(QString::fromUtf8(entry.titleKey), locale);
        }
    }
    return localizedStringForLocale(QStringLiteral("Brimvale"), locale);
}

std::optional<QString> navigationTitle(QStringView selection, const QLocale& locale) {
    // Switches on the resolved page, not the identifier, so pages without a window title, the
    // fallback client page among them, return nullopt.
    switch (detailFor(selection).page) {
        case MacTolmPage::tasks:
        case MacTolmPage::git:
        case MacTolmPage::host:
            return pageTitle(selection, locale);
        case MacTolmPage::files:
            return localizedStringForLocale(QStringLiteral("File transfer"), locale);
        default:
            return std::nullopt;
    }
}

}  // namespace brimvale
