/*
 * Drives the model with fake volume lists, a scan that waits for the test, and a watcher whose
 * signals the tests raise themselves. Lists and Scan are shared with the callbacks given to the
 * model, so pool threads can still use them after the model is gone. Outcomes arrive through the
 * main thread, so the tests wait for a state with waitUntil or for all work with drain before they
 * check. The last tests run the default scan on a plain folder and watch real mounts in a forked
 * child.
 */
#include "disk/zizuzozar/zizuz_ozar_model.h"

#include "disk/zizuzozar/zizuz_ozar_scanner.h"
#include "platform/dispatch/main_thread.h"
#include "testing/support/test_files.h"
#include "testing/support/wait_until.h"

#include <QDir>
#include <QTemporaryDir>
#include <QThreadPool>

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <mutex>

#include <poll.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

namespace brimvale {
namespace {

using PhaseKind = ZizuzOzarPhase::Kind;

// The name repeats the id, so a check of selectionName also tells which record was taken.
ZizuzOzarVolume offered(const char* id, const char* url, std::optional<QString> uuid = std::nullopt) {
    ZizuzOzarVolume v;
    v.id = QString::fromLatin1(id);
    v.url = QString::fromLatin1(url);
    v.name = QString::fromLatin1(id);
    v.filesystemUUID = std::move(uuid);
    return v;
}

// The volume lists the model reads, one per read; the last one stays. A read can be held until
// the test lets it go.
struct Lists {
    std::mutex mutex;
    std::condition_variable wake;
    std::vector<ZizuzOzarVolume> current;
    // holdNext arms a single read, held tells the test that this read is now waiting, and released
    // lets it go.
    bool holdNext = false;
    bool held = false;
    bool released = false;

    std::vector<ZizuzOzarVolume> read() {
        std::unique_lock lock(mutex);
        if (holdNext) {
            // Cleared at once, so only this read waits and a later one passes straight through.
            holdNext = false;
            held = true;
            // Copied before the wait, so a held read returns the list as it was when the read
            // began, even if set() has changed it since. That makes it a truly outdated read.
            const auto list = current;
            wake.wait(lock, [this] { return released; });
            return list;
        }
        return current;
    }
    void set(std::vector<ZizuzOzarVolume> list) {
        std::lock_guard lock(mutex);
        current = std::move(list);
    }
};

// A scan that waits until released or cancelled, then reports `counts` and ends as `outcome`.
struct Scan {
    std::mutex mutex;
    std::condition_variable wake;
    bool released = false;
    std::vector<int> counts;
    std::function<ZizuzOzarScanResult()> outcome;
    // Atomic because pool threads write it while the test reads it without the mutex.
    std::atomic<int> started = 0;
    std::atomic<bool> sawCancel = false;

    void release() {
        std::lock_guard lock(mutex);
        // Stays set until a test resets it, so a scan started later would pass without waiting.
        released = true;
        wake.notify_all();
    }
};

class ZizuzOzarModelTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        ASSERT_TRUE(QDir().mkpath(dir_.path() + QStringLiteral("/tree")));
        testing::writeFile(dir_.path() + QStringLiteral("/tree/a"), QByteArray(5000, 'a'));
        // By default a scan ends with a real index of the small tree; tests replace outcome to
        // make it fail.
        scan_->outcome = [root = dir_.path() + QStringLiteral("/tree")] {
            return ZizuzOzarScanner::scan(root, [](int) {});
        };
    }
    void TearDown() override {
        // The order matters. Destroying the model cancels its work and makes late posts harmless,
        // release frees a scan still waiting, and drain then lets the posts run before the
        // fixture's members go away.
        model_.reset();
        scan_->release();
        drain();
    }

