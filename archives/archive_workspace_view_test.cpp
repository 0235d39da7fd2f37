/*
 * Drives the compress-and-extract page through its own widgets with key presses, clicks and drag
 * events, then compares what the page shows with the model's state and the files on disk. The
 * fixture gives each test a temporary folder, a model and a page bound to that model. Dropping
 * files starts an inspection and the start button starts a job; both finish later, so the tests
 * wait for the model or the page to go idle before they look at inputs or outcomes. Widgets are
 * looked up by object name, which makes those names part of what the tests rely on.
 */
#include "archives/archive_workspace_view.h"

#include "archives/testsupport/archive_fixtures.h"
#include "foundation/controls/wrapped_sentence.h"
#include "foundation/localization/localizer.h"
#include "testing/support/pixel_contrast.h"
#include "testing/support/test_languages.h"
#include "testing/support/wait_until.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>

#include <gtest/gtest.h>

namespace brimvale {
namespace {

using testing::treeOf;
using testing::waitUntil;
using testing::writeFile;

// Member order matters: the page points at the model and both work on files in the folder.
// Destruction runs in reverse, so the page goes first, then the model, and the folder is removed
// last.
class ArchiveWorkspaceViewTest : public ::testing::Test {
protected:
    // Prefers a visible match because several widgets can share one object name. With none visible
    // it returns the first hidden one, which lets a test assert that a block is hidden. Null means
    // that no widget has the name and type, and most callers here dereference the result at once.
    template <typename T = QWidget>
    T* find(const char* name) const {
        const auto all = view.findChildren<T*>(QString::fromLatin1(name));
        for (T* widget : all) {
            if (widget->isVisible()) {
                return widget;
            }
        }
        return all.isEmpty() ? nullptr : all.front();
    }
    QString path(const QString& name) const { return dir.filePath(name); }

    QTemporaryDir dir;
    ArchiveWorkspaceModel model{ArchiveService(ArchiveLimits::standard())};
    ArchiveWorkspaceView view{&model};
};

// Makes the whole round trip on one page: compress a folder, reveal the archive, delete the
// folder, extract the archive and compare the resulting tree with what was written at the start.
TEST_F(ArchiveWorkspaceViewTest, CompressesAFolderAndExtractsItAgain) {
    writeFile(path("work/Project/notes.txt"), "notes");
    writeFile(path("work/Project/src/main.c"), "int main(void) { return 0; }\n");
    view.resize(800, 900);
    view.show();
    // Until the window is exposed, isVisible() and simulated clicks say little about the page, so
    // every test that depends on them waits here first.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    EXPECT_TRUE(find("archiveChooseInputs")->isVisible());
    EXPECT_FALSE(find("archiveProgress")->isVisible());

    // One local item is enough for the drop to be taken; the web link beside it is left out and
    // does not make the call fail.
    ASSERT_TRUE(view.handleDrop({QUrl::fromLocalFile(path("work/Project")), QUrl("https://example.com")}));
    ASSERT_TRUE(waitUntil([&] { return !model.isInspecting(); }));
    auto* name = find<QLineEdit>("archiveOutputName");
    ASSERT_TRUE(name->isVisible());
    EXPECT_EQ(name->text(), "Project");
    // Selecting the suggested name first makes the typed text replace it. Without this the keys
    // would add to "Project" instead of giving "Packed".
    name->selectAll();
    QTest::keyClicks(name, "Packed");
    EXPECT_EQ(model.name(), "Packed");
    auto* start = find<QPushButton>("archiveStart");
    EXPECT_EQ(start->text(), "Start Compression");
    ASSERT_TRUE(start->isEnabled());
    QTest::mouseClick(start, Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return !model.isRunning(); }, std::chrono::seconds(30)));
    ASSERT_EQ(model.outcomes().size(), 1u);
    ASSERT_TRUE(model.outcomes()[0].output);
    // The archive lands beside its input: work/Project compressed under the name "Packed" gives
    // work/Packed.zip.
    EXPECT_EQ(model.outcomes()[0].output->toLocalFile(), path("work/Packed.zip"));
    EXPECT_TRUE(find("archiveResults")->isVisible());

