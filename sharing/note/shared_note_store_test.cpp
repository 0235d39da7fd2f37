#include "sharing/note/shared_note_store.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace brimvale {
namespace {

class SharedNoteStoreTest : public ::testing::Test {
protected:
    QString path() const { return dir_.filePath(QStringLiteral("shared-note.json")); }
    void put(const QByteArray& bytes) const {
        QFile file(path());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    QTemporaryDir dir_;
};

TEST_F(SharedNoteStoreTest, SavedVersionsSurviveAReloadAndTheSameTextMakesNoNewVersion) {
    SharedNoteStore store(path(), QStringLiteral("studio"));
    EXPECT_EQ(store.document(), SharedNoteDocument{});
    store.save(QStringLiteral("# Heading\nbody ✓"), 1700000000123);
    store.save(QStringLiteral("# Heading\nbody ✓"), 1700000009999);
    const SharedNoteDocument expected{QStringLiteral("# Heading\nbody ✓"), 1, QStringLiteral("studio"),
                                      1700000000123};
    EXPECT_EQ(store.document(), expected);
    EXPECT_EQ(SharedNoteStore(path(), QStringLiteral("other")).document(), expected);

    store.adopt(SharedNoteDocument{QStringLiteral("theirs"), 4, QStringLiteral("laptop"), 5}, 7);
    EXPECT_EQ(store.document().clock, 7);
    EXPECT_EQ(store.document().author, QStringLiteral("laptop"));
}

TEST_F(SharedNoteStoreTest, TextOverTheLimitIsRefusedAndTheOriginalKept) {
    SharedNoteStore store(path(), QStringLiteral("studio"));
    store.save(QString(SharedNoteStore::kTextLimit, QLatin1Char('x')), 1);
    EXPECT_EQ(store.document().clock, 1);
    try {
        store.save(QString(SharedNoteStore::kTextLimit + 1, QLatin1Char('y')), 2);
        ADD_FAILURE() << "131,073 bytes were saved";
    } catch (const NoteError& error) {
        EXPECT_EQ(error.kind(), NoteError::Kind::tooLarge);
        EXPECT_EQ(error.message(), QStringLiteral("128 KB limit reached. Original text kept."));
    }
    EXPECT_EQ(SharedNoteStore(path(), QStringLiteral("studio")).document().text.size(),
              SharedNoteStore::kTextLimit);
    // A two-byte character counts two bytes.
    EXPECT_THROW(store.save(QString(SharedNoteStore::kTextLimit / 2 + 1, QChar(0x00e9)), 3), NoteError);
}

TEST_F(SharedNoteStoreTest, ADamagedFileIsSetAsideNotDeleted) {
    const QByteArray cases[] = {
        "not json",
        R"({"text":"a","clock":1,"author":"x"})",
        R"({"text":"a","clock":-4,"author":"x","savedAt":0})",
        R"({"text":7,"clock":1,"author":"x","savedAt":0})",
    };
    for (const QByteArray& damaged : cases) {
        QDir(dir_.path()).removeRecursively();
        QDir().mkpath(dir_.path());
        put(damaged);
        SharedNoteStore store(path(), QStringLiteral("studio"));
        EXPECT_EQ(store.document(), SharedNoteDocument{}) << damaged.constData();
        EXPECT_TRUE(store.notice().has_value()) << damaged.constData();
        EXPECT_FALSE(store.error().has_value()) << damaged.constData();
        const QStringList copies =
            QDir(dir_.path())
                .entryList({QStringLiteral("shared-note.corrupt-*.json")}, QDir::Files | QDir::Hidden);
        ASSERT_EQ(copies.size(), 1) << damaged.constData();
        QFile aside(dir_.filePath(copies.front()));
        ASSERT_TRUE(aside.open(QIODevice::ReadOnly)) << damaged.constData();
        EXPECT_EQ(aside.readAll(), damaged);
        store.save(QStringLiteral("fresh"), 1);
        EXPECT_EQ(SharedNoteStore(path(), QStringLiteral("studio")).document().text, QStringLiteral("fresh"));
    }
}

}  // namespace
}  // namespace brimvale
