/*
 * Tests the downloads page from its small parts up to whole runs. The first tests call the status
 * text, the progress bar and the kind tile directly and compare strings or sampled pixels. The
 * rest go through a fixture that builds a DownloadsModel on a temporary store, puts a
 * DownloadsWorkspaceView over it and fetches from loopback servers shared by the suite. Derived
 * fixtures write a queue or a resume record to that store before the base SetUp, because the model
 * reads it while being built. Work finishes through the event loop, so results are polled by entry
 * id, and TearDown drops the page before the model it refers to.
 */
#include "core/sentence_format.h"
#include "core/user_defaults.h"
#include "downloads/errors/aria2_error.h"
#include "downloads/errors/download_error.h"
#include "downloads/http/download_part_file.h"
#include "downloads/http/http_resume_state.h"
#include "downloads/queue/downloads_model.h"
#include "downloads/store/download_queue_store.h"
#include "downloads/views/download_kind_tile.h"
#include "downloads/views/download_progress_text.h"
#include "downloads/views/download_row.h"
#include "downloads/views/downloads_progress_bar.h"
#include "downloads/views/downloads_tinted_box.h"
#include "downloads/views/downloads_workspace_view.h"

#include "foundation/localization/app_language.h"
#include "foundation/localization/localized_string.h"
#include "foundation/localization/localizer.h"
#include "tasks/tasks_elided_label.h"
#include "tasks/tasks_icon_button.h"
#include "tasks/tasks_palette.h"
#include "testing/support/download_test_servers.h"
#include "testing/support/pixel_contrast.h"
#include "testing/support/private_bus.h"
#include "testing/support/refused_port.h"
#include "testing/support/shown_window.h"
#include "testing/support/test_files.h"
#include "testing/support/test_languages.h"
#include "testing/support/wait_until.h"

#include <QDateTime>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QLayout>
#include <QMenu>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>

