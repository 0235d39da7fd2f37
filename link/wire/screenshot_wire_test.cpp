#include "link/wire/screenshot_wire.h"

#include "core/json_error.h"

#include <gtest/gtest.h>

namespace brimvale {
namespace {

TEST(ScreenshotWire, AbsentFieldsAreLeftOutAndNullReadsAsAbsent) {
    const nlohmann::json failed = ScreenshotWire::failed(QStringLiteral("I"), QStringLiteral("No."));
    EXPECT_EQ(failed.dump(), R"({"id":"I","op":"result","status":"failed","text":"No."})");
    const auto wire = nlohmann::json::parse(R"({"op":"chunk","id":"I","offset":24576,"data":"AAAA","size":null})").get<ScreenshotWire>();
    EXPECT_EQ(wire.offset, 24576);
    EXPECT_FALSE(wire.size.has_value());
    EXPECT_THROW(nlohmann::json::parse(R"({"id":"I"})").get<ScreenshotWire>(), json::JsonError);
    EXPECT_THROW(nlohmann::json::parse(R"({"op":"chunk","id":"I","offset":"1"})").get<ScreenshotWire>(), json::JsonError);
}

}  // namespace
}  // namespace brimvale
