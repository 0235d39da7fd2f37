// Video entries of the queue with the real yt-dlp and ffmpeg against nginx, inside a network
// namespace whose only interface is loopback.
#include "downloads/queue/downloads_model.h"

#include "downloads/tools/download_helper_process.h"
#include "testing/support/download_test_servers.h"
#include "testing/support/test_files.h"
#include "testing/support/wait_until.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <chrono>
#include <csignal>

#include <gtest/gtest.h>

namespace brimvale {
namespace {

// The servers and the generated media are shared by the whole suite, because making them with
// ffmpeg is slow. Each test has its own temporary home, so one test's queue and downloads can't be
// seen by another.
class DownloadsVideoOnLoopback : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        servers_ = new testing::DownloadTestServers;
        const QDir html(servers_->htmlFolder());
        // A failed ASSERT returns from this lambda alone, so a failing ffmpeg run is recorded and
        // the next file is still attempted.
        const auto make = [](const QStringList& arguments) {
            ASSERT_EQ(QProcess::execute("ffmpeg", QStringList{"-loglevel", "error", "-y"} + arguments), 0);
        };
        // Still being sent from the slow path (64 KiB/s) when the test quits.
        make({"-f", "lavfi", "-i", "testsrc2=duration=3:size=640x480:rate=25", "-b:v", "1M", "-pix_fmt", "yuv420p",
              html.filePath("stuck.mp4")});
        // ffmpeg writes the manifest and its segments into this folder but doesn't create it.
        html.mkpath("show");
        // Video and audio go into separate adaptation sets, so no single stream holds both and
        // yt-dlp has to merge. A keyframe every 10 frames at 10 frames per second gives one per
        // second, which lets the segments be cut at the requested 1 second.
        make({"-f", "lavfi", "-i", "testsrc=duration=3:size=320x240:rate=10", "-f", "lavfi", "-i",
              "sine=duration=3", "-map", "0:v", "-map", "1:a", "-c:v", "libx264", "-g", "10", "-pix_fmt",
              "yuv420p", "-c:a", "aac", "-f", "dash", "-seg_duration", "1", "-use_template", "1", "-use_timeline",
              "0", "-adaptation_sets", "id=0,streams=v id=1,streams=a", html.filePath("show/show.mpd")});
    }
    static void TearDownTestSuite() {
        delete servers_;
        servers_ = nullptr;
    }

    // Each model is stopped and its jobs are waited for before it is destroyed, so that no
    // download is still running when the temporary home is deleted.
    void TearDown() override {
        for (auto& model : models_) {
            model->stopForQuit();
            const DownloadsModel* raw = model.get();
            EXPECT_TRUE(testing::waitUntil([&] {
                return std::none_of(raw->items().begin(), raw->items().end(),
                                    [&](const DownloadItem& entry) { return raw->hasJob(entry.id); });
            }));
        }
        models_.clear();
    }

    // Every model uses the same store folder and owner, so a second model made in one test loads
    // the queue the first one wrote. The reference stays valid while more models are added, as the
    // vector holds pointers, and ends with models_.clear().
    DownloadsModel& makeModel() {
        DownloadsModel::Dependencies dependencies;
        dependencies.accountsRoot = QDir(home_.path()).filePath("Downloads-store");
        dependencies.owner = QStringLiteral("user-1");
        dependencies.saveDelay = std::chrono::milliseconds(30);
        models_.push_back(std::make_unique<DownloadsModel>(std::move(dependencies)));
        DownloadsModel& model = *models_.back();
        model.setDestination(QUrl::fromLocalFile(destination()));
        return model;
    }

    QString destination() const { return QDir(home_.path()).filePath("Downloads"); }
    // An unknown id gives the status of a default entry instead of throwing, so a wait on it
    // simply runs into its timeout.
    static DownloadStatus statusOf(const DownloadsModel& model, const QUuid& id) {
        return model.item(id).value_or(DownloadItem{}).status;
    }
    static bool waitForStatus(const DownloadsModel& model, const QUuid& id, DownloadStatus status) {
        return testing::waitUntil([&] { return statusOf(model, id) == status; }, std::chrono::seconds(60));
    }

    static testing::DownloadTestServers* servers_;
    // Declared before models_ and therefore destroyed after it, so the folder outlives the models
    // that write into it.
    QTemporaryDir home_;
    std::vector<std::unique_ptr<DownloadsModel>> models_;
};

testing::DownloadTestServers* DownloadsVideoOnLoopback::servers_ = nullptr;

