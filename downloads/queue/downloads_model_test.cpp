/*
 * Runs DownloadsModel through whole downloads against test servers and checks the entries, files
 * and signals that result. Each test gets its model from makeModel, acts on it, and then waits
 * with waitUntil or waitForStatus, because jobs finish later than the calls that start or stop
 * them. Models of one test share a temporary home folder, so a second model with the same owner
 * reads what the first stored. Handlers are connected through context_, which TearDown disconnects
 * before it stops the models and waits for their jobs.
 */
#include "downloads/queue/downloads_model.h"

#include "core/launch.h"
#include "downloads/http/http_resume_state.h"
#include "testing/support/download_test_servers.h"
#include "testing/support/test_files.h"
#include "testing/support/wait_until.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QPointer>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace brimvale {
namespace {

// Fixture that owns the models, their home folder and the connection context. The servers belong
// to the whole suite, whereas the other members are created anew for each test.
class DownloadsModelTest : public ::testing::Test {
protected:
    // The servers start once and are shared by the suite, so files a test puts into htmlFolder()
    // remain there for later tests. Each test therefore serves files under names of its own, such
    // as memory.bin or pasted.bin.
    static void SetUpTestSuite() { servers_ = std::make_unique<testing::DownloadTestServers>(); }
    static void TearDownTestSuite() { servers_.reset(); }

    void TearDown() override {
        // The handlers capture locals of the test body by reference, and those are gone by now.
        // Stopping a model changes the status of its running entries, so a handler still connected
        // at that point would write to dead variables.
        QObject::disconnect(&context_, nullptr, nullptr, nullptr);
        for (auto& model : models_) {
            QObject::disconnect(model.get(), nullptr, &context_, nullptr);
        }
        // No job may outlive its test: every model is stopped and its jobs waited for.
        for (auto& model : models_) {
            model->stopForQuit();
            const DownloadsModel* raw = model.get();
            // EXPECT rather than ASSERT: a model whose jobs do not end in time is reported, but
            // the loop goes on to stop the remaining models and the list is still cleared.
            EXPECT_TRUE(testing::waitUntil([&] {
                return std::none_of(raw->items().begin(), raw->items().end(),
                                    [&](const DownloadItem& entry) { return raw->hasJob(entry.id); });
            }));
        }
        models_.clear();
    }

    // Builds a model over this test's home folder; std::nullopt as owner means signed out. The
    // reference stays valid until models_ is cleared. The destination is set before the model is
    // returned, so that settings change is over before a test connects its counters.
    DownloadsModel& makeModel(std::optional<QString> owner = QStringLiteral("user-1")) {
        DownloadsModel::Dependencies dependencies;
        dependencies.accountsRoot = QDir(home_.path()).filePath("Downloads-store");
        dependencies.owner = std::move(owner);
        // Returns an empty set of tools, so aria2c counts as missing. The torrent tests rely on
        // this: their entries end as failed with missingTool set, without starting a program.
        dependencies.locateTools = [] { return DownloadTools{}; };
        // Short delays keep the tests quick: a scheduled queue save follows after 30 ms, and
        // repeated attempts of the engine wait next to nothing.
        dependencies.saveDelay = std::chrono::milliseconds(30);
        dependencies.engine.retryBaseDelay = 0.01;
        dependencies.engine.maxRetryDelay = 0.02;
        models_.push_back(std::make_unique<DownloadsModel>(std::move(dependencies)));
        DownloadsModel& model = *models_.back();
        model.setDestination(QUrl::fromLocalFile(destination()));
        return model;
    }

    // Starts an account switch; the flag turns true when it has returned.
    static std::shared_ptr<bool> startSwitch(DownloadsModel& model, std::optional<QString> owner) {
        auto done = std::make_shared<bool>(false);
        // The lambda has no captures and takes everything as parameters. Parameters are copied
        // into the coroutine's frame, while captures would live in the temporary closure and be
        // gone once the coroutine resumes after its first suspension.
        launch(
            [](QPointer<DownloadsModel> target, std::optional<QString> next,
               std::shared_ptr<bool> flag) -> QCoro::Task<> {
                // The flag is set only after the switch has returned normally. If it throws, the
                // flag stays false and the waiting test fails by timeout, as the error handler
                // below is empty.
                co_await target->switchAccount(std::move(next));
                *flag = true;
            }(&model, std::move(owner), done),
            [](std::exception_ptr) {});
        // The flag is shared between the caller and the coroutine, so it stays valid whichever of
        // them finishes first.
        return done;
    }

    // Starts a switch and waits for it to return. The result is false if that does not happen in
    // time, so callers wrap it in ASSERT_TRUE.
    static bool switchTo(DownloadsModel& model, std::optional<QString> owner) {
        const auto done = startSwitch(model, std::move(owner));
        return testing::waitUntil([&] { return *done; });
    }

    QString destination() const { return QDir(home_.path()).filePath("Downloads"); }

    // An unknown identifier gives the status of a default DownloadItem instead of an error. A test
    // that must tell whether an entry exists asks model.item(id) directly.
    static DownloadStatus statusOf(const DownloadsModel& model, const QUuid& id) {
        return model.item(id).value_or(DownloadItem{}).status;
    }

