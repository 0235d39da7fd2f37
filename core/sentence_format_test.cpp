#include "core/sentence_format.h"

#include <gtest/gtest.h>

namespace brimvale {
namespace {

TEST(SentenceFormat, FillsPlacesInOnePassAndLeavesOthersAsWritten) {
    EXPECT_EQ(fillSentence(QStringLiteral("Free at least %1 more in %2."),
                           {QStringLiteral("5 MB"), QStringLiteral("/d")}),
              QStringLiteral("Free at least 5 MB more in /d."));
    // A value holding a place is not filled again; a place without a value stays; "%" alone stays.
    EXPECT_EQ(
        fillSentence(QStringLiteral("%2 then %1, %3 at 5%"), {QStringLiteral("%2"), QStringLiteral("b")}),
        QStringLiteral("b then %2, %3 at 5%"));
}

// Chinese sets no space between a unit and the next character, nor after a full stop: a space the
// format leaves beside a value goes there, and stays beside Latin words and digits, in the values
// themselves and in the format's own text.
TEST(SentenceFormat, ChineseSetsNoSpaceBesideAValueWhereItSetsNone) {
    const struct {
        const char* format;
        QStringList values;
        const char* filled;
    } cases[] = {
        {"正文的分块编码在收到 %1 后损坏。", {"256 字节"}, "正文的分块编码在收到 256 字节后损坏。"},
        {"连接在收到 %1 后关闭，正文不完整。", {"16 字节"}, "连接在收到 16 字节后关闭，正文不完整。"},
        {"下载列表无法保存。%1 Brimvale 运行期间会保留它。",
         {"无法写入文件“/a”：它所在的磁盘是只读的。"},
         "下载列表无法保存。无法写入文件“/a”：它所在的磁盘是只读的。Brimvale 运行期间会保留它。"},
        {"%1 上没有任何程序接受连接。", {"[::1]:9"}, "[::1]:9 上没有任何程序接受连接。"},
        {"已连接到 %1", {"Studio"}, "已连接到 Studio"},
        {"已连接到 %1", {"书房"}, "已连接到书房"},
        {"共 %1 个 文件", {"3"}, "共 3 个 文件"},
        {"Received %1 before it broke.", {"256 bytes"}, "Received 256 bytes before it broke."},
        {"%1 %2", {"我的 文件", "二"}, "我的 文件二"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(fillSentence(QString::fromUtf8(c.format), c.values), QString::fromUtf8(c.filled))
            << c.format;
    }
}

TEST(SentenceFormat, MatchesAFilledFormatAndGivesItsValuesInPlaceOrder) {
    struct Case {
        QString text;
        QString format;
        std::optional<QStringList> values;
    };
    const Case cases[] = {
        {QStringLiteral("The body unpacked past 20.1 MB from 32.8 kB received."),
         QStringLiteral("The body unpacked past %1 from %2 received."),
         QStringList{QStringLiteral("20.1 MB"), QStringLiteral("32.8 kB")}},
        // A translation may put its places in another order.
        {QStringLiteral("in /a (2 MB)"), QStringLiteral("in %2 (%1)"),
         QStringList{QStringLiteral("2 MB"), QStringLiteral("/a")}},
        // Characters a pattern would read are plain text in a format.
        {QStringLiteral("Free some space in /home/u (x).+?."), QStringLiteral("Free some space in %1."),
         QStringList{QStringLiteral("/home/u (x).+?")}},
        {QStringLiteral("Free some space in ."), QStringLiteral("Free some space in %1."), std::nullopt},
        {QStringLiteral("Something else."), QStringLiteral("Free some space in %1."), std::nullopt},
        {QStringLiteral("The server's answer is not HTTP."),
         QStringLiteral("The server's answer is not HTTP."), QStringList{}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        EXPECT_EQ(matchSentence(c.text, c.format), c.values);
    }
    const char* const formats[] = {"Free some space in %1.", "Free at least %1 more in %2."};
    const std::optional<MatchedSentence> matched =
        matchSentence(QStringLiteral("Free at least 1 MB more in /d."), formats);
    ASSERT_TRUE(matched);
    EXPECT_EQ(matched->format, QStringLiteral("Free at least %1 more in %2."));
    EXPECT_EQ(matched->values, (QStringList{QStringLiteral("1 MB"), QStringLiteral("/d")}));
}

}  // namespace
}  // namespace brimvale
