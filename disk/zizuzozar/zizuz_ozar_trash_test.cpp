/*
 * Checks moving scanned items to the Trash against real files. A small tree is written into a
 * temporary folder and scanned, then changed on disk or left alone, then handed to moveToTrash and
 * isUnchanged. A node stands for what the scan saw, so the order of scan, change and move gives
 * each test its meaning. Outcomes are read from the report, from the disk and from the Trash
 * folder under XDG_DATA_HOME.
 */
#include "disk/zizuzozar/zizuz_ozar_trash.h"

#include "core/path_bytes.h"
#include "disk/zizuzozar/zizuz_ozar_scanner.h"
#include "testing/support/temporary_home.h"
#include "testing/support/test_files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <functional>

namespace brimvale {
namespace {

// Holds the temporary home, the work folder and the latest scan. base_ and root_ belong together:
// makeTree replaces both, and path() and node() answer for whichever tree was made last.
class ZizuzOzarTrashTest : public ::testing::Test {
protected:
    void SetUp() override { makeTree(QStringLiteral("first")); }

    // A fresh tree in its own folder of the work folder, scanned.
    void makeTree(const QString& folder) {
        // Set before the first call of path(), which builds on it.
        base_ = work_.path() + u'/' + folder;
        for (const char* name : {"tree/docs/report.txt", "tree/docs/deep/notes.txt", "tree/photos/one.jpg",
                                 "tree/photos/two.jpg", "tree/loose.bin"}) {
            const QString file = path(QString::fromUtf8(name));
            QDir().mkpath(QFileInfo(file).path());
            testing::writeFile(file, QByteArray(5000, 'x'));
        }
        // The scan comes after the last write, so the recorded identities are those of the
        // finished tree. A later change on disk does not reach root_ until the next scan.
        root_ = ZizuzOzarScanner::scan(path(QStringLiteral("tree")), [](int) {}).root;
    }

    QString path(const QString& relative) const { return base_ + u'/' + relative; }

    // The node at a path relative to the scan root, "" for the root.
    ZizuzOzarNode node(const QString& relative) const {
        // Walks down from the root one name at a time. An empty path splits into no parts and
        // gives the root itself. root_ must hold a scan, as it is dereferenced unchecked.
        ZizuzOzarNode at = *root_;
        for (const QString& name : relative.split(u'/', Qt::SkipEmptyParts)) {
            bool found = false;
            for (const ZizuzOzarNode& c : at.children()) {
                if (c.name() == name) {
                    at = c;
                    found = true;
                    break;
                }
            }
            // EXPECT rather than ASSERT, because a fatal assertion cannot be used in a function
            // that returns a value. After a miss the walk goes on from the last node found.
            EXPECT_TRUE(found) << relative.toStdString();
        }
        return at;
    }

    // What trash-cli lists: "<date> <time> <original path>" per item.
    static QString listedTrash() {
        // Asks a separate program, so the Trash is judged by another reader of its format and not
        // by the code that wrote it. The test needs trash-list installed.
        QProcess list;
        list.start(QStringLiteral("trash-list"), {});
        EXPECT_TRUE(list.waitForFinished(60000));
        return QString::fromUtf8(list.readAllStandardOutput());
    }

    testing::TemporaryHome home_;
    QTemporaryDir work_;
    QString base_;
    std::optional<ZizuzOzarNode> root_;
};

TEST_F(ZizuzOzarTrashTest, MovesItemsTheTrashListsWithTheirPlacesInTheGivenOrder) {
    const ZizuzOzarNode notes = node(QStringLiteral("docs/deep/notes.txt"));
    const ZizuzOzarNode photos = node(QStringLiteral("photos"));
    // A folder and a file, given in the opposite order to their names, so a report that sorted its
    // items would fail below.
    const auto report = ZizuzOzarTrash::moveToTrash({photos, notes});

    // The message after << is evaluated only when the assertion fails, so front() is not called on
    // an empty list.
    ASSERT_TRUE(report.failures.empty()) << report.failures.front().reason.description.toStdString();
    ASSERT_EQ(report.moved.size(), 2u);
    EXPECT_EQ(report.moved[0], photos);
    EXPECT_EQ(report.moved[1], notes);
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("tree/photos"))));
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("tree/docs/deep/notes.txt"))));
    // The sibling of the moved deep/notes.txt shows that only the named item left docs.
    EXPECT_TRUE(QFileInfo::exists(path(QStringLiteral("tree/docs/report.txt"))));
    const QString listed = listedTrash();
    // The line break pins the end of the path: the folder is listed as one item, which a line for
    // photos/one.jpg would not satisfy.
    EXPECT_TRUE(listed.contains(path(QStringLiteral("tree/photos")) + u'\n')) << listed.toStdString();
    EXPECT_TRUE(listed.contains(path(QStringLiteral("tree/docs/deep/notes.txt")))) << listed.toStdString();
    const QString trash = qEnvironmentVariable("XDG_DATA_HOME") + QStringLiteral("/Trash/files/");
    EXPECT_TRUE(QFileInfo::exists(trash + QStringLiteral("photos/one.jpg")));
}

