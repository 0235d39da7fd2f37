/*
 * Drives the downloads page, its video sheet, row menu, drops and settings panel against a real
 * model. The fixture saves a queue and settings in a temporary folder, builds the model on that
 * folder and shows the page over it; each test then acts through the widgets or the model and
 * checks the other side. The tools are whatever the fixture's tools_ holds, so a test makes one
 * appear by assigning a path and asking the model to look again. Steps that may finish later are
 * awaited with waitUntil, the rest are checked at once.
 */
#include "downloads/views/downloads_video_sheet.h"

#include "downloads/queue/downloads_model.h"
#include "downloads/views/download_row.h"
#include "downloads/views/downloads_install_command.h"
#include "downloads/views/downloads_settings_view.h"
#include "downloads/views/downloads_workspace_view.h"
#include "tasks/tasks_button_style.h"
#include "testing/support/test_files.h"
#include "testing/support/wait_until.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QClipboard>
#include <QDir>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace brimvale {
namespace {

TEST(DownloadsVideoSheet, Details) {
    const auto info = [](std::optional<QString> uploader, std::optional<double> duration,
                         std::optional<int> height, bool playlist, std::optional<int> count) {
        VideoInfo value;
        value.uploader = std::move(uploader);
        value.duration = duration;
        value.maxHeight = height;
        value.isPlaylist = playlist;
        value.entryCount = count;
        return value;
    };
    const struct {
        std::optional<VideoInfo> value;
        const char* shown;
    } cases[] = {
        {std::nullopt, ""},
        {info("Ann", 0.3, 1080, false, std::nullopt), "Ann · 1 sec · Up to 1080p"},
        {info("", 59.4, std::nullopt, false, std::nullopt), "59 sec"},
        {info(std::nullopt, 3599.6, std::nullopt, false, std::nullopt), "60 min"},
        {info(std::nullopt, 3600, std::nullopt, true, 12), "1 hr · Playlist · 12 videos"},
        {info(std::nullopt, -4, std::nullopt, true, std::nullopt), ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DownloadsVideoSheet::details(c.value), QString::fromUtf8(c.shown)) << c.shown;
    }
}

// Two videos wait for a format, the saved preference is MP3 and no tool is found: the state each
// test starts from.
class DownloadsVideoPageTest : public ::testing::Test {
protected:
    // The queue and settings must be on disk before the model is built, with the same root and
    // owner, for the model to start with them.
    void SetUp() override {
        const QString root = QDir(home_.path()).filePath("store");
        std::vector<DownloadItem> stored;
        const QDateTime base = QDateTime::currentDateTimeUtc();
        for (int i = 0; i < 2; ++i) {
            DownloadItem entry;
            entry.id = QUuid::createUuid();
            entry.source = QStringLiteral("https://www.youtube.com/watch?v=v%1&list=PL1").arg(i);
            entry.kind = DownloadKind::video;
            entry.name = QStringLiteral("Harbour at dawn, part %1").arg(i + 1);
            entry.destination = QUrl::fromLocalFile(QDir(home_.path()).filePath("Downloads"));
            entry.status = DownloadStatus::needsInput;
            entry.inspected = true;
            // The link offers a playlist but the video is not one itself, which is the case where
            // the sheet shows its scope options.
            entry.offersPlaylist = true;
            VideoInfo info;
            info.title = entry.name;
            info.uploader = QStringLiteral("Coastal Films");
            // 754 seconds are 12 minutes and 34 seconds, the text the sheet test looks for.
            info.duration = 754;
            info.maxHeight = 1080;
            entry.video = info;
            // Creation times one second apart keep the two entries from sharing a timestamp.
            entry.createdAt = base.addSecs(i);
            stored.push_back(entry);
            ids_.push_back(entry.id);
        }
        DownloadQueueStore store(QStringLiteral("user-1"), root);
        store.saveQueue(stored);
        DownloadSettings settings;
        // Together with the missing ffmpeg, this makes the sheet fall back to the best quality.
        settings.videoQuality = VideoDownloadQuality::audioMP3;
        store.saveSettings(settings);

        DownloadsModel::Dependencies dependencies;
        dependencies.accountsRoot = root;
        dependencies.owner = QStringLiteral("user-1");
        // Without yt-dlp a chosen entry fails at once, so nothing runs past the test.
        dependencies.locateTools = [this] { return tools_; };
        model_ = std::make_unique<DownloadsModel>(std::move(dependencies));
        page_ = std::make_unique<DownloadsWorkspaceView>(*model_);
        page_->resize(760, 560);
        page_->show();
    }
    // The page refers to the model, so it goes first. The model is then told to stop and is
    // destroyed only after no entry has a job left.
    void TearDown() override {
        page_.reset();
        model_->stopForQuit();
        EXPECT_TRUE(testing::waitUntil([&] {
            return std::none_of(model_->items().begin(), model_->items().end(),
                                [&](const DownloadItem& entry) { return model_->hasJob(entry.id); });
        }));
        model_.reset();
    }

