/*
 * Builds small file trees in a temporary folder and checks which paths the app bundle and property
 * list scopes report. Most tests go through one fixture: make or place lays out the files, found
 * evaluates a single scope over them, and the sorted paths are compared with the expected ones.
 * The evaluated state stays in the fixture, so a test can go on to look at findings and protected
 * roots. Some tests start clang, llvm-lipo-14 or plistutil to get real binary input and fail if
 * the tool does not run.
 */
#include "disk/cleanup/app_languages.h"
#include "disk/cleanup/cleanup_scopes.h"
#include "disk/cleanup/property_list.h"
#include "disk/cleanup/universal_binary.h"
#include "testing/support/test_files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

namespace brimvale {
namespace {

using Rule = DiskCleanupRule;

// Shortens paths to their last component for failure messages. A path without a slash stays whole,
// since lastIndexOf gives -1 and mid then starts at 0.
std::string joined(const std::vector<QString>& urls) {
    QStringList names;
    for (const auto& url : urls) {
        names << url.mid(url.lastIndexOf(u'/') + 1);
    }
    return names.join(u' ').toStdString();
}

// Each test gets its own instance, and so its own empty folder and no state until found is called.
class AppResourceScopesTest : public ::testing::Test {
protected:
    QString path(const QString& relative) const { return dir_.path() + u'/' + relative; }
    // Parent folders are created on the way, so a test can name a deep path directly. The default
    // 3000 bytes serve tests in which only the file's place matters.
    QString make(const QString& relative, const QByteArray& content = QByteArray(3000, 'c'),
                 QFile::Permissions permissions = {}) {
        QDir().mkpath(QFileInfo(path(relative)).path());
        testing::writeFile(path(relative), content, permissions);
        return path(relative);
    }
    // Evaluates one scope from scratch and returns the reported paths. The state outlives the
    // call, but the next call replaces it, so findings must be examined before then.
    std::vector<QString> found(Rule::Scope scope, QStringList languages = {},
                               DiskCleanupRisk risk = DiskCleanupRisk::kept) {
        // The two empty braces are the rule's title and detail. Both inode sets are empty and the
        // token is new, so nothing carries over from an earlier evaluation.
        state_.emplace(Rule{QStringLiteral("t"), DiskCleanupGroup::apps, {}, {}, risk, std::move(scope)}, 0,
                       std::move(languages), CleanupInodeSet(), CleanupInodeSet(), CancellationToken());
        evaluateScope(*state_);
        auto urls = findingURLs(state_->findings);
        // Sorting makes the result independent of the order in which folders are read. Expected
        // lists must therefore be written in sorted order.
        std::sort(urls.begin(), urls.end());
        return urls;
    }
    // A program that cannot be started fails the first assertion, because waitForFinished then
    // returns false. The assertions leave only this function: the calling test goes on after a
    // failure.
    static void run(const QString& program, const QStringList& arguments) {
        QProcess tool;
        tool.start(program, arguments);
        ASSERT_TRUE(tool.waitForFinished(-1));
        ASSERT_EQ(tool.exitCode(), 0) << program.toStdString() << ": " << tool.readAllStandardError().toStdString();
    }
    // Mach-O objects made by clang for both architectures, and the universal file lipo makes of them.
    void makeBinaries() {
        // The non-zero first element puts the array in the data section, so its 40000 bytes really
        // occupy the object file. A zeroed array would take no space there, and the slices would
        // be tiny.
        const QString source = make(QStringLiteral("src/a.c"), "int f(void) { return 1; }\nchar big[40000] = {1};\n");
        // Each object is named after its architecture, which lets the universal binary test pick
        // the foreign slice by file name.
        for (const char* arch : {"arm64", "x86_64"}) {
            run(QStringLiteral("clang"), {QStringLiteral("-target"), QString::fromLatin1(arch) + QStringLiteral("-apple-macos"),
                                          QStringLiteral("-c"), source, QStringLiteral("-o"),
                                          path(QStringLiteral("src/") + QString::fromLatin1(arch))});
        }
        run(QStringLiteral("llvm-lipo-14"), {QStringLiteral("-create"), path(QStringLiteral("src/arm64")),
                                             path(QStringLiteral("src/x86_64")), QStringLiteral("-output"),
                                             path(QStringLiteral("src/fat"))});
    }
    // Copies a built binary into a bundle. The owner's execute bit is the only difference between
    // the two permission sets, so the same content can stand for a program or a data file.
    void place(const QString& from, const QString& relative, bool executable) {
        const QString to = make(relative, testing::readFile(path(from)),
                                executable ? QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner
                                           : QFile::ReadOwner | QFile::WriteOwner);
        ASSERT_TRUE(QFileInfo(to).exists());
    }

