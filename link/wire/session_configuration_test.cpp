#include "link/wire/session_configuration.h"

#include "core/json.h"
#include "core/json_reader.h"
#include "link/wire/tolm_error.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

namespace brimvale {
namespace {

SessionConfiguration decode(const QByteArray& text) {
    return json::read<SessionConfiguration>(json::parse(text), {});
}

QByteArray encode(const SessionConfiguration& configuration) {
    const nlohmann::ordered_json value = configuration;
    return json::dump(value);
}

QString decodeConfigurationError(const QByteArray& text) {
    try {
        (void)decode(text);
    } catch (const json::JsonError& error) {
        return error.message();
    }
    return QStringLiteral("(decoded)");
}

QString validationError(const SessionConfiguration& configuration) {
    try {
        (void)configuration.validated();
    } catch (const TolmError& error) {
        return error.message();
    }
    return QStringLiteral("(valid)");
}

TEST(SessionConfiguration, DecodingFillsInTheDefaultsOfMissingOrNullSettings) {
    SessionConfiguration expected;
    expected.size = {1920, 1080};
    expected.selection = CaptureSelection::window;
    expected.framesPerSecond = 60;
    expected.quality = VideoQuality::balanced;
    expected.customBitRateMbps = 4.0;
    expected.videoScale = VideoScale::full;
    expected.preferHEVC = true;

    EXPECT_EQ(decode(R"({"size":{"width":1920,"height":1080},"selection":"window","framesPerSecond":60})"),
              expected);
    EXPECT_EQ(decode(R"({"size":{"height":1080,"width":1920},"framesPerSecond":60,"selection":"window",
                        "windowID":null,"displayID":null,"quality":null,"customBitRateMbps":null,
                        "videoScale":null,"preferHEVC":null,"futureSetting":{"x":[1]}})"),
              expected);
}

TEST(SessionConfiguration, DecodesEverySettingAsWritten) {
    const SessionConfiguration decoded = decode(R"({"size":{"width":2400,"height":1280},
        "selection":"appPanels","windowID":4294967295,"displayID":"69733382","framesPerSecond":15,
        "quality":"custom","customBitRateMbps":0.25,"videoScale":"threeQuarters","preferHEVC":false})");
    EXPECT_EQ(decoded.size, (DesktopSize{2400, 1280}));
    EXPECT_EQ(decoded.selection, CaptureSelection::appPanels);
    EXPECT_EQ(decoded.windowID, std::optional<std::uint32_t>(4294967295u));
    EXPECT_EQ(decoded.displayID, std::optional<QString>(QStringLiteral("69733382")));
    EXPECT_EQ(decoded.framesPerSecond, 15);
    EXPECT_EQ(decoded.quality, VideoQuality::custom);
    EXPECT_EQ(decoded.customBitRateMbps, 0.25);
    EXPECT_EQ(decoded.videoScale, VideoScale::threeQuarters);
    EXPECT_FALSE(decoded.preferHEVC);
}

TEST(SessionConfiguration, EncodesKeysInFieldOrderAndLeavesOutAbsentTargets) {
    EXPECT_EQ(encode(SessionConfiguration{}),
              R"({"size":{"width":800,"height":640},"selection":"application","framesPerSecond":30,)"
              R"("quality":"balanced","customBitRateMbps":4.0,"videoScale":"full","preferHEVC":true})");

    SessionConfiguration both;
    both.selection = CaptureSelection::display;
    both.windowID = 0;
    both.displayID = QStringLiteral("1");
    both.quality = VideoQuality::economy;
    both.videoScale = VideoScale::half;
    both.customBitRateMbps = 12.5;
    both.preferHEVC = false;
    EXPECT_EQ(encode(both),
              R"({"size":{"width":800,"height":640},"selection":"display","windowID":0,"displayID":"1",)"
              R"("framesPerSecond":30,"quality":"economy","customBitRateMbps":12.5,"videoScale":"half",)"
              R"("preferHEVC":false})");
}