    // Waits until the entry has exactly this status. It suits statuses an entry stays in, such as
    // completed, failed or paused; one that is passed through quickly could be over before it is
    // looked at.
    bool waitForStatus(const DownloadsModel& model, const QUuid& id, DownloadStatus status,
                       std::chrono::milliseconds timeout = std::chrono::seconds(30)) {
        return testing::waitUntil([&] { return statusOf(model, id) == status; }, timeout);
    }

    static std::unique_ptr<testing::DownloadTestServers> servers_;
    // Declared before models_, so that the folder is destroyed after the models that use it.
    QTemporaryDir home_;
    // Connections of a test end with it, before its models are stopped.
    QObject context_;
    // Held by pointer, so a reference from makeModel survives when the vector grows.
    std::vector<std::unique_ptr<DownloadsModel>> models_;
};

std::unique_ptr<testing::DownloadTestServers> DownloadsModelTest::servers_;

// Pins the ranges: 1 to 8 for concurrent downloads and 1 to 16 for connections, with values
// outside moved to the nearer end.
TEST_F(DownloadsModelTest, SettingsAreClampedAndWrittenOnlyWhenChanged) {
    DownloadsModel& model = makeModel();
    int changes = 0;
    QObject::connect(&model, &DownloadsModel::settingsChanged, &context_, [&] { ++changes; });
    // The rows build on each other, since each one also expects the other setting as the rows
    // before left it. Concurrency goes 0 to 1, then 20 to 8; connections start at 6, then go -3 to
    // 1 and 40 to 16; at last concurrency goes -1 to 1. Reordering the rows breaks the expected
    // pairs.
    const struct {
        std::function<void()> change;
        int maxConcurrent;
        int connections;
    } cases[] = {
        {[&] { model.setMaxConcurrent(0); }, 1, 6},   {[&] { model.setMaxConcurrent(20); }, 8, 6},
        {[&] { model.setConnections(-3); }, 8, 1},    {[&] { model.setConnections(40); }, 8, 16},
        {[&] { model.setMaxConcurrent(-1); }, 1, 16},
    };
    for (const auto& c : cases) {
        c.change();
        EXPECT_EQ(model.settings().maxConcurrent, c.maxConcurrent);
        EXPECT_EQ(model.settings().connections, c.connections);
    }
    // Every row changes the stored value, so five calls give five signals.
    EXPECT_EQ(changes, 5);
    const QString file = QDir(model.store().root()).filePath("settings.json");
    // Read without waiting: settings are on disk as soon as the setter returns, unlike the queue,
    // whose save is delayed.
    const QByteArray written = testing::readFile(file);
    EXPECT_EQ(DownloadSettings::fromJson(written), model.settings());

    // An equal value changes nothing, so nothing is written.
    QFile::remove(file);
    // 16 is what the clamped 40 left behind. With the file deleted just before, a needless write
    // would show as the file being back.
    model.setConnections(16);
    model.setStopSeeding(model.settings().stopSeeding);
    EXPECT_EQ(changes, 5);
    EXPECT_FALSE(QFileInfo::exists(file));
}

// The 50 requests all come before the event loop runs again, so they must fold into a single save
// after the delay.
TEST_F(DownloadsModelTest, ABurstOfChangesGivesOneWrite) {
    DownloadsModel& model = makeModel();
    int saves = 0;
    QObject::connect(&model, &DownloadsModel::queueSaved, &context_, [&] { ++saves; });
    for (int i = 0; i < 50; ++i) {
        model.scheduleSave();
    }
    ASSERT_TRUE(testing::waitUntil([&] { return saves >= 1; }));
    // Lets events that are already pending run, so that a second save waiting among them would be
    // counted before the exact comparison.
    QCoreApplication::processEvents();
    EXPECT_EQ(saves, 1);
    EXPECT_TRUE(QFileInfo::exists(QDir(model.store().root()).filePath("queue.json")));
}

// Without an owner the model still downloads to the destination folder, but writes neither queue
// nor settings.
TEST_F(DownloadsModelTest, SignedOutKeepsEverythingInMemory) {
    DownloadsModel& model = makeModel(std::nullopt);
    EXPECT_FALSE(model.persists());
    // The store still has a root, the folder name derived from an empty owner. That gives the
    // checks below a definite place in which no file may appear.
    EXPECT_TRUE(model.store().root().endsWith(downloadsFolderName(QString())));
    int saves = 0;
    QObject::connect(&model, &DownloadsModel::queueSaved, &context_, [&] { ++saves; });
    testing::writeFile(QDir(servers_->htmlFolder()).filePath("memory.bin"), "abc");
    const std::vector<QUuid> added = model.addLinks(servers_->url("nginx", "/memory.bin"));
    ASSERT_EQ(added.size(), 1u);
    ASSERT_TRUE(waitForStatus(model, added[0], DownloadStatus::completed));
    // With an owner this call would write settings.json at once, so the missing file further down
    // shows that the signed-out case skips it.
    model.setMaxConcurrent(5);
    QCoreApplication::processEvents();
    EXPECT_EQ(saves, 0);
    EXPECT_FALSE(QFileInfo::exists(QDir(model.store().root()).filePath("queue.json")));
    EXPECT_FALSE(QFileInfo::exists(QDir(model.store().root()).filePath("settings.json")));
}

// Follows one plain download from pasted text to the finished file, including the status steps
// between and what is cleaned up at the end.
TEST_F(DownloadsModelTest, APastedLinkIsProbedDownloadedAndCompleted) {
    DownloadsModel& model = makeModel();
    // The body is 3145733 bytes, five more than 3 MiB, so its size is no round multiple and a lost
    // or doubled tail would show in the comparison.
    const QByteArray content = testing::DownloadTestServers::generatedBody(3 * 1024 * 1024 + 5);
    testing::writeFile(QDir(servers_->htmlFolder()).filePath("pasted.bin"), content);

    std::vector<DownloadStatus> seen;
    QObject::connect(&model, &DownloadsModel::itemsChanged, &context_, [&] {
        // Records a status only when it differs from the last one seen, as itemsChanged can come
        // many times within one status. The front entry is the right one because the queue holds
        // just this download.
        if (!model.items().empty() && (seen.empty() || seen.back() != model.items().front().status)) {
            seen.push_back(model.items().front().status);
        }
    });
    // The address stands between ordinary words, so the link has to be picked out of the text and
    // must not take "please" with it.
    const std::vector<QUuid> added =
        model.addLinks("see " + servers_->url("nginx", "/pasted.bin") + " please");
    ASSERT_EQ(added.size(), 1u);
    ASSERT_TRUE(waitForStatus(model, added[0], DownloadStatus::completed));
    const DownloadItem done = *model.item(added[0]);
    EXPECT_EQ(done.name, QStringLiteral("pasted.bin"));
    EXPECT_EQ(done.receivedBytes, content.size());
    EXPECT_EQ(done.totalBytes, content.size());
    EXPECT_FALSE(done.partURL);
    EXPECT_TRUE(done.finishedAt);
    ASSERT_TRUE(done.outputURL);
    EXPECT_EQ(done.outputURL->toLocalFile(), QDir(destination()).filePath("pasted.bin"));
    EXPECT_EQ(testing::readFile(done.outputURL->toLocalFile()), content);
    // The finished file carries its source address in an extended attribute, so the home folder's
    // file system has to support user attributes for this check to pass.
    EXPECT_EQ(testing::extendedAttribute(done.outputURL->toLocalFile(), "user.xdg.origin.url"),
              servers_->url("nginx", "/pasted.bin").toUtf8());
    // A lower bound, not an exact count: the first three statuses and the last are fixed, while
    // others may come between downloading and completed.
    ASSERT_GE(seen.size(), 4u);
    EXPECT_EQ(seen[0], DownloadStatus::probing);
    EXPECT_EQ(seen[1], DownloadStatus::queued);
    EXPECT_EQ(seen[2], DownloadStatus::downloading);
    EXPECT_EQ(seen.back(), DownloadStatus::completed);
    // Completion drops both the live progress entry and the resume record; a record left behind
    // would describe a part file that no longer exists.
    EXPECT_FALSE(model.live().contains(added[0]));
    EXPECT_FALSE(QFileInfo::exists(model.store().resumePath(added[0])));
}

// A finished entry shows the file as it landed: the name it was placed under when its own was
// taken, and the size it has on disk, also for a body whose size was never announced (its last
// progress report arrives after the entry is done).
TEST_F(DownloadsModelTest, AFinishedEntryShowsTheFileAsItLanded) {
    DownloadsModel& model = makeModel();
    const QByteArray known = testing::DownloadTestServers::generatedBody(2 * 1024 * 1024 + 3);
    testing::writeFile(QDir(servers_->htmlFolder()).filePath("taken.bin"), known);
    // The blocking file is written into the destination before a download could have created that
    // folder.
    QDir().mkpath(destination());
    // The number goes before the suffix, as in "taken (1).bin", and at the end when there is no
    // suffix, as in "31457283 (1)". The second body is 31457283 bytes, 30 MiB and 3 bytes, and is
    // sent without a size.
    const struct {
        QString address;
        QString placed;
        qsizetype size;
    } cases[] = {
        {servers_->url("nginx", "/taken.bin"), "taken (1).bin", known.size()},
        {servers_->url("fault", "/unsized/31457283"), "31457283 (1)", 31457283},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.address.toStdString());
        const QString requested = QUrl(c.address).fileName();
        // Takes the name the download would get, which is the last part of the address path. The
        // same file is read again at the end of the loop to show that it was not overwritten.
        testing::writeFile(QDir(destination()).filePath(requested), "someone else's");
        const std::vector<QUuid> added = model.addLinks(c.address);
        ASSERT_EQ(added.size(), 1u);
        ASSERT_TRUE(waitForStatus(model, added[0], DownloadStatus::completed));
        const DownloadItem done = *model.item(added[0]);
        ASSERT_TRUE(done.outputURL);
        EXPECT_EQ(done.outputURL->toLocalFile(), QDir(destination()).filePath(c.placed));
        EXPECT_EQ(done.name, c.placed);
        EXPECT_EQ(QFileInfo(done.outputURL->toLocalFile()).size(), c.size);
        EXPECT_EQ(done.receivedBytes, c.size);
        // For the body without an announced size the total can only come from what arrived, so it
        // must end up equal to the received bytes.
        EXPECT_EQ(done.totalBytes, c.size);
        EXPECT_EQ(testing::readFile(QDir(destination()).filePath(requested)), QByteArray("someone else's"));
    }
}

