/*
 * Exercises planning and execution of a clean-up on real files in a temporary folder or, where
 * only paths and identities matter, on hand-built findings. A typical test creates files, measures
 * a folder into a finding, plans from it, changes the disk if the case needs it, then executes the
 * plan and compares the report with what is left. That order matters because identities are
 * recorded by the measuring step: a change made afterwards is what execution has to notice.
 * Planning and execution hold no state between calls, so tests depend on nothing but their own
 * files.
 */
#include "disk/cleanup/cleanup_cleaner.h"

#include "disk/cleanup/cleanup_rule_state.h"
#include "testing/support/test_files.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace brimvale {
namespace {

using Cleaner = DiskCleanupCleaner;

class CleanupCleanerTest : public ::testing::Test {
public:
    QString path(const QString& relative) const { return dir_.path() + u'/' + relative; }
    // Creates the missing parent folders first, so a test can name a nested file directly. The
    // absolute path it returns has the same form as the paths in plans and reports.
    QString make(const QString& relative, const QByteArray& content = QByteArray(3000, 'c')) {
        QDir().mkpath(QFileInfo(path(relative)).path());
        testing::writeFile(path(relative), content);
        return path(relative);
    }
    // The finding a scan makes of one location.
    DiskCleanupFinding scan(const QString& relative, bool checkPersonal = false) {
        // The rule lists no locations, because the one to measure is handed to measureItem
        // directly.
        CleanupRuleState state(DiskCleanupRule{QStringLiteral("t"), DiskCleanupGroup::apps, {}, {},
                                               DiskCleanupRisk::review, DiskCleanupRule::Directories{}},
                               0, {}, {}, {}, CancellationToken());
        state.measureItem(path(relative), checkPersonal, std::nullopt);
        // ASSERT macros need a function returning void, so this only records the failure; the next
        // line must therefore cope with an empty list.
        EXPECT_EQ(state.findings.size(), 1u) << relative.toStdString();
        return state.findings.empty() ? DiskCleanupFinding{} : state.findings.front();
    }

protected:
    // GoogleTest builds a new fixture for each test, so each gets an empty folder, deleted with
    // its contents at the end.
    QTemporaryDir dir_;
};

TEST_F(CleanupCleanerTest, AnEmptySelectionPlansAndRemovesNothing) {
    const auto plan = Cleaner::makePlan({}, {}, {});
    EXPECT_TRUE(plan.groups.empty());
    EXPECT_TRUE(plan.failures.empty());
    EXPECT_EQ(plan.fileCount, 0);
    EXPECT_EQ(plan.bytes, 0);
    int calls = 0;
    const auto report = Cleaner::execute(plan, [&](int) { ++calls; });
    EXPECT_TRUE(report.removed.empty());
    EXPECT_EQ(calls, 0);
}

// Uses two separate findings and an unlisted neighbour to show that removal reaches the planned
// files and stops there.
TEST_F(CleanupCleanerTest, AReviewedPlanRemovesExactlyTheEligibleFiles) {
    const QString a = make(QStringLiteral("cache/a"));
    const QString b = make(QStringLiteral("cache/sub/b"), "small");
    const QString logs = make(QStringLiteral("logs/old.log"));
    const QString keep = make(QStringLiteral("other/keep"));
    const auto cache = scan(QStringLiteral("cache"));
    const auto logFinding = scan(QStringLiteral("logs"));
    const auto plan = Cleaner::makePlan({cache, logFinding}, {}, {});
    ASSERT_EQ(plan.groups.size(), 2u);
    // Two files from cache and one from logs; nothing is refused, so the planned bytes equal the
    // sum of both findings.
    EXPECT_EQ(plan.fileCount, 3);
    EXPECT_EQ(plan.bytes, cache.bytes + logFinding.bytes);
    std::vector<int> progress;
    const auto report = Cleaner::execute(plan, [&](int n) { progress.push_back(n); });
    // Progress counts groups, not files: three files in two groups report 1 and 2.
    EXPECT_EQ(progress, (std::vector<int>{1, 2}));
    EXPECT_EQ(report.removed.size(), 3u);
    EXPECT_TRUE(report.failures.empty());
    for (const auto& gone : {a, b, logs}) {
        EXPECT_FALSE(QFile::exists(gone)) << gone.toStdString();
    }
    EXPECT_TRUE(QFile::exists(keep));
    // Folders are not part of a plan, so cache/sub stays although its only file is gone.
    EXPECT_TRUE(QDir(path(QStringLiteral("cache/sub"))).exists());
    // No staging folder may remain after a successful run. Its name starts with a dot, so the
    // listing has to ask for hidden entries.
    EXPECT_TRUE(QDir(path(QStringLiteral("cache"))).entryList({QStringLiteral(".brimvale-cleanup-*")},
                                                              QDir::AllEntries | QDir::Hidden).isEmpty());
}

TEST_F(CleanupCleanerTest, AFileFoundTwiceIsPlannedOnceForTheFirstFinding) {
    make(QStringLiteral("cache/logs/x.log"));
    make(QStringLiteral("cache/y"));
    const auto whole = scan(QStringLiteral("cache"));
    const auto logs = scan(QStringLiteral("cache/logs"));
    // Both findings record x.log, and the order of the list decides who keeps it. With logs first,
    // the whole-cache finding is left with y alone, so the count is 1 + 1 = 2 and not 3.
    const auto plan = Cleaner::makePlan({logs, whole}, {}, {});
    ASSERT_EQ(plan.groups.size(), 2u);
    EXPECT_EQ(plan.groups[0].files.size(), 1u);
    ASSERT_EQ(plan.groups[1].files.size(), 1u);
    EXPECT_EQ(plan.groups[1].files.front().path, path(QStringLiteral("cache/y")));
    EXPECT_EQ(plan.fileCount, 2);
}

TEST_F(CleanupCleanerTest, AFileSharedWithAnUnselectedFindingIsRefusedAndTheRestPlanned) {
    make(QStringLiteral("cache/shared/s"));
    make(QStringLiteral("cache/own"));
    const auto selected = scan(QStringLiteral("cache"));
    const auto unselected = scan(QStringLiteral("cache/shared"));
    // The second argument holds findings the user did not select. The file s belongs to one of
    // them as well, so it is held back while own is still planned.
    const auto plan = Cleaner::makePlan({selected}, {unselected}, {});
    ASSERT_EQ(plan.failures.size(), 1u);
    // A refusal while planning names the finding, not the single file that caused it.
    EXPECT_EQ(plan.failures.front().url, path(QStringLiteral("cache")));
    EXPECT_EQ(plan.failures.front().rejection, DiskCleanupRejection::Kind::containsProtectedItem);
    ASSERT_EQ(plan.groups.size(), 1u);
    ASSERT_EQ(plan.groups.front().files.size(), 1u);
    EXPECT_EQ(plan.groups.front().files.front().path, path(QStringLiteral("cache/own")));
}

TEST_F(CleanupCleanerTest, ProtectedRootsCoverTheirContentsWithoutRegardToCase) {
    make(QStringLiteral("Mail/V10/x"));
    make(QStringLiteral("Mail/other"));
    auto finding = scan(QStringLiteral("Mail"));
    // The root is spelled in other capitals than the folder on disk. It still covers Mail/V10/x,
    // leaving Mail/other as the one planned file.
    const auto plan = Cleaner::makePlan({finding}, {}, {path(QStringLiteral("MAIL/v10"))});
    ASSERT_EQ(plan.groups.size(), 1u);
    EXPECT_EQ(plan.groups.front().files.size(), 1u);
    EXPECT_EQ(plan.failures.size(), 1u);
}

TEST(CleanupCleanerPaths, ProtectionFollowsAncestorsStagingFoldersAndPersonalNames) {
    struct Case {
        const char* path;
        std::set<QString> roots;
        bool expected;
    };
    // Roots are given already folded, as isProtectedPath requires. The second row matches because
    // the /System/Volumes/Data prefix is dropped before comparing. The third shows that whole path
    // components are compared, so a root ending in mail does not cover Mailbox. The fourth and
    // fifth need no root: a staging folder or a disk image name among the ancestors is enough.
    const Case cases[] = {
        {"/Users/a/Library/Mail/V10/x", {QStringLiteral("/users/a/library/mail")}, true},
        {"/System/Volumes/Data/Users/a/x", {QStringLiteral("/users/a")}, true},
        {"/Users/a/Library/Mailbox/x", {QStringLiteral("/users/a/library/mail")}, false},
        {"/c/.brimvale-cleanup-0000/x", {}, true},
        {"/c/VMs/disk.vmdk/part", {}, true},
        {"/anything", {QStringLiteral("/")}, true},
        {"/c/plain", {}, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Cleaner::isProtectedPath(QString::fromUtf8(c.path), c.roots), c.expected) << c.path;
    }
    EXPECT_EQ(Cleaner::comparablePath(QStringLiteral("/System/Volumes/Data/Users/a/x")), QStringLiteral("/Users/a/x"));
    // The bare prefix becomes the root, not an empty path. The folded form below also recognises
    // the prefix in other capitals.
    EXPECT_EQ(Cleaner::comparablePath(QStringLiteral("/System/Volumes/Data")), QStringLiteral("/"));
    EXPECT_EQ(Cleaner::foldedComparablePath(QStringLiteral("/SYSTEM/Volumes/data/X")), QStringLiteral("/x"));
}

TEST_F(CleanupCleanerTest, TheFirmlinkPathAndThePlainPathAreOneFile) {
    // The inodes differ, 7 here and 8 in the retained finding, so only the paths can show that
    // both mean the same file.
    DiskCleanupFinding selected{QStringLiteral("/System/Volumes/Data/Users/a"), 512, DiskCleanupFileIdentity{1, 1}, false,
                                {{QStringLiteral("/System/Volumes/Data/Users/a/x"), 512, 10, {1, 7}}}};
    DiskCleanupFinding retained{QStringLiteral("/Users/a"), 512, DiskCleanupFileIdentity{1, 1}, false,
                                {{QStringLiteral("/Users/a/x"), 512, 10, {1, 8}}}};
    const auto plan = Cleaner::makePlan({selected}, {retained}, {});
    // The single file is refused, and a finding with nothing left to remove gets no group.
    EXPECT_TRUE(plan.groups.empty());
    EXPECT_EQ(plan.failures.size(), 1u);
}

TEST_F(CleanupCleanerTest, FilesOutsideTheirFindingOrOnAnotherDeviceAreRefused) {
    // Only d qualifies. The path /c/cachex/a shares leading text with the finding but does not lie
    // under it, b is on device 2 while the finding is on device 1, and c lies in a staging folder.
    DiskCleanupFinding finding{QStringLiteral("/c/cache"), 1024, DiskCleanupFileIdentity{1, 1}, false,
                               {{QStringLiteral("/c/cachex/a"), 512, 1, {1, 2}},
                                {QStringLiteral("/c/cache/b"), 512, 1, {2, 3}},
                                {QStringLiteral("/c/cache/.brimvale-cleanup-1/c"), 512, 1, {1, 4}},
                                {QStringLiteral("/c/cache/d"), 512, 1, {1, 5}}}};
    const auto plan = Cleaner::makePlan({finding}, {}, {});
    ASSERT_EQ(plan.groups.size(), 1u);
    ASSERT_EQ(plan.groups.front().files.size(), 1u);
    EXPECT_EQ(plan.groups.front().files.front().path, QStringLiteral("/c/cache/d"));
    // Three refused files of one finding give one failure, not three.
    EXPECT_EQ(plan.failures.size(), 1u);
    // Without an identity there is no device to compare the files with, so even d is no longer
    // planned.
    finding.identity.reset();
    EXPECT_TRUE(Cleaner::makePlan({finding}, {}, {}).groups.empty());
}

TEST_F(CleanupCleanerTest, AFindingToCheckThatChangedSinceTheScanIsNotTouched) {
    struct Case {
        const char* why;
        std::function<void(CleanupCleanerTest&)> change;
    };
    // Adding docker.raw leaves the folder's identity equal, so only a new look at the contents can
    // reveal it. The second case has the same path and file name, but the folder itself is a new
    // one with another identity.
    const Case cases[] = {
        {"gained a docker.raw", [](CleanupCleanerTest& t) { t.make(QStringLiteral("dl/item/docker.raw"), "vm"); }},
        {"replaced by another folder",
         [](CleanupCleanerTest& t) {
             ASSERT_TRUE(QDir(t.path(QStringLiteral("dl/item"))).removeRecursively());
             t.make(QStringLiteral("dl/item/file"));
         }},
    };
    for (const auto& c : cases) {
        // The first case leaves docker.raw behind, which would otherwise be part of the next scan.
        QDir(path(QStringLiteral("dl"))).removeRecursively();
        make(QStringLiteral("dl/item/file"));
        const auto finding = scan(QStringLiteral("dl/item"), true);
        ASSERT_TRUE(finding.checkPersonalContents);
        // The plan must exist before the change; planning afterwards would not test what execution
        // checks for itself.
        const auto plan = Cleaner::makePlan({finding}, {}, {});
        c.change(*this);
        int progress = 0;
        const auto report = Cleaner::execute(plan, [&](int n) { progress = n; });
        EXPECT_TRUE(report.removed.empty()) << c.why;
        // The finding is refused as a whole, with one failure, and its group still counts as
        // progress.
        ASSERT_EQ(report.failures.size(), 1u) << c.why;
        EXPECT_EQ(report.failures.front().rejection, DiskCleanupRejection::Kind::changed) << c.why;
        EXPECT_EQ(progress, 1) << c.why;
        EXPECT_TRUE(QFile::exists(path(QStringLiteral("dl/item/file")))) << c.why;
    }
}

TEST_F(CleanupCleanerTest, AFileGoneBeforeExecutionFailsAloneAfterThePlansFailures) {
    make(QStringLiteral("cache/a"));
    make(QStringLiteral("cache/b"));
    make(QStringLiteral("cache/shared/s"));
    const auto finding = scan(QStringLiteral("cache"));
    // Retaining cache/shared puts one failure into the plan itself, so the report's order can be
    // checked.
    const auto plan = Cleaner::makePlan({finding}, {scan(QStringLiteral("cache/shared"))}, {});
    ASSERT_EQ(plan.failures.size(), 1u);
    ASSERT_TRUE(QFile::remove(path(QStringLiteral("cache/a"))));
    // An empty progress function is allowed.
    const auto report = Cleaner::execute(plan, {});
    ASSERT_EQ(report.failures.size(), 2u);
    // The plan's failures come first and keep their ids; those met during execution follow and
    // name the file itself.
    EXPECT_EQ(report.failures[0].id, plan.failures[0].id);
    EXPECT_EQ(report.failures[1].url, path(QStringLiteral("cache/a")));
    EXPECT_EQ(report.failures[1].reason, DiskCleanupFailure::Reason::system);
    EXPECT_EQ(report.failures[1].systemText, QStringLiteral("No such file or directory"));
    // One missing file does not end the run: b, in the same group, is still removed.
    ASSERT_EQ(report.removed.size(), 1u);
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("cache/b"))));
    EXPECT_TRUE(QFile::exists(path(QStringLiteral("cache/shared/s"))));
}

