#include "downloads/store/download_queue_store.h"

#include "core/file_error.h"
#include "core/json.h"
#include "testing/support/test_files.h"

#include <QDir>

#include <cerrno>
#include <cstdio>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace brimvale {
namespace {

class DownloadQueueStoreTest : public ::testing::Test {
protected:
    QTemporaryDir base_;
    DownloadQueueStore store_{QStringLiteral("abc"), base_.path()};

    QString file(const QString& name) const { return QDir(store_.root()).filePath(name); }
    void writeQueue(const QByteArray& text) {
        QDir().mkpath(store_.root());
        testing::writeFile(file(QStringLiteral("queue.json")), text);
    }
    QStringList setAside() const {
        return QDir(store_.root()).entryList({QStringLiteral("queue.corrupt-*.json")}, QDir::Files);
    }
};

TEST_F(DownloadQueueStoreTest, FolderIsNamedAfterTheAccountHash) {
    EXPECT_EQ(downloadsFolderName(QString()), QStringLiteral("e3b0c44298fc1c149afbf4c8"));
    EXPECT_EQ(QFileInfo(store_.root()).fileName(), QStringLiteral("ba7816bf8f01cfea414140de"));
}

TEST_F(DownloadQueueStoreTest, MissingOrEmptyQueueLoadsEmptyAndMovesNothing) {
    EXPECT_TRUE(store_.loadQueue().empty());
    EXPECT_FALSE(QFileInfo::exists(store_.root()));
    writeQueue("{}");
    EXPECT_TRUE(store_.loadQueue().empty());
    EXPECT_TRUE(QFile::exists(file(QStringLiteral("queue.json"))));
}

TEST_F(DownloadQueueStoreTest, DamagedQueuesAreSetAsideWhole) {
    const QByteArray damaged[] = {"[1,2]", R"({"items":[{"kind":"file"}]})", "{not json"};
    for (const QByteArray& text : damaged) {
        writeQueue(text);
        EXPECT_TRUE(store_.loadQueue().empty()) << text.constData();
        EXPECT_FALSE(QFile::exists(file(QStringLiteral("queue.json"))));
    }
    const QStringList aside = setAside();
    ASSERT_EQ(aside.size(), 3);
    EXPECT_EQ(testing::readFile(file(aside.first())).isEmpty(), false);
}

TEST_F(DownloadQueueStoreTest, RunningEntriesComeBackPausedAndSeedingAsCompleted) {
    writeQueue(R"({"version":7,"items":[
        {"source":"a","kind":"file","status":"downloading","interrupted":false},
        {"source":"b","kind":"torrent","status":"seeding"},
        {"source":"c","kind":"video","status":"needsInput"}]})");
    const std::vector<DownloadItem> items = store_.loadQueue();
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[0].status, DownloadStatus::paused);
    EXPECT_TRUE(items[0].interrupted);
    EXPECT_EQ(items[1].status, DownloadStatus::completed);
    EXPECT_EQ(items[2].status, DownloadStatus::needsInput);
    EXPECT_FALSE(items[2].interrupted);
}

TEST_F(DownloadQueueStoreTest, SavesCompactSortedJsonThatLoadsBack) {
    store_.saveQueue({});
    EXPECT_EQ(testing::readFile(file(QStringLiteral("queue.json"))), QByteArray(R"({"items":[],"version":1})"));
    DownloadItem item;
    item.id = QUuid::createUuid();
    item.source = QStringLiteral("https://h.test/a.zip");
    item.name = QStringLiteral("a.zip");
    item.destination = QUrl::fromLocalFile(base_.path() + u'/');
    item.status = DownloadStatus::paused;
    item.createdAt = QDateTime::fromMSecsSinceEpoch(1'700'000'000'000, Qt::UTC);
    store_.saveQueue({item});
    EXPECT_EQ(store_.loadQueue(), std::vector<DownloadItem>{item});
}

TEST_F(DownloadQueueStoreTest, ADamagedQueueThatCannotBeMovedIsNeverOverwritten) {
    bool renameWorks = false;
    DownloadQueueStore store(QStringLiteral("abc"), base_.path(), [&renameWorks](const char* from, const char* to) {
        if (!renameWorks) {
            errno = EBUSY;
            return -1;
        }
        return std::rename(from, to);
    });
    writeQueue("[damaged]");
    EXPECT_TRUE(store.loadQueue().empty());
    EXPECT_THROW(store.saveQueue({}), FileError);
    EXPECT_EQ(testing::readFile(file(QStringLiteral("queue.json"))), QByteArray("[damaged]"));
    renameWorks = true;
    store.saveQueue({});
    EXPECT_EQ(setAside().size(), 1);
    EXPECT_EQ(testing::readFile(file(setAside().first())), QByteArray("[damaged]"));
}

TEST_F(DownloadQueueStoreTest, SettingsAreClampedOrFallBackWhole) {
    QDir().mkpath(store_.root());
    struct Case {
        QByteArray text;
        int maxConcurrent;
        int connections;
    };
    const Case cases[] = {
        {R"({"maxConcurrent":0,"connections":40})", 1, 16},
        {R"({"maxConcurrent":12,"connections":-3})", 8, 1},
        {R"({"maxConcurrent":5,"videoQuality":"8k"})", 3, 6},
        {R"({"maxConcurrent":"5"})", 3, 6},
    };
    for (const Case& c : cases) {
        testing::writeFile(file(QStringLiteral("settings.json")), c.text);
        const DownloadSettings settings = store_.loadSettings();
        EXPECT_EQ(settings.maxConcurrent, c.maxConcurrent) << c.text.constData();
        EXPECT_EQ(settings.connections, c.connections) << c.text.constData();
    }
    DownloadSettings chosen;
    chosen.connections = 9;
    chosen.videoQuality = VideoDownloadQuality::mp4;
    store_.saveSettings(chosen);
    EXPECT_EQ(store_.loadSettings(), chosen);
    EXPECT_TRUE(testing::readFile(file(QStringLiteral("settings.json"))).startsWith("{\"destination\":"));
}

TEST_F(DownloadQueueStoreTest, RemovesAnEntrysFilesButKeepsTheTorrentWhenAsked) {
    const QUuid id = QUuid::createUuid();
    QDir().mkpath(QFileInfo(store_.resumePath(id)).path());
    QDir().mkpath(QFileInfo(store_.torrentPath(id)).path());
    testing::writeFile(store_.resumePath(id), "{}");
    testing::writeFile(store_.torrentPath(id), "d");
    QTemporaryDir destination;
    const QString work = QDir(destination.path()).filePath(QStringLiteral(".Brimvale-") + uuidText(id));
    QDir().mkpath(work);
    testing::writeFile(work + QStringLiteral("/x"), "x");

    store_.removeFiles(id, destination.path(), true);
    EXPECT_FALSE(QFile::exists(store_.resumePath(id)));
    EXPECT_FALSE(QFileInfo::exists(work));
    EXPECT_TRUE(QFile::exists(store_.torrentPath(id)));
    store_.removeFiles(id, std::nullopt, false);
    EXPECT_FALSE(QFile::exists(store_.torrentPath(id)));
}

}  // namespace
}  // namespace brimvale
