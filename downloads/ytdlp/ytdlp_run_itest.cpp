// Real yt-dlp with ffmpeg downloading from nginx, inside a network namespace whose only
// interface is loopback.
#include "downloads/ytdlp/ytdlp_run.h"

#include "core/run_sync.h"
#include "downloads/ytdlp/ytdlp_video_probe.h"
#include "downloads/tools/download_helper_process.h"
#include "downloads/tools/download_tools.h"
#include "testing/support/download_test_servers.h"
#include "testing/support/test_files.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace brimvale {
namespace {

// Media made by ffmpeg once per suite in the folder nginx serves.
class YTDLPRunOnLoopback : public ::testing::Test {
protected:
    // Tests only read the served media, so one set serves the whole suite. Each test keeps what it
    // downloads in its own temporary folder.
    static void SetUpTestSuite() {
        servers_ = new testing::DownloadTestServers;
        const QDir html(servers_->htmlFolder());
        // ASSERT_EQ returns from this lambda only, so after a failed ffmpeg call the suite is
        // marked as failed but the remaining files are still made. With "-y" ffmpeg overwrites
        // without asking, so it cannot stop at a prompt.
        const auto make = [](const QStringList& arguments) {
            ASSERT_EQ(QProcess::execute("ffmpeg", QStringList{"-loglevel", "error", "-y"} + arguments), 0);
        };
        make({"-f", "lavfi", "-i", "testsrc=duration=2:size=320x240:rate=10", "-pix_fmt", "yuv420p",
              html.filePath("clip.mp4")});
        // Large enough that the slow path (64 KiB/s) is still sending it when the run is stopped.
        make({"-f", "lavfi", "-i", "testsrc2=duration=6:size=640x480:rate=25", "-b:v", "2M", "-pix_fmt", "yuv420p",
              html.filePath("large.mp4")});
        // DASH with video and audio apart, which yt-dlp merges through ffmpeg.
        html.mkpath("dash");
        // Mapping the picture to set 0 and the sound to set 1 leaves no single format holding
        // both, so the best quality needs a merge. A key frame every 10 frames at 10 frames a
        // second lets segments be cut at each full second, as "-seg_duration 1" asks.
        make({"-f", "lavfi", "-i", "testsrc=duration=3:size=320x240:rate=10", "-f", "lavfi", "-i",
              "sine=duration=3", "-map", "0:v", "-map", "1:a", "-c:v", "libx264", "-g", "10", "-pix_fmt",
              "yuv420p", "-c:a", "aac", "-f", "dash", "-seg_duration", "1", "-use_template", "1", "-use_timeline",
              "0", "-adaptation_sets", "id=0,streams=v id=1,streams=a", html.filePath("dash/show.mpd")});
    }
    // gtest builds a new fixture object for each test, so the servers hang on a static pointer
    // that has to be deleted here by hand.
    static void TearDownTestSuite() {
        delete servers_;
        servers_ = nullptr;
    }

    // The snapshot holds just the latest progress and the postprocessor running now, so the first
    // progress report and the names of all started postprocessors are gathered apart. A status of
    // -1 means the run has not ended.
    struct Outcome {
        int status = -1;
        YTDLPRun::Snapshot snapshot;
        QStringList postprocessors;
        std::optional<YTDLPProgress> firstProgress;
    };

    // The values follow the member order of YTDLPDownloadCommand. Two downloads in one test share
    // the work folder and the archive, which lets the second one find what the first left behind.
    YTDLPDownloadCommand command(const QString& path, VideoDownloadQuality quality) const {
        return {servers_->url("nginx", path), work_.filePath("done"), work_.filePath("work"),
                work_.filePath("archive.txt"), false, quality, tools_.ffmpeg};
    }

    // Runs yt-dlp; `onProgress` sees the run after each progress line.
    Outcome download(const YTDLPDownloadCommand& command,
                     const std::function<void(DownloadHelperProcess&, const YTDLPRun&)>& onProgress = {}) {
        auto process = std::make_shared<DownloadHelperProcess>(
            *tools_.ytDLP, YTDLPRun::downloadArguments(command),
            DownloadTools::childEnvironment(DownloadTools::processEnvironment()), std::nullopt,
            work_.filePath("yt-dlp.pid"));
        YTDLPRun run(process);
        Outcome outcome;
        // runSync comes back only when the run has ended, so the handler can capture these locals
        // by reference.
        outcome.status = runSync(process->run([&](const QString& line, bool fromStandardError) {
            // The run takes the line in first, so a snapshot taken inside onProgress already
            // contains it.
            run.handle(line, fromStandardError);
            // handle() hands back no parsed pieces, so the line is split and parsed again here.
            // "BVPOST started|MergerBVPOST finished|Merger" gives two pieces, and the "started"
            // one alone adds "Merger" to the list.
            for (const QString& piece : YTDLPLine::separated(line)) {
                const YTDLPLine parsed = YTDLPLine::parsing(piece);
                const auto* post = std::get_if<YTDLPLine::Postprocess>(&parsed.value);
                if (post && post->status == QLatin1String("started")) {
                    outcome.postprocessors << post->name;
                }
                const auto* progress = std::get_if<YTDLPProgress>(&parsed.value);
                if (progress && !outcome.firstProgress) {
                    outcome.firstProgress = *progress;
                }
            }
            if (onProgress && line.startsWith(QLatin1String("BVPROG "))) {
                onProgress(*process, run);
            }
        }));
        // Copied after the end of the run, so that the last file and error lines are in it.
        outcome.snapshot = run.snapshot();
        return outcome;
    }

