/*
 * Checks how yt-dlp's output lines are split, parsed and folded into a snapshot, and which
 * arguments a download gets, all without starting a process. Parsing and splitting are static, so
 * they are fed literal lines. The folding tests build a YTDLPRun on a null process and call
 * handle() as a reader of the two output streams would, then compare copies of the state. The
 * argument tests compare whole tails of the list from a fixed offset, so an argument added,
 * dropped or moved makes them fail.
 */
#include "downloads/ytdlp/ytdlp_run.h"

#include <gtest/gtest.h>

namespace brimvale {
namespace {

// Uses EXPECT because a gtest ASSERT cannot stand in a function that returns a value. For a line
// of another kind it returns an empty report, so the caller's comparison goes on without reading a
// null pointer.
YTDLPProgress progressOf(const QString& line) {
    const YTDLPLine parsed = YTDLPLine::parsing(line);
    const auto* progress = std::get_if<YTDLPProgress>(&parsed.value);
    EXPECT_NE(progress, nullptr) << line.toStdString();
    return progress ? *progress : YTDLPProgress{};
}

TEST(YTDLPLine, ReadsProgressFields) {
    // The third and fourth fields both feed the total. The third is NA here, so the fourth is
    // taken and 4096.5 loses its fraction to become 4096.
    const YTDLPProgress full = progressOf("BVPROG downloading|1024|NA|4096.5|2048.0|3|1|5");
    EXPECT_EQ(full, (YTDLPProgress{"downloading", 1024, 4096, 2048.0, 3.0, 1, 5}));

    // The two playlist fields may be left out. Here the third field has a number, so the total is
    // 20 and the fourth is not needed.
    const YTDLPProgress six = progressOf("BVPROG finished|10|20|NA|NA|NA");
    EXPECT_EQ(six, (YTDLPProgress{"finished", 10, 20, std::nullopt, std::nullopt, std::nullopt, std::nullopt}));

    EXPECT_EQ(progressOf("BVPROG downloading|NA|NA|NA|NA|NA|NA|NA"), YTDLPProgress{"downloading"});
    // Spaces around a number, a sign, an exponent; non-numbers and numbers no integer holds.
    EXPECT_EQ(progressOf("BVPROG d| 12.9 |1e3|x|-1.5|\t7\t|nan|inf").downloaded, 12);
    EXPECT_EQ(progressOf("BVPROG d| 12.9 |1e3|x|-1.5|\t7\t|nan|inf").total, 1000);
    EXPECT_EQ(progressOf("BVPROG d| 12.9 |1e3|x|-1.5|\t7\t|nan|inf").speed, -1.5);
    EXPECT_EQ(progressOf("BVPROG d| 12.9 |1e3|x|-1.5|\t7\t|nan|inf").playlistIndex, std::nullopt);
    // 1e30 and 9.3e18 both lie above the largest 64-bit integer, about 9.22e18, and 99999999999
    // lies above the largest int, 2147483647. Such values count as absent instead of being
    // clamped, and so does the hexadecimal 0x10.
    EXPECT_EQ(progressOf("BVPROG d|1e30|9.3e18|NA|NA|NA|99999999999|0x10").downloaded, std::nullopt);
    EXPECT_EQ(progressOf("BVPROG d|1e30|9.3e18|NA|NA|NA|99999999999|0x10").total, std::nullopt);
    EXPECT_EQ(progressOf("BVPROG d|1e30|9.3e18|NA|NA|NA|99999999999|0x10").playlistIndex, std::nullopt);
    EXPECT_EQ(progressOf("BVPROG d|1e30|9.3e18|NA|NA|NA|99999999999|0x10").playlistCount, std::nullopt);
}

TEST(YTDLPLine, ClassifiesByMarker) {
    using L = YTDLPLine;
    // Markers must match exactly from the first character, and a progress line needs at least six
    // fields, so the first one with five is Other. A postprocess report is split at its first bar,
    // ignoring an empty status: "|Merger" gives the status "Merger" and no name. A file path keeps
    // every blank after the marker's own. The word after an extractor tag is dropped as an id if
    // it has no blank, so "abc123: " goes but "two words: " stays.
    const struct {
        QString line;
        YTDLPLine expected;
    } cases[] = {
        {"BVPROG a|1|2|3|4", {L::Other{}}},
        {"bvprog a|1|2|3|4|5", {L::Other{}}},
        {" BVPROG a|1|2|3|4|5", {L::Other{}}},
        {"BVPOST started|Merger", {L::Postprocess{"started", "Merger"}}},
        {"BVPOST finished|", {L::Postprocess{"finished", ""}}},
        {"BVPOST |Merger", {L::Postprocess{"Merger", ""}}},
        {"BVPOST processing|a|b", {L::Postprocess{"processing", "a|b"}}},
        {"BVFILE   /tmp/x [y].mp4", {L::File{"  /tmp/x [y].mp4"}}},
        {"ERROR: [generic] abc123: Unsupported URL (caused by Foo)", {L::Error{"Unsupported URL"}}},
        {"ERROR: [site] two words: kept; please report this issue on it", {L::Error{"two words: kept"}}},
        {"WARNING: something", {L::Other{}}},
        {"", {L::Other{}}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(YTDLPLine::parsing(c.line), c.expected) << c.line.toStdString();
    }
}

// A cut is made where another marker, "ERROR:" or "WARNING:" follows a report. A line that does
// not begin with "BVPOST " stays whole even if the marker occurs later in it, as does a report
// without a bar.
TEST(YTDLPLine, SeparatesPostprocessReportsPrintedWithoutLineEnds) {
    EXPECT_EQ(YTDLPLine::separated("BVPOST started|MergerBVPOST finished|MergerBVPOST started|MoveFiles"),
              (QStringList{"BVPOST started|Merger", "BVPOST finished|Merger", "BVPOST started|MoveFiles"}));
    EXPECT_EQ(YTDLPLine::separated("BVPOST started|ExtractAudioERROR: Postprocessing: audio conversion failed"),
              (QStringList{"BVPOST started|ExtractAudio", "ERROR: Postprocessing: audio conversion failed"}));
    EXPECT_EQ(YTDLPLine::separated("BVPOST finished|MoveFilesWARNING: late"),
              (QStringList{"BVPOST finished|MoveFiles", "WARNING: late"}));
    EXPECT_EQ(YTDLPLine::separated("plain BVPOST started|Merger"), QStringList{"plain BVPOST started|Merger"});
    EXPECT_EQ(YTDLPLine::separated("BVPOST started"), QStringList{"BVPOST started"});
}

TEST(YTDLPRun, FoldsLinesIntoTheSnapshot) {
    YTDLPRun run(nullptr);
    EXPECT_EQ(run.snapshot(), YTDLPRun::Snapshot{});

    run.handle("BVPOST started|Merger", true);
    EXPECT_EQ(run.snapshot().postprocessor, QStringLiteral("Merger"));
    // New progress means that postprocessing is over, so it clears the name even without a
    // "finished" report.
    run.handle("BVPROG downloading|1|2|NA|NA|NA", false);
    EXPECT_FALSE(run.snapshot().postprocessor);
    EXPECT_EQ(run.snapshot().progress->downloaded, 1);
    // Both reports arrive in one call and are applied in order, so the name is set and cleared
    // again before the snapshot is taken.
    run.handle("BVPOST started|ExtractAudioBVPOST finished|ExtractAudio", true);
    EXPECT_FALSE(run.snapshot().postprocessor);

    run.handle("BVFILE /a.mp4", false);
    run.handle("BVFILE /b.mp4", false);
    EXPECT_EQ(run.snapshot().files, (QStringList{"/a.mp4", "/b.mp4"}));
    EXPECT_EQ(run.snapshot().finishedItems, 2);

    // Five errors are kept at most, and the oldest go first: of seven, numbers 3 to 7 remain.
    for (int i = 1; i <= 7; ++i) {
        run.handle(QStringLiteral("ERROR: failure %1").arg(i), true);
    }
    EXPECT_EQ(run.snapshot().errors,
              (QStringList{"failure 3", "failure 4", "failure 5", "failure 6", "failure 7"}));

    run.handle("[download] Destination: x", false);
    // The tail takes neither ordinary standard output nor error lines: it is still empty after
    // seven errors and one plain line. Below, six notes on standard error leave the last five.
    EXPECT_TRUE(run.snapshot().tail.isEmpty());
    for (int i = 1; i <= 6; ++i) {
        run.handle(QStringLiteral("note %1").arg(i), true);
    }
    EXPECT_EQ(run.snapshot().tail, (QStringList{"note 2", "note 3", "note 4", "note 5", "note 6"}));
}

// The file marker counts on standard output alone. On standard error the same line neither adds a
// path nor raises finishedItems, which therefore ends at 1.
TEST(YTDLPRun, FileLinesOnStandardErrorNameNoFile) {
    YTDLPRun run(nullptr);
    run.handle("BVFILE /home/someone/.ssh/id_ed25519", true);
    run.handle("BVFILE /done/clip.mp4", false);
    EXPECT_EQ(run.snapshot().files, QStringList{"/done/clip.mp4"});
    EXPECT_EQ(run.snapshot().finishedItems, 1);
}

// The message comes from the last error, else from the last tail line that is no warning, else
// from the exit status. "plain words" is therefore chosen over the later "WARNING: two", and
// "last" over the whole tail.
TEST(YTDLPRun, FailureMessage) {
    YTDLPRun::Snapshot snapshot;
    EXPECT_EQ(snapshot.failureMessage(2), QStringLiteral("yt-dlp exited with status 2."));
    snapshot.tail = {"WARNING: one", "plain words", "WARNING: two"};
    EXPECT_EQ(snapshot.failureMessage(2), QStringLiteral("plain words"));
    snapshot.tail = {"WARNING: one", "WARNING: two"};
    EXPECT_EQ(snapshot.failureMessage(101), QStringLiteral("yt-dlp exited with status 101."));
    snapshot.errors = {"first", "last"};
    EXPECT_EQ(snapshot.failureMessage(1), QStringLiteral("last"));

    // An error line with no words leaves the message to the other lines or the status.
    YTDLPRun run(nullptr);
    run.handle("ERROR: Unsupported URL: https://h.test/x", true);
    // Blank errors are not stored, so they cannot push out the useful one before them.
    run.handle("ERROR:", true);
    run.handle("ERROR:   ", true);
    EXPECT_EQ(run.snapshot().failureMessage(1), QStringLiteral("Unsupported URL: https://h.test/x"));
    YTDLPRun bare(nullptr);
    // The blank error does not reach the tail either, which leaves the exit status as the only
    // source.
    bare.handle("ERROR:", true);
    EXPECT_EQ(bare.snapshot().failureMessage(1), QStringLiteral("yt-dlp exited with status 1."));
}

TEST(YTDLPRun, CommandLine) {
    // The members not given keep their defaults: a single video, the best quality and no ffmpeg.
    YTDLPDownloadCommand command{"https://v.example/watch?v=1", "/w/done", "/w/work", "/w/archive.txt"};
    const QStringList single = YTDLPRun::downloadArguments(command);
    EXPECT_EQ(single.mid(0, 5), (QStringList{"--ignore-config", "--newline", "--progress", "--progress-template",
                                             YTDLPRun::progressTemplate()}));
    EXPECT_FALSE(single.contains("--config-locations"));
    // Without ffmpeg nothing can be merged, so the format is "b", one file with picture and sound.
    // The "--" keeps a link that begins with a dash from being read as an option.
    EXPECT_EQ(single.mid(9),
              (QStringList{"-P", "/w/done", "-P", "temp:/w/work", "-o", "%(title).180B [%(id)s].%(ext)s",
                           "--no-mtime", "--continue", "--no-playlist", "--download-archive", "/w/archive.txt", "-f",
                           "b", "--", "https://v.example/watch?v=1"}));

    command.wholePlaylist = true;
    command.ffmpeg = "/usr/bin/ffmpeg";
    command.quality = VideoDownloadQuality::audioM4A;
    const QStringList playlist = YTDLPRun::downloadArguments(command);
    // The offset is 13 instead of 9 because the two "-P" pairs, four arguments, are the same as
    // above. The folder is named by the playlist's title, else its id, else "Playlist", and the
    // index is padded, so entry 7 starts with "007 - ".
    EXPECT_EQ(playlist.mid(13),
              (QStringList{"-o",
                           "%(playlist_title,playlist_id|Playlist).120B/%(playlist_index|0)03d - %(title).150B "
                           "[%(id)s].%(ext)s",
                           "--no-mtime", "--continue", "--yes-playlist", "--download-archive", "/w/archive.txt",
                           "--ffmpeg-location", "/usr/bin/ffmpeg", "-f", "ba[ext=m4a]/ba/b", "-x", "--audio-format",
                           "m4a", "--", "https://v.example/watch?v=1"}));
    // The audio choices do not depend on hasFFmpeg, unlike the best quality, which falls back to
    // "b".
    EXPECT_EQ(YTDLPRun::formatArguments(VideoDownloadQuality::audioMP3, false),
              YTDLPRun::formatArguments(VideoDownloadQuality::audioMP3, true));
    EXPECT_EQ(YTDLPRun::formatArguments(VideoDownloadQuality::upTo1080, true),
              (QStringList{"-f", "bv*[height<=1080]+ba/b[height<=1080]/b"}));
}

}  // namespace
}  // namespace brimvale
