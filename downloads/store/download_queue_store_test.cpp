/*
 * Runs the store against real files in a temporary folder, checking what each load returns and
 * also what is left on disk. The damage tests compare bytes, because the promise under test is
 * that unreadable content survives both the load and later saves.
 */
#include "downloads/store/download_queue_store.h"

#include "core/atomic_file.h"
#include "core/file_error.h"
#include "core/json.h"
#include "testing/support/test_files.h"

#include <QDir>

#include <QFile>
#include <QTemporaryDir>
#include <cerrno>

#include <gtest/gtest.h>

namespace brimvale {
namespace {

// Each test gets its own base folder and a store for the account "abc".
class DownloadQueueStoreTest : public ::testing::Test {
protected:
    QTemporaryDir base_;
    // Built from base_.path(), so it must stay declared after base_.
    DownloadQueueStore store_{QStringLiteral("abc"), base_.path()};

    QString file(const QString& name) const { return QDir(store_.root()).filePath(name); }
    // Makes the folder itself, since the store creates it only when saving.
    void writeQueue(const QByteArray& text) {
        QDir().mkpath(store_.root());
        testing::writeFile(file(QStringLiteral("queue.json")), text);
    }
    QStringList setAside() const {
        return QDir(store_.root()).entryList({QStringLiteral("queue.corrupt-*.json")}, QDir::Files);
    }
};

// The expected names are the first 24 hex digits of the SHA-256 of no text and of "abc". A change
// here would cut accounts off from their existing folders.
TEST_F(DownloadQueueStoreTest, FolderIsNamedAfterTheAccountHash) {
    EXPECT_EQ(downloadsFolderName(QString()), QStringLiteral("e3b0c44298fc1c149afbf4c8"));
    EXPECT_EQ(QFileInfo(store_.root()).fileName(), QStringLiteral("ba7816bf8f01cfea414140de"));
}

TEST_F(DownloadQueueStoreTest, MissingOrEmptyQueueLoadsEmptyAndMovesNothing) {
    const DownloadQueueStore::Queue none = store_.loadQueue();
    EXPECT_TRUE(none.items.empty());
    EXPECT_EQ(none.load.setAside, std::nullopt);
    EXPECT_EQ(none.load.unreadable, std::nullopt);
    // Loading alone must not create the account's folder.
    EXPECT_FALSE(QFileInfo::exists(store_.root()));
    // A valid object without "items" is an empty queue, not a damaged one, so the file stays where
    // it is.
    writeQueue("{}");
    EXPECT_TRUE(store_.loadQueue().items.empty());
    EXPECT_TRUE(QFile::exists(file(QStringLiteral("queue.json"))));
    EXPECT_TRUE(setAside().isEmpty());
}

TEST_F(DownloadQueueStoreTest, DamagedQueuesAreSetAsideWhole) {
    // Each text fails differently: an array at the top, an entry that lacks needed members, broken
    // syntax, a file cut off in the middle, and a block of zero bytes. All must reach the same
    // set-aside path.
    const QByteArray damaged[] = {"[1,2]", R"({"items":[{"kind":"file"}]})", "{not json",
                                  QByteArray("{\"items\":[{\"so"), QByteArray(4096, '\0')};
    for (const QByteArray& text : damaged) {
        writeQueue(text);
        const DownloadQueueStore::Queue loaded = store_.loadQueue();
        EXPECT_TRUE(loaded.items.empty()) << text.constData();
        EXPECT_FALSE(QFile::exists(file(QStringLiteral("queue.json"))));
        ASSERT_TRUE(loaded.load.setAside.has_value()) << text.constData();
        EXPECT_EQ(testing::readFile(*loaded.load.setAside), text) << "the copy keeps the damaged bytes";
        // The damaged file has left the path, so this save is allowed and writes a new queue.json
        // next to the copy.
        store_.saveQueue({});
        EXPECT_EQ(testing::readFile(*loaded.load.setAside), text) << "and a later save leaves it alone";
        QFile::remove(file(QStringLiteral("queue.json")));
    }
    // One copy for each damaged text shows that no copy replaced an earlier one.
    EXPECT_EQ(setAside().size(), 5);
}

TEST_F(DownloadQueueStoreTest, RunningEntriesComeBackPausedAndSeedingAsCompleted) {
    // Version 7 loads like any other because the number is not checked. The third entry has a
    // status that restoreAfterRestart leaves alone, and its absent "interrupted" reads as false.
    writeQueue(R"({"version":7,"items":[
        {"source":"a","kind":"file","status":"downloading","interrupted":false},
        {"source":"b","kind":"torrent","status":"seeding"},
        {"source":"c","kind":"video","status":"needsInput"}]})");
    const std::vector<DownloadItem> items = store_.loadQueue().items;
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[0].status, DownloadStatus::paused);
    EXPECT_TRUE(items[0].interrupted);
    EXPECT_EQ(items[1].status, DownloadStatus::completed);
    EXPECT_EQ(items[2].status, DownloadStatus::needsInput);
    EXPECT_FALSE(items[2].interrupted);
}

