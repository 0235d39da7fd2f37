#include "app/shell/tolm_tools.h"

#include "app/permissions/permission_guide.h"
#include "app/permissions/permission_guide_panel.h"
#include "pdf/editor/window/pdf_workspace_view.h"
#include "testing/support/temporary_home.h"

#include <QWidget>

#include <gtest/gtest.h>

namespace brimvale {
namespace {

// Asking for access to every file brings the application's own guide up with what that means
// here, since no desktop settings page holds such a grant.
TEST(SharedTolmTools, AskingForDiskAccessShowsTheGuidesSentenceForFiles) {
    testing::TemporaryHome home;
    SharedTolmTools tools;
    tools.requestDiskAccess();
    PermissionGuide& guide = PermissionGuide::shared();
    ASSERT_TRUE(guide.isPresented());
    EXPECT_EQ(guide.permission(), Permission::disk);
    EXPECT_TRUE(guide.isStandalone());
    guide.refresh();
    ASSERT_NE(guide.panel(), nullptr);
    EXPECT_TRUE(guide.panel()->isVisible());
    EXPECT_EQ(guide.panel()->instruction(), PermissionGuidePanel::instructionText(Permission::disk, false));
    guide.close();
}

// The sidebar's PDF entry shows the PDF tool's landing page, not a placeholder.
TEST(SharedTolmTools, ThePDFToolsPageIsTheWorkspacePage) {
    testing::TemporaryHome home;
    SharedTolmTools tools;
    QWidget parent;
    QWidget* page = tools.makePDFPage(&parent);
    ASSERT_NE(qobject_cast<PDFWorkspaceView*>(page), nullptr);
    EXPECT_EQ(page->parent(), &parent);
}

}  // namespace
}  // namespace brimvale