namespace brimvale {
namespace {

// The file manager's ShowItems on a bus of the test's own, recording what it was asked to show.
class FileManagerStandIn : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.FileManager1")

public:
    // Grows with every call, so a test can wait for it to be non-empty and then compare the whole
    // list, which also catches an unexpected second request.
    QStringList shown;

public Q_SLOTS:
    // Has to stay a public slot: the object is registered with ExportAllSlots, and the interface
    // name comes from the class info above. The second string of the call is accepted, so that the
    // signature matches, and ignored.
    void ShowItems(const QStringList& uris, const QString&) { shown += uris; }
};

// Builds an entry with a fresh id and just the fields the status text and the bar are tested on;
// the rest keep their defaults. An empty total stands for a size that is not known.
DownloadItem entryWith(DownloadStatus status, std::int64_t received, std::optional<std::int64_t> total) {
    DownloadItem item;
    item.id = QUuid::createUuid();
    item.name = QStringLiteral("file.bin");
    item.status = status;
    item.receivedBytes = received;
    item.totalBytes = total;
    return item;
}

TEST(DownloadProgressText, StatusLines) {
    DownloadLiveStats live;
    // The odd figures check the rounding: 2'500'000.9 must read 2.5 MB/s, and 3725 seconds, which
    // is 1 hour, 2 minutes and 5 seconds, must read "1 hr 2 min" with the seconds dropped.
    live.speed = 2'500'000.9;
    live.eta = 3725;
    live.connections = 6;
    // Between tries: whatever figures are left over, only the try and the size are said.
    DownloadLiveStats retrying = live;
    // The copy keeps its speed, time left and connections on purpose. If the text let any of them
    // through while a try is pending, the expected retry line would not match.
    retrying.retryingTry = 2;
    retrying.maxTries = 6;
    const struct {
        DownloadItem item;
        std::optional<DownloadLiveStats> live;
        QString expected;
    } cases[] = {
        {entryWith(DownloadStatus::downloading, 1'000'000, 5'000'000), live,
         "1.0 MB of 5.0 MB · 2.5 MB/s · 1 hr 2 min left · 6 connections"},
        {entryWith(DownloadStatus::downloading, 0, std::nullopt), std::nullopt, "Starting…"},
        {entryWith(DownloadStatus::downloading, 11, 1'000), retrying,
         "Retrying: try 2 of 6 · 11 bytes of 1.0 kB"},
        {entryWith(DownloadStatus::paused, 0, 5'000'000), std::nullopt, "Paused · 5.0 MB"},
        {entryWith(DownloadStatus::paused, 1'000'000, 5'000'000), std::nullopt, "Paused · 1.0 MB of 5.0 MB"},
        {entryWith(DownloadStatus::completed, 5'000'000, 5'000'000), std::nullopt, "Completed · 5.0 MB"},
        // One byte is said in the singular, received or in all.
        {entryWith(DownloadStatus::completed, 1, 1), std::nullopt, "Completed · 1 byte"},
        {entryWith(DownloadStatus::downloading, 1, 1'000), retrying, "Retrying: try 2 of 6 · 1 byte of 1.0 kB"},
        {entryWith(DownloadStatus::failed, 10, 20), std::nullopt, "Failed"},
        {entryWith(DownloadStatus::queued, 0, std::nullopt), std::nullopt, "Queued"},
    };
    // The expected sentence is printed with a mismatch, since the cases have no names of their
    // own.
    for (const auto& c : cases) {
        EXPECT_EQ(DownloadProgressText::text(c.item, c.live), c.expected) << c.expected.toStdString();
    }
    // A duration has at most two units. 59.4 rounds to 59 seconds, 0.2 is raised to one second
    // rather than shown as zero, 125 splits into 2 × 60 + 5, and 7200 is exactly two hours, so its
    // zero minutes are left out.
    EXPECT_EQ(DownloadProgressText::duration(59.4), QStringLiteral("59 sec"));
    EXPECT_EQ(DownloadProgressText::duration(0.2), QStringLiteral("1 sec"));
    EXPECT_EQ(DownloadProgressText::duration(125), QStringLiteral("2 min 5 sec"));
    EXPECT_EQ(DownloadProgressText::duration(7200), QStringLiteral("2 hr"));
}

// Failures of the queue's and the helpers' own, and one that names no cause, recorded while the
// app spoke English, are said in the language of the moment; aria2's own words stay as they came,
// but for the answer to a link it can make nothing of, which is ours.
TEST(DownloadProgressText, OurOwnFailureWordsReadInTheLanguageOfTheMoment) {
    // The thrown 42 is no exception class at all, so it carries no message and has to end in the
    // general sentence for an unknown error.
    const struct {
        std::exception_ptr error;
        QString chinese;
    } cases[] = {
        {std::make_exception_ptr(42), QStringLiteral("发生了未知错误。")},
        {std::make_exception_ptr(DownloadError::tool(QStringLiteral("The downloads queue closed."))),
         QStringLiteral("下载队列已关闭。")},
        {std::make_exception_ptr(Aria2Error::invalidResponse()), QStringLiteral("aria2 返回了意外的响应。")},
        {std::make_exception_ptr(Aria2Error::notRunning(QString())), QStringLiteral("无法启动 aria2。")},
        {std::make_exception_ptr(Aria2Error::rpc(1, QStringLiteral("Unauthorized"))),
         QStringLiteral("Unauthorized")},
        {std::make_exception_ptr(Aria2Error::rpc(1, QStringLiteral("No URI to download."))),
         QStringLiteral("aria2 在此链接中找不到可以下载的内容。请重新复制完整的链接后再添加。")},
    };
    std::vector<DownloadFailure> failures;
    // The failures are made before the language is switched. Moving this loop below the switch
    // would let sentences translated at the time of recording pass, while the test is about
    // translating them when they are shown.
    for (const auto& c : cases) {
        failures.push_back(DownloadError::wrapping(c.error).failure());
    }
    testing::TestLanguages languages;
    languages.use(AppLanguage::simplifiedChinese);
    // The index pairs a failure with its case, as both lists were filled in the same order.
    for (std::size_t i = 0; i < failures.size(); ++i) {
        EXPECT_EQ(DownloadProgressText::detail(failures[i]).toStdString(), cases[i].chinese.toStdString())
            << failures[i].detail.value_or(QString()).toStdString();
    }
}

// The bar as drawn: the filled part in the status colour up to the fraction, the track after it.
TEST(DownloadsProgressBar, DrawsItsFractionInTheStatusColourLightAndDark) {
    // The appearance is a setting of the whole process, so the loop changes it for everything that
    // runs afterwards, until it is put back to light below.
    for (const Appearance appearance : {Appearance::light, Appearance::dark}) {
        setCurrentAppearance(appearance);
        const struct {
            DownloadStatus status;
            AdaptiveColor color;
        } cases[] = {{DownloadStatus::downloading, tasksAccent}, {DownloadStatus::paused, tasksAmber}};
        for (const auto& c : cases) {
            // 40 of 100 gives a fraction of 0.4, which on a bar 200 wide ends the fill at x = 80.
            // The samples at x = 40 and x = 120 lie well to either side of that edge, and y = 2 is
            // the middle row of the five. The coordinates are image pixels, so they hold at a
            // device pixel ratio of 1.
            const DownloadProgressText::Bar bar = DownloadProgressText::bar(entryWith(c.status, 40, 100));
            EXPECT_EQ(bar.color, c.color);
            DownloadsProgressBar widget;
            widget.resize(200, 5);
            widget.setProgress(bar.fraction, bar.color);
            const QImage image = widget.grab().toImage();
            EXPECT_EQ(image.pixelColor(40, 2).rgb(), c.color.resolved(appearance).rgb());
            EXPECT_NE(image.pixelColor(120, 2).rgb(), c.color.resolved(appearance).rgb());
            // The share is also given as text for assistive tools, which cannot read it from the
            // drawing.
            EXPECT_EQ(widget.accessibleDescription(), QStringLiteral("40%"));
        }
    }
    setCurrentAppearance(Appearance::light);
    // Processing has no fraction even though 1 of 2 bytes is known, so the bar does not show a
    // share of the transfer for work that comes after it.
    EXPECT_FALSE(DownloadProgressText::bar(entryWith(DownloadStatus::processing, 1, 2)).fraction);
}

// A run of unknown length never reads as finished: a piece of the colour slides along the track,
// covering part of it, and it moves while the bar is shown.
TEST(DownloadsProgressBar, UnknownLengthSlidesAPieceInsteadOfFillingTheBar) {
    // The total is cleared after the entry is made, leaving received bytes with nothing to measure
    // them against.
    DownloadItem running = entryWith(DownloadStatus::downloading, 500, 100);
    running.totalBytes.reset();
    const DownloadProgressText::Bar bar = DownloadProgressText::bar(running);
    ASSERT_FALSE(bar.fraction.has_value());
    DownloadsProgressBar widget;
    widget.resize(200, 5);
    widget.setProgress(bar.fraction, bar.color);
    const QRgb fill = bar.color.resolved().rgb();
    // Draws the bar at a given phase and returns the x positions along its middle row that have
    // exactly the fill colour. Blended edge pixels do not match, so the piece may count slightly
    // narrower than it looks.
    const auto filledColumns = [&](double phase) {
        widget.setPhase(phase);
        const QImage image = widget.grab().toImage();
        QList<int> columns;
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixelColor(x, 2).rgb() == fill) {
                columns << x;
            }
        }
        return columns;
    };
    // 100 columns are half of the 200 wide bar. The end phases 0 and 1 are included, and as just
    // an upper limit is checked, a piece that has slid out of view there passes too.
    for (const double phase : {0.0, 0.25, 0.5, 0.75, 1.0}) {
        EXPECT_LT(filledColumns(phase).size(), 100) << "never more than part of the track, at " << phase;
    }
    const QList<int> early = filledColumns(0.3);
    const QList<int> late = filledColumns(0.7);
    // Both lists must hold something before front() is called on them, as front() on an empty list
    // is undefined.
    ASSERT_FALSE(early.isEmpty());
    ASSERT_FALSE(late.isEmpty());
    EXPECT_LT(early.front(), late.front()) << "the piece moves from the leading edge on";

    // The phase is read right after showing and then polled until it differs. No test code sets it
    // in between, so a change has to come from the bar's own animation.
    widget.show();
    const double before = widget.phase();
    EXPECT_TRUE(testing::waitUntil([&] { return widget.phase() != before; }));
    // A length that becomes known during the run takes the bar from the sliding piece to a plain
    // share.
    widget.setProgress(0.4, bar.color);
    EXPECT_EQ(widget.accessibleDescription(), QStringLiteral("40%"));
}

// The tile as drawn: the wash of the status colour at its corner, the symbol in the full colour
// at its centre, the kind's label as its tooltip.
TEST(DownloadKindTile, KindSymbolInTheStatusColourLightAndDark) {
    // The eight statuses share four colours, two to each: accent for work under way, amber for
    // waiting on the user, green for done or seeding, red for ended without a result.
    const struct {
        DownloadStatus status;
        AdaptiveColor color;
    } statuses[] = {{DownloadStatus::probing, tasksAccent},   {DownloadStatus::downloading, tasksAccent},
                    {DownloadStatus::needsInput, tasksAmber}, {DownloadStatus::paused, tasksAmber},
                    {DownloadStatus::seeding, tasksGreen},    {DownloadStatus::completed, tasksGreen},
                    {DownloadStatus::failed, tasksRed},       {DownloadStatus::cancelled, tasksRed}};
    for (const auto& c : statuses) {
        EXPECT_EQ(downloadStatusColor(c.status), c.color);
    }
    const struct {
        DownloadKind kind;
        const char* label;
    } kinds[] = {{DownloadKind::file, "File"},
                 {DownloadKind::video, "Video"},
                 {DownloadKind::webpage, "Web Page"},
                 {DownloadKind::torrent, "Torrent"}};
    for (const Appearance appearance : {Appearance::light, Appearance::dark}) {
        setCurrentAppearance(appearance);
        // Room for four tiles of 34 pixels with three gaps of 6 between them, 154 in all. The x
        // position below moves by 40, a tile and a gap, so the last tile starts at 120 and ends
        // exactly at 154.
        QImage strip(34 * 4 + 6 * 3, 34, QImage::Format_ARGB32);
        strip.fill(appearance == Appearance::light ? Qt::white : Qt::black);
        int x = 0;
        std::vector<QImage> centres;
        for (const auto& k : kinds) {
            DownloadKindTile tile;
            // All four kinds are drawn with the same status, so a difference between their
            // pictures can only come from the symbol and not from the colour.
            tile.display(k.kind, DownloadStatus::completed);
            EXPECT_EQ(tile.toolTip(), QString::fromUtf8(k.label));
            EXPECT_EQ(tile.accessibleName(), QString::fromUtf8(k.label));
            // One fixed pixel format makes the alpha test and the image comparisons below
            // independent of the format the grab happens to return.
            const QImage image = tile.grab().toImage().convertToFormat(QImage::Format_ARGB32);
            const QColor green = tasksGreen.resolved(appearance);
            // The wash: 12 % of the colour over what the tile stands on.
            const QColor ground = tile.palette().color(QPalette::Window);
            // Despite its name this is the middle of the top edge, two pixels down. It lies
            // outside the square from 8 to 25 where the symbol is looked for, so only the wash is
            // measured.
            const QColor corner = image.pixelColor(image.width() / 2, 2);
            // With a ground of 240 and a colour of 40, for example, the mix is 240 × 0.88 + 40 ×
            // 0.12 = 216. The margin of 3 leaves room for rounding in the blending.
            EXPECT_NEAR(corner.red(), ground.red() * 0.88 + green.red() * 0.12, 3) << k.label;
            EXPECT_NEAR(corner.green(), ground.green() * 0.88 + green.green() * 0.12, 3) << k.label;
            EXPECT_NEAR(corner.blue(), ground.blue() * 0.88 + green.blue() * 0.12, 3) << k.label;
            // Some pixel of the glyph carries the full colour.
            bool glyph = false;
            // Both loops also test the flag, so the search ends at the first match. The range 8 to
            // 25 is the centre of the 34 pixel tile.
            for (int px = 8; px < 26 && !glyph; ++px) {
                for (int py = 8; py < 26 && !glyph; ++py) {
                    const QColor c = image.pixelColor(px, py);
                    // Nearly opaque and within 8 steps of the full green. The 12 % wash is much
                    // too faint to pass, and so are strongly blended edge pixels of the symbol.
                    glyph = c.alpha() > 240 && std::abs(c.red() - green.red()) < 8 &&
                            std::abs(c.green() - green.green()) < 8;
                }
            }
            EXPECT_TRUE(glyph) << k.label;
            // The painter lives for one pass of the loop, so none is still active on the strip
            // when the finished picture is handed on.
            QPainter painter(&strip);
            painter.drawImage(x, 0, image);
            x += 40;
            // Keeps the same square the glyph was searched in, without the rim, for the comparison
            // between the kinds.
            centres.push_back(image.copy(8, 8, 18, 18));
        }
        // Compares each pair once by starting b after a, which makes six comparisons for the four
        // kinds.
        for (std::size_t a = 0; a < centres.size(); ++a) {
            for (std::size_t b = a + 1; b < centres.size(); ++b) {
                EXPECT_NE(centres[a], centres[b]) << "each kind has a shape of its own";
            }
        }
        testing::keepScreenshot(strip, appearance == Appearance::light
                                           ? QStringLiteral("downloads-kind-tiles-light")
                                           : QStringLiteral("downloads-kind-tiles-dark"));
    }
    // Puts the process-wide appearance back before the last check, which resolves its red for
    // light and would otherwise be measured against a tile drawn in dark.
    setCurrentAppearance(Appearance::light);
    DownloadKindTile failed;
    failed.display(DownloadKind::torrent, DownloadStatus::failed);
    const QColor red = tasksRed.resolved(Appearance::light);
    const QColor ground = failed.palette().color(QPalette::Window);
    EXPECT_NEAR(failed.grab().toImage().pixelColor(17, 2).red(), ground.red() * 0.88 + red.red() * 0.12, 3);
}

// The base of the page tests: a model on a store in a temporary folder, and a visible page over
// it. Derived fixtures count on the owner "user-1" and the folder "store" used here, and write
// their files to the same place.
class DownloadsPageTest : public ::testing::Test {
protected:
    // The servers start once for a suite and not for each test, so files put into their folder by
    // one test are still there for the next. Tests therefore use file names of their own.
    static void SetUpTestSuite() { servers_ = std::make_unique<testing::DownloadTestServers>(); }
    static void TearDownTestSuite() { servers_.reset(); }

    void SetUp() override {
        DownloadsModel::Dependencies dependencies;
        // The store's root and the owner together decide which queue the model loads. Changing
        // either here without changing the derived fixtures would leave their saved entries
        // unread.
        dependencies.accountsRoot = QDir(home_.path()).filePath("store");
        dependencies.owner = QStringLiteral("user-1");
        // The locator hands back an empty set of tools, so no test depends on which programs the
        // machine has installed.
        dependencies.locateTools = [] { return DownloadTools{}; };
        // A body cut short is retried; the tests need not wait the real back-off.
        dependencies.engine.retryBaseDelay = 0.01;
        dependencies.engine.maxRetryDelay = 0.05;
        // The saved queue is read while the model is built, so whatever a derived fixture wants
        // found has to be on disk before this line.
        model_ = std::make_unique<DownloadsModel>(std::move(dependencies));
        model_->setDestination(QUrl::fromLocalFile(QDir(home_.path()).filePath("Downloads")));
        // The page is given a reference to the model and does not own it, so it must be destroyed
        // before the model is.
        page_ = std::make_unique<DownloadsWorkspaceView>(*model_);
        page_->resize(760, 520);
        page_->show();
    }
    // Ends in a fixed order: the page first, as it refers to the model, then the request to stop,
    // then a wait until no entry has a job, and only then the model. Without the wait the model
    // could be destroyed while jobs are still winding down. A test may already have reset the
    // page, but it has to leave a model behind.
    void TearDown() override {
        page_.reset();
        model_->stopForQuit();
        EXPECT_TRUE(testing::waitUntil([&] {
            return std::none_of(model_->items().begin(), model_->items().end(),
                                [&](const DownloadItem& entry) { return model_->hasJob(entry.id); });
        }));
        model_.reset();
    }

    // Static, so it is one object for the whole suite, and the derived fixtures reach the same
    // member.
    static std::unique_ptr<testing::DownloadTestServers> servers_;
    // Declared ahead of the model and the page, so it is destroyed after them and the folder
    // outlives whatever still writes to it.
    QTemporaryDir home_;
    std::unique_ptr<DownloadsModel> model_;
    std::unique_ptr<DownloadsWorkspaceView> page_;
};

std::unique_ptr<testing::DownloadTestServers> DownloadsPageTest::servers_;

// A saved list the store cannot read (a folder in the file's place) is named in the app's
// language, and so is the refusal to write over it: the store's sentences, said again.
TEST_F(DownloadsPageTest, AStoreFileThatCannotBeReadIsSaidInTheAppLanguage) {
    // The path is asked of the running model, since the model is stopped and replaced further
    // down.
    const QString root = model_->store().root();
    const QString queueFile = QDir(root).filePath("queue.json");
    page_.reset();
    model_->stopForQuit();
    // The file has to go first, because mkpath cannot create a folder where a file of that name
    // exists. From here on, opening the path as a regular file fails.
    QFile::remove(queueFile);
    ASSERT_TRUE(QDir().mkpath(queueFile));
    // The same root and owner as in SetUp, so the new model meets the folder that now has the
    // queue's name.
    DownloadsModel::Dependencies dependencies;
    dependencies.accountsRoot = QDir(home_.path()).filePath("store");
    dependencies.owner = QStringLiteral("user-1");
    dependencies.locateTools = [] { return DownloadTools{}; };
    model_ = std::make_unique<DownloadsModel>(std::move(dependencies));
    model_->setDestination(QUrl::fromLocalFile(QDir(home_.path()).filePath("Downloads")));
    // Loading alone gives the first notice. The second, waited for below, comes from the save that
    // follows the added link, and this order is the one the expected text uses.
    ASSERT_EQ(model_->storageNotices().size(), 1u);
    model_->addLinks(servers_->url("nginx", "/missing.bin"));  // a change, so the list is saved
    ASSERT_TRUE(testing::waitUntil([&] { return model_->storageNotices().size() == 2; }));

    testing::TestLanguages language;
    // Both passes show the same two notices held by the same model, so their words must be chosen
    // when the page is built and not when the notice was recorded.
    for (const AppLanguage::Value shown : {AppLanguage::english, AppLanguage::simplifiedChinese}) {
        SCOPED_TRACE(AppLanguage(shown).rawValue().toStdString());
        language.use(shown);
        page_ = std::make_unique<DownloadsWorkspaceView>(*model_);
        page_->show();
        auto* banner = page_->findChild<QLabel*>("downloadsStorageNoticeText");
        ASSERT_NE(banner, nullptr);
        // One line for each notice. The inner sentence with the file's path is translated first
        // and then takes the place of %@ in the outer one.
        const QString expected =
            Localizer::tr(
                "Saved downloads could not be read. %@ They are left as they are, and the list is not "
                "saved over them.",
                Localizer::tr("The file “%@” is not a regular file.", queueFile)) +
            u'\n' +
            Localizer::tr(
                "The download list could not be saved. %@ It is kept while Brimvale runs and saved "
                "again as soon as it can be.",
                Localizer::tr("The file “%@” could not be read, so it is not written over.", queueFile));
        EXPECT_EQ(banner->text(), expected) << banner->text().toStdString();
        // 230 of the main window's 880 go to what stands beside the page, which leaves it 650
        // wide.
        ASSERT_TRUE(testing::resizeShownWindow(*page_, QSize(880 - 230, 620)));
        testing::keepScreenshot(
            page_->grab().toImage(),
            QStringLiteral("downloads-unreadable-%1-880x620").arg(AppLanguage(shown).rawValue()));
        if (shown == AppLanguage::simplifiedChinese) {
            // The expected text comes from the same lookup as the banner, so a sentence without a
            // translation could be equal on both sides. These fixed words catch that.
            EXPECT_FALSE(banner->text().contains(QStringLiteral("The file"))) << banner->text().toStdString();
            EXPECT_TRUE(banner->text().contains(QStringLiteral("不是普通文件")))
                << banner->text().toStdString();
        }
    }
}

TEST_F(DownloadsPageTest, APastedLinkDownloadsIntoTheChosenFolder) {
    // 2 × 1024 × 1024 + 3 is 2'097'155 bytes, which the decimal units of the status line below
    // show as 2.1 MB.
    const QByteArray content(2 * 1024 * 1024 + 3, 'd');
    testing::writeFile(QDir(servers_->htmlFolder()).filePath("page.bin"), content);
    auto* field = page_->findChild<QPlainTextEdit*>("downloadsLinkField");
    ASSERT_NE(field, nullptr);
    field->setPlainText(servers_->url("nginx", "/page.bin"));
    QTest::mouseClick(page_->findChild<QPushButton*>("downloadsAddLinks"), Qt::LeftButton);
    // Accepted links leave the field, so a second click cannot add them again.
    EXPECT_TRUE(field->toPlainText().isEmpty());
    ASSERT_EQ(model_->items().size(), 1u);
    const QUuid id = model_->items().front().id;
    // The entry is looked up by its id at every poll, so no pointer into the list is kept while
    // the model goes on changing it.
    ASSERT_TRUE(testing::waitUntil([&] { return model_->item(id)->status == DownloadStatus::completed; },
                                   std::chrono::seconds(30)));
    DownloadRow* row = page_->row(id);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->statusLabel()->text(), QStringLiteral("Completed · 2.1 MB"));
    EXPECT_NE(row->findChild<QAbstractButton*>("downloadsOpen"), nullptr);
    auto* tile = row->findChild<DownloadKindTile*>("downloadsKindTile");
    ASSERT_NE(tile, nullptr);
    EXPECT_TRUE(tile->isVisible());
    EXPECT_EQ(tile->toolTip(), QStringLiteral("File"));
    testing::keepScreenshot(page_->grab().toImage(), QStringLiteral("downloads-page-completed-row"));
    EXPECT_EQ(testing::readFile(QDir(home_.path()).filePath("Downloads/page.bin")), content);

    // "Show in Files" asks the file manager to show the file itself.
    testing::PrivateBus bus;
    QDBusConnection manager = bus.connect(QStringLiteral("file-manager"));
    FileManagerStandIn standIn;
    // The object is registered before the service name is taken, so nobody can find the name while
    // there is still nothing behind it to answer.
    ASSERT_TRUE(manager.registerObject(QStringLiteral("/org/freedesktop/FileManager1"), &standIn,
                                       QDBusConnection::ExportAllSlots));
    ASSERT_TRUE(manager.registerService(QStringLiteral("org.freedesktop.FileManager1")));
    row->revealInFileManager(bus.connect(QStringLiteral("downloads-page")));
    ASSERT_TRUE(testing::waitUntil([&] { return !standIn.shown.isEmpty(); }));
    // The whole list is compared: exactly one address, that of the file itself and not its folder,
    // in fully encoded form.
    EXPECT_EQ(standIn.shown,
              QStringList{QUrl::fromLocalFile(QDir(home_.path()).filePath("Downloads/page.bin"))
                              .toString(QUrl::FullyEncoded)});
    // The additional picture is written only when the variable names a folder; an unset or empty
    // one skips it.
    if (const QByteArray shot = qgetenv("BRIMVALE_SCREENSHOT_DIR"); !shot.isEmpty()) {
        page_->grab().save(QDir(QString::fromLocal8Bit(shot)).filePath("downloads-page.png"));
    }
}

// A magnet link without a name of its own is listed under ours, in the language of the moment.
TEST_F(DownloadsPageTest, AnUnnamedMagnetIsListedUnderANameInThePagesLanguage) {
    auto* field = page_->findChild<QPlainTextEdit*>("downloadsLinkField");
    ASSERT_NE(field, nullptr);
    field->setFocus();
    // The link is typed key by key and not set as text, which is why the field is given the focus
    // first. It has no dn part, the place where a magnet link would carry a name.
    QTest::keyClicks(field, QStringLiteral("magnet:?xt=urn:btih:zz"));
    QTest::mouseClick(page_->findChild<QPushButton*>("downloadsAddLinks"), Qt::LeftButton);
    ASSERT_EQ(model_->items().size(), 1u);
    const QUuid id = model_->items().front().id;
    // Gives an empty string while the row or its name label does not exist yet, so the same lambda
    // serves for waiting and for comparing.
    const auto shownName = [&] {
        DownloadRow* row = page_->row(id);
        const auto* name = row == nullptr ? nullptr : row->findChild<TasksElidedLabel*>();
        return name == nullptr ? QString() : name->fullText();
    };
    ASSERT_TRUE(testing::waitUntil([&] { return !shownName().isEmpty(); }));
    EXPECT_EQ(shownName(), QStringLiteral("Magnet link"));
    // The language is a setting shared by the whole process. The guard removes it however the test
    // is left, so a later test does not start in Chinese.
    const auto restore = qScopeGuard([] { UserDefaults::standard().remove(kAppLanguageSetting.toString()); });
    // The setting has to change before the event is sent, because the page chooses its words while
    // handling it. sendEvent returns after the handling is done, so the names can be compared at
    // once without a wait.
    UserDefaults::standard().setString(kAppLanguageSetting.toString(), QStringLiteral("zh-Hans"));
    QEvent change(QEvent::LanguageChange);
    QCoreApplication::sendEvent(page_.get(), &change);
    EXPECT_EQ(shownName(), QStringLiteral("磁力链接"));
    // The page translates the name while showing it. Had the translation been written into the
    // entry, the switch back to English below would have nothing to look up.
    EXPECT_EQ(model_->item(id)->name, QStringLiteral("Magnet link")) << "the entry keeps the key";
    UserDefaults::standard().setString(kAppLanguageSetting.toString(), QStringLiteral("en"));
    QCoreApplication::sendEvent(page_.get(), &change);
    EXPECT_EQ(shownName(), QStringLiteral("Magnet link"));
}

// A body cut short in its gzip data and a redirect without an address fail with their reasons,
// and nothing lands in the folder as if it were whole.
TEST_F(DownloadsPageTest, OddAnswersFailWithTheirReasonOnTheRow) {
    const QString cut = servers_->url("raw", "/gzipcut");
    const QString moved = servers_->url("raw", "/noloc");
    auto* field = page_->findChild<QPlainTextEdit*>("downloadsLinkField");
    ASSERT_NE(field, nullptr);
    // One link to a line, so a single click makes two entries.
    field->setPlainText(cut + u'\n' + moved);
    QTest::mouseClick(page_->findChild<QPushButton*>("downloadsAddLinks"), Qt::LeftButton);
    ASSERT_EQ(model_->items().size(), 2u);
    for (const DownloadItem& entry : model_->items()) {
        // The limit is generous because the body that ends early goes through its retries before
        // the entry counts as failed.
        ASSERT_TRUE(
            testing::waitUntil([&] { return model_->item(entry.id)->status == DownloadStatus::failed; },
                               std::chrono::seconds(60)))
            << entry.source.toStdString();
    }
    // Collects the visible label texts on the row made from a given link. Visibility is asked
    // relative to the page, so a label hidden in its row is left out and cannot satisfy a check.
    const auto shown = [&](const QString& source) {
        QStringList texts;
        for (const DownloadItem& entry : model_->items()) {
            if (entry.source == source) {
                for (const QLabel* label : page_->row(entry.id)->findChildren<QLabel*>()) {
                    if (label->isVisibleTo(page_.get())) {
                        texts << label->text();
                    }
                }
            }
        }
        return texts;
    };
    // contains() on a list compares whole elements, so a label has to say exactly this sentence
    // and nothing more.
    EXPECT_TRUE(shown(cut).contains(QStringLiteral("The download ended before the file was complete.")))
        << shown(cut).join(u'|').toStdString();
    EXPECT_TRUE(shown(moved).contains(QStringLiteral("The server answered 302 without a new address.")))
        << shown(moved).join(u'|').toStdString();
    // An unfinished file may remain, but only under its .part name. An empty folder passes as
    // well.
    for (const QString& name : QDir(QDir(home_.path()).filePath("Downloads")).entryList(QDir::Files)) {
        EXPECT_TRUE(name.endsWith(QLatin1String(".part"))) << name.toStdString();
    }
    testing::keepScreenshot(page_->grab().toImage(), QStringLiteral("downloads-page-odd-answers"));
}

// A server that answers with a redirect is up: when the address it sent the download to refuses
// the connection, or names a host nothing resolves, the row names that address, in each language,
// and never the first server's. An IPv6 address refusing is named with its brackets.
TEST_F(DownloadsPageTest, AFailureAfterARedirectNamesTheAddressTheRequestWentTo) {
    // Lives until the end of the test, past the last use of its port number in the expected texts.
    const testing::RefusedPort refused;
    const QString refusedAt = QStringLiteral("127.0.0.1:%1").arg(refused.port());
    // The ending .invalid is reserved and never resolves, so the lookup fails on every network.
    const QString nowhere = QStringLiteral("brimvale-nowhere.invalid");
    // The first server answers normally and sends the request on, so the failure happens at the
    // second address and not at the one in the entry's own link.
    const QString toRefused =
        servers_->url("fault", QStringLiteral("/redirect/to?to=http://%1/report.pdf").arg(refusedAt));
    const QString toNowhere =
        servers_->url("fault", QStringLiteral("/redirect/to?to=http://%1/report.pdf").arg(nowhere));
    const QUuid refusedID = model_->addLinks(toRefused)[0];
    const QUuid nowhereID = model_->addLinks(toNowhere)[0];
    // An IPv6 address keeps its brackets before its port, read as one address.
    const testing::RefusedPort refusedSix(true);
    const QString sixAt = QStringLiteral("[::1]:%1").arg(refusedSix.port());
    // This one goes straight to the refused address without a redirect, which is why the checks
    // about the first server leave it out.
    const QUuid sixID = model_->addLinks(QStringLiteral("http://%1/report.pdf").arg(sixAt))[0];
    for (const QUuid& id : {refusedID, nowhereID, sixID}) {
        ASSERT_TRUE(testing::waitUntil([&] { return model_->item(id)->status == DownloadStatus::failed; },
                                       std::chrono::seconds(60)));
    }
    // Host and port of the server that sent the redirect. Both redirected links were built on the
    // same server, so one value serves for the two.
    const QString firstServer = QUrl(toRefused).authority();
    for (const AppLanguage language : {AppLanguage::english, AppLanguage::simplifiedChinese}) {
        testing::TestLanguages languages;
        languages.use(language);
        SCOPED_TRACE(AppLanguage(language).rawValue().toStdString());
        // The three failures were recorded before the loop, so a page built under the new language
        // has to translate them as it shows them.
        page_ = std::make_unique<DownloadsWorkspaceView>(*model_);
        page_->resize(880 - 230, 620);
        page_->show();
        QApplication::processEvents();
        // A label that is missing or hidden gives an empty string, which fails the comparisons
        // below just as a wrong sentence would.
        const auto shown = [&](const QUuid& id, const char* name) {
            const auto* label = page_->row(id)->findChild<QLabel*>(QString::fromLatin1(name));
            return label != nullptr && label->isVisibleTo(page_.get()) ? label->text() : QString();
        };
        // The sentence is looked up with its placeholder still in it and filled afterwards. With
        // the address already inside, it would no longer match its entry in the translations.
        const auto said = [](const char* format, const QString& value) {
            return fillSentence(localizedStringForAppLanguage(QString::fromUtf8(format)), {value});
        };
        EXPECT_EQ(shown(refusedID, "downloadsRowDetail"),
                  said("Nothing accepted a connection at %1.", refusedAt));
        EXPECT_EQ(shown(nowhereID, "downloadsRowDetail"), said("The name %1 could not be found.", nowhere));
        EXPECT_EQ(shown(sixID, "downloadsRowDetail"), said("Nothing accepted a connection at %1.", sixAt));
        // Only the redirected entries have a first server that could be named by mistake.
        for (const QUuid& id : {refusedID, nowhereID}) {
            EXPECT_EQ(shown(id, "downloadsRowFailure"),
                      localizedStringForAppLanguage(QStringLiteral("The server could not be reached.")));
            EXPECT_FALSE(shown(id, "downloadsRowDetail").contains(firstServer));
        }
        // Equality alone would hold if both sides had fallen back to English, so pieces of the
        // English sentences are ruled out as well.
        if (language != AppLanguage::english) {
            EXPECT_FALSE(shown(refusedID, "downloadsRowDetail").contains(u"Nothing")) << "said in Chinese";
            EXPECT_FALSE(shown(nowhereID, "downloadsRowDetail").contains(u"could not")) << "said in Chinese";
        }
        testing::keepScreenshot(
            page_->grab().toImage(),
            QStringLiteral("downloads-redirect-failures-%1").arg(AppLanguage(language).rawValue()));
    }
}

// A server that stops short every time: while the row waits to try again it says so, with the
// try it waits for, and shows no speed or time left, in each language.
TEST_F(DownloadsPageTest, ARowWaitingToRetrySaysWhichTryWithoutASpeedOrTimeLeft) {
    // The page of the fixture is not needed here. Its model stays for TearDown, and the model
    // built below uses a folder of its own, so the two never write the same queue.
    page_.reset();
    DownloadsModel::Dependencies dependencies;
    dependencies.accountsRoot = QDir(home_.path()).filePath("slow-store");
    dependencies.owner = QStringLiteral("user-1");
    dependencies.locateTools = [] { return DownloadTools{}; };
    // Back-offs long enough for the page to show each of them.
    dependencies.engine.retryBaseDelay = 1.5;
    // The limit equals the base, so the back-off has no room to grow past 1.5 seconds from one try
    // to the next.
    dependencies.engine.maxRetryDelay = 1.5;
    // With three attempts there are two waits, for try 2 and for try 3, and the patterns accept
    // either number. Changing this value means changing the patterns too.
    dependencies.engine.maxAttempts = 3;
    DownloadsModel model(std::move(dependencies));
    model.setDestination(QUrl::fromLocalFile(QDir(home_.path()).filePath("Downloads")));
    const struct {
        AppLanguage language;
        // Anchored at both ends, so a speed or a time left after the size makes the match fail.
        QRegularExpression waiting;
    } cases[] = {
        {AppLanguage::english,
         QRegularExpression(QStringLiteral("^Retrying: try ([23]) of 3 · 3 bytes of 100 bytes$"))},
        {AppLanguage::simplifiedChinese,
         QRegularExpression(QStringLiteral("^正在重试：第 ([23]) 次，共 3 次 · 3 字节 / 100 字节$"))},
    };
    for (const auto& c : cases) {
        testing::TestLanguages languages;
        languages.use(c.language);
        SCOPED_TRACE(AppLanguage(c.language).rawValue().toStdString());
        // Declared inside the loop and after the model, so each page is gone before the model it
        // refers to.
        DownloadsWorkspaceView page(model);
        page.resize(880 - 230, 620);
        page.show();
        const QUuid id = model.addLinks(servers_->url("raw", "/cut"))[0];
        // Lets the page catch up and then reads the row's status. The row is looked up anew each
        // time, as it may not exist during the first polls.
        const auto status = [&] {
            QApplication::processEvents();
            const auto* label =
                page.row(id) ? page.row(id)->findChild<QLabel*>("downloadsRowStatus") : nullptr;
            return label != nullptr ? label->text() : QString();
        };
        // Keeps the texts the row has gone through, without repeats in a row, so that a timeout
        // shows the whole course and not just the last state.
        QStringList seen;
        ASSERT_TRUE(testing::waitUntil(
            [&] {
                const QString now = status();
                if (seen.isEmpty() || seen.back() != now) {
                    seen << now;
                }
                return c.waiting.match(now).hasMatch();
            },
            std::chrono::seconds(30)))
            << seen.join(u'|').toStdString();
        // The anchored pattern is the check: the try, the size, and no speed or time left after it.
        testing::keepScreenshot(
            page.grab().toImage(),
            QStringLiteral("downloads-retrying-%1").arg(AppLanguage(c.language).rawValue()));
        // The entry has to run out of tries before it is removed, so the next language starts with
        // nothing of this one left. Two waits of 1.5 seconds fit easily into the limit.
        ASSERT_TRUE(testing::waitUntil([&] { return model.item(id)->status == DownloadStatus::failed; },
                                       std::chrono::seconds(30)));
        model.remove(id);
    }
    // The model is local, so the fixture's TearDown does not stop it; that has to happen here,
    // before it goes out of scope.
    model.stopForQuit();
}

TEST_F(DownloadsPageTest, TextWithoutLinksShowsTheNoticeAndPauseShowsResume) {
    auto* field = page_->findChild<QPlainTextEdit*>("downloadsLinkField");
    field->setPlainText(QStringLiteral("no links"));
    QTest::mouseClick(page_->findChild<QPushButton*>("downloadsAddLinks"), Qt::LeftButton);
    // Text that holds no link stays in the field, where it can still be corrected, whereas
    // accepted links are cleared away.
    EXPECT_EQ(field->toPlainText(), QStringLiteral("no links"));
    const QList<QLabel*> labels = page_->findChildren<QLabel*>();
    EXPECT_TRUE(std::any_of(labels.begin(), labels.end(), [](QLabel* label) {
        return label->isVisible() &&
               label->text() ==
                   QStringLiteral("No links found. Paste web addresses or magnet links, one per line.");
    }));

    // One connection on a slowed file of 8'388'608 bytes keeps the transfer running long enough
    // for the click on Pause to meet a download under way.
    model_->setConnections(1);
    const QUuid id = model_->addLinks(
        servers_->url("fault", QStringLiteral("/file/%1?slow=1&key=page").arg(8 * 1024 * 1024)))[0];
    // Some bytes must have arrived before pausing, so that what is paused is a started transfer
    // and not an entry still waiting.
    ASSERT_TRUE(testing::waitUntil([&] { return model_->item(id)->receivedBytes > 0; }));
    ASSERT_TRUE(testing::waitUntil(
        [&] { return page_->row(id) && page_->row(id)->findChild<QAbstractButton*>("downloadsPause"); }));
    QTest::mouseClick(page_->row(id)->findChild<QAbstractButton*>("downloadsPause"), Qt::LeftButton);
    // The status is checked right after the click, so pausing has to take effect in the model at
    // once. The row's change of buttons may follow later and is polled for.
    EXPECT_EQ(model_->item(id)->status, DownloadStatus::paused);
    ASSERT_TRUE(testing::waitUntil(
        [&] { return page_->row(id)->findChild<QAbstractButton*>("downloadsResume") != nullptr; }));
    EXPECT_TRUE(page_->row(id)->statusLabel()->text().startsWith(QStringLiteral("Paused · ")));
    // The bar remains while paused, showing how far the download came.
    EXPECT_TRUE(page_->row(id)->progressBar()->isVisible());
    if (const QByteArray shot = qgetenv("BRIMVALE_SCREENSHOT_DIR"); !shot.isEmpty()) {
        page_->grab().save(QDir(QString::fromLocal8Bit(shot)).filePath("downloads-page-paused.png"));
    }
}

// The page of a start after a quit that left two downloads running: the queue written then
// holds them as downloading, and they come back paused and interrupted under the banner.
class DownloadsInterruptedPageTest : public DownloadsPageTest {
protected:
    // Saves the two entries first and calls the base last, because the model built there loads the
    // queue. The other way round it would start with an empty list and no banner.
    void SetUp() override {
        const QDateTime base = QDateTime::currentDateTimeUtc();
        for (int i = 0; i < 2; ++i) {
            const QString name = QStringLiteral("left-%1.bin").arg(i);
            // The files are really served, so that resuming the entries can end in finished
            // downloads.
            testing::writeFile(QDir(servers_->htmlFolder()).filePath(name), content(i));
            DownloadItem entry;
            entry.id = QUuid::createUuid();
            entry.source = servers_->url("nginx", "/" + name);
            entry.name = name;
            entry.destination = QUrl::fromLocalFile(QDir(home_.path()).filePath("Downloads"));
            entry.status = DownloadStatus::downloading;
            entry.inspected = true;
            // One second apart, so the two entries have a definite order by age.
            entry.createdAt = base.addSecs(i);
            stored_.push_back(entry);
        }
        // Owner and folder must match those in the base SetUp, otherwise the model would look at
        // another queue.
        DownloadQueueStore(QStringLiteral("user-1"), QDir(home_.path()).filePath("store")).saveQueue(stored_);
        DownloadsPageTest::SetUp();
    }

