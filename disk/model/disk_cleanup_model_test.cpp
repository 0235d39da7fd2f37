/*
 * Exercises the model through its public methods, with scan operations supplied by the tests and
 * an access answer they can flip at will. The first fixture needs no files on disk; the second
 * adds a temporary directory, so that plans and removals work on real files. Scans, planning and
 * removal finish on other threads, so the tests wait on the model's state or on a callback before
 * asserting the outcome. Scans that must be interrupted block on a semaphore which cancellation
 * releases.
 */
#include "disk/model/disk_cleanup_model.h"

#include "disk/cleanup/cleanup_rule_state.h"
#include "testing/support/test_files.h"
#include "testing/support/wait_until.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <semaphore>

namespace brimvale {
namespace {

using Model = DiskCleanupModel;

// The default risk is not kept, so findings under such a rule count in sizes and requests.
DiskCleanupRule rule(const char* id, DiskCleanupRisk risk = DiskCleanupRisk::review) {
    return DiskCleanupRule{QString::fromLatin1(id), DiskCleanupGroup::apps, QString::fromLatin1(id), {}, risk,
                           DiskCleanupRule::Directories{}};
}

// Carries no scanned files, so a clean-up has nothing to remove for it and leaves it in the
// results.
DiskCleanupFinding finding(const char* url, std::int64_t bytes) {
    return DiskCleanupFinding{QString::fromLatin1(url), bytes, std::nullopt, false, {}};
}

DiskCleanupVolumeResult volume(const char* id, std::vector<DiskCleanupResult> rules) {
    return {DiskCleanupVolume{QString::fromLatin1(id), QString::fromLatin1(id), DiskCleanupVolume::Kind::other},
            std::move(rules)};
}

// A scan that reports `rules` positions and then hands back `results`.
Model::ScanOperation fixedScan(std::vector<DiskCleanupVolumeResult> results, int rules = 3) {
    // Captures by value, since the model stores the operation and runs it on a worker after this
    // function has returned. The token is ignored, so this scan always runs to its end.
    return [results, rules](const Model::ScanProgress& progress, const CancellationToken&) {
        for (int i = 0; i < rules; ++i) {
            // Positions start at zero: with 4 rules the reports run from 0 of 4 to 3 of 4.
            progress(i, rules, rule("r"));
        }
        return results;
    };
}

// Shared by the fixture and the model's access check, so a test can change the answer while a scan
// runs. The check is called on the main thread, which is why a plain bool is enough.
struct Access {
    bool granted = true;
};

class DiskCleanupModelTest : public ::testing::Test {
protected:
    std::unique_ptr<Model> make(Model::ScanOperation scan) {
        return std::make_unique<Model>([access = access_] { return access->granted; }, std::move(scan));
    }
    // Scans and waits until the results are in.
    static void scanned(Model& model) {
        model.startScan();
        // A failed assertion here leaves only this helper; the calling test carries on.
        ASSERT_TRUE(testing::waitUntil([&] { return !model.isScanning(); }));
    }

