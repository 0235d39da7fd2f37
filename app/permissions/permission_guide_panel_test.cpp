#include "app/permissions/permission_guide_panel.h"

#include <QCoreApplication>
#include <QFrame>
#include <QLabel>

#include <gtest/gtest.h>

namespace brimvale {
namespace {

TEST(PermissionGuidePanelParts, TheIconPointsUpOnceThePageIsSeenAndTheTileCarriesTheProgram) {
    PermissionGuidePanel panel;
    panel.setContent(Permission::screen, 440, false);
    EXPECT_EQ(panel.iconName(), QStringLiteral("lock.shield"));
    const QString before = panel.instruction();
    panel.setContent(Permission::screen, 440, true);
    EXPECT_EQ(panel.iconName(), QStringLiteral("arrow.up"));
    EXPECT_NE(panel.instruction(), before);

    auto* tile = panel.findChild<QFrame*>(QStringLiteral("permissionAppDragSource"));
    ASSERT_NE(tile, nullptr);
    EXPECT_EQ(tile->accessibleName(), QStringLiteral("Drag Brimvale into the system permissions list"));
    EXPECT_EQ(PermissionGuidePanel::draggedURL().toLocalFile(), QCoreApplication::applicationFilePath())
        << "the program itself, not a picture of it";
    auto* hint = panel.findChild<QLabel*>(QStringLiteral("permissionGuideHint"));
    ASSERT_NE(hint, nullptr);
    EXPECT_EQ(hint->text(), QStringLiteral("If already listed, turn on Brimvale. Reopen it if prompted."));
}

}  // namespace
}  // namespace brimvale