    ZizuzOzarModel& make() {
        // Called again within a test, this replaces the earlier model, whose destructor cancels
        // what it had running.
        model_ = std::make_unique<ZizuzOzarModel>(
            [scan = scan_](const ZizuzOzarVolume&, const ZizuzOzarModel::Progress& progress,
                           const CancellationToken& cancel) {
                ++scan->started;
                // Without this wake-up a cancelled scan would sleep until release. Taking the
                // mutex first means the cancel cannot slip in between the waiter's check and its
                // sleep. The registration is held until the scan returns.
                const auto registration = cancel.onCancel([scan] {
                    std::lock_guard lock(scan->mutex);
                    scan->wake.notify_all();
                });
                {
                    // The block ends the lock before counts are reported and the outcome runs.
                    std::unique_lock lock(scan->mutex);
                    scan->wake.wait(lock, [&] { return scan->released || cancel.isCancelled(); });
                }
                if (cancel.isCancelled()) {
                    scan->sawCancel = true;
                }
                // The counts are reported even after a cancel, so that tests can see the model
                // ignore late progress. Only then does a cancelled scan throw, before its outcome
                // is reached.
                for (const int count : scan->counts) {
                    progress(count);
                }
                cancel.throwIfCancelled();
                return scan->outcome();
            },
            [lists = lists_] { return lists->read(); },
            [this] {
                auto watcher = std::make_unique<MountWatcher>();
                // The model owns the watcher; this pointer is good only while that model lives.
                watcher_ = watcher.get();
                return watcher;
            });
        // Every signal adds one entry, so counts_ shows the progress seen by a listener and its
        // length tells load() that something changed.
        QObject::connect(model_.get(), &ZizuzOzarModel::changed, [this] { counts_.push_back(model_->scannedCount()); });
        return *model_;
    }

    // Lets every background read and scan end and every result they posted arrive.
    static void drain() {
        // Once the pool is empty no worker can post behind the marker sent below. There is no time
        // limit here, so a held read must be released, and a waiting scan released or cancelled,
        // before this is called.
        QThreadPool::globalInstance()->waitForDone();
        bool arrived = false;
        runOnMain([&arrived] { arrived = true; });
        ASSERT_TRUE(testing::waitUntil([&arrived] { return arrived; }));
    }

    // Reads `list` and waits until the model has applied it (a scan may still be running).
    void load(std::vector<ZizuzOzarVolume> list) {
        lists_->set(std::move(list));
        // Taken before the read starts, so its signal cannot be missed.
        const std::size_t before = counts_.size();
        model_->loadVolumes();
        ASSERT_TRUE(testing::waitUntil([&] { return counts_.size() > before; }));
    }

    // Scans the selection through to results.
    void scanToResults() {
        // startScan sets the scanning phase before it returns, so the wait below cannot end early
        // on the phase from before.
        model_->startScan();
        scan_->release();
        ASSERT_TRUE(testing::waitUntil([this] { return model_->phase().kind != PhaseKind::scanning; }));
        ASSERT_EQ(model_->phase().kind, PhaseKind::results);
        std::lock_guard lock(scan_->mutex);
        // Closes the gate again, so the next scan in the same test waits.
        scan_->released = false;
    }

    QTemporaryDir dir_;
    std::shared_ptr<Lists> lists_ = std::make_shared<Lists>();
    std::shared_ptr<Scan> scan_ = std::make_shared<Scan>();
    std::unique_ptr<ZizuzOzarModel> model_;
    MountWatcher* watcher_ = nullptr;
    std::vector<std::int64_t> counts_;
};

TEST_F(ZizuzOzarModelTest, TheOnlyVolumeIsSelectedAndLoadingEndsWithTheFirstList) {
    auto& model = make();
    EXPECT_TRUE(model.isLoadingVolumes());
    EXPECT_EQ(model.phase().kind, PhaseKind::picker);
    load({offered("a", "/a"), offered("b", "/b")});
    EXPECT_FALSE(model.isLoadingVolumes());
    // With two volumes on offer nothing is chosen for the user.
    EXPECT_FALSE(model.selection());

    model.selectVolume(offered("zz", "/a"));  // not listed: matched by id, never by path
    EXPECT_FALSE(model.selection());
    // The id matches although the path does not, and the selection takes the listed path "/b".
    model.selectVolume(offered("b", "/elsewhere"));
    ASSERT_TRUE(model.selection());
    EXPECT_EQ(model.selection()->url, QStringLiteral("/b"));

    load({offered("a", "/a")});  // the chosen one went away while picking: the only one is taken
    EXPECT_EQ(model.selectionID(), QStringLiteral("a"));
    // An empty list still ends loading, and in the picker it clears a selection that is no longer
    // listed.
    load({});
    EXPECT_FALSE(model.isLoadingVolumes());
    EXPECT_TRUE(model.volumes().empty());
    EXPECT_FALSE(model.selection());
}

