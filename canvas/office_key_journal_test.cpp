#include "canvas/office_key_journal.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace brimvale {
namespace {

using nlohmann::json;
using Key = OfficeKeyJournal::Key;

Key text(const char* typed) { return {Key::Kind::text, typed}; }
Key named(const char* name) { return {Key::Kind::named, name}; }
const Key kShift{Key::Kind::none, {}};

json texts(std::initializer_list<const char*> typed) {
    json keys = json::array();
    for (const char* one : typed) {
        keys.push_back({{"text", one}});
    }
    return keys;
}

class OfficeKeyJournalTest : public ::testing::Test {
protected:
    void SetUp() override { QDir().mkpath(folder); }
    QString path(const QString& id) const { return QDir(folder).filePath(OfficeKeyJournal::fileName(id)); }
    void putDraft(const QString& id) const {
        QFile draft(QDir(folder).filePath(id + QStringLiteral(".json")));
        ASSERT_TRUE(draft.open(QIODevice::WriteOnly));
        draft.write("{}");
    }

    QTemporaryDir home;
    QString folder = home.path() + QStringLiteral("/drafts");
};

// The keys a draft does not hold are typed again after it, in their order, whether they came
// before its landing (its message was on its way) or after it; those it holds never are, and a
// later draft takes its own keys out.
TEST_F(OfficeKeyJournalTest, KeepsTheKeysBeyondTheDraftThatLandedLast) {
    OfficeKeyJournal journal(folder);
    journal.key(text("x"));  // before the page counts: never replayed
    journal.begin();
    for (const char* typed : {"a", "b", "c"}) {
        journal.key(text(typed));
    }
    journal.landed(QStringLiteral("d1"), 2);  // made after "b", landed after "c"
    journal.key(kShift);
    journal.key(text("D"));
    journal.key(named("Backspace"));
    EXPECT_EQ(journal.replay(QStringLiteral("d1"), 2),
              json::parse(R"([{"text":"c"},{"text":"D"},{"key":"Backspace"}])"));
    journal.landed(QStringLiteral("d1"), 5);
    journal.key(text("e"));
    EXPECT_EQ(journal.replay(QStringLiteral("d1"), 5), json::parse(R"([{"key":"Backspace"},{"text":"e"}])"));
    // A draft read with another count than the journal's landing (written since without it) gets
    // none, nor does another draft.
    EXPECT_EQ(journal.replay(QStringLiteral("d1"), 2), json::array());
    EXPECT_EQ(journal.replay(QStringLiteral("d1"), std::nullopt), json::array());
    EXPECT_EQ(journal.replay(QStringLiteral("d2"), 5), json::array());
    // A draft that does not say what it holds: nothing is replayed after it, nor kept for it.
    journal.landed(QStringLiteral("d1"), std::nullopt);
    journal.key(text("f"));
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("d1"))));
    journal.landed(QStringLiteral("d1"), 7);
    EXPECT_EQ(journal.replay(QStringLiteral("d1"), 7), texts({"f"}));
}

// A click (or any key that cannot be typed again) ends what is replayed after a draft that could
// not have seen it; one before the keys a draft holds is behind it.
TEST_F(OfficeKeyJournalTest, AClickEndsTheReplayUnlessTheDraftHoldsWhatCameAfterIt) {
    OfficeKeyJournal journal(folder);
    journal.begin();
    journal.key(text("a"));
    journal.landed(QStringLiteral("d1"), 1);
    journal.key(text("b"));
    journal.stop();
    journal.key(text("c"));
    EXPECT_EQ(journal.replay(QStringLiteral("d1"), 1), texts({"b"}));
    journal.landed(QStringLiteral("d1"), 3);
    journal.key(text("d"));
    journal.key(OfficeKeyJournal::fromKeyPress(Qt::Key_B, Qt::ControlModifier, QStringLiteral("\x02")));
    journal.key(text("e"));
    EXPECT_EQ(journal.replay(QStringLiteral("d1"), 3), texts({"d"}));
}