TEST_F(DownloadsModelTest, TextWithoutLinksShowsTheNotice) {
    DownloadsModel& model = makeModel();
    EXPECT_TRUE(model.addLinks("nothing to fetch here").empty());
    EXPECT_EQ(model.notice(),
              QStringLiteral("No links found. Paste web addresses or magnet links, one per line."));
    EXPECT_TRUE(model.items().empty());
}

// Covers the three outcomes for a local file: accepted and copied into the store, listed as failed
// because it is too large, or skipped because it is no torrent.
TEST_F(DownloadsModelTest, LocalTorrentFilesAreKeptInTheStoreUpToTheirLimit) {
    DownloadsModel& model = makeModel();
    const QDir folder(home_.path());
    // Makes a file of the wanted length with a few bytes of content at its start. It uses EXPECT
    // because ASSERT cannot be used in a function that returns a value.
    const auto sized = [&](const QString& name, qint64 size) {
        QFile file(folder.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("d4:infoe");
        EXPECT_TRUE(file.resize(size));  // sparse: the test costs no disk
        return file.fileName();
    };
    // 33554432 bytes is 32 MiB, the largest size still accepted, so the limit itself is inclusive.
    // The 40 MiB file lies above it, and its upper-case suffix must still be recognised as a
    // torrent.
    const QString limit = sized("limit.torrent", 33554432);
    const QString over = sized("over.TORRENT", 40 * 1024 * 1024);
    const QString other = sized("notes.pdf", 100);
    const std::vector<QUuid> added = model.addTorrentFiles({other, limit, over});
    // Three files give two identifiers, as the PDF gets no entry: added[0] is limit.torrent and
    // added[1] is over.TORRENT. The identifiers come back at once, the entries may appear later,
    // hence the wait that follows.
    ASSERT_EQ(added.size(), 2u);
    ASSERT_TRUE(testing::waitUntil([&] { return model.items().size() == 2; }));

    // No aria2c is located here: the accepted one is queued, then fails naming the missing tool.
    ASSERT_TRUE(waitForStatus(model, added[0], DownloadStatus::failed));
    const DownloadItem accepted = *model.item(added[0]);
    EXPECT_EQ(accepted.name, QStringLiteral("limit"));
    EXPECT_EQ(accepted.kind, DownloadKind::torrent);
    ASSERT_TRUE(accepted.torrent && accepted.torrent->torrentFile);
    // The entry points to the store's copy under its own identifier, not to the file the user
    // picked, so it does not depend on that file staying in place.
    EXPECT_EQ(*accepted.torrent->torrentFile, model.store().torrentPath(added[0]));
    EXPECT_EQ(QFileInfo(*accepted.torrent->torrentFile).size(), 33554432);
    ASSERT_TRUE(accepted.failure);
    EXPECT_EQ(accepted.failure->missingTool, DownloadHelperTool::aria2c);

    const DownloadItem refused = *model.item(added[1]);
    EXPECT_EQ(refused.status, DownloadStatus::failed);
    // A refused file leaves no torrent data in the entry and no copy in the store, only the
    // failure with its message and detail.
    EXPECT_FALSE(refused.torrent);
    ASSERT_TRUE(refused.failure);
    EXPECT_EQ(refused.failure->message, QStringLiteral("The file could not be saved."));
    EXPECT_EQ(refused.failure->detail, QStringLiteral("The torrent file is too large."));
    EXPECT_FALSE(QFile::exists(model.store().torrentPath(added[1])));
    // Created in the order of the list given, the skipped PDF counting for its place.
    EXPECT_LT(accepted.createdAt, refused.createdAt);

    // A retry queues the refused one again; here it stops at the missing aria2c.
    model.retry(added[1]);
    ASSERT_TRUE(testing::waitUntil([&] { return model.item(added[1])->status == DownloadStatus::failed; }));
    EXPECT_EQ(model.item(added[1])->failure->missingTool, DownloadHelperTool::aria2c);

    // A text holding a torrent file's path and an address adds both.
    EXPECT_EQ(model
                  .addLinks(limit +
                            QStringLiteral("\nmagnet:?xt=urn:btih:0123456789abcdef0123456789abcdef01234567"))
                  .size(),
              2u);
    EXPECT_FALSE(model.notice());
}

// Checks that the limit on running downloads is both kept and reached, and that probing is bounded
// separately.
TEST_F(DownloadsModelTest, TheDriverKeepsToItsLimitsOldestFirst) {
    DownloadsModel& model = makeModel();
    model.setMaxConcurrent(2);
    model.setConnections(1);
    int mostRunning = 0;
    int mostInspecting = 0;
    std::vector<QUuid> startOrder;
    QObject::connect(&model, &DownloadsModel::itemsChanged, &context_, [&] {
        int running = 0;
        int inspecting = 0;
        for (const DownloadItem& entry : model.items()) {
            running += entry.status == DownloadStatus::downloading ? 1 : 0;
            // A probing entry without a job is still waiting for its turn, so only those with a
            // job count as being inspected.
            inspecting += entry.status == DownloadStatus::probing && model.hasJob(entry.id) ? 1 : 0;
            if (entry.status == DownloadStatus::downloading &&
                std::find(startOrder.begin(), startOrder.end(), entry.id) == startOrder.end()) {
                startOrder.push_back(entry.id);
            }
        }
        mostRunning = std::max(mostRunning, running);
        mostInspecting = std::max(mostInspecting, inspecting);
    });
    // Six slow links in separate batches, oldest first.
    std::vector<QUuid> added;
    for (int i = 0; i < 6; ++i) {
        // The changing n makes each address different, so the six entries are distinct downloads.
        const auto ids =
            model.addLinks(servers_->url("fault", QStringLiteral("/file/400000?slow=1&n=%1").arg(i)));
        ASSERT_EQ(ids.size(), 1u);
        added.push_back(ids[0]);
    }
    EXPECT_EQ(model.items().front().id, added.back()) << "new entries go to the front";
    for (const QUuid& id : added) {
        ASSERT_TRUE(waitForStatus(model, id, DownloadStatus::completed));
    }
    // Equality checks two things: more than 2 would break the limit, and fewer would mean that the
    // downloads never ran side by side.
    EXPECT_EQ(mostRunning, 2);
    EXPECT_LE(mostInspecting, 4);
    // Only the number of entries that started is compared here, since probes may finish in varying
    // order. QueuedEntriesStartOldestFirst checks the order with entries that are already
    // inspected.
    EXPECT_EQ(startOrder.size(), added.size());
}

TEST_F(DownloadsModelTest, QueuedEntriesStartOldestFirst) {
    // Three entries of an earlier run, newest first as the queue shows them; they come back
    // paused and interrupted, and nothing starts by itself.
    const QDateTime base = QDateTime::currentDateTimeUtc();
    std::vector<DownloadItem> stored;
    for (int i = 0; i < 3; ++i) {
        DownloadItem entry;
        entry.id = QUuid::createUuid();
        entry.source = servers_->url("fault", QStringLiteral("/file/300000?slow=1&order=%1").arg(i));
        entry.name = QStringLiteral("order-%1.bin").arg(i);
        entry.destination = QUrl::fromLocalFile(destination());
        // Stored as downloading, the state a run leaves when it ends without stopping its entries.
        // Loading turns this into paused and interrupted.
        entry.status = DownloadStatus::downloading;
        entry.inspected = true;
        // One second apart, so that creation time gives a clear order. Inserting at the front
        // makes stored[0] order-2, the newest, and stored[2] order-0, the oldest.
        entry.createdAt = base.addSecs(i);
        stored.insert(stored.begin(), entry);
    }
    // Uses the same owner and root as makeModel, and has to write before the model is created,
    // because the model loads its queue and settings on construction.
    DownloadQueueStore store(QStringLiteral("user-1"), QDir(home_.path()).filePath("Downloads-store"));
    store.saveQueue(stored);
    DownloadSettings settings;
    // A single slot makes the downloads run one after another, so the order of starting can be
    // read off without ambiguity.
    settings.maxConcurrent = 1;
    settings.destination = QUrl::fromLocalFile(destination());
    store.saveSettings(settings);

    DownloadsModel& model = makeModel();
    EXPECT_EQ(model.interruptedCount(), 3);
    std::vector<QUuid> startOrder;
    QObject::connect(&model, &DownloadsModel::itemsChanged, &context_, [&] {
        for (const DownloadItem& entry : model.items()) {
            if (entry.status == DownloadStatus::downloading &&
                std::find(startOrder.begin(), startOrder.end(), entry.id) == startOrder.end()) {
                startOrder.push_back(entry.id);
            }
        }
    });
    // Resumed in queue order: the newest takes the one slot at once; the others then start
    // oldest first.
    model.resumeInterrupted();
    for (const DownloadItem& entry : stored) {
        ASSERT_TRUE(waitForStatus(model, entry.id, DownloadStatus::completed));
    }
    // In terms of names the order is order-2, order-0, order-1: the first one resumed finds the
    // slot free, then the oldest waiting entry goes first.
    EXPECT_EQ(startOrder, (std::vector<QUuid>{stored[0].id, stored[2].id, stored[1].id}));
}

TEST_F(DownloadsModelTest, PauseKeepsThePartFileAndRetryContinuesIt) {
    DownloadsModel& model = makeModel();
    model.setConnections(2);
    const qsizetype size = 6 * 1024 * 1024;
    const std::vector<QUuid> added =
        model.addLinks(servers_->url("fault", QStringLiteral("/file/%1?slow=1&key=pause").arg(size)));
    ASSERT_EQ(added.size(), 1u);
    const QUuid id = added[0];
    // Some data must have arrived before the pause, or there would be no part file and no progress
    // to check.
    ASSERT_TRUE(testing::waitUntil([&] { return model.item(id)->receivedBytes > 0; }));
    model.pause(id);
    EXPECT_EQ(statusOf(model, id), DownloadStatus::paused);
    // The status changes within pause() itself, but the job ends later. Part file and resume
    // record are looked at only after that, when nothing writes to them any more.
    ASSERT_TRUE(testing::waitUntil([&] { return !model.hasJob(id); }));
    const DownloadItem paused = *model.item(id);
    ASSERT_TRUE(paused.partURL);
    EXPECT_TRUE(paused.partURL->toLocalFile().endsWith(".part"));
    EXPECT_TRUE(QFileInfo::exists(paused.partURL->toLocalFile()));
    EXPECT_FALSE(paused.failure);
    // The resume record lies in the queue's "Resume" folder under the entry's identifier and
    // describes this download: its address, its part file and what had arrived when it stopped.
    const QString record =
        QDir(model.store().root())
            .filePath(QStringLiteral("Resume/%1.json").arg(id.toString(QUuid::WithoutBraces).toUpper()));
    const std::optional<HTTPResumeState> resume = HTTPResumeState::load(record);
    ASSERT_TRUE(resume) << record.toStdString();
    EXPECT_EQ(resume->url.toString(), paused.source);
    EXPECT_EQ(resume->partURL, paused.partURL);
    EXPECT_EQ(resume->totalBytes, size);
    EXPECT_TRUE(resume->acceptsRanges);
    // Strictly between nothing and the full 6 MiB: the record must describe a download stopped on
    // its way.
    EXPECT_GT(resume->receivedBytes(), 0);
    EXPECT_LT(resume->receivedBytes(), size);

    model.retry(id);
    ASSERT_TRUE(waitForStatus(model, id, DownloadStatus::completed));
    const DownloadItem done = *model.item(id);
    EXPECT_EQ(testing::readFile(done.outputURL->toLocalFile()),
              testing::DownloadTestServers::generatedBody(size));
    EXPECT_FALSE(QFileInfo::exists(paused.partURL->toLocalFile()));
    EXPECT_FALSE(QFileInfo::exists(record));
}

// Tracks jobStarted and jobEnded for each entry and checks that a new job waits for the previous
// one, even when actions follow each other without a pause.
TEST_F(DownloadsModelTest, TheJobsOfOneEntryNeverOverlap) {
    DownloadsModel& model = makeModel();
    model.setConnections(1);
    // Per entry: jobs working now, the most ever working at once, and how many began.
    struct Watch {
        int working = 0;
        int most = 0;
        int started = 0;
    };
    QHash<QUuid, Watch> watches;
    QObject::connect(&model, &DownloadsModel::jobStarted, &context_, [&](const QUuid& id) {
        Watch& watch = watches[id];
        ++watch.started;
        // Counts the new job before comparing, so a job that starts while another still works
        // raises most to 2.
        watch.most = std::max(watch.most, ++watch.working);
    });
    QObject::connect(&model, &DownloadsModel::jobEnded, &context_,
                     [&](const QUuid& id) { --watches[id].working; });

    // Each action, taken while the entry's download runs, registers work of its own at once;
    // that work must wait for the running download to end.
    const struct {
        // Each row names the actions and the status the entry must settle in. The torrent row ends
        // as failed because no aria2c is located; the others must still complete.
        const char* name;
        std::function<void(const QUuid&)> act;
        DownloadStatus settled;
    } cases[] = {
        {"pause, then retry",
         [&](const QUuid& id) {
             model.pause(id);
             model.retry(id);
         },
         DownloadStatus::completed},
        {"cancel, then retry",
         [&](const QUuid& id) {
             model.cancel(id);
             model.retry(id);
         },
         DownloadStatus::completed},
        {"cancel, retry, pause, retry",
         [&](const QUuid& id) {
             model.cancel(id);
             model.retry(id);
             model.pause(id);
             model.retry(id);
         },
         DownloadStatus::completed},
        {"kind changed to a torrent", [&](const QUuid& id) { model.changeKind(id, DownloadKind::torrent); },
         DownloadStatus::failed},
    };
    const qsizetype size = 4 * 1024 * 1024;
    int index = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<QUuid> added = model.addLinks(
            servers_->url("fault", QStringLiteral("/file/%1?slow=1&key=overlap-%2").arg(size).arg(++index)));
        ASSERT_EQ(added.size(), 1u);
        const QUuid id = added[0];
        ASSERT_TRUE(testing::waitUntil([&] { return model.item(id)->receivedBytes > 0; }));
        // The jobs that got the download this far are already counted, so the action must raise
        // the number beyond this value.
        const int before = watches[id].started;
        c.act(id);
        // Waits for the status and for the job to end, as an entry can show its final status while
        // its job is still finishing; working would then still be 1.
        ASSERT_TRUE(
            testing::waitUntil([&] { return statusOf(model, id) == c.settled && !model.hasJob(id); }));
        EXPECT_EQ(watches[id].most, 1);
        EXPECT_EQ(watches[id].working, 0);
        EXPECT_GT(watches[id].started, before) << "the action ran work of its own";
        if (c.settled == DownloadStatus::completed) {
            EXPECT_EQ(testing::readFile(model.item(id)->outputURL->toLocalFile()),
                      testing::DownloadTestServers::generatedBody(size));
        }
    }
}