    // Size and letter both depend on the index: 307'200 times "a" for the first and 307'201 times
    // "b" for the second. A file saved under the wrong entry is noticed by its content.
    static QByteArray content(int i) { return QByteArray(300 * 1024 + i, char('a' + i)); }

    // These helpers search the page anew at each call and return null when it has no such child,
    // which is why the tests assert on them before going further.
    QWidget* banner() const { return page_->findChild<QWidget*>("downloadsInterruptedBanner"); }
    QPushButton* button(const char* name) const { return page_->findChild<QPushButton*>(name); }
    QAbstractButton* dismiss() const {
        return page_->findChild<QAbstractButton*>("downloadsDismissInterrupted");
    }

    // The entries as they were written, still marked as downloading. The model changes its own
    // copies, so the tests take ids from here and the current status from the model.
    std::vector<DownloadItem> stored_;
};

TEST_F(DownloadsInterruptedPageTest, TheBannerCountsTheEntriesAndResumeAllFinishesThem) {
    ASSERT_NE(banner(), nullptr);
    ASSERT_TRUE(testing::waitUntil([&] { return banner()->isVisible(); }));
    const QList<QLabel*> labels = banner()->findChildren<QLabel*>();
    EXPECT_TRUE(std::any_of(labels.begin(), labels.end(), [](QLabel* label) {
        return label->isVisible() &&
               label->text() == QStringLiteral("Downloads paused when Brimvale quit: 2");
    }));
    ASSERT_NE(button("downloadsResumeInterrupted"), nullptr);
    ASSERT_NE(dismiss(), nullptr);
    EXPECT_EQ(button("downloadsResumeInterrupted")->text(), QStringLiteral("Resume All"));
    EXPECT_EQ(dismiss()->accessibleName(), QStringLiteral("Dismiss"));
    // The banner is the warning colour's tinted box with the pause symbol, not a plain line.
    auto* box = qobject_cast<DownloadsTintedBox*>(banner());
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->fill(), tasksAmber);
    EXPECT_DOUBLE_EQ(box->opacity(), 0.12);
    // The sample is taken in the middle of the width, three pixels below the top, where the box
    // shows its tint over the page's ground. An opacity of 0.12 leaves 0.88 of the ground.
    const QImage shown = banner()->grab().toImage();
    const QColor ground = page_->palette().color(QPalette::Window);
    const QColor amber = tasksAmber.resolved();
    EXPECT_NEAR(shown.pixelColor(shown.width() / 2, 3).red(), ground.red() * 0.88 + amber.red() * 0.12, 4);
    EXPECT_NEAR(shown.pixelColor(shown.width() / 2, 3).blue(), ground.blue() * 0.88 + amber.blue() * 0.12, 4);
    for (const DownloadItem& entry : stored_) {
        ASSERT_NE(page_->row(entry.id), nullptr);
        EXPECT_TRUE(page_->row(entry.id)->statusLabel()->text().startsWith(QStringLiteral("Paused")));
        EXPECT_FALSE(model_->hasJob(entry.id)) << "nothing starts before the banner is answered";
    }
    testing::keepScreenshot(page_->grab().toImage(), QStringLiteral("downloads-interrupted-banner"));
    // A wide and a narrow page, for the pictures only. Handling the pending events first lets the
    // layout settle at the new size.
    for (const QSize size : {QSize(1024, 700), QSize(660, 560)}) {
        page_->resize(size);
        QCoreApplication::processEvents();
        testing::keepScreenshot(page_->grab().toImage(),
                                QStringLiteral("downloads-interrupted-%1").arg(size.width()));
    }