TEST_F(ZizuzOzarTrashTest, TheRootIsRefusedAndTheOthersStillMove) {
    const ZizuzOzarNode loose = node(QStringLiteral("loose.bin"));
    // The root comes first, so loose.bin moves only if the refusal does not end the loop. The root
    // is refused for being entry 0, before its identity is looked at, and still carries the reason
    // `changed`.
    const auto report = ZizuzOzarTrash::moveToTrash({*root_, loose});
    ASSERT_EQ(report.failures.size(), 1u);
    EXPECT_EQ(report.failures[0].name, QStringLiteral("tree"));
    EXPECT_EQ(report.failures[0].reason, ZizuzOzarTrash::Reason::changed());
    ASSERT_EQ(report.moved.size(), 1u);
    EXPECT_EQ(report.moved[0], loose);
    EXPECT_TRUE(QFileInfo::exists(path(QStringLiteral("tree"))));

    const auto empty = ZizuzOzarTrash::moveToTrash({});
    EXPECT_TRUE(empty.moved.empty());
    EXPECT_TRUE(empty.failures.empty());
}

// Each change after the scan makes the item fail with `changed`; nothing moves, in or outside the tree.
TEST_F(ZizuzOzarTrashTest, AnItemOrAFolderAboveItChangedAfterTheScanIsRefused) {
    // One change made between scan and move. The lambdas call path() when they run, so they act on
    // the tree made for their own case and not on the one from SetUp.
    struct Case {
        const char* what;
        const char* item;
        std::function<void()> change;
        const char* stillThere;  // what must stay, relative to the work folder
    };
    const std::vector<Case> cases = {
        {"file recreated under its name", "docs/report.txt",
         [this] {
             // The new file may be given the old inode number, but the birth time is part of the
             // identity too, so the name alone does not pass.
             QFile::remove(path(QStringLiteral("tree/docs/report.txt")));
             testing::writeFile(path(QStringLiteral("tree/docs/report.txt")), "new");
         },
         "tree/docs/report.txt"},
        {"folder above renamed", "docs/deep/notes.txt",
         [this] {
             // The item's own identity is still the same here; the check stops one step earlier,
             // as docs can no longer be opened under the root.
             QDir().rename(path(QStringLiteral("tree/docs")), path(QStringLiteral("tree/papers")));
         },
         "tree/papers/deep/notes.txt"},
        {"folder above replaced by a link to it", "docs/deep/notes.txt",
         [this] {
             // Through the link the very same notes.txt is reachable, with its recorded identity.
             // Only opening each folder without following links tells this case apart.
             QDir().rename(path(QStringLiteral("tree/docs")), path(QStringLiteral("elsewhere")));
             ASSERT_EQ(::symlink(QFile::encodeName(path(QStringLiteral("elsewhere"))).constData(),
                                 QFile::encodeName(path(QStringLiteral("tree/docs"))).constData()),
                       0);
         },
         "elsewhere/deep/notes.txt"},
        {"folder recreated under its name", "photos/one.jpg",
         [this] {
             // The old folder is kept under another name, so its inode stays in use and the new
             // photos must get a different one.
             QDir().rename(path(QStringLiteral("tree/photos")), path(QStringLiteral("kept")));
             QDir().mkpath(path(QStringLiteral("tree/photos")));
             testing::writeFile(path(QStringLiteral("tree/photos/one.jpg")), "other");
         },
         "tree/photos/one.jpg"},
        {"item gone", "loose.bin",
         [this] { QFile::remove(path(QStringLiteral("tree/loose.bin"))); }, "tree"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets a tree of its own, named after the case, so the damage done by one does
        // not reach the next.
        makeTree(QString::fromUtf8(c.what));
        const ZizuzOzarNode item = node(QString::fromUtf8(c.item));
        c.change();
        EXPECT_FALSE(ZizuzOzarTrash::isUnchanged(item, item.url()));
        const auto report = ZizuzOzarTrash::moveToTrash({item});
        EXPECT_TRUE(report.moved.empty());
        ASSERT_EQ(report.failures.size(), 1u);
        EXPECT_EQ(report.failures[0].name, item.name());
        EXPECT_EQ(report.failures[0].reason, ZizuzOzarTrash::Reason::changed());
        EXPECT_TRUE(QFileInfo::exists(path(QString::fromUtf8(c.stillThere))));
        // The home is shared by the cases, so an item wrongly moved through a changed path would
        // show up here.
        EXPECT_FALSE(QFileInfo::exists(qEnvironmentVariable("XDG_DATA_HOME") + QStringLiteral("/Trash/files/") +
                                       item.name()));
    }
}

TEST_F(ZizuzOzarTrashTest, AnUnchangedItemPassesTheCheckAtItsPlace) {
    const ZizuzOzarNode notes = node(QStringLiteral("docs/deep/notes.txt"));
    EXPECT_TRUE(ZizuzOzarTrash::isUnchanged(notes, notes.url()));
    // For the root the chain of folders is empty, so just the root's own identity is compared. It
    // passes here although moveToTrash refuses it.
    EXPECT_TRUE(ZizuzOzarTrash::isUnchanged(*root_, root_->url()));
    // The same names at another place are another object.
    EXPECT_FALSE(ZizuzOzarTrash::isUnchanged(notes, path(QStringLiteral("tree/photos/deep/notes.txt"))));
}

TEST_F(ZizuzOzarTrashTest, ATrashThatCannotBeMadeFailsWithTheSystemsSentenceAndTheItemStays) {
    // A file where the Trash folder belongs: no Trash can be made there.
    const QString trash = qEnvironmentVariable("XDG_DATA_HOME") + QStringLiteral("/Trash");
    // The parent folder has to exist before a file can take the place of Trash.
    QDir().mkpath(QFileInfo(trash).path());
    testing::writeFile(trash, "not a folder");
    const ZizuzOzarNode loose = node(QStringLiteral("loose.bin"));
    const ZizuzOzarNode report = node(QStringLiteral("docs/report.txt"));

    // Two items, to show that a failing system call on the first still lets the second be tried
    // and reported.
    const auto outcome = ZizuzOzarTrash::moveToTrash({loose, report});
    EXPECT_TRUE(outcome.moved.empty());
    ASSERT_EQ(outcome.failures.size(), 2u);
    EXPECT_EQ(outcome.failures[0].name, QStringLiteral("loose.bin"));
    EXPECT_EQ(outcome.failures[1].name, QStringLiteral("report.txt"));
    for (const auto& failure : outcome.failures) {
        EXPECT_EQ(failure.reason.kind, ZizuzOzarTrash::Reason::Kind::system);
        // strerror gives bytes in the local encoding, hence fromLocal8Bit before comparing.
        EXPECT_EQ(failure.reason.description, QString::fromLocal8Bit(std::strerror(EACCES)));
    }
    EXPECT_TRUE(QFileInfo::exists(path(QStringLiteral("tree/loose.bin"))));
    EXPECT_TRUE(QFileInfo::exists(path(QStringLiteral("tree/docs/report.txt"))));
}

}  // namespace
}  // namespace brimvale