TEST_F(CleanupCleanerTest, AFileReplacedOrLinkedAfterTheScanIsRefusedAndStays) {
    const QString replaced = make(QStringLiteral("cache/replaced"));
    const QString linked = make(QStringLiteral("cache/linked"));
    const auto plan = Cleaner::makePlan({scan(QStringLiteral("cache"))}, {}, {});
    // The replacement has the same length and bytes, so size or content could not give it away.
    // Renaming it over the old file gives the path another inode.
    testing::writeFile(replaced + QStringLiteral(".new"), QByteArray(3000, 'c'));
    ASSERT_EQ(::rename((replaced + QStringLiteral(".new")).toUtf8().constData(), replaced.toUtf8().constData()), 0);
    // A second hard link leaves path, inode and content alone but updates the change time, which
    // is part of the identity.
    ASSERT_EQ(::link(linked.toUtf8().constData(), path(QStringLiteral("elsewhere")).toUtf8().constData()), 0);
    const auto report = Cleaner::execute(plan, {});
    EXPECT_TRUE(report.removed.empty());
    ASSERT_EQ(report.failures.size(), 2u);
    for (const auto& failure : report.failures) {
        EXPECT_EQ(failure.reason, DiskCleanupFailure::Reason::rejected);
        EXPECT_EQ(failure.rejection, DiskCleanupRejection::Kind::changed);
    }
    EXPECT_TRUE(QFile::exists(replaced));
    EXPECT_TRUE(QFile::exists(linked));
}

TEST(CleanupCleanerFailures, ARetainedFileKeepsItsCauseAndRecoveryPlace) {
    const auto cause = std::make_exception_ptr(DiskCleanupRejection(DiskCleanupRejection::Kind::changed));
    // The wrapper supplies the place where the file now lies, while reason and rejection come from
    // the cause inside it.
    const auto failure = Cleaner::makeFailure(
        QStringLiteral("/c/a"), std::make_exception_ptr(DiskCleanupRetainedFile(QStringLiteral("/c/.brimvale-cleanup-X/a"),
                                                                                cause, QStringLiteral("changed"))));
    EXPECT_EQ(failure.reason, DiskCleanupFailure::Reason::rejected);
    EXPECT_EQ(failure.rejection, DiskCleanupRejection::Kind::changed);
    EXPECT_EQ(failure.recoveryURL, QStringLiteral("/c/.brimvale-cleanup-X/a"));
    // Each failure gets an id of its own, even for the same path and cause.
    EXPECT_NE(Cleaner::makeFailure(QStringLiteral("/c/a"), cause).id, failure.id);
}

}  // namespace
}  // namespace brimvale
