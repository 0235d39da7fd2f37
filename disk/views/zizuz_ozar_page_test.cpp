/*
 * Drives the whole disk cleanup page in a shown window by mouse clicks and checks what the
 * explorer inside it displays from picking a disk to results, disconnection or failure. The scan
 * handed to the explorer's model reports a count and then blocks until the test releases it, so
 * each state can be looked at before the next begins. Disks come and go in two steps: a test edits
 * the shared volume list, then emits a signal on the watcher that the model was given. Each test
 * calls makePage() first, and openExplorer() before it touches the picker.
 */
#include "disk/views/zizuz_ozar_page.h"

#include "disk/views/zizuz_ozar_results_view.h"

#include "disk/views/disk_byte_text.h"
#include "disk/views/disk_cleanup_home.h"
#include "disk/views/disk_cleanup_page.h"
#include "disk/zizuzozar/zizuz_ozar_model.h"
#include "disk/zizuzozar/zizuz_ozar_scanner.h"
#include "platform/files/item_revealer.h"
#include "testing/support/pixel_contrast.h"
#include "testing/support/test_files.h"
#include "testing/support/wait_until.h"

#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>

namespace brimvale {
namespace {

// The url also ends up in the name of the volume's row: "/media/ann/Backup" is clicked as
// "zizuzOzarVolume./media/ann/Backup". The kind is external for each volume made here, the one at
// "/" included.
ZizuzOzarVolume explorerVolume(const char* id, const char* name, const char* url) {
    return {QString::fromLatin1(id), std::nullopt, QString::fromLatin1(name), QString::fromLatin1(url),
            500'000'000'000, 120'000'000'000, DiskCleanupVolume::Kind::external};
}

// What the explorer's scan does in a test: reports 128 items, waits to be let go (or
// cancelled), then scans the test's tree or fails.
struct ExplorerScanScript {
    std::mutex mutex;
    std::condition_variable wake;
    // Stays true once set, so a scan started after the first release() does not wait at all.
    bool released = false;
    QString root;
    // Set before release() is called: the scan reads it after taking the same mutex in its wait,
    // and so sees the value.
    std::optional<QString> failure;