// What a kill leaves: a last line cut short ends the replay there; a journal of another draft or
// damaged gives nothing; a page loading again counts from one, and its keys never follow a draft of
// the page before.
TEST_F(OfficeKeyJournalTest, ReadsOnlyWhatTheKillLeftWhole) {
    putDraft(QStringLiteral("d1"));
    {
        OfficeKeyJournal journal(folder);
        journal.begin();
        journal.landed(QStringLiteral("d1"), 0);
        journal.key(text("a"));
        journal.key(text("b"));
    }
    QFile file(path(QStringLiteral("d1")));
    ASSERT_TRUE(file.open(QIODevice::Append));
    file.write(R"({"n":3,"te)");
    file.close();
    OfficeKeyJournal next(folder);
    EXPECT_EQ(next.replay(QStringLiteral("d1"), 0), texts({"a", "b"}));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write("not a journal\n{\"n\":1,\"text\":\"a\"}\n");
    file.close();
    EXPECT_EQ(next.replay(QStringLiteral("d1"), 0), json::array());
    // A header whose values are of another kind names no landing (and is no reason to stop).
    for (const char* header : {R"({"format":"brimvale.officeKeys","draft":3,"held":0})",
                               R"({"format":7,"draft":"d1","held":0})",
                               R"({"format":"brimvale.officeKeys","draft":"d1","held":"0"})", R"([1,2])"}) {
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(QByteArray(header) + "\n{\"n\":1,\"text\":\"a\"}\n");
        file.close();
        EXPECT_EQ(next.replay(QStringLiteral("d1"), 0), json::array()) << header;
    }

    OfficeKeyJournal journal(folder);
    journal.begin();
    journal.key(text("a"));
    journal.landed(QStringLiteral("d1"), 1);
    journal.key(text("b"));
    journal.begin();  // the page loaded again
    journal.key(text("c"));
    journal.key(text("d"));
    EXPECT_EQ(journal.replay(QStringLiteral("d1"), 1), texts({"b"}));
    journal.landed(QStringLiteral("d1"), 1);
    EXPECT_EQ(journal.replay(QStringLiteral("d1"), 1), texts({"d"}));
}

// Typing on without a draft landing keeps at most kMostKeys keys: the replay stops at the last
// one kept, and the next draft's landing takes the journal up again from there.
TEST_F(OfficeKeyJournalTest, IsBoundedUntilTheNextDraft) {
    OfficeKeyJournal journal(folder);
    journal.begin();
    journal.landed(QStringLiteral("d1"), 0);
    for (std::size_t n = 0; n < OfficeKeyJournal::kMostKeys + 10; ++n) {
        journal.key(text("a"));
    }
    EXPECT_EQ(journal.replay(QStringLiteral("d1"), 0).size(), OfficeKeyJournal::kMostKeys);
    EXPECT_LT(QFileInfo(path(QStringLiteral("d1"))).size(), qint64{64} * 1024 * 2);
    journal.landed(QStringLiteral("d1"), OfficeKeyJournal::kMostKeys + 10);
    journal.key(text("b"));
    EXPECT_EQ(journal.replay(QStringLiteral("d1"), OfficeKeyJournal::kMostKeys + 10), texts({"b"}));
}

// A journal goes with its draft, and a start clears those whose draft went.
TEST_F(OfficeKeyJournalTest, GoesWithItsDraft) {
    putDraft(QStringLiteral("kept"));
    OfficeKeyJournal journal(folder);
    journal.begin();
    journal.landed(QStringLiteral("kept"), 0);
    journal.landed(QStringLiteral("gone"), 0);
    journal.landed(QStringLiteral("dropped"), 0);
    journal.forget(QStringLiteral("dropped"));
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("dropped"))));
    ASSERT_TRUE(QFile::exists(path(QStringLiteral("gone"))));
    OfficeKeyJournal next(folder);
    next.begin();
    EXPECT_TRUE(QFile::exists(path(QStringLiteral("kept"))));
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("gone"))));
}