    std::shared_ptr<Access> access_ = std::make_shared<Access>();
};

TEST_F(DiskCleanupModelTest, WithoutAccessNothingScansOrSelects) {
    access_->granted = false;
    auto model = make(fixedScan({volume("/", {})}));
    int changes = 0;
    QObject::connect(model.get(), &Model::changed, [&] { ++changes; });
    EXPECT_FALSE(model->refreshFullDiskAccess());
    // The model starts out without access, so a refusal is no change and gives no signal.
    EXPECT_EQ(changes, 0);
    model->startScan();
    EXPECT_FALSE(model->isScanning());
    EXPECT_FALSE(model->progress());
    // Without access the selection refuses new URLs, even though nothing is running.
    model->setSelection({finding("/a", 1)}, true);
    EXPECT_TRUE(model->selection().isEmpty());

    access_->granted = true;
    EXPECT_TRUE(model->refreshFullDiskAccess());
    EXPECT_TRUE(model->hasFullDiskAccess());
}

TEST_F(DiskCleanupModelTest, AScanPublishesProgressBeforeEachRuleAndThenItsResults) {
    DiskCleanupResult found{rule("a"), {finding("/x", 10)}, {}, 0, false, {}};
    auto model = make(fixedScan({volume("/", {found})}, 4));
    std::vector<std::pair<int, int>> seen;
    QObject::connect(model.get(), &Model::changed, [&] {
        // The first grant of access emits before progress is set, and finishScan emits after
        // clearing it. Neither adds an entry, so the list holds progress states alone.
        if (model->progress()) {
            seen.emplace_back(model->progress()->completed, model->progress()->total);
        }
    });
    const QUuid before = model->scanID();
    model->startScan();
    // startScan sets the progress before it returns, so the initial 0 of 1 can be read without
    // waiting.
    ASSERT_TRUE(model->progress());
    EXPECT_EQ(model->progress()->completed, 0);
    EXPECT_EQ(model->progress()->total, 1);
    EXPECT_FALSE(model->progress()->rule);
    model->startScan();  // a second start while one runs changes nothing
    ASSERT_TRUE(testing::waitUntil([&] { return !model->isScanning(); }));
    EXPECT_FALSE(model->progress());
    ASSERT_TRUE(model->results());
    EXPECT_EQ(model->results()->front().rules.front().findings.front().url, QStringLiteral("/x"));
    EXPECT_NE(model->scanID(), before);
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.front(), std::make_pair(0, 1));
    // The worker posts its result after its progress reports, so the last report, 3 of 4, is seen
    // before the progress is cleared.
    EXPECT_EQ(seen.back(), std::make_pair(3, 4));
}

// The first scan delivers a result and the second blocks until it is stopped, which shows that an
// interrupted rescan leaves results, selection and scanID as they were.
TEST_F(DiskCleanupModelTest, AStoppedScanKeepsTheEarlierResults) {
    std::vector<DiskCleanupVolumeResult> first{volume("/", {{rule("a"), {finding("/old", 5)}, {}, 0, false, {}}})};
    auto blocked = std::make_shared<std::binary_semaphore>(0);
    // Read and written on worker threads, but the model runs one scan at a time, so the two runs
    // never overlap.
    bool second = false;
    auto model = make([&, first, blocked](const Model::ScanProgress& progress, const CancellationToken& cancel) {
        if (!second) {
            second = true;
            return first;
        }
        progress(0, 2, rule("a"));
        // The callback is registered before the wait, and the semaphore counts a release that
        // comes early, so a cancellation cannot be missed.
        auto wake = cancel.onCancel([blocked] { blocked->release(); });
        blocked->acquire();
        // Throws after the stop, so the empty vector below never replaces the earlier results.
        cancel.throwIfCancelled();
        return std::vector<DiskCleanupVolumeResult>{};
    });
    scanned(*model);
    model->setSelection({finding("/old", 5)}, true);
    const QUuid id = model->scanID();
    model->startScan();
    // A progress value with a rule proves that the second scan has really begun; the initial
    // progress has none.
    ASSERT_TRUE(testing::waitUntil([&] { return model->progress() && model->progress()->rule; }));
    model->clearResults();  // not while scanning
    EXPECT_TRUE(model->results());
    model->stopScan();
    // The flag is set at once, while the scan itself ends only when the worker's answer reaches
    // the main thread.
    EXPECT_TRUE(model->isStopping());
    ASSERT_TRUE(testing::waitUntil([&] { return !model->isScanning(); }));
    EXPECT_FALSE(model->isStopping());
    EXPECT_FALSE(model->progress());
    ASSERT_TRUE(model->results());
    EXPECT_EQ(model->results()->front().rules.front().findings.front().url, QStringLiteral("/old"));
    EXPECT_TRUE(model->isSelected(QStringLiteral("/old")));
    EXPECT_EQ(model->scanID(), id);
}

TEST_F(DiskCleanupModelTest, LosingAccessStopsTheScanAndDropsResults) {
    auto blocked = std::make_shared<std::binary_semaphore>(0);
    auto model = make([blocked](const Model::ScanProgress&, const CancellationToken& cancel) {
        auto wake = cancel.onCancel([blocked] { blocked->release(); });
        // Nothing but cancellation releases this, so the scan can end only because the refresh
        // below cancels it.
        blocked->acquire();
        cancel.throwIfCancelled();
        return std::vector<DiskCleanupVolumeResult>{volume("/", {})};
    });
    model->startScan();
    access_->granted = false;
    // The refresh notices the loss and cancels the running scan; no call to stopScan is needed.
    EXPECT_FALSE(model->refreshFullDiskAccess());
    EXPECT_TRUE(model->isStopping());
    ASSERT_TRUE(testing::waitUntil([&] { return !model->isScanning(); }));
    EXPECT_FALSE(model->results());
    EXPECT_FALSE(model->progress());
}

// The URL /shared stands under two rules on one volume and again on another, so one selected URL
// shows up in three places.
TEST_F(DiskCleanupModelTest, SelectionIsOneSetOfURLsAcrossVolumesAndRules) {
    const DiskCleanupResult first{rule("a"), {finding("/shared", 10), finding("/one", 4)}, {}, 0, false, {}};
    const DiskCleanupResult second{rule("b"), {finding("/shared", 10)}, {}, 0, false, {}};
    const DiskCleanupResult kept{rule("k", DiskCleanupRisk::kept), {finding("/kept", 100)}, {}, 0, false, {}};
    auto model = make(fixedScan({volume("/", {first, second, kept}), volume("/media/u/usb", {second})}));
    scanned(*model);
    // The kept URL does enter the selection; sizes and requests filter it out later.
    model->setSelection({finding("/shared", 10), finding("/kept", 100)}, true);
    const auto& results = *model->results();
    EXPECT_EQ(model->selectedBytes(results[0].rules), 20);  // counted under both rules, kept left out
    EXPECT_EQ(model->selectedBytes(results[1].rules), 10);  // the same URL on the other volume
    const auto request = model->makeCleanupRequest(results[0]);
    // The size counts /shared twice, but the request lists it once, because it can be removed only
    // once.
    ASSERT_EQ(request.findings.size(), 1u);
    EXPECT_EQ(request.findings.front().url, QStringLiteral("/shared"));
    EXPECT_TRUE(model->isCurrent(request));
    model->setSelection({finding("/one", 4)}, true);
    // The rebuilt request now holds /shared and /one, so it no longer equals the one made before.
    EXPECT_FALSE(model->isCurrent(request));

    // These findings are not in the model's results. selectedBytes looks only at its argument and
    // the selection, and the sum of two maximal sizes stays at INT64_MAX.
    const DiskCleanupResult huge{rule("h"), {finding("/h1", INT64_MAX), finding("/h2", INT64_MAX)}, {}, 0, false, {}};
    model->setSelection(huge.findings, true);
    EXPECT_EQ(model->selectedBytes({huge}), INT64_MAX);
}

class DiskCleanupModelFilesTest : public DiskCleanupModelTest {
protected:
    QString path(const QString& relative) const { return dir_.path() + u'/' + relative; }
    QString file(const QString& relative, const QByteArray& content = QByteArray(3000, 'c')) {
        QDir().mkpath(QFileInfo(path(relative)).path());
        testing::writeFile(path(relative), content);
        return path(relative);
    }
    // Measures a real path, so the finding carries scanned files with the identities that planning
    // and the later trimming rely on.
    DiskCleanupFinding measured(const QString& relative) {
        CleanupRuleState state(rule("t"), 0, {}, {}, {}, CancellationToken());
        state.measureItem(path(relative), false, std::nullopt);
        EXPECT_EQ(state.findings.size(), 1u);
        // The expectation above does not end the function, so an empty list needs its own answer
        // instead of a call to front().
        return state.findings.empty() ? DiskCleanupFinding{} : state.findings.front();
    }
    // Turns the callback of prepareReview into a return value by waiting for the answer. An empty
    // result means the request was refused or not planned.
    std::optional<Model::CleanupReview> review(Model& model, const Model::CleanupRequest& request) {
        std::optional<Model::CleanupReview> result;
        bool answered = false;
        model.prepareReview(request, [&](std::optional<Model::CleanupReview> review) {
            result = std::move(review);
            answered = true;
        });
        EXPECT_TRUE(testing::waitUntil([&] { return answered; }));
        return result;
    }

