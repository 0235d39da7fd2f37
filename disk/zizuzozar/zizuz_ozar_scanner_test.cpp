/*
 * Builds real trees in a temporary directory, scans them and checks the index against what was put
 * there and against the totals of du and find. Two tests need a process whose mounts or user can
 * be changed for good, so they fork: the child runs a scan function, packs its findings into bits
 * and hands them back as its exit status. A gtest expectation failing in the child would not reach
 * the parent, which is why those functions return numbers instead.
 */
#include "disk/zizuzozar/zizuz_ozar_scanner.h"

#include "core/error.h"
#include "platform/files/posix_error.h"
#include "testing/support/test_files.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <grp.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace brimvale {
namespace {

QByteArray output(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    // -1 waits without a time limit. Both checks only record a failure, so the caller still gets
    // whatever was printed and goes on with it.
    EXPECT_TRUE(process.waitForFinished(-1));
    EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    return process.readAllStandardOutput();
}

// What du counts for the tree, less the folders' own blocks, which the index leaves out.
std::int64_t duWithoutFolders(const QString& root) {
    // du prints one line such as "294912, tab, path"; -B1 makes the number bytes and -x keeps du
    // on one file system. It counts a file with several links once, as the index does.
    const std::int64_t du = output(QStringLiteral("du"), {QStringLiteral("-sxB1"), root}).split('\t').value(0).toLongLong();
    std::int64_t folders = 0;
    // %b is the space taken in units of 512 bytes, so a folder reported as 8 takes 4096 off. The
    // root itself is listed too, as du counted it as well.
    for (const auto& line : output(QStringLiteral("find"), {root, QStringLiteral("-xdev"), QStringLiteral("-type"),
                                                            QStringLiteral("d"), QStringLiteral("-printf"),
                                                            QStringLiteral("%b\n")})
                                .split('\n')) {
        // The output ends in a newline, so the last piece is empty; it converts to 0 and adds
        // nothing.
        folders += line.trimmed().toLongLong() * 512;
    }
    return du - folders;
}

// Each test gets a fixture of its own, so the relative paths used by one test cannot meet those of
// another.
class ZizuzOzarScannerTest : public ::testing::Test {
protected:
    QString path(const QString& relative) const { return dir_.path() + u'/' + relative; }
    // Makes the missing folders above the file first, so a test can name a nested path straight
    // away. Returns the absolute path, which the link calls need.
    QString file(const QString& relative, const QByteArray& content = QByteArray(9000, 'f')) {
        QDir().mkpath(QFileInfo(path(relative)).path());
        testing::writeFile(path(relative), content);
        return path(relative);
    }
    // Looks at direct children only; a deeper node is reached by calling it once per level.
    static std::optional<ZizuzOzarNode> child(const ZizuzOzarNode& node, const char* name) {
        for (const auto& c : node.children()) {
            if (c.name() == QLatin1String(name)) {
                return c;
            }
        }
        return std::nullopt;
    }

