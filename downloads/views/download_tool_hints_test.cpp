/*
 * Checks which tools get a hint and what Check Again does to the queue. The first test feeds
 * hand-made entries and tool locations to missingDownloadTools. The second writes a queue to a
 * temporary folder, loads it into a real model and clicks the button on a shown page, with a flag
 * in the fixture deciding whether aria2c is found. The fixture stops the model's jobs before the
 * folder goes.
 */
#include "downloads/views/download_tool_hints.h"

#include "downloads/queue/downloads_model.h"
#include "downloads/store/download_queue_store.h"
#include "downloads/views/downloads_workspace_view.h"
#include "testing/support/pixel_contrast.h"
#include "testing/support/wait_until.h"

#include <QDateTime>
#include <QPushButton>
#include <QTimeZone>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace brimvale {
namespace {

// An entry with a failure, whatever its status; nullopt for `tool` makes a failure that blames no
// helper tool.
DownloadItem failedFor(std::optional<DownloadHelperTool> tool, DownloadStatus status = DownloadStatus::failed) {
    DownloadItem item;
    item.id = QUuid::createUuid();
    item.kind = DownloadKind::file;
    item.name = QStringLiteral("entry");
    // A closed port on loopback: a retried entry fails again without reaching anything.
    item.source = QStringLiteral("http://127.0.0.1:9/entry");
    item.status = status;
    item.failure = DownloadFailure{QStringLiteral("missing"), std::nullopt, tool};
    item.createdAt = QDateTime::fromSecsSinceEpoch(1'700'000'000, QTimeZone::utc());
    return item;
}

TEST(DownloadToolHints, OnlyFailedEntriesNamingAToolStillMissingGiveAHintInToolOrder) {
    using T = DownloadHelperTool;
    DownloadTools none;
    DownloadTools withFFmpeg;
    withFFmpeg.ffmpeg = QStringLiteral("/usr/bin/ffmpeg");
    // The first case lists ffmpeg before yt-dlp and yt-dlp twice, yet expects yt-dlp, then ffmpeg:
    // the order comes from the tools, not the entries, and repeats fold into one.
    const struct {
        const char* why;
        std::vector<DownloadItem> items;
        DownloadTools tools;
        std::vector<T> expected;
    } cases[] = {
        {"two yt-dlp failures and one ffmpeg give two hints, yt-dlp first",
         {failedFor(T::ffmpeg), failedFor(T::ytDLP), failedFor(T::ytDLP)}, none, {T::ytDLP, T::ffmpeg}},
        {"a located tool gives none", {failedFor(T::ffmpeg), failedFor(T::aria2c)}, withFFmpeg, {T::aria2c}},
        {"another failure gives none", {failedFor(std::nullopt)}, none, {}},
        {"an entry no longer failed gives none", {failedFor(T::aria2c, DownloadStatus::paused)}, none, {}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(missingDownloadTools(c.items, c.tools), c.expected) << c.why;
    }
}

class DownloadToolHintPageTest : public ::testing::Test {
protected:
    // Jobs may still run after a test, so the model is told to stop and the wait runs until no
    // entry has a job; only then are the members destroyed.
    void TearDown() override {
        if (model_) {
            model_->stopForQuit();
            const DownloadsModel* raw = model_.get();
            EXPECT_TRUE(testing::waitUntil([&] {
                return std::none_of(raw->items().begin(), raw->items().end(),
                                    [&](const DownloadItem& entry) { return raw->hasJob(entry.id); });
            }));
        }
    }

    // Members are destroyed from the last to the first, so the model goes before the flag its
    // locateTools callback reads and before the folder that holds its files.
    QTemporaryDir folder_;
    bool aria2Installed_ = false;
    std::unique_ptr<DownloadsModel> model_;
};

TEST_F(DownloadToolHintPageTest, CheckAgainRetriesTheEntriesOnceTheToolIsThereAndTheHintGoes) {
    const QString root = folder_.filePath(QStringLiteral("accounts"));
    DownloadItem torrent = failedFor(DownloadHelperTool::aria2c);
    DownloadItem other = failedFor(std::nullopt);
    torrent.destination = other.destination = QUrl::fromLocalFile(folder_.filePath(QStringLiteral("Downloads")));
    // The queue must be on disk before the model is made, which reads it for the same account and
    // root.
    DownloadQueueStore(QStringLiteral("user-1"), root).saveQueue({torrent, other});
    DownloadsModel::Dependencies dependencies;
    dependencies.accountsRoot = root;
    dependencies.owner = QStringLiteral("user-1");
    // Reads the flag at each call, so the test can install aria2c between two clicks.
    dependencies.locateTools = [this] {
        DownloadTools tools;
        if (aria2Installed_) {
            tools.aria2c = QStringLiteral("/usr/bin/aria2c");
        }
        return tools;
    };
    model_ = std::make_unique<DownloadsModel>(std::move(dependencies));
    ASSERT_EQ(model_->items().size(), 2u);
    ASSERT_EQ(model_->items()[0].failure.value_or(DownloadFailure{}).missingTool, DownloadHelperTool::aria2c);
    DownloadsWorkspaceView page(*model_);
    page.resize(900, 600);
    page.show();

    // Hints that went are hidden at once and deleted later.
    const auto hints = [&] {
        QList<DownloadToolHint*> shown;
        for (DownloadToolHint* hint : page.findChildren<DownloadToolHint*>()) {
            if (hint->isVisible()) {
                shown.append(hint);
            }
        }
        return shown;
    };
    // Two entries failed, but only one names a tool.
    ASSERT_EQ(hints().size(), 1);
    testing::keepScreenshot(page.grab().toImage(), QStringLiteral("downloads-tool-hint"));
    auto* check = hints()[0]->findChild<QPushButton*>();
    ASSERT_NE(check, nullptr);
    EXPECT_EQ(check->text(), QStringLiteral("Check Again"));

    // Still not installed: nothing is retried.
    QTest::mouseClick(check, Qt::LeftButton);
    EXPECT_EQ(model_->item(torrent.id)->status, DownloadStatus::failed);

    aria2Installed_ = true;
    QTest::mouseClick(check, Qt::LeftButton);
    // Looked at right after the click, with no wait, since the retried entry can fail again later.
    EXPECT_NE(model_->item(torrent.id)->status, DownloadStatus::failed);
    EXPECT_FALSE(model_->item(torrent.id)->failure);
    EXPECT_EQ(model_->item(other.id)->status, DownloadStatus::failed) << "an entry failed for another reason stays";
    EXPECT_TRUE(testing::waitUntil([&] { return hints().isEmpty(); }));
}

}  // namespace
}  // namespace brimvale
