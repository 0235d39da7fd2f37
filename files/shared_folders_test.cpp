/*
 * Exercises shared-folder resolution, listing, size checks, selection, deletion and failure
 * summaries against real files in a temporary directory. The fixture builds two shared roots and
 * an unshared sibling folder; its helpers create files, links and oversized files by paths
 * relative to that directory. Tests then pass peer-style paths with the root map and compare
 * either the result or the exact refusal sentence, so rewording a sentence in the code breaks
 * them. The summary tests at the end need no disk and work on results built by hand.
 */
#include "files/shared_folders.h"

#include "core/file_error.h"
#include "link/wire/tolm_error.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace brimvale {
namespace {

// Two shared roots in a private folder, with an "outside" folder beside them that no root names.
class SharedFoldersTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        for (const char* name : {"Documents", "Desktop", "outside"}) {
            ASSERT_TRUE(QDir(dir_.path()).mkpath(QString::fromLatin1(name)));
        }
        // "outside" exists on disk but gets no entry here, so a test that reaches it has left the
        // shared roots.
        roots_ = {{QStringLiteral("Documents"), at("Documents")}, {QStringLiteral("Desktop"), at("Desktop")}};
    }

    // Joins text only and resolves no links, so expectations on resolved paths use
    // canonicalFilePath() in case the temporary directory itself lies below a link.
    QString at(const QString& relative) const { return dir_.path() + QLatin1Char('/') + relative; }

    // Creates missing parent folders first and replaces a file that already exists. The gtest
    // ASSERT macros need a function returning void, and a failure here ends only this helper, not
    // the calling test.
    void write(const QString& relative, const QByteArray& content = "x") const {
        QDir().mkpath(QFileInfo(at(relative)).path());
        QFile file(at(relative));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
    }

    void sparse(const QString& relative, qint64 size) const {
        // truncate() works on an existing path only, so an empty file is made first; the call then
        // extends its length without writing data.
        write(relative, {});
        ASSERT_EQ(::truncate(QFile::encodeName(at(relative)).constData(), size), 0);
    }

    // The target is stored as given, so callers pass an absolute path through at(), while the
    // link's own place is relative to the temporary directory. Creation fails if that name is
    // already taken.
    void link(const QString& target, const QString& relative) const {
        ASSERT_EQ(
            ::symlink(QFile::encodeName(target).constData(), QFile::encodeName(at(relative)).constData()), 0);
    }

    // Returns the sentence of a TolmError thrown by the call. An exception that is not a TolmError
    // passes through and fails the test, which keeps refusals apart from file errors.
    template <typename F>
    static QString refusal(F&& f) {
        try {
            f();
        } catch (const TolmError& error) {
            return error.message();
        }
        // Matches no expected sentence, so a call that wrongly succeeds shows up as a readable
        // mismatch.
        return QStringLiteral("(no refusal)");
    }

    QTemporaryDir dir_;
    SharedRoots roots_;
};

TEST_F(SharedFoldersTest, PeerPathsResolveOnlyInsideTheirRoot) {
    write(QStringLiteral("Documents/Reports/q3.pdf"));
    write(QStringLiteral("Documents/Tool.app/Contents/x"));
    write(QStringLiteral("outside/secret.txt"));
    link(at(QStringLiteral("outside")), QStringLiteral("Documents/escape"));
    EXPECT_EQ(resolveSharedPath(QStringLiteral("Documents/Reports/q3.pdf"), roots_, false),
              QFileInfo(at(QStringLiteral("Documents/Reports/q3.pdf"))).canonicalFilePath());

    struct Case {
        QString path;
        bool requireFolder;
        QString sentence;
    };
    const QString onlyShared = QStringLiteral("Only shared folders are accessible.");
    const QString noLinks = QStringLiteral("Links and app packages are not supported.");
    // The first five rows must be refused by the path alone: "outside" exists yet cannot be
    // reached through "..", and ".incoming-v2" was never created yet gives a refusal, not a file
    // error. Root names match by exact case. The link and package rows include paths below them,
    // so checking only the last component would not be enough.
    const Case cases[] = {
        {QStringLiteral("documents/Reports"), false, onlyShared},
        {QStringLiteral("Music"), false, onlyShared},
        {QStringLiteral("/Documents"), false, onlyShared},
        {QStringLiteral("Documents/../outside"), false, onlyShared},
        {QStringLiteral("Documents/.incoming-v2/x"), false, onlyShared},
        {QStringLiteral("Documents/escape"), false, noLinks},
        {QStringLiteral("Documents/escape/secret.txt"), false, noLinks},
        {QStringLiteral("Documents/Tool.app"), false, noLinks},
        {QStringLiteral("Documents/Tool.app/Contents"), false, noLinks},
        {QStringLiteral("Documents/Reports/q3.pdf"), true, QStringLiteral("Choose a receiving folder.")},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(refusal([&] { resolveSharedPath(c.path, roots_, c.requireFolder); }), c.sentence)
            << c.path.toStdString();
    }
    // A well-formed path to an absent item is a file error, not a refusal sentence.
    EXPECT_THROW(resolveSharedPath(QStringLiteral("Documents/missing"), roots_, false), FileError);
}