    // "Show in Finder" asks the file manager to show the archive selected (the revealer opens
    // its folder where no file manager takes the request), and says so when nothing could.
    auto revealer = std::make_shared<FakeItemRevealer>();
    // Has to be in place before the click below, or the test would ask the real desktop to open a
    // file manager.
    view.setItemRevealer(revealer);
    QTest::mouseClick(find<QPushButton>("archiveShowOutput"), Qt::LeftButton);
    // One click makes one request holding one path. The fake records each request as a batch, so a
    // repeated or split request would show up here.
    EXPECT_EQ(revealer->batches, std::vector<QStringList>{QStringList{path("work/Packed.zip")}});
    EXPECT_EQ(view.findChild<QMessageBox*>(QStringLiteral("revealFailed")), nullptr);
    // From here the fake reports failure, which the page has to turn into a visible message
    // instead of ignoring the click.
    revealer->answer = false;
    QTest::mouseClick(find<QPushButton>("archiveShowOutput"), Qt::LeftButton);
    auto* told = view.findChild<QMessageBox*>(QStringLiteral("revealFailed"));
    ASSERT_NE(told, nullptr) << "nothing visible happened";
    EXPECT_EQ(told->text(), QStringLiteral("Could not show “Packed.zip” in a file manager."));
    told->close();

    // With the source folder gone, the tree compared at the end has to come from the archive.
    ASSERT_TRUE(QDir(path("work/Project")).removeRecursively());
    ASSERT_TRUE(view.handleDrop({QUrl::fromLocalFile(path("work/Packed.zip"))}));
    ASSERT_TRUE(waitUntil([&] { return !model.isInspecting(); }));
    start = find<QPushButton>("archiveStart");
    EXPECT_EQ(start->text(), "Start Extraction");
    // The tooltip is compared because it holds the whole path, whereas the label itself may
    // shorten it. The folder takes the archive's name without its extension: Packed.zip goes to
    // Packed/.
    EXPECT_EQ(find<QLabel>("archiveDestinationPath")->toolTip(), path("work/Packed/"));
    QTest::mouseClick(start, Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return !model.isRunning(); }, std::chrono::seconds(30)));
    ASSERT_EQ(model.outcomes().size(), 1u) << "a new selection starts a new result list";
    EXPECT_TRUE(model.outcomes()[0].succeeded());
    const std::map<QString, QByteArray> expected{{"Project", "<dir>"},
                                                 {"Project/notes.txt", "notes"},
                                                 {"Project/src", "<dir>"},
                                                 {"Project/src/main.c", "int main(void) { return 0; }\n"}};
    // The map must match exactly, so a missing file, an extra file or changed content fails alike.
    // Folders appear with "<dir>" in place of content.
    EXPECT_EQ(treeOf(path("work/Packed")), expected);
}

