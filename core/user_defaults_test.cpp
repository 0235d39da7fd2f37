/*
 * Exercises the settings store on real INI files in a temporary folder, and its shared instance
 * inside a temporary home. Most tests set values through one instance, then run the same
 * expectations on that instance and on a second one opened on a copy of its file. The first still
 * holds typed values in memory while the second parses text, so the two loops cover both paths
 * through the getters. Copying works without a flush because a change is synced before its setter
 * returns. Other tests damage the file between two instances, move the config folder, or write
 * from several threads.
 */
#include "core/user_defaults.h"

#include "core/data_folder.h"
#include "testing/support/temporary_home.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <memory>
#include <thread>
#include <vector>

#include <sys/stat.h>

namespace brimvale {
namespace {

// The folder belongs to one test and is deleted with the fixture, after the instances local to the
// test body are gone.
class UserDefaultsTest : public ::testing::Test {
protected:
    // Only joins the name to the folder; the file appears when a UserDefaults first writes it.
    QString file(const QString& name) const { return dir_.filePath(name); }

    // QSettings shares a parsed file between the instances of one process, so a copy of the file
    // is the way to see what a later run of the program reads from disk.
    std::unique_ptr<UserDefaults> reopened(const UserDefaults& defaults) {
        // The counter gives each copy a new name: QFile::copy refuses to overwrite, and a path
        // used before could be answered from QSettings' shared parse instead of from disk.
        const QString copy = file(QStringLiteral("copy-%1.conf").arg(++copies_));
        EXPECT_TRUE(QFile::copy(defaults.fileName(), copy));
        return std::make_unique<UserDefaults>(copy);
    }

