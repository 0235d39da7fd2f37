/*
 * Checks the main window from outside: its title and minimum size, which page widget a section
 * identifier brings up, and how a gate can postpone building the content. Each test makes a
 * temporary home before the window. The gate test also hands in fake lifetime objects, which
 * outlive the window because they are declared first.
 */
#include "app/shell/main_window.h"

#include "app/client/client_view.h"
#include "app/shell/main_window_test_fakes.h"
#include "archives/archive_workspace_view.h"
#include "diff/text_diff_workspace_view.h"
#include "json/views/json_formatter_view.h"
#include "testing/support/temporary_home.h"

#include <QLabel>

#include <gtest/gtest.h>

namespace brimvale {
namespace {

TEST(MainWindow, IsTitledAfterTheProductAndKeepsItsMinimumSize) {
    brimvale::testing::TemporaryHome home;
    MainWindow window;
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Brimvale"));
    EXPECT_EQ(window.minimumSize(), QSize(880, 620));
}

TEST(MainWindow, OpensTheToolPagesByTheirSectionIdentifiers) {
    brimvale::testing::TemporaryHome home;
    MainWindow window;
    ASSERT_TRUE(window.select(QStringLiteral("utility.textDiff")));
    EXPECT_NE(qobject_cast<TextDiffWorkspaceView*>(window.currentPage()), nullptr);
    ASSERT_TRUE(window.select(QStringLiteral("utility.archive")));
    EXPECT_NE(qobject_cast<ArchiveWorkspaceView*>(window.currentPage()), nullptr);
    ASSERT_TRUE(window.select(QStringLiteral("utility.jsonFormatter")));
    EXPECT_NE(qobject_cast<JSONFormatterView*>(window.currentPage()), nullptr);
    // An identifier that names no page shows remote devices.
    EXPECT_FALSE(window.select(QStringLiteral("utility.nothing")));
    EXPECT_NE(qobject_cast<ClientView*>(window.currentPage()), nullptr);
}

TEST(MainWindow, TheGateDecidesWhenTheContentIsMadeAndEachMakingIsFresh) {
    brimvale::testing::TemporaryHome home;
    brimvale::testing::FakeLifetime lifetime;
    MainWindow::ContentFactory kept;
    // The label has no parent until the gate runs; setParent then gives it to the widget tree, so
    // the test does not delete it.
    auto* signIn = new QLabel(QStringLiteral("Sign in"));
    MainWindow window(lifetime.services(), {},
                      [&](MainWindow::ContentFactory make, QWidget* parent) -> QWidget* {
                          kept = std::move(make);
                          signIn->setParent(parent);
                          return signIn;
                      });
    // The gate has only stored the factory, so there is no content: select returns false and no
    // page is current.
    EXPECT_EQ(window.content(), nullptr);
    EXPECT_FALSE(window.select(QStringLiteral("git")));
    EXPECT_EQ(window.currentPage(), nullptr);

    auto* first = kept(signIn);
    first->select(QStringLiteral("git"));
    // It starts at "control" although the first content was just moved to "git". With a null
    // parent nothing else owns it, hence the delete.
    auto* second = kept(nullptr);
    EXPECT_EQ(second->model()->selection(), QStringLiteral("control"));
    delete second;
}

}  // namespace
}  // namespace brimvale
