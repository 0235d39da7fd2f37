#include "link/wire/remote_desktop_availability.h"

#include <gtest/gtest.h>

namespace brimvale {
namespace {

TEST(RemoteDesktopAvailability, OnlyTheLastFourBlockTheDesktop) {
    using A = RemoteDesktopAvailability;
    const std::pair<A, bool> cases[] = {
        {A::available, false},         {A::privacyScreen, false},     {A::privacyAuthentication, true},
        {A::privacySecureInput, true}, {A::privacyUnavailable, true}, {A::systemLocked, true},
    };
    for (const auto& [value, blocked] : cases) {
        EXPECT_EQ(isBlocked(value), blocked) << rawValue(value).toStdString();
        EXPECT_EQ(desktopAvailabilityFromRawValue(rawValue(value).toStdString()), value);
    }
    EXPECT_EQ(desktopAvailabilityFromRawValue("locked"), std::nullopt);
    EXPECT_EQ(desktopAvailabilityFromRawValue("Available"), std::nullopt);
    EXPECT_EQ(desktopAvailabilityFromRawValue(""), std::nullopt);
}

}  // namespace
}  // namespace brimvale
