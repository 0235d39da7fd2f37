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
