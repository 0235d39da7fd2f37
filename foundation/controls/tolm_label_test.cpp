#include "foundation/controls/tolm_label.h"



#include <gtest/gtest.h>

namespace brimvale {
namespace {

TEST(TolmLabelTest, AVerbatimTitleIsShownAsItStands) {
    // A remote window's title that happens to be a key of the tables is still shown as typed.
    TolmLabel verbatim(QStringLiteral("Cancel"), QStringLiteral("macwindow"), false);
    EXPECT_EQ(verbatim.shownText(), QStringLiteral("Cancel"));
    verbatim.setTitle(QString::fromUtf8("Editor — notes.txt"));
    EXPECT_EQ(verbatim.shownText(), QString::fromUtf8("Editor — notes.txt"));
    EXPECT_EQ(verbatim.symbol(), QStringLiteral("macwindow"));
}

TEST(TolmLabelTest, SessionMenuLabelsShowTheirActionsIcon) {
    TolmSessionMenuLabel disconnect(QStringLiteral("Disconnect"), TolmSessionMenuLabel::Action::disconnect);
    TolmSessionMenuLabel stop(QStringLiteral("Stop"), TolmSessionMenuLabel::Action::stop);
    EXPECT_EQ(disconnect.symbol(), QStringLiteral("disconnect"));
    EXPECT_EQ(stop.symbol(), QStringLiteral("stop_fill"));
}

}  // namespace
}  // namespace brimvale
