/*
 * Runs importLegacyLibrary against temporary folders laid out like a real installation and checks
 * the files that result: the copies in the store, the markers and the lock. The fixture gives the
 * legacy tree, the store and the cache a folder each, and putLegacyFile writes the documents
 * before a run. Several tests run the import twice, since what a repeated run leaves alone matters
 * as much as what the first one copies.
 */
#include "canvas/canvas_document_store.h"

#include "platform/crypto/sha256.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace brimvale {
namespace {

// Both names have the 24 lowercase hex digits the import asks for.
const QString kAccountA = QStringLiteral("0123456789abcdef01234567");
const QString kAccountB = QStringLiteral("fedcba9876543210fedcba98");
// The two boards differ in title and elements, so a test can tell from the content which account a
// copy came from.
const QByteArray kBoardA = R"({"format":"brimvale.whiteboard","elements":[],"title":"A"})";
const QByteArray kBoardB = R"({"format":"brimvale.whiteboard","elements":[1],"title":"B"})";

// ASSERT_TRUE in a helper leaves only the helper; a test goes on after a failed write, though it
// is reported as failed.
void putLegacyFile(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

// A missing file reads as empty, so comparing with a board's bytes also checks that the file is
// there.
QByteArray legacyBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class CanvasLegacyImportTest : public ::testing::Test {
protected:
    // The import puts its markers beside this folder, so it has to lie one level down for
    // imports() to be inside home_ too.
    QString legacyRoot() const { return home_.filePath(QStringLiteral("Brimvale/Utilities")); }
    QString legacyDocument(const QString& account, const QString& id) const {
        return legacyRoot() + QStringLiteral("/Whiteboards/") + account + QLatin1Char('/') + id + QStringLiteral(".json");
    }
    QString imports() const { return home_.filePath(QStringLiteral("Brimvale/CanvasLibraryImports/whiteboard")); }
    CanvasDocumentStore store() { return CanvasDocumentStore(root_.path(), CanvasToolKind::whiteboard, cache_.path()); }
    // These are file names with their .json ending, sorted because folder order is not fixed.
    QStringList storedIds() {
        QStringList ids = QDir(root_.filePath(QStringLiteral("Whiteboard"))).entryList({QStringLiteral("*.json")}, QDir::Files);
        ids.sort();
        return ids;
    }

    QTemporaryDir home_;
    QTemporaryDir root_;
    QTemporaryDir cache_;
};

// The import returns before it makes the marker folder or the lock when the kind has no legacy
// folder.
TEST_F(CanvasLegacyImportTest, WithoutALegacyFolderNothingIsMade) {
    auto documents = store();
    documents.importLegacyLibrary(legacyRoot(), CanvasToolKind::whiteboard);
    EXPECT_FALSE(QFileInfo::exists(home_.filePath(QStringLiteral("Brimvale/CanvasLibraryImports"))));
}

TEST_F(CanvasLegacyImportTest, CopiesOnceFromAccountFoldersOnly) {
    putLegacyFile(legacyDocument(kAccountA, QStringLiteral("plan")), kBoardA);
    putLegacyFile(legacyDocument(kAccountA, QStringLiteral("plan.meta")), R"({"title":"Side"})");
    putLegacyFile(legacyDocument(kAccountA, QStringLiteral("my.metadata")), R"({"title":"Card","dark":true})");
    // Without a format field the store refuses this one, which exercises the path where an import
    // fails.
    putLegacyFile(legacyDocument(kAccountA, QStringLiteral("bad")), R"({"elements":[]})");
    // In turn: uppercase digits, 23 digits and 25 digits, each just outside the account name's
    // form.
    const char* ignored[] = {"0123456789ABCDEF01234567", "0123456789abcdef0123456", "0123456789abcdef012345678"};
    for (const char* name : ignored) {
        putLegacyFile(legacyDocument(QString::fromLatin1(name), QStringLiteral("other")), kBoardB);
    }
    putLegacyFile(legacyDocument(kAccountB, QStringLiteral("skipped")), kBoardB);
    // This file in an account folder makes the import pass over the whole account.
    putLegacyFile(legacyRoot() + QStringLiteral("/Whiteboards/") + kAccountB + QStringLiteral("/.shared-library-imported"), {});
    const QString linked = QStringLiteral("aaaaaaaaaaaaaaaaaaaaaaaa");
    QFile::link(legacyRoot() + QStringLiteral("/Whiteboards/") + kAccountA,
                legacyRoot() + QStringLiteral("/Whiteboards/") + linked);

    auto documents = store();
    documents.importLegacyLibrary(legacyRoot(), CanvasToolKind::whiteboard);
    EXPECT_EQ(storedIds(), QStringList{QStringLiteral("plan.json")});
    EXPECT_EQ(legacyBytes(root_.filePath(QStringLiteral("Whiteboard/plan.json"))), kBoardA);
    EXPECT_TRUE(QFileInfo::exists(imports() + QLatin1Char('/') + kAccountA + QStringLiteral("/plan")));
    // A sidecar's id is no document id; a metadata file is marked but not copied.
    EXPECT_FALSE(QFileInfo::exists(imports() + QLatin1Char('/') + kAccountA + QStringLiteral("/plan.meta")));
    EXPECT_TRUE(QFileInfo::exists(imports() + QLatin1Char('/') + kAccountA + QStringLiteral("/my.metadata")));
    // A document the store's format refuses stays unmarked, to be tried again.
    EXPECT_FALSE(QFileInfo::exists(imports() + QLatin1Char('/') + kAccountA + QStringLiteral("/bad")));
    // Qt keeps the group's permissions in 0x0070 and the others' in 0x0007, so zero means that
    // only the owner has access to the lock file.
    EXPECT_EQ((QFileInfo(imports() + QStringLiteral("/.lock")).permissions() & 0x0077).toInt(), 0);
    // The legacy files are left as they were.
    EXPECT_EQ(legacyBytes(legacyDocument(kAccountA, QStringLiteral("plan"))), kBoardA);

    // A second run copies nothing, even into a store that lost the copy.
    QFile::remove(root_.filePath(QStringLiteral("Whiteboard/plan.json")));
    documents.importLegacyLibrary(legacyRoot(), CanvasToolKind::whiteboard);
    // The marker alone decides here: the copy is gone from the store, yet the document is not
    // imported again.
    EXPECT_TRUE(storedIds().isEmpty());
}

TEST_F(CanvasLegacyImportTest, TheSameIdFromTwoAccountsGetsARepeatableNewId) {
    putLegacyFile(legacyDocument(kAccountA, QStringLiteral("notes")), kBoardA);
    putLegacyFile(legacyDocument(kAccountB, QStringLiteral("notes")), kBoardB);
    auto documents = store();
    documents.importLegacyLibrary(legacyRoot(), CanvasToolKind::whiteboard);
    ASSERT_EQ(storedIds().size(), 2);
    // Whichever account came first kept the id; the other's id comes from its folder name.
    const QByteArray first = legacyBytes(root_.filePath(QStringLiteral("Whiteboard/notes.json")));
    // The import takes accounts in the file system's order, so the test works out from the stored
    // bytes which one came second.
    const QString second = first == kBoardA ? kAccountB : kAccountA;
    // Computed here independently of the import, so a change to the seed or the length of the id
    // fails this test. Such a change would make later runs copy documents again.
    const QString derived = QString::fromLatin1(
        Sha256::hash((second + QStringLiteral(":notes:1")).toUtf8()).left(16).toHex());
    const QByteArray copy = legacyBytes(root_.filePath(QStringLiteral("Whiteboard/") + derived + QStringLiteral(".json")));
    const nlohmann::json parsed = nlohmann::json::parse(copy.toStdString());
    EXPECT_EQ(parsed["id"], derived.toStdString());
    EXPECT_EQ(parsed["title"], second == kAccountA ? "A" : "B");

    // Without markers a new run recognises both copies and writes nothing new.
    QDir(imports() + QLatin1Char('/') + kAccountA).removeRecursively();
    QDir(imports() + QLatin1Char('/') + kAccountB).removeRecursively();
    documents.importLegacyLibrary(legacyRoot(), CanvasToolKind::whiteboard);
    // One copy matches byte for byte under its old id and the other under its derived id, whose
    // text must therefore be rebuilt identically.
    EXPECT_EQ(storedIds().size(), 2);
}

// The store holds the document before any import, as after a run that stopped between the copy and
// its marker.
TEST_F(CanvasLegacyImportTest, AnIdenticalStoreDocumentIsMarkedWithoutACopy) {
    putLegacyFile(legacyDocument(kAccountA, QStringLiteral("same")), kBoardA);
    putLegacyFile(root_.filePath(QStringLiteral("Whiteboard/same.json")), kBoardA);
    auto documents = store();
    documents.importLegacyLibrary(legacyRoot(), CanvasToolKind::whiteboard);
    EXPECT_EQ(storedIds(), QStringList{QStringLiteral("same.json")});
    EXPECT_TRUE(QFileInfo::exists(imports() + QLatin1Char('/') + kAccountA + QStringLiteral("/same")));
}

// A separate process holds the lock, as a second running instance would.
TEST_F(CanvasLegacyImportTest, ALockHeldByAnotherProcessIsHonoured) {
    putLegacyFile(legacyDocument(kAccountA, QStringLiteral("plan")), kBoardA);
    QDir().mkpath(imports());
    // flock(1) holds the lock until its shell's input closes.
    QProcess holder;
    holder.start(QStringLiteral("flock"), {imports() + QStringLiteral("/.lock"), QStringLiteral("sh"), QStringLiteral("-c"),
                                           QStringLiteral("echo held; cat >/dev/null")});
    ASSERT_TRUE(holder.waitForStarted());
    ASSERT_TRUE(holder.waitForReadyRead(30'000));
    // The shell prints this only once flock has the lock; starting the import earlier would be a
    // race.
    ASSERT_EQ(holder.readLine().trimmed(), "held");

    auto documents = store();
    documents.importLegacyLibrary(legacyRoot(), CanvasToolKind::whiteboard);
    EXPECT_TRUE(storedIds().isEmpty());
    // The import gave up before it reached any account, so not even the marker folder was made.
    EXPECT_FALSE(QFileInfo::exists(imports() + QLatin1Char('/') + kAccountA));

    // End of input ends cat, then the shell, then flock, and the lock goes with them. The same
    // import now does its work, so the run that was turned away left nothing behind that blocks
    // it.
    holder.closeWriteChannel();
    ASSERT_TRUE(holder.waitForFinished(30'000));
    documents.importLegacyLibrary(legacyRoot(), CanvasToolKind::whiteboard);
    EXPECT_EQ(storedIds(), QStringList{QStringLiteral("plan.json")});
}

}  // namespace
}  // namespace brimvale
