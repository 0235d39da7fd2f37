/*
 * Checks TolmSidebarModel without any widgets, against a real TolmSelection and UserDefaults.
 * Every test starts from a new fixture holding a regular model, the selection it writes to and a
 * counter in place of the open-files action. Some tests add another model on the same selection,
 * to stand for the compact rail or for a sidebar opened later.
 */
#include "app/shell/tolm_sidebar_model.h"

#include "core/user_defaults.h"
#include "testing/support/temporary_home.h"

#include <gtest/gtest.h>

namespace brimvale {
namespace {

QStringList idsOf(const std::vector<TolmSidebarModel::Row>& rows) {
    QStringList ids;
    for (const auto& row : rows) {
        ids.append(row.id);
    }
    return ids;
}

class TolmSidebarModelTest : public ::testing::Test {
protected:
    // Members are built in this order and destroyed in reverse: the home is in place before the
    // model, and the selection and the counter outlive the model that points to them.
    brimvale::testing::TemporaryHome home;
    TolmSelection selection;
    int openFilesCalls = 0;
    TolmSidebarModel model{&selection, [this] { ++openFilesCalls; }, false};
};

// Expects 7 entries, 2 headers, 7 Office tools and 12 utilities, 28 ids in all. A tool's id does
// not always carry the "utility." prefix: localNote and translation stand without it, so the list
// spells out each one.
TEST_F(TolmSidebarModelTest, ListsEveryEntryInOrderWithBothGroupsExpandedOnAFreshInstallation) {
    EXPECT_EQ(idsOf(model.scrollingRows()), (QStringList{"control",
                                                         "host",
                                                         "git",
                                                         "tasks",
                                                         "files",
                                                         "sharedNote",
                                                         "terminal",
                                                         "office",
                                                         "utility.pdf",
                                                         "utility.word",
                                                         "utility.excel",
                                                         "utility.powerPoint",
                                                         "utility.mindMap",
                                                         "utility.whiteboard",
                                                         "localNote",
                                                         "utilities",
                                                         "utility.screenshot",
                                                         "utility.recording",
                                                         "utility.displayRelay",
                                                         "utility.inputSharing",
                                                         "translation",
                                                         "utility.archive",
                                                         "utility.jsonFormatter",
                                                         "utility.textDiff",
                                                         "utility.apiClient",
                                                         "utility.downloads",
                                                         "utility.containers",
                                                         "utility.diskCleanup"}));
    // The Account row is not part of scrollingRows, so it is checked on its own.
    EXPECT_EQ(TolmSidebarModel::accountRow().id, QStringLiteral("account"));
    EXPECT_STREQ(TolmSidebarModel::accountRow().titleKey, "Account");
}

TEST_F(TolmSidebarModelTest, FileTransferCallsTheOpenFilesActionAndLeavesTheSelection) {
    // Differs from the initial "control", so the check below shows that activate left a chosen
    // value alone.
    selection.setSelection(QStringLiteral("git"));
    model.activate(QStringLiteral("files"));
    EXPECT_EQ(openFilesCalls, 1);
    EXPECT_EQ(selection.selection(), QStringLiteral("git"));
}

TEST_F(TolmSidebarModelTest, EveryOtherEntrySetsTheSelection) {
    for (const auto& row : model.scrollingRows()) {
        if (row.id == QLatin1String("files")) {
            continue;
        }
        // The first row, "control", is already selected and takes the chosenAgain branch; the
        // later ones go through setSelection.
        model.activate(row.id);
        EXPECT_EQ(selection.selection(), row.id);
    }
    model.activate(QStringLiteral("account"));
    EXPECT_EQ(selection.selection(), QStringLiteral("account"));
    model.activate(QStringLiteral("account"));
    EXPECT_EQ(selection.selection(), QStringLiteral("account"));
    EXPECT_EQ(openFilesCalls, 0);
}

TEST_F(TolmSidebarModelTest, ACollapsedGroupCarriesTheHighlightOfItsSelectedTool) {
    model.setExpanded(ToolGroup::office, false);
    selection.setSelection(QStringLiteral("utility.word"));
    EXPECT_TRUE(model.isOfficeHighlighted());
    EXPECT_FALSE(model.isUtilitiesHighlighted());
    // The tool has no row now, which is why the header has to carry its highlight.
    EXPECT_FALSE(idsOf(model.scrollingRows()).contains(QStringLiteral("utility.word")));

    model.setExpanded(ToolGroup::office, true);
    EXPECT_FALSE(model.isOfficeHighlighted());
    EXPECT_TRUE(model.isHighlighted(QStringLiteral("utility.word")));
    EXPECT_TRUE(idsOf(model.scrollingRows()).contains(QStringLiteral("utility.word")));
}

TEST_F(TolmSidebarModelTest, TheGroupsOwnSelectionHighlightsItsHeaderExpandedOrNot) {
    selection.setSelection(QStringLiteral("utilities"));
    // The header's own id is compared before expansion is considered, so both states must give the
    // same answer.
    for (const bool expanded : {true, false}) {
        model.setExpanded(ToolGroup::utilities, expanded);
        EXPECT_TRUE(model.isUtilitiesHighlighted()) << expanded;
        EXPECT_FALSE(model.isOfficeHighlighted()) << expanded;
    }
    // A collapsed Utilities group does not claim an Office tool.
    selection.setSelection(QStringLiteral("localNote"));
    // The loop ended with Utilities collapsed, so its tools are searched here; localNote is in the
    // Office list and is not found.
    EXPECT_FALSE(model.isUtilitiesHighlighted());
}

TEST_F(TolmSidebarModelTest, ExpansionIsKeptInTheSettingsAndSharedByEverySidebar) {
    TolmSidebarModel rail(&selection, {}, true);
    int railRows = 0;
    QObject::connect(&rail, &TolmSidebarModel::rowsChanged, [&] { ++railRows; });
    // The toggle goes through the other model, so the rail can learn of it only from the shared
    // signal. The unset value reads as true, so the toggle stores false.
    model.toggleExpanded(ToolGroup::utilities);
    EXPECT_FALSE(UserDefaults::standard().boolValue(QStringLiteral("utilities.expanded"), true));
    EXPECT_TRUE(UserDefaults::standard().boolValue(QStringLiteral("office.expanded"), true));
    EXPECT_FALSE(rail.utilitiesExpanded());
    EXPECT_EQ(railRows, 1);
    EXPECT_FALSE(idsOf(rail.scrollingRows()).contains(QStringLiteral("utility.archive")));

    // Writing the setting directly sends no signal; the model built next still sees it, because
    // expansion is read from the settings on each query.
    UserDefaults::standard().setBool(QStringLiteral("office.expanded"), false);
    TolmSidebarModel later(&selection, {}, false);
    EXPECT_FALSE(later.officeExpanded());
}

TEST_F(TolmSidebarModelTest, OnlyTheSharedClipboardNeedsAttentionWhenToldSo) {
    model.setAttentionIDs({QStringLiteral("sharedNote")});
    for (const auto& row : model.scrollingRows()) {
        EXPECT_EQ(model.needsAttention(row.id), row.id == QLatin1String("sharedNote"))
            << row.id.toStdString();
    }
}

TEST_F(TolmSidebarModelTest, ALateExitOfTheRowLeftBehindKeepsTheNewRowHovered) {
    TolmSidebarModel rail(&selection, {}, true);
    rail.hoverEntered(QStringLiteral("git"));
    rail.hoverEntered(QStringLiteral("tasks"));
    // The rail holds "tasks" by now, so leaving "git" returns early; only leaving "tasks" empties
    // the hover.
    rail.hoverLeft(QStringLiteral("git"));
    EXPECT_EQ(rail.hoveredItem(), QStringLiteral("tasks"));
    rail.hoverLeft(QStringLiteral("tasks"));
    EXPECT_EQ(rail.hoveredItem(), std::nullopt);
}

TEST_F(TolmSidebarModelTest, SelectionChangesAreAnnouncedOnceWithOldAndNewValues) {
    std::vector<std::pair<QString, QString>> changes;
    QObject::connect(&selection, &TolmSelection::selectionChanged,
                     [&](const QString& from, const QString& to) { changes.emplace_back(from, to); });
    EXPECT_EQ(selection.selection(), QStringLiteral("control"));
    // Uses select, not activate: there the second call would end in chosenAgain and never reach
    // the equality check in setSelection.
    model.select(QStringLiteral("office"));
    model.select(QStringLiteral("office"));
    // A failed ASSERT ends the test here, so the indexing below cannot read an empty vector.
    ASSERT_EQ(changes.size(), 1U);
    EXPECT_EQ(changes[0].first, QStringLiteral("control"));
    EXPECT_EQ(changes[0].second, QStringLiteral("office"));
}

}  // namespace
}  // namespace brimvale