    QTest::mouseClick(button("downloadsResumeInterrupted"), Qt::LeftButton);
    EXPECT_FALSE(banner()->isVisible());
    for (int i = 0; i < 2; ++i) {
        const QUuid id = stored_[std::size_t(i)].id;
        // Asserted, not just expected, since the output address read on the next line is there to
        // be read only once the download has completed.
        ASSERT_TRUE(testing::waitUntil([&] { return model_->item(id)->status == DownloadStatus::completed; },
                                       std::chrono::seconds(30)));
        // Comparing the bytes shows that each entry received its own file.
        EXPECT_EQ(testing::readFile(model_->item(id)->outputURL->toLocalFile()), content(i));
    }
}

TEST_F(DownloadsInterruptedPageTest, DismissHidesTheBannerForGoodAndLeavesTheEntriesPaused) {
    ASSERT_TRUE(testing::waitUntil([&] { return banner()->isVisible(); }));
    bool saved = false;
    // Connected before the click, so a save that follows at once is not missed. The page is the
    // context object on purpose: TearDown destroys it first, so a save made while the model stops
    // can no longer reach the local flag, which is gone by then.
    QObject::connect(model_.get(), &DownloadsModel::queueSaved, page_.get(), [&] { saved = true; });
    QTest::mouseClick(dismiss(), Qt::LeftButton);
    EXPECT_FALSE(banner()->isVisible());
    // The file is read further down, so the save has to be finished before that.
    ASSERT_TRUE(testing::waitUntil([&] { return saved; }));
    for (const DownloadItem& entry : stored_) {
        EXPECT_EQ(model_->item(entry.id)->status, DownloadStatus::paused);
        EXPECT_FALSE(model_->hasJob(entry.id));
    }
    // The next start finds nothing interrupted.
    const std::vector<DownloadItem> kept =
        DownloadQueueStore(QStringLiteral("user-1"), QDir(home_.path()).filePath("store")).loadQueue().items;
    ASSERT_EQ(kept.size(), 2u);
    EXPECT_TRUE(
        std::none_of(kept.begin(), kept.end(), [](const DownloadItem& entry) { return entry.interrupted; }));
}

