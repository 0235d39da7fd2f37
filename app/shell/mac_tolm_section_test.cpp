/*
 * Pins down how selection identifiers turn into pages, tools and titles. A table covers the known
 * identifiers, and the remaining tests cover the fallback page, which pages give the window a
 * title, and the fallback title. Changing an identifier or moving it between the lookup tables
 * shows up here first.
 */
#include "app/shell/mac_tolm_section.h"

#include <QLocale>

#include <gtest/gtest.h>

namespace brimvale {
namespace {

TEST(MacTolmSection, EverySectionIdentifierReachesItsPage) {
    struct Case {
        const char* selection;
        MacTolmPage page;
        std::optional<UtilityTool> tool;
    };
    // Three kinds of row: sections with no tool, tools sharing the toolDetail page, and tools with
    // a page of their own, which must still report their tool. Two tool identifiers lack the
    // "utility." prefix: "localNote" and "translation".
    const Case cases[] = {
        {"control", MacTolmPage::client, std::nullopt},
        {"host", MacTolmPage::host, std::nullopt},
        {"git", MacTolmPage::git, std::nullopt},
        {"tasks", MacTolmPage::tasks, std::nullopt},
        {"files", MacTolmPage::files, std::nullopt},
        {"sharedNote", MacTolmPage::sharedNote, std::nullopt},
        {"terminal", MacTolmPage::terminal, std::nullopt},
        {"account", MacTolmPage::account, std::nullopt},
        {"office", MacTolmPage::officeHub, std::nullopt},
        {"utilities", MacTolmPage::utilitiesHub, std::nullopt},
        {"utility.pdf", MacTolmPage::toolDetail, UtilityTool::pdf},
        {"utility.word", MacTolmPage::toolDetail, UtilityTool::word},
        {"utility.excel", MacTolmPage::toolDetail, UtilityTool::excel},
        {"utility.powerPoint", MacTolmPage::toolDetail, UtilityTool::powerPoint},
        {"utility.mindMap", MacTolmPage::toolDetail, UtilityTool::mindMap},
        {"utility.whiteboard", MacTolmPage::toolDetail, UtilityTool::whiteboard},
        {"localNote", MacTolmPage::toolDetail, UtilityTool::note},
        {"utility.screenshot", MacTolmPage::toolDetail, UtilityTool::screenshot},
        {"utility.recording", MacTolmPage::toolDetail, UtilityTool::recording},
        {"utility.displayRelay", MacTolmPage::toolDetail, UtilityTool::displayRelay},
        {"utility.inputSharing", MacTolmPage::toolDetail, UtilityTool::inputSharing},
        {"translation", MacTolmPage::translation, UtilityTool::translation},
        {"utility.archive", MacTolmPage::archive, UtilityTool::archive},
        {"utility.jsonFormatter", MacTolmPage::jsonFormatter, UtilityTool::jsonFormatter},
        {"utility.textDiff", MacTolmPage::textDiff, UtilityTool::textDiff},
        {"utility.apiClient", MacTolmPage::apiDebugger, UtilityTool::apiClient},
        {"utility.downloads", MacTolmPage::toolDetail, UtilityTool::downloads},
        {"utility.containers", MacTolmPage::containers, UtilityTool::containers},
        {"utility.diskCleanup", MacTolmPage::diskCleanup, UtilityTool::diskCleanup},
    };
    for (const auto& c : cases) {
        const auto detail = detailFor(QString::fromLatin1(c.selection));
        EXPECT_EQ(detail.page, c.page) << c.selection;
        EXPECT_EQ(detail.tool.has_value(), c.tool.has_value()) << c.selection;
        // Guards the dereferences below; a tool present on one side only has already failed the
        // check above.
        if (detail.tool && c.tool) {
            EXPECT_EQ(UtilityTool::Value(*detail.tool), UtilityTool::Value(*c.tool)) << c.selection;
        }
    }
}

// Near misses must not match: the note tool answers to "localNote" and translation to
// "translation", so their prefixed forms are unknown, and "Control" differs in case from the
// sidebar's "control". The empty string takes the same fallback.
TEST(MacTolmSection, AnIdentifierThatNamesNoPageShowsRemoteDevices) {
    for (const char* selection :
         {"", "nothing", "utility.note", "utility.translation", "Control", "utility."}) {
        EXPECT_EQ(detailFor(QString::fromLatin1(selection)).page, MacTolmPage::client) << selection;
    }
}

TEST(MacTolmSection, OnlyTheTasksGitHostAndFilePagesTitleTheWindow) {
    const QLocale english(QLocale::English);
    EXPECT_EQ(navigationTitle(u"tasks", english), QStringLiteral("Tasks"));
    EXPECT_EQ(navigationTitle(u"git", english), QStringLiteral("Git repositories"));
    EXPECT_EQ(navigationTitle(u"files", english), QStringLiteral("File transfer"));
    // These give nullopt rather than an empty string, and "x" shows that an identifier resolved by
    // the fallback gets no window title either.
    for (const char* selection :
         {"control", "terminal", "account", "sharedNote", "utility.textDiff", "office", "x"}) {
        EXPECT_EQ(navigationTitle(QString::fromLatin1(selection), english), std::nullopt) << selection;
    }
    // Checks only that a title exists, leaving its wording open.
    EXPECT_NE(navigationTitle(u"host", english), std::nullopt);
}

TEST(MacTolmSection, PageTitleFallsBackToTheProductName) {
    const QLocale english(QLocale::English);
    EXPECT_EQ(pageTitle(u"terminal", english), QStringLiteral("Terminal"));
    // The text diff tool has a page of its own but is not among the sidebar's top entries, which
    // are all that the page title searches, so the product name is used.
    EXPECT_EQ(pageTitle(u"utility.textDiff", english), QStringLiteral("Brimvale"));
}

}  // namespace
}  // namespace brimvale