TEST_F(ZizuzOzarModelTest, AScanReportsGrowingCountsAndEndsInResults) {
    auto& model = make();
    load({offered("a", "/a")});
    // Reported only once the scan is released, so the checks before that see no progress.
    scan_->counts = {500, 300, 800};
    model.startScan();
    EXPECT_EQ(model.phase().kind, PhaseKind::scanning);
    EXPECT_TRUE(model.isScanning());
    model.selectVolume(offered("a", "/a"));  // no picking while scanning
    model.startScan();                       // one scan at a time
    // Forgets the signals sent so far. What follows is one for 500, one for 800 and one from
    // finishScan, where the count is still 800.
    counts_.clear();
    scan_->release();
    ASSERT_TRUE(testing::waitUntil([&] { return model.phase().kind == PhaseKind::results; }));
    // The second startScan returned early because a scan was already running.
    EXPECT_EQ(scan_->started, 1);
    // 300 came after 500 and lowers nothing.
    EXPECT_EQ(counts_, (std::vector<std::int64_t>{500, 800, 800}));
    ASSERT_TRUE(model.phase().result);
    EXPECT_EQ(model.phase().result->root.bytes(), ZizuzOzarScanner::scan(dir_.path() + QStringLiteral("/tree"), [](int) {}).root.bytes());
    EXPECT_FALSE(model.isScanning());
}

TEST_F(ZizuzOzarModelTest, StopScanDropsTheScansLaterProgressAndOutcome) {
    auto& model = make();
    load({offered("a", "/a"), offered("b", "/b")});
    // Two volumes are listed, so one has to be picked before startScan does anything.
    model.selectVolume(offered("a", "/a"));
    scan_->counts = {128};
    model.startScan();
    // The scan is never released here; the cancel alone wakes it. It still reports 128 and then
    // throws, and both must be ignored.
    model.returnToPicker();
    EXPECT_EQ(model.phase().kind, PhaseKind::picker);
    EXPECT_EQ(model.scannedCount(), 0);
    EXPECT_FALSE(model.isScanning());
    drain();
    EXPECT_TRUE(scan_->sawCancel);
    EXPECT_EQ(model.phase().kind, PhaseKind::picker);
    EXPECT_EQ(model.scannedCount(), 0);
    // The chosen volume is still listed, so the return to the picker keeps it.
    EXPECT_EQ(model.selectionID(), QStringLiteral("a"));
}

TEST_F(ZizuzOzarModelTest, AFailedScanShowsItsSentenceAndALostVolumeDisconnects) {
    struct Case {
        std::function<ZizuzOzarScanResult()> outcome;
        PhaseKind kind;
        QString message;
    };
    const std::vector<Case> cases = {
        {[]() -> ZizuzOzarScanResult { throw Error(QStringLiteral("The folder could not be read.")); }, PhaseKind::failed,
         QStringLiteral("The folder could not be read.")},
        {[]() -> ZizuzOzarScanResult { throw ZizuzOzarModel::UnmountedError(); }, PhaseKind::disconnected, QString()},
    };
    for (const Case& c : cases) {
        auto& model = make();
        load({offered("a", "/a", QStringLiteral("u")), offered("b", "/b")});
        model.selectVolume(offered("a", "/a"));
        scan_->outcome = c.outcome;
        lists_->holdNext = true;  // the reload after a lost volume waits, so the list can be seen without it
        model.startScan();
        scan_->release();
        ASSERT_TRUE(testing::waitUntil([&] { return model.phase().kind != PhaseKind::scanning; }));
        EXPECT_EQ(model.phase().kind, c.kind);
        EXPECT_EQ(model.phase().message, c.message);
        // The selection outlives the failure and the lost volume, even though the latter has left
        // the list.
        EXPECT_EQ(model.selectionID(), QStringLiteral("a"));
        if (c.kind == PhaseKind::disconnected) {
            EXPECT_TRUE(model.phase().scanIncomplete);
            ASSERT_EQ(model.volumes().size(), 1u);
            EXPECT_EQ(model.volumes()[0].id, QStringLiteral("b"));
        }
        {
            std::lock_guard lock(lists_->mutex);
            // A failed scan does not read the list again, so the hold may still be armed and has
            // to be cleared before the next case.
            lists_->holdNext = false;
            lists_->released = true;
            lists_->wake.notify_all();
        }
        drain();
        {
            std::lock_guard lock(lists_->mutex);
            lists_->released = false;
            // Both gates are closed again for the next case.
            scan_->released = false;
        }
        EXPECT_EQ(model.phase().kind, c.kind) << "a reload keeps the phase";
        // Nobody changed the fake list, so the reload brings the lost volume back beside the other
        // one.
        EXPECT_EQ(model.volumes().size(), 2u);
    }
}

