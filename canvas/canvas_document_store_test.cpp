/*
 * Runs the document store against real files: a test saves through the store, changes the same
 * files behind its back, then checks what the next listing, read, write or removal makes of them.
 * Stores made by the fixture share one storage root and one cache root, so two of them stand for
 * two programs at work on the same folder. Versions tie the steps together: a write returns a
 * content version, a listing wraps it in a longer file version, and a read demands that longer
 * form. Refusals are compared by their kind, taken from the thrown error.
 */
#include "canvas/canvas_document_store.h"

#include "core/data_folder.h"
#include "notes/officefiles/canvas_store_error.h"
#include "testing/support/temporary_home.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

#include <unistd.h>

namespace brimvale {
namespace {

using Kind = CanvasStoreError::Kind;

// The title inside the document is "Plan", while tests save cards with titles such as "Cached" or
// "Sketch", so a listed title tells which of the two sources it came from. The format and the
// elements array are what make it acceptable as a whiteboard.
const QString kBoard = QStringLiteral(R"({"format":"brimvale.whiteboard","elements":[{"type":"rect"}],"title":"Plan"})");

// A file that cannot be opened gives empty bytes, the same as an empty file. Where the difference
// matters, check that the file exists as well.
QByteArray fileBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Writes past the store, as another program would: no version is checked and the metadata card
// stays as it was. The parent folders are made because a store creates nothing until it saves. An
// existing file is truncated in place, so it keeps its inode and the store has to notice the
// change by size, times or content.
void putFile(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

// No value means the operation went through. Only CanvasStoreError is turned into a value;
// CanvasFileExistsError is a different type and passes through, so a test expecting it must catch
// it itself.
std::optional<Kind> failureOf(const std::function<void()>& operation) {
    try {
        operation();
    } catch (const CanvasStoreError& error) {
        return error.kind();
    }
    return std::nullopt;
}

// GoogleTest builds a new fixture for each test, so tests never see each other's files. Cases
// looped over inside one test do share the folders, and have to use separate ids or clear up
// between rounds.
class CanvasDocumentStoreTest : public ::testing::Test {
protected:
    // Each call gives a store with an empty memory over the same two folders. What it knows of
    // earlier saves can come only from disk.
    CanvasDocumentStore store(CanvasToolKind kind = CanvasToolKind::whiteboard) {
        return CanvasDocumentStore(root_.path(), kind, cache_.path());
    }
    // Holds for the default kind only: "b" gives "<root>/Whiteboard/b.json". Tests of other kinds
    // start from directory() instead.
    QString boardPath(const QString& id) const { return root_.filePath(QStringLiteral("Whiteboard/") + id + ".json"); }

    QTemporaryDir root_;
    QTemporaryDir cache_;
};

TEST(CanvasCardCache, LivesInTheApplicationsCacheFolderAndTakesTheOldCards) {
    testing::TemporaryHome home;
    const QString legacy = dataFolder() + QStringLiteral("/com.brimvale.brimvale/CanvasCards");
    ASSERT_TRUE(QDir().mkpath(legacy));
    QFile card(legacy + QStringLiteral("/kept.card"));
    ASSERT_TRUE(card.open(QIODevice::WriteOnly));
    card.close();
    // Asking for the folder is also what moves the old cards, so the legacy card has to be on disk
    // before this call.
    const QString folder = CanvasDocumentStore::defaultCardCache();
    EXPECT_EQ(folder, cacheFolder() + QStringLiteral("/CanvasCards"));
    EXPECT_TRUE(QFileInfo::exists(folder + QStringLiteral("/kept.card"))) << "the old cards moved";
    // The parent of the old folder goes too, not just the CanvasCards folder that was moved.
    EXPECT_FALSE(QFileInfo::exists(dataFolder() + QStringLiteral("/com.brimvale.brimvale"))) << "nothing is left behind";
    const QString notes = home.path() + QStringLiteral("/notes");
    // This store is given no cache root, so it falls back to the default one. Its own cache lies
    // below that folder, hence the comparison by prefix.
    EXPECT_TRUE(CanvasDocumentStore::unformatted(notes).cacheDirectory().startsWith(folder));
}

TEST_F(CanvasDocumentStoreTest, FoldersFollowTheKind) {
    EXPECT_EQ(store(CanvasToolKind::mindMap).directory(), root_.filePath(QStringLiteral("MindMap")));
    // Office tools keep drafts, so their store sits in a hidden subfolder and not in the tool's
    // folder itself.
    EXPECT_EQ(store(CanvasToolKind::powerPoint).directory(), root_.filePath(QStringLiteral("Powerpoint/.brimvale-drafts")));
    // The tool name is matched by exact case: "powerpoint" is known and "PowerPoint" is not,
    // although the folder on disk is spelled "Powerpoint".
    EXPECT_EQ(canvasToolKind(QStringLiteral("powerpoint")), CanvasToolKind::powerPoint);
    EXPECT_EQ(canvasToolKind(QStringLiteral("PowerPoint")), std::nullopt);
}

TEST_F(CanvasDocumentStoreTest, AMissingFolderListsEmptyAndIsNotMade) {
    auto documents = store();
    EXPECT_TRUE(documents.list().empty());
    // Listing must stay free of side effects, or merely looking at a tool would leave an empty
    // folder in the user's storage.
    EXPECT_FALSE(QFileInfo::exists(documents.directory()));
}

TEST_F(CanvasDocumentStoreTest, WritesReadsAndListsWithCachedMetadata) {
    auto documents = store();
    // "extra" is not among the keys the store keeps; it is there to be dropped, while the other
    // three come back in the listing.
    const CanvasDocumentStore::Metadata meta = {
        {"title", "Sketch"}, {"thumbnail", "data:image/png;base64,AAAA"}, {"dark", true}, {"extra", 1}};
    const QString version = documents.write(QStringLiteral("board-1"), kBoard, meta, std::nullopt);
    EXPECT_TRUE(version.startsWith(QLatin1String("sha256:")));
    // The text is stored byte for byte, not parsed and written out anew.
    EXPECT_EQ(fileBytes(boardPath(QStringLiteral("board-1"))), kBoard.toUtf8());

    const auto listed = documents.list();
    ASSERT_EQ(listed.size(), 1U);
    const auto& entry = listed.front();
    EXPECT_EQ(entry["id"], "board-1");
    // The card's title wins over the "Plan" inside the document, because the card belongs to the
    // content now on disk.
    EXPECT_EQ(entry["title"], "Sketch");
    EXPECT_EQ(entry["thumbnail"], "data:image/png;base64,AAAA");
    EXPECT_EQ(entry["dark"], true);
    EXPECT_FALSE(entry.contains("extra"));
    const QString fileVersion = QString::fromStdString(entry["fileVersion"].get<std::string>());
    EXPECT_TRUE(fileVersion.startsWith(QLatin1String("stat:")));
    EXPECT_TRUE(fileVersion.endsWith(QLatin1Char(':') + version));

    const auto read = documents.read(QStringLiteral("board-1"), fileVersion);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->at(QStringLiteral("document")), kBoard);
    EXPECT_EQ(read->at(QStringLiteral("version")), fileVersion);
    EXPECT_EQ(documents.read(QStringLiteral("absent"), std::nullopt), std::nullopt);

    // A second list, from the revisions, says the same.
    EXPECT_EQ(documents.list(), listed);
}

TEST_F(CanvasDocumentStoreTest, AListingSeesWhatChangedSinceTheLastOne) {
    // Each change is made by someone else after two listings, so the store lists from memory.
    struct Case {
        const char* name;
        std::function<void(CanvasDocumentStore& documents, CanvasDocumentStore& other)> change;
        std::optional<std::string> title;  // none: the document is left out
    };
    // Differs from the saved board in content, so the card of the last save no longer fits and the
    // title must come from the document.
    const QString changedBoard =
        QStringLiteral(R"({"format":"brimvale.whiteboard","elements":[],"title":"Theirs"})");
    // The expected title names the source that should win: "Cached", "Renamed" and "Edited" come
    // from a card, "Theirs" and "Plan" from the document itself.
    const std::vector<Case> cases = {
        {"nothing", [](CanvasDocumentStore&, CanvasDocumentStore&) {}, "Cached"},
        {"another store saves new metadata",
         [&](CanvasDocumentStore&, CanvasDocumentStore& other) {
             // The second store needs the current version before it may save over the document. It
             // writes the same content again, so the content version stays equal and the new title
             // can be seen only through the card.
             const auto listed = other.list();
             const QString version = QString::fromStdString(listed.at(0)["fileVersion"].get<std::string>());
             other.write(QStringLiteral("doc"), kBoard, {{"title", "Renamed"}}, version);
         },
         "Renamed"},
        {"another program rewrites the document",
         [&](CanvasDocumentStore&, CanvasDocumentStore&) {
             putFile(boardPath(QStringLiteral("doc")), changedBoard.toUtf8());
         },
         "Theirs"},
        {"another program rewrites the card",
         [&](CanvasDocumentStore& documents, CanvasDocumentStore&) {
             // A card is named by the digest of the document's id, not by the id itself.
             const QString card = documents.cacheDirectory() + QLatin1Char('/') +
                                  CanvasDocumentStore::digest(QStringLiteral("doc")) +
                                  QStringLiteral(".json");
             QByteArray bytes = fileBytes(card);
             // Both words have six letters, so the card keeps its size and the edit has to be
             // noticed by the file's times. The content version recorded in the card is untouched,
             // so it still fits the document and its title is used.
             bytes.replace("Cached", "Edited");
             putFile(card, bytes);
         },
         "Edited"},
        {"the card is gone",
         [&](CanvasDocumentStore& documents, CanvasDocumentStore&) {
             // With no card to lay over it, the entry falls back to the title in the document,
             // "Plan".
             QFile::remove(documents.cacheDirectory() + QLatin1Char('/') +
                           CanvasDocumentStore::digest(QStringLiteral("doc")) + QStringLiteral(".json"));
         },
         "Plan"},
        {"the document is gone",
         [&](CanvasDocumentStore&, CanvasDocumentStore&) { QFile::remove(boardPath(QStringLiteral("doc"))); },
         std::nullopt},
        {"the document is a link now",
         [&](CanvasDocumentStore&, CanvasDocumentStore&) {
             // The target stays a good document, yet a symbolic link is not listed. The moved file
             // ends in ".moved", so it is not taken for a document either.
             const QString path = boardPath(QStringLiteral("doc"));
             QFile::rename(path, path + QStringLiteral(".moved"));
             QFile::link(path + QStringLiteral(".moved"), path);
         },
         std::nullopt},
    };
    for (const Case& c : cases) {
        // Each case saves "doc" without a version, which is refused while a document of that name
        // exists, and a card left from the case before could supply the wrong title.
        QDir(root_.path()).removeRecursively();
        QDir(cache_.path()).removeRecursively();
        auto documents = store();
        auto other = store();
        documents.write(QStringLiteral("doc"), kBoard, {{"title", "Cached"}}, std::nullopt);
        // The first listing fills the store's memory and the second can answer from it; the change
        // then has to break through that memory.
        documents.list();
        ASSERT_EQ(documents.list().size(), 1U) << c.name;
        c.change(documents, other);
        const auto listed = documents.list();
        if (!c.title) {
            EXPECT_TRUE(listed.empty()) << c.name;
            continue;
        }
        ASSERT_EQ(listed.size(), 1U) << c.name;
        EXPECT_EQ(listed[0]["title"], *c.title) << c.name;
        // The version it gives is the one a read checks against.
        const auto read = documents.read(QStringLiteral("doc"),
                                         QString::fromStdString(listed[0]["fileVersion"].get<std::string>()));
        EXPECT_TRUE(read.has_value()) << c.name;
    }
}

// The copy of a damaged document is named by the document's id, which the user never saw: its
// title goes along where one can still be read. From the card of its last save (even when the
// file no longer has it), or from what is left of the file; none from garbage.
TEST_F(CanvasDocumentStoreTest, ADamagedDocumentIsSetAsideWithTheTitleItWentBy) {
    struct Case {
        const char* name;
        std::optional<QString> savedTitle;  // saved through the store with this title first
        QByteArray damaged;
        QString title;
    };
    const QString id = QStringLiteral("5f0c9a1e2b7d4c3f8e6a1b2c3d4e5f60");
    // The second case has a readable "Other" in its damaged bytes, yet the saved title is
    // expected: the card is asked before the remains of the file. In the third, the escapes are
    // part of the JSON and must be decoded, giving Budget "Q3" 中. A title cut off in the middle is
    // not used at all.
    const Case cases[] = {
        {"saved, then garbage", QStringLiteral("Garden plan"), QByteArray(300, '\0'), QStringLiteral("Garden plan")},
        {"saved, then cut short", QStringLiteral("Garden plan"),
         R"({"format":"brimvale.whiteboard","title":"Other","elements":[{"ty)", QStringLiteral("Garden plan")},
        {"cut short after its title", std::nullopt,
         R"({"format":"brimvale.whiteboard","title":"Budget \"Q3\" \u4e2d","elements":[{"ty)",
         QStringLiteral("Budget \"Q3\" 中")},
        {"cut inside its title", std::nullopt, R"({"format":"brimvale.whiteboard","title":"Bud)", QString()},
        {"garbage", std::nullopt, QByteArray(300, '\xff'), QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // All cases use one id, so a new store is needed to keep a title remembered from the
        // previous case out of this one.
        auto documents = store();
        if (c.savedTitle) {
            documents.write(id, kBoard, {{"title", c.savedTitle->toStdString()}}, std::nullopt);
            ASSERT_EQ(documents.list().size(), 1u);
        }
        putFile(boardPath(id), c.damaged);
        // Listing is what finds the damage and moves the file, so the copies can be asked for only
        // afterwards.
        EXPECT_TRUE(documents.list().empty());
        const std::vector<CanvasDocumentStore::SetAside> copies = documents.takeSetAside();
        ASSERT_EQ(copies.size(), 1u);
        EXPECT_EQ(copies[0].title.toStdString(), c.title.toStdString());
        EXPECT_EQ(fileBytes(copies[0].copy), c.damaged);
        // Removes the card of this case, which would otherwise give its title to a later case that
        // saved none. The document's file needs no clearing, since it has been moved aside and its
        // name is free.
        ASSERT_TRUE(QDir(cache_.path()).removeRecursively());
    }
}

// A document cut short or filled with garbage is not dropped from sight: it is set aside whole, the
// store names the copy once, the other documents list as before, and a new document may take its
// id. Listings never take the copy for a document.
TEST_F(CanvasDocumentStoreTest, ADamagedDocumentIsSetAsideAndNamed) {
    auto documents = store();
    documents.write(QStringLiteral("kept"), kBoard, CanvasDocumentStore::Metadata::object(), std::nullopt);
    // Thirty bytes end just before the closing quote of the format's value, so the text is cut
    // inside a string and cannot be parsed.
    const QByteArray cut = kBoard.toUtf8().left(30);
    // The last entry is valid JSON with the right format but no elements array. A document that
    // parses but is not one of the store's kind is set aside just as garbage is.
    const QByteArray damaged[] = {cut, QByteArray(512, '\0'),
                                  QByteArray(R"({"format":"brimvale.whiteboard"})")};
    for (const QByteArray& bytes : damaged) {
        putFile(boardPath(QStringLiteral("lost")), bytes);
        const auto listed = documents.list();
        ASSERT_EQ(listed.size(), 1u) << bytes.toHex().constData();
        EXPECT_EQ(listed[0]["id"], "kept");
        const std::vector<CanvasDocumentStore::SetAside> copies = documents.takeSetAside();
        ASSERT_EQ(copies.size(), 1u);
        EXPECT_TRUE(QFileInfo(copies[0].copy).fileName().startsWith(QStringLiteral("lost.corrupt-")));
        EXPECT_EQ(fileBytes(copies[0].copy), bytes) << "the copy keeps every byte";
        // The damaged file is moved, not copied, which frees its id for the next round and for the
        // save below.
        EXPECT_FALSE(QFileInfo::exists(boardPath(QStringLiteral("lost"))));
        EXPECT_EQ(documents.list().size(), 1u) << "the copy is not listed";
        // Taking the copies empties the store's list, so each one is reported a single time.
        EXPECT_TRUE(documents.takeSetAside().empty()) << "and said once";
    }
    documents.write(QStringLiteral("lost"), kBoard, CanvasDocumentStore::Metadata::object(), std::nullopt);
    EXPECT_EQ(documents.list().size(), 2u);
    // Three rounds damaged the same id. The UUID in each copy's name keeps a later copy from
    // replacing an earlier one.
    EXPECT_EQ(QDir(root_.filePath(QStringLiteral("Whiteboard")))
                  .entryList({QStringLiteral("lost.corrupt-*")})
                  .size(),
              3);
}

TEST_F(CanvasDocumentStoreTest, IdsAreChecked) {
    auto documents = store();
    // With ".json" added, 250 letters make a file name of 255 bytes, the usual limit on Linux, and
    // 251 would exceed it. "plan.META" is refused because names ending in ".meta" are kept for
    // metadata files, whatever their case.
    const std::pair<QString, bool> cases[] = {
        {QStringLiteral("plan"), true},
        {QString(250, QLatin1Char('a')), true},
        {QString(251, QLatin1Char('a')), false},
        {QString(), false},
        {QStringLiteral("../x"), false},
        {QStringLiteral("a/b"), false},
        {QStringLiteral("a\\b"), false},
        {QStringLiteral(".x"), false},
        {QStringLiteral("a:b"), false},
        {QStringLiteral("a\tb"), false},
        {QStringLiteral("a\x01"), false},
        {QStringLiteral("plan.META"), false},
    };
    for (const auto& [id, accepted] : cases) {
        const auto failure = failureOf([&] { documents.write(id, kBoard, {}, std::nullopt); });
        EXPECT_EQ(failure, accepted ? std::nullopt : std::optional<Kind>(Kind::invalidRequest)) << id.toStdString();
    }
    // From the Whiteboard folder, "../x" would land in the storage root as "x.json"; the refusal
    // must come before anything is written.
    EXPECT_FALSE(QFileInfo::exists(root_.filePath(QStringLiteral("x.json"))));
}

TEST_F(CanvasDocumentStoreTest, DocumentsMustHaveTheirKindsFormat) {
    struct Case {
        CanvasToolKind kind;
        const char* document;
        bool accepted;
    };
    // A mind map that names its format may carry further top-level keys such as "any". Without a
    // format it is accepted only if its keys are the known ones, so "any" at the top or "colour"
    // in a node refuses it. A Word draft just has to be a JSON object.
    const Case cases[] = {
        {CanvasToolKind::whiteboard, R"({"format":"brimvale.whiteboard","elements":[]})", true},
        {CanvasToolKind::whiteboard, R"({"elements":[]})", false},
        {CanvasToolKind::whiteboard, R"({"format":"brimvale.whiteboard","elements":{}})", false},
        {CanvasToolKind::whiteboard, "not json", false},
        {CanvasToolKind::whiteboard, "[1]", false},
        {CanvasToolKind::mindMap, R"({"format":"brimvale.mindmap","root":{"text":"a","children":[{"text":"b"}]},"any":1})", true},
        {CanvasToolKind::mindMap, R"({"root":{"text":"a","children":[{"text":"b","collapsed":true}]},"title":"t"})", true},
        {CanvasToolKind::mindMap, R"({"root":{"text":"a"},"any":1})", false},
        {CanvasToolKind::mindMap, R"({"root":{"text":"a","children":[{"text":"b","colour":1}]}})", false},
        {CanvasToolKind::mindMap, R"({"format":"brimvale.mindmap","root":{"text":"a","children":[{"text":2}]}})", false},
        {CanvasToolKind::mindMap, R"({"format":"brimvale.mindmap","root":{"text":"a","children":[1]}})", false},
        {CanvasToolKind::mindMap, R"({"format":"other","root":{"text":"a"}})", false},
        {CanvasToolKind::word, R"({"anything":[1,2]})", true},
        {CanvasToolKind::word, R"("text")", false},
    };
    int number = 0;
    for (const Case& c : cases) {
        auto documents = store(c.kind);
        // The counter gives each case its own id, so a save without a version cannot fail because
        // an earlier case took the name.
        const auto failure = failureOf(
            [&] { documents.write(QStringLiteral("d%1").arg(number++), QString::fromUtf8(c.document), {}, std::nullopt); });
        EXPECT_EQ(failure, c.accepted ? std::nullopt : std::optional<Kind>(Kind::invalidRequest)) << c.document;
    }
    // A deep tree is walked without recursion.
    std::string deep = R"({"format":"brimvale.mindmap","root":)";
    // Each round opens an object and an array, so 5000 nodes make 10000 nested levels. The second
    // loop closes them in the same number.
    for (int i = 0; i < 5000; ++i) {
        deep += R"({"text":"n","children":[)";
    }
    deep += R"({"text":"leaf"})";
    for (int i = 0; i < 5000; ++i) {
        deep += "]}";
    }
    deep += "}";
    EXPECT_NO_THROW(CanvasDocumentStore::checkDocument(QByteArray::fromStdString(deep), CanvasToolKind::mindMap));
}

TEST_F(CanvasDocumentStoreTest, VersionsGuardEveryChange) {
    auto documents = store();
    const QString version = documents.write(QStringLiteral("b"), kBoard, {}, std::nullopt);
    // Only the full file version reads; the content version alone does not.
    EXPECT_EQ(failureOf([&] { documents.read(QStringLiteral("b"), version); }), Kind::changed);
    // Writing again without a version never replaces the document.
    const QByteArray before = fileBytes(boardPath(QStringLiteral("b")));
    EXPECT_THROW(documents.write(QStringLiteral("b"), kBoard, {}, std::nullopt), CanvasFileExistsError);
    EXPECT_EQ(fileBytes(boardPath(QStringLiteral("b"))), before);

    // Another program changes the file: a save with the old version is refused, the file kept.
    const QByteArray theirs =
        R"({"format":"brimvale.whiteboard","elements":[{"type":"ellipse"}],"title":"Theirs"})";
    putFile(boardPath(QStringLiteral("b")), theirs);
    // The error is caught by hand because the message shown to the user is checked, not just the
    // kind. Reaching the line after the write means their content was lost.
    try {
        documents.write(QStringLiteral("b"), kBoard, {}, version);
        ADD_FAILURE() << "overwritten";
    } catch (const Error& error) {
        EXPECT_EQ(error.message(), QStringLiteral("The file changed on disk. Reopen it or export a copy."));
    }
    EXPECT_EQ(fileBytes(boardPath(QStringLiteral("b"))), theirs);
    // The same stale version that stops a save also stops a removal.
    EXPECT_EQ(failureOf([&] { documents.remove(QStringLiteral("b"), version, [](const QString&) {}); }), Kind::changed);
    EXPECT_TRUE(QFileInfo::exists(boardPath(QStringLiteral("b"))));
}

TEST_F(CanvasDocumentStoreTest, DeleteTakesTheContentVersionAndClearsTheCache) {
    auto documents = store();
    const QString version = documents.write(QStringLiteral("b"), kBoard, {{"title", "x"}}, std::nullopt);
    // Confirms that the save made the cache folder, so that its absence after the removal means
    // something.
    ASSERT_TRUE(QDir(documents.cacheDirectory()).exists());
    QStringList removed;
    // The store hands over the path and leaves the deleting to the callback. Recording the path
    // shows that it is called once, for the document and not for its card.
    documents.remove(QStringLiteral("b"), version, [&removed](const QString& path) {
        removed.append(path);
        QFile::remove(path);
    });
    EXPECT_EQ(removed, QStringList{boardPath(QStringLiteral("b"))});
    EXPECT_FALSE(QDir(documents.cacheDirectory()).exists());
    // A version stands for a document the page has seen, so a missing file counts as a change.
    // Without a version, removing what is not there is no error.
    EXPECT_EQ(failureOf([&] { documents.remove(QStringLiteral("b"), version, [](const QString&) {}); }), Kind::changed);
    EXPECT_NO_THROW(documents.remove(QStringLiteral("b"), std::nullopt, [](const QString&) {}));
}

TEST_F(CanvasDocumentStoreTest, ReadDropsAByteOrderMarkAndRefusesBrokenText) {
    auto documents = store(CanvasToolKind::word);
    // The bytes are put on disk directly because write() takes a QString, which cannot carry a raw
    // byte order mark or invalid UTF-8 as such.
    putFile(documents.directory() + QStringLiteral("/bom.json"), "\xEF\xBB\xBF{\"a\":1}");
    EXPECT_EQ(documents.read(QStringLiteral("bom"), std::nullopt)->at(QStringLiteral("document")),
              QStringLiteral("{\"a\":1}"));
    // The byte 0xFF never occurs in UTF-8. The document is refused, not read with a replacement
    // character that a later save would make permanent.
    putFile(documents.directory() + QStringLiteral("/broken.json"), "{\"a\":\"\xff\"}");
    EXPECT_EQ(failureOf([&] { documents.read(QStringLiteral("broken"), std::nullopt); }), Kind::invalidRequest);
}

TEST_F(CanvasDocumentStoreTest, HugeDocumentsAreRefusedUnread) {
    auto documents = store();
    const QString path = boardPath(QStringLiteral("huge"));
    putFile(path, "{");
    // Growing the file this way leaves a hole, so a file one byte over the limit takes hardly any
    // disk space. Its content is not valid JSON either, so the answer "too large" shows that the
    // size is checked first.
    ASSERT_EQ(::truncate(QFile::encodeName(path).constData(), CanvasDocumentStore::kMaxDocumentBytes + 1), 0);
    EXPECT_EQ(failureOf([&] { documents.read(QStringLiteral("huge"), std::nullopt); }), Kind::tooLarge);
    EXPECT_TRUE(documents.list().empty());
    // Unlike a damaged document, one that is too large is left out of the listing but stays where
    // it is, at full size.
    EXPECT_EQ(QFileInfo(path).size(), CanvasDocumentStore::kMaxDocumentBytes + 1);
}

TEST_F(CanvasDocumentStoreTest, ThumbnailsOutsideTheirLimitsAreDropped) {
    // Neither value is usable: GIF is not an accepted image type and the title is a number. Each
    // is dropped without an error, leaving an empty object.
    const CanvasDocumentStore::Metadata gif = {{"thumbnail", "data:image/gif;base64,AAAA"}, {"title", 5}};
    EXPECT_EQ(CanvasDocumentStore::sanitize(gif), CanvasDocumentStore::Metadata::object());
    // The prefix adds 22 characters to a payload that already fills the limit, so the whole string
    // is over it.
    const std::string big = "data:image/png;base64," + std::string(CanvasDocumentStore::kMaxThumbnailBytes, 'A');
    EXPECT_FALSE(CanvasDocumentStore::sanitize({{"thumbnail", big}}).contains("thumbnail"));
    const std::string longTitle(300, 'x');
    // A long title is cut, here from 300 characters to 200, while an oversized thumbnail is
    // dropped whole, since part of an image is of no use.
    EXPECT_EQ(CanvasDocumentStore::sanitize({{"title", longTitle}})["title"], std::string(200, 'x'));
}

TEST_F(CanvasDocumentStoreTest, MetadataFilesAndStaleCacheEntries) {
    auto documents = store(CanvasToolKind::word);
    // Three ways to tell metadata from documents: "plan.meta" is skipped by its name,
    // "my.metadata" because it holds nothing but metadata keys, and "other.metadata" is listed
    // because "body" makes it a document.
    putFile(documents.directory() + QStringLiteral("/plan.meta.json"), R"({"title":"meta"})");
    putFile(documents.directory() + QStringLiteral("/my.metadata.json"), R"({"title":"only meta keys"})");
    putFile(documents.directory() + QStringLiteral("/other.metadata.json"), R"({"title":"doc","body":1})");
    putFile(documents.directory() + QStringLiteral("/link.json"), "{}");
    QFile::remove(documents.directory() + QStringLiteral("/link.json"));
    // The link points to a document that is listed under its own name; the link itself must not
    // appear as a second one.
    QFile::link(documents.directory() + QStringLiteral("/other.metadata.json"), documents.directory() + QStringLiteral("/link.json"));
    const QString version =
        documents.write(QStringLiteral("doc"), QStringLiteral(R"({"title":"Mine","theme":"dark","modified":"then"})"),
                        {{"title", "Cached"}, {"dark", false}}, std::nullopt);
    auto listed = documents.list();
    QStringList ids;
    for (const auto& entry : listed) {
        ids.append(QString::fromStdString(entry["id"].get<std::string>()));
    }
    // The listing follows the folder's order, which is not fixed, so the ids are sorted before
    // comparing.
    ids.sort();
    EXPECT_EQ(ids, (QStringList{QStringLiteral("doc"), QStringLiteral("other.metadata")}));

    // Another program rewrites the document: the cache entry no longer matches and is ignored.
    putFile(documents.directory() + QStringLiteral("/doc.json"), R"({"title":"Theirs","theme":"dark"})");
    // The card said "Cached" and not dark. Once the content differs, title and theme must both
    // come from the document, where "theme":"dark" becomes a true "dark" flag. The new text has no
    // "modified", so the listing supplies a UTC time ending in "Z".
    for (const auto& entry : documents.list()) {
        if (entry["id"] == "doc") {
            EXPECT_EQ(entry["title"], "Theirs");
            EXPECT_EQ(entry["dark"], true);
            EXPECT_TRUE(QString::fromStdString(entry["modified"].get<std::string>()).endsWith(QLatin1Char('Z')));
        }
    }
    Q_UNUSED(version);
}

}  // namespace
}  // namespace brimvale
