/*
 * Runs drafts through a real folder: an edit is stored over its base file, read back whole,
 * spoiled in several ways and finally cleaned up. KeptDraft does the storing for the tests that
 * read, in the order the code needs: the draft first, since making it yields the part names the
 * base file must hold. The cleanup test works on file names alone. The edits are measured against
 * a shared base whose document part has 19 bytes.
 */
#include "canvas/office_draft_files.h"

#include "notes/officefiles/canvas_store_error.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace brimvale {
namespace {

using nlohmann::json;

// The styles part is edited by no test; it is there to show that an untouched part stays out of
// the base file.
const OfficeDraftBase kBase{QStringLiteral("/library/Letter.docx"), QStringLiteral("sha256:1"),
                            {{"word/document.xml", "<p>Dear reader,</p>"}, {"word/styles.xml", "<styles/>"}}};

json keyEdit(qint64 at, qint64 remove, qint64 base, const QByteArray& bytes) {
    return {{"at", at}, {"remove", remove}, {"base", base}, {"base64", bytes.toBase64().toStdString()}};
}

// The file is closed, and so flushed, when `file` goes out of scope, so a caller can read it right
// after. A failed open ends this function but not the test calling it.
void putFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// The part must be present and a string: on a const json, [] does not add a missing key.
QByteArray draftPart(const json& draft, const char* name) {
    return QByteArray::fromBase64(QByteArray::fromStdString(draft["parts"][name].get<std::string>()));
}

// A key's draft as the page's store keeps it: its base file once, the draft of the key beside it.
struct KeptDraft {
    // Declared first because `folder` is built from its path; the directory and all in it go when
    // the KeptDraft does.
    QTemporaryDir home;
    struct Folder {
        QString folder;
        QString path() const { return folder; }
    } folder{home.path() + QStringLiteral("/drafts")};
    QString baseName = draftBaseName(QStringLiteral("d1"), kBase.version);
    json draft;