TEST_F(DownloadQueueStoreTest, SavesCompactSortedJsonThatLoadsBack) {
    store_.saveQueue({});
    // saveQueue names "version" first, but nlohmann::json keeps object keys sorted, so "items"
    // leads in the file.
    EXPECT_EQ(testing::readFile(file(QStringLiteral("queue.json"))), QByteArray(R"({"items":[],"version":1})"));
    DownloadItem item;
    item.id = QUuid::createUuid();
    item.source = QStringLiteral("https://h.test/a.zip");
    item.name = QStringLiteral("a.zip");
    item.destination = QUrl::fromLocalFile(base_.path() + u'/');
    // Paused survives a load unchanged. A queued item would come back paused and interrupted, and
    // the comparison below would fail.
    item.status = DownloadStatus::paused;
    // A whole number of seconds, so the comparison does not depend on how fractions are stored.
    item.createdAt = QDateTime::fromMSecsSinceEpoch(1'700'000'000'000, Qt::UTC);
    store_.saveQueue({item});
    EXPECT_EQ(store_.loadQueue().items, std::vector<DownloadItem>{item});
}

TEST_F(DownloadQueueStoreTest, ADamagedQueueThatCannotBeMovedIsNeverOverwritten) {
    bool renameWorks = false;
    // Captures the flag by reference, so the test can let the move fail first and succeed later on
    // the same store. The store must be the same one, as it remembers the damage between load and
    // save.
    DownloadQueueStore store(QStringLiteral("abc"), base_.path(), [&renameWorks](const QString& path) {
        if (!renameWorks) {
            throw FileError::forErrno(QStringLiteral("The damaged file"), path,
                                      QStringLiteral("could not be moved aside"), EBUSY);
        }
        return setAsideDamaged(path);
    });
    writeQueue("[damaged]");
    const DownloadQueueStore::Queue loaded = store.loadQueue();
    EXPECT_TRUE(loaded.items.empty());
    EXPECT_EQ(loaded.load.setAside, std::nullopt);
    // A failed move is reported through `unreadable`, with `setAside` left empty.
    EXPECT_TRUE(loaded.load.unreadable.has_value());
    // The save tries the move again, fails again and throws before writing anything.
    EXPECT_THROW(store.saveQueue({}), FileError);
    EXPECT_EQ(testing::readFile(file(QStringLiteral("queue.json"))), QByteArray("[damaged]"));
    renameWorks = true;
    // Now the retry inside checkWritable moves the damaged file, and the new queue takes its
    // place.
    store.saveQueue({});
    // The fixture's helper looks in the right folder because both stores share account and base.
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
    // Numbers out of range are pulled to the nearest limit: 0 becomes 1 and 12 becomes 8 for
    // maxConcurrent, 40 becomes 16 and -3 becomes 1 for connections. An unknown quality or a
    // number given as text rejects the whole file, so even the valid 5 in the third case gives way
    // to the default 3.
    const Case cases[] = {
        {R"({"maxConcurrent":0,"connections":40})", 1, 16},
        {R"({"maxConcurrent":12,"connections":-3})", 8, 1},
        {R"({"maxConcurrent":5,"videoQuality":"8k"})", 3, 6},
        {R"({"maxConcurrent":"5"})", 3, 6},
    };
    for (const Case& c : cases) {
        testing::writeFile(file(QStringLiteral("settings.json")), c.text);
        const DownloadQueueStore::Settings loaded = store_.loadSettings();
        EXPECT_EQ(loaded.settings.maxConcurrent, c.maxConcurrent) << c.text.constData();
        EXPECT_EQ(loaded.settings.connections, c.connections) << c.text.constData();
        // A whole fallback means the file could not be taken: it is kept aside, never rewritten.
        const bool fellBack = loaded.settings == DownloadSettings{};
        EXPECT_EQ(loaded.load.setAside.has_value(), fellBack) << c.text.constData();
        if (loaded.load.setAside) {
            EXPECT_EQ(testing::readFile(*loaded.load.setAside), c.text);
        }
    }
    DownloadSettings chosen;
    chosen.connections = 9;
    chosen.videoQuality = VideoDownloadQuality::mp4;
    store_.saveSettings(chosen);
    EXPECT_EQ(store_.loadSettings().settings, chosen);
    // Sorted keys would put "connections" before "destination", so this pins a key order of the
    // settings' own, unlike the queue file.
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
    // A file inside makes the working folder non-empty, so only a recursive removal can pass.
    testing::writeFile(work + QStringLiteral("/x"), "x");

    store_.removeFiles(id, destination.path(), true);
    EXPECT_FALSE(QFile::exists(store_.resumePath(id)));
    EXPECT_FALSE(QFileInfo::exists(work));
    EXPECT_TRUE(QFile::exists(store_.torrentPath(id)));
    // The resume record is already gone and no destination is given, so this call also shows that
    // a repeated removal still reaches the torrent.
    store_.removeFiles(id, std::nullopt, false);
    EXPECT_FALSE(QFile::exists(store_.torrentPath(id)));
}

}  // namespace
}  // namespace brimvale
