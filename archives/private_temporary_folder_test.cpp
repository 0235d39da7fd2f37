#include "archives/private_temporary_folder.h"

#include "testing/support/wait_until.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace brimvale::archives {
namespace {

// A process holding the lock of `folder`'s ".lock" as a running application does (flock(2)), until
// it ends.
std::unique_ptr<QProcess> holdingLock(const QString& folder) {
    auto process = std::make_unique<QProcess>();
    process->start(QStringLiteral("python3"), {QStringLiteral("-c"),
                                               QStringLiteral("import fcntl, sys, time\n"
                                                              "lock = open(sys.argv[1])\n"
                                                              "fcntl.flock(lock, fcntl.LOCK_EX)\n"
                                                              "print('held', flush=True)\n"
                                                              "time.sleep(60)\n"),
                                               folder + QStringLiteral("/.lock")});
    EXPECT_TRUE(process->waitForReadyRead(10000));
    return process;
}

// Only the folders whose lock no process holds go: a live run's stays, a killed run's goes, and
// folders without a lock, links and other names are never touched.
TEST(PrivateTemporaryFolder, OnlyFoldersOfEndedRunsGo) {
    QTemporaryDir parent;
    const QString live = parent.filePath(QStringLiteral("brimvale-Live01"));
    const QString killed = parent.filePath(QStringLiteral("brimvale-Kill02"));
    const QString unlocked = parent.filePath(QStringLiteral("brimvale-NoLck3"));
    const QString elsewhere = parent.filePath(QStringLiteral("elsewhere"));
    const QString link = parent.filePath(QStringLiteral("brimvale-Link04"));
    const QString otherName = parent.filePath(QStringLiteral("brimvale-longer5"));
    for (const QString& folder : {live, killed, unlocked, elsewhere, otherName}) {
        ASSERT_TRUE(QDir().mkpath(folder));
        QFile inside(folder + QStringLiteral("/spooled"));
        ASSERT_TRUE(inside.open(QIODevice::WriteOnly));
    }
    for (const QString& folder : {live, killed, elsewhere, otherName}) {
        QFile lock(folder + QStringLiteral("/.lock"));
        ASSERT_TRUE(lock.open(QIODevice::WriteOnly));
    }
    ASSERT_TRUE(QFile::link(elsewhere, link));

    const std::unique_ptr<QProcess> running = holdingLock(live);
    const std::unique_ptr<QProcess> gone = holdingLock(killed);
    gone->kill();
    ASSERT_TRUE(gone->waitForFinished(10000));

    EXPECT_EQ(removeStalePrivateTemporaryFolders(parent.path()), 1);
    EXPECT_FALSE(QFileInfo::exists(killed));
    for (const QString& kept : {live, unlocked, elsewhere, otherName}) {
        EXPECT_TRUE(QFileInfo::exists(kept + QStringLiteral("/spooled"))) << kept.toStdString();
    }
    EXPECT_TRUE(QFileInfo(link).isSymLink());

    // Once the live run ends, its folder goes at the next start too.
    running->kill();
    ASSERT_TRUE(running->waitForFinished(10000));
    EXPECT_EQ(removeStalePrivateTemporaryFolders(parent.path()), 1);
    EXPECT_FALSE(QFileInfo::exists(live));
    EXPECT_TRUE(QFileInfo::exists(elsewhere + QStringLiteral("/spooled")));
}

}  // namespace
}  // namespace brimvale::archives