TEST_F(DownloadsInterruptedPageTest, TheFilterCountsEachSegmentAndTheEmptyStateNamesWhy) {
    // The filter is found as a layout, and its segments are the checkable buttons in it. Items
    // without a widget, such as spacers, give null in the cast and are passed over.
    const auto segments = page_->findChild<QLayout*>("downloadsFilter");
    ASSERT_NE(segments, nullptr);
    QStringList texts;
    for (int i = 0; i < segments->count(); ++i) {
        if (auto* segment = qobject_cast<QPushButton*>(segments->itemAt(i)->widget());
            segment && segment->isCheckable()) {
            texts << segment->text();
        }
    }
    // The two interrupted entries are paused: listed under All, not counted as active.
    EXPECT_EQ(texts, (QStringList{"All 2", "Active 0", "Completed 0", "Failed 0"}));
    auto* title = page_->findChild<QLabel*>("downloadsEmptyTitle");
    ASSERT_NE(title, nullptr);
    EXPECT_FALSE(title->isVisible());
    // Both entries are paused, so this filter matches none and the empty state appears.
    model_->setFilter(DownloadFilter::completed);
    EXPECT_TRUE(title->isVisible());
    // Entries exist and the filter hides them. When the list itself is empty, the title reads
    // differently, as checked below with the same filter still set.
    EXPECT_EQ(title->text(), QStringLiteral("Nothing here"));
    testing::keepScreenshot(page_->grab().toImage(), QStringLiteral("downloads-nothing-here"));
    for (const DownloadItem& entry : stored_) {
        model_->remove(entry.id);
    }
    ASSERT_TRUE(testing::waitUntil([&] { return model_->items().empty(); }));
    EXPECT_EQ(title->text(), QStringLiteral("No downloads yet"));
    EXPECT_EQ(texts.size(), 4);
    // The texts gathered earlier are a copy from before the removal, so the new count is read from
    // the button itself.
    EXPECT_EQ(qobject_cast<QPushButton*>(segments->itemAt(0)->widget())->text(), QStringLiteral("All 0"));
}

