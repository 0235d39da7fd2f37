// Video entries through the queue with a scripted stand-in for yt-dlp: prompts, the job's steps,
// delivery and what hostile output may not do. The real yt-dlp runs in downloads.tools.
#include "downloads/queue/downloads_model.h"

#include "downloads/queue/video_delivery.h"
#include "testing/support/test_files.h"
#include "testing/support/wait_until.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace brimvale {
namespace {

// These are pasted between single quotes in the shell script below, so they must not contain a
// single quote.
const QByteArray kClipInfo = R"({"_type":"video","id":"x1","title":"Clip","duration":2,"height":240})";
const QByteArray kListInfo = R"({"_type":"playlist","id":"l1","title":"Mix","entries":[{},{}]})";

// Each test writes its own yt-dlp script or goes without one, and often starts from a stored
// queue, so that statuses, prompts and delivery can be checked without a network or installed
// tools.
class DownloadsVideoTest : public ::testing::Test {
protected:
    // Scripts may still be running when a test ends, so the jobs are waited for before the models
    // and the temporary home go.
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

    QString storeRoot() const { return QDir(home_.path()).filePath("Downloads-store"); }
    QString destination() const { return QDir(home_.path()).filePath("Downloads"); }

    // A stand-in yt-dlp: answers the information request with `info`; a download runs `body`
    // with $done set to the run's first -P folder.
    QString script(const QString& name, const QByteArray& info, const QByteArray& body) {
        const QString path = QDir(home_.path()).filePath(name);
        // The first loop looks for the information request and answers it at once, so the body
        // runs only for downloads. The second walks the arguments for -P, skips values that begin
        // with "temp:" and keeps the first other one in $done. The owner's execute bit is needed
        // for the file to be started like a program.
        testing::writeFile(path,
                           "#!/bin/sh\n"
                           "for a in \"$@\"; do if [ \"$a\" = --dump-single-json ]; then printf '%s\\n' '" +
                               info +
                               "'; exit 0; fi; done\n"
                               "done=\n"
                               "while [ $# -gt 0 ]; do\n"
                               "  if [ \"$1\" = -P ]; then shift; case \"$1\" in temp:*) ;; *) [ -z \"$done\" ] && "
                               "done=\"$1\" ;; esac; fi\n"
                               "  shift\n"
                               "done\n" +
                               body,
                           QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        return path;
    }

    DownloadsModel& makeModel(DownloadTools tools) {
        DownloadsModel::Dependencies dependencies;
        dependencies.accountsRoot = storeRoot();
        dependencies.owner = QStringLiteral("user-1");
        // The lookup returns a fixed set of tools, so the outcome doesn't depend on what the
        // machine has installed.
        dependencies.locateTools = [tools] { return tools; };
        dependencies.saveDelay = std::chrono::milliseconds(30);
        // A short interval lets snapshots of a running script reach the entry quickly.
        dependencies.videoWatchInterval = std::chrono::milliseconds(20);
        models_.push_back(std::make_unique<DownloadsModel>(std::move(dependencies)));
        DownloadsModel& model = *models_.back();
        model.setDestination(QUrl::fromLocalFile(destination()));
        return model;
    }

    // Video entries waiting for a format, written as a queue the next model loads.
    std::vector<QUuid> storeWaiting(const std::vector<VideoInfo>& infos) {
        // Has to be called before makeModel, because a model made earlier would not have these
        // entries. The ids come back in the order of infos.
        std::vector<DownloadItem> stored;
        std::vector<QUuid> ids;
        const QDateTime base = QDateTime::currentDateTimeUtc();
        for (size_t i = 0; i < infos.size(); ++i) {
            DownloadItem entry;
            entry.id = QUuid::createUuid();
            entry.source = QStringLiteral("https://videos.example/watch?v=%1").arg(i);
            entry.kind = DownloadKind::video;
            entry.name = QStringLiteral("video %1").arg(i);
            entry.destination = QUrl::fromLocalFile(destination());
            entry.status = DownloadStatus::needsInput;
            entry.inspected = true;
            entry.video = infos[i];
            // The creation times are one second apart, so the entries have a definite order even
            // though they are made within the same moment.
            entry.createdAt = base.addSecs(qint64(i));
            stored.push_back(entry);
            ids.push_back(entry.id);
        }
        DownloadQueueStore(QStringLiteral("user-1"), storeRoot()).saveQueue(stored);
        return ids;
    }

    static DownloadStatus statusOf(const DownloadsModel& model, const QUuid& id) {
        return model.item(id).value_or(DownloadItem{}).status;
    }
    static bool waitForStatus(const DownloadsModel& model, const QUuid& id, DownloadStatus status) {
        return testing::waitUntil([&] { return statusOf(model, id) == status; }, std::chrono::seconds(30));
    }
    // A null id stands for no prompt, so it can be compared with an entry's id directly.
    static QUuid shown(const DownloadsModel& model) { return model.prompt() ? model.prompt()->entry : QUuid(); }

    // Destroyed after models_, as it is declared first, so the models never outlive their folder.
    QTemporaryDir home_;
    std::vector<std::unique_ptr<DownloadsModel>> models_;
};

TEST_F(DownloadsVideoTest, PromptsAreShownOneAtATimeInOrder) {
    const std::vector<QUuid> ids = storeWaiting({VideoInfo{}, VideoInfo{}, VideoInfo{}});
    DownloadsModel& model = makeModel({});
    const QUuid a = ids[0], b = ids[1], c = ids[2];
    // Entries loaded in the waiting status don't open a prompt by themselves; the test has to
    // queue each one.
    EXPECT_FALSE(model.prompt());

    model.enqueuePrompt(a);
    model.enqueuePrompt(b);
    model.enqueuePrompt(b);
    EXPECT_EQ(shown(model), a);
    EXPECT_EQ(model.prompt()->id(), "video-" + uuidText(a));
    // The shown entry stays in the pending list, so a and b are both there, and the second request
    // for b added nothing.
    EXPECT_EQ(model.pendingPrompts(), (std::vector<QUuid>{a, b})) << "an id waits once";

    // Reopening c from its row replaces a; finishing c brings a back from the queue.
    model.reopenPrompt(c);
    EXPECT_EQ(shown(model), c);
    model.dismissPrompt();
    // The prompt for a was only displaced, not dropped, so it returns as soon as c is dismissed.
    EXPECT_EQ(shown(model), a);
    EXPECT_EQ(statusOf(model, c), DownloadStatus::needsInput) << "dismissing keeps the entry waiting";

    // A cancelled entry's prompt is withdrawn and the next one comes up.
    model.cancel(a);
    EXPECT_EQ(shown(model), b);
    // Finishing an entry that is not shown only takes it out of the queue.
    model.enqueuePrompt(c);
    // c was queued behind b, so taking it out must leave the shown prompt untouched.
    model.finishPrompt(c);
    EXPECT_EQ(shown(model), b);
    EXPECT_EQ(model.pendingPrompts(), std::vector<QUuid>{b});
    model.remove(b);
    // b was the last pending entry, and removing it clears both the prompt and the list.
    EXPECT_FALSE(model.prompt());
    EXPECT_TRUE(model.pendingPrompts().empty());
}

// The choice is made on the first entry and applied to all three. The quality is shared, but the
// playlist scope comes from each entry's own information.
TEST_F(DownloadsVideoTest, AChoiceAppliedToWaitingEntriesKeepsEachOnesPlaylistScope) {
    VideoInfo list;
    list.isPlaylist = true;
    const std::vector<QUuid> ids = storeWaiting({VideoInfo{}, list, VideoInfo{}});
    // yt-dlp is missing, so the queued entries fail at once instead of running.
    DownloadsModel& model = makeModel({});
    for (const QUuid& id : ids) {
        model.enqueuePrompt(id);
    }
    EXPECT_EQ(model.waitingVideoCount(), 3);
    // The last argument asks for the choice to be applied to the other waiting entries too.
    model.chooseVideo(ids[0], VideoChoice{VideoDownloadQuality::audioMP3, false}, true);
    EXPECT_FALSE(model.prompt());
    EXPECT_EQ(model.settings().videoQuality, VideoDownloadQuality::audioMP3);
    // A second store reads the settings from disk straight after the choice, with no wait between,
    // so they must have been written at once and not after the save delay.
    EXPECT_EQ(DownloadQueueStore(QStringLiteral("user-1"), storeRoot()).loadSettings().settings.videoQuality,
              VideoDownloadQuality::audioMP3);
    // Only the middle entry is a playlist. It gets the whole list although the choice itself says
    // false.
    const bool playlists[] = {false, true, false};
    for (size_t i = 0; i < ids.size(); ++i) {
        const DownloadItem entry = *model.item(ids[i]);
        ASSERT_TRUE(entry.videoChoice) << i;
        EXPECT_EQ(entry.videoChoice->quality, VideoDownloadQuality::audioMP3) << i;
        EXPECT_EQ(entry.videoChoice->wholePlaylist, playlists[i]) << i;
        // Failing at the tool check proves that every entry was really queued and not just given a
        // choice.
        ASSERT_TRUE(waitForStatus(model, ids[i], DownloadStatus::failed)) << i;
        EXPECT_EQ(model.item(ids[i])->failure->missingTool, DownloadHelperTool::ytDLP);
    }
}

// The first case has no yt-dlp. The second has one but asks for MP3 without ffmpeg, so the job
// ends before /bin/true would ever be run for the download.
TEST_F(DownloadsVideoTest, MissingToolsFailBeforeAnyFolderIsMade) {
    const struct {
        DownloadTools tools;
        VideoDownloadQuality quality;
        DownloadHelperTool missing;
    } cases[] = {
        {{}, VideoDownloadQuality::best, DownloadHelperTool::ytDLP},
        {{QStringLiteral("/bin/true"), std::nullopt, std::nullopt}, VideoDownloadQuality::audioMP3,
         DownloadHelperTool::ffmpeg},
    };
    for (const auto& c : cases) {
        const std::vector<QUuid> ids = storeWaiting({VideoInfo{}});
        DownloadsModel& model = makeModel(c.tools);
        model.chooseVideo(ids[0], VideoChoice{c.quality, false}, false);
        ASSERT_TRUE(waitForStatus(model, ids[0], DownloadStatus::failed));
        EXPECT_EQ(model.item(ids[0])->failure->missingTool, c.missing);
        // The check is on the work folder of this very entry, as its name contains the id.
        EXPECT_FALSE(QFileInfo::exists(QDir(destination()).filePath(".Brimvale-" + uuidText(ids[0]))));
        // The old model has to go before the next round stores a new queue under the same owner
        // and folder.
        model.stopForQuit();
        models_.clear();
    }
}

// The whole path of a link: it is recognised as a video, read, asked about, downloaded and moved,
// and its work folder is removed.
TEST_F(DownloadsVideoTest, AVideoLinkIsReadAskedForAndDownloadedIntoTheDestination) {
    // The script reports 50 of 100 bytes, names a post-processor on standard error without a
    // closing newline, and writes the file before announcing it, because a file line for something
    // that doesn't exist could not be delivered.
    const QString tool = script("yt-dlp", kClipInfo,
                                "printf 'BVPROG downloading|50|100|NA|10|5|NA|NA\\n'\n"
                                "printf 'BVPOST started|Merger' >&2\n"
                                "printf 'made' > \"$done/Clip [x1].mp4\"\n"
                                "printf 'BVFILE %s\\n' \"$done/Clip [x1].mp4\"\n");
    DownloadsModel& model = makeModel({tool, std::nullopt, std::nullopt});
    const std::vector<QUuid> added = model.addLinks("https://www.youtube.com/watch?v=x1");
    ASSERT_EQ(added.size(), 1u);
    const QUuid id = added[0];
    // The kind is set from the link alone here, without a call to changeKind.
    EXPECT_EQ(model.item(id)->kind, DownloadKind::video);
    ASSERT_TRUE(waitForStatus(model, id, DownloadStatus::needsInput));
    // The title from the information replaces the name the entry had before.
    EXPECT_EQ(model.item(id)->name, QStringLiteral("Clip"));
    EXPECT_EQ(shown(model), id);

    std::vector<DownloadStatus> seen;
    // The script ends so quickly that polling could miss the downloading status. Listening to the
    // signal records every change, and repeats of the same status are folded into one.
    QObject::connect(&model, &DownloadsModel::itemsChanged, &model, [&] {
        const DownloadStatus now = statusOf(model, id);
        if (seen.empty() || seen.back() != now) {
            seen.push_back(now);
        }
    });
    model.chooseVideo(id, VideoChoice{VideoDownloadQuality::best, false}, false);
    ASSERT_TRUE(waitForStatus(model, id, DownloadStatus::completed));
    const DownloadItem done = *model.item(id);
    const QString delivered = QDir(destination()).filePath("Clip [x1].mp4");
    ASSERT_TRUE(done.outputURL);
    EXPECT_EQ(done.outputURL->toLocalFile(), delivered);
    EXPECT_EQ(testing::readFile(delivered), QByteArray("made"));
    // The folder is removed in the background after the entry is already completed, so this needs
    // a wait.
    EXPECT_TRUE(testing::waitUntil(
        [&] { return !QFileInfo::exists(QDir(destination()).filePath(".Brimvale-" + uuidText(id))); }))
        << "the work folder goes after a successful run";
    EXPECT_NE(std::find(seen.begin(), seen.end(), DownloadStatus::downloading), seen.end());
    // A finished run must take its process out of the map, or the entry would look as if it were
    // still running.
    EXPECT_FALSE(model.hasHelperProcess(id));
}

// File lines come from a program's output and can name anything. Only what really lies in the
// run's done folder may be moved.
TEST_F(DownloadsVideoTest, ForgedFileLinesMoveNothing) {
    const QString victim = QDir(home_.path()).filePath("precious.txt");
    const QString other = QDir(home_.path()).filePath("other.txt");
    testing::writeFile(victim, "keep");
    testing::writeFile(other, "keep too");
    // Three attempts in one run: a file line on standard output, another on standard error, and a
    // symbolic link inside the done folder that points outside it.
    const QString tool = script("yt-dlp", kClipInfo,
                                ("printf 'BVFILE %s\\n' '" + victim + "'\n" + "printf 'BVFILE %s\\n' '" + other +
                                 "' >&2\n" + "ln -s '" + victim + "' \"$done/link.txt\"\n")
                                    .toUtf8());
    const std::vector<QUuid> ids = storeWaiting({VideoInfo{}});
    DownloadsModel& model = makeModel({tool, std::nullopt, std::nullopt});
    model.chooseVideo(ids[0], VideoChoice{}, false);
    // The script exits with 0, so the run counts as successful even though nothing was delivered,
    // and the entry has no output.
    ASSERT_TRUE(waitForStatus(model, ids[0], DownloadStatus::completed));
    EXPECT_EQ(testing::readFile(victim), QByteArray("keep"));
    EXPECT_EQ(testing::readFile(other), QByteArray("keep too"));
    EXPECT_FALSE(model.item(ids[0])->outputURL);
    // Hidden and system entries are listed as well, so that a moved link or a dot file would show
    // up. The work folder doesn't count, since only files are listed.
    EXPECT_EQ(QDir(destination()).entryList(QDir::Files | QDir::Hidden | QDir::System), QStringList{})
        << "neither the files nor a link to one were delivered";
}

TEST_F(DownloadsVideoTest, AFailedRunNamesItsExitStatusAndKeepsTheWorkFolder) {
    // The script prints a warning but no error, so the failure text has to fall back to the exit
    // status.
    const QString tool = script("yt-dlp", kClipInfo, "echo 'WARNING: slow server' >&2\nexit 3\n");
    const std::vector<QUuid> ids = storeWaiting({VideoInfo{}});
    DownloadsModel& model = makeModel({tool, std::nullopt, std::nullopt});
    model.chooseVideo(ids[0], VideoChoice{}, false);
    ASSERT_TRUE(waitForStatus(model, ids[0], DownloadStatus::failed));
    const DownloadFailure failure = *model.item(ids[0])->failure;
    EXPECT_EQ(failure.detail, QStringLiteral("yt-dlp exited with status 3."));
    // The done folder survives the failure, which is what lets a retry go on from the data already
    // there.
    EXPECT_TRUE(QFileInfo(QDir(destination()).filePath(".Brimvale-" + uuidText(ids[0]) + "/done")).isDir());
    // Removing the entry discards the partial data, the work folder with it.
    model.remove(ids[0]);
    EXPECT_TRUE(testing::waitUntil([&] {
        return !QFileInfo::exists(QDir(destination()).filePath(".Brimvale-" + uuidText(ids[0])));
    }));
}

// Covers the texts shown during a run, first from a real script line and then from snapshots
// passed in directly.
TEST_F(DownloadsVideoTest, PostProcessingShowsItsLabelAndPlaylistsTheirPosition) {
    // The progress line ends with playlist index 3 and count 12. The exec replaces the shell with
    // sleep, so the process the model stops is the sleeping one and no child is left behind.
    const QString tool = script("yt-dlp", kListInfo,
                                "printf 'BVPROG downloading|10|100|NA|10|9|3|12\\n'\n"
                                "exec sleep 30\n");
    const std::vector<QUuid> ids = storeWaiting({VideoInfo{}});
    DownloadsModel& model = makeModel({tool, std::nullopt, std::nullopt});
    model.chooseVideo(ids[0], VideoChoice{VideoDownloadQuality::best, true}, false);
    // The detail text appears only after a timer tick has copied the first progress line, so the
    // test waits for it.
    ASSERT_TRUE(testing::waitUntil([&] { return model.live().value(ids[0]).detail.has_value(); }));
    EXPECT_EQ(model.live().value(ids[0]).detail, QStringLiteral("Video 3 of 12"));
    EXPECT_EQ(model.item(ids[0])->receivedBytes, 10);

    const struct {
        const char* name;
        const char* label;
    } labels[] = {
        {"Merger", "Merging video and audio…"},   {"ExtractAudio", "Converting audio…"},
        {"MoveFiles", "Finishing…"},               {"VideoConvertor", "Converting video…"},
        {"FixupM3u8", "Fixing up the file…"},      {"MyMerger", "Processing…"},
    };
    // The script is still alive and its timer would put the progress text back, but no event is
    // handled between applying a snapshot and checking it.
    for (const auto& c : labels) {
        YTDLPRun::Snapshot snapshot;
        snapshot.postprocessor = QString::fromUtf8(c.name);
        model.applyVideoSnapshot(snapshot, ids[0]);
        EXPECT_EQ(statusOf(model, ids[0]), DownloadStatus::processing) << c.name;
        EXPECT_EQ(model.live().value(ids[0]).detail, QString::fromUtf8(c.label)) << c.name;
        // The progress line had set a speed of 10, so an empty value shows that it was cleared and
        // not just never set.
        EXPECT_FALSE(model.live().value(ids[0]).speed) << c.name;
    }
    // A paused entry ignores later snapshots.
    model.pause(ids[0]);
    YTDLPRun::Snapshot late;
    late.progress = YTDLPProgress{QStringLiteral("downloading"), 99, 100, 1.0, 1.0, {}, {}};
    model.applyVideoSnapshot(late, ids[0]);
    // The snapshot carries progress and would have set the status back to downloading if the
    // entry's own status weren't checked first.
    EXPECT_EQ(statusOf(model, ids[0]), DownloadStatus::paused);
    EXPECT_TRUE(testing::waitUntil([&] { return !model.hasHelperProcess(ids[0]); }));
}

// Calls the delivery code directly on a prepared folder, without a model or a script.
TEST(VideoFilesTest, DeliveryKeepsPlaylistFoldersAndStepsAroundFilesInTheWay) {
    QTemporaryDir dir;
    const QDir root(dir.path());
    const QString done = root.filePath("work/done");
    const QString destination = root.filePath("dest");
    root.mkpath("work/done/Clips");
    root.mkpath("dest");
    // A plain file has the name of the playlist's folder, so that folder can't be created under
    // its own name.
    testing::writeFile(destination + "/Clips", "a file in the way");
    testing::writeFile(done + "/Clips/001 - a.mp4", "a");
    testing::writeFile(done + "/Clips/002 - b.mp4", "b");
    testing::writeFile(done + "/.DS_Store", "x");
    testing::writeFile(destination + "/single.mp4", "older");
    testing::writeFile(done + "/single.mp4", "newer");

    // One file is reported twice and the other two not at all. The reported one comes first and
    // only once, the rest are found by looking through the done folder, and .DS_Store is left out.
    const VideoDelivery delivery =
        VideoFiles::deliver({done + "/Clips/002 - b.mp4", done + "/Clips/002 - b.mp4"}, done, destination);
    EXPECT_FALSE(delivery.failure);
    // Both clips land in the same "Clips (1)", so the replacement folder is chosen once per
    // playlist folder and not once per file.
    EXPECT_EQ(delivery.delivered,
              (QStringList{destination + "/Clips (1)/002 - b.mp4", destination + "/Clips (1)/001 - a.mp4",
                           destination + "/single (1).mp4"}));
    // The existing file keeps its name and content; the new one becomes "single (1).mp4".
    EXPECT_EQ(testing::readFile(destination + "/single.mp4"), QByteArray("older"));

    // A folder name with every candidate taken by a file.
    testing::writeFile(destination + "/Full", "");
    // With "Full" itself, the numbers 1 to 999 make 1000 taken names, so the search has to give up
    // instead of going on without end.
    for (int i = 1; i < 1000; ++i) {
        testing::writeFile(QStringLiteral("%1/Full (%2)").arg(destination).arg(i), "");
    }
    try {
        VideoFiles::obtainFolder("Full", destination);
        ADD_FAILURE() << "no folder expected";
    } catch (const DownloadError& error) {
        EXPECT_EQ(error.failure().detail, "No free folder name in " + destination);
    }
    // A folder that already exists is used again. Only a file in the way leads to a new number, so
    // this doesn't become "Clips (1) (1)".
    EXPECT_EQ(VideoFiles::obtainFolder("Clips (1)", destination), destination + "/Clips (1)");
}

}  // namespace
}  // namespace brimvale
