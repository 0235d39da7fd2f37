/*
 * Runs the real controls and service over fake power calls and checks what the user would see. The
 * tests push from both ends, clicking widgets on one side and pausing or resuming the service on
 * the other, and then compare texts and visibility.
 */
#include "app/keepawake/keep_awake_controls.h"

#include "app/keepawake/keep_awake_service.h"
#include "core/user_defaults.h"
#include "platform/power/fake_power_assertions.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace brimvale {
namespace {

using PauseReason = KeepAwakeService::PauseReason;

// Declaration order matters: the service needs the defaults and the fake, and the controls need
// the service. Destruction runs backwards, so the controls go before the service they watch.
class KeepAwakeControlsTest : public ::testing::Test {
protected:
    QTemporaryDir folder;
    UserDefaults defaults{folder.filePath(QStringLiteral("Brimvale.conf"))};
    std::shared_ptr<FakePowerAssertions> power = std::make_shared<FakePowerAssertions>();
    KeepAwakeService service{defaults, std::make_unique<KeepAwakeRequests>(power->api())};
    KeepAwakeControls controls{service};
    QCheckBox* toggle = controls.findChild<QCheckBox*>(QStringLiteral("keepAwakeEnabled"));
    QLabel* status = controls.findChild<QLabel*>(QStringLiteral("keepAwakeStatus"));
};

TEST_F(KeepAwakeControlsTest, TheStatusLineSaysWhyKeepAwakeIsPaused) {
    // Children of a hidden window report isVisible() as false, so without this the visibility
    // checks would mean nothing.
    controls.show();
    ASSERT_NE(toggle, nullptr);
    ASSERT_NE(status, nullptr);
    EXPECT_FALSE(status->isVisible());

    toggle->click();
    EXPECT_TRUE(service.enabled());
    EXPECT_TRUE(status->isVisible());
    EXPECT_EQ(status->text(), QStringLiteral("Paused until you sign in"));

    // Locked is added before signedOut is lifted, so the set of reasons goes from signedOut to
    // both to locked and is not empty in between.
    service.pause(PauseReason::locked);
    service.resume(PauseReason::signedOut);
    EXPECT_EQ(status->text(), QStringLiteral("Paused while the desktop is unavailable"));

    service.resume(PauseReason::locked);
    EXPECT_FALSE(status->isVisible());
    EXPECT_EQ(power->held.size(), 2u);
}

TEST_F(KeepAwakeControlsTest, AFailureShowsItsErrorAndRetryTakesTheRequestsAgain) {
    controls.show();
    service.resume(PauseReason::signedOut);
    // This entry is not cleared before the retry, so the test counts on it not failing the second
    // attempt.
    power->failCreate[QString::fromLatin1(PowerAssertionApi::kPreventUserIdleDisplaySleep)] =
        PowerAssertionApi::kError;
    toggle->click();
    EXPECT_EQ(status->text(), QStringLiteral("Could not keep this computer awake"));
    QPushButton* retry = nullptr;
    // The button has no object name, so it is found by its text.
    for (auto* button : controls.findChildren<QPushButton*>()) {
        if (button->text() == QStringLiteral("Retry")) {
            retry = button;
        }
    }
    ASSERT_NE(retry, nullptr);
    EXPECT_TRUE(retry->isVisible());
    bool errorShown = false;
    for (auto* label : controls.findChildren<QLabel*>()) {
        errorShown = errorShown || (label->isVisible() && label->text() == service.errorText());
    }
    EXPECT_TRUE(errorShown);

    retry->click();
    EXPECT_EQ(service.status(), KeepAwakeService::Status::active);
    EXPECT_FALSE(retry->isVisible());
    EXPECT_FALSE(status->isVisible());
}

}  // namespace
}  // namespace brimvale
