#include "utilities/hub/utilities_home_view.h"

#include "utilities/hub/tool_card_button.h"

#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

namespace brimvale {
namespace {

std::vector<UtilityTool> tools(ToolGroup group, const char* search) {
    return UtilitiesHomeView::visibleTools(group, QString::fromUtf8(search));
}

TEST(UtilitiesHomeView, SearchKeepsCatalogueOrderAndIgnoresCaseAndAccents) {
    EXPECT_EQ(tools(ToolGroup::office, "").size(), 7u);
    EXPECT_EQ(tools(ToolGroup::utilities, "").size(), 12u);
    EXPECT_EQ(tools(ToolGroup::office, "pdf"), std::vector<UtilityTool>{UtilityTool::pdf});
    EXPECT_EQ(tools(ToolGroup::office, "markdown"),
              (std::vector<UtilityTool>{UtilityTool::mindMap, UtilityTool::note}))
        << "through the descriptions";
    EXPECT_EQ(tools(ToolGroup::utilities, "SCREEN"),
              (std::vector<UtilityTool>{UtilityTool::screenshot, UtilityTool::recording}));
    EXPECT_EQ(tools(ToolGroup::office, "Nóte"), std::vector<UtilityTool>{UtilityTool::note})
        << "accents ignored";
    EXPECT_TRUE(tools(ToolGroup::utilities, "zzz-nothing").empty());
    EXPECT_EQ(tools(ToolGroup::office, "screenshot").size(), 0u) << "one group only";
}

TEST(UtilitiesHomeView, ChoosingACardSelectsItsToolAndAFruitlessSearchShowsNoGrid) {
    std::optional<UtilityTool> chosen;
    UtilitiesHomeView view(ToolGroup::utilities, [&](UtilityTool tool) { chosen = tool; });
    view.resize(900, 700);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    EXPECT_EQ(view.findChildren<ToolCardButton*>().size(), 12);
    EXPECT_TRUE(view.headerIsWide());
    view.resize(420, 700);
    EXPECT_FALSE(view.headerIsWide()) << "the search field goes below the title when both do not fit";
    view.resize(900, 700);
    EXPECT_TRUE(view.headerIsWide());
    auto* card = view.findChild<ToolCardButton*>(QStringLiteral("translationUtilityCard"));
    ASSERT_NE(card, nullptr);
    QTest::mouseClick(card, Qt::LeftButton);
    EXPECT_EQ(chosen, UtilityTool::translation);
    ASSERT_NE(view.findChild<ToolCardButton*>(QStringLiteral("utility.screenshotCard")), nullptr);

    QTest::keyClicks(view.searchField(), QStringLiteral("zzz"));
    auto* none = view.findChild<QLabel*>(QStringLiteral("noSearchResults"));
    ASSERT_NE(none, nullptr);
    EXPECT_TRUE(none->isVisible());
    EXPECT_GE(none->height(), 200);
    EXPECT_TRUE(none->text().contains(QStringLiteral("zzz")));
    QTest::qWait(0);
    EXPECT_TRUE(view.findChildren<ToolCardButton*>().isEmpty());
}

}  // namespace
}  // namespace brimvale