TEST_F(DownloadsModelTest, CancelDeletesThePartialDataAndRetryStartsOver) {
    DownloadsModel& model = makeModel();
    model.setConnections(1);
    const std::vector<QUuid> added = model.addLinks(
        servers_->url("fault", QStringLiteral("/file/%1?slow=1&key=cancel").arg(8 * 1024 * 1024)));
    const QUuid id = added[0];
    ASSERT_TRUE(testing::waitUntil([&] { return model.item(id)->partURL.has_value(); }));
    // Noted before cancelling, because the entry forgets its part file and the path could not be
    // read from it afterwards.
    const QString part = model.item(id)->partURL->toLocalFile();
    model.cancel(id);
    EXPECT_EQ(statusOf(model, id), DownloadStatus::cancelled);
    // The files are deleted by the time the job has ended, not when cancel() returns; checking
    // earlier could still find them.
    ASSERT_TRUE(testing::waitUntil([&] { return !model.hasJob(id); }));
    EXPECT_FALSE(QFileInfo::exists(part));
    EXPECT_FALSE(QFileInfo::exists(model.store().resumePath(id)));
    EXPECT_EQ(model.item(id)->receivedBytes, 0);
    EXPECT_FALSE(model.item(id)->partURL);

    // Actions that do not apply change nothing.
    model.pause(id);
    model.cancel(id);
    EXPECT_EQ(statusOf(model, id), DownloadStatus::cancelled);
    model.retry(id);
    // retry() takes the entry out of cancelled before it returns. The exact status is left open,
    // since it depends on what can start at once.
    EXPECT_NE(statusOf(model, id), DownloadStatus::cancelled);
    ASSERT_TRUE(waitForStatus(model, id, DownloadStatus::completed));
}

