#include "foundation/localization/localizer.h"

#include "core/user_defaults.h"
#include "testing/support/temporary_home.h"

#include <gtest/gtest.h>

namespace brimvale {
namespace {

TEST(Localizer, LooksUpAndFillsInTheAppLanguageOfTheMoment) {
    testing::TemporaryHome home;
    const QString name = QStringLiteral("Studio");
    UserDefaults::standard().setString("app.language", "zh-Hans");
    EXPECT_EQ(Localizer::tr("%lld events saved", 42), "已保存 42 个事件");
    EXPECT_EQ(Localizer::tr("Connected to %@", name), "已连接到 Studio");
    EXPECT_EQ(Localizer::tr("Done"), "完成");

    UserDefaults::standard().setString("app.language", "zh-Hant");
    EXPECT_EQ(Localizer::tr("%lld events saved", 0), "已儲存 0 個事件");

    UserDefaults::standard().setString("app.language", "en");
    EXPECT_EQ(Localizer::tr("%lld events saved", 6000), "6000 events saved");
    EXPECT_EQ(
        Localizer::tr("Controlling %@. Press %@ to return to this Mac.", name, QStringLiteral("Ctrl+Esc")),
        "Controlling Studio. Press Ctrl+Esc to return to this computer.");
    EXPECT_EQ(Localizer::tr("No table has this %@", name), "No table has this Studio");
}

}  // namespace
}  // namespace brimvale
