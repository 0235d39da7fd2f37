#include "link/wire/desktop_size_limits.h"

#include "core/json.h"
#include "core/json_reader.h"
#include "link/wire/tolm_error.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

namespace brimvale {
namespace {

bool desktopRulesAccept(std::int64_t width, std::int64_t height) {
    try {
        validateDesktopSize(width, height);
        return true;
    } catch (const TolmError&) {
        return false;
    }
}

TEST(DesktopSizeLimits, ThisSystemsHostAllowsExactlyWhatTheDesktopRulesAllow) {
    const DesktopSizeLimits limits = DesktopSizeLimits::thisSystemsHost();
    EXPECT_EQ(limits, (DesktopSizeLimits{5120, 5120, 11289600, false}));
    const std::int64_t sides[] = {-1, 0, 479, 480, 481, 1080, 1921, 2205, 2206, 2520, 4480, 5119, 5120, 5121};
    for (const std::int64_t width : sides) {
        for (const std::int64_t height : sides) {
            EXPECT_EQ(limits.allows({width, height}), desktopRulesAccept(width, height))
                << width << " x " << height;
        }
    }
}

TEST(DesktopSizeLimits, AllowsOnlySizesWithinEveryLimit) {
    constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
    struct Case {
        DesktopSizeLimits limits;
        DesktopSize size;
        bool allowed;
        const char* why;
    };
    const DesktopSizeLimits small{1920, 1440, 2764800, true};
    const Case cases[] = {
        {small, {1920, 1080}, true, "within every limit"},
        {small, {1920, 1440}, true, "at the maximum sides and area"},
        {small, {1921, 1080}, false, "too wide (and odd)"},
        {small, {1922, 1080}, false, "too wide"},
        {small, {1920, 1442}, false, "too tall"},
        {small, {1919, 1080}, false, "odd width"},
        {small, {1920, 1081}, false, "odd height"},
        {small, {478, 600}, false, "even but below the desktop rules"},
        {{1920, 1440, 2764800, false}, {1919, 1081}, true, "odd sides when evenness is not required"},
        {{1920, 1440, 1920 * 1000, false}, {1920, 1001}, false, "above the pixel count"},
        {{1920, 1440, 1920 * 1000, false}, {1920, 1000}, true, "at the pixel count"},
        // Limits that are not well formed allow nothing, not even the smallest desktop.
        {{5120, 5120, 230399, false}, {480, 480}, false, "pixel count below 480 x 480"},
        {{5120, 5120, 11289601, false}, {480, 480}, false, "pixel count above the largest desktop"},
        {{479, 5120, 230400, false}, {480, 480}, false, "maximum width below 480"},
        {{5120, 5121, 230400, false}, {480, 480}, false, "maximum height above 5120"},
        {{480, 480, 230401, false}, {480, 480}, false, "a pixel count the sides cannot reach"},
        {{480, 480, 230400, false}, {480, 480}, true, "the smallest well-formed limits"},
        {{kMax, kMax, kMax, false}, {480, 480}, false, "limits that would overflow a product"},
        {{-5120, -5120, 11289600, false}, {480, 480}, false, "negative maximums"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.limits.allows(c.size), c.allowed) << c.why;
    }
}

TEST(DesktopSizeLimits, SummaryDescribesTheLimitsInPlainDigits) {
    EXPECT_EQ((DesktopSizeLimits{1920, 1440, 2764800, true}).summary(),
              u"This computer supports widths of 480\u20131920, heights of 480\u20131440, and up to 2764800 "
              u"pixels. Width and height must be even numbers."_qs);
    EXPECT_EQ((DesktopSizeLimits{5120, 2880, 11289600, false}).summary(),
              u"This computer supports widths of 480\u20135120, heights of 480\u20132880, and up to 11289600 "
              u"pixels."_qs);
}

TEST(DesktopSizeLimits, TravelsAsAnObjectOfAllFourLimits) {
    const nlohmann::ordered_json encoded = DesktopSizeLimits{5120, 5120, 11289600, false};
    EXPECT_EQ(
        json::dump(encoded),
        R"({"maximumWidth":5120,"maximumHeight":5120,"maximumPixelCount":11289600,"requiresEvenDimensions":false})");
    EXPECT_EQ(json::read<DesktopSizeLimits>(
                  json::parse(R"({"requiresEvenDimensions":true,"maximumPixelCount":2764800,)"
                              R"("maximumHeight":1440,"maximumWidth":1920,"note":"x"})"),
                  {}),
              (DesktopSizeLimits{1920, 1440, 2764800, true}));

    struct Case {
        QByteArray text;
        QString error;
    };
    const Case cases[] = {
        {R"({"maximumWidth":1920,"maximumHeight":1440,"maximumPixelCount":2764800})",
         R"(The member "requiresEvenDimensions" is missing.)"},
        {R"({"maximumWidth":1920,"maximumHeight":1440,"maximumPixelCount":2764800,"requiresEvenDimensions":0})",
         R"(The member "requiresEvenDimensions" must be a boolean.)"},
        {R"({"maximumWidth":1920,"maximumHeight":1440,"maximumPixelCount":2764800.0,"requiresEvenDimensions":true})",
         R"(The member "maximumPixelCount" must be an integer.)"},
        {R"({"maximumHeight":1440,"maximumPixelCount":2764800,"requiresEvenDimensions":true})",
         R"(The member "maximumWidth" is missing.)"},
    };
    for (const Case& c : cases) {
        try {
            (void)json::read<DesktopSizeLimits>(json::parse(c.text), {});
            ADD_FAILURE() << "decoded " << c.text.constData();
        } catch (const json::JsonError& error) {
            EXPECT_EQ(error.message(), c.error) << c.text.constData();
        }
    }
}

}  // namespace
}  // namespace brimvale