TEST_F(DownloadsModelTest, FailuresAreStoredWithTheEntry) {
    DownloadsModel& model = makeModel();
    // A row without a detail checks the message only, so the redirect case leaves the detail open.
    const struct {
        QString path;
        QString message;
        std::optional<QString> detail;
    } cases[] = {
        {"/status/404", "The server responded with an error.", "HTTP 404"},
        {"/redirect/file", "The server's redirect cannot be followed.", std::nullopt},
    };
    for (const auto& c : cases) {
        const std::vector<QUuid> added = model.addLinks(servers_->url("fault", c.path));
        ASSERT_EQ(added.size(), 1u);
        ASSERT_TRUE(waitForStatus(model, added[0], DownloadStatus::failed)) << c.path.toStdString();
        const DownloadFailure failure = *model.item(added[0])->failure;
        EXPECT_EQ(failure.message, c.message) << c.path.toStdString();
        if (c.detail) {
            EXPECT_EQ(failure.detail, c.detail);
        }
    }
    EXPECT_EQ(model.count(DownloadFilter::failed), 2);
    // Failed entries must not count as active, so the two filters are checked together.
    EXPECT_EQ(model.count(DownloadFilter::active), 0);
}

TEST_F(DownloadsModelTest, QuitMarksRunningEntriesInterruptedAndTheNextStartResumesThem) {
    const qsizetype size = 6 * 1024 * 1024;
    QUuid id;
    {
        DownloadsModel& model = makeModel();
        model.setConnections(2);
        id = model.addLinks(servers_->url("fault", QStringLiteral("/file/%1?slow=1&key=quit").arg(size)))[0];
        ASSERT_TRUE(testing::waitUntil([&] { return model.item(id)->receivedBytes > 0; }));
        // Marks the running entry paused at once, while its job still needs time to wind down.
        model.stopForQuit();
        EXPECT_EQ(statusOf(model, id), DownloadStatus::paused);
        ASSERT_TRUE(testing::waitUntil([&] { return !model.hasJob(id); }));
        // The first model has to be gone before a second one opens the same folder. The new model
        // knows only what is on disk, so finding the entry there shows that the queue was saved.
        // The inner scope keeps the dead reference from being used later.
        models_.clear();
    }
    DownloadsModel& next = makeModel();
    ASSERT_EQ(next.items().size(), 1u);
    EXPECT_EQ(next.interruptedCount(), 1);
    EXPECT_EQ(statusOf(next, id), DownloadStatus::paused);
    EXPECT_FALSE(next.hasJob(id)) << "nothing starts by itself";
    next.resumeInterrupted();
    EXPECT_EQ(next.interruptedCount(), 0);
    ASSERT_TRUE(waitForStatus(next, id, DownloadStatus::completed));
    // The whole content is compared, so bytes missing or repeated where the two runs meet would
    // show.
    EXPECT_EQ(testing::readFile(next.item(id)->outputURL->toLocalFile()),
              testing::DownloadTestServers::generatedBody(size));
}

