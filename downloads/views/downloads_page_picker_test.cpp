/*
 * Tests the page picker on three levels: a kind chip painted on its own, the filter as a plain
 * function, and the whole sheet opened by a model. The sheet tests add a link to a page on a local
 * test server, wait until the view reports a picker, drive its widgets by object name and then
 * check what the model holds. The server and its files are shared by the whole suite, while the
 * model, the view and the home folder are new for each test. Waiting comes before touching the
 * picker, because it appears only some time after the link is added.
 */
#include "downloads/views/downloads_page_picker.h"

#include "downloads/queue/downloads_model.h"
#include "downloads/views/downloads_page_chip.h"
#include "downloads/views/downloads_workspace_view.h"
#include "tasks/tasks_palette.h"
#include "tasks/tasks_search_field.h"
#include "testing/support/download_test_servers.h"
#include "testing/support/pixel_contrast.h"
#include "testing/support/test_files.h"
#include "testing/support/test_languages.h"
#include "testing/support/wait_until.h"

#include <QDir>
#include <QPainter>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace brimvale {
namespace {

// The kind is fixed because the filter cases differ only in address, name and link text. Leaving
// out the text gives a link without one, which is not the same as an empty text.
WebPageResource found(const char* url, const char* name, std::optional<QString> text = std::nullopt) {
    return WebPageResource{QUrl(QString::fromUtf8(url)), WebPageResourceKind::other, QString::fromUtf8(name),
                           std::move(text)};
}

// A chip as drawn: a capsule (its ends round off the corners) filled with 14 % of the accent
// colour while on and with the field colour while off, its count in the accent colour while on.
TEST(DownloadsPageChip, ACapsuleTintedWithTheAccentWhileOnLightAndDark) {
    // Allows a difference of 3 out of 255 per channel, so that rounding in the blended fill does
    // not fail the comparison. Alpha is not compared.
    const auto near = [](const QColor& a, const QColor& b) {
        return std::abs(a.red() - b.red()) <= 3 && std::abs(a.green() - b.green()) <= 3 &&
               std::abs(a.blue() - b.blue()) <= 3;
    };
    for (const Appearance appearance : {Appearance::light, Appearance::dark}) {
        // The appearance is shared state that outlives this test, so the last line of the test
        // sets it back to light.
        setCurrentAppearance(appearance);
        // Room for two chips side by side, 140 pixels each, for the screenshot only. The checks
        // read each chip's own image.
        QImage strip(2 * 140, 40, QImage::Format_ARGB32);
        strip.fill(appearance == Appearance::light ? Qt::white : Qt::black);
        int x = 0;
        for (const bool on : {true, false}) {
            SCOPED_TRACE(on ? "on" : "off");
            // On the sheet's own background, as the picker shows it.
            QWidget sheet;
            const QColor ground = tasksCardBackground.resolved(appearance);
            QPalette palette = sheet.palette();
            palette.setColor(QPalette::Window, ground);
            sheet.setPalette(palette);
            sheet.setAutoFillBackground(true);
            // The sheet is the chip's parent and deletes it at the end of each round.
            auto* chip = new DownloadsPageChip(QStringLiteral("photo"), QStringLiteral("Images"), 12, &sheet);
            chip->setChecked(on);
            chip->resize(chip->sizeHint());
            // With the sheet cut to the chip's size, the corners of the grabbed image are the
            // corners of the chip.
            sheet.resize(chip->size());
            const QImage image = sheet.grab().toImage().convertToFormat(QImage::Format_ARGB32);
            const QColor accent = tasksAccent.resolved(appearance);
            // The blend is worked out per channel against the sheet's background: where that is
            // 1.0 and the accent is 0.0, the result is 0.86, about 219 of 255.
            const QColor fill = on ? QColor::fromRgbF(ground.redF() * 0.86 + accent.redF() * 0.14,
                                                      ground.greenF() * 0.86 + accent.greenF() * 0.14,
                                                      ground.blueF() * 0.86 + accent.blueF() * 0.14)
                                   : tasksControlBackground.resolved(appearance);
            // The middle of the second pixel row below the top edge is clear of the rounded ends,
            // so the fill alone is sampled.
            EXPECT_TRUE(near(image.pixelColor(image.width() / 2, 2), fill))
                << image.pixelColor(image.width() / 2, 2).name().toStdString() << " " << fill.name().toStdString();
            EXPECT_TRUE(near(image.pixelColor(0, 0), ground)) << "the capsule's ends are round";
            EXPECT_GE(image.height(), 20);
            // The count sits at the right end: some pixel of it is in the accent colour exactly when on.
            bool accented = false;
            // Only a band near the right end is searched, from 30 to 8 pixels before the edge and
            // without the top and bottom 4 rows. Accent pixels elsewhere on the chip do not count.
            for (int px = image.width() - 30; px < image.width() - 8; ++px) {
                for (int py = 4; py < image.height() - 4; ++py) {
                    accented = accented || near(image.pixelColor(px, py), accent);
                }
            }
            // Checks both directions: an "on" chip without an accent pixel fails, and so does an
            // "off" chip with one.
            EXPECT_EQ(accented, on);
            QPainter painter(&strip);
            painter.drawImage(x, 0, image);
            x += 140;
        }
        testing::keepScreenshot(strip, appearance == Appearance::light ? QStringLiteral("downloads-page-chips-light")
                                                                       : QStringLiteral("downloads-page-chips-dark"));
    }
    // Later tests ask colours for their current value without naming an appearance, so they depend
    // on this reset.
    setCurrentAppearance(Appearance::light);
}

TEST(DownloadsPagePickerFilter, TokensNarrowByWordsAndAlternativeExtensions) {
    // The upper-case extension shows that case is ignored: both ".PDF" and ".pdf" find it.
    const WebPageResource pdf = found("https://files.example.org/docs/Annual-Report.PDF", "Annual-Report.PDF");
    // "bundle" occurs only in the link text, and "?v=2" after the path does not stop ".zip" from
    // matching.
    const WebPageResource zip = found("https://files.example.org/pack.zip?v=2", "pack.zip", QStringLiteral("Report bundle"));
    // The path "/get" has no extension; the "a.pdf" is in the query part, so ".pdf" must not match
    // it.
    const WebPageResource script = found("https://files.example.org/get?file=a.pdf", "get");
    const struct {
        const char* query;
        bool pdf, zip, script;
    } cases[] = {
        {"", true, true, true},
        {" ,, , ", true, true, true},
        {".PDF", true, false, false},
        {".pdf .zip", true, true, false},
        {"report .pdf", true, false, false},
        {"annual,report", true, false, false},
        {"bundle", false, true, false},
        {"example.org", true, true, true},
        {".", false, false, true},
        {"annual\treport", false, false, false},
    };
    // Spaces and commas separate tokens, so " ,, , " holds none and lets everything pass. A tab
    // does not separate: "annual\treport" stays one word that no file contains. Words and
    // extensions must both hold: "report .pdf" rejects the zip, whose text has "Report" but whose
    // extension differs. A lone "." finds files whose path has no extension, here only "get".
    for (const auto& c : cases) {
        SCOPED_TRACE(c.query);
        const QString query = QString::fromUtf8(c.query);
        EXPECT_EQ(DownloadsPagePicker::matches(pdf, query), c.pdf);
        EXPECT_EQ(DownloadsPagePicker::matches(zip, query), c.zip);
        EXPECT_EQ(DownloadsPagePicker::matches(script, query), c.script);
    }
}

// Runs the real model and workspace view against the shared server, with everything the model
// stores or downloads kept under a temporary folder.
class DownloadsPagePickerTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        servers_ = std::make_unique<testing::DownloadTestServers>();
        const QDir html(servers_->htmlFolder());
        html.mkpath("shop");
        // The sizes and fill letters are relied on below: the finished download is compared with
        // 4000 times 'c', and the 500 bytes of the image are the size read in the language test.
        testing::writeFile(html.filePath("shop/catalogue.pdf"), QByteArray(4000, 'c'));
        testing::writeFile(html.filePath("shop/prices.pdf"), QByteArray(2000, 'p'));
        testing::writeFile(html.filePath("shop/front.png"), QByteArray(500, 'f'));
        // Gives two documents and one image, so the counters start at 3. The image carries no text
        // of its own, and the title holds markup on purpose.
        testing::writeFile(html.filePath("shop/index.html"),
                           "<html><head><title>Shop <b>files</b></title></head><body>"
                           "<a href=\"catalogue.pdf\">Catalogue</a><a href=\"prices.pdf\">Price list</a>"
                           "<img src=\"front.png\"></body></html>");
    }
    static void TearDownTestSuite() { servers_.reset(); }

    void SetUp() override {
        DownloadsModel::Dependencies dependencies;
        dependencies.accountsRoot = QDir(home_.path()).filePath("store");
        dependencies.owner = QStringLiteral("user-1");
        // Hands over default tools without searching the machine, so what is installed there has
        // no influence through this call.
        dependencies.locateTools = [] { return DownloadTools{}; };
        model_ = std::make_unique<DownloadsModel>(std::move(dependencies));
        model_->setDestination(QUrl::fromLocalFile(QDir(home_.path()).filePath("Downloads")));
        // The view is given the model by reference, so it is created after the model and must be
        // destroyed before it.
        page_ = std::make_unique<DownloadsWorkspaceView>(*model_);
        page_->resize(760, 560);
        // Tests check isVisible(), which is true only when the ancestors of a widget are shown
        // too.
        page_->show();
    }
    // The order matters: first the view that refers to the model, then the stop, then the wait
    // until no entry has a job, and the model last. The wait is an EXPECT, so the model is
    // released even when it times out.
    void TearDown() override {
        page_.reset();
        model_->stopForQuit();
        EXPECT_TRUE(testing::waitUntil([&] {
            return std::none_of(model_->items().begin(), model_->items().end(),
                                [&](const DownloadItem& entry) { return model_->hasJob(entry.id); });
        }));
        model_.reset();
    }

    // Names in list order. Items that are merely hidden would be counted too, so the comparisons
    // below require filtered files to be absent from the tree.
    static QStringList rows(DownloadsPagePicker& picker) {
        auto* list = picker.findChild<QTreeWidget*>("downloadsPageFiles");
        QStringList names;
        for (int i = 0; i < list->topLevelItemCount(); ++i) {
            names << list->topLevelItem(i)->text(0);
        }
        return names;
    }

    static std::unique_ptr<testing::DownloadTestServers> servers_;
    // Declared before the model and the view, so the folder is removed after both are gone.
    QTemporaryDir home_;
    std::unique_ptr<DownloadsModel> model_;
    std::unique_ptr<DownloadsWorkspaceView> page_;
};