    // Saves a picture only when the environment variable names a folder; an ordinary run skips it.
    static void screenshot(QWidget& widget, const char* name) {
        if (const QByteArray shot = qgetenv("BRIMVALE_SCREENSHOT_DIR"); !shot.isEmpty()) {
            widget.grab().save(QDir(QString::fromLocal8Bit(shot)).filePath(QString::fromLatin1(name)));
        }
    }

    // findChildren lists the options in the order they were created, which is also the order of
    // their button ids. An index past the end gives null, while `host` must name an existing
    // widget.
    static QRadioButton* option(QWidget& sheet, const char* host, int index) {
        const QList<QRadioButton*> options = sheet.findChild<QWidget*>(host)->findChildren<QRadioButton*>();
        return options.value(index);
    }

    // Declared first and so destroyed last: the folder outlives the model and the page that work
    // on it.
    QTemporaryDir home_;
    // The model's locateTools returns a copy of this at each call, so a changed path takes effect
    // with the next refreshTools.
    DownloadTools tools_;
    std::vector<QUuid> ids_;
    std::unique_ptr<DownloadsModel> model_;
    std::unique_ptr<DownloadsWorkspaceView> page_;
};

TEST_F(DownloadsVideoPageTest, TheFormatSheetAsksForEachWaitingVideoInTurn) {
    // Both entries are queued, but the sheet asks about the first one only; the second has to wait
    // until it is answered.
    model_->enqueuePrompt(ids_[0]);
    model_->enqueuePrompt(ids_[1]);
    ASSERT_TRUE(testing::waitUntil([&] { return page_->videoSheet() && page_->videoSheet()->isVisible(); }));
    DownloadsVideoSheet* sheet = page_->videoSheet();
    EXPECT_EQ(sheet->entry(), ids_[0]);
    EXPECT_TRUE(sheet->isModal());
    // The saved MP3 default needs ffmpeg, which is missing: best quality, MP3 off, the hint shown.
    EXPECT_EQ(sheet->quality(), VideoDownloadQuality::best);
    // Index 4 is the MP3 option, the only format that is disabled without ffmpeg.
    EXPECT_FALSE(option(*sheet, "downloadsVideoFormat", 4)->isEnabled());
    EXPECT_TRUE(option(*sheet, "downloadsVideoPlaylist", 0)->isChecked());
    // The sheet has a single checkbox, so a search by type is enough to find it.
    auto* others = sheet->findChild<QCheckBox*>();
    ASSERT_NE(others, nullptr);
    EXPECT_TRUE(others->isVisible());
    EXPECT_EQ(others->text(), QStringLiteral("Also use for the other waiting videos (1)"));
    const QList<QLabel*> labels = sheet->findChildren<QLabel*>();
    EXPECT_TRUE(std::any_of(labels.begin(), labels.end(), [](QLabel* label) {
        return label->isVisible() && label->text() == QStringLiteral("Coastal Films · 12 min 34 sec · Up to 1080p");
    }));
    screenshot(*sheet, "downloads-video-sheet.png");

    // ffmpeg turns up while the sheet is open: MP3 can be chosen.
    tools_.ffmpeg = QStringLiteral("/usr/bin/ffmpeg");
    // No wait follows, so the sheet must have refreshed by the time this call returns.
    model_->refreshTools();
    EXPECT_TRUE(option(*sheet, "downloadsVideoFormat", 4)->isEnabled());
    // The point lies on the option's indicator. A radio button ignores clicks beside its indicator
    // and text, which the centre of a widely stretched option could be.
    QTest::mouseClick(option(*sheet, "downloadsVideoFormat", 3), Qt::LeftButton, {}, QPoint(6, 6));
    QTest::mouseClick(option(*sheet, "downloadsVideoPlaylist", 1), Qt::LeftButton, {}, QPoint(6, 6));
    QTest::mouseClick(sheet->findChild<QAbstractButton*>("downloadsVideoDownload"), Qt::LeftButton);
    const DownloadItem first = *model_->item(ids_[0]);
    ASSERT_TRUE(first.videoChoice);
    // Index 3 is M4A and scope 1 the entire playlist, so both clicks must have reached the model.
    EXPECT_EQ(*first.videoChoice, (VideoChoice{VideoDownloadQuality::audioM4A, true}));

    // The next waiting video gets a sheet of its own, starting from the format chosen last.
    ASSERT_TRUE(testing::waitUntil(
        [&] { return page_->videoSheet() && page_->videoSheet()->entry() == ids_[1] && page_->videoSheet()->isVisible(); }));
    // A sheet takes its first format from the model's settings, so this also shows that the first
    // answer became the new preference there.
    EXPECT_EQ(page_->videoSheet()->quality(), VideoDownloadQuality::audioM4A);
    EXPECT_FALSE(page_->videoSheet()->findChild<QCheckBox*>()->isVisible()) << "no other video waits";
    // Rejecting follows the same path as Escape: the prompt goes away, but the entry keeps waiting
    // for input.
    page_->videoSheet()->reject();
    ASSERT_TRUE(testing::waitUntil([&] { return !page_->videoSheet(); }));
    EXPECT_FALSE(model_->prompt());
    EXPECT_EQ(model_->item(ids_[1])->status, DownloadStatus::needsInput);

    // The row offers the question again.
    DownloadRow* row = page_->row(ids_[1]);
    ASSERT_NE(row, nullptr);
    ASSERT_TRUE(row->chooseButton()->isVisible());
    EXPECT_EQ(row->chooseButton()->text(), QStringLiteral("Choose Format…"));
    screenshot(*page_, "downloads-page-choose-format.png");
    QTest::mouseClick(row->chooseButton(), Qt::LeftButton);
    ASSERT_TRUE(testing::waitUntil([&] { return page_->videoSheet() && page_->videoSheet()->entry() == ids_[1]; }));
}

TEST_F(DownloadsVideoPageTest, TheRowMenuCopiesTheLinkAndOffersTheOtherKinds) {
    DownloadRow* row = page_->row(ids_[0]);
    ASSERT_NE(row, nullptr);
    QMenu menu;
    row->fillMenu(menu);
    QStringList titles;
    for (QAction* action : menu.actions()) {
        titles << action->text();
    }
    // The empty title is the separator before Remove.
    EXPECT_EQ(titles, (QStringList{"Copy Link", "Download As", "", "Remove"}));
    auto* as = menu.findChild<QMenu*>("downloadsDownloadAs");
    ASSERT_NE(as, nullptr);
    QStringList kinds;
    for (QAction* action : as->actions()) {
        kinds << action->text();
    }
    // The entry is a video already, so that kind is not among the offers.
    EXPECT_EQ(kinds, (QStringList{"Download as File", "Choose Links from Page", "Download as Torrent"}));

    // Emptied first, so text left on the clipboard earlier cannot make the next check pass.
    QApplication::clipboard()->clear();
    menu.actions()[0]->trigger();
    EXPECT_EQ(QApplication::clipboard()->text(), model_->item(ids_[0])->source);

    as->actions()[0]->trigger();
    // Taken after the action, as a copy. Changing the kind also marks it as overridden and drops
    // the video details, which no longer apply to a plain file.
    const DownloadItem changed = *model_->item(ids_[0]);
    EXPECT_EQ(changed.kind, DownloadKind::file);
    EXPECT_TRUE(changed.kindOverridden);
    EXPECT_FALSE(changed.video);
}

TEST_F(DownloadsVideoPageTest, DropsAddLinksAndAFileThatIsNoLinkShowsTheNotice) {
    const QString pdf = QDir(home_.path()).filePath("report.pdf");
    testing::writeFile(pdf, "%PDF-1.4");
    QMimeData file;
    file.setUrls({QUrl::fromLocalFile(pdf)});
    page_->acceptDrop(file);
    EXPECT_EQ(model_->notice(), QStringLiteral("Only .torrent files can be dropped here. Drop web links to download them."));
    // The refused file must leave the queue at its two stored entries.
    EXPECT_EQ(model_->items().size(), 2u);
    // The extension is compared in any letter case.
    const QString torrent = QDir(home_.path()).filePath("Swarm.TORRENT");
    // A minimal bencoded dictionary whose info part holds just a name.
    testing::writeFile(torrent, "d4:infod4:name5:swarmee");
    QMimeData dropped;
    dropped.setUrls({QUrl::fromLocalFile(torrent)});
    page_->acceptDrop(dropped);
    // The torrent is awaited, unlike the text drop further down, which must have added its entry
    // when acceptDrop returns. New entries come to the front.
    ASSERT_TRUE(testing::waitUntil([&] { return model_->items().size() == 3u; }));
    EXPECT_EQ(model_->items().front().kind, DownloadKind::torrent);
    // Cleared so that the final check speaks for the text drop alone.
    model_->setNotice(std::nullopt);

    QMimeData text;
    // The link has to be picked out of the words around it, and its site makes the entry a video.
    text.setText(QStringLiteral("watch https://vimeo.com/12345 tonight"));
    page_->acceptDrop(text);
    ASSERT_EQ(model_->items().size(), 4u);
    EXPECT_EQ(model_->items().front().kind, DownloadKind::video);
    EXPECT_FALSE(model_->notice());
}

// Follows values in both directions, from the boxes to the model and back, and then the tool rows
// as tools turn up.
TEST_F(DownloadsVideoPageTest, TheSettingsPanelHoldsItsValuesToTheirRangesAndFollowsTheTools) {
    QTest::mouseClick(page_->findChild<QPushButton*>("downloadsSettings"), Qt::LeftButton);
    auto* panel = qobject_cast<DownloadsSettingsView*>(page_->settingsPanel());
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(testing::waitUntil([&] { return panel->isVisible(); }));
    EXPECT_TRUE(panel->windowFlags().testFlag(Qt::Popup));

    QSpinBox* maxConcurrent = panel->maxConcurrentBox();
    QSpinBox* connections = panel->connectionsBox();
    EXPECT_EQ(maxConcurrent->value(), model_->settings().maxConcurrent);
    // The box cuts 20 to its maximum of 8 before it reports a change, so the model receives 8.
    // Stepping past either end afterwards must change nothing.
    maxConcurrent->setValue(20);
    EXPECT_EQ(maxConcurrent->value(), 8);
    EXPECT_EQ(model_->settings().maxConcurrent, 8);
    maxConcurrent->stepUp();
    EXPECT_EQ(model_->settings().maxConcurrent, 8);
    connections->setValue(1);
    connections->stepDown();
    EXPECT_EQ(model_->settings().connections, 1);
    // A value set elsewhere shows at once, clamped by the model.
    model_->setConnections(40);
    // The model turns 40 into 16 and its signal refreshes the box without any wait.
    EXPECT_EQ(connections->value(), 16);
    panel->findChild<QCheckBox*>("downloadsStopSeeding")->click();
    EXPECT_FALSE(model_->settings().stopSeeding);
    // A second store reads the same folder, which proves that the change was written to disk and
    // not just held by the model.
    EXPECT_FALSE(DownloadQueueStore(QStringLiteral("user-1"), QDir(home_.path()).filePath("store"))
                     .loadSettings()
                     .settings.stopSeeding);

    // Each missing tool shows one install command, so this counts the missing tools: 3 at first,
    // then 1 when only ffmpeg is left.
    const auto installShown = [&] {
        int shown = 0;
        for (const DownloadsInstallCommand* command : panel->findChildren<DownloadsInstallCommand*>()) {
            shown += command->isVisible() ? 1 : 0;
        }
        return shown;
    };
    EXPECT_EQ(installShown(), 3);
    screenshot(*panel, "downloads-settings-missing-tools.png");
    // Too long for the 290 pixels of a path label, so its text is shortened. The check below
    // therefore looks for the short aria2c path, which is displayed unchanged.
    tools_.ytDLP = QStringLiteral("/opt/some/very/long/folder/path/that/does/not/fit/the/panel/bin/yt-dlp");
    tools_.aria2c = QStringLiteral("/usr/bin/aria2c");
    panel->findChild<QPushButton*>()->setFocus();
    // The button has no object name, so it is found by its text.
    for (QPushButton* button : panel->findChildren<QPushButton*>()) {
        if (button->text() == QStringLiteral("Check Again")) {
            button->click();
        }
    }
    EXPECT_EQ(installShown(), 1);
    const QList<QLabel*> labels = panel->findChildren<QLabel*>();
    EXPECT_TRUE(std::any_of(labels.begin(), labels.end(), [](QLabel* label) {
        return label->isVisible() && label->text() == QStringLiteral("/usr/bin/aria2c");
    }));
    screenshot(*panel, "downloads-settings.png");
    // Closing deletes the panel, so `panel` must not be used after this.
    panel->close();
}

}  // namespace
}  // namespace brimvale
