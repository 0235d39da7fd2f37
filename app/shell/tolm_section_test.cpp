/*
 * Checks the mapping from selection identifiers to pages, tools and window titles with tables of
 * literal cases. The lookups are pure functions, so no fixture is needed. Page and title are
 * tested apart, and both cover the fallback to remote devices. A section added to the lookup needs
 * its own row here to be covered.
 */
#include "app/shell/tolm_section.h"

#include <QLocale>

#include <gtest/gtest.h>

namespace brimvale {
namespace {

TEST(TolmSection, EverySectionIdentifierReachesItsPage) {
    struct Case {
        const char* selection;
        TolmPage page;
        std::optional<UtilityTool> tool;
    };
    // Tools with a page of their own still report their tool, so "utility.archive" expects both,
    // while the hubs and fixed sections expect none. A tool that lost its dedicated row would show
    // up here as toolDetail.
    const Case cases[] = {
        {"control", TolmPage::client, std::nullopt},
        {"host", TolmPage::host, std::nullopt},
        {"git", TolmPage::git, std::nullopt},
        {"tasks", TolmPage::tasks, std::nullopt},
        {"files", TolmPage::files, std::nullopt},
        {"sharedNote", TolmPage::sharedNote, std::nullopt},
        {"terminal", TolmPage::terminal, std::nullopt},
        {"account", TolmPage::account, std::nullopt},
        {"office", TolmPage::officeHub, std::nullopt},
        {"utilities", TolmPage::utilitiesHub, std::nullopt},
        {"utility.pdf", TolmPage::toolDetail, UtilityTool::pdf},
        {"utility.word", TolmPage::toolDetail, UtilityTool::word},
        {"utility.excel", TolmPage::toolDetail, UtilityTool::excel},
        {"utility.powerPoint", TolmPage::toolDetail, UtilityTool::powerPoint},
        {"utility.mindMap", TolmPage::toolDetail, UtilityTool::mindMap},
        {"utility.whiteboard", TolmPage::toolDetail, UtilityTool::whiteboard},
        {"localNote", TolmPage::toolDetail, UtilityTool::note},
        {"utility.screenshot", TolmPage::toolDetail, UtilityTool::screenshot},
        {"utility.recording", TolmPage::toolDetail, UtilityTool::recording},
        {"utility.displayRelay", TolmPage::toolDetail, UtilityTool::displayRelay},
        {"utility.inputSharing", TolmPage::toolDetail, UtilityTool::inputSharing},
        {"translation", TolmPage::translation, UtilityTool::translation},
        {"utility.archive", TolmPage::archive, UtilityTool::archive},
        {"utility.jsonFormatter", TolmPage::jsonFormatter, UtilityTool::jsonFormatter},
        {"utility.textDiff", TolmPage::textDiff, UtilityTool::textDiff},
        {"utility.apiClient", TolmPage::apiDebugger, UtilityTool::apiClient},
        {"utility.downloads", TolmPage::toolDetail, UtilityTool::downloads},
        {"utility.containers", TolmPage::containers, UtilityTool::containers},
        {"utility.diskCleanup", TolmPage::diskCleanup, UtilityTool::diskCleanup},
    };
    for (const auto& c : cases) {
        // The temporary string lives until the call returns, which is long enough: the function
        // takes a view, but its result holds only a page and a tool.
        const auto detail = detailFor(QString::fromLatin1(c.selection));
        EXPECT_EQ(detail.page, c.page) << c.selection;
        EXPECT_EQ(detail.tool.has_value(), c.tool.has_value()) << c.selection;
        // EXPECT does not stop the test, so a row where just one side has a tool gets this far,
        // and dereferencing the empty optional must be avoided.
        if (detail.tool && c.tool) {
            EXPECT_EQ(UtilityTool::Value(*detail.tool), UtilityTool::Value(*c.tool)) << c.selection;
        }
    }
}

// Near misses: the note and translation tools go by "localNote" and "translation", so their names
// with the "utility." prefix match nothing, nor does the prefix alone.
TEST(TolmSection, AnIdentifierThatNamesNoPageShowsRemoteDevices) {
    for (const char* selection :
         {"", "nothing", "utility.note", "utility.translation", "Control", "utility."}) {
        EXPECT_EQ(detailFor(QString::fromLatin1(selection)).page, TolmPage::client) << selection;
    }
}

TEST(TolmSection, EveryPageTitlesTheWindowWithItsOwnName) {
    struct Case {
        const char* selection;
        const char* title;
    };
    // The rows take the different routes to a title: fixed entries such as "git", the two hubs,
    // pages that name themselves such as "files", and tools such as "utility.pdf".
    const Case cases[] = {
        {"control", "Remote devices"},
        {"host", "This computer"},
        {"git", "Git repositories"},
        {"tasks", "Tasks"},
        {"files", "File transfer"},
        {"sharedNote", "Shared Clipboard"},
        {"terminal", "Terminal"},
        {"account", "Account"},
        {"office", "Office"},
        {"utilities", "Utilities"},
        {"utility.pdf", "PDF"},
        {"utility.mindMap", "Mind Map"},
        {"localNote", "Note"},
        {"utility.recording", "Screen Recording"},
        {"translation", "Translation"},
        {"utility.archive", "Compress & Extract"},
        {"utility.textDiff", "Text Compare"},
        {"utility.apiClient", "API Debugger"},
        {"utility.downloads", "Downloads"},
        {"utility.containers", "Container Manager"},
        {"utility.diskCleanup", "Disk Cleanup"},
        // An identifier that names no page shows remote devices, and is titled so.
        {"nothing", "Remote devices"},
    };
    // A locale given outright keeps the expected English texts independent of the language of the
    // machine running the test.
    const QLocale english(QLocale::English);
    for (const auto& c : cases) {
        EXPECT_EQ(navigationTitle(QString::fromLatin1(c.selection), english), QString::fromUtf8(c.title))
            << c.selection;
    }
}

// One tool and one fixed entry, because their titles are found in different ways and each has to
// pass the locale on.
TEST(TolmSection, TheTitlesAreInTheLanguageOfTheLocale) {
    const QLocale simplified("zh-Hans");
    EXPECT_EQ(navigationTitle(u"utility.textDiff", simplified), QStringLiteral("文本比较"));
    EXPECT_EQ(navigationTitle(u"terminal", simplified), QStringLiteral("终端"));
}

// The text comparison is a tool and not a fixed entry, so the product name is right here, whereas
// navigationTitle() calls the same selection "Text Compare".
TEST(TolmSection, PageTitleFallsBackToTheProductName) {
    const QLocale english(QLocale::English);
    EXPECT_EQ(pageTitle(u"terminal", english), QStringLiteral("Terminal"));
    EXPECT_EQ(pageTitle(u"utility.textDiff", english), QStringLiteral("Brimvale"));
}

}  // namespace
}  // namespace brimvale
