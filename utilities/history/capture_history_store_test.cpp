/*
 * Exercises the capture history store against real files in a temporary folder: one index per
 * storage folder, damaged and unwritable indexes, files without a record, import of legacy
 * indexes, and moving to the Trash. The fixture supplies the storage folder, the root that holds
 * the index files, and a clock that moves only when a test moves it. Calling configure loads a
 * folder, and calling it again looks at the disk anew, so many tests change files and then
 * configure a second time. Stores built over the same root share indexes, which lets a second
 * store show what the first one wrote.
 */
#include "utilities/history/capture_history_store.h"

#include "core/file_error.h"
#include "core/json.h"
#include "core/run_sync.h"
#include "notes/officefiles/office_local_files.h"
#include "testing/support/temporary_home.h"
#include "testing/support/test_files.h"
#include "utilities/history/capture_file_revision.h"
#include "utilities/history/capture_history_index.h"
#include "utilities/model/utility_capture_error.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

namespace brimvale {
namespace {

const QString kOwner = QStringLiteral("user-1");

class CaptureHistoryStoreTest : public ::testing::Test {
protected:
    // Members are built in this order and destroyed in reverse. work must stand before root and
    // storage, whose initialisers ask it for a path, and its removal at the end of a test takes
    // both folders with it.
    testing::TemporaryHome home;
    QTemporaryDir work;
    QString root = work.filePath(QStringLiteral("Utilities"));
    QString storage = work.filePath(QStringLiteral("Captures"));
    // Set down to the millisecond because capture file names carry that much: this value appears
    // in them as 2026-12-18_04-30-15-123.
    QDateTime clock = QDateTime(QDate(2026, 12, 18), QTime(4, 30, 15, 123));
    std::vector<QString> trashed;

    CaptureHistoryStore::Dependencies dependencies() {
        // Real dependencies apart from the time. The lambda reads clock at each call, so moving
        // clock also moves the time for stores already built; it captures this, so a store must
        // not outlive the fixture.
        auto deps = CaptureHistoryStore::defaultDependencies();
        deps.now = [this] { return clock; };
        return deps;
    }

    // A second store over the same root has no list in memory from the first, so what it shows
    // after configure comes from the disk.
    std::unique_ptr<CaptureHistoryStore> makeStore() {
        return std::make_unique<CaptureHistoryStore>(root, dependencies());
    }

    // Creates the parent folders itself, so a test can place a capture before configure has made
    // the utility folders.
    QString capture(const QString& relative, const QByteArray& bytes = "image") {
        const QString path = QDir(storage).filePath(relative);
        QDir().mkpath(QFileInfo(path).path());
        testing::writeFile(path, bytes);
        return path;
    }

    QString historyFolder() const { return root + QStringLiteral("/History"); }

