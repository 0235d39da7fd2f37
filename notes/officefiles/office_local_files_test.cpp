/*
 * Runs OfficeLocalFiles against real files in a temporary folder, one OfficeFolder for each test,
 * and checks both what a call returns and what is left on disk. A version is read first, the file
 * is then changed by the test itself, and the guarded call that follows must accept or refuse that
 * version. The willReadChunk hook plays another program that writes in the middle of a read or
 * save; those tests count the reads, so they depend on how many reads a save makes and in what
 * order. Folder listings include hidden entries, which makes a forgotten staging folder or
 * reservation fail a test.
 */
#include "notes/officefiles/office_local_files.h"

#include "notes/officefiles/canvas_store_error.h"
#include "notes/officefiles/office_file_error.h"
#include "foundation/localization/app_language.h"
#include "foundation/localization/localized_string.h"
#include "notes/vault/note_vault_test_support.h"
#include "platform/files/file_coordinator.h"
#include "platform/files/posix_error.h"
#include "testing/support/test_languages.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <utime.h>

#include <unordered_set>

namespace brimvale {
namespace {

using testing::runTool;

// A folder of documents of one kind for one test.
class OfficeFolder {
public:
    // Takes its path from dir, so dir has to be declared before files: members are built in the
    // order of their declaration.
    OfficeFolder() : files(dir.path(), QStringLiteral("docx")) {}

