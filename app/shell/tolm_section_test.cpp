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
        const auto detail = detailFor(QString::fromLatin1(c.selection));
        EXPECT_EQ(detail.page, c.page) << c.selection;
        EXPECT_EQ(detail.tool.has_value(), c.tool.has_value()) << c.selection;
        if (detail.tool && c.tool) {
            EXPECT_EQ(UtilityTool::Value(*detail.tool), UtilityTool::Value(*c.tool)) << c.selection;
        }
    }
}

TEST(TolmSection, AnIdentifierThatNamesNoPageShowsRemoteDevices) {
    for (const char* selection :
         {"", "nothing", "utility.note", "utility.translation", "Control", "utility."}) {
        EXPECT_EQ(detailFor(QString::fromLatin1(selection)).page, TolmPage::client) << selection;
    }
}

TEST(TolmSection, OnlyTheTasksGitHostTerminalFileAndSharedClipboardPagesTitleTheWindow) {
    const QLocale english(QLocale::English);
    EXPECT_EQ(navigationTitle(u"tasks", english), QStringLiteral("Tasks"));
    EXPECT_EQ(navigationTitle(u"terminal", english), QStringLiteral("Terminal"));
    EXPECT_EQ(navigationTitle(u"git", english), QStringLiteral("Git repositories"));
    EXPECT_EQ(navigationTitle(u"files", english), QStringLiteral("File transfer"));
    EXPECT_EQ(navigationTitle(u"sharedNote", english), QStringLiteral("Shared Clipboard"));
    for (const char* selection : {"control", "account", "utility.textDiff", "office", "x"}) {
        EXPECT_EQ(navigationTitle(QString::fromLatin1(selection), english), std::nullopt) << selection;
    }
    EXPECT_NE(navigationTitle(u"host", english), std::nullopt);
}

TEST(TolmSection, PageTitleFallsBackToTheProductName) {
    const QLocale english(QLocale::English);
    EXPECT_EQ(pageTitle(u"terminal", english), QStringLiteral("Terminal"));
    EXPECT_EQ(pageTitle(u"utility.textDiff", english), QStringLiteral("Brimvale"));
}

}  // namespace
}  // namespace brimvale