namespace brimvale {
namespace {

// Takes the name as raw bytes, so no conversion through QString can turn one of the two similar
// names into the other.
bool existsByName(const QByteArray& path) {
    return ::access(path.constData(), F_OK) == 0;
}

// The byte E9 alone is not valid UTF-8, while C3 A9 is the UTF-8 form of the same letter. Both
// files can lie side by side, and mixing them up would trash the wrong one.
TEST_F(ZizuzOzarTrashTest, ANameThatIsNotUtf8MovesAsItselfAndItsNamesakeStays) {
    const QByteArray folder = QFile::encodeName(path(QStringLiteral("tree")));
    for (const QByteArray& name : {QByteArray("caf\xe9.txt"), QByteArray("caf\xc3\xa9.txt")}) {
        // O_EXCL makes the open fail if the name exists, so success twice proves two separate
        // files.
        const int fd =
            ::open((folder + '/' + name).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        ASSERT_GE(fd, 0);
        ::close(fd);
    }
    // The scan from SetUp does not know the two new files.
    root_ = ZizuzOzarScanner::scan(path(QStringLiteral("tree")), [](int) {}).root;
    const ZizuzOzarNode latin = node(pathFromBytes("caf\xe9.txt"));
    // If both names decoded to the same text, the node could not say which file it means.
    EXPECT_NE(latin.name(), QStringLiteral("caf\u00e9.txt"));

    const auto report = ZizuzOzarTrash::moveToTrash({latin});
    ASSERT_TRUE(report.failures.empty()) << "reported as changed";
    EXPECT_FALSE(existsByName(folder + "/caf\xe9.txt"));
    EXPECT_TRUE(existsByName(folder + "/caf\xc3\xa9.txt"));
    const QByteArray trash = QFile::encodeName(qEnvironmentVariable("XDG_DATA_HOME")) + "/Trash";
    EXPECT_TRUE(existsByName(trash + "/files/caf\xe9.txt"));
    // The record is named after the item; its path is written percent-encoded byte by byte.
    const int fd = ::open((trash + "/info/caf\xe9.txt.trashinfo").constData(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    char text[4096] = {};
    // Reading one byte less than the zeroed buffer holds keeps the text terminated for the message
    // below. A failed read gives -1, which is raised to 0 and then fails the search.
    const ssize_t count = ::read(fd, text, sizeof text - 1);
    ::close(fd);
    EXPECT_TRUE(
        QByteArray(text, static_cast<qsizetype>(std::max<ssize_t>(count, 0))).contains("/caf%E9.txt\n"))
        << text;
}

}  // namespace
}  // namespace brimvale