    QString path(const QString& name) const { return dir.filePath(name); }
    // Truncates and rewrites in place, so an existing file keeps its inode and only size, times
    // and bytes can differ. A failed assertion leaves this helper only; the calling test goes on.
    void put(const QString& name, const QByteArray& bytes) const {
        QFile file(path(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
    }
    // A file that can't be opened gives empty bytes, the same as an empty file. Tests therefore
    // compare with text that is not empty, or look at names().
    QByteArray get(const QString& name) const {
        QFile file(path(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    // Only the time stamps change.
    void touch(const QString& name) const {
        // Both the access and the modification time are set to a fixed past moment. Size and inode
        // stay as they are, so a listing version taken earlier differs in its time fields alone.
        struct utimbuf times {
            1000000000, 1000000000
        };
        ASSERT_EQ(::utime(QFile::encodeName(path(name)).constData(), &times), 0);
    }
    // Hidden and system entries are asked for as well, because staging folders start with a dot
    // and QDir leaves such names out by default. Sorting by name gives the lists a fixed order to
    // compare with.
    QStringList names() const {
        return QDir(dir.path())
            .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    }

    QTemporaryDir dir;
    OfficeLocalFiles files;
};

// Runs the call and returns the code of the OfficeFileError it throws, or nullopt when it
// finishes. Exceptions of unrelated types pass through and fail the test, so a refusal for another
// reason can't be mistaken for the expected one.
template <typename Call>
std::optional<OfficeFileError::Code> officeFailure(Call call) {
    try {
        call();
    } catch (const OfficeFileError& error) {
        return error.code();
    }
    return std::nullopt;
}

TEST(OfficeLocalFiles, NamesOfOtherKindsHiddenOrWithSeparatorsAreRefused) {
    OfficeFolder folder;
    struct Case {
        const char* name;
        bool accepted;
    };
    // "Report.DOCX" shows that the ending is compared without regard to case. Each refused name
    // breaks a rule: a leading dot, the "~$" prefix, a separator, or an ending that is different
    // or absent.
    const Case cases[] = {
        {"Report.docx", true},    {"Report.DOCX", true}, {".Report.docx", false},
        {"~$Report.docx", false}, {"a/b.docx", false},   {"a\\b.docx", false},
        {"Report.xlsx", false},   {"Report", false},     {"..", false},
    };
    for (const Case& c : cases) {
        // Stays true unless the catch below clears it, so a name that should be refused but passes
        // is reported at the comparison after the block.
        bool accepted = true;
        try {
            EXPECT_EQ(folder.files.fileURL(QString::fromUtf8(c.name)),
                      folder.path(QString::fromUtf8(c.name)));
        } catch (const CanvasStoreError& error) {
            EXPECT_EQ(error, CanvasStoreError(CanvasStoreError::Kind::invalidRequest));
            EXPECT_EQ(error.message(), QStringLiteral("The request is not valid."));
            accepted = false;
        }
        EXPECT_EQ(accepted, c.accepted) << c.name;
    }
    // Built from QString parts because the const char* names in the table would end at the NUL and
    // lose ".docx".
    EXPECT_THROW(folder.files.fileURL(QStringLiteral("a") + QChar(u'\0') + QStringLiteral(".docx")),
                 CanvasStoreError);
    // Two equal errors must collapse into one element, which needs the hash and the equality of
    // CanvasStoreError to agree.
    std::unordered_set<CanvasStoreError> kinds{CanvasStoreError(CanvasStoreError::Kind::tooLarge),
                                               CanvasStoreError(CanvasStoreError::Kind::tooLarge)};
    EXPECT_EQ(kinds.size(), 1u);
}

TEST(OfficeLocalFiles, ListingVersionsFollowTimeStampsAndContentVersionsFollowBytes) {
    OfficeFolder folder;
    folder.put(QStringLiteral("a.docx"), "one");
    const QString file = folder.path(QStringLiteral("a.docx"));
    const OfficeLocalFiles::ReadResult read = folder.files.read(file, true);
    EXPECT_EQ(read.data, QByteArray("one"));
    // Written out instead of computed with contentVersion(), so that a change to the prefix or the
    // hex spelling shows up here.
    EXPECT_EQ(read.contentVersion,
              QStringLiteral("sha256:7692c3ad3540bb803c020b3aee66cd8887123234ea0c6e7143c0add73ff431ed"));
    const QString listing = read.metadata.listingVersion;
    const QString paired = listing + QLatin1Char(':') + read.contentVersion;
    // The size follows the identity: "one" has three bytes, hence ":3:".
    EXPECT_TRUE(listing.startsWith(QStringLiteral("stat:") + read.metadata.identity + QStringLiteral(":3:")));

    for (const QString& version : {listing, read.contentVersion, paired}) {
        EXPECT_NO_THROW(folder.files.verify(file, version));
    }
    folder.touch(QStringLiteral("a.docx"));
    EXPECT_EQ(officeFailure([&] { folder.files.verify(file, listing); }),
              OfficeFileError::Code::changedOnDisk);
    // The bytes are still "one", yet the joined version fails: its listing half counts too, not
    // just the digest.
    EXPECT_EQ(officeFailure([&] { folder.files.verify(file, paired); }),
              OfficeFileError::Code::changedOnDisk);
    EXPECT_NO_THROW(folder.files.verify(file, read.contentVersion));

    // "two" is as long as "one", so the size can't reveal this change; the digest has to.
    folder.put(QStringLiteral("a.docx"), "two");
    EXPECT_EQ(officeFailure([&] { folder.files.verify(file, read.contentVersion); }),
              OfficeFileError::Code::changedOnDisk);
}

TEST(OfficeLocalFiles, AFileChangingWhileItIsReadIsReportedAsChanged) {
    OfficeFolder folder;
    // Three full chunks make the hook run several times within one read, which leaves room for a
    // change after the first chunk.
    folder.put(QStringLiteral("a.docx"), QByteArray(3 * OfficeLocalFiles::kChunk, 'x'));
    int chunks = 0;
    folder.files.willReadChunk = [&] {
        // One chunk has been read by now, so the append lands inside the read. Comparing with 2
        // exactly keeps it to a single append of four bytes.
        if (++chunks == 2) {
            QFile file(folder.path(QStringLiteral("a.docx")));
            ASSERT_TRUE(file.open(QIODevice::Append));
            file.write("more");
        }
    };
    try {
        folder.files.read(folder.path(QStringLiteral("a.docx")), true);
        ADD_FAILURE() << "the read did not notice the change";
    } catch (const OfficeFileError& error) {
        EXPECT_EQ(error.message(), QStringLiteral("The file changed on disk. Reopen it or export a copy."));
    }
}

TEST(OfficeLocalFiles, ListsDocumentsOfItsKindOnlyWithTheVersionsTheFileSystemAllows) {
    OfficeFolder folder;
    folder.put(QStringLiteral("a.docx"), "a");
    folder.put(QStringLiteral("B.DOCX"), "b");
    folder.put(QStringLiteral("~$a.docx"), "lock");
    folder.put(QStringLiteral(".hidden.docx"), "h");
    folder.put(QStringLiteral("c.xlsx"), "c");
    // This folder and the link below carry the right ending, so only their file type can keep them
    // out of the list.
    ASSERT_TRUE(QDir(folder.dir.path()).mkdir(QStringLiteral("folder.docx")));
    ASSERT_TRUE(QFile::link(folder.path(QStringLiteral("a.docx")), folder.path(QStringLiteral("link.docx"))));

    // Forcing both answers makes the test independent of the file system that holds the temporary
    // folder.
    for (const bool fast : {true, false}) {
        folder.files.setListingVersionSuffices(fast);
        std::map<QString, QString> versions;
        for (const auto& entry : folder.files.list()) {
            versions[entry.at(QStringLiteral("name"))] = entry.at(QStringLiteral("version"));
            EXPECT_TRUE(entry.at(QStringLiteral("modified")).endsWith(QLatin1Char('Z')));
        }
        // Of seven entries, a.docx and B.DOCX remain.
        EXPECT_EQ(versions.size(), 2u) << fast;
        const QString a = folder.path(QStringLiteral("a.docx"));
        // The listing and version() must produce the same text, or a version taken from the list
        // would not compare equal to one asked for later.
        EXPECT_EQ(versions[QStringLiteral("a.docx")], folder.files.version(a)) << fast;
        EXPECT_EQ(versions[QStringLiteral("a.docx")].contains(QLatin1String(":sha256:")), !fast) << fast;
    }
    // The two calls refuse a link differently: read() reports a system error, while
    // Metadata::read() gets the link's own status from lstat and rejects it as not a regular file.
    EXPECT_THROW(folder.files.read(folder.path(QStringLiteral("link.docx")), false), PosixError);
    EXPECT_THROW(OfficeLocalFiles::Metadata::read(folder.path(QStringLiteral("link.docx"))),
                 CanvasStoreError);
}

TEST(OfficeLocalFiles, ANewDocumentNeverReplacesAnotherAndLeavesNoTemporaryFile) {
    OfficeFolder folder;
    const QString target = folder.files.fileURL(QStringLiteral("new.docx"));
    const auto created = folder.files.write("first", target, std::nullopt);
    EXPECT_EQ(created.at(QStringLiteral("version")), OfficeLocalFiles::contentVersion("first"));
    const auto again = folder.files.write("second", target, std::nullopt);
    // The whole map is compared, so a collision carries no name or version that a caller could
    // take for a saved document.
    EXPECT_EQ(again, (OfficeLocalFiles::Entry{{QStringLiteral("collision"), QStringLiteral("true")}}));
    EXPECT_EQ(folder.get(QStringLiteral("new.docx")), QByteArray("first"));
    EXPECT_EQ(folder.names(), QStringList{QStringLiteral("new.docx")});

    try {
        // One byte over the limit. The name is already taken, yet the size error comes instead of
        // the collision answer, so the size is checked first.
        folder.files.write(QByteArray(OfficeLocalFiles::kMaxBytes + 1, '\0'), target, std::nullopt);
        ADD_FAILURE() << "an oversized document was accepted";
    } catch (const CanvasStoreError& error) {
        EXPECT_EQ(error.message(), QStringLiteral("The file is too large."));
    }
    EXPECT_EQ(folder.names(), QStringList{QStringLiteral("new.docx")});
}

// What a stopped save leaves (a staging folder with its partial copy, a first save's reservation)
// goes; a staging folder that keeps a recovery copy, and everything else, stays.
TEST(OfficeLocalFiles, LeftoversOfStoppedSavesGoAndRecoveryCopiesStay) {
    OfficeFolder folder;
    // Staging folders and reservations are recognised by an id of this shape. Replacing its first
    // digit with mid(1) gives further names that still have the shape.
    const QString id = QStringLiteral("0F1E2D3C-4B5A-6978-8796-A5B4C3D2E1F0");
    struct Case {
        QString name;
        QStringList inside;  // empty: a file, else a folder holding these files
        bool goes;
    };
    // A right name is not enough: the second entry is a file where a folder is expected, the third
    // and fourth hold copies named after an id. "notes.tmp" and ".brimvale-save-other" lack the
    // id, so they stay whatever they hold.
    const Case cases[] = {
        {QStringLiteral(".brimvale-save-") + id, {QStringLiteral("Big.docx")}, true},
        {QStringLiteral(".brimvale-save-1") + id.mid(1), {}, false},  // a file of that name
        {QStringLiteral(".brimvale-save-2") + id.mid(1),
         {QStringLiteral("Big.docx"), id + QStringLiteral(".docx")},
         false},
        {QStringLiteral(".brimvale-save-3") + id.mid(1), {id + QStringLiteral("-rollback.docx")}, false},
        {id + QStringLiteral(".tmp"), {}, true},
        {QStringLiteral("notes.tmp"), {}, false},
        {QStringLiteral("Big.docx"), {}, false},
        {QStringLiteral(".brimvale-save-other"), {QStringLiteral("x")}, false},
    };
    for (const Case& c : cases) {
        if (c.inside.isEmpty()) {
            folder.put(c.name, "bytes");
            continue;
        }
        ASSERT_TRUE(QDir().mkpath(folder.path(c.name)));
        for (const QString& item : c.inside) {
            folder.put(c.name + u'/' + item, "bytes");
        }
    }
    // The first staging folder and the reservation named by the bare id.
    EXPECT_EQ(folder.files.removeSaveLeftovers(), 2);
    for (const Case& c : cases) {
        EXPECT_EQ(QFileInfo::exists(folder.path(c.name)), !c.goes) << c.name.toStdString();
    }
    // A second run finds nothing more, so the entries that stayed are not counted as removed.
    EXPECT_EQ(folder.files.removeSaveLeftovers(), 0);
}

TEST(OfficeLocalFiles, AReplaceKeepsTheSettingsAndIsRefusedAfterAnyChange) {
    OfficeFolder folder;
    folder.put(QStringLiteral("doc.docx"), "old");
    const QString file = folder.path(QStringLiteral("doc.docx"));
    ASSERT_EQ(::chmod(QFile::encodeName(file).constData(), 0640), 0);
    // With an ACL the group bits of the mode show its mask. The group has r and nobody gets r, so
    // the mask is r and the mode still reads 0640; granting rw would turn it into 0660.
    ASSERT_EQ(runTool(QStringLiteral("setfacl"), {QStringLiteral("-m"), QStringLiteral("u:nobody:r"), file})
                  .exitCode,
              0);
    ASSERT_EQ(runTool(QStringLiteral("setfattr"), {QStringLiteral("-n"), QStringLiteral("user.origin"),
                                                   QStringLiteral("-v"), QStringLiteral("mail"), file})
                  .exitCode,
              0);
    // Taken after the mode, ACL and attribute are set, because each of those changes moves the
    // ctime that the listing version contains.
    const QString listing = folder.files.read(file, false).metadata.listingVersion;
    const QString content = OfficeLocalFiles::contentVersion("old");

    // Only the time stamps changed: the listing version no longer holds, the content one does.
    folder.touch(QStringLiteral("doc.docx"));
    EXPECT_EQ(officeFailure([&] { folder.files.write("new", file, listing); }),
              OfficeFileError::Code::changedOnDisk);
    EXPECT_EQ(folder.get(QStringLiteral("doc.docx")), QByteArray("old"));
    const auto saved = folder.files.write("new", file, content);
    EXPECT_EQ(folder.get(QStringLiteral("doc.docx")), QByteArray("new"));
    EXPECT_EQ(saved.at(QStringLiteral("version")), OfficeLocalFiles::contentVersion("new"));
    // The reported time must be that of the file now under the name, not of the one it replaced.
    EXPECT_EQ(saved.at(QStringLiteral("modified")), OfficeLocalFiles::Metadata::read(file).modified.toString(
                                                        QStringLiteral("yyyy-MM-dd'T'HH:mm:ss'Z'")));
    EXPECT_EQ(folder.names(), QStringList{QStringLiteral("doc.docx")});

    struct stat status {};
    ASSERT_EQ(::stat(QFile::encodeName(file).constData(), &status), 0);
    EXPECT_EQ(status.st_mode & 07777, 0640u);
    EXPECT_TRUE(
        runTool(QStringLiteral("getfacl"), {QStringLiteral("-c"), file}).output.contains("user:nobody:r--"));
    EXPECT_EQ(runTool(QStringLiteral("getfattr"), {QStringLiteral("--only-values"), QStringLiteral("-n"),
                                                   QStringLiteral("user.origin"), file})
                  .output,
              QByteArray("mail"));

    // The version that allowed the first save describes bytes that are gone, so a caller must go
    // on with the version the save returned.
    EXPECT_EQ(officeFailure([&] { folder.files.write("newer", file, content); }),
              OfficeFileError::Code::changedOnDisk);
    EXPECT_EQ(folder.get(QStringLiteral("doc.docx")), QByteArray("new"));
    EXPECT_EQ(folder.names(), QStringList{QStringLiteral("doc.docx")});
}

TEST(OfficeLocalFiles, AnOutsideWriteBetweenTheCheckAndTheExchangeIsPutBack) {
    OfficeFolder folder;
    folder.put(QStringLiteral("doc.docx"), "old");
    const QString file = folder.path(QStringLiteral("doc.docx"));
    // The third read is the look at the bytes the exchange displaced: another program's write
    // landed just before the exchange.
    int reads = 0;
    folder.files.willReadChunk = [&] {
        if (++reads == 3) {
            // After the exchange the old file lies in the staging folder under the document's own
            // name. Writing to it there has the effect of a write that reached the old file just
            // before the exchange.
            const QString displaced =
                QDir(folder.dir.path())
                    .entryList({QStringLiteral(".brimvale-save-*")}, QDir::Dirs | QDir::Hidden)
                    .value(0);
            QFile other(folder.path(displaced + QStringLiteral("/doc.docx")));
            ASSERT_TRUE(other.open(QIODevice::WriteOnly | QIODevice::Truncate));
            other.write("theirs");
        }
    };
    EXPECT_EQ(
        officeFailure([&] { folder.files.write("mine", file, OfficeLocalFiles::contentVersion("old")); }),
        OfficeFileError::Code::changedOnDisk);
    // The other program's bytes win: they return to the document's name and "mine" is given up,
    // with no staging folder left behind.
    EXPECT_EQ(folder.get(QStringLiteral("doc.docx")), QByteArray("theirs"));
    EXPECT_EQ(folder.names(), QStringList{QStringLiteral("doc.docx")});
}

TEST(OfficeLocalFiles, ASaveThatLeavesRecoveryFilesSaysWhereInTheAppsLanguage) {
    testing::TestLanguages languages;
    languages.use(AppLanguage::simplifiedChinese);
    OfficeFolder folder;
    folder.put(QStringLiteral("doc.docx"), "old");
    const QString file = folder.path(QStringLiteral("doc.docx"));
    // Another program writes before the exchange and again while ours is put back, so the copies
    // of both stay for the user to choose from.
    int reads = 0;
    folder.files.willReadChunk = [&] {
        if (++reads < 3) {
            return;
        }
        const QDir staging(folder.path(QDir(folder.dir.path())
                                           .entryList({QStringLiteral(".brimvale-save-*")},
                                                      QDir::Dirs | QDir::Hidden)
                                           .value(0)));
        // Every staged file is overwritten at the third read and at each later one, with the count
        // in the text ("theirs 3", "theirs 4"), so no two looks see the same bytes and putting the
        // file back can't be confirmed.
        for (const QString& name : staging.entryList(QDir::Files | QDir::Hidden)) {
            QFile other(staging.filePath(name));
            ASSERT_TRUE(other.open(QIODevice::WriteOnly | QIODevice::Truncate));
            other.write("theirs " + QByteArray::number(reads));
        }
    };
    // Stays empty when the save throws nothing, which the assertion on the folder name then
    // catches.
    QString message;
    try {
        folder.files.write("mine", file, OfficeLocalFiles::contentVersion("old"));
    } catch (const OfficeFileError& error) {
        message = error.message();
    }
    ASSERT_TRUE(message.contains(QStringLiteral(".brimvale-save-"))) << message.toStdString();
    // The English wording must be absent, which shows that the text around the path was translated
    // too.
    EXPECT_FALSE(message.contains(QStringLiteral("Recovery files"))) << message.toStdString();
    EXPECT_FALSE(message.contains(QStringLiteral("The file changed on disk"))) << message.toStdString();
    // Localizing the finished message again must leave it as it is, since it already holds
    // translated text and a path.
    EXPECT_EQ(localizedStringForAppLanguage(message), message);
}

TEST(OfficeLocalFiles, RenameAndRemovalAreGuardedByTheVersion) {
    OfficeFolder folder;
    folder.put(QStringLiteral("a.docx"), "a");
    folder.put(QStringLiteral("b.docx"), "b");
    const QString a = folder.path(QStringLiteral("a.docx"));
    const QString version = folder.files.version(a);

    EXPECT_EQ(folder.files.rename(QStringLiteral("a.docx"), QStringLiteral("b.docx"), version),
              (OfficeLocalFiles::Entry{{QStringLiteral("collision"), QStringLiteral("true")}}));
    EXPECT_EQ(folder.get(QStringLiteral("a.docx")), QByteArray("a"));
    EXPECT_EQ(folder.get(QStringLiteral("b.docx")), QByteArray("b"));
    // The same version still works, because the refused rename left a.docx untouched.
    const auto renamed = folder.files.rename(QStringLiteral("a.docx"), QStringLiteral("c.docx"), version);
    EXPECT_EQ(renamed.at(QStringLiteral("name")), QStringLiteral("c.docx"));
    EXPECT_EQ(renamed.at(QStringLiteral("version")), OfficeLocalFiles::contentVersion("a"));
    EXPECT_THROW(folder.files.rename(QStringLiteral("c.docx"), QStringLiteral(".c.docx"),
                                     renamed.at(QStringLiteral("version"))),
                 CanvasStoreError);

    const QString c = folder.path(QStringLiteral("c.docx"));
    bool removed = false;
    // Changes the bytes behind the version that the rename returned, so the removal below has to
    // stop before it reaches its callback.
    folder.put(QStringLiteral("c.docx"), "changed");
    EXPECT_EQ(officeFailure([&] {
                  folder.files.remove(c, renamed.at(QStringLiteral("version")),
                                      [&](const QString&) { removed = true; });
              }),
              OfficeFileError::Code::changedOnDisk);
    EXPECT_FALSE(removed);
    // The callback does the deleting. QFile::remove returns true only if the file was still there,
    // so remove() checks the version and hands over the path without deleting anything itself.
    folder.files.remove(c, OfficeLocalFiles::contentVersion("changed"),
                        [&](const QString& path) { removed = QFile::remove(path); });
    EXPECT_TRUE(removed);
    EXPECT_EQ(folder.names(), QStringList{QStringLiteral("b.docx")});

    RefusingFileCoordinator refusing;
    // Only the bare pointer is kept, so the coordinator has to live until the last write that uses
    // it.
    folder.files.setCoordinator(&refusing);
    const QString b = folder.path(QStringLiteral("b.docx"));
    // The version matches here, so the failure comes from the coordinator. It is reported as
    // writeUnknown, not as a change on disk, and the document keeps its bytes.
    EXPECT_EQ(officeFailure([&] { folder.files.write("x", b, OfficeLocalFiles::contentVersion("b")); }),
              OfficeFileError::Code::writeUnknown);
    EXPECT_EQ(folder.get(QStringLiteral("b.docx")), QByteArray("b"));
}

TEST(OfficeLocalFiles, ContainsOnlyItsOwnDocuments) {
    OfficeFolder folder;
    QTemporaryDir elsewhere;
    folder.put(QStringLiteral("a.docx"), "a");
    // The same file name in another folder, so only the location can tell the two apart.
    QFile other(elsewhere.filePath(QStringLiteral("a.docx")));
    ASSERT_TRUE(other.open(QIODevice::WriteOnly));
    other.close();
    EXPECT_TRUE(folder.files.contains(folder.path(QStringLiteral("a.docx"))));
    // Another spelling of the same location still counts, so paths are not compared as plain text.
    EXPECT_TRUE(folder.files.contains(folder.dir.path() + QStringLiteral("/./a.docx")));
    EXPECT_FALSE(folder.files.contains(elsewhere.filePath(QStringLiteral("a.docx"))));
    // A fitting folder and name are not enough; the file has to exist.
    EXPECT_FALSE(folder.files.contains(folder.path(QStringLiteral("missing.docx"))));
    // This one exists in the right folder, so the ending alone rules it out.
    folder.put(QStringLiteral("a.xlsx"), "x");
    EXPECT_FALSE(folder.files.contains(folder.path(QStringLiteral("a.xlsx"))));
}

}  // namespace
}  // namespace brimvale
