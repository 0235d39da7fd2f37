/*
 * Checks KeepAwakeRequests against a fake power API that records the held assertions, counts
 * create calls and can be told to fail either direction. The tests cover the pair's order, the
 * clean-up after a half-finished acquire, the retry of refused releases, and which error code
 * reaches the caller when two failures meet.
 */
#include "app/keepawake/keep_awake_requests.h"

#include "app/keepawake/keep_awake_error.h"
#include "platform/power/fake_power_assertions.h"

#include <gtest/gtest.h>

namespace brimvale {
namespace {

const QString kDisplay = QString::fromLatin1(PowerAssertionApi::kPreventUserIdleDisplaySleep);
const QString kSystemSleep = QString::fromLatin1(PowerAssertionApi::kPreventUserIdleSystemSleep);

TEST(KeepAwakeRequests, AcquireTakesTheDisplayThenTheSystemRequestOnce) {
    auto power = std::make_shared<FakePowerAssertions>();
    KeepAwakeRequests requests(power->api());
    requests.acquire();
    EXPECT_EQ(power->heldTypes(), (std::vector<QString>{kDisplay, kSystemSleep}));
    // With two identifiers held this returns at once, so creates stays at 2.
    requests.acquire();
    EXPECT_EQ(power->creates, 2);
    EXPECT_EQ(requests.assertions().size(), 2u);
}

TEST(KeepAwakeRequests, AFailedSecondRequestGivesTheFirstBackAndNamesTheCode) {
    auto power = std::make_shared<FakePowerAssertions>();
    // The cast is needed because the value is above the largest int32; it is stored as a negative
    // number, and the message must still show it as the eight hex digits e00002e2.
    power->failCreate[kSystemSleep] = static_cast<std::int32_t>(0xE00002E2u);
    KeepAwakeRequests requests(power->api());
    try {
        requests.acquire();
        FAIL() << "acquire succeeded";
    } catch (const KeepAwakeError& error) {
        EXPECT_EQ(error.code(), static_cast<std::int32_t>(0xE00002E2u));
        EXPECT_TRUE(error.message().contains(QStringLiteral("(0xe00002e2). Try again.")))
            << error.message().toStdString();
    }
    EXPECT_TRUE(power->held.empty());
    EXPECT_TRUE(requests.assertions().empty());
}

TEST(KeepAwakeRequests, SmallCodesArePaddedToEightDigits) {
    auto power = std::make_shared<FakePowerAssertions>();
    // One hex digit, 5, must come out as 00000005.
    power->failCreate[kDisplay] = 5;
    KeepAwakeRequests requests(power->api());
    try {
        requests.acquire();
        FAIL() << "acquire succeeded";
    } catch (const KeepAwakeError& error) {
        EXPECT_TRUE(error.message().contains(QStringLiteral("(0x00000005)")))
            << error.message().toStdString();
    }
}

TEST(KeepAwakeRequests, ARequestThatCannotBeReleasedStaysHeldForTheNextTry) {
    auto power = std::make_shared<FakePowerAssertions>();
    KeepAwakeRequests requests(power->api());
    requests.acquire();
    power->failRelease = PowerAssertionApi::kNotResponding;
    try {
        requests.releaseAll();
        FAIL() << "releaseAll succeeded";
    } catch (const KeepAwakeError& error) {
        EXPECT_EQ(error.code(), PowerAssertionApi::kNotResponding);
        EXPECT_TRUE(error.message().contains(QStringLiteral("could not release a Keep awake request")));
    }
    // Both releases were tried and both refused, so neither identifier may be forgotten.
    EXPECT_EQ(requests.assertions().size(), 2u);

    // With the failure cleared, the same two identifiers are released on the second try.
    power->failRelease.reset();
    requests.releaseAll();
    EXPECT_TRUE(requests.assertions().empty());
    EXPECT_TRUE(power->held.empty());
}

TEST(KeepAwakeRequests, WithOneRequestLeftOverAcquireStartsAfresh) {
    auto power = std::make_shared<FakePowerAssertions>();
    power->failRelease = PowerAssertionApi::kError;
    KeepAwakeRequests requests(power->api());
    power->failCreate[kSystemSleep] = PowerAssertionApi::kError;
    // The second request fails and the first cannot be given back: one stays held.
    EXPECT_THROW(requests.acquire(), KeepAwakeError);
    ASSERT_EQ(requests.assertions().size(), 1u);

    // Only the release failure needs clearing: the creation failure set above was used up by the
    // first acquire, as the next one succeeds without touching it.
    power->failRelease.reset();
    requests.acquire();
    // The left-over display request was given back before two new ones were taken; otherwise the
    // display type would be listed twice.
    EXPECT_EQ(power->heldTypes(), (std::vector<QString>{kDisplay, kSystemSleep}));
    EXPECT_EQ(requests.assertions().size(), 2u);
}

TEST(KeepAwakeRequests, AcquireReportsALeftOverThatCannotBeReleasedUnchanged) {
    auto power = std::make_shared<FakePowerAssertions>();
    power->failRelease = PowerAssertionApi::kNotPermitted;
    power->failCreate[kSystemSleep] = PowerAssertionApi::kError;
    KeepAwakeRequests requests(power->api());
    try {
        requests.acquire();
        FAIL() << "acquire succeeded";
    } catch (const KeepAwakeError& error) {
        // The release failure replaces the creation failure.
        EXPECT_EQ(error.code(), PowerAssertionApi::kNotPermitted);
    }
    // One display request is still held, so this acquire fails in the release that comes before
    // any creation.
    try {
        requests.acquire();
        FAIL() << "acquire succeeded";
    } catch (const KeepAwakeError& error) {
        EXPECT_EQ(error.code(), PowerAssertionApi::kNotPermitted);
    }
    // Both creations belong to the first acquire: the display request that succeeded and the
    // system request that failed. The second acquire added none.
    EXPECT_EQ(power->creates, 2);
}

TEST(KeepAwakeRequests, DestructionGivesBackWhatIsHeld) {
    auto power = std::make_shared<FakePowerAssertions>();
    {
        // The inner scope ends the object's life while the fake lives on to be checked.
        KeepAwakeRequests requests(power->api());
        requests.acquire();
    }
    EXPECT_TRUE(power->held.empty());
}

}  // namespace
}  // namespace brimvale