TEST_F(DownloadsModelTest, RemovingARunningEntryDeletesItsDataAfterItsJobEnded) {
    DownloadsModel& model = makeModel();
    model.setConnections(1);
    const QUuid id = model.addLinks(
        servers_->url("fault", QStringLiteral("/file/%1?slow=1&key=remove").arg(8 * 1024 * 1024)))[0];
    ASSERT_TRUE(testing::waitUntil([&] { return model.item(id)->partURL.has_value(); }));
    const QString part = model.item(id)->partURL->toLocalFile();
    model.remove(id);
    // The entry leaves the list at once, while hasJob() still answers for its identifier until the
    // job has ended. Only then are the part file and the resume record gone.
    EXPECT_FALSE(model.item(id));
    ASSERT_TRUE(testing::waitUntil([&] { return !model.hasJob(id); }));
    EXPECT_FALSE(QFileInfo::exists(part));
    EXPECT_FALSE(QFileInfo::exists(model.store().resumePath(id)));
    EXPECT_TRUE(QDir(destination()).entryList(QDir::Files).isEmpty());
}

// Goes from user-1 to user-2, back to user-1 and then to signed out, checking at each step which
// queue, settings and store the model shows.
TEST_F(DownloadsModelTest, TheQueueFollowsTheAccountAndNothingIsWrittenWhileSignedOut) {
    DownloadsModel& model = makeModel(QStringLiteral("user-1"));
    model.setMaxConcurrent(3);
    testing::writeFile(QDir(servers_->htmlFolder()).filePath("owned.bin"), "owned");
    const QUuid first = model.addLinks(servers_->url("nginx", "/owned.bin"))[0];
    ASSERT_TRUE(waitForStatus(model, first, DownloadStatus::completed));
    int switches = 0;
    int saves = 0;
    QObject::connect(&model, &DownloadsModel::accountSwitched, &context_, [&] { ++switches; });
    QObject::connect(&model, &DownloadsModel::queueSaved, &context_, [&] { ++saves; });

    // The account already loaded: nothing is reloaded.
    ASSERT_TRUE(switchTo(model, QStringLiteral("user-1")));
    EXPECT_EQ(switches, 0);
    EXPECT_EQ(model.items().size(), 1u);

    ASSERT_TRUE(switchTo(model, QStringLiteral("user-2")));
    EXPECT_EQ(switches, 1);
    EXPECT_TRUE(model.items().empty());
    EXPECT_TRUE(model.persists());
    EXPECT_TRUE(model.store().root().endsWith(downloadsFolderName(QStringLiteral("user-2"))));
    // A new account starts with default settings; the 3 set for user-1 must not carry over.
    EXPECT_EQ(model.settings().maxConcurrent, DownloadSettings{}.maxConcurrent);

    ASSERT_TRUE(switchTo(model, QStringLiteral("user-1")));
    ASSERT_EQ(model.items().size(), 1u);
    EXPECT_EQ(model.items()[0].id, first);
    const QString ownedQueue = QDir(model.store().root()).filePath("queue.json");
    // Keeps the exact bytes of user-1's queue. The store still points to that folder after signing
    // out, so a guest entry written by mistake would land in this file.
    const QByteArray before = testing::readFile(ownedQueue);

    // Signing out empties the queue, keeps the last account's store and settings, writes nothing.
    ASSERT_TRUE(switchTo(model, std::nullopt));
    EXPECT_FALSE(model.persists());
    EXPECT_TRUE(model.items().empty());
    EXPECT_TRUE(model.store().root().endsWith(downloadsFolderName(QStringLiteral("user-1"))));
    EXPECT_EQ(model.settings().maxConcurrent, 3);
    // Saves made during the switches are legitimate; the count restarts so that only those of the
    // signed-out model matter.
    saves = 0;
    testing::writeFile(QDir(servers_->htmlFolder()).filePath("guest.bin"), "guest");
    const QUuid guest = model.addLinks(servers_->url("nginx", "/guest.bin"))[0];
    ASSERT_TRUE(waitForStatus(model, guest, DownloadStatus::completed));
    QCoreApplication::processEvents();
    EXPECT_EQ(saves, 0);
    EXPECT_EQ(testing::readFile(ownedQueue), before);
}

