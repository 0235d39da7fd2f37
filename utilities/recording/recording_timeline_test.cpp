/*
 * Checks the timeline's arithmetic on short begin, pause and resume sequences, then the
 * user-facing wording of recording errors.
 */
#include "utilities/recording/recording_timeline.h"
#include "utilities/recording/recording_error.h"

#include <gtest/gtest.h>

namespace brimvale {
namespace {

using namespace std::chrono_literals;

// The cast cuts off fractions of a nanosecond. Values that binary holds exactly, such as 11.5,
// convert without loss, which lets the tests compare with EXPECT_EQ.
RecordingTimeline::Time at(double seconds) {
    return std::chrono::duration_cast<RecordingTimeline::Time>(std::chrono::duration<double>(seconds));
}

TEST(RecordingTimelineTimes, LeavesOutThePauseAndGoesOnWhereItStopped) {
    RecordingTimeline timeline;
    timeline.begin(at(10));
    timeline.pause(at(14));
    timeline.resume(at(20));
    EXPECT_EQ(timeline.recordingTime(at(21)), at(5));
    EXPECT_FALSE(timeline.recordingTime(at(12))) << "before the stretch that runs now";
    // The pause is over by now, so these are refused because they lie before the current stretch,
    // which starts at 20.
    for (const double inPause : {14.0, 17.0, 19.5}) {
        EXPECT_FALSE(timeline.recordingTime(at(inPause))) << inPause;
    }
    // 25 - 10 leaves 15, less the 6 s pause gives 9.
    EXPECT_DOUBLE_EQ(timeline.elapsed(at(25)), 9);

    RecordingTimeline paused;
    paused.begin(at(10));
    paused.pause(at(14));
    EXPECT_DOUBLE_EQ(paused.elapsed(at(17)), 4);
    EXPECT_FALSE(paused.recordingTime(at(13))) << "nothing is appended while paused";
}

TEST(RecordingTimelineTimes, PausesAndResumesOutOfTurnChangeNothing) {
    RecordingTimeline early;
    early.pause(at(5));
    early.begin(at(10));
    EXPECT_EQ(early.recordingTime(at(10)), at(0)) << "a pause before the first picture leaves no trace";
    EXPECT_FALSE(early.isPaused());

    RecordingTimeline timeline;
    EXPECT_DOUBLE_EQ(timeline.elapsed(at(3)), 0);
    EXPECT_FALSE(timeline.recordingTime(at(3)));
    timeline.begin(at(10));
    timeline.begin(at(12));
    timeline.resume(at(11));
    // This also proves that the second begin() was ignored: with an origin of 12, time 11 would
    // have no recording time.
    EXPECT_EQ(timeline.recordingTime(at(11)), at(1)) << "a resume without a pause";
    timeline.pause(at(12));
    timeline.pause(at(13));
    timeline.resume(at(11.5));
    EXPECT_TRUE(timeline.isPaused()) << "a resume before the pause began";
    timeline.resume(at(15));
    // 16 - 10 - (15 - 12) = 3. Had the pause at 13 replaced the one at 12, the result would be 4.
    EXPECT_EQ(timeline.recordingTime(at(16)), at(3)) << "the first pause time holds";
}

TEST(RecordingErrorText, MediaFailuresNameTheKeptFile) {
    EXPECT_EQ(RecordingError::media(QStringLiteral("The movie could not be converted.")).message(),
              QStringLiteral("Could not finish the recording. The movie could not be converted."));
    // With a path the message gains a second line; the case above, without one, ends after the
    // reason.
    EXPECT_EQ(RecordingError::media(QStringLiteral("The movie could not be converted."),
                                    QStringLiteral("/tmp/Processing/A/recording.mkv"))
                  .message(),
              QStringLiteral("Could not finish the recording. The movie could not be converted.\n"
                             "Your temporary recording is kept at: /tmp/Processing/A/recording.mkv"));
    EXPECT_EQ(RecordingError(RecordingError::Kind::alreadyRecording).message(),
              QStringLiteral("A recording is already in progress."));
}

}  // namespace
}  // namespace brimvale