// Checks the symbols of the input rows and of both kinds of outcome, then the buttons and the
// sentence a failed job offers, in two languages.
TEST_F(ArchiveWorkspaceViewTest, RowsShowTheirKindAndOutcomesTheirEnd) {
    writeFile(path("in/Folder/a.txt"), "a");
    writeFile(path("in/b.txt"), "b");
    view.resize(900, 900);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    ASSERT_TRUE(
        view.handleDrop({QUrl::fromLocalFile(path("in/Folder")), QUrl::fromLocalFile(path("in/b.txt"))}));
    ASSERT_TRUE(waitUntil([&] { return !view.isBusy(); }));
    // The symbols come in the order of the drop, so swapping the two URLs above would swap them
    // here.
    EXPECT_EQ(view.inputSymbols(), (QStringList{"folder", "doc"}));
    model.setName("Both");
    QTest::mouseClick(find<QPushButton>("archiveStart"), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return !model.isRunning(); }, std::chrono::seconds(30)));
    // The rows are waited for separately from the model, which leaves the page time to rebuild
    // them once the job has stopped.
    ASSERT_TRUE(waitUntil([&] { return view.outcomeSymbols() == QStringList{"checkmark.circle"}; }));

    // The archive just written, with the same inputs again: the name is taken, nothing is
    // replaced, and the failure offers its three ways on.
    ASSERT_TRUE(view.handleDrop({QUrl::fromLocalFile(path("in/Both.zip"))}));
    ASSERT_TRUE(waitUntil([&] { return !view.isBusy(); }));
    EXPECT_EQ(view.inputSymbols(), (QStringList{"doc.zipper"}));
    // Removes the archive from the inputs, so that the next drop holds just the folder and the
    // file and leads to a compression again.
    model.clear();
    ASSERT_TRUE(
        view.handleDrop({QUrl::fromLocalFile(path("in/Folder")), QUrl::fromLocalFile(path("in/b.txt"))}));
    ASSERT_TRUE(waitUntil([&] { return !view.isBusy(); }));
    model.setName("Both");
    QTest::mouseClick(find<QPushButton>("archiveStart"), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return !model.isRunning(); }, std::chrono::seconds(30)));
    ASSERT_TRUE(waitUntil([&] { return view.outcomeSymbols() == QStringList{"exclamationmark.circle"}; }));
    QStringList actions;
    // findChildren follows the order of the widget tree, so the comparison below also fixes the
    // order in which the buttons were added.
    for (const auto* button : find("archiveResults")->findChildren<QPushButton*>()) {
        actions.append(button->text());
    }
    EXPECT_EQ(actions, (QStringList{"Keep Both", "Change Location…", "Retry"}));
    // True when some label on the page has exactly this text. Visibility is not considered, which
    // is what lets it work on the second page below, since that one is never shown.
    const auto shows = [](const QWidget& page, const QString& sentence) {
        const auto labels = page.findChildren<QLabel*>();
        return std::any_of(labels.begin(), labels.end(),
                           [&](const QLabel* label) { return label->text() == sentence; });
    };
    EXPECT_TRUE(shows(view, QStringLiteral("An item already exists at the destination.")));

    // The page made anew after a switch to Chinese says the same failure in Chinese.
    testing::TestLanguages languages;
    languages.use(AppLanguage::simplifiedChinese);
    // The outcome is kept by the model, so a second page on the same model can present it again,
    // worded in the language now in use.
    const ArchiveWorkspaceView rebuilt{&model};
    EXPECT_TRUE(shows(rebuilt, QStringLiteral("目标位置已存在同名项目。")));
}