    QTemporaryDir dir_;
};

// Follows one clean-up from scan to report, with one file replaced in between, so that success and
// refusal meet in the same finding.
TEST_F(DiskCleanupModelFilesTest, ACleanupRemovesWhatWasReviewedAndShrinksWhatChanged) {
    file(QStringLiteral("cache/a"));
    const QString changed = file(QStringLiteral("cache/b"));
    file(QStringLiteral("logs/l"));
    const DiskCleanupResult caches{rule("caches"), {measured(QStringLiteral("cache")), finding("/informative", 7)},
                                   {}, 0, false, {}};
    const DiskCleanupResult logs{rule("logs"), {measured(QStringLiteral("logs"))}, {}, 0, false, {}};
    auto model = make(fixedScan({volume("/", {caches, logs})}));
    scanned(*model);
    model->setSelection({caches.findings[0], caches.findings[1]}, true);
    const auto request = model->makeCleanupRequest(model->results()->front());
    ASSERT_EQ(request.findings.size(), 2u);
    const auto prepared = review(*model, request);
    ASSERT_TRUE(prepared);
    // Both files in the cache folder count; /informative is part of the request but adds no file.
    EXPECT_EQ(prepared->plan.fileCount, 2);

    // Replaced after the scan: refused and kept.
    QFile::remove(changed);
    file(QStringLiteral("cache/b"), "new content");
    const QUuid id = model->scanID();
    model->performCleanup(*prepared);
    // Set inside performCleanup before the removal is queued, so it can be checked without
    // waiting.
    ASSERT_TRUE(model->cleanupProgress());
    model->clearResults();  // not while cleaning
    ASSERT_TRUE(testing::waitUntil([&] { return !model->cleanupProgress(); }));
    ASSERT_TRUE(model->cleanupReport());
    EXPECT_EQ(model->cleanupReport()->removed.size(), 1u);
    EXPECT_EQ(model->cleanupReport()->failures.size(), 1u);
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("cache/a"))));
    EXPECT_TRUE(QFile::exists(changed));
    EXPECT_TRUE(QFile::exists(path(QStringLiteral("logs/l"))));
    EXPECT_NE(model->scanID(), id);
    // Both requested URLs are deselected, although one file under the cache folder is still there.
    EXPECT_TRUE(model->selection().isEmpty());

    const auto& rules = model->results()->front().rules;
    ASSERT_EQ(rules[0].findings.size(), 2u);
    // cache/a was removed and cache/b refused, so the finding stays with one file.
    EXPECT_EQ(rules[0].findings[0].files.size(), 1u);
    // The size left is the one measured by the scan, not that of the new content.
    EXPECT_EQ(rules[0].findings[0].bytes, rules[0].findings[0].files.front().bytes);
    EXPECT_EQ(rules[0].findings[1].url, QStringLiteral("/informative"));
    EXPECT_EQ(rules[1].findings.size(), 1u);

    // The review is stale now: confirming it again does nothing.
    model->performCleanup(*prepared);
    EXPECT_FALSE(model->cleanupProgress());
}

