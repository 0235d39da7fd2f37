// "Show in Finder" on a received item, against a real file manager: Thunar as a daemon on a
// session bus of the test's own, on a desktop of its own (Xvfb with icewm), opens a window for the
// item's folder.
#include "files/window/file_transfer_queue_view.h"
#include "files/window/file_transfer_view.h"
#include "files/window/file_window_test_peers.h"
#include "files/window/reveal_in_file_manager.h"
#include "platform/windows/x11_window_list.h"
#include "testing/support/private_bus.h"

#include <QApplication>
#include <QDBusConnectionInterface>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <memory>

namespace brimvale {
namespace {

using testing::FileWindowPeers;
using testing::PrivateBus;
using testing::waitUntil;
using testing::writeTestFile;

// The bus is declared first and therefore destroyed last, after the Thunar process and the
// connection that use it.
class RevealInThunarTest : public ::testing::Test {
protected:
    void SetUp() override {
        const QString thunar = QStandardPaths::findExecutable(QStringLiteral("thunar"));
        ASSERT_FALSE(thunar.isEmpty()) << "thunar is not installed (scripts/setup installs it)";
        ASSERT_FALSE(qEnvironmentVariableIsEmpty("DISPLAY"));
        ASSERT_TRUE(thunarHome_.isValid());
        // Thunar starts from the test's own environment with a few values replaced. The bus
        // address makes it register on the private bus, and the home and XDG folders keep its
        // settings, cache and data inside the temporary directory, away from the user's.
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), bus_.address());
        environment.insert(QStringLiteral("HOME"), thunarHome_.path());
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), thunarHome_.filePath(QStringLiteral("config")));
        environment.insert(QStringLiteral("XDG_CACHE_HOME"), thunarHome_.filePath(QStringLiteral("cache")));
        environment.insert(QStringLiteral("XDG_DATA_HOME"), thunarHome_.filePath(QStringLiteral("data")));
        // Keeps GIO to its built-in local file support, so Thunar doesn't depend on a GVfs daemon.
        environment.insert(QStringLiteral("GIO_USE_VFS"), QStringLiteral("local"));
        // Stops GTK from connecting to the accessibility bus.
        environment.insert(QStringLiteral("NO_AT_BRIDGE"), QStringLiteral("1"));
        thunar_.setProcessEnvironment(environment);
        thunar_.setProcessChannelMode(QProcess::ForwardedChannels);
        thunar_.start(thunar, {QStringLiteral("--daemon")});
        ASSERT_TRUE(thunar_.waitForStarted(10'000));
        app_ = bus_.connect(QStringLiteral("reveal-app"));
        // A started process has not necessarily claimed its bus name yet. Without this wait the
        // click could come too early, find no file manager and take the fallback of opening the
        // folder by other means.
        ASSERT_TRUE(waitUntil([this] {
            return app_.interface()->isServiceRegistered(QStringLiteral("org.freedesktop.FileManager1")).value();
        }, std::chrono::seconds(60)))
            << "Thunar never took org.freedesktop.FileManager1 on the test's bus";
    }

    void TearDown() override {
        view_.reset();
        thunar_.terminate();
        // Thunar gets ten seconds to end by itself before it is killed. The second wait collects
        // the killed process, so it is finished before the fixture's members are destroyed.
        if (!thunar_.waitForFinished(10'000)) {
            thunar_.kill();
            thunar_.waitForFinished(10'000);
        }
    }

    PrivateBus bus_;
    // QDBusConnection has no default constructor, so this holds an unconnected name until SetUp()
    // assigns the real connection.
    QDBusConnection app_{QStringLiteral("unset")};
    QTemporaryDir thunarHome_;
    QProcess thunar_;
    std::unique_ptr<FileTransferView> view_;
};

// Runs the whole path: a download between two peers, the received item in the queue view, a click
// on its button, and a look at the windows on the desktop.
TEST_F(RevealInThunarTest, ShowInFinderOnAReceivedItemOpensAWindowOfItsFolder) {
    FileWindowPeers peers({});
    ASSERT_TRUE(peers.connect());
    // A received file in a folder whose name no other window carries.
    writeTestFile(peers.peerPath(QStringLiteral("Documents/ledger.txt")), 2'048);
    QDir().mkpath(peers.herePath(QStringLiteral("Downloads/Quarterly")));
    peers.here().session().download({QStringLiteral("ledger.txt")}, QStringLiteral("Documents"),
                                    QStringLiteral("Downloads/Quarterly"), peers.here().snapshot().connectionID);
    // The item's url is the sign waited for, since the reveal needs the path of the received file.
    ASSERT_TRUE(waitUntil([&] {
        const auto& items = peers.here().snapshot().items;
        return !items.empty() && items.back().url.has_value();
    }, std::chrono::seconds(60)));
    const QString received = *peers.here().snapshot().items.back().url;
    EXPECT_EQ(QFileInfo(received).absolutePath(), QFileInfo(peers.herePath(QStringLiteral("Downloads/Quarterly"))).absoluteFilePath());

    view_ = std::make_unique<FileTransferView>(peers.here(), true);
    view_->resize(1000, 760);
    view_->show();
    // The window must be on screen before the simulated click further down.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(view_.get()));
    auto* queue = view_->findChild<FileTransferQueueView*>(QStringLiteral("fileTransferQueue"));
    ASSERT_NE(queue, nullptr);
    // The same call as the card's own, only on the test's bus instead of the user's.
    queue->reveal = [bus = app_](const QString& path) { revealURLInFinder(path, bus); };
    // The reveal button is looked for only after the queue is expanded. The wait below searches
    // again on each round, because the button may not exist yet or may still be hidden.
    queue->setExpanded(true);
    QToolButton* show = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        show = queue->findChild<QToolButton*>(QStringLiteral("fileTransferReveal"));
        return show != nullptr && show->isVisible();
    }));
    QTest::mouseClick(show, Qt::LeftButton);

    X11WindowList windows;
    std::vector<DesktopWindow> found;
    ASSERT_TRUE(waitUntil([&] {
        // Each round starts from an empty list. Otherwise a window seen in several rounds would be
        // counted more than once, and the final count of one would mean nothing.
        found.clear();
        for (const DesktopWindow& window : windows.allWindows()) {
            // Both tests are needed: the class picks out Thunar's windows whatever the letter
            // case, and the title picks the one showing the download folder.
            if (window.className.compare(QLatin1String("Thunar"), Qt::CaseInsensitive) == 0 &&
                window.title.contains(QLatin1String("Quarterly"))) {
                found.push_back(window);
            }
        }
        return !found.empty();
    }, std::chrono::seconds(60)))
        << "no Thunar window for the received item's folder";
    EXPECT_EQ(found.size(), 1u);
}

}  // namespace
}  // namespace brimvale