TEST_F(DownloadsModelTest, ASwitchOvertakenByASecondLoadsOnlyTheLastAccount) {
    DownloadsModel& model = makeModel(QStringLiteral("user-1"));
    model.setConnections(1);
    const QUuid id = model.addLinks(
        servers_->url("fault", QStringLiteral("/file/%1?slow=1&key=overtaken").arg(8 * 1024 * 1024)))[0];
    ASSERT_TRUE(testing::waitUntil([&] { return model.item(id)->receivedBytes > 0; }));
    // Noted before switching, as store() belongs to another account afterwards.
    const QString firstRoot = model.store().root();
    int switches = 0;
    QObject::connect(&model, &DownloadsModel::accountSwitched, &context_, [&] { ++switches; });

    const auto toSecond = startSwitch(model, QStringLiteral("user-2"));
    // The switch runs up to its first wait before startSwitch returns, so the model is already
    // suspended and the entry paused. Starting the second switch now catches the first one while
    // the job is still ending.
    EXPECT_TRUE(model.isSuspended());
    EXPECT_EQ(statusOf(model, id), DownloadStatus::paused);
    const auto toThird = startSwitch(model, QStringLiteral("user-3"));
    // The overtaken switch must return too instead of waiting forever, although it loads nothing.
    ASSERT_TRUE(testing::waitUntil([&] { return *toSecond && *toThird; }));

    // Two switches give a single signal: user-2 is dropped, and the missing queue.json below shows
    // that nothing was written for it either.
    EXPECT_EQ(switches, 1);
    EXPECT_EQ(model.owner(), QStringLiteral("user-3"));
    EXPECT_TRUE(model.store().root().endsWith(downloadsFolderName(QStringLiteral("user-3"))));
    EXPECT_TRUE(model.items().empty());
    EXPECT_FALSE(model.isSuspended());
    const QString secondRoot =
        QDir(model.accountsRoot()).filePath(downloadsFolderName(QStringLiteral("user-2")));
    EXPECT_FALSE(QFileInfo::exists(QDir(secondRoot).filePath("queue.json")));
    // The first account's queue was written once its job had ended, with the entry interrupted.
    DownloadQueueStore first(QStringLiteral("user-1"), model.accountsRoot());
    EXPECT_EQ(first.root(), firstRoot);
    const std::vector<DownloadItem> kept = first.loadQueue().items;
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(kept[0].status, DownloadStatus::paused);
    EXPECT_TRUE(kept[0].interrupted);
}

}  // namespace
}  // namespace brimvale