TEST_F(DiskCleanupModelFilesTest, AReviewWithoutEligibleFilesIsNeverExecuted) {
    file(QStringLiteral("cache/a"));
    const DiskCleanupResult caches{rule("caches"), {measured(QStringLiteral("cache"))}, {}, 0, false, {}};
    // The same folder is protected by another rule, so nothing in it is eligible.
    DiskCleanupResult keeper{rule("keeper", DiskCleanupRisk::kept), {}, {}, 0, false, {path(QStringLiteral("cache"))}};
    auto model = make(fixedScan({volume("/", {caches, keeper})}));
    scanned(*model);
    model->setSelection(caches.findings, true);
    const auto prepared = review(*model, model->makeCleanupRequest(model->results()->front()));
    // A review is still given when nothing is eligible; it is performCleanup that turns down a
    // plan with no files.
    ASSERT_TRUE(prepared);
    EXPECT_EQ(prepared->plan.fileCount, 0);
    model->performCleanup(*prepared);
    EXPECT_FALSE(model->cleanupProgress());
    // The refusal comes before any state is touched, so no report appears.
    EXPECT_FALSE(model->cleanupReport());
    EXPECT_TRUE(QFile::exists(path(QStringLiteral("cache/a"))));

    // A request made before the selection changed gets no review.
    const auto request = model->makeCleanupRequest(model->results()->front());
    model->setSelection(caches.findings, false);
    // With the folder deselected the rebuilt request is empty and no longer matches, so the answer
    // is none.
    EXPECT_FALSE(review(*model, request));
}

}  // namespace
}  // namespace brimvale
