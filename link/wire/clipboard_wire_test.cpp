/*
 * Pins down the JSON form of clipboard steps and of focused text: which keys are written and in
 * what order, how null and empty values differ, and the exact sentence a malformed record is
 * refused with.
 */
#include "link/wire/clipboard_wire.h"
#include "link/wire/focused_text_wire.h"

#include "core/json.h"
#include "core/json_reader.h"

#include <gtest/gtest.h>

namespace brimvale {
namespace {

TEST(ClipboardWire, OpAndIdAloneReadAndWriteBackAsTwoKeys) {
    // A null size reads as absent and is not written back, while an empty id counts as present and
    // is accepted.
    const auto wire = json::read<ClipboardWire>(json::parse(R"({"op":"fetch","id":"","size":null})"), {});
    EXPECT_EQ(wire, (ClipboardWire{"fetch", "", {}, {}, {}, {}, {}}));
    EXPECT_EQ(json::dump(nlohmann::ordered_json(wire)), R"({"op":"fetch","id":""})");
}

TEST(ClipboardWire, EveryFieldRoundTripsAndAnEmptyNameListStaysPresent) {
    // The size is beyond 32 bits, so a narrower integer anywhere on the way would show up.
    const ClipboardWire chunk{"chunk", "9f1c", 1'000'000'000'000LL,      65536,
                              "AAEC",  "ab12", QStringList{"a.txt", "b"}};
    const nlohmann::ordered_json encoded = chunk;
    EXPECT_EQ(json::dump(encoded),
              R"({"op":"chunk","id":"9f1c","size":1000000000000,"offset":65536,"data":"AAEC","hash":"ab12",)"
              R"("names":["a.txt","b"]})");
    EXPECT_EQ(json::read<ClipboardWire>(json::parse(json::dump(encoded)), {}), chunk);

    // An empty name list must not collapse into an absent one, on reading or on writing.
    const auto files = json::read<ClipboardWire>(json::parse(R"({"op":"files","id":"1","names":[]})"), {});
    ASSERT_TRUE(files.names.has_value());
    EXPECT_TRUE(files.names->isEmpty());
    EXPECT_EQ(json::dump(nlohmann::ordered_json(files)), R"({"op":"files","id":"1","names":[]})");
}

TEST(ClipboardWire, RefusesAMissingIdAndWrongTypes) {
    // Each pair holds a record and the sentence it must fail with. A missing id and a null id are
    // told apart, 1.5 is not rounded, a bad list element is named by its index, and the last size
    // is 2^63, one more than a signed 64-bit integer holds.
    const std::pair<const char*, const char*> cases[] = {
        {R"({"op":"begin"})", R"(The member "id" is missing.)"},
        {R"({"op":"begin","id":null})", R"(The member "id" must be a string.)"},
        {R"({"op":"chunk","id":"1","offset":1.5})", R"(The member "offset" must be an integer.)"},
        {R"({"op":"files","id":"1","names":["a",2]})", R"(The member "names[1]" must be a string.)"},
        {R"({"op":"begin","id":"1","size":9223372036854775808})",
         R"(The member "size" must be an integer from -9223372036854775808 to 9223372036854775807.)"},
    };
    for (const auto& [text, sentence] : cases) {
        try {
            (void)json::read<ClipboardWire>(json::parse(text), {});
            // Reached only when the read did not throw; the failure is recorded and the remaining
            // cases still run.
            ADD_FAILURE() << "decoded " << text;
        } catch (const json::JsonError& error) {
            EXPECT_EQ(error.message(), QString::fromUtf8(sentence)) << text;
        }
    }
}

TEST(FocusedTextWire, ReadsNullAsAbsentAndComparesEveryField) {
    const auto wire = json::read<FocusedTextWire>(
        json::parse(R"({"op":"snapshot","id":"r1","token":"t1","status":null,"text":"héllo"})"), {});
    // The null status becomes an empty optional, so four of the five keys are written back below.
    EXPECT_EQ(wire, (FocusedTextWire{"snapshot", "r1", QStringLiteral("t1"), {}, QStringLiteral("héllo")}));
    EXPECT_EQ(json::dump(nlohmann::ordered_json(wire)),
              R"({"op":"snapshot","id":"r1","token":"t1","text":"héllo"})");

    // Differs in the token alone, so equality has to take that member into account.
    FocusedTextWire other = wire;
    other.token = QStringLiteral("t2");
    EXPECT_NE(other, wire);
    EXPECT_THROW((void)json::read<FocusedTextWire>(json::parse(R"({"id":"r1"})"), {}), json::JsonError);
}

}  // namespace
}  // namespace brimvale
