/*
 * Drives FileManagerRevealer against a fake file manager on a private D-Bus, then against opener
 * programs when no file manager can answer. In the first two tests the fake and the revealer sit
 * on separate connections, so the request really crosses the bus. Answers arrive through a
 * callback, so each test waits for one before it checks what the fake or the opener script
 * recorded.
 */
#include "platform/files/file_manager_revealer.h"

#include "testing/support/private_bus.h"
#include "testing/support/wait_until.h"

#include <QDBusConnection>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <optional>

namespace brimvale {
namespace {

using testing::PrivateBus;
using testing::waitUntil;

// A file manager's ShowItems, recording what it was asked to show.
class FakeFileManager : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.FileManager1")

public:
    QStringList shown;
    int calls = 0;
    // Starts as a non-empty marker, so that an empty value afterwards proves the call delivered an
    // empty startup id.
    QString startupId = QStringLiteral("unset");

public Q_SLOTS:
    void ShowItems(const QStringList& uris, const QString& startupId) {
        // Appends rather than replaces, so a request split over several calls would still leave
        // the full list here; `calls` tells the two cases apart.
        shown += uris;
        ++calls;
        this->startupId = startupId;
    }
};

TEST(FileManagerRevealerTest, AsksTheFileManagerToShowTheItemSelected) {
    PrivateBus bus;
    QDBusConnection manager = bus.connect(QStringLiteral("file-manager"));
    FakeFileManager fake;
    // The object is exported before the service name is claimed, so whoever finds the name also
    // finds ShowItems behind it.
    ASSERT_TRUE(manager.registerObject(QStringLiteral("/org/freedesktop/FileManager1"), &fake,
                                       QDBusConnection::ExportAllSlots));
    ASSERT_TRUE(manager.registerService(QStringLiteral("org.freedesktop.FileManager1")));

    FileManagerRevealer revealer(bus.connect(QStringLiteral("app")));
    std::optional<bool> answer;
    revealer.reveal(QStringLiteral("/home/someone/Out put #1.zip"), [&](bool shown) { answer = shown; });
    ASSERT_TRUE(waitUntil([&] { return answer.has_value(); }));
    EXPECT_TRUE(*answer);
    // The space must become %20 and the '#' %23; a bare '#' would start a URI fragment and cut the
    // file name short.
    EXPECT_EQ(fake.shown, QStringList{"file:///home/someone/Out%20put%20%231.zip"});
    EXPECT_EQ(fake.startupId, QString());
}

TEST(FileManagerRevealerTest, SeveralItemsGoInOneRequestInTheGivenOrder) {
    PrivateBus bus;
    QDBusConnection manager = bus.connect(QStringLiteral("file-manager"));
    FakeFileManager fake;
    ASSERT_TRUE(manager.registerObject(QStringLiteral("/org/freedesktop/FileManager1"), &fake,
                                       QDBusConnection::ExportAllSlots));
    ASSERT_TRUE(manager.registerService(QStringLiteral("org.freedesktop.FileManager1")));

    FileManagerRevealer revealer(bus.connect(QStringLiteral("app")));
    std::optional<bool> answer;
    // Deliberately out of alphabetical order, so sorting on the way would show.
    revealer.revealAll({QStringLiteral("/b/two"), QStringLiteral("/a/one"), QStringLiteral("/c/three")},
                       [&](bool shown) { answer = shown; });
    ASSERT_TRUE(waitUntil([&] { return answer.has_value(); }));
    EXPECT_TRUE(*answer);
    EXPECT_EQ(fake.calls, 1);
    EXPECT_EQ(fake.shown, (QStringList{"file:///b/two", "file:///a/one", "file:///c/three"}));
}

// Without a file manager on the bus, or without a bus, the enclosing folder is opened with the
// opener; the answer is no only when that fails too.
TEST(FileManagerRevealerTest, WithoutAFileManagerTheFolderOpensAndOnlyAFailingOpenerAnswersNo) {
    QTemporaryDir folder;
    const QString opened = folder.filePath(QStringLiteral("opened"));
    const QString opener = folder.filePath(QStringLiteral("opener"));
    QFile script(opener);
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    // arg() fills in %1 alone; %s and $1 reach the shell untouched. printf adds no newline, so the
    // file holds exactly the argument.
    script.write(QStringLiteral("#!/bin/sh\nprintf '%s' \"$1\" > '%1'\n").arg(opened).toUtf8());
    script.close();
    script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    PrivateBus bus;
    const auto ask = [](FileManagerRevealer& revealer) {
        std::optional<bool> answer;
        revealer.reveal(QStringLiteral("/tmp/some folder/a.zip"), [&](bool shown) { answer = shown; });
        EXPECT_TRUE(waitUntil([&] { return answer.has_value(); }));
        return answer.value_or(false);
    };
    FileManagerRevealer noManager(bus.connect(QStringLiteral("app")), opener);
    // With no FileManager1 service registered here, the call ends in an error and the script runs.
    // Its exit code 0 gives the yes.
    EXPECT_TRUE(ask(noManager));
    QFile written(opened);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_EQ(written.readAll(), QByteArray("/tmp/some folder"));
    written.close();
    // Removed so that the file's return below can only come from the second opener run.
    QFile::remove(opened);

    FileManagerRevealer noBus(
        QDBusConnection::connectToBus(QStringLiteral("unix:path=/nonexistent"), QStringLiteral("nowhere")), opener);
    EXPECT_TRUE(ask(noBus));
    EXPECT_TRUE(QFile::exists(opened));

    // This opener starts but exits with 1, whereas the next one cannot start at all; the two reach
    // the answer through different QProcess signals.
    FileManagerRevealer failing(bus.connect(QStringLiteral("app")), QStringLiteral("/bin/false"));
    EXPECT_FALSE(ask(failing));
    FileManagerRevealer missing(bus.connect(QStringLiteral("app")), folder.filePath(QStringLiteral("no-such-opener")));
    EXPECT_FALSE(ask(missing));
    QDBusConnection::disconnectFromBus(QStringLiteral("nowhere"));
}

}  // namespace
}  // namespace brimvale

#include "file_manager_revealer_test.moc"