    QTemporaryDir dir_;

private:
    int copies_ = 0;
};

TEST_F(UserDefaultsTest, KeysRoundTripExactlyAsSpelled) {
    // "a", "a/b", "/a", "a//b" and "a/" would collide or be folded if "/" were taken as a group
    // separator. "a/b" is stored as "a%2Fb", so the literal key "a%2Fb" must become "a%252Fb" to
    // stay apart from it.
    const QStringList keys = {
        QStringLiteral("app.language"),
        QStringLiteral("NSWindow Frame main"),
        QStringLiteral("a/b"),
        QStringLiteral("/a"),
        QStringLiteral("a//b"),
        QStringLiteral("a/"),
        QStringLiteral("a"),
        QStringLiteral("a%2Fb"),
        QStringLiteral("a\\b"),
        QStringLiteral("General"),
        QStringLiteral("General/x"),
        QStringLiteral("Case"),
        QStringLiteral("case"),
        QStringLiteral("x=y;z#w"),
        QStringLiteral("[section]"),
        QStringLiteral("\u00fc\u2713"),
        QStringLiteral("tab\tkey"),
        QStringLiteral("\"quoted\""),
    };
    UserDefaults defaults(file(QStringLiteral("Brimvale.conf")));
    for (const QString& key : keys) {
        defaults.setString(key, QStringLiteral("value of ") + key);
    }
    const auto fromDisk = reopened(defaults);
    for (const UserDefaults* reader : {&defaults, fromDisk.get()}) {
        for (const QString& key : keys) {
            EXPECT_EQ(reader->stringValue(key), QStringLiteral("value of ") + key) << key.toStdString();
        }
    }
    QFile conf(defaults.fileName());
    ASSERT_TRUE(conf.open(QIODevice::ReadOnly));
    // Looks at the raw file, since a round trip alone would also pass if dots were escaped on
    // disk. The leading line break pins the key to the start of its line.
    EXPECT_TRUE(conf.readAll().contains("\napp.language=value of app.language\n"));
}

TEST_F(UserDefaultsTest, EveryTypeRoundTripsThroughTheFile) {
    // Texts that INI syntax could change: a comma splits a list, outer spaces are trimmed unless
    // quoted, and a leading "@" marks a typed value. Each must come back as plain text.
    const QStringList strings = {
        QString(),
        QStringLiteral("a, b"),
        QStringLiteral("  spaces around  "),
        QStringLiteral("@ByteArray(not bytes)"),
        QStringLiteral("line\nbreak \"quoted\" ;#"),
        QStringLiteral("true"),
        QStringLiteral("caf\u00e9 \U0001F600"),
    };
    // The empty list comes back from disk as an invalid value and a one-element list as a plain
    // string, so these rows reach the special branches of stringListValue().
    const std::vector<QStringList> lists = {
        {},
        {QString()},
        {QStringLiteral("one")},
        {QStringLiteral("a,b"), QStringLiteral("c")},
        {QStringLiteral("x"), QString(), QStringLiteral("@y")},
    };
    // The length 15 takes in the literal's closing zero byte, so the value has a zero at both ends
    // and would be cut short by code that stops at the first one.
    const QByteArray bytes("\0\xff\n@ByteArray(", 15);
    const double doubles[] = {0.1, 1.0 / 3, 1e300, -2.5e-300, 0.0};

    UserDefaults defaults(file(QStringLiteral("types.conf")));
    defaults.setBool(QStringLiteral("bool.true"), true);
    defaults.setBool(QStringLiteral("bool.false"), false);
    // Neither a 32-bit integer nor a double can hold the whole int64 range exactly, so the two
    // limits show that the number stays 64-bit all the way.
    defaults.setInteger(QStringLiteral("int.min"), std::numeric_limits<std::int64_t>::min());
    defaults.setInteger(QStringLiteral("int.max"), std::numeric_limits<std::int64_t>::max());
    for (int i = 0; i < std::ssize(doubles); ++i) {
        defaults.setDouble(QStringLiteral("double.%1").arg(i), doubles[i]);
    }
    for (int i = 0; i < strings.size(); ++i) {
        defaults.setString(QStringLiteral("string.%1").arg(i), strings[i]);
    }
    for (int i = 0; i < std::ssize(lists); ++i) {
        defaults.setStringList(QStringLiteral("list.%1").arg(i), lists[i]);
    }
    defaults.setData(QStringLiteral("data"), bytes);

    const auto fromDisk = reopened(defaults);
    for (const UserDefaults* reader : {&defaults, fromDisk.get()}) {
        const char* which = reader == &defaults ? "same instance" : "from disk";
        // Each default is the opposite of the stored value, so a key that was lost or not
        // understood fails here. The checks below pass -1 or "default" for the same reason.
        EXPECT_TRUE(reader->boolValue(QStringLiteral("bool.true"), false)) << which;
        EXPECT_FALSE(reader->boolValue(QStringLiteral("bool.false"), true)) << which;
        EXPECT_EQ(reader->integerValue(QStringLiteral("int.min")), std::numeric_limits<std::int64_t>::min())
            << which;
        EXPECT_EQ(reader->integerValue(QStringLiteral("int.max")), std::numeric_limits<std::int64_t>::max())
            << which;
        for (int i = 0; i < std::ssize(doubles); ++i) {
            EXPECT_EQ(reader->doubleValue(QStringLiteral("double.%1").arg(i), -1), doubles[i]) << which;
        }
        for (int i = 0; i < strings.size(); ++i) {
            EXPECT_EQ(reader->stringValue(QStringLiteral("string.%1").arg(i), QStringLiteral("default")),
                      strings[i])
                << which << " " << strings[i].toStdString();
        }
        for (int i = 0; i < std::ssize(lists); ++i) {
            EXPECT_EQ(reader->stringListValue(QStringLiteral("list.%1").arg(i), {QStringLiteral("default")}),
                      lists[i])
                << which << " list " << i;
        }
        EXPECT_EQ(reader->dataValue(QStringLiteral("data")), bytes) << which;
    }
}

TEST_F(UserDefaultsTest, GivesTheDefaultForAbsentOrUnreadableValues) {
    UserDefaults defaults(file(QStringLiteral("defaults.conf")));
    defaults.setString(QStringLiteral("text"), QStringLiteral("abc"));
    defaults.setStringList(QStringLiteral("list"), {QStringLiteral("a"), QStringLiteral("b")});
    defaults.setData(QStringLiteral("bytes"), QByteArray("\x01\x02"));
    defaults.setInteger(QStringLiteral("number"), 5);

    const auto fromDisk = reopened(defaults);
    for (const UserDefaults* reader : {&defaults, fromDisk.get()}) {
        EXPECT_TRUE(reader->contains(QStringLiteral("text")));
        EXPECT_FALSE(reader->contains(QStringLiteral("absent")));
        EXPECT_EQ(reader->integerValue(QStringLiteral("absent"), 42), 42);
        EXPECT_EQ(reader->integerValue(QStringLiteral("text"), 42), 42);
        EXPECT_EQ(reader->doubleValue(QStringLiteral("text"), 2.5), 2.5);
        // "abc" is neither "true" nor "false", so the caller's default decides.
        EXPECT_TRUE(reader->boolValue(QStringLiteral("text"), true));
        // A nonzero number does not count as true: only the two words are read as booleans, so "5"
        // falls back to the default.
        EXPECT_FALSE(reader->boolValue(QStringLiteral("number"), false));
        // Two elements have no single text, so the default is returned rather than a joined "a,
        // b". A list of one element would be read as its string.
        EXPECT_EQ(reader->stringValue(QStringLiteral("list"), QStringLiteral("d")), QStringLiteral("d"));
        EXPECT_EQ(reader->stringValue(QStringLiteral("bytes"), QStringLiteral("d")), QStringLiteral("d"));
        EXPECT_EQ(reader->dataValue(QStringLiteral("text"), "d"), QByteArray("d"));
        // Numbers are also their text.
        EXPECT_EQ(reader->stringValue(QStringLiteral("number")), QStringLiteral("5"));
        EXPECT_EQ(reader->doubleValue(QStringLiteral("number")), 5.0);
    }
}

TEST_F(UserDefaultsTest, RemoveTouchesOnlyThatKey) {
    UserDefaults defaults(file(QStringLiteral("remove.conf")));
    // QSettings::remove() also removes everything below a group, so with an unescaped "/" removing
    // "a" would take "a/b" with it.
    for (const char* key : {"a", "a/b", "a.b", "b"}) {
        defaults.setBool(QString::fromLatin1(key), true);
    }
    defaults.remove(QStringLiteral("a"));
    // An empty name passed on to QSettings would clear the file, so remove() returns early and the
    // other keys must survive.
    defaults.remove(QString());
    defaults.remove(QStringLiteral("never set"));
    const auto fromDisk = reopened(defaults);
    for (const UserDefaults* reader : {&defaults, fromDisk.get()}) {
        EXPECT_FALSE(reader->contains(QStringLiteral("a")));
        for (const char* key : {"a/b", "a.b", "b"}) {
            EXPECT_TRUE(reader->contains(QString::fromLatin1(key))) << key;
        }
    }
}

TEST_F(UserDefaultsTest, AllKeysListsEveryKeyAsSpelled) {
    UserDefaults defaults(file(QStringLiteral("keys.conf")));
    EXPECT_TRUE(defaults.allKeys().isEmpty());
    // The percent keys test the way back from the stored form: "%25%" is stored as "%2525%25", and
    // decoding reads each escape once, giving "%", "25", "%" again. Decoding the result a second
    // time would turn it into "%%".
    const QStringList keys = {
        QStringLiteral("app.language"),
        QStringLiteral("a/b"),
        QStringLiteral("/a"),
        QStringLiteral("a%2Fb"),
        QStringLiteral("%"),
        QStringLiteral("%25%"),
        QStringLiteral("General/x"),
        QStringLiteral("[section]"),
        QStringLiteral("\u00fc key"),
        QStringLiteral("internet-ended-v3-production-u1-0a"),
    };
    for (const QString& key : keys) {
        defaults.setString(key, QStringLiteral("v"));
    }
    defaults.setStringList(QStringLiteral("list"), {QStringLiteral("a"), QStringLiteral("b")});
    defaults.setData(QStringLiteral("bytes"), QByteArray("\0", 1));
    defaults.remove(QStringLiteral("a/b"));

    QStringList expected = keys;
    expected.removeOne(QStringLiteral("a/b"));
    expected << QStringLiteral("list") << QStringLiteral("bytes");
    // allKeys() promises no order, so both sides are sorted before they are compared.
    expected.sort();
    const auto fromDisk = reopened(defaults);
    for (const UserDefaults* reader : {&defaults, fromDisk.get()}) {
        QStringList listed = reader->allKeys();
        listed.sort();
        EXPECT_EQ(listed, expected);
        // A listed key must also work as an argument, which fails if an escaped form leaks out of
        // allKeys().
        for (const QString& key : listed) {
            EXPECT_TRUE(reader->contains(key)) << key.toStdString();
        }
    }
}

// A settings file cut short by a crash: the copy keeps every byte, the choices on whole lines are
// kept (the notes folder among them), the cut value is gone rather than kept as text, and the
// next change writes a file that holds both.
TEST_F(UserDefaultsTest, AFileCutShortIsSetAsideAndItsWholeLinesKept) {
    const QString path = file(QStringLiteral("Brimvale.conf"));
    {
        // The writer is confined to a block so that it is gone before the file is cut behind its
        // back.
        UserDefaults writer(path);
        writer.setString(QStringLiteral("localNote.root.path"), QStringLiteral("/home/ann/Vault"));
        writer.setData(QStringLiteral("window.geometry"), QByteArray(40, '\x07'));
    }
    QFile whole(path);
    ASSERT_TRUE(whole.open(QIODevice::ReadOnly));
    const QByteArray bytes = whole.readAll();
    whole.close();
    // The marker is 11 characters long, so the file ends 4 characters into the encoded bytes, with
    // no closing parenthesis. The path must stand on an earlier line, because everything after the
    // cut is lost.
    const qsizetype cut = bytes.indexOf("@ByteArray(") + 15;
    // A missing marker makes indexOf() return -1 and cut 14, which stops the test before it
    // damages the file in the wrong place.
    ASSERT_GT(cut, 15);
    ASSERT_TRUE(whole.open(QIODevice::WriteOnly | QIODevice::Truncate));
    whole.write(bytes.left(cut));
    whole.close();

    UserDefaults defaults(path);
    // The constructor does not touch the file. This first read opens it, which runs the damage
    // check and sets the copy aside before any value is returned.
    EXPECT_EQ(defaults.stringValue(QStringLiteral("localNote.root.path")), QStringLiteral("/home/ann/Vault"));
    EXPECT_FALSE(defaults.contains(QStringLiteral("window.geometry")));
    const std::optional<QString> aside = defaults.takeSetAsideCopy();
    // An assertion that ends the test, since the path is dereferenced below.
    ASSERT_TRUE(aside.has_value());
    EXPECT_EQ(defaults.takeSetAsideCopy(), std::nullopt) << "said once";
    EXPECT_TRUE(QFileInfo(*aside).fileName().startsWith(QStringLiteral("Brimvale.corrupt-")));
    QFile copy(*aside);
    ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
    EXPECT_EQ(copy.readAll(), bytes.left(cut));

    // A store is refused while a damaged file could not be set aside, so this change reaching the
    // disk also shows that the instance is writable again.
    defaults.setBool(QStringLiteral("keepAwakeEnabled"), true);
    const auto fromDisk = reopened(defaults);
    EXPECT_EQ(fromDisk->stringValue(QStringLiteral("localNote.root.path")),
              QStringLiteral("/home/ann/Vault"));
    EXPECT_TRUE(fromDisk->boolValue(QStringLiteral("keepAwakeEnabled")));
    EXPECT_FALSE(fromDisk->contains(QStringLiteral("window.geometry")));
    EXPECT_EQ(fromDisk->takeSetAsideCopy(), std::nullopt) << "the new file reads whole";
}

TEST(UserDefaults, StandardFollowsTheTemporaryHome) {
    // Taking the reference opens no file; the path is worked out on the first call that needs it,
    // by which time the temporary home is in place.
    UserDefaults& standard = UserDefaults::standard();
    const testing::TemporaryHome home;
    const QString expected = configFolder() + QStringLiteral("/Brimvale.conf");
    EXPECT_EQ(standard.fileName(), expected);
    standard.setString(QStringLiteral("app.language"), QStringLiteral("fr"));
    EXPECT_TRUE(QFile::exists(expected));
    // Zeroed first, so that if stat() fails the mode is 0 and the check below fails too. The mask
    // 0777 drops the file type and leaves the permission bits, which must give access to the owner
    // alone.
    struct stat status {};
    ::stat(QFile::encodeName(configFolder()).constData(), &status);
    EXPECT_EQ(status.st_mode & 0777, 0700u);
    {
        // A nested home moves the config folder again. The next call notices the new path, drops
        // its QSettings and opens the file there, which has no language set.
        const testing::TemporaryHome other;
        EXPECT_NE(standard.fileName(), expected);
        EXPECT_FALSE(standard.contains(QStringLiteral("app.language")));
    }
    // With the inner home gone the path changes back, so the value is read through a newly opened
    // QSettings on the first file.
    EXPECT_EQ(standard.stringValue(QStringLiteral("app.language")), QStringLiteral("fr"));
}

TEST_F(UserDefaultsTest, OneInstanceServesManyThreads) {
    UserDefaults defaults(file(QStringLiteral("threads.conf")));
    constexpr int kThreads = 4;
    constexpr int kKeysEach = 10;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        // t is captured by value because the loop goes on changing it; defaults can be captured by
        // reference because every thread is joined before it goes out of scope. Each thread also
        // reads its neighbour's keys to mix reads with writes, and discards the result, since the
        // neighbour may not have set them yet.
        threads.emplace_back([&defaults, t] {
            for (int k = 0; k < kKeysEach; ++k) {
                const QString key = QStringLiteral("thread%1.key%2").arg(t).arg(k);
                // Values are unique because k stays below 1000: thread 2, key 3 stores 2003. A
                // value that landed under another key would show.
                defaults.setInteger(key, t * 1000 + k);
                (void)defaults.integerValue(QStringLiteral("thread%1.key%2").arg((t + 1) % kThreads).arg(k));
            }
        });
    }
    for (auto& thread : threads) {
        thread.join();
    }
    const auto fromDisk = reopened(defaults);
    for (int t = 0; t < kThreads; ++t) {
        for (int k = 0; k < kKeysEach; ++k) {
            // -1 is never written, so a lost write cannot pass for one, not even for thread 0, key
            // 0, whose value is 0.
            EXPECT_EQ(fromDisk->integerValue(QStringLiteral("thread%1.key%2").arg(t).arg(k), -1),
                      t * 1000 + k);
        }
    }
}

}  // namespace
}  // namespace brimvale