TEST_F(DownloadsVideoOnLoopback, DownloadAsVideoAsksForAFormatAndMergesTheStreams) {
    DownloadsModel& model = makeModel();
    // No tool lookup is injected here, so the model has to find the installed yt-dlp and ffmpeg by
    // itself.
    ASSERT_TRUE(model.tools().ytDLP && model.tools().ffmpeg);
    const QUuid id = model.addLinks(servers_->url("nginx", "/show/show.mpd"))[0];
    model.changeKind(id, DownloadKind::video);
    EXPECT_TRUE(model.item(id)->kindOverridden);
    ASSERT_TRUE(waitForStatus(model, id, DownloadStatus::needsInput));
    ASSERT_TRUE(model.prompt());
    EXPECT_EQ(model.prompt()->entry, id);
    EXPECT_EQ(model.item(id)->kind, DownloadKind::video) << "inspection keeps a kind the user chose";

    model.chooseVideo(id, VideoChoice{VideoDownloadQuality::best, false}, false);
    ASSERT_TRUE(waitForStatus(model, id, DownloadStatus::completed))
        << model.item(id)->failure.value_or(DownloadFailure{}).detail.value_or("").toStdString();
    const DownloadItem done = *model.item(id);
    ASSERT_TRUE(done.outputURL);
    const QFileInfo output(done.outputURL->toLocalFile());
    EXPECT_EQ(output.absolutePath(), destination());
    EXPECT_GT(output.size(), 1000);
    QProcess probe;
    // ffprobe prints one codec type per stream. Both words appear only if the two separate streams
    // ended up in the one delivered file.
    probe.start("ffprobe", {"-v", "error", "-show_entries", "stream=codec_type", "-of", "csv=p=0",
                            output.absoluteFilePath()});
    ASSERT_TRUE(probe.waitForFinished(30000));
    const QString streams = QString::fromUtf8(probe.readAllStandardOutput());
    EXPECT_TRUE(streams.contains("video") && streams.contains("audio")) << streams.toStdString();
}

// A first model is stopped in the middle of a transfer, its stored queue is read from disk, and a
// second model finishes the download.
TEST_F(DownloadsVideoOnLoopback, QuitKillsAYtDlpThatIgnoresTheInterruptAndTheNextStartResumesIt) {
    QUuid id;
    {
        DownloadsModel& model = makeModel();
        id = model.addLinks(servers_->url("nginx", "/slow/stuck.mp4"))[0];
        model.changeKind(id, DownloadKind::video);
        ASSERT_TRUE(waitForStatus(model, id, DownloadStatus::needsInput));
        model.chooseVideo(id, VideoChoice{VideoDownloadQuality::best, false}, false);
        // Received bytes prove that the helper is running and that the transfer has begun, so the
        // stop below hits it halfway.
        ASSERT_TRUE(testing::waitUntil([&] { return model.item(id)->receivedBytes > 0; }, std::chrono::seconds(60)));
        // This shared pointer keeps the process object alive after the job drops its own, so it
        // can still be asked whether it runs.
        const std::shared_ptr<DownloadHelperProcess> process = model.helperProcess(id);
        ASSERT_TRUE(process);
        const pid_t pid = process->processId();
        ASSERT_GT(pid, 0);
        // Stopped, it reacts to no signal but SIGKILL.
        ASSERT_EQ(::kill(pid, SIGSTOP), 0);

        const auto began = std::chrono::steady_clock::now();
        // The call is timed because it has to wait for the helper itself: the process must be gone
        // by the time it returns.
        model.stopForQuit();
        const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
        EXPECT_FALSE(process->isRunning());
        EXPECT_GE(took, 1.5) << "the helper had its grace";
        EXPECT_LT(took, 6.0) << "and no more than the quit's deadline";
        EXPECT_EQ(statusOf(model, id), DownloadStatus::paused);
        ASSERT_TRUE(testing::waitUntil([&] { return !model.hasJob(id); }));
        // Destroying the model here leaves the file on disk as the only source for what follows.
        models_.clear();
    }
    // The written queue shows the entry paused and interrupted.
    const std::vector<DownloadItem> stored =
        DownloadQueueStore(QStringLiteral("user-1"), QDir(home_.path()).filePath("Downloads-store"))
            .loadQueue()
            .items;
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0].status, DownloadStatus::paused);
    EXPECT_TRUE(stored[0].interrupted);

    DownloadsModel& next = makeModel();
    EXPECT_EQ(next.interruptedCount(), 1);
    next.resumeInterrupted();
    ASSERT_TRUE(waitForStatus(next, id, DownloadStatus::completed))
        << next.item(id)->failure.value_or(DownloadFailure{}).detail.value_or("").toStdString();
    // Comparing all bytes with the served file would show a gap or an overlap where the resumed
    // part joins the earlier one.
    EXPECT_EQ(testing::readFile(next.item(id)->outputURL->toLocalFile()),
              testing::readFile(QDir(servers_->htmlFolder()).filePath("stuck.mp4")));
}

}  // namespace
}  // namespace brimvale
