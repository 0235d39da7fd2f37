/*
 * Turns a selection identifier into the page to show, the tool behind it and a localized title.
 * The functions keep no state and compare identifiers exactly, including case. The window title is
 * built on the same page lookup that picks the content, so the two agree even for an unknown
 * identifier.
 */
#include "app/shell/tolm_section.h"

#include "app/shell/tolm_sidebar_entries.h"
#include "foundation/localization/localized_string.h"

#include <QCoreApplication>

namespace brimvale {

// Compares with each tool's own selectionID(), so "localNote" finds the note tool and
// "utility.note" finds nothing.
std::optional<UtilityTool> utilityToolForSelection(QStringView selection) {
    for (const auto tool : UtilityTool::allCases()) {
        if (selection == tool.selectionID()) {
            return tool;
        }
    }
    return std::nullopt;
}

TolmDetail detailFor(QStringView selection) {
    struct Dedicated {
        QStringView identifier;
        TolmPage page;
    };
    // The order decides: these come before the tools' generic page.
    static constexpr Dedicated kDedicated[] = {
        {u"terminal", TolmPage::terminal},
        {u"office", TolmPage::officeHub},
        {u"utilities", TolmPage::utilitiesHub},
        {u"translation", TolmPage::translation},
        {u"utility.archive", TolmPage::archive},
        {u"utility.jsonFormatter", TolmPage::jsonFormatter},
        {u"utility.textDiff", TolmPage::textDiff},
        {u"utility.apiClient", TolmPage::apiDebugger},
        {u"utility.containers", TolmPage::containers},
        {u"utility.diskCleanup", TolmPage::diskCleanup},
    };
    for (const auto& row : kDedicated) {
        if (selection == row.identifier) {
            // The tool is looked up here too: "utility.archive" yields the archive tool, while a
            // hub such as "office" yields none.
            return {row.page, utilityToolForSelection(selection)};
        }
    }
    // Must follow the dedicated table, or "utility.archive" would match here first and get the
    // generic page.
    if (const auto tool = utilityToolForSelection(selection)) {
        return {TolmPage::toolDetail, tool};
    }
    static constexpr Dedicated kSections[] = {
        {u"tasks", TolmPage::tasks}, {u"account", TolmPage::account},       {u"git", TolmPage::git},
        {u"files", TolmPage::files}, {u"sharedNote", TolmPage::sharedNote}, {u"host", TolmPage::host},
    };
    for (const auto& row : kSections) {
        if (selection == row.identifier) {
            return {row.page, std::nullopt};
        }
    }
    return {TolmPage::client, std::nullopt};
}

// Knows only the fixed entries, so a tool such as "utility.textDiff" gets the product name here;
// navigationTitle() handles tools before it comes to this.
QString pageTitle(QStringView selection, const QLocale& locale) {
    for (const auto& entry : TolmSidebarEntries::topEntries()) {
        if (selection == QStringView(entry.identifier)) {
            return localizedStringForLocale(QString::fromUtf8(entry.titleKey), locale);
        }
    }
    return localizedStringForLocale(QStringLiteral("Brimvale"), locale);
}

QString navigationTitle(QStringView selection, const QLocale& locale) {
    const TolmDetail detail = detailFor(selection);
    const auto title = [&locale](const char* key) { return localizedStringForLocale(QString::fromUtf8(key), locale); };
    // Pages whose title does not come from a tool or a fixed entry return here; the rest go on to
    // the checks below.
    switch (detail.page) {
        case TolmPage::files:
            return title(QT_TRANSLATE_NOOP("Localizable", "File transfer"));
        case TolmPage::sharedNote:
            // Titled like the other feature pages, not with the product name of the sidebar.
            return title(QT_TRANSLATE_NOOP("Localizable", "Shared Clipboard"));
        case TolmPage::officeHub:
            return title(TolmSidebarEntries::officeGroup().titleKey);
        case TolmPage::utilitiesHub:
            return title(TolmSidebarEntries::utilitiesGroup().titleKey);
        case TolmPage::account:
            return title(TolmSidebarEntries::account().titleKey);
        default:
            break;
    }
    if (detail.tool) {
        return title(detail.tool->titleKey());
    }
    // The fixed entries, and remote devices for any identifier that names no page.
    if (detail.page == TolmPage::client) {
        // Passes "control" and not the selection: an unknown identifier such as "nothing" matches
        // no entry and would be titled "Brimvale".
        return pageTitle(u"control", locale);
    }
    return pageTitle(selection, locale);
}

}  // namespace brimvale
