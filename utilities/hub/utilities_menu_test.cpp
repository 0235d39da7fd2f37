#include "utilities/hub/utilities_menu.h"

#include "foundation/localization/app_language_model.h"
#include "utilities/coordinator/coordinator_test_world.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

namespace brimvale {
namespace {

using testing::CoordinatorWorld;
using testing::waitUntil;

// "key:enabled" for each entry, in order.
QStringList shown(const UtilitiesMenu& menu) {
    QStringList out;
    for (const UtilitiesMenu::Item& item : menu.items()) {
        out << item.key + (item.enabled ? QStringLiteral(":on") : QStringLiteral(":off"));
    }
    return out;
}

TEST(UtilitiesMenu, FollowsSignInAndTheRecordingsPhase) {
    CoordinatorWorld world;
    int settingsOpened = 0;
    UtilitiesMenu menu(*world.coordinator, [&] { ++settingsOpened; });
    EXPECT_EQ(shown(menu),
              (QStringList{"Screenshot Area:off", "Screenshot Window:off", "Screenshot Display:off",
                           "Start Recording:off", "Utility Settings…:on"}));
    menu.items().back().action();
    EXPECT_EQ(settingsOpened, 1);

    world.signIn();
    EXPECT_EQ(shown(menu), (QStringList{"Screenshot Area:on", "Screenshot Window:on", "Screenshot Display:on",
                                        "Start Recording:on", "Utility Settings…:on"}));
    world.coordinator->startRecording(CaptureMode::display);
    EXPECT_EQ(shown(menu)[3], QStringLiteral("Start Recording:off")) << "busy preparing";
    ASSERT_TRUE(world.answerSelection({CaptureMode::display, 11, std::nullopt, QRectF(0, 0, 640, 480), 1.0}));
    ASSERT_TRUE(waitUntil(
        [&] { return world.recorder->phase() == RecordingPhase::recording && !world.coordinator->isBusy(); },
        std::chrono::seconds(20)));
    EXPECT_EQ(shown(menu), (QStringList{"Screenshot Area:on", "Screenshot Window:on", "Screenshot Display:on",
                                        "Pause Recording:on", "Stop Recording:on", "Utility Settings…:on"}))
        << "a screenshot can be taken while recording";
    menu.items()[3].action();
    EXPECT_EQ(shown(menu)[3], QStringLiteral("Resume Recording:on"));
    menu.items()[4].action();
    EXPECT_TRUE(shown(menu)[3].endsWith(QStringLiteral(":off")))
        << "being finished: " << shown(menu)[3].toStdString();
    ASSERT_TRUE(
        waitUntil([&] { return !world.coordinator->isFinishingRecording(); }, std::chrono::seconds(30)));
    EXPECT_EQ(shown(menu)[3], QStringLiteral("Start Recording:on"));
}

TEST(UtilitiesMenu, EveryEntryReadsInChinese) {
    CoordinatorWorld world;
    AppLanguageModel language;
    language.setLanguage(AppLanguage::traditionalChinese);
    UtilitiesMenu menu(*world.coordinator, [] {});
    static const QRegularExpression han(QStringLiteral("\\p{Han}"));
    for (const UtilitiesMenu::Item& item : menu.items()) {
        EXPECT_TRUE(han.match(item.title).hasMatch())
            << item.key.toStdString() << " -> " << item.title.toStdString();
    }
    language.setLanguage(AppLanguage::english);
}

}  // namespace
}  // namespace brimvale
