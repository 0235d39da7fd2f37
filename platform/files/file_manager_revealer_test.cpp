#include "platform/files/file_manager_revealer.h"

#include "testing/support/private_bus.h"
#include "testing/support/wait_until.h"

#include <QDBusConnection>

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
    QString startupId = QStringLiteral("unset");

public Q_SLOTS:
    void ShowItems(const QStringList& uris, const QString& startupId) {
        shown += uris;
        ++calls;
        this->startupId = startupId;
    }
};

TEST(FileManagerRevealerTest, AsksTheFileManagerToShowTheItemSelected) {
    PrivateBus bus;
    QDBusConnection manager = bus.connect(QStringLiteral("file-manager"));
    FakeFileManager fake;
    ASSERT_TRUE(manager.registerObject(QStringLiteral("/org/freedesktop/FileManager1"), &fake,
                                       QDBusConnection::ExportAllSlots));
    ASSERT_TRUE(manager.registerService(QStringLiteral("org.freedesktop.FileManager1")));

    FileManagerRevealer revealer(bus.connect(QStringLiteral("app")));
    std::optional<bool> answer;
    revealer.reveal(QStringLiteral("/home/someone/Out put #1.zip"), [&](bool shown) { answer = shown; });
    ASSERT_TRUE(waitUntil([&] { return answer.has_value(); }));
    EXPECT_TRUE(*answer);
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
    revealer.revealAll({QStringLiteral("/b/two"), QStringLiteral("/a/one"), QStringLiteral("/c/three")},
                       [&](bool shown) { answer = shown; });
    ASSERT_TRUE(waitUntil([&] { return answer.has_value(); }));
    EXPECT_TRUE(*answer);
    EXPECT_EQ(fake.calls, 1);
    EXPECT_EQ(fake.shown, (QStringList{"file:///b/two", "file:///a/one", "file:///c/three"}));
}

TEST(FileManagerRevealerTest, WithoutAFileManagerTheAnswerIsNo) {
    PrivateBus bus;
    FileManagerRevealer revealer(bus.connect(QStringLiteral("app")));
    std::optional<bool> answer;
    revealer.reveal(QStringLiteral("/tmp/a.zip"), [&](bool shown) { answer = shown; });
    ASSERT_TRUE(waitUntil([&] { return answer.has_value(); }));
    EXPECT_FALSE(*answer);

    FileManagerRevealer disconnected(
        QDBusConnection::connectToBus(QStringLiteral("unix:path=/nonexistent"), QStringLiteral("nowhere")));
    answer.reset();
    disconnected.reveal(QStringLiteral("/tmp/a.zip"), [&](bool shown) { answer = shown; });
    EXPECT_EQ(answer, false);
    QDBusConnection::disconnectFromBus(QStringLiteral("nowhere"));
}

}  // namespace
}  // namespace brimvale

#include "file_manager_revealer_test.moc"
