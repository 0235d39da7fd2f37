/*
 * Tests the staging side of FileReceivingFolders on real folders inside a temporary directory. The
 * fixture points TMPDIR at its own "tmp" folder, so staging folders made by the code under test
 * land where leftInTemp can list them. The tests check which paths an upload hands out, which
 * names an import picks, and that limits and refusals leave nothing behind. Refusals are compared
 * by their message, through the `sentence` helper.
 */
#include "files/receiving_folders.h"

#include "link/wire/tolm_error.h"
#include "testing/support/test_files.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace brimvale {
namespace {

// Staging happens in the temporary folder; each test gets its own, so what a failure leaves
// behind can be seen.
class StagingTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        for (const char* name : {"Brimvale", "Pictures", "Added", "tmp", "outside"}) {
            QDir(dir_.path()).mkpath(QString::fromLatin1(name));
        }
        // QDir::tempPath() reads TMPDIR on Unix, so this has to be set before any staging starts.
        // The old value is kept because the environment belongs to the whole process and later
        // tests share it.
        previousTemp_ = qgetenv("TMPDIR");
        qputenv("TMPDIR", at(QStringLiteral("tmp")).toUtf8());
    }
    void TearDown() override { qputenv("TMPDIR", previousTemp_); }

    QString at(const QString& relative) const { return dir_.path() + QLatin1Char('/') + relative; }
    // Makes the parent folders first, so a test can name a nested file such as
    // "Added/Album/one.jpg" directly.
    void write(const QString& relative, const QByteArray& content) const {
        QDir().mkpath(QFileInfo(at(relative)).path());
        testing::writeFile(at(relative), content);
    }
    // Hidden entries are listed as well, so a leftover cannot escape the emptiness checks by its
    // name.
    QStringList leftInTemp() const {
        return QDir(at(QStringLiteral("tmp"))).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    }
    FileReceivingFolders folders() const {
        return FileReceivingFolders(SharedRoots{{QStringLiteral("Brimvale"), at(QStringLiteral("Brimvale"))},
                                                {QStringLiteral("Pictures"), at(QStringLiteral("Pictures"))}});
    }
    // Returns the message of a thrown Error. Work that throws nothing yields "done", which matches
    // no expected refusal, so a missing refusal fails the comparison.
    static QString sentence(const std::function<void()>& work) {
        try {
            work();
            return QStringLiteral("done");
        } catch (const Error& error) {
            return error.message();
        }
    }

    QTemporaryDir dir_;
    QByteArray previousTemp_;
};

TEST_F(StagingTest, UploadsOfSharedRootsNeedNoCopyAndTheCountIsChecked) {
    const FileReceivingFolders registry = folders();
    // An empty base path means the names are roots themselves. The expected paths are canonical
    // because resolving a root follows links in its location, and the temporary directory may
    // itself lie behind one.
    const auto prepared = registry.prepareUpload({QStringLiteral("Brimvale"), QStringLiteral("Pictures")}, QString());
    EXPECT_EQ(prepared.paths, (QStringList{QDir(at(QStringLiteral("Brimvale"))).canonicalPath(),
                                           QDir(at(QStringLiteral("Pictures"))).canonicalPath()}));
    prepared.cleanup();
    EXPECT_TRUE(leftInTemp().isEmpty());
    QStringList many;
    // 101 names is one above the limit, and the empty list is one below it. The count is checked
    // before any path is resolved, so f0 to f100 need not exist.
    for (int i = 0; i < 101; ++i) {
        many.push_back(QStringLiteral("f%1").arg(i));
    }
    for (const QStringList& names : {QStringList(), many}) {
        EXPECT_EQ(sentence([&] { registry.prepareUpload(names, QStringLiteral("Brimvale")); }),
                  QStringLiteral("Select between 1 and 100 items to send."));
    }
}

TEST_F(StagingTest, ItemsOfAnAddedFolderAreSentFromAStagingCopyThatCleanupRemoves) {
    write(QStringLiteral("Added/Album/one.jpg"), "1");
    write(QStringLiteral("Added/Album/.hidden"), "h");
    write(QStringLiteral("Added/Album/.DS_Store"), "junk");
    FileReceivingFolders registry = folders();
    // "Added" is an alias and no base root, which is what sends prepareUpload down the staging
    // branch.
    registry.setFolders({{QStringLiteral("Added"), LocalFolderAccess::open(at(QStringLiteral("Added")))}});
    const auto prepared = registry.prepareUpload({QStringLiteral("Album")}, QStringLiteral("Added"));
    ASSERT_EQ(prepared.paths.size(), 1);
    EXPECT_TRUE(prepared.paths[0].startsWith(at(QStringLiteral("tmp/Brimvale-upload-"))));
    // The hidden file is part of the copy, while .DS_Store was passed over.
    EXPECT_EQ(QDir(prepared.paths[0]).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              (QStringList{QStringLiteral(".hidden"), QStringLiteral("one.jpg")}));
    prepared.cleanup();
    EXPECT_TRUE(leftInTemp().isEmpty());
}