    void release() {
        std::lock_guard lock(mutex);
        released = true;
        wake.notify_all();
    }
};

class ZizuzOzarPageTest : public ::testing::Test {
protected:
    // The tree holds one folder with one file of 40,000 bytes, so the scan root has a folder that
    // can be opened.
    void SetUp() override {
        ASSERT_TRUE(QDir().mkpath(dir_.path() + QStringLiteral("/tree/folder")));
        testing::writeFile(dir_.path() + QStringLiteral("/tree/folder/a"), QByteArray(40'000, 'a'));
        script_->root = dir_.path() + QStringLiteral("/tree");
        // The second name carries markup on purpose: a label that took it for rich text would drop
        // the tags, and the exact text comparisons below would fail.
        lists_->volumes = {explorerVolume("/1:2", "brimvale-host", "/"),
                           explorerVolume("/3:4", "Backup <b>drive</b>", "/media/ann/Backup")};
    }
    // The page goes before the model it holds by reference. The release lets a scan that is still
    // blocked run to its end, so no worker thread stays stuck on the condition.
    void TearDown() override {
        page_.reset();
        model_.reset();
        script_->release();
    }

    // The lock lets a test edit the list while the model's list function may be reading it on
    // another thread.
    struct Lists {
        std::mutex mutex;
        std::vector<ZizuzOzarVolume> volumes;
    };

    void makePage() {
        model_ = std::make_unique<DiskCleanupModel>([] { return true; },
                                                    [](const DiskCleanupModel::ScanProgress&, const CancellationToken&) {
                                                        return std::vector<DiskCleanupVolumeResult>{};
                                                    });
        page_ = std::make_unique<DiskCleanupPage>(
            *model_, [] {}, revealer_, nullptr,
            [this] {
                // The lambdas below copy the shared pointers, so a scan or a list request that
                // outlasts the fixture still has its data.
                return std::make_unique<ZizuzOzarModel>(
                    [script = script_](const ZizuzOzarVolume&, const ZizuzOzarModel::Progress& progress,
                                       const CancellationToken& cancel) {
                        progress(128);
                        // Cancelling has to wake the wait below. Taking the mutex before notifying
                        // keeps the wake-up from falling between the wait's check of its condition
                        // and its going to sleep, where it would be lost.
                        const auto registration = cancel.onCancel([script] {
                            std::lock_guard lock(script->mutex);
                            script->wake.notify_all();
                        });
                        {
                            std::unique_lock lock(script->mutex);
                            // The condition is checked before sleeping too, so a scan that is
                            // already released or cancelled goes straight on.
                            script->wake.wait(lock, [&] { return script->released || cancel.isCancelled(); });
                        }
                        // Comes before the failure check, so a cancelled scan ends as cancelled
                        // even when a failure text is set.
                        cancel.throwIfCancelled();
                        if (script->failure) {
                            throw Error(*script->failure);
                        }
                        // Scans the test's tree whichever volume was picked. Its own progress is
                        // dropped, so the reported count stays at 128.
                        return ZizuzOzarScanner::scan(script->root, [](int) {});
                    },
                    [lists = lists_] {
                        std::lock_guard lock(lists->mutex);
                        return lists->volumes;
                    },
                    [this] {
                        auto watcher = std::make_unique<MountWatcher>();
                        // The model takes ownership; the raw pointer is kept so that tests can
                        // emit the watcher's signals, and it is valid only as long as the watcher
                        // lives.
                        watcher_ = watcher.get();
                        return watcher;
                    });
            });
        page_->resize(900, 640);
        page_->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(page_.get()));
    }

    template <typename T>
    T* waitFor(const QString& name) {
        // Looks the widget up anew on each try, as the page may replace its widgets while it
        // waits. A timeout records a failure but does not end the test, and the result may then be
        // null or hidden.
        T* found = nullptr;
        EXPECT_TRUE(testing::waitUntil([&] {
            found = page_->findChild<T*>(name);
            return found != nullptr && found->isVisible();
        })) << name.toStdString();
        return found;
    }
    // The visible label whose text is `text`, once there is one.
    QLabel* waitForText(const QString& text) {
        QLabel* found = nullptr;
        EXPECT_TRUE(testing::waitUntil([&] {
            for (QLabel* label : page_->findChildren<QLabel*>()) {
                if (label->isVisible() && label->text() == text) {
                    found = label;
                    return true;
                }
            }
            return false;
        })) << text.toStdString();
        return found;
    }
    void shot(const char* name) {
        QApplication::processEvents();
        testing::keepScreenshot(page_->grab().toImage(), QString::fromLatin1(name));
    }
    // The contrast of a label against what it stands on, as drawn.
    double contrastOf(QWidget* widget) {
        // Measures the rendered pixels, so the result covers the colours really drawn and not just
        // those set in the palette.
        const QImage image = page_->grab().toImage();
        const QRect area(widget->mapTo(page_.get(), QPoint(0, 0)), widget->size());
        return testing::areaContrast(image, area).ratio;
    }
    ZizuzOzarModel* explorer() { return &page_->explorerModel(); }
    void openExplorer() {
        QTest::mouseClick(waitFor<DiskCleanupCard>(QStringLiteral("zizuzOzarOpenButton")), Qt::LeftButton);
        waitFor<QWidget>(QStringLiteral("zizuzOzarPicker"));
    }

    QTemporaryDir dir_;
    std::shared_ptr<Lists> lists_ = std::make_shared<Lists>();
    std::shared_ptr<ExplorerScanScript> script_ = std::make_shared<ExplorerScanScript>();
    std::shared_ptr<FakeItemRevealer> revealer_ = std::make_shared<FakeItemRevealer>();
    std::unique_ptr<DiskCleanupModel> model_;
    std::unique_ptr<DiskCleanupPage> page_;
    MountWatcher* watcher_ = nullptr;
};

TEST_F(ZizuzOzarPageTest, PickAVolumeScanItAndSeeItsTotal) {
    makePage();
    // The home screen lists the explorer model's volumes, the same list the picker offers.
    EXPECT_TRUE(waitForText(QStringLiteral("Backup <b>drive</b>")));
    EXPECT_EQ(explorer()->volumes().size(), 2u);
    shot("disk-cleanup-home");
    openExplorer();
    auto* scan = waitFor<QPushButton>(QStringLiteral("zizuzOzarScanButton"));
    EXPECT_EQ(scan->text(), QStringLiteral("Select a disk"));
    EXPECT_FALSE(scan->isEnabled());
    // The header button exists from the start and is merely hidden while there is nothing to
    // rescan.
    EXPECT_FALSE(page_->findChild<QPushButton*>(QStringLiteral("zizuzOzarRescan"))->isVisible());
    // A name from the disk shows as written, never as markup.
    EXPECT_TRUE(waitForText(QStringLiteral("Backup <b>drive</b>")));
    shot("zizuz-ozar-picker");

    QTest::mouseClick(waitFor<QWidget>(QStringLiteral("zizuzOzarVolume./media/ann/Backup")), Qt::LeftButton);
    // The button is fetched again because picking a volume can rebuild the page's body, which
    // would leave the earlier pointer dangling.
    ASSERT_TRUE(testing::waitUntil([&] {
        scan = page_->findChild<QPushButton*>(QStringLiteral("zizuzOzarScanButton"));
        return scan != nullptr && scan->isVisible() && scan->isEnabled();
    }));
    EXPECT_EQ(scan->toolTip(), QStringLiteral("Scan Backup <b>drive</b>"));
    EXPECT_GE(contrastOf(waitForText(QStringLiteral("Choose a disk to analyze"))), 4.5);
    shot("zizuz-ozar-picker-selected");

    QTest::mouseClick(scan, Qt::LeftButton);
    auto* count = waitFor<QLabel>(QStringLiteral("zizuzOzarScannedCount"));
    // The label can be there before the scan's first report arrives, so the wait is for the text
    // with 128 in it and not just for the label.
    ASSERT_TRUE(testing::waitUntil([&] {
        count = page_->findChild<QLabel*>(QStringLiteral("zizuzOzarScannedCount"));
        return count != nullptr && count->isVisible() && count->text() == QStringLiteral("Items scanned · 128");
    }));
    EXPECT_TRUE(waitForText(QStringLiteral("Scanning Backup <b>drive</b>…")));
    shot("zizuz-ozar-scanning");

    // Released only now: an earlier release could let the scan finish before the scanning state
    // was checked.
    script_->release();
    auto* results = waitFor<ZizuzOzarResultsView>(QStringLiteral("zizuzOzarResults"));
    ASSERT_TRUE(results);
    // A second scan of the same tree gives the expected total, so no size that depends on the file
    // system is written into the test.
    const auto expected = ZizuzOzarScanner::scan(script_->root, [](int) {});
    EXPECT_EQ(results->folder()->bytes(), expected.root.bytes());
    EXPECT_EQ(waitFor<QLabel>(QStringLiteral("zizuzOzarAnalyzed"))->text(),
              QStringLiteral("Analyzed ") + zizuzOzarSizeText(expected.root.bytes()));
    // A volume-list change meanwhile keeps the folder the user is in.
    results->openFolder(results->folder()->items().front().node);
    // The list function still returns the same two volumes; the signal merely makes the model load
    // them again.
    Q_EMIT watcher_->mounted(QStringLiteral("/media/ann/Other"));
    ASSERT_TRUE(testing::waitUntil([&] { return !explorer()->isLoadingVolumes() && explorer()->volumes().size() == 2; }));
    // Lets a rebuild queued by the reload run first, so the checks below see the page as it is
    // afterwards.
    QApplication::processEvents();
    // The same pointer shows that the view was kept, not built again, and the single ancestor is
    // the scan root above the opened folder.
    EXPECT_EQ(page_->findChild<ZizuzOzarResultsView*>(), results);
    EXPECT_EQ(results->ancestors().size(), 1u);
    EXPECT_TRUE(waitFor<QPushButton>(QStringLiteral("zizuzOzarRescan"))->isEnabled());
    EXPECT_TRUE(waitFor<QPushButton>(QStringLiteral("zizuzOzarSwitchVolume"))->isVisible());
    shot("zizuz-ozar-results");

    QTest::mouseClick(waitFor<QPushButton>(QStringLiteral("zizuzOzarSwitchVolume")), Qt::LeftButton);
    waitFor<QWidget>(QStringLiteral("zizuzOzarPicker"));
    QTest::mouseClick(waitFor<QPushButton>(QStringLiteral("zizuzOzarHome")), Qt::LeftButton);
    waitFor<DiskCleanupCard>(QStringLiteral("zizuzOzarOpenButton"));
}

TEST_F(ZizuzOzarPageTest, AnUnpluggedDiskAndAFailedScanOfferTheWayBack) {
    makePage();
    openExplorer();
    QTest::mouseClick(waitFor<QWidget>(QStringLiteral("zizuzOzarVolume./media/ann/Backup")), Qt::LeftButton);
    ASSERT_TRUE(testing::waitUntil([&] {
        auto* scan = page_->findChild<QPushButton*>(QStringLiteral("zizuzOzarScanButton"));
        return scan != nullptr && scan->isVisible() && scan->isEnabled();
    }));
    QTest::mouseClick(page_->findChild<QPushButton*>(QStringLiteral("zizuzOzarScanButton")), Qt::LeftButton);
    // Waits for the stop button so that the disk goes away during a scan, which is still blocked
    // because nothing has released it.
    waitFor<QPushButton>(QStringLiteral("zizuzOzarStop"));
    {
        std::lock_guard lock(lists_->mutex);
        // The list shrinks before the signal is sent, as the reload that follows reads it. The
        // last entry is the Backup disk being scanned.
        lists_->volumes.pop_back();
    }
    ASSERT_TRUE(watcher_);
    Q_EMIT watcher_->unmounted(QStringLiteral("/media/ann/Backup"));
    waitFor<QWidget>(QStringLiteral("zizuzOzarDisconnected"));
    EXPECT_TRUE(waitForText(QStringLiteral("Backup <b>drive</b> was disconnected.")));
    EXPECT_TRUE(waitForText(QStringLiteral("Scan incomplete")));
    EXPECT_TRUE(waitForText(QStringLiteral("Reconnect this disk to scan again, or choose another disk.")));
    shot("zizuz-ozar-disconnected");

    // Back again: the title changes and "Rescan" appears without the user doing anything.
    {
        std::lock_guard lock(lists_->mutex);
        // The same id and url as before, so the returning volume can be matched with the one that
        // was lost.
        lists_->volumes.push_back(explorerVolume("/3:4", "Backup <b>drive</b>", "/media/ann/Backup"));
    }
    Q_EMIT watcher_->mounted(QStringLiteral("/media/ann/Backup"));
    EXPECT_TRUE(waitForText(QStringLiteral("Backup <b>drive</b> is connected again.")));

    // Failure first, then release: the scan started by "Rescan" finds the gate open and throws
    // this text at once.
    script_->failure = QStringLiteral("Permission denied <i>here</i>");
    script_->release();
    QPushButton* rescan = nullptr;
    // Found by its visible text, since the page's header has a rescan button as well and the one
    // on show is wanted.
    ASSERT_TRUE(testing::waitUntil([&] {
        for (QPushButton* button : page_->findChildren<QPushButton*>()) {
            if (button->isVisible() && button->text() == QStringLiteral("Rescan")) {
                rescan = button;
                return true;
            }
        }
        return false;
    }));
    QTest::mouseClick(rescan, Qt::LeftButton);
    auto* message = waitFor<QLabel>(QStringLiteral("zizuzOzarFailureMessage"));
    EXPECT_EQ(message->text(), QStringLiteral("Permission denied <i>here</i>"));
    EXPECT_EQ(message->textFormat(), Qt::PlainText);
    shot("zizuz-ozar-failed");
}

}  // namespace
}  // namespace brimvale