// An archive named with 100 Chinese characters, refused: its failure wraps inside the page, which
// never grows wider than the window's room for it, and "Add More…" and "Change…" stay in view, in
// both languages at the page's room at 880 by 620 and 1024 by 700.
TEST_F(ArchiveWorkspaceViewTest, AFailureNamingALongArchiveWrapsInsideThePage) {
    writeFile(path("in/b.txt"), "b");
    QString longName;
    for (int i = 0; i < 100; ++i) {
        // Twenty different characters repeated five times. Each takes three bytes in UTF-8, so the
        // name is 300 bytes long, past a limit of 255 even before an extension is added.
        longName += QChar(0x6587 + i % 20);
    }
    testing::TestLanguages languages;
    for (const AppLanguage shown : {AppLanguage::english, AppLanguage::simplifiedChinese}) {
        languages.use(shown);
        // Gives pages of 650 by 563 and 794 by 643. With two languages that makes four passes,
        // each with a page of its own.
        for (const QSize size : {QSize(880 - 230, 620 - 57), QSize(1024 - 230, 700 - 57)}) {
            const QString where =
                AppLanguage(shown).rawValue() + QLatin1Char('-') + QString::number(size.width());
            SCOPED_TRACE(where.toStdString());
            // The passes share the fixture's model, so the inputs of the pass before have to go
            // before a new page is built on it.
            model.clear();
            ArchiveWorkspaceView page{&model};
            page.resize(size);
            page.show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));
            ASSERT_TRUE(page.handleDrop({QUrl::fromLocalFile(path("in/b.txt"))}));
            ASSERT_TRUE(waitUntil([&] { return !page.isBusy(); }));
            model.setName(longName);
            auto* start = page.findChild<QPushButton*>(QStringLiteral("archiveStart"));
            ASSERT_TRUE(waitUntil([&] { return start->isEnabled(); }));
            QTest::mouseClick(start, Qt::LeftButton);
            // A job that has not begun is also "not running", so an outcome is required as well
            // before the wait may end.
            ASSERT_TRUE(waitUntil([&] { return !model.isRunning() && !model.outcomes().empty(); },
                                  std::chrono::seconds(30)));
            ASSERT_TRUE(
                waitUntil([&] { return page.outcomeSymbols() == QStringList{"exclamationmark.circle"}; }));
            // The sentence wraps as the page's layout settles, a turn or more after it shows (later
            // on a loaded machine): what is checked is where it comes to rest, once every layout
            // the page asked for is done, as the user sees it at the next paint.
            ASSERT_TRUE(waitUntil([&] {
                // Delivers the layout requests that are queued at this moment. Settling one layout
                // can queue another, which is why this is repeated on every poll and not done once
                // before the wait.
                QApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
                const auto* sentence =
                    page.findChild<WrappedSentence*>(QStringLiteral("archiveOutcomeDetail"));
                return sentence != nullptr &&
                       sentence->height() >= sentence->heightForWidth(sentence->width());
            })) << "the name stays cut";
            QApplication::processEvents();
            auto* scroll = page.findChild<QScrollArea*>();
            ASSERT_NE(scroll, nullptr);
            QWidget* content = scroll->widget();
            EXPECT_LE(content->width(), scroll->viewport()->width()) << "the page grew wider than the window";
            EXPECT_FALSE(scroll->horizontalScrollBar()->isVisible());
            for (const QLabel* label :
                 page.findChild<QWidget*>(QStringLiteral("archiveResults"))->findChildren<QLabel*>()) {
                // Hidden or empty labels have no meaningful place or height, and measuring them
                // could fail the test for text nobody sees.
                if (!label->isVisible() || label->text().isEmpty()) {
                    continue;
                }
                // Mapped to the scrolled content, so the scroll position does not matter.
                // QRect::right() is left + width - 1: a label at 0 that is 650 wide ends at 649,
                // within a viewport of 650.
                const QRect shownAt(label->mapTo(content, QPoint()), label->size());
                EXPECT_LE(shownAt.right(), scroll->viewport()->width()) << label->text().toStdString();
                // heightForWidth() is not positive for a label that does not wrap; the size hint
                // then gives the height its text needs.
                EXPECT_GE(label->height(), label->heightForWidth(label->width()) > 0
                                               ? label->heightForWidth(label->width())
                                               : label->sizeHint().height())
                    << "cut: " << label->text().toStdString();
            }
            // 300 bytes: this computer's own limit, which no rename for Windows would meet.
            const QString sentence = Localizer::tr(
                "This name is longer than this computer allows for a file name (255 bytes). Shorten it, then "
                "try again.");
            const auto labels = page.findChildren<QLabel*>();
            EXPECT_TRUE(std::any_of(labels.begin(), labels.end(), [&](const QLabel* label) {
                return label->text() == sentence;
            })) << "not said as this computer's limit";
            auto* detail = page.findChild<WrappedSentence*>(QStringLiteral("archiveOutcomeDetail"));
            ASSERT_NE(detail, nullptr) << "the name refused is not shown";
            EXPECT_EQ(detail->text(), longName);
            EXPECT_LE(QRect(detail->mapTo(content, QPoint()), detail->size()).right(),
                      scroll->viewport()->width());
            EXPECT_GE(detail->height(), detail->heightForWidth(detail->width())) << "the name is cut";
            // Both names are searched by hand, since find() looks in the fixture's page and not in
            // this one. Of several buttons with one name, a visible one is taken.
            for (const char* name : {"archiveChooseInputs", "archiveDestination"}) {
                QWidget* button = nullptr;
                for (auto* candidate : page.findChildren<QPushButton*>(QString::fromLatin1(name))) {
                    if (candidate->isVisible()) {
                        button = candidate;
                    }
                }
                ASSERT_NE(button, nullptr) << name;
                const QRect inPage(button->mapTo(&page, QPoint()), button->size());
                // The rectangle is cut to a height of one pixel, so the button must fit fully
                // across the page and have its top edge in view, while its lower part may run past
                // the bottom. Mapping to the page, not the content, takes scrolling into account.
                EXPECT_TRUE(page.rect().contains(QRect(inPage.topLeft(), QSize(inPage.width(), 1))))
                    << name << " is out of view at " << inPage.x() << "+" << inPage.width();
            }
            testing::keepScreenshot(page.grab().toImage(), QStringLiteral("archive-long-name-") + where);
        }
    }
}