    QTemporaryDir dir_;
    // Optional because the state is built from the scope that found receives, not when the fixture
    // is created.
    std::optional<CleanupRuleState> state_;
};

TEST(AppLanguages, CodesOfIdentifiersInEitherSpelling) {
    for (const auto& [identifier, code] : std::vector<std::pair<const char*, const char*>>{
             {"en_GB", "en"}, {"en-GB", "en"}, {"zh-Hans-CN", "zh"}, {"zh-Hans", "zh"}, {"fr", "fr"}, {"pt_BR", "pt"}}) {
        EXPECT_EQ(languageCodeOf(QString::fromLatin1(identifier)), QString::fromLatin1(code)) << identifier;
    }
    // "xx" has the shape of a language code but names no language, so it must give nothing, as the
    // empty name does.
    for (const char* none : {"Base", "", "xx"}) {
        EXPECT_EQ(languageCodeOf(QString::fromLatin1(none)), std::nullopt) << none;
    }
    // Two preferred languages give three codes, since "base" is added whatever the preferences
    // are.
    EXPECT_EQ(keptLanguageCodes({QStringLiteral("en-GB"), QStringLiteral("zh-Hans-CN")}),
              (std::set<QString>{QStringLiteral("base"), QStringLiteral("en"), QStringLiteral("zh")}));
}

// The preferred en-GB and zh-Hans-CN reduce to en and zh. This keeps en, en_GB and zh-Hans, and
// Base is kept too, leaving de and fr of the six folders.
TEST_F(AppResourceScopesTest, LanguagesTheUserDoesNotUseAreMeasured) {
    for (const char* folder : {"fr", "de", "en", "en_GB", "zh-Hans", "Base"}) {
        make(QStringLiteral("Applications/A.app/Contents/Resources/") + QString::fromLatin1(folder) +
             QStringLiteral(".lproj/Localizable.strings"));
    }
    // An application inside another one's folder is part of it: measured with it, not on its own.
    make(QStringLiteral("Applications/A.app/Contents/Helpers/H.app/Contents/Resources/it.lproj/x"));
    // A plain file next to the bundles must not produce a finding.
    make(QStringLiteral("Applications/notes.txt"));
    const auto urls = found(Rule::AppResources{{path(QStringLiteral("Applications"))}, Rule::AppResource::languages},
                            {QStringLiteral("en-GB"), QStringLiteral("zh-Hans-CN")});
    const QString resources = path(QStringLiteral("Applications/A.app/Contents/Resources/"));
    // The nested application's folder comes first because "Helpers" sorts before "Resources".
    EXPECT_EQ(urls, (std::vector<QString>{
                        path(QStringLiteral("Applications/A.app/Contents/Helpers/H.app/Contents/Resources/it.lproj")),
                        resources + QStringLiteral("de.lproj"), resources + QStringLiteral("fr.lproj")}))
        << joined(urls);
    // Only the outer bundle becomes a protected root, as the nested one is part of it.
    EXPECT_TRUE(state_->protectedRoots.count(path(QStringLiteral("Applications/A.app"))));
    EXPECT_FALSE(state_->protectedRoots.count(path(QStringLiteral("Applications/A.app/Contents/Helpers/H.app"))));
}

// Every binary placed here comes from the same two objects, so the expected size can be worked out
// from the thin file of the other architecture.
TEST_F(AppResourceScopesTest, UniversalBinariesContributeTheirForeignSlices) {
    makeBinaries();
    const bool armMachine = nativeCpuType() == kCpuTypeArm64;
    const QString foreignSlice = armMachine ? QStringLiteral("src/x86_64") : QStringLiteral("src/arm64");
    const std::int64_t sliceBytes = QFileInfo(path(foreignSlice)).size();

    // Thin files only: nothing to report.
    place(QStringLiteral("src/arm64"), QStringLiteral("Apps/Thin.app/Contents/MacOS/Thin"), true);
    // One thin file of each architecture in the same bundle must not be taken for a universal
    // program.
    place(QStringLiteral("src/x86_64"), QStringLiteral("Apps/Thin.app/Contents/MacOS/Other"), true);
    // Examined: an executable and a library that is not executable, in any folder but ".lproj" ones.
    place(QStringLiteral("src/fat"), QStringLiteral("Apps/Fat.app/Contents/MacOS/Fat"), true);
    place(QStringLiteral("src/fat"), QStringLiteral("Apps/Fat.app/Contents/Frameworks/libx.dylib"), false);
    // Not examined: a data file, a file in a language folder, a small executable, a hard link.
    place(QStringLiteral("src/fat"), QStringLiteral("Apps/Fat.app/Contents/Resources/data.bin"), false);
    place(QStringLiteral("src/fat"), QStringLiteral("Apps/Fat.app/Contents/Resources/en.lproj/tool"), true);
    // The first 40 bytes still begin like a universal file but end inside its second architecture
    // record: an 8-byte header and two 20-byte records need 48.
    make(QStringLiteral("Apps/Fat.app/Contents/MacOS/tiny"), testing::readFile(path(QStringLiteral("src/fat"))).left(40),
         QFile::ReadOwner | QFile::ExeOwner);
    place(QStringLiteral("src/fat"), QStringLiteral("Apps/Fat.app/Contents/MacOS/linked"), true);
    // The second name lies outside the bundle, so removing the one inside would free no space.
    ASSERT_EQ(::link(path(QStringLiteral("Apps/Fat.app/Contents/MacOS/linked")).toUtf8().constData(),
                     path(QStringLiteral("elsewhere")).toUtf8().constData()),
              0);

    found(Rule::AppResources{{path(QStringLiteral("Apps"))}, Rule::AppResource::universalBinaries});
    // The program and the library belong to one bundle and are added up in a single finding.
    ASSERT_EQ(state_->findings.size(), 1u);
    const auto& finding = state_->findings.front();
    EXPECT_EQ(finding.url, path(QStringLiteral("Apps/Fat.app")));
    const std::int64_t allocated = static_cast<std::int64_t>(
        statusOfPath(path(QStringLiteral("Apps/Fat.app/Contents/MacOS/Fat"))).blocks * 512);
    // The factor 2 stands for the two examined copies, Fat and libx.dylib. Each counts its foreign
    // slice, but no more than the space the file takes on disk.
    EXPECT_EQ(finding.bytes, 2 * std::min(sliceBytes, allocated));
    EXPECT_FALSE(finding.identity);
    EXPECT_TRUE(finding.files.empty());
}

TEST_F(AppResourceScopesTest, LaunchConfigurationsWhoseProgramIsGoneAreReported) {
    // Wraps the given keys in a complete XML property list, so each case below shows only what
    // differs.
    auto agent = [&](const char* name, const QByteArray& body) {
        make(QStringLiteral("LaunchAgents/") + QString::fromLatin1(name),
             "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>" + body + "</dict></plist>\n");
    };
    agent("gone.plist", "<key>Program</key><string>/Applications/Gone.app/Contents/MacOS/Gone</string>");
    agent("gone-args.plist", "<key>ProgramArguments</key><array><string>/nonexistent/tool</string><string>-x</string></array>");
    // This program has to exist on the machine that runs the test.
    agent("true.plist", "<key>ProgramArguments</key><array><string>/usr/bin/true</string></array>");
    agent("relative.plist", "<key>Program</key><string>bin/tool</string>");
    // A failure other than a missing file (here a path through a regular file) says nothing.
    agent("not-folder.plist", "<key>Program</key><string>/etc/hostname/tool</string>");
    // The first argument is not a string, so no program can be read from the list. The missing
    // path after it must not be used instead.
    agent("mixed-args.plist", "<key>ProgramArguments</key><array><integer>1</integer><string>/nonexistent</string></array>");
    // Its program is missing too, but the file name does not end in ".plist".
    agent("gone.txt", "<key>Program</key><string>/nonexistent/tool</string>");
    // "gone-args.plist" precedes "gone.plist" because the hyphen sorts before the dot.
    EXPECT_EQ(found(Rule::PropertyLists{{path(QStringLiteral("LaunchAgents"))}, Rule::PropertyListCheck::missingExecutable, {}}),
              (std::vector<QString>{path(QStringLiteral("LaunchAgents/gone-args.plist")),
                                    path(QStringLiteral("LaunchAgents/gone.plist"))}));
    EXPECT_TRUE(state_->findings.front().files.empty());
    EXPECT_TRUE(state_->protectedRoots.count(path(QStringLiteral("LaunchAgents"))));
}

TEST_F(AppResourceScopesTest, OnlyClaimedPropertyListsThatFailToParseAreMalformed) {
    const QByteArray xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
                           "<key>k</key><string>v</string></dict></plist>\n";
    const QString source = make(QStringLiteral("src/good.xml"), xml);
    QProcess tool;
    tool.start(QStringLiteral("plistutil"), {QStringLiteral("-i"), source, QStringLiteral("-o"),
                                             path(QStringLiteral("src/good.bin")), QStringLiteral("-f"), QStringLiteral("bin")});
    ASSERT_TRUE(tool.waitForFinished(-1));
    ASSERT_EQ(tool.exitCode(), 0);
    const QByteArray binary = testing::readFile(path(QStringLiteral("src/good.bin")));
    // Makes sure the conversion gave the binary format, as the cut copy below must still begin
    // with this signature.
    ASSERT_TRUE(binary.startsWith("bplist00"));

    // A binary property list ends in a 32-byte trailer, so losing 10 bytes damages it while the
    // signature at the start stays intact.
    make(QStringLiteral("Prefs/cut-binary.plist"), binary.left(binary.size() - 10));
    // The byte order mark and white space before the first "<" must not hide that this claims to
    // be XML.
    make(QStringLiteral("Prefs/cut-xml.plist"), "\xEF\xBB\xBF  \n\t<?xml version=\"1.0\"?>\n<plist version=\"1.0\"><dict><key>k</ke");
    make(QStringLiteral("Prefs/good-xml.plist"), xml);
    make(QStringLiteral("Prefs/good-binary.plist"), binary);
    make(QStringLiteral("Prefs/empty.plist"), QByteArray());
    make(QStringLiteral("Prefs/text.plist"), "just a line of text\n");
    // It starts like XML and would not parse, but at 2 MiB and one byte it is expected to be left
    // out.
    make(QStringLiteral("Prefs/large.plist"), "<" + QByteArray(2 * 1024 * 1024, 'x'));
    // Broken content with a second name outside the folder: the hard link alone keeps it out of
    // the result.
    const QString linked = make(QStringLiteral("Prefs/linked.plist"), "<broken");
    ASSERT_EQ(::link(linked.toUtf8().constData(), path(QStringLiteral("link2")).toUtf8().constData()), 0);
    // A name that is not UTF-8 is passed over, not misread.
    const QByteArray badName = path(QStringLiteral("Prefs/bad-name-")).toUtf8() + "\xff.plist";
    // Created with the system call because the name holds the byte 0xFF, which a QString made from
    // UTF-8 could not carry back unchanged.
    const int fd = ::open(badName.constData(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::write(fd, "<broken", 7), 7);
    ::close(fd);

    const auto urls = found(Rule::PropertyLists{{path(QStringLiteral("Prefs"))}, Rule::PropertyListCheck::malformed, {}},
                            {}, DiskCleanupRisk::kept);
    EXPECT_EQ(urls, (std::vector<QString>{path(QStringLiteral("Prefs/cut-binary.plist")),
                                          path(QStringLiteral("Prefs/cut-xml.plist"))}))
        << joined(urls);
    // Sizes are the allocated 512-byte blocks, not the length of the file.
    for (const auto& finding : state_->findings) {
        EXPECT_EQ(finding.bytes, static_cast<std::int64_t>(statusOfPath(finding.url).blocks * 512));
    }
}

TEST(PropertyListClaim, FirstMeaningfulByte) {
    EXPECT_TRUE(looksLikePropertyList("bplist00"));
    EXPECT_TRUE(looksLikePropertyList("\xEF\xBB\xBF \r\n<"));
    EXPECT_TRUE(looksLikePropertyList("<plist"));
    EXPECT_FALSE(looksLikePropertyList(""));
    EXPECT_FALSE(looksLikePropertyList(" \t\n"));
    EXPECT_FALSE(looksLikePropertyList("{\"json\": 1}"));
    // Two of the three bytes of a byte order mark are neither a mark nor a meaningful start.
    EXPECT_FALSE(looksLikePropertyList("\xEF\xBB"));
}

}  // namespace
}  // namespace brimvale
