/*
 * Checks how Edid validates a 128-byte base block and reads its name, serial and model key. The
 * blocks are built byte by byte, so each damaged one differs from a good one in a known way. The
 * last test writes blocks to files and compares the results with the report of the edid-decode
 * program, which must be installed for it to pass.
 */
#include "platform/display/edid.h"
#include "displays/relay_monitor_replies_for_tests.h"

#include "testing/support/test_files.h"

#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace brimvale {
namespace {

// A base block with the given vendor/product bytes (offsets 8 to 11) and descriptors (tag, 13
// text bytes) in the four descriptor places; the checksum is right unless `badChecksum`.
QByteArray makeEdid(const QByteArray& ids, const std::vector<std::pair<char, QByteArray>>& descriptors,
                    bool badChecksum = false) {
    // `ids` must be exactly four bytes, or replace() would shift everything behind it. There is
    // room for at most four descriptors, at offsets 54, 72, 90 and 108; a fifth would start at 126
    // and run past the block.
    QByteArray edid(128, '\0');
    const unsigned char header[] = {0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x00};
    for (int i = 0; i < 8; ++i) {
        edid[i] = static_cast<char>(header[i]);
    }
    edid.replace(8, 4, ids);
    edid[18] = 1;  // version 1.4
    edid[19] = 4;
    int offset = 54;
    for (const auto& [tag, text] : descriptors) {
        // The first three bytes of the 18 stay zero, which marks a display descriptor and not a
        // timing. The tag is byte 3 and the text fills bytes 5 to 17.
        edid[offset + 3] = tag;
        // Longer text is cut to 13 bytes and shorter text is filled with spaces. No newline is
        // added, so a case that wants the usual terminator has to bring it.
        QByteArray padded = text.left(13);
        padded.append(QByteArray(13 - padded.size(), ' '));
        edid.replace(offset + 5, 13, padded);
        offset += 18;
    }
    // Unused descriptor places are dummy descriptors (tag 0x10).
    for (; offset <= 108; offset += 18) {
        edid[offset + 3] = 0x10;
    }
    unsigned sum = 0;
    for (int i = 0; i < 127; ++i) {
        sum += static_cast<unsigned char>(edid[i]);
    }
    // All 128 bytes must sum to 0 modulo 256. If the first 127 leave 200, the last byte is 56; if
    // they leave 0, the outer `% 256` turns 256 into 0.
    edid[127] = static_cast<char>((256 - sum % 256) % 256 + (badChecksum ? 1 : 0));
    return edid;
}

// The vendor is stored high byte first and the product low byte first, so 12 34 78 56 reads as the
// model key "1234-5678".
const QByteArray kIds = QByteArray::fromHex("12347856");

TEST(EdidTest, NamesSerialsAndModelKeys) {
    struct Case {
        const char* what;
        std::vector<std::pair<char, QByteArray>> descriptors;
        std::optional<QString> name;
    };
    // A blank name does not end the search, so a later descriptor can still supply one, while text
    // outside ASCII gives no name at all. The "Desk" case passes its length of 9 because a plain
    // literal would end at the zero byte and lose the tail.
    const Case cases[] = {
        {"trailing newline and spaces", {{Edid::kNameTag, "Studio 27\n   "}}, QStringLiteral("Studio 27")},
        {"blank name, a later one", {{Edid::kNameTag, "  \t  "}, {Edid::kNameTag, "\tSecond"}}, QStringLiteral("Second")},
        {"cut at a zero byte", {{Edid::kNameTag, QByteArray("Desk\0tail", 9)}}, QStringLiteral("Desk")},
        {"not ASCII", {{Edid::kNameTag, "Caf\xC3\xA9"}}, std::nullopt},
        {"serial only", {{Edid::kSerialTag, "SN123"}}, std::nullopt},
        {"none", {}, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QByteArray edid = makeEdid(kIds, c.descriptors);
        // A block without a usable name is still a valid block.
        EXPECT_TRUE(Edid::isValid(edid));
        EXPECT_EQ(Edid::descriptorText(edid, Edid::kNameTag), c.name);
    }
    EXPECT_EQ(Edid::descriptorText(makeEdid(kIds, {{Edid::kSerialTag, "SN123"}}), Edid::kSerialTag),
              QStringLiteral("SN123"));
    EXPECT_EQ(Edid::modelKey(makeEdid(kIds, {})), QStringLiteral("1234-5678"));
}

TEST(EdidTest, DamagedBlocksAreRefused) {
    EXPECT_FALSE(Edid::isValid(makeEdid(kIds, {}, true)));
    EXPECT_FALSE(Edid::isValid(makeEdid(kIds, {}).left(127)));
    QByteArray header = makeEdid(kIds, {});
    header[0] = 0x01;
    // The first header byte went up by one, so the checksum goes down by one. The sum stays right,
    // and only the header check can refuse this block.
    header[127] = static_cast<char>(static_cast<unsigned char>(header[127]) - 1);
    EXPECT_FALSE(Edid::isValid(header));
    EXPECT_FALSE(Edid::isValid(QByteArray(128, '\xAB')));
    // 20 bytes end before the first descriptor at offset 54, and 11 bytes are one short of the ids
    // at offsets 8 to 11. Both readers must answer with nothing instead of reading past the end.
    EXPECT_EQ(Edid::descriptorText(QByteArray(20, '\0'), Edid::kNameTag), std::nullopt);
    EXPECT_EQ(Edid::modelKey(QByteArray(11, '\0')), QString());
}

// What edid-decode reads from the same bytes, for the blocks the tests use: a named monitor with
// a serial, the monitors of the DDC reply table (one without a serial, one without a name), and
// a name that fills all 13 places.
TEST(EdidTest, AgreesWithEdidDecode) {
    const std::vector<QByteArray> blocks = {
        makeEdid(QByteArray::fromHex("10AC3CA1"),
                 {{Edid::kNameTag, "DELL U2720Q\n"}, {Edid::kSerialTag, "ABC1234\n"}}),
        relayEdid("Studio 27", "ABC123"),
        relayEdid("LG UltraFine"),
        relayEdid({}),
        makeEdid(kIds, {{Edid::kNameTag, "ABCDEFGHIJKLM"}}),
    };
    QTemporaryDir dir;
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        const QByteArray& edid = blocks[i];
        SCOPED_TRACE(i);
        const QString file = dir.filePath(QStringLiteral("edid-%1.bin").arg(i));
        testing::writeFile(file, edid);
        QProcess decode;
        decode.start(QStringLiteral("edid-decode"), {file});
        // Also false when edid-decode cannot be started, so a missing program fails the test here.
        ASSERT_TRUE(decode.waitForFinished(60000));
        const QString report = QString::fromUtf8(decode.readAllStandardOutput());
        // No such line in the report must go with no name from Edid, so absence is compared as
        // well as text.
        const auto name = QRegularExpression(QStringLiteral("Display Product Name: '([^']*)'")).match(report);
        EXPECT_EQ(Edid::descriptorText(edid, Edid::kNameTag),
                  name.hasMatch() ? std::optional<QString>(name.captured(1)) : std::nullopt)
            << report.toStdString();
        const auto serial =
            QRegularExpression(QStringLiteral("Display Product Serial Number: '([^']*)'")).match(report);
        EXPECT_EQ(Edid::descriptorText(edid, Edid::kSerialTag),
                  serial.hasMatch() ? std::optional<QString>(serial.captured(1)) : std::nullopt)
            << report.toStdString();
        // edid-decode writes the product code in decimal ("Model: 41276").
        const auto model = QRegularExpression(QStringLiteral("Model: (\\d+)")).match(report);
        ASSERT_TRUE(model.hasMatch()) << report.toStdString();
        // The half of the key after the dash is hexadecimal. In the first block the product bytes
        // 3C A1 give "A13C", which is 41276 in decimal.
        EXPECT_EQ(Edid::modelKey(edid).section(u'-', 1).toUInt(nullptr, 16), model.captured(1).toUInt());
        EXPECT_TRUE(Edid::isValid(edid));
    }
}

}  // namespace
}  // namespace brimvale
