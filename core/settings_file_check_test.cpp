#include "core/settings_file_check.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace brimvale {
namespace {

// Values whose written forms hold quotes, escapes, commas, typed "@" forms and text in several
// scripts, as QSettings writes them.
QByteArray writtenByQSettings(const QString& path) {
    {
        QSettings settings(path, QSettings::IniFormat);
        settings.setValue(QStringLiteral("localNote.root.path"), QStringLiteral("/home/ann/Notes Vault"));
        settings.setValue(QStringLiteral("a,b"), QStringLiteral("x,y;z"));
        settings.setValue(QStringLiteral("quote"), QStringLiteral("say \"hi\"\nnext\\line"));
        settings.setValue(QStringLiteral("bytes"), QByteArray("a)b\"c\n\0\xff", 9));
        settings.setValue(QStringLiteral("list"), QStringList{QStringLiteral("a,b"), QStringLiteral("c\"d")});
        settings.setValue(QStringLiteral("empty"), QStringList{});
        settings.setValue(QStringLiteral("at"), QStringLiteral("@ByteArray(not bytes)"));
        settings.setValue(QStringLiteral("text"), QString::fromUtf8("中文 é"));
        settings.setValue(QStringLiteral("group/inner"), 1);
    }
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    return file.readAll();
}

TEST(SettingsFileCheck, AWholeFileIsTakenAsItIs) {
    QTemporaryDir dir;
    const QByteArray whole = writtenByQSettings(dir.filePath(QStringLiteral("whole.conf")));
    const SettingsFileCheck check = SettingsFileCheck::of(whole);
    EXPECT_FALSE(check.damaged);
    EXPECT_EQ(check.readable, whole);
    EXPECT_FALSE(SettingsFileCheck::of(QByteArray()).damaged);
}

// Cut anywhere but after a line feed, the file is damaged; what is kept reads back, through
// QSettings, exactly as the whole file had it, and a value cut in half is never kept.
TEST(SettingsFileCheck, EveryCutIsFoundAndOnlyWholeLinesAreKept) {
    QTemporaryDir dir;
    const QString wholePath = dir.filePath(QStringLiteral("whole.conf"));
    const QByteArray whole = writtenByQSettings(wholePath);
    // A copy written byte for byte: QSettings keeps the values this process set in its cache of
    // the file it wrote, typed, where a later run reads them from the text.
    const QString copyPath = dir.filePath(QStringLiteral("copy.conf"));
    QFile copy(copyPath);
    ASSERT_TRUE(copy.open(QIODevice::WriteOnly));
    copy.write(whole);
    copy.close();
    QSettings original(copyPath, QSettings::IniFormat);
    for (qsizetype cut = 1; cut < whole.size(); ++cut) {
        const SettingsFileCheck check = SettingsFileCheck::of(whole.left(cut));
        EXPECT_EQ(check.damaged, whole[cut - 1] != '\n') << "cut at " << cut;
        const QString keptPath = dir.filePath(QStringLiteral("kept-%1.conf").arg(cut));
        QFile kept(keptPath);
        ASSERT_TRUE(kept.open(QIODevice::WriteOnly));
        kept.write(check.readable);
        kept.close();
        QSettings reread(keptPath, QSettings::IniFormat);
        for (const QString& key : reread.allKeys()) {
            EXPECT_EQ(reread.value(key), original.value(key)) << key.toStdString() << ", cut at " << cut;
        }
    }
}

TEST(SettingsFileCheck, GarbageIsDamage) {
    const QByteArray cases[] = {
        QByteArray(4096, '\0'),
        QByteArray("[General]\nkey=\xff\xfe\n"),
        QByteArray("[General]\nnot a setting\n"),
        QByteArray("[General]\nkey=\"open quote\n"),
        QByteArray("[General]\nkey=@ByteArray(abc\n"),
        QByteArray("[General]\nkey=ends with escape\\\n"),
        QByteArray("[Gen"),
    };
    for (const QByteArray& bytes : cases) {
        EXPECT_TRUE(SettingsFileCheck::of(bytes).damaged) << bytes.toHex().constData();
        EXPECT_FALSE(SettingsFileCheck::of(bytes).readable.contains("@ByteArray(abc"));
    }
}

}  // namespace
}  // namespace brimvale