std::unique_ptr<testing::DownloadTestServers> DownloadsPagePickerTest::servers_;

TEST_F(DownloadsPagePickerTest, APageLinkOpensThePickerWhoseFilterAndTicksChooseTheFiles) {
    // One link gives one entry, whose id ties the picker and the saved page to it.
    const QUuid id = model_->addLinks(servers_->url("nginx", "/shop/index.html"))[0];
    ASSERT_TRUE(testing::waitUntil([&] { return page_->pagePicker() != nullptr; }));
    // Valid only while the sheet is open: neither this reference nor the widgets found through it
    // may be used after the download closes it.
    DownloadsPagePicker& picker = *page_->pagePicker();
    EXPECT_EQ(picker.entry(), id);
    auto* counter = picker.findChild<QLabel*>("downloadsPageCounter");
    auto* download = picker.findChild<QPushButton*>("downloadsPageDownload");
    EXPECT_EQ(counter->text(), QStringLiteral("0 of 3 selected"));
    EXPECT_EQ(download->text(), QStringLiteral("Download 0"));
    EXPECT_FALSE(download->isEnabled());
    // The page's title is shown as written, markup and all.
    const QList<QLabel*> labels = picker.findChildren<QLabel*>();
    // The text format is checked as well as the text, because a QLabel left to detect the format
    // itself would render the tags as bold.
    EXPECT_TRUE(std::any_of(labels.begin(), labels.end(), [](QLabel* label) {
        return label->isVisible() && label->text() == QStringLiteral("Shop <b>files</b>") &&
               label->textFormat() == Qt::PlainText;
    }));
    // Chips: one per kind present, with its count.
    EXPECT_NE(picker.findChild<QPushButton*>("downloadsPageChip.image"), nullptr);
    EXPECT_NE(picker.findChild<QPushButton*>("downloadsPageChip.document"), nullptr);
    EXPECT_EQ(picker.findChild<QPushButton*>("downloadsPageChip.audio"), nullptr);
    testing::keepScreenshot(picker.grab().toImage(), QStringLiteral("downloads-page-picker"));

    // Tick everything, then narrow to PDFs: only the shown ticks count.
    QTest::mouseClick(picker.findChild<QPushButton*>("downloadsPageSelectAll"), Qt::LeftButton);
    EXPECT_EQ(counter->text(), QStringLiteral("3 of 3 selected"));
    auto* filter = picker.findChild<TasksSearchField*>("downloadsPageFilter");
    QTest::keyClicks(filter->lineEdit(), QStringLiteral(".pdf"));
    EXPECT_EQ(rows(picker), (QStringList{"catalogue.pdf", "prices.pdf"}));
    // The image keeps its tick but leaves both numbers, so "3 of 3" becomes "2 of 2".
    EXPECT_EQ(counter->text(), QStringLiteral("2 of 2 selected"));
    // Untick the price list by its check box.
    auto* list = picker.findChild<QTreeWidget*>("downloadsPageFiles");
    // Row 1 is prices.pdf by the order checked above. Unticking it leaves one of the two shown
    // files.
    list->topLevelItem(1)->setCheckState(0, Qt::Unchecked);
    EXPECT_EQ(download->text(), QStringLiteral("Download 1"));
    // A click on a disabled button does nothing, so going on would only end in a timeout further
    // down.
    ASSERT_TRUE(download->isEnabled());
    testing::keepScreenshot(picker.grab().toImage(), QStringLiteral("downloads-page-picker-filtered"));

    // Saving the page keeps the sheet open and marks the button.
    auto* save = picker.findChild<QPushButton*>("downloadsSavePage");
    QTest::mouseClick(save, Qt::LeftButton);
    EXPECT_EQ(save->text(), QStringLiteral("Saved"));
    EXPECT_FALSE(save->isEnabled());
    // The address is dereferenced next, so the test stops here if no page was saved.
    ASSERT_TRUE(model_->savedPage(id));
    EXPECT_EQ(testing::readFile(model_->savedPage(id)->toLocalFile()),
              testing::readFile(QDir(servers_->htmlFolder()).filePath("shop/index.html")));

    // Downloading closes the sheet and replaces the page's entry with entries for the chosen
    // files.
    QTest::mouseClick(download, Qt::LeftButton);
    ASSERT_TRUE(testing::waitUntil([&] { return page_->pagePicker() == nullptr; }));
    EXPECT_FALSE(model_->item(id));
    std::optional<DownloadItem> catalogue;
    for (const DownloadItem& entry : model_->items()) {
        if (entry.name == QStringLiteral("catalogue.pdf")) {
            // A copy is kept, since the model's list may change during the wait; only its id is
            // used afterwards.
            catalogue = entry;
        }
        EXPECT_NE(entry.name, QStringLiteral("prices.pdf")) << "hidden by nothing, but unticked";
        EXPECT_NE(entry.name, QStringLiteral("front.png")) << "ticked, but hidden by the filter";
    }
    ASSERT_TRUE(catalogue);
    // The entry is looked up again on each poll, so the status is the current one.
    ASSERT_TRUE(testing::waitUntil([&] { return model_->item(catalogue->id)->status == DownloadStatus::completed; }));
    EXPECT_EQ(testing::readFile(QDir(home_.path()).filePath("Downloads/catalogue.pdf")), QByteArray(4000, 'c'));
}