    QTemporaryDir dir_;
};

// The hard links, the sparse file and the symbolic links would each push the total away from du's
// if counted by length, by name or by target.
TEST_F(ZizuzOzarScannerTest, TotalsMatchDuWithHardLinksSparseFilesAndLinks) {
    file(QStringLiteral("tree/a/big"), QByteArray(200000, 'b'));
    const QString linked = file(QStringLiteral("tree/a/linked"), QByteArray(50000, 'l'));
    QDir().mkpath(path(QStringLiteral("tree/b")));
    ASSERT_EQ(::link(linked.toUtf8().constData(), path(QStringLiteral("tree/b/second")).toUtf8().constData()), 0);
    // A link to a file outside the tree: recorded once, with its full size.
    const QString outside = file(QStringLiteral("outside"), QByteArray(30000, 'o'));
    // The link count is 2 here, yet only one of the two names lies below the scanned root. The
    // scanner therefore collects a single id for this file, and the group is expected to be empty
    // further down.
    ASSERT_EQ(::link(outside.toUtf8().constData(), path(QStringLiteral("tree/b/from-outside")).toUtf8().constData()), 0);
    QFile sparse(path(QStringLiteral("tree/sparse")));
    ASSERT_TRUE(sparse.open(QIODevice::WriteOnly));
    // Growing the file writes no data: its length becomes 52428800 bytes while hardly a block is
    // allocated. The index adds up blocks, not lengths.
    ASSERT_TRUE(sparse.resize(50 * 1024 * 1024));
    sparse.close();
    // If this link were followed, the 200000 bytes of a/big would be counted a second time.
    ASSERT_EQ(::symlink("a/big", path(QStringLiteral("tree/link")).toUtf8().constData()), 0);
    ASSERT_EQ(::symlink("/nowhere", path(QStringLiteral("tree/dangling")).toUtf8().constData()), 0);
    QDir().mkpath(path(QStringLiteral("tree/empty")));

    // With 11 entries the listing never reaches the 128th, where it would first report. The one
    // call comes at the end of the scan with the final count; -1 would show that it never came.
    int last = -1;
    const auto result = ZizuzOzarScanner::scan(path(QStringLiteral("tree")), [&](int count) { last = count; });
    const ZizuzOzarNode root = result.root;
    EXPECT_EQ(result.unreadableCount, 0);
    EXPECT_EQ(root.bytes(), duWithoutFolders(path(QStringLiteral("tree"))));
    EXPECT_EQ(last, static_cast<int>(root.index()->entries().size()));
    EXPECT_EQ(root.url(), path(QStringLiteral("tree")));
    EXPECT_FALSE(root.parent());

    // Children by size, then name; a folder's bytes are its children's.
    const auto top = root.children();
    // Neighbours must differ strictly: names within a folder are unique, so two children never tie
    // on both size and name.
    for (std::size_t i = 1; i < top.size(); ++i) {
        EXPECT_TRUE(top[i - 1].bytes() > top[i].bytes() ||
                    (top[i - 1].bytes() == top[i].bytes() && top[i - 1].name() < top[i].name()));
    }
    const auto a = child(root, "a");
    ASSERT_TRUE(a);
    EXPECT_EQ(a->url(), path(QStringLiteral("tree/a")));
    const auto sparseNode = child(root, "sparse");
    ASSERT_TRUE(sparseNode);
    EXPECT_LT(sparseNode->bytes(), 1024 * 1024);

    // The link met first carries the bytes; both are one group.
    const auto b = child(root, "b");
    ASSERT_TRUE(b);
    const auto first = child(*a, "linked");
    const auto second = child(*b, "second");
    ASSERT_TRUE(first && second);
    const auto group = first->hardLinkGroup();
    ASSERT_EQ(group.size(), 2u);
    // Whether a or b is listed first is up to the file system, so the test cannot name the carrier
    // by path. Ids are given in pre-order, so the lower id is the link met first.
    const auto& carrier = group[0].id() < group[1].id() ? group[0] : group[1];
    const auto& other = group[0].id() < group[1].id() ? group[1] : group[0];
    EXPECT_GT(carrier.bytes(), 0);
    EXPECT_EQ(other.bytes(), 0);
    EXPECT_EQ(root.hardLinkedNodes().size(), 2u);
    EXPECT_TRUE(child(root, "empty")->hardLinkedNodes().empty());
    const auto fromOutside = child(*b, "from-outside");
    ASSERT_TRUE(fromOutside);
    EXPECT_TRUE(fromOutside->hardLinkGroup().empty());
    EXPECT_GT(fromOutside->bytes(), 0);
    EXPECT_EQ(second->url(), path(QStringLiteral("tree/b/second")));

    // Another scan of the same tree makes nodes that are never equal to these.
    const auto again = ZizuzOzarScanner::scan(path(QStringLiteral("tree")), [](int) {});
    EXPECT_FALSE(again.root == root);
}

// Folders are listed on several threads; the index must not depend on which thread listed what.
TEST_F(ZizuzOzarScannerTest, TheIndexIsTheSameOnOneThreadAndOnSeveral) {
    // Sizes run from 100 to 700 bytes and repeat every seven files, so many files take equal space
    // and the order of children falls to their names.
    for (int f = 0; f < 12; ++f) {
        for (int i = 0; i < 20; ++i) {
            file(QStringLiteral("t/d%1/sub/f%2").arg(f).arg(i), QByteArray(100 * (i % 7 + 1), 'x'));
        }
        file(QStringLiteral("t/d%1/g").arg(f), QByteArray(5000, 'g'));
    }
    // Hard links across folders: whichever folder's listing comes first in pre-order carries the bytes.
    const QString shared = file(QStringLiteral("t/d3/shared"), QByteArray(50'000, 's'));
    for (const char* link : {"t/d0/link", "t/d11/sub/link", "t/d7/link"}) {
        ASSERT_EQ(::link(shared.toUtf8().constData(), path(QString::fromLatin1(link)).toUtf8().constData()), 0);
    }
    QDir().mkpath(path(QStringLiteral("t/empty/inner")));
    // With one thread no worker is started and the calling thread lists everything, which makes
    // this the reference for the runs below.
    const auto one = ZizuzOzarScanner::scan(path(QStringLiteral("t")), [](int) {}, {}, std::chrono::milliseconds(250), 1);
    for (int threads : {2, 4, 8}) {
        const auto many = ZizuzOzarScanner::scan(path(QStringLiteral("t")), [](int) {}, {}, std::chrono::milliseconds(250), threads);
        const auto& a = one.root.index()->entries();
        const auto& b = many.root.index()->entries();
        // Must stop the test on a mismatch, since the loop below indexes both vectors up to the
        // size of the first.
        ASSERT_EQ(a.size(), b.size()) << threads;
        // An entry's position is its id, so comparing position by position also proves that the
        // ids agree.
        for (std::size_t i = 0; i < a.size(); ++i) {
            EXPECT_EQ(a[i].name, b[i].name) << i;
            EXPECT_EQ(a[i].parent, b[i].parent) << i;
            EXPECT_EQ(a[i].bytes, b[i].bytes) << i;
            EXPECT_EQ(a[i].identity, b[i].identity) << i;
            EXPECT_EQ(a[i].firstChild, b[i].firstChild) << i;
            EXPECT_EQ(a[i].childCount, b[i].childCount) << i;
        }
        EXPECT_EQ(one.root.index()->childIDs(), many.root.index()->childIDs());
        EXPECT_EQ(one.root.index()->hardLinkGroups(), many.root.index()->hardLinkGroups());
    }
    EXPECT_EQ(one.root.bytes(), duWithoutFolders(path(QStringLiteral("t"))));
}

TEST_F(ZizuzOzarScannerTest, ATreeDeeperThanPathMaxIsScannedToItsBottom) {
    int fd = ::open(dir_.path().toUtf8().constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    // The tree is made one level at a time relative to an open descriptor, because a single path
    // naming the bottom would be too long for the system calls.
    const QByteArray name(200, 'd');
    ASSERT_EQ(::mkdirat(fd, "deep", 0755), 0);
    int at = ::openat(fd, "deep", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ::close(fd);
    for (int level = 0; level < 30; ++level) {  // 30 × 201 bytes, beyond PATH_MAX
        ASSERT_EQ(::mkdirat(at, name.constData(), 0755), 0);
        // The next level is opened before its parent is closed, as the descriptor is the only
        // handle on the place reached.
        const int next = ::openat(at, name.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        ::close(at);
        at = next;
        ASSERT_GE(at, 0);
    }
    const int bottom = ::openat(at, "bottom", O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
    ASSERT_GE(bottom, 0);
    const QByteArray content(40000, 'x');
    ASSERT_EQ(::write(bottom, content.constData(), content.size()), content.size());
    ::close(bottom);
    ::close(at);
    const auto result = ZizuzOzarScanner::scan(path(QStringLiteral("deep")), [](int) {});
    EXPECT_EQ(result.unreadableCount, 0);
    // The folder deep, 30 levels below it and the file bottom: 1 + 30 + 1.
    EXPECT_EQ(result.root.index()->entries().size(), 32u);
    // Allocation is rounded up to whole blocks, for instance 40000 to 40960 with blocks of 4096,
    // so only a lower bound is checked.
    EXPECT_GE(result.root.bytes(), 40000);
}

TEST_F(ZizuzOzarScannerTest, ARootThatIsNoFolderOrIsReplacedIsRefused) {
    file(QStringLiteral("plain"));
    QDir().mkpath(path(QStringLiteral("folder")));
    ASSERT_EQ(::symlink(path(QStringLiteral("folder")).toUtf8().constData(), path(QStringLiteral("via-link")).toUtf8().constData()), 0);
    // The scanner examines the root without following a link, so via-link is refused like the
    // plain file although it points to a folder.
    for (const char* root : {"plain", "via-link", "missing"}) {
        try {
            ZizuzOzarScanner::scan(path(QString::fromLatin1(root)), [](int) {});
            ADD_FAILURE() << root;
        } catch (const PosixError& error) {
            EXPECT_EQ(error.code(), std::string(root) == "missing" ? ENOENT : ENOTDIR) << root;
        }
    }

    // 300 files and the root pass the 128th entry during the listing, so progress is called while
    // the scan is still running. The interval of 0 below keeps the clock from holding that call
    // back.
    for (int i = 0; i < 300; ++i) {
        file(QStringLiteral("root/f") + QString::number(i), "x");
    }
    bool replaced = false;
    try {
        ZizuzOzarScanner::scan(
            path(QStringLiteral("root")),
            [&](int) {
                // Progress is called again at the 256th entry; a second rename would then fail
                // because old-root exists.
                if (!replaced) {
                    replaced = true;
                    // The listing carries on undisturbed through the folder already open. The swap
                    // shows only when the scanner looks up the path again at the end and finds
                    // another identity.
                    ASSERT_TRUE(QDir().rename(path(QStringLiteral("root")), path(QStringLiteral("old-root"))));
                    ASSERT_TRUE(QDir().mkpath(path(QStringLiteral("root"))));
                }
            },
            {}, std::chrono::milliseconds(0));
        ADD_FAILURE() << "a replaced root was accepted";
    } catch (const PosixError& error) {
        EXPECT_EQ(error.code(), ESTALE);
    }
    EXPECT_TRUE(replaced);

    CancellationSource cancel;
    // Cancelled before the scan begins, so it throws before it even looks at the root.
    cancel.cancel();
    EXPECT_THROW(ZizuzOzarScanner::scan(path(QStringLiteral("root")), [](int) {}, cancel.token()), CancellationError);
}

// Returns a bit for every expectation that failed (0 when all held).
int scanAcrossMounts(const QString& root) {
    // The namespace must be the child's own, and its mounts private, before anything is mounted.
    // Otherwise the mounts could spread to the system and outlive the child.
    if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
        return 1;
    }
    const QByteArray tmpfs = (root + QStringLiteral("/tree/tmpfs")).toUtf8();
    const QByteArray bind = (root + QStringLiteral("/tree/bind")).toUtf8();
    const QByteArray outside = (root + QStringLiteral("/outside")).toUtf8();
    // The two mounts test different checks: tmpfs has a device of its own, while the bind mount
    // shares the tree's device and differs only by its mount id.
    if (::mount("tmpfs", tmpfs.constData(), "tmpfs", 0, "size=1m") != 0 ||
        ::mount(outside.constData(), bind.constData(), nullptr, MS_BIND, nullptr) != 0) {
        return 2;
    }
    testing::writeFile(QString::fromUtf8(tmpfs) + QStringLiteral("/in-tmpfs"), QByteArray(5000, 't'));
    const auto result = ZizuzOzarScanner::scan(root + QStringLiteral("/tree"), [](int) {});
    int failed = 0;
    QStringList names;
    // The entries hold the whole tree, not just the root's children, so a file recorded from
    // inside a mount would be found here too.
    for (const auto& entry : result.root.index()->entries()) {
        names << entry.name;
    }
    if (names.contains(QStringLiteral("tmpfs")) || names.contains(QStringLiteral("bind")) ||
        names.contains(QStringLiteral("in-tmpfs")) || names.contains(QStringLiteral("o"))) {
        failed |= 4;
    }
    // Leaving out a mount is not a read failure, so the unreadable count must stay 0.
    if (!names.contains(QStringLiteral("a")) || result.unreadableCount != 0) {
        failed |= 8;
    }
    return failed;
}

TEST_F(ZizuzOzarScannerTest, MountsBelowTheRootAreNeitherRecordedNorEntered) {
    const QString root = dir_.path();
    QDir().mkpath(root + QStringLiteral("/tree/tmpfs"));
    QDir().mkpath(root + QStringLiteral("/tree/bind"));
    file(QStringLiteral("tree/a"));
    file(QStringLiteral("outside/o"));
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // _exit skips destructors, so the child's copy of the fixture does not delete the directory
    // the parent still uses.
    if (child == 0) {
        ::_exit(scanAcrossMounts(root));
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // A child killed by a signal has no exit status to read, so that case must fail here first.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "1: no private mount namespace (the test runs as root), 2: mount failed, "
                                         "4: a mount was recorded, 8: the tree itself was not";
}

// Run as nobody, since root reads every folder.
int scanWithALockedFolder(const QString& root) {
    // The order matters: once the user id is given up, the process may no longer change its
    // groups. A test already run by an ordinary user keeps that user, whom the locked folder shuts
    // out as well.
    if (::getuid() == 0 && (::setgroups(0, nullptr) != 0 || ::setgid(65534) != 0 || ::setuid(65534) != 0)) {
        return 1;
    }
    const auto result = ZizuzOzarScanner::scan(root, [](int) {});
    int failed = 0;
    // The locked folder can be examined through its readable parent, so it is recorded; only
    // opening it fails, which adds one to the count and leaves its listing empty.
    if (result.unreadableCount != 1) {
        failed |= 2;
    }
    for (const auto& node : result.root.children()) {
        if (node.name() == QLatin1String("locked") && (node.bytes() != 0 || !node.children().empty())) {
            failed |= 4;
        }
    }
    return failed;
}

TEST_F(ZizuzOzarScannerTest, AnUnreadableFolderCountsOnce) {
    const QString root = path(QStringLiteral("tree"));
    file(QStringLiteral("tree/open/a"));
    file(QStringLiteral("tree/locked/secret"));
    // QTemporaryDir lets only its owner in, so without this the child could not reach the tree at
    // all after changing its user.
    ASSERT_EQ(::chmod(dir_.path().toUtf8().constData(), 0755), 0);
    for (const char* folder : {"tree", "tree/open"}) {
        ASSERT_EQ(::chmod(path(QString::fromLatin1(folder)).toUtf8().constData(), 0755), 0);
    }
    ASSERT_EQ(::chmod(path(QStringLiteral("tree/open/a")).toUtf8().constData(), 0644), 0);
    // Comes after the file inside was written, and takes away reading and searching alike.
    ASSERT_EQ(::chmod(path(QStringLiteral("tree/locked")).toUtf8().constData(), 0), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::_exit(scanWithALockedFolder(root));
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "1: could not become nobody, 2: unreadable count, 4: the locked folder";
    ::chmod(path(QStringLiteral("tree/locked")).toUtf8().constData(), 0755);
}

}  // namespace
}  // namespace brimvale
