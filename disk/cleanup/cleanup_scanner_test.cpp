/*
 * Runs the scanner on real files in a temporary folder, partly with the full catalogue on a fake
 * home and partly with small hand-made rule lists. The usual path is to lay out files, scan, pick
 * results by rule id and compare the found paths. One test goes on to plan and execute a clean-up
 * and compares the file tree before and after. The hand-made lists isolate scan order, build data,
 * overlaps between rules, and cancellation.
 */
#include "disk/cleanup/cleanup_scanner.h"

#include "disk/cleanup/cleanup_catalogue.h"
#include "disk/cleanup/cleanup_cleaner.h"
#include "testing/support/test_files.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>

namespace brimvale {
namespace {

using Rule = DiskCleanupRule;

// Each test gets a fresh folder and one fixed instant, which both the file ages and the scanner's
// cutoff are counted from.
class CleanupScannerTest : public ::testing::Test {
protected:
    QString path(const QString& relative) const { return dir_.path() + u'/' + relative; }
    // Creates missing parent folders and returns the absolute path, so a call can be nested in
    // `age`.
    QString make(const QString& relative, const QByteArray& content = QByteArray(3000, 'c')) {
        QDir().mkpath(QFileInfo(path(relative)).path());
        testing::writeFile(path(relative), content);
        return path(relative);
    }
    void age(const QString& file, std::int64_t seconds) {
        // The first entry is the access time, the second the modification time, which is the one
        // the log rules compare.
        const timespec times[2] = {{now_.toSecsSinceEpoch() - seconds, 0}, {now_.toSecsSinceEpoch() - seconds, 0}};
        // A failed assertion here marks the test as failed but only leaves this helper, not the
        // calling test.
        ASSERT_EQ(::utimensat(AT_FDCWD, file.toUtf8().constData(), times, 0), 0);
    }
    // Returns a reference into `results`, so the vector has to outlive it. An unknown id throws,
    // which GoogleTest reports as a failure of the test.
    static const DiskCleanupResult& result(const std::vector<DiskCleanupResult>& results, const char* id) {
        for (const auto& r : results) {
            if (r.rule.id == QLatin1String(id)) {
                return r;
            }
        }
        throw std::runtime_error(std::string("no result ") + id);
    }
    static std::vector<QString> urls(const DiskCleanupResult& r) { return findingURLs(r.findings); }
    // The id doubles as the title, and the group is a fixed filler that these tests don't look at.
    static Rule rule(const char* id, DiskCleanupRisk risk, Rule::Scope scope) {
        return Rule{QString::fromUtf8(id), DiskCleanupGroup::apps, QString::fromUtf8(id), {}, risk, std::move(scope)};
    }

