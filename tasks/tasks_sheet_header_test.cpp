#include "tasks/tasks_sheet_header.h"

#include "tasks/tasks_icon_button.h"
#include "tasks/tasks_separator.h"

#include <QTest>

#include <gtest/gtest.h>

namespace brimvale {
namespace {

TEST(TasksSheetHeader, UntranslatedTitleShowsTheKeyAndNamesTheCloseButton) {
    int closed = 0;
    TasksSheetHeader header(QStringLiteral("Unknown sheet key"), [&closed] { ++closed; });
    EXPECT_EQ(header.titleText(), QStringLiteral("Unknown sheet key"));
    EXPECT_EQ(header.closeButton()->accessibleName(), QStringLiteral("Close Unknown sheet key"));
    QTest::mouseClick(header.closeButton(), Qt::LeftButton);
    EXPECT_EQ(closed, 1);
}

TEST(TasksIconButton, TitleIsTooltipAndNameAndADisabledButtonIgnoresClicks) {
    TasksIconButton button(QStringLiteral("folder"), QStringLiteral("Open File…"));
    EXPECT_EQ(button.toolTip(), QStringLiteral("Open File…"));
    EXPECT_EQ(button.accessibleName(), QStringLiteral("Open File…"));
    EXPECT_EQ(button.size(), QSize(30, 30));
    int clicks = 0;
    QObject::connect(&button, &QAbstractButton::clicked, [&clicks] { ++clicks; });
    QTest::mouseClick(&button, Qt::LeftButton);
    button.setEnabled(false);
    QTest::mouseClick(&button, Qt::LeftButton);
    EXPECT_EQ(clicks, 1);
}

TEST(TasksSeparator, IsOnePointHigh) {
    TasksSeparator separator;
    separator.resize(200, 10);
    EXPECT_EQ(separator.height(), 1);
}

}  // namespace
}  // namespace brimvale