TEST_F(StagingTest, ImportsTakeTheFirstFreeNameAndLeaveNothingInTheTemporaryFolder) {
    write(QStringLiteral("Brimvale/a.txt"), "old");
    write(QStringLiteral("Brimvale/a (1).txt"), "old 1");
    write(QStringLiteral("Brimvale/Photos/x.jpg"), "x");
    write(QStringLiteral("outside/a.txt"), "new");
    write(QStringLiteral("outside/Photos/y.jpg"), "y");
    write(QStringLiteral("outside/.env"), "secret");
    const FileReceivingFolders registry = folders();
    // "a.txt" and "a (1).txt" are taken, so the file lands as "a (2).txt". "Photos" exists too,
    // and the folder goes in whole as "Photos (1)" instead of being merged.
    registry.importItems({at(QStringLiteral("outside/a.txt")), at(QStringLiteral("outside/Photos"))}, QStringLiteral("Brimvale"));
    EXPECT_EQ(testing::readFile(at(QStringLiteral("Brimvale/a (2).txt"))), QByteArray("new"));
    EXPECT_EQ(testing::readFile(at(QStringLiteral("Brimvale/Photos (1)/y.jpg"))), QByteArray("y"));
    EXPECT_EQ(testing::readFile(at(QStringLiteral("Brimvale/a.txt"))), QByteArray("old"));

    // Into the folder it already lives in: nothing is copied.
    registry.importItems({at(QStringLiteral("Brimvale/a.txt"))}, QStringLiteral("Brimvale"));
    EXPECT_FALSE(QFile::exists(at(QStringLiteral("Brimvale/a (3).txt"))));

    // Only the name of an imported item itself is barred from being hidden; it is checked before
    // the item is staged.
    EXPECT_EQ(sentence([&] { registry.importItems({at(QStringLiteral("outside/.env"))}, QStringLiteral("Brimvale")); }),
              QStringLiteral("Unsupported filename."));
    EXPECT_FALSE(QFile::exists(at(QStringLiteral("Brimvale/.env"))));
    EXPECT_TRUE(leftInTemp().isEmpty());
}

TEST_F(StagingTest, AStagedTreeKeepsTheLimitsOfOneSentItem) {
    QString deep = QStringLiteral("outside/deep");
    // "deep" is depth 0 and each "/d" adds one, so the 33rd has depth 33, one more than the 32
    // allowed.
    for (int i = 0; i < 33; ++i) {
        deep += QStringLiteral("/d");
    }
    QDir().mkpath(at(deep));
    ::symlink("/etc", QFile::encodeName(at(QStringLiteral("outside/link"))).constData());
    struct Case {
        const char* source;
        QString sentence;
    };
    // The link is refused as a link, whatever it points to, because stageCopy asks lstat about it.
    const Case cases[] = {
        {"outside/deep", QStringLiteral("The folder depth, item count or names exceed supported limits.")},
        {"outside/link", QStringLiteral("Links and app packages are not supported.")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.source);
        FileReceivingFolders::StagingCount count;
        EXPECT_EQ(sentence([&] {
                      FileReceivingFolders::stageCopy(at(QString::fromLatin1(c.source)), at(QStringLiteral("tmp/copy")), count, 0);
                  }),
                  c.sentence);
        // Folders are made on the way down, so the refused deep tree has left a partial copy that
        // must not meet the next case.
        QDir(at(QStringLiteral("tmp/copy"))).removeRecursively();
    }
    const FileReceivingFolders registry = folders();
    // The import fails while filling its staging folder, before the destination is touched, so
    // "Brimvale/deep" never appears.
    EXPECT_EQ(sentence([&] { registry.importItems({at(QStringLiteral("outside/deep"))}, QStringLiteral("Brimvale")); }),
              QStringLiteral("The folder depth, item count or names exceed supported limits."));
    EXPECT_TRUE(leftInTemp().isEmpty());
    EXPECT_FALSE(QFile::exists(at(QStringLiteral("Brimvale/deep"))));
}

}  // namespace
}  // namespace brimvale