TEST_F(SharedFoldersTest, ARootMayItselfBeALink) {
    link(at(QStringLiteral("outside")), QStringLiteral("linked"));
    roots_[QStringLiteral("Linked")] = at(QStringLiteral("linked"));
    write(QStringLiteral("outside/a.txt"));
    // Links are refused below a root, but the root itself is followed: the result lies under the
    // canonical "outside", not under "linked".
    EXPECT_EQ(resolveSharedPath(QStringLiteral("Linked/a.txt"), roots_, false),
              QFileInfo(at(QStringLiteral("outside"))).canonicalFilePath() + QStringLiteral("/a.txt"));
}

TEST_F(SharedFoldersTest, ListingsShowFoldersFirstInBrowserOrderAndHideWhatCannotBeSent) {
    write(QStringLiteral("Documents/file10"));
    write(QStringLiteral("Documents/file2"), "abc");
    write(QStringLiteral("Documents/.env"));
    write(QStringLiteral("Documents/Zeta/x"));
    write(QStringLiteral("Documents/alpha/x"));
    write(QStringLiteral("Documents/Tool.app/x"));
    // A plain, visible file that only its name can keep out of the listing; CON is a reserved
    // device name on Windows.
    write(QStringLiteral("Documents/con.txt"));
    link(at(QStringLiteral("outside")), QStringLiteral("Documents/link"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(at(QStringLiteral("Documents/pipe"))).constData(), 0600), 0);

    const auto entries = listSharedFolder(QStringLiteral("Documents"), roots_);
    QStringList names;
    for (const auto& entry : entries) {
        names.push_back(entry.name);
    }
    // Of nine entries four remain. "alpha" before "Zeta" shows that letter case does not decide
    // the order, and "file2" before "file10" that digits compare as numbers.
    EXPECT_EQ(names.join(QLatin1Char(',')), QStringLiteral("alpha,Zeta,file2,file10"));
    EXPECT_TRUE(entries[0].directory);
    // Folders report size 0 even when they hold files, as "alpha" does here.
    EXPECT_EQ(entries[0].size, 0);
    EXPECT_EQ(entries[2].size, 3);
    EXPECT_TRUE(entries[2].modified.has_value());

    const auto roots = listSharedFolder(QString(), roots_);
    ASSERT_EQ(roots.size(), 2u);
    // The roots come in the key order of the map, not the order they were added, and carry no
    // modification time.
    EXPECT_EQ(roots[0], (RemoteFileEntry{QStringLiteral("Desktop"), true, 0, std::nullopt}));
    EXPECT_EQ(roots[1].name, QStringLiteral("Documents"));
}