// How far apart two colours are, summed over the channels.
int colorDistance(const QColor& a, const QColor& b) {
    // Runs from 0 for equal colours to 765 for black against white; alpha is ignored.
    return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue());
}

TEST_F(DownloadsPagePickerTest, ARowShowsItsKindSymbolAndAMutedSecondLineAndTicksWhereverClicked) {
    const QUuid id = model_->addLinks(servers_->url("nginx", "/shop/index.html?rows"))[0];
    ASSERT_TRUE(testing::waitUntil([&] { return page_->pagePicker() != nullptr; }));
    DownloadsPagePicker& picker = *page_->pagePicker();
    auto* list = picker.findChild<QTreeWidget*>("downloadsPageFiles");
    // Row positions and pixels are read next, which needs a visible list with all three rows in
    // it.
    ASSERT_TRUE(testing::waitUntil([&] { return list->isVisible() && list->topLevelItemCount() == 3; }));
    // The viewport is grabbed, not the whole list, because visualItemRect() gives viewport
    // coordinates.
    const QImage shot = list->viewport()->grab().toImage();
    testing::keepScreenshot(shot, QStringLiteral("downloads-page-picker-rows"));
    const qreal ratio = shot.devicePixelRatio();
    // Turns widget coordinates into image pixels: at a ratio of 2, an 18 by 20 area at (40, 6)
    // becomes 36 by 40 at (80, 12).
    const auto scaled = [ratio](const QRect& area) {
        return QRect((QRectF(area).topLeft() * ratio).toPoint(), (QSizeF(area.size()) * ratio).toSize());
    };
    // The catalogue's row: a document symbol in the accent colour after the check box, its name
    // in the text colour over the link's text "Catalogue" in the muted colour.
    const QList<QTreeWidgetItem*> catalogues = list->findItems(QStringLiteral("catalogue.pdf"), Qt::MatchExactly);
    ASSERT_EQ(catalogues.size(), 1);
    QTreeWidgetItem* catalogue = catalogues[0];
    const QRect row = list->visualItemRect(catalogue);
    const int indicator = list->style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, list);
    // These offsets repeat the row's layout and must follow it if it changes. With a 16 pixel
    // check box in a row starting at 0, the symbol begins at 38.
    const int symbolLeft = row.left() + 12 + indicator + 10;
    const QRect symbol(symbolLeft, row.top() + 6, 18, row.height() - 12);
    EXPECT_LT(colorDistance(testing::areaContrast(shot, scaled(symbol)).text, tasksAccent.resolved()), 60);
    // The text starts 28 pixels after the symbol's left edge, that is its 18 pixels and a gap of
    // 10. The name is sampled in the upper half of the row, the second line in the lower.
    const QRect nameLine(symbolLeft + 28, row.top() + 4, 60, row.height() / 2 - 4);
    const QRect secondLine(symbolLeft + 28, row.center().y() + 2, 50, row.height() / 2 - 6);
    const QColor name = testing::areaContrast(shot, scaled(nameLine)).text;
    const QColor second = testing::areaContrast(shot, scaled(secondLine)).text;
    // Smoothed thin strokes seldom reach the full text colour, so the test asks which of the two
    // colours is nearer instead of expecting an exact one.
    EXPECT_LT(colorDistance(name, tasksPrimaryText.resolved()), colorDistance(name, tasksSecondaryText.resolved()));
    EXPECT_LT(colorDistance(second, tasksSecondaryText.resolved()),
              colorDistance(second, tasksPrimaryText.resolved()));
    // The image has no link text: its second line is the host of its address.
    const QList<QTreeWidgetItem*> images = list->findItems(QStringLiteral("front.png"), Qt::MatchExactly);
    ASSERT_EQ(images.size(), 1);
    EXPECT_EQ(images[0]->data(0, Qt::UserRole + 2).toString(), QStringLiteral("127.0.0.1"));

    // The row is the check box's label: a click on the name ticks the file, another unticks it.
    auto* counter = picker.findChild<QLabel*>("downloadsPageCounter");
    // Mouse events take widget coordinates, so the area is used unscaled here.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, nameLine.center());
    EXPECT_EQ(catalogue->checkState(0), Qt::Checked);
    EXPECT_EQ(counter->text(), QStringLiteral("1 of 3 selected"));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, nameLine.center());
    EXPECT_EQ(catalogue->checkState(0), Qt::Unchecked);
    EXPECT_EQ(counter->text(), QStringLiteral("0 of 3 selected"));
    model_->dismissPrompt();
    // Dismissing the prompt keeps the entry, still waiting for an answer.
    EXPECT_EQ(model_->item(id)->status, DownloadStatus::needsInput);
}