// Goes from wide to narrow and back, so that it also catches a page that stacks its rows but does
// not lay them side by side again.
TEST_F(ArchiveWorkspaceViewTest, NarrowPagesStackTheDropPromptAndTheDestination) {
    writeFile(path("in/b.txt"), "b");
    view.resize(1000, 800);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    ASSERT_TRUE(view.handleDrop({QUrl::fromLocalFile(path("in/b.txt"))}));
    ASSERT_TRUE(waitUntil([&] { return !view.isBusy(); }));
    EXPECT_FALSE(view.compactDropStacked());
    EXPECT_FALSE(view.destinationStacked());

    view.resize(340, 800);
    ASSERT_TRUE(waitUntil([&] { return view.width() == 340; }));
    EXPECT_TRUE(view.compactDropStacked());
    EXPECT_TRUE(view.destinationStacked());
    auto* start = find<QPushButton>("archiveStart");
    auto* change = find("archiveDestination");
    // The stacked flags can be right before the widgets have moved, so the positions are polled
    // until the layout has caught up.
    EXPECT_TRUE(waitUntil([&] {
        return start->mapTo(&view, QPoint()).y() > change->mapTo(&view, QPoint()).y();
    })) << "the start button moves below the destination";

    view.resize(1000, 800);
    ASSERT_TRUE(waitUntil([&] { return view.width() == 1000; }));
    EXPECT_FALSE(view.compactDropStacked());
    EXPECT_FALSE(view.destinationStacked());
}

// Works on a page that is never shown: taking or refusing a drop does not depend on the window.
TEST_F(ArchiveWorkspaceViewTest, RefusesDropsWhileBusyAndDropsWithoutFiles) {
    writeFile(path("a.txt"), "a");
    EXPECT_FALSE(view.handleDrop({QUrl("https://example.com/a")}));
    EXPECT_TRUE(view.handleDrop({QUrl::fromLocalFile(path("a.txt"))}));
    // Checked before any event is processed, so the page must count as busy as soon as handleDrop
    // returns. Otherwise a second drop could slip in ahead of the inspection.
    EXPECT_TRUE(view.isBusy());
    EXPECT_FALSE(view.handleDrop({QUrl::fromLocalFile(path("a.txt"))}));
    ASSERT_TRUE(waitUntil([&] { return !view.isBusy(); }));
    EXPECT_EQ(model.inputs().size(), 1u);
}

