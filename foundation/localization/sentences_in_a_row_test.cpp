/*
 * Runs a table of sentence pairs through sentencesInARow and compares the joined text, for
 * Western, Chinese and empty inputs.
 */
#include "foundation/localization/sentences_in_a_row.h"

#include <gtest/gtest.h>

namespace brimvale {
namespace {

TEST(SentencesInARow, ASpaceFollowsAWesternFullStopAndNoneAChineseOne) {
    // The pairs with one empty side check that no stray space is left beside the other.
    const struct {
        const char* first;
        const char* second;
        const char* joined;
    } cases[] = {
        {"It failed.", "Try again.", "It failed. Try again."},
        {"失败了。", "请重试。", "失败了。请重试。"},
        {"要退出吗？", "请重试。", "要退出吗？请重试。"},
        {"", "Try again.", "Try again."},
        {"It failed.", "", "It failed."},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(sentencesInARow(QString::fromUtf8(c.first), QString::fromUtf8(c.second)), QString::fromUtf8(c.joined))
            << c.joined;
    }
}

}  // namespace
}  // namespace brimvale