TEST_F(SharedFoldersTest, SendingLimitsHoldAtTheirEdges) {
    const QString tooDeep = QStringLiteral("Folder names, depth or item count exceed supported limits.");
    // Depth: the item is level 0, its deepest entry may be 32 levels below it.
    QString deep = QStringLiteral("Documents/deep");
    for (int level = 1; level <= 32; ++level) {
        deep += QStringLiteral("/d");
    }
    ASSERT_TRUE(QDir().mkpath(at(deep)));
    SendableCount count;
    EXPECT_NO_THROW(validateSendableItem(at(QStringLiteral("Documents/deep")), 0, count));
    // The item itself plus 32 nested folders makes 33 entries.
    EXPECT_EQ(count.items, 33);
    ASSERT_TRUE(QDir().mkpath(at(deep + QStringLiteral("/d"))));
    // Validation adds to the counters it is given, so each new check must start from zero or it
    // would inherit the previous totals.
    count = {};
    EXPECT_EQ(refusal([&] { validateSendableItem(at(QStringLiteral("Documents/deep")), 0, count); }),
              tooDeep);

    // Entries: the item itself and 9,999 files, with .DS_Store not counted.
    ASSERT_TRUE(QDir().mkpath(at(QStringLiteral("Documents/many"))));
    for (int i = 0; i < 9'999; ++i) {
        // The temporary QFile closes at the end of the statement, leaving an empty file behind.
        QFile(at(QStringLiteral("Documents/many/%1").arg(i))).open(QIODevice::WriteOnly);
    }
    write(QStringLiteral("Documents/many/.DS_Store"));
    count = {};
    EXPECT_NO_THROW(validateSendableItem(at(QStringLiteral("Documents/many")), 0, count));
    // Brings the count to 10,001: the folder, 9,999 numbered files and this one.
    write(QStringLiteral("Documents/many/one-more"));
    count = {};
    EXPECT_EQ(refusal([&] { validateSendableItem(at(QStringLiteral("Documents/many")), 0, count); }),
              tooDeep);

    // Sizes: 2 GiB per file and 16 GiB per item, both inclusive (sparse files, no disk used).
    for (int i = 0; i < 8; ++i) {
        // Eight files of exactly 2 GiB reach 16 GiB exactly, so both limits are met at once
        // without being passed.
        sparse(QStringLiteral("Documents/big/%1").arg(i), qint64{1} << 31);
    }
    count = {};
    EXPECT_NO_THROW(validateSendableItem(at(QStringLiteral("Documents/big")), 0, count));
    EXPECT_EQ(count.bytes, qint64{16} << 30);
    // One more byte breaks only the total; this file is far below the limit for a single file.
    write(QStringLiteral("Documents/big/8"), "1");
    count = {};
    EXPECT_EQ(refusal([&] { validateSendableItem(at(QStringLiteral("Documents/big")), 0, count); }),
              QStringLiteral("Folders must be no larger than 16 GB."));
    sparse(QStringLiteral("Documents/huge"), (qint64{1} << 31) + 1);
    count = {};
    EXPECT_EQ(refusal([&] { validateSendableItem(at(QStringLiteral("Documents/huge")), 0, count); }),
              QStringLiteral("Each file must be no larger than 2 GB."));

    write(QStringLiteral("Documents/withlink/a.txt"));
    // A listing leaves a link out, but sending refuses the whole folder that contains one.
    link(at(QStringLiteral("outside")), QStringLiteral("Documents/withlink/link"));
    count = {};
    EXPECT_EQ(refusal([&] { validateSendableItem(at(QStringLiteral("Documents/withlink")), 0, count); }),
              QStringLiteral("Links and app packages are not supported."));
}

TEST_F(SharedFoldersTest, SelectionsAreRefusedAsAWhole) {
    write(QStringLiteral("Documents/a"));
    const QString sentence = QStringLiteral("Select up to 100 files or folders inside a shared folder.");
    QStringList hundredOne;
    // The names all differ, so only their number, one above the limit, can cause the refusal.
    for (int i = 0; i < 101; ++i) {
        hundredOne.push_back(QString::number(i));
    }
    // In order: nothing selected, too many names, a duplicate, a root chosen from the top level,
    // and a name that spans two components. The duplicate uses a file that exists, so only the
    // repetition is at fault.
    const std::pair<QStringList, QString> cases[] = {
        {{}, QStringLiteral("Documents")},
        {hundredOne, QStringLiteral("Documents")},
        {{QStringLiteral("a"), QStringLiteral("a")}, QStringLiteral("Documents")},
        {{QStringLiteral("Documents")}, QString()},
        {{QStringLiteral("a/b")}, QStringLiteral("Documents")},
    };
    for (const auto& [names, base] : cases) {
        EXPECT_EQ(refusal([&] { resolveSelection(names, base, roots_); }), sentence)
            << names.join(',').toStdString();
    }
}

TEST_F(SharedFoldersTest, DeletionRemovesTheItemsButNeverFollowsALinkOut) {
    write(QStringLiteral("outside/keep.txt"));
    write(QStringLiteral("Documents/folder/inner.txt"));
    write(QStringLiteral("Documents/file.txt"));
    // Removing "folder" has to unlink this entry itself; descending through it would delete
    // keep.txt.
    link(at(QStringLiteral("outside")), QStringLiteral("Documents/folder/out"));
    const FileDeletionResult result = deleteSharedItems(
        {QStringLiteral("folder"), QStringLiteral("file.txt")}, QStringLiteral("Documents"), roots_);
    EXPECT_EQ(result.deleted, (QStringList{QStringLiteral("folder"), QStringLiteral("file.txt")}));
    EXPECT_TRUE(result.failures.empty());
    EXPECT_FALSE(QFileInfo::exists(at(QStringLiteral("Documents/folder"))));
    EXPECT_TRUE(QFileInfo::exists(at(QStringLiteral("outside/keep.txt"))));
    // A missing name fails while the selection is resolved, so it throws instead of appearing
    // among the failures.
    EXPECT_THROW(deleteSharedItems({QStringLiteral("gone")}, QStringLiteral("Documents"), roots_), FileError);
}

