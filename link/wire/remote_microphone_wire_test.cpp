#include "link/wire/remote_microphone_wire.h"

#include "link/wire/tolm_message.h"

#include <gtest/gtest.h>

namespace brimvale {
namespace {

TEST(RemoteMicrophoneWire, WritesOnlyTheKeysItHas) {
    const struct {
        RemoteMicrophoneWire wire;
        const char* json;
    } cases[] = {
        {{"attach", "ID", {}, {}}, R"({"id":"ID","op":"attach"})"},
        {{"demand", "ID", false, {}}, R"({"id":"ID","needed":false,"op":"demand"})"},
        {{"error", "ID", {}, QStringLiteral("No input.")}, R"({"id":"ID","op":"error","text":"No input."})"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(nlohmann::json(c.wire).dump(), c.json);
        EXPECT_EQ(nlohmann::json::parse(c.json).get<RemoteMicrophoneWire>(), c.wire);
    }
}

TEST(RemoteMicrophoneWire, AMicrophoneWithoutItsIdMakesTheMessageUndecodable) {
    EXPECT_ANY_THROW(TolmMessage::decoded(R"({"type":"microphone","microphone":{"op":"ready"}})"));
    EXPECT_ANY_THROW(TolmMessage::decoded(R"({"type":"microphone","microphone":{"id":"A"}})"));
    EXPECT_ANY_THROW(TolmMessage::decoded(R"({"type":"microphone","microphone":{"op":"demand","id":"A","needed":"yes"}})"));
    const TolmMessage demand =
        TolmMessage::decoded(R"({"type":"microphone","microphone":{"op":"demand","id":"A","extra":1}})");
    ASSERT_TRUE(demand.microphone.has_value());
    EXPECT_FALSE(demand.microphone->needed.has_value()) << "a demand without needed counts as false";
}

TEST(RemoteMicrophoneWire, AudioBlocksAreEvenAndAtMost9600Bytes) {
    const struct {
        qsizetype size;
        bool valid;
    } cases[] = {{0, false}, {1, false}, {2, true}, {9599, false}, {9600, true}, {9601, false}, {9602, false}};
    for (const auto& c : cases) {
        EXPECT_EQ(isValidAudioFrame(QByteArray(c.size, '\x01')), c.valid) << c.size;
    }
}

}  // namespace
}  // namespace brimvale