TEST(SessionConfiguration, ComesBackEqualThroughEitherKindOfJsonValue) {
    SessionConfiguration configuration;
    configuration.size = {5120, 2205};
    configuration.selection = CaptureSelection::desktop;
    configuration.displayID = QStringLiteral("Écran «2»");
    configuration.framesPerSecond = std::numeric_limits<std::int64_t>::min();
    configuration.quality = VideoQuality::high;
    configuration.customBitRateMbps = 0.1 + 0.2;  // not exactly representable in few digits
    configuration.videoScale = VideoScale::threeQuarters;

    EXPECT_EQ(decode(encode(configuration)), configuration);
    const nlohmann::json plain = configuration;
    EXPECT_EQ(decode(json::dump(plain)), configuration);
}

TEST(SessionConfiguration, KeepsSixtyFourBitIntegersExact) {
    const SessionConfiguration decoded =
        decode(R"({"size":{"width":9223372036854775807,"height":-9223372036854775808},"selection":"desktop",)"
               R"("framesPerSecond":9223372036854775807})");
    EXPECT_EQ(decoded.size.width, std::numeric_limits<std::int64_t>::max());
    EXPECT_EQ(decoded.size.height, std::numeric_limits<std::int64_t>::min());
    EXPECT_EQ(decoded.framesPerSecond, std::numeric_limits<std::int64_t>::max());
    EXPECT_TRUE(encode(decoded).startsWith(
        R"({"size":{"width":9223372036854775807,"height":-9223372036854775808},"selection":"desktop",)"
        R"("framesPerSecond":9223372036854775807,)"));
}