TEST_F(DownloadsPagePickerTest, TurningEveryChipOffEmptiesTheListAndCancelLeavesThePageWaiting) {
    const QUuid id = model_->addLinks(servers_->url("nginx", "/shop/index.html?chips"))[0];
    ASSERT_TRUE(testing::waitUntil([&] { return page_->pagePicker() != nullptr; }));
    DownloadsPagePicker& picker = *page_->pagePicker();
    // Chips start switched on, so the first click on one hides its kind.
    QTest::mouseClick(picker.findChild<QPushButton*>("downloadsPageChip.image"), Qt::LeftButton);
    EXPECT_EQ(rows(picker), (QStringList{"catalogue.pdf", "prices.pdf"}));
    QTest::mouseClick(picker.findChild<QPushButton*>("downloadsPageChip.document"), Qt::LeftButton);
    EXPECT_TRUE(rows(picker).isEmpty());
    // The second number counts the files shown, not the files found, so it drops to 0 as well.
    EXPECT_EQ(picker.findChild<QLabel*>("downloadsPageCounter")->text(), QStringLiteral("0 of 0 selected"));
    EXPECT_TRUE(picker.findChild<TasksSearchField*>("downloadsPageFilter")->isVisible());
    QTest::keyClick(&picker, Qt::Key_Escape);
    ASSERT_TRUE(testing::waitUntil([&] { return page_->pagePicker() == nullptr; }));
    // Unlike a download, cancelling leaves the page's entry in the model.
    EXPECT_EQ(model_->item(id)->status, DownloadStatus::needsInput);
    EXPECT_FALSE(model_->prompt());
}