// "Download As" offers every other kind, the page's links included, and choosing that one makes
// the entry a page whose links are asked for.
TEST_F(DownloadsInterruptedPageTest, DownloadAsOffersChoosingLinksFromThePage) {
    const QUuid id = stored_.front().id;
    ASSERT_NE(page_->row(id), nullptr);
    auto* more = page_->row(id)->findChild<QToolButton*>("downloadsMore");
    ASSERT_NE(more, nullptr);
    // Sending the signal stands for opening the menu: what fills it at that moment runs, without a
    // popup on the screen that would wait for input.
    Q_EMIT more->menu()->aboutToShow();
    auto* as = more->menu()->findChild<QMenu*>("downloadsDownloadAs");
    ASSERT_NE(as, nullptr);
    QStringList titles;
    // Stays null when the title is missing, which is caught before the action is triggered. The
    // list of titles is compared first, so a failure also shows what was offered.
    QAction* page = nullptr;
    for (QAction* action : as->actions()) {
        titles << action->text();
        if (action->text() == QStringLiteral("Choose Links from Page")) {
            page = action;
        }
    }
    EXPECT_EQ(titles, (QStringList{"Download with Video Extractor", "Choose Links from Page",
                                   "Download as Torrent"}));
    ASSERT_NE(page, nullptr);
    page->trigger();
    EXPECT_EQ(model_->item(id)->kind, DownloadKind::webpage);
}

// A start after a crash: the queue still holds the counts written seconds before it, the resume
// record what the part file has; the row shows the record's.
class DownloadsCrashedPageTest : public DownloadsInterruptedPageTest {
protected:
    // Writes the resume record before the base fixtures run. The ids in the queue are random at
    // this point, so the record belongs to no entry until the test gives one of them its id.
    void SetUp() override {
        const DownloadQueueStore store(QStringLiteral("user-1"), QDir(home_.path()).filePath("store"));
        HTTPResumeState record;
        record.url = QUrl(QStringLiteral("http://127.0.0.1:1/large.bin"));
        record.totalBytes = 138'000'000;
        record.acceptsRanges = true;
        // Two halves of 69'000'000 bytes make up the total of 138'000'000. The last numbers are
        // what has arrived, 60'000'000 and 40'000'000, and their sum is the 100.0 MB expected on
        // the row.
        record.segments = {{0, 69'000'000, 60'000'000}, {69'000'000, 69'000'000, 40'000'000}};
        recordId_ = QUuid::createUuid();
        record.save(store.resumePath(recordId_));
        DownloadsInterruptedPageTest::SetUp();
    }
    QUuid recordId_;
};

