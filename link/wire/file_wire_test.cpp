#include "link/wire/file_wire.h"

#include "core/json.h"
#include "core/json_error.h"
#include "link/wire/tolm_message.h"

#include <gtest/gtest.h>

namespace brimvale {
namespace {

FileWire decode(const char* text) {
    return json::parse(text).get<FileWire>();
}

QByteArray encode(const FileWire& wire) {
    TolmMessage message(QStringLiteral("file"));
    message.file = wire;
    const QByteArray encoded = message.encoded();
    const nlohmann::json object = json::parse(encoded);
    return QByteArray::fromStdString(object["file"].dump());
}

TEST(FileWire, OpAndIdAloneDecodeWithEverythingElseAbsentAndEncodeBackToTwoKeys) {
    const FileWire wire = decode(R"({"op":"done","id":"x","future":{"a":1},"cursor":null})");
    EXPECT_EQ(wire, FileWire(QStringLiteral("done"), QStringLiteral("x")));
    EXPECT_EQ(encode(wire), R"({"id":"x","op":"done"})");
}

TEST(FileWire, EveryFieldRoundTripsThroughTheEnvelope) {
    FileWire wire(QStringLiteral("listResult"), QStringLiteral("id"));
    wire.path = QStringLiteral("Documents/Reports");
    wire.name = QStringLiteral("q3.pdf");
    wire.size = -1;
    wire.offset = std::numeric_limits<std::int64_t>::max();
    wire.data = QByteArrayLiteral("AAEC");
    wire.hash = QString(64, QLatin1Char('a'));
    wire.entries = std::vector<RemoteFileEntry>{{QStringLiteral("a"), true, 0, std::nullopt},
                                                {QStringLiteral("b.txt"), false, 7, 1700000000.25}};
    wire.cursor = 50;
    wire.nextCursor = 100;
    wire.error = QStringLiteral("No.");
    wire.batchID = QString(64, QLatin1Char('0'));
    wire.directory = false;
    wire.totalSize = 7;
    wire.destination = QStringLiteral("Brimvale");
    wire.names = QStringList{};
    wire.deletion =
        FileDeletionResult{{QStringLiteral("a")}, {{QStringLiteral("b"), QStringLiteral("Busy.")}}};
    TolmMessage message(QStringLiteral("file"));
    message.file = wire;
    EXPECT_EQ(TolmMessage::decoded(message.encoded()).file, wire);
}

TEST(FileWire, AnEmptyDeletionResultWritesBothKeys) {
    FileWire wire(QStringLiteral("deleteResult"), QStringLiteral("d"));
    wire.deletion = FileDeletionResult{};
    EXPECT_EQ(encode(wire), R"({"deletion":{"deleted":[],"failures":{}},"id":"d","op":"deleteResult"})");
}

TEST(FileWire, WrongTypesFailTheWholeMessage) {
    const char* cases[] = {
        R"({"type":"file","file":{"op":"offer","id":"x","size":1.5}})",
        R"({"type":"file","file":{"op":"offer2","id":"x","directory":"true"}})",
        R"({"type":"file","file":{"op":"offer"}})",
        R"({"type":"file","file":{"op":"listResult","id":"x","entries":[{"name":"a","directory":false}]}})",
        R"({"type":"file","file":{"op":"deleteResult","id":"x","deletion":{"deleted":[]}}})",
        R"({"type":"file","file":{"op":"list","id":"x","cursor":9223372036854775808}})",
        R"({"type":"file","file":{"op":"delete","id":"x","names":["a",1]}})",
    };
    for (const char* payload : cases) {
        EXPECT_THROW((void)TolmMessage::decoded(payload), json::JsonError) << payload;
    }
}

TEST(FileWire, AnEntryTimeKeepsItsFractionsAndNullMeansUnknown) {
    const FileWire wire = decode(
        R"({"op":"listResult","id":"x","entries":[{"name":"a","directory":false,"size":1,"modified":null},)"
        R"({"name":"b","directory":false,"size":1,"modified":12.5}]})");
    ASSERT_TRUE(wire.entries.has_value());
    EXPECT_FALSE((*wire.entries)[0].modified.has_value());
    EXPECT_EQ((*wire.entries)[1].modified, 12.5);
}

TEST(FileWire, AFullChunkCarriesExactly43692Characters) {
    FileWire wire(QStringLiteral("chunk2"), QStringLiteral("x"));
    wire.data = QByteArray(32768, '\x7f').toBase64();
    EXPECT_EQ(wire.data->size(), 43692);
    EXPECT_EQ(json::parse(encode(wire)).get<FileWire>(), wire);
}

// A chunk's text is kept as the string's UTF-8 bytes: escapes are read, and what is not ASCII
// stays as its bytes, for the Base64 check to refuse.
TEST(FileWire, DataIsTheStringsUtf8Bytes) {
    const struct {
        const char* json;
        QByteArray data;
    } cases[] = {
        {R"({"op":"chunk2","id":"x","data":"QUJD"})", "QUJD"},
        {R"({"op":"chunk2","id":"x","data":"Q\u0055J\/"})", "QUJ/"},
        {R"({"op":"chunk2","id":"x","data":"\u00e9"})", "\xc3\xa9"},
        {R"({"op":"chunk2","id":"x","data":""})", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(decode(c.json).data, c.data) << c.json;
    }
    EXPECT_THROW(decode(R"({"op":"chunk2","id":"x","data":7})"), json::JsonError);
    EXPECT_FALSE(decode(R"({"op":"chunk2","id":"x","data":null})").data.has_value());
}

}  // namespace
}  // namespace brimvale