// The sizes the picker learns are written in the app's language, whatever the system's: "500 字节"
// in the Chinese app, where the system's locale wrote "500 bytes".
TEST_F(DownloadsPagePickerTest, SizesAreWrittenInTheAppsLanguage) {
    struct Case {
        AppLanguage language;
        const char* query;
        QString size;
    };
    const Case cases[] = {
        {AppLanguage::english, "en", QStringLiteral("500 bytes")},
        {AppLanguage::simplifiedChinese, "zh", QStringLiteral("500 字节")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.query);
        testing::TestLanguages languages;
        // The language is set before the link is added, so the picker is built under it.
        languages.use(c.language);
        // Both rounds share one model, and the first page's entry stays in it after being
        // dismissed; the suffix gives each round its own address.
        model_->addLinks(
            servers_->url("nginx", QStringLiteral("/shop/index.html?sizes-") + QLatin1String(c.query)));
        ASSERT_TRUE(testing::waitUntil([&] { return page_->pagePicker() != nullptr; }));
        auto* list = page_->pagePicker()->findChild<QTreeWidget*>("downloadsPageFiles");
        QString shown;
        // The size can arrive after the row does. The item is searched for anew on each poll, so
        // no pointer is kept to a row that a rebuild may have deleted.
        EXPECT_TRUE(testing::waitUntil([&] {
            const QList<QTreeWidgetItem*> images =
                list->findItems(QStringLiteral("front.png"), Qt::MatchExactly);
            shown = images.size() == 1 ? images[0]->text(1) : QString();
            return !shown.isEmpty();
        }));
        EXPECT_EQ(shown, c.size);
        testing::keepScreenshot(page_->pagePicker()->grab().toImage(),
                                QStringLiteral("downloads-page-picker-sizes-%1").arg(QLatin1String(c.query)));
        model_->dismissPrompt();
        // Without this wait the next round could find the old picker still open and read its sizes
        // in the previous language.
        ASSERT_TRUE(testing::waitUntil([&] { return page_->pagePicker() == nullptr; }));
    }
}

}  // namespace
}  // namespace brimvale
