/*
 * Tests the export on real movies: ffmpeg makes a raw recording in a temporary folder,
 * exportRecording() is run to its end, and the probe helpers read codecs, box order and loudness
 * from the result. The first two tests cover copying and mixing. The last two spoil the input or
 * the output folder and check that the error names the raw movie and leaves the reason readable.
 */
#include "utilities/recording/recording_export.h"

#include "core/run_sync.h"
#include "utilities/recording/movie_probe_for_tests.h"
#include "utilities/recording/recording_error.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace brimvale {
namespace {

using namespace movie_probe;

// A raw recording as the writer leaves it: two seconds of H.264 in a QuickTime movie, with the
// audio tracks asked for. Each track is "sine" (440 Hz at half of full scale), "late" (the same
// starting one second in) or "silence".
QString makeRawMovie(const QString& folder, const QStringList& tracks) {
    // The name is fixed, so a second call in the same folder replaces the first movie; -y lets
    // ffmpeg do that without asking.
    const QString path = folder + QStringLiteral("/Capture.mov");
    QStringList arguments{QStringLiteral("-v"), QStringLiteral("error"),
                          QStringLiteral("-f"), QStringLiteral("lavfi"),
                          QStringLiteral("-i"), QStringLiteral("testsrc=size=320x240:rate=30:duration=2")};
    for (const QString& track : tracks) {
        // -itsoffset applies to the input that follows it, so it has to come before that input's
        // -i. The late tone lasts one second instead of two and so ends with the picture, at two
        // seconds.
        if (track == QStringLiteral("late")) {
            arguments << QStringLiteral("-itsoffset") << QStringLiteral("1");
        }
        arguments << QStringLiteral("-f") << QStringLiteral("lavfi") << QStringLiteral("-i")
                  << (track == QStringLiteral("silence")
                          ? QStringLiteral("anullsrc=r=48000:cl=stereo:d=2")
                          : QStringLiteral(
                                "sine=f=440:r=48000:d=%1,volume=0.5,aformat=channel_layouts=stereo")
                                .arg(track == QStringLiteral("late") ? 1 : 2));
    }
    arguments << QStringLiteral("-map") << QStringLiteral("0:v");
    // Input 0 is the picture, so the track at index 0 is input 1.
    for (int index = 0; index < tracks.size(); ++index) {
        arguments << QStringLiteral("-map") << QStringLiteral("%1:a").arg(index + 1);
    }
    arguments << QStringLiteral("-c:v") << QStringLiteral("libx264") << QStringLiteral("-pix_fmt")
              << QStringLiteral("yuv420p") << QStringLiteral("-c:a") << QStringLiteral("aac")
              << QStringLiteral("-b:a") << QStringLiteral("192k") << QStringLiteral("-y") << path;
    runTool(QStringLiteral("ffmpeg"), arguments);
    return path;
}

class RecordingExport : public ::testing::Test {
protected:
    QTemporaryDir folder_;
    QString output() const { return folder_.path() + QStringLiteral("/Recording.mp4"); }
};

TEST_F(RecordingExport, AtMostOneAudioTrackIsCopiedIntoAnMpeg4FileWithItsIndexFirst) {
    struct Case {
        QStringList tracks;
        QStringList codecs;
    };
    // No audio track and one audio track, the two cases in which nothing needs mixing.
    const Case cases[] = {
        {{}, {QStringLiteral("h264")}},
        {{QStringLiteral("sine")}, {QStringLiteral("h264"), QStringLiteral("aac")}},
    };
    for (const Case& c : cases) {
        const QString raw = makeRawMovie(folder_.path(), c.tracks);
        runSync(exportRecording(raw, output()));
        EXPECT_EQ(codecsOf(output()), c.codecs);
        const QStringList boxes = topLevelBoxes(output());
        ASSERT_TRUE(boxes.contains(QStringLiteral("moov")) && boxes.contains(QStringLiteral("mdat")))
            << boxes.join(' ').toStdString();
        // With the index (moov) ahead of the media data (mdat), a player can start before it has
        // the whole file.
        EXPECT_LT(boxes.indexOf(QStringLiteral("moov")), boxes.indexOf(QStringLiteral("mdat")));
        EXPECT_TRUE(QFile::exists(raw)) << "the raw movie is the service's to remove";
        // Copied, not encoded again: the pictures are the same packets.
        const QJsonObject rawVideo = streamsOf(raw)[0].toObject();
        const QJsonObject video = streamsOf(output())[0].toObject();
        // A new encoding could well keep the number of frames, but would hardly arrive at the same
        // bit rate; the two together tell a copy from it.
        EXPECT_EQ(video.value(QStringLiteral("nb_frames")), rawVideo.value(QStringLiteral("nb_frames")));
        EXPECT_EQ(video.value(QStringLiteral("bit_rate")), rawVideo.value(QStringLiteral("bit_rate")));
        // Removed so that the next case cannot pass on the file this one left.
        QFile::remove(output());
    }
}

TEST_F(RecordingExport, TwoAudioTracksBecomeOneAtHalfVolumeEachKeepingTheirPlaceInTime) {
    // The second track is silent, so the mix holds the tone alone and its drop in level shows the
    // share each track was given.
    const QString raw = makeRawMovie(folder_.path(), {QStringLiteral("late"), QStringLiteral("silence")});
    runSync(exportRecording(raw, output()));
    EXPECT_EQ(codecsOf(output()), (QStringList{QStringLiteral("h264"), QStringLiteral("aac")}));
    const QJsonObject audio = streamsOf(output())[1].toObject();
    EXPECT_EQ(audio.value(QStringLiteral("sample_rate")).toString(), QStringLiteral("48000"));
    EXPECT_EQ(audio.value(QStringLiteral("channels")).toInt(), 2);
    const QStringList boxes = topLevelBoxes(output());
    EXPECT_LT(boxes.indexOf(QStringLiteral("moov")), boxes.indexOf(QStringLiteral("mdat")));

    // The tone starts a second in, as it did beside the picture, 6 dB quieter than alone.
    EXPECT_LT(maxVolume(output(), 0, 0.9), -60);
    // Both windows stay a tenth of a second clear of the tone's start and end, where encoding can
    // blur the edge.
    const double alone = maxVolume(raw, 1.1, 1.9);
    const double mixed = maxVolume(output(), 1.1, 1.9);
    // Halving the amplitude lowers the level by 20 × log10(2), about 6.02 dB; the tolerance leaves
    // room for the mix being encoded again.
    EXPECT_NEAR(alone - mixed, 6.0, 0.6);
    // The mix ends with the picture.
    const double duration =
        streamsOf(output())[1].toObject().value(QStringLiteral("duration")).toString().toDouble();
    EXPECT_NEAR(duration, 2.0, 0.1);
}

TEST_F(RecordingExport, ADamagedRawMovieFailsNamingTheKeptFile) {
    const QString raw = makeRawMovie(folder_.path(), {QStringLiteral("sine")});
    QFile file(raw);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    // Read before the file is overwritten, so that the last check can show there was a movie to
    // damage.
    const QByteArray head = file.read(64);
    ASSERT_TRUE(file.resize(0));
    // The file keeps its name and place but has no movie structure left, so the export fails on
    // reading it.
    file.write(QByteArray(4096, '\x5a'));
    file.close();
    try {
        runSync(exportRecording(raw, output()));
        // FAIL() returns from the test at once, so the checks after the catch run only when the
        // export threw.
        FAIL() << "a damaged movie was exported";
    } catch (const RecordingError& error) {
        EXPECT_EQ(error.kind(), RecordingError::Kind::media);
        EXPECT_EQ(error.recoveryPath(), raw);
        // message() is built in English whatever the app language is, so the test can compare its
        // words.
        EXPECT_TRUE(error.message().startsWith(QStringLiteral("Could not finish the recording.")));
        EXPECT_TRUE(error.message().contains(raw));
    }
    EXPECT_TRUE(QFile::exists(raw));
    EXPECT_FALSE(head.isEmpty());
}

TEST_F(RecordingExport, AnOutputFolderThatIsGoneGivesTheReasonAndTheKeptMovie) {
    // Two audio tracks send this export through the mixing, while the damaged movie above was made
    // with one.
    const QString raw = makeRawMovie(folder_.path(), {QStringLiteral("sine"), QStringLiteral("sine")});
    // The folder "gone" is never created, so the new file cannot be opened for writing.
    const QString missing = folder_.path() + QStringLiteral("/gone/Recording.mp4");
    try {
        runSync(exportRecording(raw, missing));
        FAIL() << "exported into a missing folder";
    } catch (const RecordingError& error) {
        EXPECT_EQ(error.kind(), RecordingError::Kind::media);
        EXPECT_EQ(error.recoveryPath(), raw);
        // mediaMessage() holds the reason alone. message() sets it after the general sentence and
        // puts the path on the last line, which is why the text ends with the raw movie's name.
        EXPECT_TRUE(error.mediaMessage().contains(QStringLiteral("No such file or directory")))
            << error.mediaMessage().toStdString();
        EXPECT_TRUE(error.message().endsWith(raw)) << error.message().toStdString();
    }
}

}  // namespace
}  // namespace brimvale
