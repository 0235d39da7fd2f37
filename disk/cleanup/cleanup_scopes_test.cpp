/*
 * Runs cleanup scopes against small file trees built in a temporary folder and checks which
 * locations come back as findings. A test lays out files with `make` or `plist`, passes a scope to
 * `found`, and compares the sorted paths it returns. Flags, protected roots and read issues stay
 * in `state_` after that call, so tests read them there before calling `found` again. The name
 * checks at the start need no files and call the predicates directly.
 */
#include "disk/cleanup/cleanup_scopes.h"

#include "disk/cleanup/property_list.h"
#include "testing/support/test_files.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace brimvale {
namespace {

using Rule = DiskCleanupRule;

// A new fixture object is built for each test, so no files or rule state carry over between tests.
// Within one test both persist, which is why loops clear their folders by hand.
class CleanupScopesTest : public ::testing::Test {
protected:
    QString path(const QString& relative) const { return dir_.path() + u'/' + relative; }
    // Creates missing parent folders first, then writes the file and returns its absolute path.
    // The default 3000 bytes give the file a size above zero to measure.
    QString make(const QString& relative, const QByteArray& content = QByteArray(3000, 'c')) {
        QDir().mkpath(QFileInfo(path(relative)).path());
        testing::writeFile(path(relative), content);
        return path(relative);
    }
    // Wraps the scope in a throwaway rule, evaluates it and returns the finding paths. `risk`
    // matters only to tests of rules whose items are kept.
    std::vector<QString> found(Rule::Scope scope, DiskCleanupRisk risk = DiskCleanupRisk::review) {
        // Replacing the state on each call drops the findings, flags and issues of the previous
        // one, so a second `found` in a test starts from nothing.
        state_.emplace(Rule{QStringLiteral("t"), DiskCleanupGroup::apps, {}, {}, risk, std::move(scope)}, 0,
                       QStringList(), CleanupInodeSet(), CleanupInodeSet(), CancellationToken());
        evaluateScope(*state_);
        auto urls = findingURLs(state_->findings);
        // Sorting makes the result independent of directory order. QString compares by character
        // code, so capitals come before small letters: `Logs/Google` sorts ahead of
        // `Logs/app.log`.
        std::sort(urls.begin(), urls.end());
        return urls;
    }
    // A property list written by plistutil, as the build tool would write it.
    QString plist(const QString& relative, const QByteArray& xml, bool binary) {
        // Writing the source beside the target also creates the folder that the tool writes into.
        const QString source = make(relative + QStringLiteral(".xml"), xml);
        QProcess tool;
        tool.start(QStringLiteral("plistutil"), {QStringLiteral("-i"), source, QStringLiteral("-o"), path(relative),
                                                 QStringLiteral("-f"), binary ? QStringLiteral("bin") : QStringLiteral("xml")});
        // Waits without a time limit; the result is false when the tool could not start, so
        // `plistutil` must be on the PATH. These are EXPECT checks because ASSERT cannot be used
        // in a function that returns a value.
        EXPECT_TRUE(tool.waitForFinished(-1));
        EXPECT_EQ(tool.exitCode(), 0) << tool.readAllStandardError().toStdString();
        // Leaves only the converted list in the folder, so the scan does not meet the XML source
        // as an extra file.
        QFile::remove(source);
        return path(relative);
    }

