/*
 * These tests drive the pacer with hand-written clock readings, so no real time passes and no file
 * is touched. One parameterized suite leaves the total size unknown, which makes the length of the
 * last save decide alone; the other fixes the elapsed time at one second and varies the bytes. The
 * plain tests cover the first interval and the return from a long gap to a short one.
 */
#include "downloads/http/record_save_pacer.h"

#include <gtest/gtest.h>

namespace brimvale {
namespace {

constexpr std::int64_t kMiB = 1024 * 1024;

struct SpacingCase {
    const char* what;
    double saveSeconds;  // how long the previous save took
    double notDueAt;     // seconds after that save began
    double dueAt;
};

class RecordSaveSpacingTest : public ::testing::TestWithParam<SpacingCase> {};

// A download of unknown size, so only the spacing decides.
TEST_P(RecordSaveSpacingTest, SpacesTheNextSaveByTheLastOnesLength) {
    const SpacingCase& c = GetParam();
    RecordSavePacer pacer(1.0, 100.0, 0);
    ASSERT_TRUE(pacer.due(101.0, kMiB, std::nullopt));
    pacer.saved(101.0, 101.0 + c.saveSeconds);
    EXPECT_FALSE(pacer.due(101.0 + c.notDueAt, 2 * kMiB, std::nullopt)) << c.what;
    EXPECT_TRUE(pacer.due(101.0 + c.dueAt, 2 * kMiB, std::nullopt)) << c.what;
}

// The gap is the larger of the 1 s interval and five times the save: 0.1 s gives 0.5, so the
// interval holds, while 3 s gives 15. A negative length counts as zero.
INSTANTIATE_TEST_SUITE_P(Saves, RecordSaveSpacingTest,
                         ::testing::Values(SpacingCase{"a quick sync keeps the interval", 0.01, 0.99, 1.0},
                                           SpacingCase{"a sync of a tenth of the interval", 0.1, 0.99, 1.0},
                                           SpacingCase{"a sync of half a second", 0.5, 2.49, 2.5},
                                           SpacingCase{"a sync of three seconds", 3.0, 14.9, 15.0},
                                           SpacingCase{"a clock that went back", -2.0, 0.99, 1.0}));

TEST(RecordSavePacerTest, NothingIsDueBeforeTheFirstInterval) {
    RecordSavePacer pacer(1.0, 100.0, 0);
    EXPECT_FALSE(pacer.due(100.5, kMiB, std::nullopt));
    EXPECT_TRUE(pacer.due(101.0, kMiB, std::nullopt));
}

TEST(RecordSavePacerTest, AQuickSaveAfterASlowOneBringsTheIntervalBack) {
    RecordSavePacer pacer(1.0, 0.0, 0);
    pacer.saved(1.0, 5.0);  // 4 s: the next one 20 s after it began
    EXPECT_FALSE(pacer.due(20.0, kMiB, std::nullopt));
    ASSERT_TRUE(pacer.due(21.0, kMiB, std::nullopt));
    pacer.saved(21.0, 21.05);
    // The quick save lasted 0.05 s, and five times that is below the interval, so the gap falls
    // from 20 s to 1 s.
    EXPECT_FALSE(pacer.due(21.9, kMiB, std::nullopt));
    EXPECT_TRUE(pacer.due(22.0, kMiB, std::nullopt));
}

struct RestCase {
    const char* what;
    std::int64_t startBytes;  // in the part file as the run began
    std::int64_t received;    // one second later
    std::optional<std::int64_t> total;
    bool due;
};

class RecordSaveRestTest : public ::testing::TestWithParam<RestCase> {};

TEST_P(RecordSaveRestTest, SkipsTheSaveOfADownloadAboutToEnd) {
    const RestCase& c = GetParam();
    // One second passes before the check, so the bytes gained are also the rate per second.
    const RecordSavePacer pacer(1.0, 10.0, c.startBytes);
    EXPECT_EQ(pacer.due(11.0, c.received, c.total), c.due) << c.what;
}

// With 600 of 1024 MiB in, the other 424 need about 0.7 s and no save is due. The continued run
// gained 50 MiB, so its last 74 need about 1.5 s; counting all 950 as gained would wrongly skip
// that save.
INSTANTIATE_TEST_SUITE_P(
    Saves, RecordSaveRestTest,
    ::testing::Values(RestCase{"the rest comes within the second", 0, 600 * kMiB, 1024 * kMiB, false},
                      RestCase{"the rest takes more than a second", 0, 400 * kMiB, 1024 * kMiB, true},
                      RestCase{"exactly one second left", 0, 500 * kMiB, 1000 * kMiB, true},
                      RestCase{"a continued run counts only its own bytes", 900 * kMiB, 950 * kMiB,
                               1024 * kMiB, true},
                      RestCase{"nothing arrived yet", 0, 0, 1024 * kMiB, true},
                      RestCase{"a size not known", 0, 600 * kMiB, std::nullopt, true},
                      RestCase{"more than the size arrived", 0, 1100 * kMiB, 1024 * kMiB, false}));

}  // namespace
}  // namespace brimvale