// A local process swaps a checked folder for a link to "outside" before the item is used: every use
// goes through the root's descriptor, so none of them reaches outside.
TEST_F(SharedFoldersTest, AFolderSwappedForALinkBetweenCheckAndUseIsNeverFollowed) {
    write(QStringLiteral("Documents/Reports/q3.pdf"), "ours");
    write(QStringLiteral("outside/q3.pdf"), "secret");
    const SharedItem file = resolveSharedItem(QStringLiteral("Documents/Reports/q3.pdf"), roots_, false);
    const SharedItem folder = resolveSharedItem(QStringLiteral("Documents/Reports"), roots_, true);
    const auto selection =
        resolveSelection({QStringLiteral("q3.pdf")}, QStringLiteral("Documents/Reports"), roots_);

    // The rename must come before the link, since the link takes over the freed name. The items
    // resolved above still hold the old relative paths.
    ASSERT_EQ(::rename(QFile::encodeName(at(QStringLiteral("Documents/Reports"))).constData(),
                       QFile::encodeName(at(QStringLiteral("Documents/Reports-moved"))).constData()),
              0);
    link(at(QStringLiteral("outside")), QStringLiteral("Documents/Reports"));

    const QString noLinks = QStringLiteral("Links and app packages are not supported.");
    struct Use {
        const char* what;
        std::function<void()> use;
    };
    // For the file the link is now a folder along the path, for the folder it is the last
    // component; both positions must be refused.
    const Use uses[] = {
        {"read the file", [&] { file.root->open(file.relative, O_RDONLY); }},
        {"look at the file", [&] { file.root->status(file.relative); }},
        {"list the folder", [&] { folder.root->childNames(folder.relative); }},
        {"check it for sending",
         [&] {
             SendableCount count;
             validateSendableItem(folder, 0, count);
         }},
        {"create a folder in it", [&] { folder.root->makeFolder(folder.relative + QStringLiteral("/new")); }},
        {"remove it", [&] { file.root->removeTree(file.relative); }},
        {"receive into it", [&] { folder.root->subfolder(folder.relative); }},
    };
    for (const Use& use : uses) {
        EXPECT_EQ(refusal(use.use), noLinks) << use.what;
    }
    // Batch deletion records the same refusal as a failure of that item and does not throw.
    const FileDeletionResult deleted = deleteResolvedItems(selection);
    EXPECT_TRUE(deleted.deleted.isEmpty());
    ASSERT_EQ(deleted.failures.size(), 1u);
    EXPECT_EQ(deleted.failures.begin()->second, noLinks);

    QFile outside(at(QStringLiteral("outside/q3.pdf")));
    ASSERT_TRUE(outside.open(QIODevice::ReadOnly));
    EXPECT_EQ(outside.readAll(), QByteArray("secret"));
    // A "new" folder created through the link would show up in this list.
    EXPECT_EQ(QDir(at(QStringLiteral("outside"))).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
              QStringList{QStringLiteral("q3.pdf")});
    EXPECT_TRUE(QFileInfo::exists(at(QStringLiteral("Documents/Reports-moved/q3.pdf"))));
}

TEST(DeletionSummary, NamesThreeFailuresInOrderAndCountsTheRest) {
    FileDeletionResult result;
    result.deleted = {QStringLiteral("ok")};
    // Inserted out of order on purpose: the map sorts them, so a, b and c are named and 5 - 3 = 2
    // are counted.
    for (const char* name : {"e", "b", "d", "a", "c"}) {
        result.failures[QString::fromLatin1(name)] = QStringLiteral("Busy.");
    }
    EXPECT_EQ(
        deletionSummary(result),
        QStringLiteral("Deleted 1 items. Could not delete 5:\na: Busy.\nb: Busy.\nc: Busy.\nAnd 2 more."));
    // With exactly three failures left, all are named and the closing count line disappears.
    result.failures.erase(QStringLiteral("d"));
    result.failures.erase(QStringLiteral("e"));
    EXPECT_EQ(deletionSummary(result),
              QStringLiteral("Deleted 1 items. Could not delete 3:\na: Busy.\nb: Busy.\nc: Busy."));
    EXPECT_EQ(deletionSummary(FileDeletionResult{{QStringLiteral("a")}, {}}), std::nullopt);
}

TEST(DeletionSummary, FailureMessagesAreCountedInCharacters) {
    const QString family = QStringLiteral("\U0001F468\u200D\U0001F469\u200D\U0001F467");  // one character
    // Each repetition takes 8 UTF-16 units, so the text has a QString size of 1,200 but only 150
    // visible characters; a check on size() would reject it.
    EXPECT_TRUE(hasValidFailureMessages({{QStringLiteral("a"), family.repeated(150)}}));
    EXPECT_FALSE(hasValidFailureMessages({{QStringLiteral("a"), QString(151, QLatin1Char('x'))}}));
}

}  // namespace
}  // namespace brimvale