    QTemporaryDir dir_;
    // Empty until `found` has run; dereferencing it earlier is undefined.
    std::optional<CleanupRuleState> state_;
};

// The workspace text goes into the XML unescaped, so it must not contain `&` or `<`.
QByteArray marker(const char* workspace, bool withDate) {
    QByteArray xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
                     "<key>WorkspacePath</key><string>";
    xml += workspace;
    xml += "</string>";
    if (withDate) {
        xml += "<key>LastAccessedDate</key><date>2024-05-01T10:00:00Z</date>";
    }
    return xml + "</dict></plist>\n";
}

TEST(CleanupScopeNames, LogNames) {
    // Case is ignored, and a compressed file counts when `.log`, optionally followed by a rotation
    // number, stands before the compression suffix, as in `system.log.0.gz`.
    for (const char* name : {"/l/a.log", "/l/CRASH.IPS", "/l/crash.log.gz", "/l/system.log.0.gz", "/l/install.log.gz",
                             "/l/wifi.log.3.bz2", "/l/logs.log.gz/x.log.2.gz", "/l/a.storedata"}) {
        EXPECT_TRUE(isLogFileName(QString::fromUtf8(name))) << name;
    }
    // A `.log` in a parent folder's name does not count, nor does one followed by a word such as
    // `backup`.
    for (const char* name : {"/l/data.gz", "/l/x.log.d/y.gz", "/l/old.log.backup.gz", "/l/archive.gz", "/l/log", "/l/a.logs"}) {
        EXPECT_FALSE(isLogFileName(QString::fromUtf8(name))) << name;
    }
}

TEST(CleanupScopeNames, SensitiveCachesAndBrowserProfiles) {
    // The predicate expects names already in lower case; folding mixed-case folder names is left
    // to its caller.
    for (const char* name : {"com.apple.safari", "cloudkit", "com.getdropbox.dropbox", "google.drivefs"}) {
        EXPECT_TRUE(isSensitiveCacheName(QString::fromUtf8(name))) << name;
    }
    EXPECT_FALSE(isSensitiveCacheName(QStringLiteral("com.tinyspeck.slackmacgap")));
    for (const char* name : {"Default", "Profile 1", "Profile 12", "Profile +3"}) {
        EXPECT_TRUE(isBrowserProfileName(QString::fromUtf8(name))) << name;
    }
    // Case matters here, and everything after `Profile ` must be a number, so `Profile 1a` fails
    // although it starts with a digit.
    for (const char* name : {"System Profile", "Guest Profile", "Profile", "Profile x", "default", "Profile 1a"}) {
        EXPECT_FALSE(isBrowserProfileName(QString::fromUtf8(name))) << name;
    }
}

TEST_F(CleanupScopesTest, ChildrenSkipExcludedNamesInAnyCaseAndSensitiveCaches) {
    for (const char* name : {"chrome", "CHROME", "com.apple.Safari", "CloudKit", "Google.DriveFS", "com.tinyspeck.slackmacgap"}) {
        make(QStringLiteral("c/") + QString::fromUtf8(name) + QStringLiteral("/x"));
    }
    EXPECT_EQ(found(Rule::Children{path(QStringLiteral("c")), {QStringLiteral("Chrome")}, true, std::nullopt}),
              std::vector<QString>{path(QStringLiteral("c/com.tinyspeck.slackmacgap"))});
    QDir().mkpath(path(QStringLiteral("empty")));
    // A kept rule protects its root even when the folder is empty and yields no finding.
    found(Rule::Children{path(QStringLiteral("empty")), {}, false, std::nullopt}, DiskCleanupRisk::kept);
    EXPECT_TRUE(state_->protectedRoots.count(path(QStringLiteral("empty"))));
}

TEST_F(CleanupScopesTest, MatchingChildrenCompareWithCase) {
    for (const char* name : {"AndroidStudio2024.1", "AndroidStudioPreview2024.2", "androidstudio1"}) {
        make(QStringLiteral("g/") + QString::fromUtf8(name) + QStringLiteral("/x"));
    }
    // `AndroidStudioPreview2024.2` starts with both prefixes, so the excluded one has to win over
    // the wanted one.
    EXPECT_EQ(found(Rule::MatchingChildren{path(QStringLiteral("g")), QStringLiteral("AndroidStudio"), {},
                                           QStringLiteral("AndroidStudioPreview")}),
              std::vector<QString>{path(QStringLiteral("g/AndroidStudio2024.1"))});
}

TEST_F(CleanupScopesTest, LogsLeaveOutHardLinkedFilesExcludedPlacesAndAndroidStudio) {
    make(QStringLiteral("Logs/app.log"));
    const QString linked = make(QStringLiteral("Logs/linked.log"));
    // The second name lies outside the scanned folder. Removing `linked.log` would free no space
    // while that name still holds the data.
    ASSERT_EQ(::link(linked.toUtf8().constData(), path(QStringLiteral("second")).toUtf8().constData()), 0);
    make(QStringLiteral("Logs/Google/AndroidStudio2024.1/idea.log"));
    make(QStringLiteral("Logs/Google/Chrome/chrome.log"));
    make(QStringLiteral("Logs/Reports/r.crash"));
    // `Google` is still searched: only its Android Studio folder is left out, and the Chrome log
    // beside it is found.
    EXPECT_EQ(found(Rule::Logs{{path(QStringLiteral("Logs"))}, Rule::LogAge::any, true, {path(QStringLiteral("Logs/Reports"))}}),
              (std::vector<QString>{path(QStringLiteral("Logs/Google/Chrome/chrome.log")), path(QStringLiteral("Logs/app.log"))}));
    ASSERT_EQ(state_->findings.front().files.size(), 1u);
}

TEST_F(CleanupScopesTest, BrowserCachesTakeOnlyProfileFolders) {
    make(QStringLiteral("prof/Profile 1/Cache/x"));
    make(QStringLiteral("prof/Default/Code Cache/x"));
    make(QStringLiteral("prof/System Profile/Cache/x"));
    make(QStringLiteral("prof/Guest Profile/Code Cache/x"));
    make(QStringLiteral("root/x"));
    // A root is reported whole, while a profile contributes just the named cache folders that
    // exist in it.
    EXPECT_EQ(found(Rule::BrowserCaches{{path(QStringLiteral("root"))}, path(QStringLiteral("prof")),
                                        {QStringLiteral("Cache"), QStringLiteral("Code Cache")}}),
              (std::vector<QString>{path(QStringLiteral("prof/Default/Code Cache")), path(QStringLiteral("prof/Profile 1/Cache")),
                                    path(QStringLiteral("root"))}));
}

TEST_F(CleanupScopesTest, ContainerCachesSplitOnlyTheNamedContainers) {
    make(QStringLiteral("Containers/com.apple.Safari/Data/Library/Caches/com.apple.Safari/x"));
    make(QStringLiteral("Containers/com.apple.Safari/Data/Library/Caches/WebKit/x"));
    make(QStringLiteral("Containers/org.app/Data/Library/Caches/a/x"));
    // The Safari container is split into its cache children, and the one with a sensitive name is
    // dropped. The other container's `Caches` folder stays a single item.
    EXPECT_EQ(found(Rule::ContainerCaches{path(QStringLiteral("Containers"))}),
              (std::vector<QString>{path(QStringLiteral("Containers/com.apple.Safari/Data/Library/Caches/WebKit")),
                                    path(QStringLiteral("Containers/org.app/Data/Library/Caches"))}));
}

TEST_F(CleanupScopesTest, MailAttachmentsInsideTrashMailboxesAreNotFound) {
    make(QStringLiteral("Mail/V10/acct/INBOX.mbox/deep/Attachments/a.pdf"));
    make(QStringLiteral("Mail/V10/acct/Deleted Messages.mbox/Attachments/b.pdf"));
    make(QStringLiteral("Mail/Vx/Attachments/c.pdf"));
    // `Vx` is passed over because no number follows the V. Attachments in the deleted-messages
    // mailbox belong to the trash scope below, so the two scopes do not report the same data
    // twice.
    EXPECT_EQ(found(Rule::MailStorageScope{path(QStringLiteral("Mail")), Rule::MailStorage::attachments}),
              std::vector<QString>{path(QStringLiteral("Mail/V10/acct/INBOX.mbox/deep/Attachments"))});
    EXPECT_EQ(found(Rule::MailStorageScope{path(QStringLiteral("Mail")), Rule::MailStorage::trash}),
              std::vector<QString>{path(QStringLiteral("Mail/V10/acct/Deleted Messages.mbox"))});
}

TEST_F(CleanupScopesTest, ACustomBuildDataFolderCountsOnlyWithAValidProjectMarker) {
    struct Case {
        const char* why;
        QByteArray content;
        bool binary;
        bool usable;
    };
    // The path must be absolute. Without a date it must also name a project, so `/Users/a/App` is
    // accepted in the second case and refused in the third.
    const Case cases[] = {
        {"project path without date", marker("/Users/a/App/App.xcodeproj", false), false, true},
        {"binary with a date", marker("/Users/a/App", true), true, true},
        {"folder path without date", marker("/Users/a/App", false), false, false},
        {"relative path", marker("App/App.xcodeproj", true), false, false},
        {"no workspace", "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>Other</key><string>/x</string></dict></plist>", false, false},
    };
    for (const auto& c : cases) {
        QDir(path(QStringLiteral("custom"))).removeRecursively();
        plist(QStringLiteral("custom/App-x/info.plist"), c.content, c.binary);
        make(QStringLiteral("custom/App-x/Build/o"));
        // The standard folder is never created, so a finding can come only from the custom one.
        const auto urls = found(Rule::DerivedData{path(QStringLiteral("standard")),
                                                  CustomDerivedDataLocation::directory(path(QStringLiteral("custom")))});
        EXPECT_EQ(state_->skippedCustomDerivedData, !c.usable) << c.why;
        EXPECT_EQ(urls.size(), c.usable ? 1u : 0u) << c.why;
    }
}

TEST_F(CleanupScopesTest, DamagedOrOversizedMarkersAreRefusedWithoutHarm) {
    const QByteArray good = marker("/Users/a/App/App.xcodeproj", true);
    QByteArray binary;
    {
        plist(QStringLiteral("probe.plist"), good, true);
        binary = testing::readFile(path(QStringLiteral("probe.plist")));
    }
    QByteArray padded = good;
    // Spaces before `<dict>` keep the XML valid, which leaves size as the reason for refusing this
    // input.
    padded.insert(padded.indexOf("<dict>"), QByteArray(70000, ' '));
    // The binary cut removes 9 bytes from the end, which breaks the 32-byte trailer that a reader
    // needs to locate the objects. The next two inputs keep the 8-byte header and follow it with
    // meaningless content.
    const QByteArray inputs[] = {
        good.left(good.size() / 2),
        binary.left(binary.size() - 9),
        binary.left(8) + QByteArray(binary.size() - 8, '\xff'),
        QByteArray("bplist00") + QByteArray(40, '\0'),
        padded,
        QByteArray(2 * 1024 * 1024, '<'),
    };
    for (const auto& input : inputs) {
        QDir(path(QStringLiteral("custom"))).removeRecursively();
        make(QStringLiteral("custom/App-x/info.plist"), input);
        make(QStringLiteral("custom/App-x/Build/o"));
        const auto urls = found(Rule::DerivedData{path(QStringLiteral("standard")),
                                                  CustomDerivedDataLocation::directory(path(QStringLiteral("custom")))});
        EXPECT_TRUE(urls.empty());
        EXPECT_TRUE(state_->skippedCustomDerivedData);
        EXPECT_TRUE(QFile::exists(path(QStringLiteral("custom/App-x/Build/o"))));
    }
    // The parser itself reports oversized input as no value rather than throwing.
    EXPECT_EQ(parsePropertyListDictionary(QByteArray(2 * 1024 * 1024, ' ')), std::nullopt);
}

TEST_F(CleanupScopesTest, ACustomFolderOverlappingTheStandardOneIsSkipped) {
    make(QStringLiteral("standard/App-x/info.plist"), "x");
    make(QStringLiteral("standard/App-x/Build/o"));
    // This marker is valid, so the first skip below comes from the overlap and not from a missing
    // project.
    plist(QStringLiteral("standard/inner/App-y/info.plist"), marker("/a/b.xcodeproj", false), false);
    found(Rule::DerivedData{path(QStringLiteral("standard")), CustomDerivedDataLocation::directory(path(QStringLiteral("standard/inner")))});
    EXPECT_TRUE(state_->skippedCustomDerivedData);
    // Nesting is refused the other way round too, with the custom folder containing the standard
    // one.
    found(Rule::DerivedData{path(QStringLiteral("standard/App-x")), CustomDerivedDataLocation::directory(path(QStringLiteral("standard")))});
    EXPECT_TRUE(state_->skippedCustomDerivedData);
    // Naming the standard folder as the custom one is not an overlap. It is not held to the marker
    // rule either, since `App-x` has no valid marker.
    found(Rule::DerivedData{path(QStringLiteral("standard")), CustomDerivedDataLocation::directory(path(QStringLiteral("standard")))});
    EXPECT_FALSE(state_->skippedCustomDerivedData);
    found(Rule::DerivedData{path(QStringLiteral("standard")), CustomDerivedDataLocation::unsupported()});
    EXPECT_TRUE(state_->skippedCustomDerivedData);
}

TEST_F(CleanupScopesTest, WithheldPreferencesAreReportedRestricted) {
    make(QStringLiteral("Preferences/a.plist"), "x");
    // Only the withheld folder that exists yields an issue; `none` is absent and adds nothing.
    found(Rule::PropertyLists{{}, Rule::PropertyListCheck::malformed, {path(QStringLiteral("Preferences")), path(QStringLiteral("none"))}});
    ASSERT_EQ(state_->readIssues.size(), 1u);
    EXPECT_EQ(state_->readIssues.begin()->second, DiskCleanupReadIssue::Reason::restricted);
}

TEST_F(CleanupScopesTest, SimulatorAssetsOnAMachineWithoutThemFindNothing) {
    // The scope takes no folder, so the result depends on the machine running the test and not on
    // `dir_`.
    EXPECT_TRUE(found(Rule::SimulatorRuntimeAssets{}, DiskCleanupRisk::kept).empty());
    EXPECT_TRUE(state_->readIssues.empty());
}

}  // namespace
}  // namespace brimvale