TEST_F(DownloadsCrashedPageTest, APausedDownloadShowsTheSizeItsResumeRecordHolds) {
    // The fixture's entries are rewritten with stale counts, one of them under the record's id.
    page_.reset();
    // The first model has to stop before the queue is written again, or a late save of its own
    // could replace the entries prepared here.
    model_->stopForQuit();
    std::vector<DownloadItem> entries = stored_;
    // Takes the id the record was saved under. The stale 6'300'000 bytes and the missing total
    // differ from the record, so 100.0 MB of 138.0 MB on the row can have come only from there.
    entries[0].id = recordId_;
    entries[0].receivedBytes = 6'300'000;
    entries[0].totalBytes.reset();
    entries[1].receivedBytes = 1000;
    const QString root = QDir(home_.path()).filePath("store");
    DownloadQueueStore(QStringLiteral("user-1"), root).saveQueue(entries);
    DownloadsModel::Dependencies dependencies;
    dependencies.accountsRoot = root;
    dependencies.owner = QStringLiteral("user-1");
    dependencies.locateTools = [] { return DownloadTools{}; };
    // A new model reads the rewritten queue, as a fresh start of the app would.
    model_ = std::make_unique<DownloadsModel>(std::move(dependencies));
    page_ = std::make_unique<DownloadsWorkspaceView>(*model_);
    page_->resize(760, 520);
    page_->show();
    ASSERT_NE(page_->row(recordId_), nullptr);
    EXPECT_EQ(page_->row(recordId_)->statusLabel()->text(), QStringLiteral("Paused · 100.0 MB of 138.0 MB"));
    EXPECT_TRUE(page_->row(recordId_)->progressBar()->isVisible());
    // Without a record the queue's own counts stand.
    EXPECT_EQ(model_->item(entries[1].id)->receivedBytes, 1000);
}

// An empty or blank field leaves "Add Links" disabled; Ctrl+Return adds what the field holds.
TEST_F(DownloadsPageTest, AddLinksWaitsForTextAndCtrlReturnAddsIt) {
    auto* field = page_->findChild<QPlainTextEdit*>("downloadsLinkField");
    auto* add = page_->findChild<QPushButton*>("downloadsAddLinks");
    auto* title = page_->findChild<QLabel*>("downloadsEmptyTitle");
    ASSERT_NE(title, nullptr);
    EXPECT_TRUE(title->isVisible());
    EXPECT_EQ(title->text(), QStringLiteral("No downloads yet"));
    EXPECT_FALSE(add->isEnabled());
    // The key presses below need the focus, and a field gets it only in an active window.
    page_->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(page_.get(), testing::kWindowSystemPatienceMs));
    field->setFocus();
    field->setPlainText(QStringLiteral("  \n\t "));
    EXPECT_FALSE(add->isEnabled());
    // The shortcut is tried apart from the button, since a disabled button alone does not show
    // that the keys do nothing.
    QTest::keyClick(field, Qt::Key_Return, Qt::ControlModifier);
    EXPECT_TRUE(model_->items().empty());
    testing::keepScreenshot(page_->grab().toImage(), QStringLiteral("downloads-empty"));
    // The file does not exist on the server, which does not matter: the entry joins the list at
    // once, and what becomes of the download is not looked at.
    field->setPlainText(servers_->url("nginx", "/missing-for-ctrl-return.bin"));
    EXPECT_TRUE(add->isEnabled());
    QTest::keyClick(field, Qt::Key_Return, Qt::ControlModifier);
    EXPECT_EQ(model_->items().size(), 1u);
    EXPECT_TRUE(field->toPlainText().isEmpty());
    EXPECT_FALSE(add->isEnabled());
    EXPECT_FALSE(title->isVisible());
}

// "Add Torrent File…" opens a chooser of several files; what it returns joins the queue as
// torrent entries named after the files, and Cancel adds nothing.
TEST_F(DownloadsPageTest, TheTorrentFileButtonAddsTheChosenFiles) {
    const QString first = QDir(home_.path()).filePath("first.torrent");
    // The ending in capitals checks that the files are accepted whatever the case of their
    // extension.
    const QString second = QDir(home_.path()).filePath("Second.TORRENT");
    // The smallest content with a name in it: a dictionary whose info part holds only that. The
    // number before each string is its length in bytes, 5 for "first" and 6 for "second", and has
    // to change with the name.
    testing::writeFile(first, "d4:infod4:name5:firstee");
    testing::writeFile(second, "d4:infod4:name6:secondee");
    auto* button = page_->findChild<QPushButton*>("downloadsAddTorrent");
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->text(), QStringLiteral("Add Torrent File…"));
    QTest::mouseClick(button, Qt::LeftButton);
    // The click returns while the chooser is still open, so the test can work on the dialog
    // instead of being held up by it.
    QFileDialog* chooser = page_->torrentChooser();
    ASSERT_NE(chooser, nullptr);
    EXPECT_EQ(chooser->fileMode(), QFileDialog::ExistingFiles);
    EXPECT_EQ(chooser->labelText(QFileDialog::Accept), QStringLiteral("Add"));
    chooser->reject();
    // The page may let go of the chooser a little after it closes, so this is polled. The next
    // click can then open a new one.
    ASSERT_TRUE(testing::waitUntil([&] { return page_->torrentChooser() == nullptr; }));
    EXPECT_TRUE(model_->items().empty());

    QTest::mouseClick(button, Qt::LeftButton);
    chooser = page_->torrentChooser();
    ASSERT_NE(chooser, nullptr);
    // The names selected below have no path, so the chooser must already stand in the folder that
    // holds the files.
    chooser->setDirectory(home_.path());
    testing::keepScreenshot(chooser->grab().toImage(), QStringLiteral("downloads-torrent-chooser"));
    // Several files are given as one string with each name in double quotes, the form the dialog's
    // own name field uses.
    chooser->selectFile(QStringLiteral("\"first.torrent\" \"Second.TORRENT\""));
    // accept() is protected in QFileDialog but public in QDialog. It is virtual, so the call
    // through the base still runs the file dialog's version.
    static_cast<QDialog*>(chooser)->accept();
    ASSERT_TRUE(testing::waitUntil([&] { return model_->items().size() == 2u; }));
    QStringList sources;
    for (const DownloadItem& entry : model_->items()) {
        EXPECT_EQ(entry.kind, DownloadKind::torrent);
        sources << entry.source;
    }
    // The order of adding is not part of the test, so both sides are sorted. Capitals come before
    // small letters, which puts "Second.TORRENT" ahead of "first.torrent".
    sources.sort();
    EXPECT_EQ(sources, (QStringList{second, first}));
}

// The sentences of failures and finished entries, on the running page: a body packed on the way
// that unpacks a thousandfold (now kept as the server sent it, which its row says), a broken
// chunked framing (both from the loopback servers), entries saved by an older version with English
// details alone (a volume too full for a file of unknown size, a body that unpacked too far) and
// one saved with its detail as a sentence, and the banner of a queue that cannot be saved. Each
// reads whole in English and in Simplified Chinese, at the room the main window leaves the page
// at 880 by 620 and at 1024 by 700. The old unpack failure is retried and kept too.
class DownloadsFailurePageTest : public DownloadsPageTest {
protected:
    // As with the other saved queues, the entries are written before the base builds its model.
    // They are already failed, so their sentences can be checked without causing a full disk.
    void SetUp() override {
        const QUrl downloads = QUrl::fromLocalFile(QDir(home_.path()).filePath("Downloads"));
        const auto failed = [&](const QString& path, const QString& name, DownloadFailure failure) {
            DownloadItem entry;
            entry.id = QUuid::createUuid();
            entry.source = servers_->url("nginx", path);
            entry.name = name;
            entry.destination = downloads;
            entry.status = DownloadStatus::failed;
            entry.inspected = true;
            // A minute in the past, so the saved entries are older than the links added during the
            // test.
            entry.createdAt = QDateTime::currentDateTimeUtc().addSecs(-60);
            entry.failure = std::move(failure);
            return entry;
        };
        // As an older version stored them: English details, no sentence.
        const QString folder = downloads.toLocalFile();
        const DownloadItem full =
            failed("/unsized.bin", "unsized.bin",
                   {"There is not enough free space in the destination folder.",
                    QStringLiteral("Free some space in %1.").arg(folder), std::nullopt, std::nullopt});
        const DownloadItem unpacked =
            failed("/encoded/repeated.txt", "repeated.txt",
                   {"The server's compressed answer unpacks to far more than it sent.",
                    QStringLiteral("The body unpacked past 16.0 MB from 216 bytes received."), std::nullopt,
                    std::nullopt});
        // As this version stores one: the sentence with its values.
        const DownloadItem roomy = failed(
            "/big.bin", "big.bin",
            DownloadError::diskFull(DownloadPartFile::shortfallSentence(folder, 12'600'000, 64 * 1024 * 1024))
                .failure());
        // The ids are kept because the entries go into the store, and the tests find the rows by
        // id.
        full_ = full.id;
        oldUnpacked_ = unpacked.id;
        roomy_ = roomy.id;
        DownloadQueueStore(QStringLiteral("user-1"), QDir(home_.path()).filePath("store"))
            .saveQueue({full, unpacked, roomy});
        DownloadsPageTest::SetUp();
    }
    // Removes the language setting here and not at the end of the test, so that it goes even when
    // an assertion ends the test early.
    void TearDown() override {
        UserDefaults::standard().remove(kAppLanguageSetting.toString());
        DownloadsPageTest::TearDown();
    }

    // The texts the row of an entry shows now.
    QStringList shownOn(const QUuid& id) const {
        QStringList texts;
        for (const QLabel* label : page_->row(id)->findChildren<QLabel*>()) {
            if (label->isVisibleTo(page_.get()) && !label->text().isEmpty()) {
                texts << label->text();
            }
        }
        return texts;
    }
    // Empty when the row has no detail label or hides it, so an invisible sentence does not count
    // as shown.
    QString detailOn(const QUuid& id) const {
        const auto* detail = page_->row(id)->findChild<QLabel*>("downloadsRowDetail");
        return detail != nullptr && detail->isVisibleTo(page_.get()) ? detail->text() : QString();
    }