TEST_F(ZizuzOzarModelTest, UnpluggingDuringAScanDisconnectsAndTheSameDiskIsRecognisedAgain) {
    auto& model = make();
    load({offered("a", "/media/ann/A", QStringLiteral("uuid-a")), offered("b", "/b")});
    // Picked by id; the empty path plays no part.
    model.selectVolume(offered("a", ""));
    model.startScan();
    // Set before the signal, because the unmount starts a read at once and an old list would bring
    // the disk back.
    lists_->set({offered("b", "/b")});
    // Raised on the main thread, so the model's slot runs inside this call and the phase can be
    // checked without waiting.
    Q_EMIT watcher_->unmounted(QStringLiteral("/media/ann/A"));
    EXPECT_EQ(model.phase().kind, PhaseKind::disconnected);
    EXPECT_TRUE(model.phase().scanIncomplete);
    EXPECT_FALSE(model.listedSelection());
    EXPECT_EQ(model.selectionName(), QStringLiteral("a"));  // the page names the lost disk
    drain();
    // The scan was never released; it ended because the unmount cancelled it.
    EXPECT_TRUE(scan_->sawCancel);
    EXPECT_EQ(model.phase().kind, PhaseKind::disconnected);

    // Back under a new mount id: the same file system is the selection again, still disconnected.
    lists_->set({offered("b", "/b"), offered("a2", "/media/ann/A", QStringLiteral("uuid-a"))});
    Q_EMIT watcher_->mounted(QStringLiteral("/media/ann/A"));
    drain();
    // The old id "a" is gone, so the match was made through uuid-a.
    EXPECT_EQ(model.selectionID(), QStringLiteral("a2"));
    EXPECT_EQ(model.phase().kind, PhaseKind::disconnected);
    // A disconnected phase does not block a new scan once the selection is listed again.
    scanToResults();

    // Unplugged while its results show: not a lost scan.
    lists_->set({offered("b", "/b")});
    Q_EMIT watcher_->unmounted(QStringLiteral("/media/ann/A"));
    EXPECT_EQ(model.phase().kind, PhaseKind::disconnected);
    EXPECT_FALSE(model.phase().scanIncomplete);
    drain();
}