    QTemporaryDir dir_;
    QDateTime now_ = QDateTime::currentDateTimeUtc();
};

// The tree as `find` lists it, links as links, relative to the test's folder.
QStringList treeOf(const QString& root) {
    QProcess find;
    // `%P` prints the path without the starting folder, and `find` itself turns the escaped
    // newline into a line break. Folders aren't listed, so a clean-up that leaves or removes an
    // empty folder gives the same tree.
    find.start(QStringLiteral("find"), {root, QStringLiteral("("), QStringLiteral("-type"), QStringLiteral("f"),
                                        QStringLiteral("-o"), QStringLiteral("-type"), QStringLiteral("l"),
                                        QStringLiteral(")"), QStringLiteral("-printf"), QStringLiteral("%P\\n")});
    EXPECT_TRUE(find.waitForFinished(30000));
    QStringList files = QString::fromUtf8(find.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
    // `find` reports in directory order, which isn't stable enough to compare.
    files.sort();
    return files;
}

// This desktop's home: the Trash the explorer moves items to, the caches in ~/.cache. A clean-up
// of everything the Trash and the other caches rules found removes exactly that, follows no link
// out of the Trash and leaves the rest of the home alone.
TEST_F(CleanupScannerTest, OnThisDesktopTheTrashAndTheCachesAreTheXdgOnes) {
    make(QStringLiteral("home/.local/share/Trash/files/old-report.pdf"));
    make(QStringLiteral("home/.local/share/Trash/files/Old Folder/inside.txt"));
    make(QStringLiteral("home/.local/share/Trash/info/old-report.pdf.trashinfo"), "[Trash Info]\n");
    make(QStringLiteral("home/Documents/keep.txt"));
    // Without this link the checks on following links would pass while testing nothing, so the
    // test stops if it can't be made.
    ASSERT_TRUE(QFile::link(path(QStringLiteral("home/Documents")), path(QStringLiteral("home/.local/share/Trash/files/Linked"))));
    make(QStringLiteral("home/.cache/SomeApp/blob"));
    // The cache folder holds one item for the developer rule, one for the general rule, and two
    // that neither of them may report.
    make(QStringLiteral("home/.cache/go-build/ab/obj"));
    make(QStringLiteral("home/.cache/lm-studio/models/m.gguf"));
    make(QStringLiteral("home/.cache/brimvale/thumbnail"));
    // With the desktop places set below, a Trash folder in the macOS style must not show up in the
    // "trash" result.
    make(QStringLiteral("home/.Trash/mac-style-item"));

    CleanupCatalogueInputs inputs;
    inputs.home = path(QStringLiteral("home"));
    // This folder is never created, so rules that look below it have nothing to find.
    inputs.startupDataRoot = path(QStringLiteral("root"));
    inputs.userId = 1000;
    inputs.desktop = CleanupCatalogueInputs::DesktopPlaces{path(QStringLiteral("home/.cache")),
                                                           path(QStringLiteral("home/.local/share"))};
    const auto rules = buildCleanupRules(inputs);
    const auto results = DiskCleanupScanner(rules, now_, {}).scan([](int, const Rule&) {});
    auto trashed = urls(result(results, "trash"));
    // Findings arrive by size, so they are sorted by path to keep the comparison independent of
    // disk usage.
    std::sort(trashed.begin(), trashed.end());
    // A link is no item of the Trash to clean: it is left, and what it points to with it.
    EXPECT_EQ(trashed, (std::vector<QString>{path(QStringLiteral("home/.local/share/Trash/files/Old Folder")),
                                             path(QStringLiteral("home/.local/share/Trash/files/old-report.pdf"))}));
    EXPECT_EQ(urls(result(results, "otherApps")), std::vector<QString>{path(QStringLiteral("home/.cache/SomeApp"))});
    EXPECT_EQ(urls(result(results, "developerCaches")), std::vector<QString>{path(QStringLiteral("home/.cache/go-build"))});

    // The expected tree is derived from this snapshot, so anything removed beyond the three files
    // below shows up as a difference.
    const QStringList before = treeOf(path(QStringLiteral("home")));
    // The developer caches are left out of the choice on purpose: go-build/ab/obj was found by the
    // scan and must still survive the clean-up.
    std::vector<DiskCleanupFinding> chosen = result(results, "trash").findings;
    chosen.insert(chosen.end(), result(results, "otherApps").findings.begin(), result(results, "otherApps").findings.end());
    const auto plan = DiskCleanupCleaner::makePlan(chosen, {}, {});
    const auto report = DiskCleanupCleaner::execute(plan, [](int) {});
    EXPECT_TRUE(report.failures.empty());
    QStringList expected = before;
    for (const char* gone : {".local/share/Trash/files/old-report.pdf", ".local/share/Trash/files/Old Folder/inside.txt",
                             ".cache/SomeApp/blob"}) {
        // `removeOne` returns false if the file wasn't in the snapshot, which catches a wrong path
        // in this list. The .trashinfo file and the link aren't listed, so both are expected to
        // remain.
        EXPECT_TRUE(expected.removeOne(QString::fromUtf8(gone))) << gone;
    }
    // Joined into one string so that a failure prints readable paths.
    EXPECT_EQ(treeOf(path(QStringLiteral("home"))).join(u' ').toStdString(), expected.join(u' ').toStdString());
    EXPECT_TRUE(QFile::exists(path(QStringLiteral("home/Documents/keep.txt")))) << "a link in the Trash was followed";
}

TEST_F(CleanupScannerTest, TheCatalogueOnAFakeHomeFindsWhatEachRuleDescribes) {
    // Eight and six days lie on either side of the seven-day cutoff. The text file is old enough
    // but has no log name, so neither log rule may report it.
    age(make(QStringLiteral("Library/Logs/old.log")), 8 * 86400);
    age(make(QStringLiteral("Library/Logs/recent.log")), 6 * 86400);
    age(make(QStringLiteral("Library/Logs/notes.txt")), 8 * 86400);
    // An old log by name and age, yet it must appear under the Android Studio rule alone, as a
    // whole folder.
    age(make(QStringLiteral("Library/Logs/Google/AndroidStudio2024.1/idea.log")), 8 * 86400);
    make(QStringLiteral("Library/Caches/com.tinyspeck.slackmacgap/blob"));
    make(QStringLiteral("Library/Caches/SomeApp/blob"));
    // "cloudkit" and "drivefs" are among the sensitive name parts, so the rule for other apps has
    // to pass over this folder and the next one.
    make(QStringLiteral("Library/Caches/CloudKit/blob"));
    make(QStringLiteral("Library/Caches/Google.DriveFS/blob"));
    make(QStringLiteral("Library/Caches/com.apple.helpd/blob"));
    make(QStringLiteral("Downloads/setup.dmg"));
    make(QStringLiteral("Downloads/Photos.photoslibrary/database"));
    // This file is what makes App-abc a project. Of its folders, Build is one of the names that
    // get measured and Other isn't.
    make(QStringLiteral("Library/Developer/Xcode/DerivedData/App-abc/info.plist"), "<plist/>");
    make(QStringLiteral("Library/Developer/Xcode/DerivedData/App-abc/Build/out.o"));
    make(QStringLiteral("Library/Developer/Xcode/DerivedData/App-abc/Other/x"));
    make(QStringLiteral("Library/Developer/Xcode/DerivedData/ModuleCache.noindex/m"));
    make(QStringLiteral(".npm/_cacache/index"));
    make(QStringLiteral("Library/Application Support/Google/Chrome/Profile 1/GPUCache/g"));
    // "Guest Profile" is neither "Default" nor "Profile" followed by a number, so its cache stays
    // unreported.
    make(QStringLiteral("Library/Application Support/Google/Chrome/Guest Profile/GPUCache/g"));

    CleanupCatalogueInputs inputs;
    inputs.home = dir_.path();
    inputs.startupDataRoot = path(QStringLiteral("root"));
    inputs.userId = 1000;
    const auto rules = buildCleanupRules(inputs);
    std::vector<QString> progressed;
    const auto results = DiskCleanupScanner(rules, now_, {}).scan(
        [&](int, const Rule& r) { progressed.push_back(r.id); });
    ASSERT_EQ(progressed.size(), rules.size());
    // The build-data rule is announced first although "userLogs" leads the results, as checked
    // further down.
    EXPECT_EQ(progressed.front(), QStringLiteral("derivedData"));

    EXPECT_EQ(urls(result(results, "userLogs")), std::vector<QString>{path(QStringLiteral("Library/Logs/old.log"))});
    EXPECT_EQ(urls(result(results, "recentUserLogs")), std::vector<QString>{path(QStringLiteral("Library/Logs/recent.log"))});
    EXPECT_EQ(urls(result(results, "androidStudioLogs")),
              std::vector<QString>{path(QStringLiteral("Library/Logs/Google/AndroidStudio2024.1"))});
    EXPECT_EQ(urls(result(results, "knownApps")),
              std::vector<QString>{path(QStringLiteral("Library/Caches/com.tinyspeck.slackmacgap"))});
    EXPECT_EQ(urls(result(results, "otherApps")), std::vector<QString>{path(QStringLiteral("Library/Caches/SomeApp"))});
    const auto& apple = result(results, "macOSAppCaches");
    EXPECT_EQ(urls(apple), std::vector<QString>{path(QStringLiteral("Library/Caches/com.apple.helpd"))});
    // A finding of a kept rule carries a size but no files, which leaves a clean-up nothing to
    // remove.
    EXPECT_TRUE(apple.findings.front().files.empty());
    EXPECT_EQ(urls(result(results, "downloads")), std::vector<QString>{path(QStringLiteral("Downloads/setup.dmg"))});
    const auto& protectedDownloads = result(results, "downloads.protected");
    EXPECT_EQ(protectedDownloads.rule.title, QStringLiteral("Protected Downloads"));
    EXPECT_EQ(protectedDownloads.rule.risk, DiskCleanupRisk::kept);
    EXPECT_EQ(urls(protectedDownloads), std::vector<QString>{path(QStringLiteral("Downloads/Photos.photoslibrary"))});
    // The photo library is counted on the original rule, while its finding sits in the companion
    // result.
    EXPECT_EQ(result(results, "downloads").protectedItems, 1);
    auto derived = urls(result(results, "derivedData"));
    std::sort(derived.begin(), derived.end());
    EXPECT_EQ(derived, (std::vector<QString>{path(QStringLiteral("Library/Developer/Xcode/DerivedData/App-abc/Build")),
                                             path(QStringLiteral("Library/Developer/Xcode/DerivedData/ModuleCache.noindex"))}));
    EXPECT_EQ(urls(result(results, "developerCaches")), std::vector<QString>{path(QStringLiteral(".npm/_cacache"))});
    EXPECT_EQ(urls(result(results, "chrome")),
              std::vector<QString>{path(QStringLiteral("Library/Application Support/Google/Chrome/Profile 1/GPUCache"))});

    // Results keep catalogue order, the companion right after its rule.
    for (std::size_t i = 0; i + 1 < results.size(); ++i) {
        if (results[i].rule.id == QLatin1String("downloads")) {
            EXPECT_EQ(results[i + 1].rule.id, QStringLiteral("downloads.protected"));
        }
    }
    EXPECT_EQ(results.front().rule.id, QStringLiteral("userLogs"));
    // Every recorded file lies in its finding and in no other finding.
    std::set<QString> seen;
    for (const auto& r : results) {
        for (const auto& finding : r.findings) {
            for (const auto& file : finding.files) {
                EXPECT_TRUE(file.path.startsWith(finding.url)) << file.path.toStdString();
                // `insert` reports false for a path seen before, so a file claimed by two findings
                // fails here.
                EXPECT_TRUE(seen.insert(file.path).second) << file.path.toStdString();
            }
        }
    }
}

TEST_F(CleanupScannerTest, BuildDataRulesRunFirstAndResultsKeepCatalogueOrder) {
    // The folder exists but is empty: the rules run and find nothing, leaving only the order to
    // observe.
    QDir().mkpath(path(QStringLiteral("dd")));
    const std::vector<Rule> rules = {
        rule("A", DiskCleanupRisk::review, Rule::Directories{}),
        rule("DD", DiskCleanupRisk::review, Rule::DerivedData{path(QStringLiteral("dd")), std::nullopt}),
        rule("B", DiskCleanupRisk::review, Rule::Directories{}),
        rule("DD2", DiskCleanupRisk::review, Rule::DerivedData{path(QStringLiteral("dd")), std::nullopt}),
    };
    std::vector<std::pair<int, QString>> progress;
    const auto results = DiskCleanupScanner(rules, now_, {}).scan([&](int p, const Rule& r) { progress.emplace_back(p, r.id); });
    // The number is the position in scan order, not in the catalogue: DD has index 1 in the list
    // but is announced as 0.
    EXPECT_EQ(progress, (std::vector<std::pair<int, QString>>{
                            {0, QStringLiteral("DD")}, {1, QStringLiteral("DD2")}, {2, QStringLiteral("A")}, {3, QStringLiteral("B")}}));
    // One result per rule, even when it found nothing.
    ASSERT_EQ(results.size(), 4u);
    EXPECT_EQ(results[0].rule.id, QStringLiteral("A"));
    EXPECT_EQ(results[3].rule.id, QStringLiteral("DD2"));
    // An empty catalogue gives an empty result, and the callback fails the test if it is called at
    // all.
    EXPECT_TRUE(DiskCleanupScanner({}, now_, {}).scan([](int, const Rule&) { ADD_FAILURE(); }).empty());
}

TEST_F(CleanupScannerTest, LaterRulesNeverCountBuildDataAgainButKeptRulesDo) {
    // The content needn't be a property list. In the standard folder it is enough that info.plist
    // is a regular file.
    make(QStringLiteral("Xcode/DerivedData/App-abc/info.plist"), "x");
    make(QStringLiteral("Xcode/DerivedData/App-abc/Build/out.o"));
    make(QStringLiteral("Xcode/DerivedData/App-abc/Logs/l"));
    make(QStringLiteral("Xcode/Other/o"));
    // Listed after the broad rule below, yet scanned before it, so the broad rule already knows
    // what to leave out.
    const Rule dd = rule("dd", DiskCleanupRisk::review, Rule::DerivedData{path(QStringLiteral("Xcode/DerivedData")), std::nullopt});
    const auto results =
        DiskCleanupScanner({rule("broad", DiskCleanupRisk::review, Rule::Children{path(QStringLiteral("Xcode")), {}, false, std::nullopt}), dd},
                           now_, {})
            .scan({});
    auto broad = urls(results[0]);
    std::sort(broad.begin(), broad.end());
    // DerivedData and App-abc are measured child by child; Build and Logs belong to the build-data
    // rule, and the project's marker file is left where it is.
    EXPECT_EQ(broad, (std::vector<QString>{path(QStringLiteral("Xcode/DerivedData/App-abc/info.plist")),
                                           path(QStringLiteral("Xcode/Other"))}));
    // Build and Logs, the two folders the broad rule left alone.
    EXPECT_EQ(results[1].findings.size(), 2u);

    // A kept rule counts everything, and protects it from the others.
    const auto kept =
        DiskCleanupScanner({rule("keptBroad", DiskCleanupRisk::kept, Rule::Directories{{path(QStringLiteral("Xcode"))}}), dd}, now_, {})
            .scan({});
    // Findings count allocated space, in units of 512 bytes, not file length. A 3000-byte file
    // stored in 8 such blocks counts as 4096.
    const auto statusBytes = [](const QString& file) { return static_cast<std::int64_t>(statusOfPath(file).blocks) * 512; };
    ASSERT_EQ(kept[0].findings.size(), 1u);
    // All four files are in the sum, because a kept rule is scanned with empty exclusion sets.
    EXPECT_EQ(kept[0].findings.front().bytes,
              statusBytes(path(QStringLiteral("Xcode/DerivedData/App-abc/info.plist"))) +
                  statusBytes(path(QStringLiteral("Xcode/DerivedData/App-abc/Build/out.o"))) +
                  statusBytes(path(QStringLiteral("Xcode/DerivedData/App-abc/Logs/l"))) +
                  statusBytes(path(QStringLiteral("Xcode/Other/o"))));
    // Both build-data findings lie under the protected Xcode folder, so the merge drops them.
    EXPECT_TRUE(kept[1].findings.empty());
}

TEST_F(CleanupScannerTest, AFileFoundByTwoRulesStaysWithTheShorterPathAndProtectedDataWithNone) {
    // The log file is found twice, as its own finding and inside "cache". The shorter path wins,
    // which leaves the log rule empty.
    make(QStringLiteral("cache/logs/x.log"));
    // The virtual disk must not be among the files of "cache", although the folder around it is
    // offered for clean-up.
    make(QStringLiteral("cache/app/vm.vmdk"));
    make(QStringLiteral("cache/app/data"));
    // Covered by the third rule's protected root, so "cache" loses this file in the merge even
    // though it was scanned earlier.
    make(QStringLiteral("cache/kept/k"));
    const std::vector<Rule> rules = {
        rule("logs", DiskCleanupRisk::review, Rule::Logs{{path(QStringLiteral("cache"))}, Rule::LogAge::any, false, {}}),
        rule("whole", DiskCleanupRisk::review, Rule::Directories{{path(QStringLiteral("cache"))}}),
        rule("kept", DiskCleanupRisk::kept, Rule::Directories{{path(QStringLiteral("cache/kept"))}}),
    };
    const auto results = DiskCleanupScanner(rules, now_, {}).scan({});
    EXPECT_TRUE(results[0].findings.empty());
    ASSERT_EQ(results[1].findings.size(), 1u);
    std::vector<QString> files;
    for (const auto& file : results[1].findings.front().files) {
        files.push_back(file.path);
    }
    std::sort(files.begin(), files.end());
    EXPECT_EQ(files, (std::vector<QString>{path(QStringLiteral("cache/app/data")), path(QStringLiteral("cache/logs/x.log"))}));
    // The kept rule hands on its own finding as the root that the others must avoid.
    EXPECT_EQ(results[2].protectedRoots, std::vector<QString>{path(QStringLiteral("cache/kept"))});
}

TEST_F(CleanupScannerTest, CancellingStopsTheScanWithNoResults) {
    make(QStringLiteral("a/x"));
    const std::vector<Rule> rules = {rule("one", DiskCleanupRisk::review, Rule::Directories{{path(QStringLiteral("a"))}}),
                                     rule("two", DiskCleanupRisk::review, Rule::Directories{{path(QStringLiteral("a"))}})};
    CancellationSource source;
    EXPECT_THROW(DiskCleanupScanner(rules, now_, {}).scan([&](int p, const Rule&) {
        // Position 1 is announced after the first rule has finished. Its findings are discarded
        // with the exception, which is the point of the test.
        if (p == 1) {
            source.cancel();
        }
    }, source.token()),
                 CancellationError);
}

}  // namespace
}  // namespace brimvale
