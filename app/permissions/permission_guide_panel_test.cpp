/*
 * Checks the panel without a guide around it: one panel gets its content twice, before and after
 * the page is seen, and its icon name and sentence must change. The tile and the hint are then
 * found by object name.
 */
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
    EXPECT_FALSE(tile->accessibleName().isEmpty());
    EXPECT_EQ(PermissionGuidePanel::draggedURL().toLocalFile(), QCoreApplication::applicationFilePath())
        << "the program itself, not a picture of it";
    auto* hint = panel.findChild<QLabel*>(QStringLiteral("permissionGuideHint"));
    ASSERT_NE(hint, nullptr);
    EXPECT_FALSE(hint->text().isEmpty());
    // Only when this variable names a folder is the panel shown and saved as a picture; ordinary
    // runs skip it and open no window.
    const QByteArray folder = qgetenv("BRIMVALE_SCREENSHOTS");
    if (!folder.isEmpty()) {
        panel.show();
        panel.grab().save(QString::fromLocal8Bit(folder) + QStringLiteral("/permission-guide.png"));
    }
}

}  // namespace
}  // namespace brimvale