// Sends drag events straight to the drop zone, which also covers the zone's own filtering and
// highlight, both bypassed by calling handleDrop directly.
TEST_F(ArchiveWorkspaceViewTest, TheDropAreaTakesDragsThatCarryLocalFilesOnly) {
    writeFile(path("a.txt"), "a");
    view.resize(800, 900);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    QWidget* zone = find("archiveDropZone");
    ASSERT_NE(zone, nullptr);
    const QPoint middle = zone->rect().center();
    struct Drag {
        const char* what;
        QList<QUrl> urls;
        bool taken;
    };
    const Drag drags[] = {
        {"a web link", {QUrl("https://example.com/a.zip")}, false},
        {"two web links", {QUrl("https://example.com/a"), QUrl("ftp://example.com/b")}, false},
        {"a file and a web link", {QUrl("https://example.com/a"), QUrl::fromLocalFile(path("a.txt"))}, true},
    };
    for (const Drag& drag : drags) {
        model.clear();
        QMimeData data;
        data.setUrls(drag.urls);
        QDragEnterEvent enter(middle, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        // Starts the event off as refused, so that isAccepted() afterwards tells what the zone
        // decided and not a default.
        enter.ignore();
        QCoreApplication::sendEvent(zone, &enter);
        EXPECT_EQ(enter.isAccepted(), drag.taken) << drag.what;
        EXPECT_EQ(view.isTargeted(), drag.taken) << drag.what;
        // A refused drag is not followed by a drop, so these cases end here with the highlight
        // still off.
        if (!drag.taken) {
            continue;
        }
        QDropEvent drop(QPointF(middle), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        drop.ignore();
        QCoreApplication::sendEvent(zone, &drop);
        EXPECT_TRUE(drop.isAccepted()) << drag.what;
        // The highlight must end with the drop itself, without waiting for the inspection that the
        // drop has started.
        EXPECT_FALSE(view.isTargeted());
        ASSERT_TRUE(waitUntil([&] { return !view.isBusy(); }));
        ASSERT_EQ(model.inputs().size(), 1u) << drag.what;
        EXPECT_EQ(model.inputs()[0].url, QUrl::fromLocalFile(path("a.txt")));
    }
}

// Operates the inputs panel twice, with a folder alone and with a folder and a file together,
// because one dialog has to accept both kinds.
TEST_F(ArchiveWorkspaceViewTest, TheInputsPanelTakesFoldersAndFiles) {
    writeFile(path("in/Folder/inside.txt"), "i");
    writeFile(path("in/notes.txt"), "n");
    struct Choice {
        QStringList names;
        QList<QUrl> expected;
    };
    const Choice choices[] = {
        {{"Folder"}, {QUrl::fromLocalFile(path("in/Folder"))}},
        {{"Folder", "notes.txt"},
         {QUrl::fromLocalFile(path("in/Folder")), QUrl::fromLocalFile(path("in/notes.txt"))}},
    };
    for (const Choice& choice : choices) {
        model.clear();
        // The panel is modeless, so this returns at once and the test can go on to fill it in.
        view.chooseInputs();
        auto* panel = view.findChild<QFileDialog*>(QStringLiteral("archiveInputsPanel"));
        ASSERT_NE(panel, nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(panel));
        EXPECT_EQ(panel->windowTitle(), QStringLiteral("Choose Files and Folders"));
        panel->setDirectory(path("in"));
        QStringList quoted;
        for (const QString& name : choice.names) {
            // Qt's dialog reads several names from one field when each is quoted, here "Folder"
            // "notes.txt". A single name is entered plain below.
            quoted.append(QLatin1Char('"') + name + QLatin1Char('"'));
        }
        // "fileNameEdit" and "buttonBox" are the names of widgets inside Qt's own file dialog; a
        // native system dialog would have neither, and the checks for null would fail.
        auto* edit = panel->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        ASSERT_NE(edit, nullptr);
        edit->setText(choice.names.size() == 1 ? choice.names[0] : quoted.join(QLatin1Char(' ')));
        auto* buttons = panel->findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
        ASSERT_NE(buttons, nullptr);
        QPushButton* accept = buttons->button(QDialogButtonBox::Open);
        ASSERT_NE(accept, nullptr);
        ASSERT_TRUE(accept->isEnabled()) << choice.names.join(',').toStdString();
        accept->click();
        // The page may still be idle just after the click, so idleness alone proves nothing; the
        // inputs must have arrived too.
        ASSERT_TRUE(waitUntil([&] { return !view.isBusy() && !model.inputs().empty(); }))
            << choice.names.join(',').toStdString();
        QList<QUrl> taken;
        for (const ArchiveInput& input : model.inputs()) {
            taken.append(input.url);
        }
        EXPECT_EQ(taken, choice.expected);
        // Runs deletions that Qt has put off until later. The panel must be gone before the next
        // round, or the lookup by name could find the old one.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(view.findChild<QFileDialog*>(QStringLiteral("archiveInputsPanel")), nullptr)
            << "the panel closes once it has chosen";
    }
    // The folder dialog is named for what it picks, not Qt's "Find Directory".
    view.chooseDestination();
    auto* destination = view.findChild<QFileDialog*>(QStringLiteral("archiveDestinationPanel"));
    ASSERT_NE(destination, nullptr);
    EXPECT_EQ(destination->windowTitle(), QStringLiteral("Choose a Destination Folder"));
    destination->reject();
}

}  // namespace
}  // namespace brimvale
