#include "app/shell/toolbar_label.h"

#include "foundation/controls/tolm_icon.h"

#include <gtest/gtest.h>

namespace brimvale {
namespace {

TEST(ToolbarLabel, ALongTitleIsOneShortenedLineBesideAn18PointIcon) {
    const QString title = QStringLiteral("Presentation notes for the quarterly review of the whole team");
    ToolbarLabel label(title, QStringLiteral("window"));
    label.resize(140, 24);
    label.show();
    EXPECT_EQ(label.title(), title);
    EXPECT_EQ(label.icon()->size(), QSize(18, 18));
    EXPECT_EQ(label.symbol(), QStringLiteral("window"));
    EXPECT_NE(label.shownText(), title);
    EXPECT_TRUE(label.shownText().endsWith(QChar(0x2026)));
    EXPECT_FALSE(label.shownText().contains(QLatin1Char('\n')));

    label.resize(label.sizeHint().width() + 10, 24);
    EXPECT_EQ(label.shownText(), title);
}

}  // namespace
}  // namespace brimvale