TEST(SessionConfiguration, RefusesToDecodeMissingRequiredOrIllTypedValues) {
    struct Case {
        QByteArray text;
        QString error;
    };
    const QByteArray size = R"("size":{"width":800,"height":640})";
    const Case cases[] = {
        {"{" + size + R"(,"selection":"desktop"})", R"(The member "framesPerSecond" is missing.)"},
        {"{" + size + R"(,"selection":"desktop","framesPerSecond":null})",
         R"(The member "framesPerSecond" must be an integer.)"},
        {"{" + size + R"(,"selection":"desktop","framesPerSecond":30.0})",
         R"(The member "framesPerSecond" must be an integer.)"},
        {"{" + size + R"(,"selection":"desktop","framesPerSecond":9223372036854775808})",
         R"(The member "framesPerSecond" must be an integer from -9223372036854775808 to 9223372036854775807.)"},
        {"{" + size + R"(,"framesPerSecond":30})", R"(The member "selection" is missing.)"},
        {"{" + size + R"(,"selection":"Desktop","framesPerSecond":30})",
         R"(The member "selection" must be one of "desktop", "application", "window", "display" or "appPanels".)"},
        {"{" + size + R"(,"selection":0,"framesPerSecond":30})",
         R"(The member "selection" must be a string.)"},
        {R"({"selection":"desktop","framesPerSecond":30})", R"(The member "size" is missing.)"},
        {R"({"size":null,"selection":"desktop","framesPerSecond":30})",
         R"(The member "size" must be an object.)"},
        {R"({"size":{"width":800},"selection":"desktop","framesPerSecond":30})",
         R"(The member "size.height" is missing.)"},
        {R"({"size":{"width":"800","height":640},"selection":"desktop","framesPerSecond":30})",
         R"(The member "size.width" must be an integer.)"},
        {"{" + size + R"(,"selection":"window","windowID":-1,"framesPerSecond":30})",
         R"(The member "windowID" must be an integer from 0 to 4294967295.)"},
        {"{" + size + R"(,"selection":"window","windowID":4294967296,"framesPerSecond":30})",
         R"(The member "windowID" must be an integer from 0 to 4294967295.)"},
        {"{" + size + R"(,"selection":"display","displayID":1,"framesPerSecond":30})",
         R"(The member "displayID" must be a string.)"},
        {"{" + size + R"(,"selection":"desktop","framesPerSecond":30,"quality":"ultra"})",
         R"(The member "quality" must be one of "economy", "balanced", "high" or "custom".)"},
        {"{" + size + R"(,"selection":"desktop","framesPerSecond":30,"customBitRateMbps":"4"})",
         R"(The member "customBitRateMbps" must be a number.)"},
        {"{" + size + R"(,"selection":"desktop","framesPerSecond":30,"videoScale":"Full"})",
         R"(The member "videoScale" must be one of "half", "threeQuarters" or "full".)"},
        {"{" + size + R"(,"selection":"desktop","framesPerSecond":30,"preferHEVC":1})",
         R"(The member "preferHEVC" must be a boolean.)"},
        {R"([1])", R"(The value must be an object.)"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(decodeConfigurationError(c.text), c.error) << c.text.constData();
    }
}

TEST(SessionConfiguration, ValidationReportsTheFirstBrokenRule) {
    const QString range = u"Desktop width and height must be 480\u20135120."_qs;
    const QString resolution = u"Desktop resolution cannot exceed 4480 \u00d7 2520 pixels."_qs;
    const QString frameRate = QStringLiteral("Frame rate must be 10, 15, 20, 30 or 60 fps.");
    const QString bitRate = u"Custom bitrate must be 0.25\u201324 Mbps."_qs;
    const QString noWindow = QStringLiteral("Choose an app or window first.");
    const QString appSplit = u"App Split supports only 2400 \u00d7 1280 or 2000 \u00d7 1280."_qs;
    const QString valid = QStringLiteral("(valid)");
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    constexpr double infinity = std::numeric_limits<double>::infinity();

    struct Case {
        DesktopSize size;
        CaptureSelection selection;
        std::optional<std::uint32_t> windowID;
        std::int64_t framesPerSecond;
        double bitRate;
        QString expected;
    };
    using enum CaptureSelection;
    const Case cases[] = {
        {{1920, 1080}, window, 7, 30, 4, valid},
        {{5121, 3000}, desktop, {}, 30, 4, range},
        {{-800, 600}, desktop, {}, 30, 4, range},
        {{5120, 2206}, desktop, {}, 30, 4, resolution},
        {{100, 100}, desktop, {}, 25, nan, range},  // the size wins over every later rule
        {{1920, 1080}, desktop, {}, 25, 4, frameRate},
        {{1920, 1080}, desktop, {}, 0, 4, frameRate},
        {{1920, 1080}, desktop, {}, 10, 0.25, valid},
        {{1920, 1080}, desktop, {}, 60, 24, valid},
        {{1920, 1080}, desktop, {}, 20, 0.24, bitRate},
        {{1920, 1080}, desktop, {}, 15, 24.01, bitRate},
        {{1920, 1080}, desktop, {}, 30, nan, bitRate},
        {{1920, 1080}, desktop, {}, 30, infinity, bitRate},
        {{1920, 1080}, desktop, {}, 30, -infinity, bitRate},
        {{1920, 1080}, desktop, {}, 30, 0, bitRate},
        {{1920, 1080}, display, {}, 30, 4, valid},
        {{1920, 1080}, application, {}, 30, 4, noWindow},
        {{1920, 1080}, window, {}, 30, 4, noWindow},
        {{1920, 1080}, appPanels, {}, 30, 4, noWindow},
        {{2400, 1280}, appPanels, 9, 30, 4, valid},
        {{2000, 1280}, appPanels, 9, 30, 4, valid},
        {{1920, 1280}, appPanels, 9, 30, 4, appSplit},
        {{1280, 2400}, appPanels, 9, 30, 4, appSplit},
    };
    for (const Case& c : cases) {
        SessionConfiguration configuration;
        configuration.size = c.size;
        configuration.selection = c.selection;
        configuration.windowID = c.windowID;
        configuration.framesPerSecond = c.framesPerSecond;
        configuration.quality = VideoQuality::balanced;  // the bit rate is checked all the same
        configuration.customBitRateMbps = c.bitRate;
        EXPECT_EQ(validationError(configuration), c.expected)
            << c.size.width << "x" << c.size.height << " " << rawValue(c.selection).toStdString() << " fps "
            << c.framesPerSecond << " bit rate " << c.bitRate;
    }
}

TEST(SessionConfiguration, ValidatedReturnsTheConfigurationUnchanged) {
    SessionConfiguration configuration;
    configuration.selection = CaptureSelection::display;
    configuration.displayID = QStringLiteral("2");
    configuration.windowID = 12;  // not needed for a display, and kept all the same
    configuration.quality = VideoQuality::custom;
    configuration.customBitRateMbps = 7.5;
    EXPECT_EQ(configuration.validated(), configuration);
}

}  // namespace
}  // namespace brimvale