    // "csv=p=0" leaves out the section name, so ffprobe prints one bare word per stream. Sorting
    // makes the result independent of the stream order, and a failed ffprobe yields an empty list,
    // which no expectation here accepts.
    static QStringList streamKinds(const QString& file) {
        QProcess probe;
        probe.start("ffprobe", {"-v", "error", "-show_entries", "stream=codec_type", "-of", "csv=p=0", file});
        probe.waitForFinished();
        QStringList kinds = QString::fromUtf8(probe.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
        kinds.sort();
        return kinds;
    }

    static testing::DownloadTestServers* servers_;
    QTemporaryDir folder_;
    // Members are initialized in the order of their declaration, so folder_ has to stay above
    // work_, which reads its path.
    QDir work_{folder_.path()};
    DownloadTools tools_ = DownloadTools::standard();
};

testing::DownloadTestServers* YTDLPRunOnLoopback::servers_ = nullptr;

// The served file already holds its streams together, so nothing is merged or converted and the
// result must equal it byte for byte.
TEST_F(YTDLPRunOnLoopback, AServedVideoArrivesWithProgressAndItsFileLine) {
    const Outcome outcome = download(command("/clip.mp4", VideoDownloadQuality::best));
    ASSERT_EQ(outcome.status, 0) << outcome.snapshot.failureMessage(outcome.status).toStdString();
    // yt-dlp takes both title and id from the file name in the link, so "%(title).180B
    // [%(id)s].%(ext)s" becomes "clip [clip].mp4".
    const QString expected = work_.filePath("done/clip [clip].mp4");
    EXPECT_EQ(outcome.snapshot.files, QStringList{expected});
    EXPECT_EQ(outcome.snapshot.finishedItems, 1);
    ASSERT_TRUE(outcome.snapshot.progress);
    EXPECT_EQ(outcome.snapshot.progress->status, QStringLiteral("finished"));
    EXPECT_EQ(outcome.snapshot.progress->total, QFileInfo(QDir(servers_->htmlFolder()).filePath("clip.mp4")).size());
    EXPECT_EQ(testing::readFile(expected), testing::readFile(QDir(servers_->htmlFolder()).filePath("clip.mp4")));
    EXPECT_TRUE(outcome.snapshot.errors.isEmpty());
    // The pid file lives only while the tool runs.
    EXPECT_FALSE(QFileInfo::exists(work_.filePath("yt-dlp.pid")));
}

TEST_F(YTDLPRunOnLoopback, ConfigurationFilesFoundBesideTheRunAreNotRead) {
    // yt-dlp reads a yt-dlp.conf from its working folder and from the run's home folder ("done");
    // these would make the probe fail and the run fetch nothing.
    QTemporaryDir cwd;
    testing::writeFile(QDir(cwd.path()).filePath("yt-dlp.conf"), "--load-info-json /nonexistent.json\n");
    // The folder is made ahead of the download so that the configuration file is already in place
    // when yt-dlp starts.
    ASSERT_TRUE(work_.mkpath("done"));
    testing::writeFile(work_.filePath("done/yt-dlp.conf"), "--skip-download\n");
    const QString previous = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(cwd.path()));
    const VideoInfo info = runSync(YtDlpVideoProbe::probe(*tools_.ytDLP, servers_->url("nginx", "/clip.mp4"), 60));
    const Outcome outcome = download(command("/clip.mp4", VideoDownloadQuality::best));
    // The working folder belongs to the whole process. It is restored before the first check on
    // the results, because a failing ASSERT would leave the test at once and later tests would
    // start in a folder that has been deleted.
    QDir::setCurrent(previous);
    EXPECT_EQ(info.title, QStringLiteral("clip"));
    ASSERT_EQ(outcome.status, 0) << outcome.snapshot.failureMessage(outcome.status).toStdString();
    EXPECT_EQ(testing::readFile(work_.filePath("done/clip [clip].mp4")),
              testing::readFile(QDir(servers_->htmlFolder()).filePath("clip.mp4")));
}

TEST_F(YTDLPRunOnLoopback, SeparateVideoAndAudioAreMerged) {
    const Outcome outcome = download(command("/dash/show.mpd", VideoDownloadQuality::best));
    ASSERT_EQ(outcome.status, 0) << outcome.snapshot.failureMessage(outcome.status).toStdString();
    // The merge has to be looked up in the collected names, because the snapshot forgets a
    // postprocessor once it is over, as the last check of this test confirms.
    EXPECT_TRUE(outcome.postprocessors.contains("Merger")) << outcome.postprocessors.join(',').toStdString();
    // Two streams are fetched but one path is reported, that of the merged file in "done", not
    // those of the pieces in "work".
    ASSERT_EQ(outcome.snapshot.files.size(), 1);
    EXPECT_TRUE(outcome.snapshot.files[0].startsWith(work_.filePath("done/")));
    EXPECT_EQ(streamKinds(outcome.snapshot.files[0]), (QStringList{"audio", "video"}));
    EXPECT_FALSE(outcome.snapshot.postprocessor);
}

// The source has a picture and AAC sound, so a lone audio stream in an .mp3 file shows that the
// sound was both picked out and converted.
TEST_F(YTDLPRunOnLoopback, AudioIsExtractedAsMP3) {
    const Outcome outcome = download(command("/dash/show.mpd", VideoDownloadQuality::audioMP3));
    ASSERT_EQ(outcome.status, 0) << outcome.snapshot.failureMessage(outcome.status).toStdString();
    EXPECT_TRUE(outcome.postprocessors.contains("ExtractAudio")) << outcome.postprocessors.join(',').toStdString();
    ASSERT_EQ(outcome.snapshot.files.size(), 1);
    EXPECT_TRUE(outcome.snapshot.files[0].endsWith(".mp3"));
    EXPECT_EQ(streamKinds(outcome.snapshot.files[0]), QStringList{"audio"});
}

TEST_F(YTDLPRunOnLoopback, AnInterruptedRunIsContinuedByTheNextOne) {
    // Stopped after the first bytes of the slow copy.
    const Outcome stopped =
        download(command("/slow/large.mp4", VideoDownloadQuality::best), [](DownloadHelperProcess& process,
                                                                           const YTDLPRun& run) {
            const auto progress = run.snapshot().progress;
            // Waiting for a first byte ensures there is something to continue. Progress lines may
            // still arrive while the process is stopping, and isStopping() keeps them from
            // interrupting it again.
            if (progress && progress->downloaded.value_or(0) > 0 && !process.isStopping()) {
                process.interrupt(3);
            }
        });
    EXPECT_NE(stopped.status, 0);
    EXPECT_TRUE(stopped.snapshot.files.isEmpty());
    const QStringList parts = QDir(work_.filePath("work")).entryList({"*.part"}, QDir::Files);
    ASSERT_EQ(parts.size(), 1);
    // Measured before the second run, which uses up the part file.
    const qint64 kept = QFileInfo(work_.filePath("work/" + parts[0])).size();
    EXPECT_GT(kept, 0);

    // The same video (same title and id) from the fast path continues the part file.
    const Outcome continued = download(command("/large.mp4", VideoDownloadQuality::best));
    ASSERT_EQ(continued.status, 0) << continued.snapshot.failureMessage(continued.status).toStdString();
    // yt-dlp is quiet under --print, so the continuation shows in its first progress report.
    ASSERT_TRUE(continued.firstProgress);
    // A continued download counts the kept bytes from its first report on, while a restart would
    // begin near zero. A report without a count becomes 0 and fails, since kept is above 0.
    EXPECT_GE(continued.firstProgress->downloaded.value_or(0), kept);
    ASSERT_EQ(continued.snapshot.files.size(), 1);
    // Equal bytes show that the two parts were joined without a gap or an overlap.
    EXPECT_EQ(testing::readFile(continued.snapshot.files[0]),
              testing::readFile(QDir(servers_->htmlFolder()).filePath("large.mp4")));
}

TEST_F(YTDLPRunOnLoopback, AFailedRunIsWordedFromItsErrorLine) {
    const Outcome outcome = download(command("/missing.mp4", VideoDownloadQuality::best));
    EXPECT_NE(outcome.status, 0);
    EXPECT_TRUE(outcome.snapshot.files.isEmpty());
    const QString message = outcome.snapshot.failureMessage(outcome.status);
    // Just the end is compared, because the words before the HTTP status are yt-dlp's own. The
    // next check makes sure that the "ERROR:" prefix is gone.
    EXPECT_TRUE(message.endsWith(QLatin1String("HTTP Error 404: Not Found"))) << message.toStdString();
    EXPECT_FALSE(message.startsWith(QLatin1String("ERROR"))) << message.toStdString();
}

}  // namespace
}  // namespace brimvale