    explicit KeptDraft(const json& edits) {
        QDir().mkpath(folder.path());
        std::set<std::string> over;
        // Fills `over`, which the base file is written from next; the other way round the base
        // would hold no parts.
        draft = draftOverBase(json{{"format", "brimvale.officeDraft"}, {"title", "Letter.docx"}}, kBase, edits,
                              baseName, over);
        writeDraftBase(folder.path(), baseName, kBase, over);
        putFile(QDir(folder.path()).filePath(QStringLiteral("d1.json")), QByteArray::fromStdString(draft.dump()));
    }
};

TEST(OfficeDraftFiles, AKeysDraftHoldsTheKeyAndIsReadWithItsPartsWhole) {
    // Place 14 is 3 bytes of "<p>" and 11 of "Dear reader", so the words go in before the comma.
    // The second part is not in the base and comes whole, so both ways of keeping a part are met
    // in one draft.
    KeptDraft kept(json{{"word/document.xml", keyEdit(14, 0, 19, " and friends")}, {"word/other.xml", {{"base64", "PGEvPg=="}}}});
    // On disk the draft holds the key and the part sent whole, not the part the key went into.
    EXPECT_FALSE(kept.draft["parts"].contains("word/document.xml"));
    EXPECT_EQ(draftPart(kept.draft, "word/other.xml"), "<a/>");
    EXPECT_EQ(kept.draft["baseFile"], kept.baseName.toStdString());
    EXPECT_FALSE(QByteArray::fromStdString(kept.draft.dump()).contains(QByteArray("Dear reader").toBase64()));
    // Only the part the key went into is in the base.
    QFile base(QDir(kept.folder.path()).filePath(kept.baseName));
    ASSERT_TRUE(base.open(QIODevice::ReadOnly));
    const json held = json::parse(base.readAll().toStdString());
    EXPECT_TRUE(held["parts"].contains("word/document.xml"));
    EXPECT_FALSE(held["parts"].contains("word/styles.xml"));

    const json whole = wholeDraft(kept.folder.path(), kept.draft);
    EXPECT_EQ(draftPart(whole, "word/document.xml"), "<p>Dear reader and friends,</p>");
    EXPECT_EQ(draftPart(whole, "word/other.xml"), "<a/>");
    // Once the edits are in the parts, leaving them or the base's name would let a second reading
    // apply them again.
    EXPECT_FALSE(whole.contains("edits"));
    EXPECT_FALSE(whole.contains("baseFile"));
    EXPECT_EQ(whole["title"], "Letter.docx");
}

TEST(OfficeDraftFiles, AnEditThatDoesNotFitTheFilesPartIsRefused) {
    std::set<std::string> over;
    // The first edit's place, 17, lies inside the part, so just its stated length of 18 against 19
    // is at fault. The next two reach 20, one by its place and one by what it removes.
    for (const json& refused : {keyEdit(17, 0, 18, "x"), keyEdit(20, 0, 19, "x"), keyEdit(10, 10, 19, "x"),
                                json{{"word/missing.xml", keyEdit(0, 0, 0, "x")}}}) {
        // The bare edits are put under the document part's name; the last entry already names its
        // own part.
        const json edits = refused.contains("word/missing.xml") ? refused : json{{"word/document.xml", refused}};
        EXPECT_THROW(draftOverBase(json::object(), kBase, edits, QStringLiteral("d1.x.draft-base"), over),
                     CanvasStoreError)
            << edits.dump();
    }
}

// A draft whose base cannot be had is read without parts (the page says it cannot be read),
// never as the file without the edits, nor from a file outside its folder.
TEST(OfficeDraftFiles, ADraftWhoseBaseIsGoneOrDoesNotFitLosesItsParts) {
    const struct {
        const char* what;
        std::function<void(KeptDraft&)> spoil;
    } cases[] = {
        {"base gone", [](KeptDraft& kept) { QFile::remove(QDir(kept.folder.path()).filePath(kept.baseName)); }},
        {"base of another size",
         [](KeptDraft& kept) {
             // This base is well formed and names the right part, but the part decodes to 7 bytes
             // where the edit says 19, so the length check is what refuses it.
             putFile(QDir(kept.folder.path()).filePath(kept.baseName),
                       R"({"format":"brimvale.officeDraftBase","parts":{"word/document.xml":"PHA+PC9wPg=="}})");
         }},
        {"base named outside the folder",
         [](KeptDraft& kept) {
             const QString base = QDir(kept.folder.path()).filePath(kept.baseName);
             // The base is moved, not deleted, so a readable file does stand at the path the draft
             // then names; the slash in the name is what has to stop it.
             QFile::rename(base, kept.home.path() + QLatin1Char('/') + kept.baseName);
             kept.draft["baseFile"] = ("../" + kept.baseName).toStdString();
         }},
        {"edit beyond the base", [](KeptDraft& kept) { kept.draft["edits"]["word/document.xml"]["at"] = 40; }},
    };
    for (const auto& [what, spoil] : cases) {
        SCOPED_TRACE(what);
        // Made anew for each case, so one case's damage does not reach the next.
        KeptDraft kept(json{{"word/document.xml", keyEdit(14, 0, 19, " and friends")}});
        spoil(kept);
        // Reads the draft held in memory, which is why a case can spoil it without writing d1.json
        // again.
        const json read = wholeDraft(kept.folder.path(), kept.draft);
        EXPECT_FALSE(read.contains("parts"));
        EXPECT_EQ(read["title"], "Letter.docx");
    }
}

TEST(OfficeDraftFiles, BasesGoWithTheirDraftOrOnceANewerOneIsNamed) {
    QTemporaryDir folder;
    const QDir drafts(folder.path());
    const QString older = draftBaseName(QStringLiteral("d1"), QStringLiteral("sha256:1"));
    const QString newer = draftBaseName(QStringLiteral("d1"), QStringLiteral("sha256:2"));
    const QString other = draftBaseName(QStringLiteral("d2"), QStringLiteral("sha256:1"));
    const QString orphan = draftBaseName(QStringLiteral("d3"), QStringLiteral("sha256:1"));
    // The contents don't matter, as removal goes by names; d3 gets no .json, which makes its base
    // an orphan.
    for (const QString& name : {older, newer, other, orphan, QStringLiteral("d1.json"), QStringLiteral("d2.json")}) {
        putFile(drafts.filePath(name), "{}");
    }
    // With an id given, other drafts' bases are not looked into, so the orphan of d3 outlives this
    // call.
    removeDraftBases(folder.path(), QStringLiteral("d1"), newer);
    EXPECT_FALSE(drafts.exists(older));
    EXPECT_TRUE(drafts.exists(newer));
    EXPECT_TRUE(drafts.exists(other));
    // With no draft named: the bases whose draft is gone.
    removeDraftBases(folder.path(), QString());
    EXPECT_FALSE(drafts.exists(orphan));
    // Kept this time because d1.json exists, not because it is named as the one to keep.
    EXPECT_TRUE(drafts.exists(newer));
    EXPECT_TRUE(drafts.exists(other));
    EXPECT_TRUE(drafts.exists(QStringLiteral("d1.json")));
}

}  // namespace
}  // namespace brimvale