    QUuid full_;
    QUuid oldUnpacked_;
    QUuid roomy_;
};

TEST_F(DownloadsFailurePageTest, TheSentencesReadWholeInBothLanguages) {
    // Zeros pack about as tightly as gzip can, close to a thousand to one, so these 67'108'864
    // bytes become roughly 65 kB on the wire.
    const QByteArray zeros(64 * 1024 * 1024, '\0');
    testing::writeGzipFile(QDir(servers_->htmlFolder()).filePath("encoded/endless.txt"), zeros);
    // This file answers the old failed entry when it is retried at the end, so it has to be on the
    // server by then.
    testing::writeGzipFile(QDir(servers_->htmlFolder()).filePath("encoded/repeated.txt"), zeros);
    const QUuid unpacked = model_->addLinks(servers_->url("nginx", "/encoded/endless.txt"))[0];
    const QUuid framed = model_->addLinks(servers_->url("raw", "/badchunk"))[0];
    ASSERT_TRUE(
        testing::waitUntil([&] { return model_->item(unpacked)->status == DownloadStatus::completed; },
                           std::chrono::seconds(60)));
    ASSERT_TRUE(testing::waitUntil([&] { return model_->item(framed)->status == DownloadStatus::failed; },
                                   std::chrono::seconds(60)));
    // The body as the server sent it, under the name of its coding, and nothing else left.
    EXPECT_EQ(model_->item(unpacked)->name, QStringLiteral("endless.txt.gz"));
    const QString kept = QDir(home_.path()).filePath("Downloads/endless.txt.gz");
    // Compared inside EXPECT_TRUE, so a mismatch does not print the content of both files.
    EXPECT_TRUE(testing::readFile(kept) ==
                testing::readFile(QDir(servers_->htmlFolder()).filePath("encoded/endless.txt")));
    EXPECT_FALSE(QFile::exists(QDir(home_.path()).filePath("Downloads/endless.txt.part")));
    // The queue file's place taken by a folder: every save of the list fails from now on.
    const QString queueFile = QDir(model_->store().root()).filePath("queue.json");
    // SetUp saved the queue, so the file must be there. It is removed first because a folder
    // cannot be created over it.
    ASSERT_TRUE(QFile::remove(queueFile));
    ASSERT_TRUE(QDir().mkpath(queueFile));
    model_->dismissInterrupted();  // a change, so the list is saved again
    ASSERT_TRUE(testing::waitUntil([&] { return !model_->storageNotices().empty(); }));

    const QString folder = QDir(home_.path()).filePath("Downloads");
    // The page's share of the two window sizes: 650 by 620 and 794 by 700.
    const QSize pages[] = {QSize(880 - 230, 620), QSize(1024 - 230, 700)};
    for (const QString& language : {QStringLiteral("en"), QStringLiteral("zh-Hans")}) {
        SCOPED_TRACE(language.toStdString());
        UserDefaults::standard().setString(kAppLanguageSetting.toString(), language);
        // A new page for each language over the same entries, so every sentence has to be put
        // together from what is stored.
        page_ = std::make_unique<DownloadsWorkspaceView>(*model_);
        page_->show();
        const bool english = language == QLatin1String("en");
        const auto said = [&](const char* format, const QStringList& values = {}) {
            return fillSentence(localizedStringForAppLanguage(QString::fromUtf8(format)), values);
        };
        // Sizes contain words of the language in use, such as the one for bytes, so the expected
        // values have to be built inside the loop, after the setting has changed.
        const auto sizeIn = [&](std::int64_t bytes) { return DownloadProgressText::bytes(bytes); };
        struct Expected {
            QUuid id;
            const char* format;
            QStringList values;
        };
        const Expected expected[] = {
            {unpacked,
             "Saved as the server sent it, packed with %1: it unpacks to far more than it sent.",
             {"gzip"}},
            {full_, "Free some space in %1.", {folder}},
            // Its sizes, kept as English text, are said as sizes in the page's language.
            {oldUnpacked_, "The body unpacked past %1 from %2 received.", {sizeIn(16'000'000), sizeIn(216)}},
            // A broken framing in our words, with how far into the body it broke.
            {framed, "The body's chunked framing is broken %1 into the body.", {sizeIn(5)}},
            {roomy_,
             "Free at least %1 more in %2. Brimvale keeps %3 free there.",
             {sizeIn(12'600'000), folder, sizeIn(64 * 1024 * 1024)}},
        };
        for (const QSize size : pages) {
            SCOPED_TRACE(size.width());
            ASSERT_TRUE(testing::resizeShownWindow(*page_, size));
            QApplication::processEvents();
            for (const Expected& e : expected) {
                EXPECT_EQ(detailOn(e.id), said(e.format, e.values)) << shownOn(e.id).join(u'|').toStdString();
                if (!english) {
                    // The same values in the untranslated sentence. This fails when the
                    // translation is missing, which the comparison above cannot notice as both
                    // sides would be English.
                    EXPECT_NE(detailOn(e.id), fillSentence(QString::fromUtf8(e.format), e.values))
                        << "said in Chinese";
                }
            }
            EXPECT_TRUE(
                shownOn(oldUnpacked_)
                    .contains(said("The server's compressed answer unpacks to far more than it sent.")));
            EXPECT_TRUE(shownOn(framed).contains(said("The server sent an unexpected response.")))
                << shownOn(framed).join(u'|').toStdString();
            if (!english) {
                EXPECT_FALSE(detailOn(oldUnpacked_).contains(QStringLiteral("bytes")))
                    << detailOn(oldUnpacked_).toStdString();
                EXPECT_FALSE(detailOn(framed).contains(QStringLiteral("chunk")))
                    << detailOn(framed).toStdString();
            }
            auto* banner = page_->findChild<QLabel*>("downloadsStorageNoticeText");
            ASSERT_NE(banner, nullptr);
            EXPECT_TRUE(banner->isVisibleTo(page_.get()));
            // Takes the part of the sentence before its placeholder, in English "The download list
            // could not be saved. ", so the opening can be checked apart from the cause.
            const QString lead =
                said(
                    "The download list could not be saved. %@ It is kept while Brimvale runs and "
                    "saved again as soon as it can be.")
                    .section(QStringLiteral("%@"), 0, 0);
            EXPECT_TRUE(banner->text().startsWith(lead)) << banner->text().toStdString();
            EXPECT_FALSE(banner->text().contains(QStringLiteral(").)"))) << banner->text().toStdString();
            // The failed write and its cause are said in the page's language, not in the system's.
            EXPECT_EQ(
                banner->text(),
                Localizer::tr(
                    "The download list could not be saved. %@ It is kept while Brimvale runs and "
                    "saved again as soon as it can be.",
                    Localizer::tr("The file “%@” could not be written: a folder has its name.", queueFile)))
                << banner->text().toStdString();
            if (!english) {
                // Neither the English wording nor the text the system gives for writing to a
                // folder may show through on a Chinese page.
                for (const QString& word : {QStringLiteral("could not be written"),
                                            QString::fromLocal8Bit(std::strerror(EISDIR))}) {
                    EXPECT_FALSE(banner->text().contains(word)) << banner->text().toStdString();
                }
            }
            // No message is cut: each label is as wide as its text needs, inside its row.
            for (const QUuid& id : {unpacked, framed, full_, oldUnpacked_, roomy_}) {
                DownloadRow* row = page_->row(id);
                for (const QLabel* label : row->findChildren<QLabel*>()) {
                    // Labels that wrap are passed over: they break into lines to fit, so being
                    // narrower than the size hint does not mean that text is lost.
                    if (!label->isVisibleTo(page_.get()) || label->wordWrap()) {
                        continue;
                    }
                    EXPECT_GE(label->width(), label->sizeHint().width()) << label->text().toStdString();
                    // The label's right edge is measured in the row's own coordinates, so a label
                    // that is wide enough but reaches past the row is caught too.
                    EXPECT_LE(label->mapTo(row, QPoint(label->width(), 0)).x(), row->width());
                }
            }
            // Adding the 230 back names the picture after the main window's width: 650 gives 880,
            // as in "downloads-sentences-en-880x620".
            testing::keepScreenshot(page_->grab().toImage(), QStringLiteral("downloads-sentences-%1-%2x%3")
                                                                 .arg(language)
                                                                 .arg(size.width() + 230)
                                                                 .arg(size.height()));
        }
    }

    // The entry that failed before is retried and kept as sent in its turn.
    model_->retry(oldUnpacked_);
    ASSERT_TRUE(
        testing::waitUntil([&] { return model_->item(oldUnpacked_)->status == DownloadStatus::completed; },
                           std::chrono::seconds(60)));
    EXPECT_EQ(model_->item(oldUnpacked_)->name, QStringLiteral("repeated.txt.gz"));
    // The note has to exist before it is read. Its first value is the name of the coding, which
    // fills %1 in the sentence about a file kept as sent.
    ASSERT_TRUE(model_->item(oldUnpacked_)->note);
    EXPECT_EQ(model_->item(oldUnpacked_)->note->values.at(0).text, QStringLiteral("gzip"));
}

}  // namespace
}  // namespace brimvale

#include "downloads_views_test.moc"