TEST_F(ZizuzOzarModelTest, ADiskThatCannotBeToldApartIsNeverRecognisedAgain) {
    struct Case {
        const char* name;
        std::vector<ZizuzOzarVolume> first;
        std::vector<ZizuzOzarVolume> back;
    };
    // In the first case the shared UUID appears twice in the first list and is ruled out from then
    // on; in the second there is nothing to match by. Both return the disk under the new id a2.
    const std::vector<Case> cases = {
        {"a UUID seen twice", {offered("a", "/a", QStringLiteral("u")), offered("c", "/c", QStringLiteral("u"))},
         {offered("c", "/c", QStringLiteral("u")), offered("a2", "/a", QStringLiteral("u"))}},
        {"no UUID", {offered("a", "/a"), offered("c", "/c")}, {offered("c", "/c"), offered("a2", "/a")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto& model = make();
        load(c.first);
        model.selectVolume(offered("a", "/a"));
        scanToResults();
        // Only c is left. In the first case it carries the lost disk's UUID, so without the
        // duplicate rule it would be taken for that disk right here.
        load({c.first[1]});
        EXPECT_EQ(model.phase().kind, PhaseKind::disconnected);
        load(c.back);
        // The selection keeps the old id, which no listed volume has, so startScan would do
        // nothing.
        EXPECT_EQ(model.selectionID(), QStringLiteral("a"));
        EXPECT_FALSE(model.listedSelection());
    }
}

TEST_F(ZizuzOzarModelTest, AReloadRefreshesTheSelectionAndAMoveToAnotherPathReturnsToThePicker) {
    auto& model = make();
    load({offered("a", "/a"), offered("b", "/b")});
    model.selectVolume(offered("a", "/a"));
    scanToResults();
    // Same id and path with a new name: the record is refreshed and the results stay.
    auto renamed = offered("a", "/a");
    renamed.name = QStringLiteral("Renamed");
    load({renamed, offered("b", "/b")});
    EXPECT_EQ(model.selectionName(), QStringLiteral("Renamed"));
    EXPECT_EQ(model.phase().kind, PhaseKind::results);

    // scanToResults closed the gate, so this scan is still waiting when the new path arrives.
    model.startScan();
    load({offered("a", "/a-moved"), offered("b", "/b")});
    EXPECT_EQ(model.phase().kind, PhaseKind::picker);
    // The moved volume stays selected with its new path; only the phase and the scan are dropped.
    EXPECT_EQ(model.selection()->url, QStringLiteral("/a-moved"));
    drain();
    EXPECT_TRUE(scan_->sawCancel);
    EXPECT_EQ(model.phase().kind, PhaseKind::picker);
}

TEST_F(ZizuzOzarModelTest, ANewerReadOfTheVolumesWinsOverAnOlderOne) {
    auto& model = make();
    lists_->set({offered("old", "/old")});
    lists_->holdNext = true;
    model.loadVolumes();
    // Waits until the first read has copied the old list. Otherwise the second call could cancel
    // it before it began, and the hold would catch the newer read instead.
    ASSERT_TRUE(testing::waitUntil([&] {
        std::lock_guard lock(lists_->mutex);
        return lists_->held;
    }));
    lists_->set({offered("new", "/new")});
    model.loadVolumes();
    // The newer list arrives while the older read still waits, which takes a second pool thread.
    ASSERT_TRUE(testing::waitUntil([&] { return !model.isLoadingVolumes(); }));
    {
        std::lock_guard lock(lists_->mutex);
        // Now the older read returns its list, whose token was cancelled by the second
        // loadVolumes.
        lists_->released = true;
        lists_->wake.notify_all();
    }
    drain();
    ASSERT_EQ(model.volumes().size(), 1u);
    EXPECT_EQ(model.volumes()[0].id, QStringLiteral("new"));
}

TEST(ZizuzOzarDefaultScan, AFolderThatIsNoMountedVolumeIsLostAndCancellationComesFirst) {
    QTemporaryDir dir;
    ZizuzOzarVolume notMounted = offered("x", "");
    // The folder exists and could be walked, but no volume is mounted at its path, so the check
    // before the walk fails.
    notMounted.url = dir.path();
    EXPECT_THROW(ZizuzOzarModel::scanVolume(notMounted, [](int) {}, {}), ZizuzOzarModel::UnmountedError);
    CancellationSource cancel;
    cancel.cancel();
    // Both conditions hold here, a cancelled token and a lost volume, and the cancellation is the
    // one reported.
    EXPECT_THROW(ZizuzOzarModel::scanVolume(notMounted, [](int) {}, cancel.token()), CancellationError);
}

// Returns a bit for every expectation that failed (0 when all held). Runs in a child process of
// its own: a private mount namespace needs a single-threaded process.
int watchMounts(const QString& root) {
    // Making the whole mount tree private keeps the mounts below from spreading to the namespace
    // the process came from.
    if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
        return 1;
    }
    // Created after the new namespace, so it watches that one, and before the mount, so the mount
    // counts as a change.
    MountInfoMonitor monitor;
    // Linux writes a space in a mount path as \040 in its mount table; the name checks that the
    // path comes back with a real space.
    const QByteArray point = (root + QStringLiteral("/with space")).toUtf8();
    if (monitor.descriptor() < 0 || ::mount("tmpfs", point.constData(), "tmpfs", 0, "size=1m") != 0) {
        return 2;
    }
    int failed = 0;
    pollfd watch{monitor.descriptor(), POLLPRI, 0};
    // The mount has already happened, so poll should return at once; the minute only bounds a
    // failure.
    if (::poll(&watch, 1, 60'000) != 1 || (watch.revents & POLLPRI) == 0) {
        failed |= 4;
    }
    MountChanges changes = monitor.takeChanges();
    // Exactly one mount and no unmount, so mounts that were there before must not be reported.
    if (changes.mounted != std::vector<QString>{QString::fromUtf8(point)} || !changes.unmounted.empty()) {
        failed |= 8;
    }
    if (::umount(point.constData()) != 0) {
        return failed | 2;
    }
    watch.revents = 0;
    if (::poll(&watch, 1, 60'000) != 1 || (watch.revents & POLLPRI) == 0) {
        failed |= 16;
    }
    // The second call must give only the unmount, not the mount that was already taken.
    changes = monitor.takeChanges();
    if (changes.unmounted != std::vector<QString>{QString::fromUtf8(point)} || !changes.mounted.empty()) {
        failed |= 32;
    }
    return failed;
}

TEST(ZizuzOzarMountWatch, MountingAndUnmountingAreNoticed) {
    QTemporaryDir dir;
    ASSERT_TRUE(QDir().mkpath(dir.path() + QStringLiteral("/with space")));
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // _exit skips destructors in the child, so its copy of the QTemporaryDir does not delete the
    // folder.
    if (child == 0) {
        ::_exit(watchMounts(dir.path()));
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // A child killed by a signal has no exit status to read, so that is ruled out first.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "1: no private mount namespace (the test runs as root), 2: mount failed, "
                                         "4/16: no POLLPRI after a mount/unmount, 8/32: the change was not read";
}

}  // namespace
}  // namespace brimvale
