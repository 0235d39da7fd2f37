#include "app/shell/main_window.h"

#include "archives/mac_archive_workspace_view.h"
#include "diff/mac_text_diff_workspace_view.h"

#include <gtest/gtest.h>

namespace brimvale {
namespace {

TEST(MainWindow, IsTitledAfterTheProduct) {
    MainWindow window;
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Brimvale"));
}

TEST(MainWindow, OpensTheToolPagesByTheirSectionIdentifiers) {
    MainWindow window;
    ASSERT_TRUE(window.select(QStringLiteral("utility.textDiff")));
    EXPECT_NE(qobject_cast<MacTextDiffWorkspaceView*>(window.currentPage()), nullptr);
    ASSERT_TRUE(window.select(QStringLiteral("utility.archive")));
    EXPECT_NE(qobject_cast<MacArchiveWorkspaceView*>(window.currentPage()), nullptr);
    EXPECT_FALSE(window.select(QStringLiteral("utility.pdf")));
    EXPECT_NE(qobject_cast<MacArchiveWorkspaceView*>(window.currentPage()), nullptr);
}

}  // namespace
}  // namespace brimvale
