/*
 * Pins down the drag record's text form and its limits. The first two tests cover the side names
 * and the round trip through encoded() and decoded(). The last feeds accepted() a table of
 * records, each spoiled in one way, then a list of exactly the permitted length to show that the
 * limit itself passes.
 */
#include "files/window/file_drag_selection.h"

#include <gtest/gtest.h>

namespace brimvale {
namespace {

TEST(FileSideCoding, SidesTravelAsTheirTextAndNothingElseDecodes) {
    EXPECT_EQ(fileSideText(FileSide::local), QStringLiteral("local"));
    EXPECT_EQ(fileSideText(FileSide::remote), QStringLiteral("remote"));
    EXPECT_EQ(fileSideFromText(u"local"), FileSide::local);
    EXPECT_EQ(fileSideFromText(u"remote"), FileSide::remote);
    // Matching is exact: "Local" differs from the encoded text by the case of one letter and is
    // still refused.
    for (const QString& other : {QStringLiteral("Local"), QStringLiteral(""), QStringLiteral("both")}) {
        EXPECT_FALSE(fileSideFromText(other).has_value()) << other.toStdString();
    }
}

TEST(FileDragSelectionRecord, RoundTripsWithAnUpperCaseConnectionAndReadsEitherCase) {
    FileDragSelection selection{FileSide::remote, QStringLiteral("Documents/Work"),
                                {QStringLiteral("a.txt"), QStringLiteral("Photos")}, QUuid::createUuid()};
    const QByteArray data = selection.encoded();
    // Looks at the raw bytes because decoding takes either letter case; the round trip alone would
    // not notice a lower-case id.
    EXPECT_TRUE(data.contains(selection.connectionID.toString(QUuid::WithoutBraces).toUpper().toLatin1()));
    EXPECT_EQ(FileDragSelection::decoded(data), selection);
    const QByteArray lower = QByteArray(data).replace(
        selection.connectionID.toString(QUuid::WithoutBraces).toUpper().toLatin1(),
        selection.connectionID.toString(QUuid::WithoutBraces).toLatin1());
    EXPECT_EQ(FileDragSelection::decoded(lower), selection);
}

TEST(FileDragSelectionRecord, HostileRecordsAreIgnored) {
    const QString id = QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
    // Everything but the names is valid here, so a refusal comes from the names. They are passed
    // as JSON text rather than a list, which lets a case put in a number such as [1].
    const auto record = [&](const QString& names) {
        return QStringLiteral(R"({"side":"local","path":"Downloads","names":%1,"connectionID":"%2"})")
            .arg(names, id)
            .toUtf8();
    };
    // Holds 101 names, f0 to f100, each already in JSON quotes, one more than the limit.
    QStringList many;
    for (int i = 0; i < 101; ++i) {
        many.push_back(QStringLiteral("\"f%1\"").arg(i));
    }
    struct Case {
        QByteArray data;
        const char* why;
    };
    // The oversized case is a valid record followed by spaces. JSON allows trailing whitespace, so
    // it would decode, and the size limit alone refuses it. The 241 letters are ASCII, one byte
    // each in UTF-8.
    const Case cases[] = {
        {QByteArray(R"({"side":"local","path":"Downloads","names":["a"]})"), "missing connectionID"},
        {QStringLiteral(R"({"side":"local","path":7,"names":["a"],"connectionID":"%1"})").arg(id).toUtf8(),
         "path of the wrong type"},
        {QStringLiteral(R"({"side":"up","path":"D","names":["a"],"connectionID":"%1"})").arg(id).toUtf8(),
         "unknown side"},
        {QByteArray(R"({"side":"local","path":"D","names":["a"],"connectionID":"not-a-uuid"})"), "bad uuid"},
        {record(QStringLiteral("[1]")), "a name of the wrong type"},
        {record(QStringLiteral("[\"..\"]")), "parent name"},
        {record(QStringLiteral("[\".hidden\"]")), "hidden name"},
        {record(QStringLiteral("[\"con.txt\"]")), "reserved device name"},
        {record(QStringLiteral("[\"trailing.\"]")), "trailing dot"},
        {record(QStringLiteral("[\"%1\"]").arg(QString(241, QLatin1Char('x')))), "241-byte name"},
        {record(QStringLiteral("[%1]").arg(many.join(QLatin1Char(',')))), "101 names"},
        {record(QStringLiteral("[\"a\"]")) + QByteArray(kMaxFileSelectionBytes, ' '), "over 131,072 bytes"},
        {QByteArray("[]"), "not an object"},
    };
    // The reason is printed on failure, since all rows share one assertion.
    for (const auto& c : cases) {
        EXPECT_FALSE(FileDragSelection::accepted(c.data).has_value()) << c.why;
    }
    // Drops only f100 from the refused list. That f0 to f99 are accepted shows that the names
    // themselves are valid and the 101-name case fails on count.
    QStringList hundred = many.mid(0, 100);
    EXPECT_TRUE(FileDragSelection::accepted(record(QStringLiteral("[%1]").arg(hundred.join(QLatin1Char(',')))))
                    .has_value());
}

}  // namespace
}  // namespace brimvale
