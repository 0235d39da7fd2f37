#include "link/wire/desktop_size.h"

#include "core/json.h"
#include "core/json_reader.h"
#include "link/wire/tolm_error.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <unordered_set>
#include <variant>

namespace brimvale {
namespace {

const QString kRange = u"Desktop width and height must be 480\u20135120."_qs;
const QString kResolution = u"Desktop resolution cannot exceed 4480 \u00d7 2520 pixels."_qs;

using Outcome = std::variant<DesktopSize, QString>;

Outcome validate(std::int64_t width, std::int64_t height) {
    try {
        return validateDesktopSize(width, height);
    } catch (const TolmError& error) {
        return error.message();
    }
}

Outcome expand(DesktopSize base, double contentWidth, double contentHeight, double marginWidth,
               double marginHeight) {
    try {
        return base.expanded(contentWidth, contentHeight, marginWidth, marginHeight);
    } catch (const TolmError& error) {
        return error.message();
    }
}

TEST(DesktopSize, ValidationAcceptsOnlySidesAndAreasADesktopCanHave) {
    constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();
    constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
    struct Case {
        std::int64_t width;
        std::int64_t height;
        Outcome expected;
    };
    const Case cases[] = {
        {480, 480, DesktopSize{480, 480}},
        {4480, 2520, DesktopSize{4480, 2520}},
        {5120, 2205, DesktopSize{5120, 2205}},  // exactly the largest area
        {2205, 5120, DesktopSize{2205, 5120}},
        {5120, 2206, kResolution},
        {5120, 5120, kResolution},
        {479, 600, kRange},
        {600, 5121, kRange},
        {5121, 3000, kRange},  // too wide and too large: the range is checked first
        {-800, 600, kRange},
        {0, 0, kRange},
        // Sides whose product would overflow 64 bits must still give the range sentence.
        {kMax, kMax, kRange},
        {kMin, kMin, kRange},
        {kMin, 1000, kRange},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(validate(c.width, c.height), c.expected) << c.width << " x " << c.height;
    }
}

TEST(DesktopSize, ExpandsToHoldTheContentAndItsMarginRoundedUp) {
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    constexpr double infinity = std::numeric_limits<double>::infinity();
    constexpr double huge = 1e300;
    const DesktopSize base{1280, 800};
    struct Case {
        double contentWidth;
        double contentHeight;
        double marginWidth;
        double marginHeight;
        Outcome expected;
    };
    const Case cases[] = {
        {1000.2, 700, 0, 28, DesktopSize{1280, 800}},
        {1500, 900, 0, 28, DesktopSize{1500, 928}},
        {1280.01, 772.5, 0, 28, DesktopSize{1281, 801}},  // fractions round up, not to nearest
        {1280, 772, 0, 28, DesktopSize{1280, 800}},
        {-5000, -5000, 0, 0, DesktopSize{1280, 800}},  // the base is a floor
        {6000, 900, 0, 28, kRange},
        {4480, 2521, 0, 0, kResolution},
        // Values a caller should never pass still end in the range sentence, not in undefined
        // conversions.
        {huge, 700, 0, 0, kRange},
        {infinity, 700, 0, 0, kRange},
        {nan, 700, 0, 0, kRange},
        {1000, 700, nan, 0, kRange},
        {1000, 700, 0, -nan, kRange},
        {-infinity, 700, 0, 0, DesktopSize{1280, 800}},
        {-huge, -huge, 0, 0, DesktopSize{1280, 800}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(expand(base, c.contentWidth, c.contentHeight, c.marginWidth, c.marginHeight), c.expected)
            << c.contentWidth << " x " << c.contentHeight << " + " << c.marginWidth << " x "
            << c.marginHeight;
    }
}

TEST(DesktopSize, ExpandingABaseOutsideTheRulesThrowsEvenWhenTheContentFits) {
    EXPECT_EQ(expand(DesktopSize{400, 400}, 100, 100, 0, 0), Outcome(kRange));
}

TEST(DesktopSize, TravelsAsAnObjectOfTwoIntegers) {
    const nlohmann::ordered_json encoded = DesktopSize{1920, -1};
    EXPECT_EQ(json::dump(encoded), R"({"width":1920,"height":-1})");
    EXPECT_EQ(json::read<DesktopSize>(json::parse(R"({"height":1080,"width":1920,"depth":3})"), {}),
              (DesktopSize{1920, 1080}));
    const DesktopSize extremes{std::numeric_limits<std::int64_t>::min(),
                               std::numeric_limits<std::int64_t>::max()};
    const nlohmann::json plain = extremes;
    EXPECT_EQ(json::dump(plain), R"({"height":9223372036854775807,"width":-9223372036854775808})");
    EXPECT_EQ(json::read<DesktopSize>(json::parse(json::dump(plain)), {}), extremes);
}

TEST(DesktopSize, RefusesToDecodeMissingOrNonIntegerSides) {
    struct Case {
        QByteArray text;
        QString error;
    };
    const Case cases[] = {
        {R"({"width":1920})", R"(The member "height" is missing.)"},
        {R"({"width":1920,"height":null})", R"(The member "height" must be an integer.)"},
        {R"({"width":1920.5,"height":1080})", R"(The member "width" must be an integer.)"},
        {R"({"width":1920,"height":1e3})", R"(The member "height" must be an integer.)"},
        {R"({"width":9223372036854775808,"height":1080})",
         R"(The member "width" must be an integer from -9223372036854775808 to 9223372036854775807.)"},
        {R"("1920x1080")", R"(The value must be an object.)"},
    };
    for (const Case& c : cases) {
        try {
            (void)json::read<DesktopSize>(json::parse(c.text), {});
            ADD_FAILURE() << "decoded " << c.text.constData();
        } catch (const json::JsonError& error) {
            EXPECT_EQ(error.message(), c.error) << c.text.constData();
        }
    }
}

TEST(DesktopSize, HashesBothSidesSoSwappedSizesStayApart) {
    const std::unordered_set<DesktopSize> sizes{{1920, 1080}, {1080, 1920}, {1920, 1080}};
    EXPECT_EQ(sizes.size(), 2u);
    EXPECT_TRUE(sizes.contains(DesktopSize{1080, 1920}));
    EXPECT_FALSE(sizes.contains(DesktopSize{1920, 1920}));
}

}  // namespace
}  // namespace brimvale