    // createdAt counts whole seconds from a fixed base, the cast cutting off a fraction, so
    // record(a, 100) is 100 seconds older than record(b, 200). Each call makes a new id even for
    // the same path, and the 640 by 480 size shows later whether a record kept its sizes.
    static UtilityCaptureItem record(const QString& path, double createdAt = 800000000) {
        return {QUuid::createUuid(), UtilityMediaKind::screenshot, QDateTime::fromSecsSinceEpoch(978307200 + qint64(createdAt), Qt::UTC),
                QUrl::fromLocalFile(path), 640, 480, std::nullopt, std::nullopt};
    }
};

// The index is chosen by the canonical folder, not by the path given to configure. Through the
// link, fileRoot becomes the real folder, so a store configured with the direct path arrives at
// the same index file and finds the same record.
TEST_F(CaptureHistoryStoreTest, ALinkedAndADirectStorageFolderShareOneIndex) {
    const QString link = work.filePath(QStringLiteral("linked"));
    QDir().mkpath(storage);
    ASSERT_TRUE(QFile::link(storage, link));
    auto store = makeStore();
    store->configure(link, kOwner);
    const UtilityCaptureItem added =
        store->addCapture(UtilityMediaKind::screenshot, QUrl::fromLocalFile(capture(QStringLiteral("Screenshot/a.png"))), 100.9, 50.2, std::nullopt);
    // Fractional sizes are cut, not rounded: 100.9 becomes 100, where rounding would give 101.
    EXPECT_EQ(added.pixelWidth, 100);
    EXPECT_EQ(added.pixelHeight, 50);
    EXPECT_EQ(store->fileRoot(), QFileInfo(storage).canonicalFilePath());

    auto direct = makeStore();
    direct->configure(storage, kOwner);
    ASSERT_EQ(direct->items().size(), 1u);
    EXPECT_EQ(direct->items().front().id, added.id);
    EXPECT_EQ(direct->historyPath(direct->fileRoot()), store->historyPath(store->fileRoot()));
    EXPECT_TRUE(QFileInfo(direct->historyPath(direct->fileRoot())).fileName().startsWith(QStringLiteral("local-")));
    // 6 + 24 + 5 makes 35 characters for the whole name, extension included.
    EXPECT_EQ(QFileInfo(direct->historyPath(direct->fileRoot())).fileName().size(), int(strlen("local-") + 24 + 5));

    // Another folder has its own history, and the first comes back when it is chosen again.
    const QString other = work.filePath(QStringLiteral("Other"));
    direct->configure(other, kOwner);
    EXPECT_TRUE(direct->items().empty());
    direct->configure(storage, kOwner);
    EXPECT_EQ(direct->items().size(), 1u);
}

TEST_F(CaptureHistoryStoreTest, WithoutAnOwnerNothingIsLoadedMadeOrTrashed) {
    const QString file = capture(QStringLiteral("Screenshot/a.png"));
    auto store = makeStore();
    store->configure(storage, kOwner);
    const UtilityCaptureItem added = store->addCapture(UtilityMediaKind::screenshot, QUrl::fromLocalFile(file), 1, 1, {});
    // Word was made by the configure above. Deleting it here lets the check below tell whether a
    // configure without an owner makes folders.
    QDir(storage + QStringLiteral("/Word")).removeRecursively();

    store->configure(storage, std::nullopt);
    EXPECT_TRUE(store->items().empty());
    EXPECT_FALSE(store->loaded());
    // The folder is resolved even without an owner. The test of damaged indexes relies on this to
    // learn an index path before anything is loaded.
    EXPECT_TRUE(store->fileRoot());
    EXPECT_FALSE(QFileInfo::exists(storage + QStringLiteral("/Word")));
    // moveToTrash returns at its owner check without an error. Past that check, a record that is
    // not listed would throw instead.
    runSync(store->moveToTrash(added));
    EXPECT_TRUE(QFileInfo::exists(file));
}

TEST_F(CaptureHistoryStoreTest, ConfigureMakesTheUtilityFoldersAndPublishesTheEmptyListFirst) {
    auto store = makeStore();
    // The spy must be attached before configure, because both signals it counts are sent during
    // that one call.
    QSignalSpy changes(store.get(), &CaptureHistoryStore::itemsChanged);
    // Already in its folder when configure runs, so the final list holds one adopted item although
    // no index exists.
    capture(QStringLiteral("Screenshot/seen.png"));
    store->configure(storage, kOwner);
    for (const char* name : {"Screenshot", "ScreenRecording", "Word", "Excel", "Powerpoint", "MindMap", "Whiteboard", "PDF"}) {
        EXPECT_TRUE(QFileInfo(storage + QLatin1Char('/') + QLatin1String(name)).isDir()) << name;
    }
    ASSERT_EQ(changes.size(), 2);
    EXPECT_EQ(store->items().size(), 1u);
}

TEST_F(CaptureHistoryStoreTest, DamagedIndexesAreSetAsideWithTheirBytesAndTheHistoryStartsEmpty) {
    // Each entry is refused for its own reason: an object in place of the array, a record without
    // pixelWidth, a createdAt that is text, a URL with an unclosed IPv6 bracket, bytes that are
    // not UTF-8, and JSON that breaks off. One bad record condemns the whole index; it is not
    // skipped. The UTF-8 case is an ordinary literal because a raw one would keep \xff as four
    // characters.
    const char* damaged[] = {
        R"({"id":"x"})",
        R"([{"id":"6F9619FF-8B86-D011-B42D-00C04FC964FF","kind":"screenshot","createdAt":1,"url":"file:///a.png","pixelHeight":1}])",
        R"([{"id":"6F9619FF-8B86-D011-B42D-00C04FC964FF","kind":"screenshot","createdAt":"now","url":"file:///a.png","pixelWidth":1,"pixelHeight":1}])",
        R"([{"id":"6F9619FF-8B86-D011-B42D-00C04FC964FF","kind":"screenshot","createdAt":1,"url":"http://[::1","pixelWidth":1,"pixelHeight":1}])",
        "[{\"id\":\"6F9619FF-8B86-D011-B42D-00C04FC964FF\",\"kind\":\"\xff\xfe\"}]",
        "[{",
    };
    for (const char* bytes : damaged) {
        auto store = makeStore();
        // Without an owner this only resolves fileRoot, which historyPath needs. The damaged bytes
        // can then be put in place before the configure that reads them.
        store->configure(storage, std::nullopt);
        const QString index = store->historyPath(store->fileRoot());
        QDir().mkpath(historyFolder());
        testing::writeFile(index, bytes);
        capture(QStringLiteral("Screenshot/kept.png"), "kept");

        store->configure(storage, kOwner);
        ASSERT_TRUE(store->recoveredHistoryPath()) << bytes;
        const QFileInfo aside(*store->recoveredHistoryPath());
        EXPECT_EQ(aside.path(), historyFolder());
        // The copy keeps the index's base name in front, so an index x.json is set aside as
        // x.corrupt-….json in the same folder.
        EXPECT_TRUE(aside.fileName().startsWith(QFileInfo(index).completeBaseName() + QStringLiteral(".corrupt-")));
        EXPECT_TRUE(aside.fileName().endsWith(QStringLiteral(".json")));
        EXPECT_EQ(testing::readFile(aside.filePath()), QByteArray(bytes));
        // The damaged file is moved, not copied. Listing kept.png does not bring the index back
        // either: the adopted item is in memory while no index file exists.
        EXPECT_FALSE(QFileInfo::exists(index));
        EXPECT_EQ(testing::readFile(storage + QStringLiteral("/Screenshot/kept.png")), QByteArray("kept"));
        // Only the capture file found in its folder is listed again.
        ASSERT_EQ(store->items().size(), 1u) << bytes;
        // With the copy deleted and no index in place, the next configure finds nothing to
        // recover, and the next round starts with a clean history folder.
        QFile::remove(aside.filePath());
        // The next configure clears the notice.
        store->configure(storage, kOwner);
        EXPECT_FALSE(store->recoveredHistoryPath());
    }
}

TEST_F(CaptureHistoryStoreTest, AnEmptyArrayOrNoIndexIsAnEmptyHistory) {
    auto store = makeStore();
    store->configure(storage, kOwner);
    EXPECT_TRUE(store->items().empty());
    // loaded separates an empty history from one that was not read: it is true here, but false
    // with the same empty list when there is no owner.
    EXPECT_TRUE(store->loaded());
    QDir().mkpath(historyFolder());
    // An index of no records has to count as readable, since [] is also what remains after the
    // last record is removed. Taking it for damage would raise a recovery notice after an ordinary
    // removal.
    testing::writeFile(store->historyPath(store->fileRoot()), "[]");
    store->configure(storage, kOwner);
    EXPECT_TRUE(store->items().empty());
    EXPECT_FALSE(store->recoveredHistoryPath());
}

TEST_F(CaptureHistoryStoreTest, TheIndexIsCompactWithEscapedSlashesAndNoAbsentKeys) {
    auto store = makeStore();
    store->configure(storage, kOwner);
    // The space in the name matters twice: it must appear as %20 in the URL, and the check below
    // that the index contains no space covers the URL as well.
    const QString file = capture(QStringLiteral("Screenshot/a b.png"));
    const UtilityCaptureItem added = store->addCapture(UtilityMediaKind::screenshot, QUrl::fromLocalFile(file), 10, 20, {});
    const QByteArray bytes = testing::readFile(store->historyPath(store->fileRoot()));
    EXPECT_TRUE(bytes.startsWith("[{"));
    // Ids are written in upper case without braces, while QUuid's own text is lower case, hence
    // the conversion.
    EXPECT_TRUE(bytes.contains("\"id\":\"" + added.id.toString(QUuid::WithoutBraces).toUpper().toLatin1() + '"'));
    // toPercentEncoding leaves / alone, and each one is then written as \/. A path /t/a b.png is
    // therefore expected as file:\/\/\/t\/a%20b.png.
    EXPECT_TRUE(bytes.contains("\"url\":\"file:\\/\\/" + QUrl::toPercentEncoding(file, "/").replace("/", "\\/")));
    // An absent duration leaves out its key altogether; it is not written as null.
    EXPECT_FALSE(bytes.contains("duration"));
    EXPECT_FALSE(bytes.contains(" "));
    // Decoding must give back an equal record, so no field, the creation time included, may lose
    // precision on its way through the index.
    EXPECT_EQ(CaptureHistoryIndex::decode(bytes).front(), added);
}

TEST_F(CaptureHistoryStoreTest, AMissingFileKeepsItsRecordWithoutRevisionOrSizes) {
    const QString file = capture(QStringLiteral("Screenshot/a.png"));
    auto store = makeStore();
    store->configure(storage, kOwner);
    // Given a size, a duration and a revision so that their loss can be seen once the file is
    // gone.
    const UtilityCaptureItem added =
        store->addCapture(UtilityMediaKind::recording, QUrl::fromLocalFile(file), 1920, 1080, 12.5);
    ASSERT_TRUE(added.fileRevision);
    QFile::remove(file);
    store->configure(storage, kOwner);
    ASSERT_EQ(store->items().size(), 1u);
    // The record outlives its file with the same id and creation time. What described the content
    // is dropped: 1920 becomes 0, and the 12.5 second duration and the revision become empty.
    const UtilityCaptureItem& kept = store->items().front();
    EXPECT_EQ(kept.id, added.id);
    EXPECT_FALSE(kept.fileRevision);
    EXPECT_EQ(kept.pixelWidth, 0);
    EXPECT_FALSE(kept.duration);
    EXPECT_EQ(kept.createdAt, added.createdAt);
}

TEST_F(CaptureHistoryStoreTest, AFileChangedOutsideTakesItsChangeTimeAndNewRevisionAndIsSortedByIt) {
    const QString older = capture(QStringLiteral("Screenshot/older.png"));
    const QString newer = capture(QStringLiteral("Screenshot/newer.png"));
    auto store = makeStore();
    store->configure(storage, kOwner);
    store->addCapture(UtilityMediaKind::screenshot, QUrl::fromLocalFile(older), 10, 10, {});
    // The minute between the two captures gives them different creation times, so newer comes
    // first before the edit.
    clock = clock.addSecs(60);
    store->addCapture(UtilityMediaKind::screenshot, QUrl::fromLocalFile(newer), 10, 10, {});
    ASSERT_EQ(store->items().front().url.toLocalFile(), newer);

    testing::writeFile(older, "edited elsewhere");
    // setFileTime needs an open file, and it has to follow the write above, which would otherwise
    // set the modification time to the present. The time is set an hour after newer's record, so
    // the expected order does not depend on the day the test runs.
    QFile edited(older);
    ASSERT_TRUE(edited.open(QIODevice::ReadWrite));
    const QDateTime editedAt = clock.addSecs(3600).toUTC();
    ASSERT_TRUE(edited.setFileTime(editedAt, QFileDevice::FileModificationTime));
    edited.close();

    store->configure(storage, kOwner);
    ASSERT_EQ(store->items().size(), 2u);
    // older moves to the front because its creation time is now the file's modification time. Its
    // size of 10 belonged to the old content and falls to 0, and its revision is the one just read
    // from the file.
    const UtilityCaptureItem& changed = store->items().front();
    EXPECT_EQ(changed.url.toLocalFile(), older);
    EXPECT_EQ(changed.pixelWidth, 0);
    EXPECT_EQ(changed.createdAt, editedAt);
    EXPECT_EQ(changed.fileRevision, OfficeLocalFiles::Metadata::read(older).listingVersion);
}

TEST_F(CaptureHistoryStoreTest, CaptureFilesNoRecordListsAreAdoptedByKindAndExtension) {
    // Two of these are to be listed. Hand.PNG shows that the extension is compared without regard
    // to case. The GIF, the hidden file, the folder named like an image, the text file and the
    // link are passed over; listing the link would show Hand.PNG twice.
    capture(QStringLiteral("Screenshot/Hand.PNG"));
    capture(QStringLiteral("Screenshot/photo.gif"));
    capture(QStringLiteral("Screenshot/.hidden.png"));
    QDir().mkpath(storage + QStringLiteral("/Screenshot/folder.png"));
    capture(QStringLiteral("ScreenRecording/take.mov"));
    capture(QStringLiteral("ScreenRecording/notes.txt"));
    QFile::link(storage + QStringLiteral("/Screenshot/Hand.PNG"), storage + QStringLiteral("/Screenshot/link.png"));
    auto store = makeStore();
    store->configure(storage, kOwner);

    std::map<QString, UtilityMediaKind> found;
    for (const UtilityCaptureItem& item : store->items()) {
        // Nothing is known of an adopted file beyond its folder and its metadata: the kind follows
        // from the folder, the time from the last modification, and size and duration stay unset.
        found[QFileInfo(item.url.toLocalFile()).fileName()] = item.kind;
        EXPECT_EQ(item.pixelWidth, 0);
        EXPECT_FALSE(item.duration);
        EXPECT_EQ(item.createdAt, QFileInfo(item.url.toLocalFile()).lastModified().toUTC());
        EXPECT_TRUE(item.fileRevision);
    }
    EXPECT_EQ(found, (std::map<QString, UtilityMediaKind>{{QStringLiteral("Hand.PNG"), UtilityMediaKind::screenshot},
                                                          {QStringLiteral("take.mov"), UtilityMediaKind::recording}}));
}

TEST_F(CaptureHistoryStoreTest, AddingTheSameFileAgainReplacesItsRecord) {
    const QString file = capture(QStringLiteral("Screenshot/a.png"));
    // A second path to the same storage folder, so the file can be added again under a URL that
    // differs as text.
    const QString link = work.filePath(QStringLiteral("alias"));
    ASSERT_TRUE(QFile::link(storage, link));
    auto store = makeStore();
    store->configure(storage, kOwner);
    const QString other = capture(QStringLiteral("Screenshot/b.png"));
    store->addCapture(UtilityMediaKind::screenshot, QUrl::fromLocalFile(file), 1, 1, {});
    store->addCapture(UtilityMediaKind::screenshot, QUrl::fromLocalFile(other), 1, 1, {});
    const UtilityCaptureItem again = store->addCapture(
        UtilityMediaKind::screenshot, QUrl::fromLocalFile(link + QStringLiteral("/Screenshot/a.png")), 2, 2, {});
    ASSERT_EQ(store->items().size(), 2u);
    // The replacement takes a new place at the front instead of the old one behind b.png. The
    // clock has not moved since the first add, so a later creation time is not what puts it there.
    EXPECT_EQ(store->items().front().id, again.id);
    EXPECT_EQ(store->items().back().url.toLocalFile(), other);
}

TEST_F(CaptureHistoryStoreTest, ACaptureForAnotherFolderOnlyChangesThatFoldersIndex) {
    auto store = makeStore();
    store->configure(storage, kOwner);
    const QString elsewhere = work.filePath(QStringLiteral("Elsewhere"));
    const QString file = elsewhere + QStringLiteral("/Screenshot/x.png");
    QDir().mkpath(QFileInfo(file).path());
    testing::writeFile(file, "x");
    // The last argument names the folder the capture belongs to. The store still shows its own
    // folder, so its list stays empty while the record goes straight to the other folder's index.
    store->addCapture(UtilityMediaKind::screenshot, QUrl::fromLocalFile(file), 1, 1, {}, elsewhere);
    EXPECT_TRUE(store->items().empty());
    // Elsewhere was never configured, so its index path is worked out here from the normalised
    // folder path.
    EXPECT_EQ(CaptureHistoryIndex::decode(testing::readFile(store->historyPath(normalisedFolderPath(elsewhere)))).size(), 1u);
}

TEST_F(CaptureHistoryStoreTest, RemovingARecordNeedsItsIdAndUrl) {
    const QString file = capture(QStringLiteral("Screenshot/a.png"));
    auto store = makeStore();
    store->configure(storage, kOwner);
    const UtilityCaptureItem added = store->addCapture(UtilityMediaKind::screenshot, QUrl::fromLocalFile(file), 1, 1, {});
    const QString index = store->historyPath(store->fileRoot());
    UtilityCaptureItem moved = added;
    // Same id, different URL: removal must leave the list alone, since the record no longer
    // describes the listed file.
    moved.url = QUrl::fromLocalFile(file + QStringLiteral(".moved"));
    store->removeCapture(moved, index);
    EXPECT_EQ(store->items().size(), 1u);
    store->removeCapture(added, index);
    EXPECT_TRUE(store->items().empty());
    // Removing the last record leaves an index holding [] and does not delete the index. The
    // capture file is not touched either; only the record goes.
    EXPECT_EQ(testing::readFile(index), QByteArray("[]"));
    EXPECT_TRUE(QFileInfo::exists(file));
}

// The capture is listed although its index cannot be written, kept in memory for a later write;
// once the index can be written again the record reaches it.
TEST_F(CaptureHistoryStoreTest, AnIndexThatCannotBeWrittenKeepsTheRecordUntilItCanBe) {
    auto store = makeStore();
    store->configure(storage, kOwner);
    const QString index = store->historyPath(store->fileRoot());
    QDir().mkpath(index);  // a folder where the index file belongs
    // addCapture returns the item as usual and does not throw on the failed write. isUnwritten is
    // how a caller learns that this index lags behind the list.
    const UtilityCaptureItem item = store->addCapture(
        UtilityMediaKind::screenshot, QUrl::fromLocalFile(capture(QStringLiteral("Screenshot/a.png"))), 1, 1, {});
    ASSERT_EQ(store->items().size(), 1u);
    EXPECT_EQ(store->items()[0].id, item.id);
    EXPECT_TRUE(store->isUnwritten(index));
    // A failed attempt loses nothing: the record is still waiting when the folder is removed below
    // and the same call succeeds.
    EXPECT_FALSE(store->writeUnwritten()) << "written over a folder";
    EXPECT_TRUE(QFileInfo::exists(storage + QStringLiteral("/Screenshot/a.png")));

    QDir(index).removeRecursively();
    EXPECT_TRUE(store->writeUnwritten());
    EXPECT_FALSE(store->isUnwritten(index));
    auto next = makeStore();
    next->configure(storage, kOwner);
    ASSERT_EQ(next->items().size(), 1u);
    // The id is the real proof. The new store would list a.png even without an index, by adopting
    // it from its folder, but then under another id.
    EXPECT_EQ(next->items()[0].id, item.id);
}

TEST_F(CaptureHistoryStoreTest, UniqueNamesCarryTheTimeAndAUuidPieceOnAClash) {
    auto store = makeStore();
    const QString folder = storage + QStringLiteral("/Screenshot");
    const QString first = store->uniqueCapturePath(folder, QStringLiteral("Screenshot"), QStringLiteral("png"));
    const QString stamp = QLocale::c().toString(clock, QStringLiteral("yyyy-MM-dd_HH-mm-ss-zzz"));
    EXPECT_EQ(first, folder + QStringLiteral("/Screenshot_") + stamp + QStringLiteral(".png"));
    // The name is only proposed; no file is made. It becomes taken when the caller writes to it,
    // as the next line does.
    EXPECT_FALSE(QFileInfo::exists(first));
    testing::writeFile(first, "taken");
    // The clock stands still, so the same stamp comes up again and the file on disk forces the
    // longer form: an underscore and eight upper-case hex digits before the extension.
    const QString second = store->uniqueCapturePath(folder, QStringLiteral("Screenshot"), QStringLiteral("png"));
    EXPECT_TRUE(QFileInfo(second).fileName().contains(QRegularExpression(
        QStringLiteral("^Screenshot_") + QRegularExpression::escape(stamp) + QStringLiteral("_[0-9A-F]{8}\\.png$"))))
        << second.toStdString();

    const QString processing = store->makeProcessingFolder();
    EXPECT_TRUE(QFileInfo(processing).isDir());
    // Each call makes another processing folder, so two jobs do not share one. The recovery
    // folder, by contrast, is a fixed path under root.
    EXPECT_NE(processing, store->makeProcessingFolder());
    EXPECT_EQ(store->makeRecoveryFolder(), root + QStringLiteral("/Recovery"));
}

class CaptureHistoryImportTest : public CaptureHistoryStoreTest {
protected:
    // A legacy index is named by 64 characters and .json; repeating one digit gives each test file
    // a distinct name of that shape. The content uses the current encoding.
    QString legacy(char digit, const std::vector<UtilityCaptureItem>& items) {
        const QString path = historyFolder() + QLatin1Char('/') + QString(64, QLatin1Char(digit)) + QStringLiteral(".json");
        QDir().mkpath(historyFolder());
        testing::writeFile(path, CaptureHistoryIndex::encode(items));
        return path;
    }
    // Holds a JSON array with the names of the legacy files already imported, as the test below
    // reads it.
    QString marker() const { return historyFolder() + QStringLiteral("/.shared-captures-imported"); }
};

TEST_F(CaptureHistoryImportTest, ImportsEachLegacyIndexOnceWithoutDoublingFiles) {
    const QString a = capture(QStringLiteral("Screenshot/a.png"));
    const QString b = capture(QStringLiteral("Screenshot/b.png"));
    const UtilityCaptureItem first = record(a, 100);
    const UtilityCaptureItem second = record(b, 200);
    const QString firstFile = legacy('1', {first, second});
    // A second index that lists a.png again, later and under another id. The file is already in
    // the list, so this record is dropped although it is newer: what remains is b at 200, then a
    // at 100 with the id from the first index.
    legacy('2', {record(a, 300)});
    // Lies in the same folder but lacks the 64 character name, so it must not appear in the
    // marker.
    testing::writeFile(historyFolder() + QStringLiteral("/not-legacy.json"), "[]");

    auto store = makeStore();
    store->configure(storage, kOwner);
    ASSERT_EQ(store->items().size(), 2u);
    EXPECT_EQ(store->items()[0].id, second.id);
    EXPECT_EQ(store->items()[1].id, first.id);
    EXPECT_EQ(store->items()[0].pixelWidth, 640);
    const auto names = json::parse(testing::readFile(marker())).get<std::set<std::string>>();
    // The second file is marked as well although it added nothing, which keeps it from being read
    // again.
    EXPECT_EQ(names, (std::set<std::string>{std::string(64, '1') + ".json", std::string(64, '2') + ".json"}));
    EXPECT_TRUE(QFileInfo::exists(firstFile));

    // Once imported, never again: not even after the index is gone.
    QFile::remove(store->historyPath(store->fileRoot()));
    // The files have to go too. Otherwise they would be adopted from the folder, and the empty
    // list could not show that the import was skipped.
    QDir(storage + QStringLiteral("/Screenshot")).removeRecursively();
    store->configure(storage, kOwner);
    EXPECT_TRUE(store->items().empty());
}

TEST_F(CaptureHistoryImportTest, AnUndecodableLegacyIndexIsRetriedAndAnEmptyMarkerStopsEverything) {
    const QString broken = historyFolder() + QLatin1Char('/') + QString(64, QLatin1Char('a')) + QStringLiteral(".json");
    QDir().mkpath(historyFolder());
    testing::writeFile(broken, "{");
    auto store = makeStore();
    store->configure(storage, kOwner);
    // A file that could not be decoded is not marked as imported, so the next configure tries it
    // again.
    EXPECT_FALSE(QFileInfo::exists(marker()));

    testing::writeFile(broken, CaptureHistoryIndex::encode({record(capture(QStringLiteral("Screenshot/late.png")))}));
    // capture made the file as a side effect of building the record. Without it nothing can be
    // adopted, so the one item below must come from the repaired index; a missing file does not
    // stop the import.
    QFile::remove(storage + QStringLiteral("/Screenshot/late.png"));
    store->configure(storage, kOwner);
    EXPECT_EQ(store->items().size(), 1u);

    QFile::remove(store->historyPath(store->fileRoot()));
    // The empty marker overrides the list of names: the index for b is new and unmarked, yet it is
    // not imported.
    testing::writeFile(marker(), "");
    legacy('b', {record(work.filePath(QStringLiteral("c.png")))});
    store->configure(storage, kOwner);
    EXPECT_TRUE(store->items().empty());
}

class CaptureTrashTest : public CaptureHistoryStoreTest {};

TEST_F(CaptureTrashTest, AnUnchangedCaptureGoesToTheTrashAtTheFirstTry) {
    const QString file = capture(QStringLiteral("Screenshot/Screenshot_1.png"));
    auto store = makeStore();
    store->configure(storage, kOwner);
    const UtilityCaptureItem added = store->addCapture(UtilityMediaKind::screenshot, QUrl::fromLocalFile(file), 1, 1, {});
    runSync(store->moveToTrash(added));
    EXPECT_FALSE(QFileInfo::exists(file));
    EXPECT_TRUE(store->items().empty());
    EXPECT_EQ(testing::readFile(store->historyPath(store->fileRoot())), QByteArray("[]"));

    // trash-list prints the original path of what is in the Trash, so finding the file there shows
    // it was moved, not deleted. The command must be installed where the test runs; it gets 60
    // seconds to finish.
    QProcess list;
    list.start(QStringLiteral("trash-list"), {});
    ASSERT_TRUE(list.waitForFinished(60000));
    EXPECT_TRUE(QString::fromUtf8(list.readAllStandardOutput()).contains(file));
}

TEST_F(CaptureTrashTest, AChangedCaptureIsRefusedRefreshedAndTrashedAtTheNextTry) {
    const QString file = capture(QStringLiteral("Screenshot/a.png"));
    auto store = makeStore();
    store->configure(storage, kOwner);
    const UtilityCaptureItem added = store->addCapture(UtilityMediaKind::screenshot, QUrl::fromLocalFile(file), 8, 8, {});
    // Changes the file behind the store's back: the list and added still hold the old revision
    // when the first try starts.
    testing::writeFile(file, "changed after it was listed");
    try {
        runSync(store->moveToTrash(added));
        FAIL() << "no refusal";
    } catch (const UtilityCaptureError& error) {
        EXPECT_EQ(error.message(), QStringLiteral("Review the refreshed capture before moving it to the Trash."));
    }
    EXPECT_TRUE(QFileInfo::exists(file));
    ASSERT_EQ(store->items().size(), 1u);
    // A copy, not a reference, because the moves below change the store's list.
    const UtilityCaptureItem refreshed = store->items().front();
    EXPECT_EQ(refreshed.fileRevision, OfficeLocalFiles::Metadata::read(file).listingVersion);
    EXPECT_EQ(refreshed.pixelWidth, 0);
    // The stale record is refused before anything is looked at.
    EXPECT_THROW(runSync(store->moveToTrash(added)), UtilityCaptureError);
    // The refreshed item carries the current revision, so it matches both the list and the file,
    // and the move goes through.
    runSync(store->moveToTrash(refreshed));
    EXPECT_FALSE(QFileInfo::exists(file));
}

TEST_F(CaptureTrashTest, AStoredListingVersionMatchesARevisionThatAddsTheContentDigest) {
    const QString file = capture(QStringLiteral("Screenshot/a.png"));
    auto deps = dependencies();
    // Returns the longer form of revision, which adds a digest of the content to the listing
    // version.
    deps.revision = [](const QString& path) {
        OfficeLocalFiles files(QFileInfo(path).path(), QStringLiteral("png"));
        files.setListingVersionSuffices(false);
        return files.revision(path);
    };
    CaptureHistoryStore store(root, deps);
    store.configure(storage, kOwner);
    const UtilityCaptureItem added = store.addCapture(UtilityMediaKind::screenshot, QUrl::fromLocalFile(file), 1, 1, {});
    // Confirms the setup: if the stored revision is V, the one read before trashing is V:sha256:
    // and a digest. The two are not equal as text, so the move below succeeds only if the
    // comparison accepts that ending.
    ASSERT_TRUE(deps.revision(file).startsWith(*added.fileRevision + QStringLiteral(":sha256:")));
    runSync(store.moveToTrash(added));
    EXPECT_FALSE(QFileInfo::exists(file));
}

TEST_F(CaptureTrashTest, ATrashFailureKeepsTheRecordAndTheFile) {
    const QString file = capture(QStringLiteral("Screenshot/a.png"));
    auto deps = dependencies();
    // Fails after the revision has matched, at the last step before the file would leave its
    // folder.
    deps.moveToTrash = [](const QString& path) {
        throw FileError(QStringLiteral("The Trash is full."), path);
    };
    CaptureHistoryStore store(root, deps);
    store.configure(storage, kOwner);
    const UtilityCaptureItem added = store.addCapture(UtilityMediaKind::screenshot, QUrl::fromLocalFile(file), 1, 1, {});
    // The error arrives as the FileError that was thrown, not as a request to review the capture,
    // and it skips the removal of the record.
    EXPECT_THROW(runSync(store.moveToTrash(added)), FileError);
    EXPECT_EQ(store.items().size(), 1u);
    EXPECT_TRUE(QFileInfo::exists(file));
}

}  // namespace
}  // namespace brimvale