// Each key press as the window hands it on: what types again, what changes nothing, what ends it.
// After a save whose draft went, the first key beyond it that changes the text keeps a draft
// (the callback) with the journal beside it; keys before the save, arrows alone, a click first,
// another document or another draft landing keep none.
TEST_F(OfficeKeyJournalTest, KeysAfterASaveKeepADraftOnceOneChangesTheText) {
    enum class Then { nothing, leave, land };
    struct Case {
        const char* what;
        std::vector<Key> keys;  // after "a" and "b", the save holding both
        Then then;
        json replayed;  // null: no draft kept
    };
    const Key click{Key::Kind::stop, {}};
    const Case cases[] = {
        {"a word", {text("c"), text("d")}, Then::nothing, texts({"c", "d"})},
        {"Return, then a word",
         {named("Enter"), text("c")},
         Then::nothing,
         json::parse(R"([{"key":"Enter"},{"text":"c"}])")},
        {"arrows, then a word",
         {kShift, named("ArrowLeft"), text("c")},
         Then::nothing,
         json::parse(R"([{"key":"ArrowLeft"},{"text":"c"}])")},
        {"arrows alone", {named("ArrowLeft"), named("ArrowRight")}, Then::nothing, nullptr},
        {"a click first", {click, text("c")}, Then::nothing, nullptr},
        {"another document shown first", {}, Then::leave, nullptr},
        {"the page's own draft landed first", {}, Then::land, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QDir(folder).removeRecursively();
        QDir().mkpath(folder);
        OfficeKeyJournal journal(folder);
        journal.begin();
        journal.key(text("a"));
        journal.key(text("b"));
        journal.landed(QStringLiteral("d1"), 2);
        journal.forget(QStringLiteral("d1"));
        int kept = 0;
        journal.savedOver(QStringLiteral("d1"), 2, [&] {
            ++kept;
            putDraft(QStringLiteral("d1"));
            return true;
        });
        if (c.then == Then::leave) {
            journal.leftSaved();
        } else if (c.then == Then::land) {
            journal.landed(QStringLiteral("d2"), 2);
        }
        for (const Key& key : c.keys) {
            if (key.kind == Key::Kind::stop) {
                journal.stop();
            } else {
                journal.key(key);
            }
        }
        if (c.then != Then::nothing) {
            journal.key(text("c"));
        }
        EXPECT_EQ(kept, c.replayed.is_null() ? 0 : 1);
        if (!c.replayed.is_null()) {
            EXPECT_EQ(journal.replay(QStringLiteral("d1"), 2), c.replayed);
        } else {
            EXPECT_FALSE(QFile::exists(path(QStringLiteral("d1"))));
        }
    }
}

TEST(OfficeKeyJournalKeys, TellsWhatEachKeyDoesWhenTypedAgain) {
    using Kind = Key::Kind;
    const struct {
        int key;
        Qt::KeyboardModifiers modifiers;
        QString text;
        Kind kind;
        std::string value;
    } cases[] = {
        {Qt::Key_A, Qt::NoModifier, QStringLiteral("a"), Kind::text, "a"},
        {Qt::Key_A, Qt::ShiftModifier, QStringLiteral("A"), Kind::text, "A"},
        {Qt::Key_Eacute, Qt::NoModifier, QStringLiteral("é"), Kind::text, "é"},
        {Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "), Kind::text, " "},
        {Qt::Key_Shift, Qt::ShiftModifier, QString(), Kind::none, ""},
        {Qt::Key_Control, Qt::ControlModifier, QString(), Kind::none, ""},
        {Qt::Key_S, Qt::ControlModifier, QStringLiteral("\x13"), Kind::none, ""},
        {Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"), Kind::named, "Enter"},
        {Qt::Key_Enter, Qt::KeypadModifier, QStringLiteral("\r"), Kind::named, "Enter"},
        {Qt::Key_Backspace, Qt::NoModifier, QStringLiteral("\b"), Kind::named, "Backspace"},
        {Qt::Key_Delete, Qt::NoModifier, QStringLiteral("\x7f"), Kind::named, "Delete"},
        {Qt::Key_Left, Qt::NoModifier, QString(), Kind::named, "ArrowLeft"},
        {Qt::Key_Right, Qt::KeypadModifier, QString(), Kind::named, "ArrowRight"},
        // Selections, lines as laid out, the keyboard moving on, commands: not typed again.
        {Qt::Key_Left, Qt::ShiftModifier, QString(), Kind::stop, ""},
        {Qt::Key_Up, Qt::NoModifier, QString(), Kind::stop, ""},
        {Qt::Key_Home, Qt::NoModifier, QString(), Kind::stop, ""},
        {Qt::Key_Tab, Qt::NoModifier, QStringLiteral("\t"), Kind::stop, ""},
        {Qt::Key_Escape, Qt::NoModifier, QStringLiteral("\x1b"), Kind::stop, ""},
        {Qt::Key_Return, Qt::ShiftModifier, QStringLiteral("\r"), Kind::stop, ""},
        {Qt::Key_V, Qt::ControlModifier, QStringLiteral("\x16"), Kind::stop, ""},
        {Qt::Key_Z, Qt::ControlModifier, QStringLiteral("\x1a"), Kind::stop, ""},
        {Qt::Key_A, Qt::AltModifier, QStringLiteral("a"), Kind::stop, ""},
    };
    for (const auto& one : cases) {
        SCOPED_TRACE(one.text.toStdString() + " " + std::to_string(one.key));
        const Key key = OfficeKeyJournal::fromKeyPress(one.key, one.modifiers, one.text);
        EXPECT_EQ(key.kind, one.kind);
        EXPECT_EQ(key.value, one.value);
    }
}

}  // namespace
}  // namespace brimvale
