/*
 * Checks the datagram format by encoding and decoding it, by cutting names that sit at or over the
 * 63-byte limit, and by damaging one good answer in a different way for each refusal. The damaged
 * copies write at fixed byte offsets, so a change to the layout must be carried over here.
 */
#include "sharing/input/protocol/input_sharing_datagram.h"

#include <gtest/gtest.h>

namespace brimvale {
namespace {

const QUuid kService = QUuid::fromString(QStringLiteral("59FBC493-5E65-42B5-A175-3E76C92F905E"));

InputSharingDatagram answer(const QString& name) {
    InputSharingDatagram datagram;
    datagram.kind = InputSharingDatagram::Kind::answer;
    datagram.service = kService;
    datagram.instance = QUuid::fromString(QStringLiteral("0b8e7c3a-9f1d-4e2b-8a6c-5d4e3f2a1b0c"));
    datagram.port = 40123;
    datagram.name = name;
    return datagram;
}

TEST(InputSharingDatagram, RoundTripsQueriesAndAnswers) {
    InputSharingDatagram query;
    query.service = kService;
    const QByteArray queryBytes = query.encoded();
    EXPECT_EQ(queryBytes.size(), InputSharingDatagram::kQuerySize);
    // The length is given explicitly: magic, then version 1 and kind 1.
    EXPECT_EQ(queryBytes.left(6), QByteArray("BVIS\x01\x01", 6));
    EXPECT_EQ(InputSharingDatagram::decode(queryBytes, kService)->kind, InputSharingDatagram::Kind::query);

    const auto decoded = InputSharingDatagram::decode(answer(QStringLiteral("Studio 書斎")).encoded(), kService);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->name, QStringLiteral("Studio 書斎"));
    EXPECT_EQ(decoded->port, 40123);
    EXPECT_EQ(decoded->instance, answer({}).instance);
}

TEST(InputSharingDatagram, CutsLongNamesAtWholeCharacters) {
    // Each é takes two bytes, so 30 of them and three ASCII letters make exactly 63 and nothing is
    // cut.
    const QString name = QString(30, QChar(u'é')) + QStringLiteral("xyz");
    const QByteArray bytes = InputSharingDatagram::nameBytes(name);
    EXPECT_EQ(bytes.size(), 63);
    EXPECT_EQ(QString::fromUtf8(bytes), QString(30, QChar(u'é')) + QStringLiteral("xyz").left(3));
    // Each emoji is a surrogate pair and four UTF-8 bytes. After 20 letters ten of them reach 60
    // bytes; the eleventh would make 64, so it is left out whole.
    const QString emoji = QString(20, QChar(u'a')) + QString::fromUtf8("\xF0\x9F\x98\x80").repeated(12);
    EXPECT_EQ(InputSharingDatagram::nameBytes(emoji).size(), 20 + 40);
}

TEST(InputSharingDatagram, DropsEverythingElse) {
    const QByteArray good = answer(QStringLiteral("Desk")).encoded();
    QByteArray otherMagic = good;
    otherMagic[0] = 'X';
    QByteArray otherVersion = good;
    otherVersion[4] = 2;
    QByteArray otherKind = good;
    otherKind[5] = 3;
    QByteArray wrongNameLength = good;
    // The name is 4 bytes long, so a stated 5 disagrees with the datagram's size.
    wrongNameLength[40] = 5;
    QByteArray badUtf8 = good;
    // C3 opens a two-byte sequence, but the next byte is the letter e, which cannot continue it.
    badUtf8[41] = static_cast<char>(0xC3);
    QByteArray control = good;
    control[41] = '\n';
    QByteArray zeroPort = good;
    // Port 40123 is 9C BB, so both bytes must be cleared to give port 0.
    zeroPort[38] = 0;
    zeroPort[39] = 0;
    InputSharingDatagram query;
    query.service = kService;
    struct Case {
        QByteArray bytes;
        const char* why;
    };
    // 21 bytes is one short of a query's head. The query with a trailing byte passes the general
    // size range and is refused by the exact query size instead.
    const Case cases[] = {
        {{}, "empty"},
        {good.left(21), "truncated header"},
        {good.left(good.size() - 1), "truncated name"},
        {good + "x", "trailing byte"},
        {query.encoded() + "x", "long query"},
        {QByteArray(600, 'A'), "oversized"},
        {otherMagic, "foreign magic"},
        {otherVersion, "other version"},
        {otherKind, "unknown kind"},
        {wrongNameLength, "name length"},
        {badUtf8, "invalid UTF-8"},
        {control, "control character"},
        {zeroPort, "port 0"},
    };
    for (const auto& c : cases) {
        EXPECT_FALSE(InputSharingDatagram::decode(c.bytes, kService)) << c.why;
    }
    EXPECT_FALSE(InputSharingDatagram::decode(good, QUuid::createUuid())) << "foreign service";
}

}  // namespace
}  // namespace brimvale
