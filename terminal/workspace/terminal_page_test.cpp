/*
 * Drives the terminal page through its buttons, tabs and keyboard, with shells that really run,
 * and checks the model's state, the text on screen and the widgets' geometry. A test binds an
 * owner to the model, builds a page over it, shows it and then waits on conditions, because
 * shells, branch lookups and layouts finish through the event loop. The fixture's model serves
 * most tests, while the two about storage failures make their own, so that they can spoil its file
 * first. The last test needs no page and checks the pane arithmetic alone.
 */
#include "terminal/workspace/terminal_page.h"

#include "core/run_sync.h"
#include "core/user_defaults.h"
#include "foundation/controls/store_notice_bar.h"
#include "foundation/controls/wrapped_sentence.h"
#include "foundation/localization/app_language.h"
#include "foundation/localization/localizer.h"
#include "terminal/plinket/surface_container_view.h"
#include "terminal/workspace/terminal_canvas.h"
#include "terminal/workspace/terminal_palette.h"
#include "terminal/workspace/terminal_project_row.h"
#include "terminal/workspace/terminal_session.h"
#include "terminal/workspace/terminal_workspace_model.h"
#include "testing/support/pixel_contrast.h"
#include "testing/support/shown_window.h"
#include "testing/support/temporary_home.h"
#include "testing/support/wait_until.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace brimvale {
namespace {

// The order of the members matters: dir_ comes before model_, whose initializer reads paths from
// it, and page_ comes last because it refers to the model.
class TerminalPageTest : public ::testing::Test {
protected:
    // The model has already been constructed with the path of "home" when this body runs. The
    // folder has to exist by the time a test binds an owner, not before.
    TerminalPageTest() {
        QDir().mkpath(dir_.filePath(QStringLiteral("home")));
        QDir().mkpath(dir_.filePath(QStringLiteral("home/work")));
    }
    // The page goes first, since it holds a reference to the model. The model's pending work is
    // then waited for while the model and the temporary folder still exist.
    ~TerminalPageTest() override {
        page_.reset();
        runSync(model_.finishPendingWork());
    }

    // The page as the main window holds it, in `language`, at `size`: it gets the room the
    // window leaves it, whatever it would like (as a window of its own it would be held at its
    // minimum).
    void showPageIn(const QString& language, QSize size) {
        // The language has to be set before the page is built, as the page translates its labels
        // while it makes them and does not translate them again.
        UserDefaults::standard().setString(kAppLanguageSetting.toString(), language);
        model_.setOwner(QStringLiteral("owner-1"));
        page_ = std::make_unique<TerminalPage>(model_, []() -> QCoro::Task<std::vector<TerminalRepository>> {
            co_return std::vector<TerminalRepository>{};
        });
        page_->layout()->setSizeConstraint(QLayout::SetNoConstraint);
        page_->resize(size);
        page_->show();
        // A failed ASSERT leaves this helper but not the test that called it. Callers therefore
        // check HasFatalFailure() afterwards.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(page_.get()));
    }

    // Null until a pane has the focus and its session has a surface, so tests wait for a value
    // before they use it.
    SurfaceContainerView* focusedSurface() {
        TerminalSession* session = model_.focusedSession();
        return session ? session->surface() : nullptr;
    }
    // Polls for up to 30 seconds, because a login shell has to start and run the command before
    // its output shows. A timeout gives false, which the caller asserts on.
    bool waitForText(SurfaceContainerView* surface, const QString& text) {
        return testing::waitUntil([&] { return surface->visibleText().contains(text); },
                                  std::chrono::seconds(30));
    }

    testing::TemporaryHome temporaryHome_;
    QTemporaryDir dir_;
    // The branch lookup is replaced by one that answers "main" for any folder, so no repository is
    // needed. The layout storage and the home folder both lie in the temporary folder.
    TerminalWorkspaceModel model_{
        {[](QString) -> QCoro::Task<std::optional<QString>> { co_return QStringLiteral("main"); },
         dir_.filePath(QStringLiteral("Terminal")), dir_.filePath(QStringLiteral("home"))}};
    std::unique_ptr<TerminalPage> page_;
};

TEST_F(TerminalPageTest, SignedInOwnerGetsARunningLoginShellInSplitPanes) {
    model_.setOwner(QStringLiteral("owner-1"));
    page_ = std::make_unique<TerminalPage>(model_, []() -> QCoro::Task<std::vector<TerminalRepository>> {
        co_return std::vector<TerminalRepository>{};
    });
    page_->resize(1000, 560);
    page_->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(page_.get()));
    page_->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(page_.get()));
    // Binding the owner and showing the page is enough to get a first pane; the test creates no
    // project or tab itself.
    ASSERT_TRUE(testing::waitUntil([&] { return focusedSurface() != nullptr; }));
    SurfaceContainerView* first = focusedSurface();
    ASSERT_TRUE(testing::waitUntil(
        [&] { return model_.focusedSession()->status() == TerminalSession::Status::running; }));
    // Waits for the keyboard focus as well as for the running shell, since the test is also about
    // the page handing the keys to the shell without a click.
    ASSERT_TRUE(testing::waitUntil([&] { return first->window()->focusWidget() == first; }));
    // The typed line shows up on screen as well. It holds "$((2+3))" and never "ready-5", so
    // finding "ready-5" proves that the shell ran the command.
    QTest::keyClicks(first, QStringLiteral("cd work && echo ready-$((2+3)) && pwd"));
    QTest::keyClick(first, Qt::Key_Return);
    ASSERT_TRUE(waitForText(first, QStringLiteral("ready-5"))) << first->visibleText().toStdString();
    // The expected path is canonical, because the temporary folder may be reached through a
    // symbolic link.
    EXPECT_TRUE(
        first->visibleText().contains(QDir(dir_.filePath(QStringLiteral("home/work"))).canonicalPath()));

    page_->findChild<QToolButton*>(QStringLiteral("terminalSplitRight"))->click();
    // The click runs its handler directly, so the second pane must be in the layout at once and no
    // waiting is needed.
    ASSERT_EQ(model_.state().selectedProject()->selectedTab()->layout.paneIDs().size(), 2u);
    SurfaceContainerView* second = focusedSurface();
    // A split moves the focus to the new pane. The wait below then checks that the keyboard focus
    // follows it.
    ASSERT_NE(second, first);
    ASSERT_TRUE(testing::waitUntil([&] { return second->window()->focusWidget() == second; }));
    // Again the sum is computed by the shell, so "right pane 42" cannot come from the typed line.
    // The escape sequences set an indexed colour and reset it, which puts coloured text into the
    // screenshot as well.
    QTest::keyClicks(second, QStringLiteral("printf '\\e[38;5;208mright pane %s\\e[0m\\n' $((6*7))"));
    QTest::keyClick(second, Qt::Key_Return);
    ASSERT_TRUE(waitForText(second, QStringLiteral("right pane 42")));
    // The lookup runs asynchronously. There is one project, the home folder, so one entry is all
    // that can arrive.
    ASSERT_TRUE(testing::waitUntil([&] { return model_.branches().size() == 1; }));

    // The panes sit side by side inside the canvas.
    auto* canvas = page_->findChild<TerminalCanvas*>();
    ASSERT_NE(canvas, nullptr);
    // The surfaces' parents are compared, because a surface's own geometry is relative to its
    // parent and would not tell where the pane stands.
    const QRect left = first->parentWidget()->geometry();
    const QRect right = second->parentWidget()->geometry();
    EXPECT_LT(left.right(), right.left());
    EXPECT_EQ(left.top(), right.top());

    // Lets pending events run, so that the grabbed image holds the latest state.
    QTest::qWait(0);
    const QImage image = page_->grab().toImage();
    testing::keepScreenshot(image, QStringLiteral("terminal-page"));
    // The image is measured in device pixels: at a ratio of 2 the point (20, 540) of a page 560
    // high is pixel (40, 1080). It lies near the bottom of the sidebar, below the single row,
    // where the background is bare.
    const QPoint inSidebar = QPoint(20, page_->height() - 20) * image.devicePixelRatio();
    EXPECT_EQ(image.pixelColor(inSidebar), terminal_palette::navy900);

    // The home folder's row, named for its folder, with its title and short path.
    auto* row = page_->findChild<TerminalProjectRow*>(QStringLiteral("terminalProject-home"));
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->content().title, QStringLiteral("Home Folder"));
    EXPECT_TRUE(row->content().selected);
    // This is the answer of the fixture's lookup, so it shows that the branch went from the model
    // into the row.
    EXPECT_EQ(row->content().branch, std::optional<QString>(QStringLiteral("main")));

    auto* tabs = page_->findChild<QTabBar*>();
    ASSERT_NE(tabs, nullptr);
    // Splitting added a pane, not a tab. The tab has no name of its own, so it is called by its
    // place.
    EXPECT_EQ(tabs->count(), 1);
    EXPECT_EQ(tabs->tabText(0), QStringLiteral("Shell 1"));
}

// With the history panel open in a narrow window the tab line has no room for its buttons: they
// move to a line of their own under the tabs, each as wide as its text, and come back when there
// is room again.
TEST_F(TerminalPageTest, TheTabLineButtonsKeepTheirWholeTextsInANarrowWindow) {
    model_.setOwner(QStringLiteral("owner-1"));
    page_ = std::make_unique<TerminalPage>(model_, []() -> QCoro::Task<std::vector<TerminalRepository>> {
        co_return std::vector<TerminalRepository>{};
    });
    // In the main window the page gets the room the window leaves it, whatever it would like;
    // as a window of its own it would be held at its minimum.
    page_->layout()->setSizeConstraint(QLayout::SetNoConstraint);
    page_->resize(1400, 560);
    page_->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(page_.get()));
    ASSERT_TRUE(testing::waitUntil([&] { return focusedSurface() != nullptr; }));
    // The choice is a stored setting and toggling flips it, so it is read first. The panel must be
    // open here, as it takes the room the buttons would need.
    if (!page_->showingHistory()) {
        page_->toggleHistory();
    }
    auto* tabs = page_->findChild<QTabBar*>();
    ASSERT_NE(tabs, nullptr);
    // Narrow first and then wide again, so that the way back beside the tabs is tested too. With
    // the panel open the column gets at most 394 pixels at 800 and 882 at 1400.
    for (const QSize size : {QSize(800, 560), QSize(1400, 560)}) {
        ASSERT_TRUE(testing::resizeShownWindow(*page_, size));
        // Moving the buttons posts new layout requests, so one pass over the events may not be
        // enough to settle the rows.
        for (int pass = 0; pass < 3; ++pass) {
            QApplication::processEvents();
        }
        for (const char* name :
             {"terminalAddTab", "terminalSplitRight", "terminalSplitDown", "terminalToggleHistory"}) {
            auto* button = page_->findChild<QToolButton*>(QString::fromLatin1(name));
            ASSERT_NE(button, nullptr) << name;
            EXPECT_GE(button->width(), button->sizeHint().width()) << name << " at " << size.width();
            EXPECT_LE(page_->minimumSizeHint().width(), size.width()) << "the page fits at " << size.width();
            // A button counts as beside the tabs when its top edge lies above the tab bar's bottom
            // edge. On a line of its own it starts below that edge.
            const bool beside = button->mapTo(page_.get(), QPoint(0, 0)).y() <
                                tabs->mapTo(page_.get(), QPoint(0, tabs->height())).y();
            EXPECT_EQ(beside, size.width() == 1400) << name << " at " << size.width();
        }
    }
}

// The running page (a shell started, the tab line's buttons and the history panel shown) at
// the room the main window leaves it beside its 230-pixel sidebar at 880 by 620 and at 1024 by
// 700, in English and in Simplified Chinese: no text is cut, nothing scrolls sideways.
TEST_F(TerminalPageTest, TheRunningPageFitsTheSmallWindowsInBothLanguages) {
    // The page's share of the two windows is 650 by 620 and 794 by 700. At 650 both side panels
    // are near their smallest widths, which makes it the tightest case.
    const QSize pages[] = {QSize(880 - 230, 620), QSize(1024 - 230, 700)};
    for (const QString& language : {QStringLiteral("en"), QStringLiteral("zh-Hans")}) {
        SCOPED_TRACE(language.toStdString());
        showPageIn(language, pages[0]);
        // Stops here if the helper failed, since page_ may not be on screen.
        if (HasFatalFailure()) {
            return;
        }
        ASSERT_TRUE(testing::waitUntil([&] {
            return focusedSurface() != nullptr &&
                   model_.focusedSession()->status() == TerminalSession::Status::running;
        }));
        if (!page_->showingHistory()) {
            page_->toggleHistory();
        }
        for (const QSize size : pages) {
            SCOPED_TRACE(size.width());
            ASSERT_TRUE(testing::resizeShownWindow(*page_, size));
            for (int pass = 0; pass < 3; ++pass) {
                QApplication::processEvents();
            }
            // A page whose minimum is wider than its share would force the window wider or be cut
            // off at the edge.
            EXPECT_LE(page_->minimumSizeHint().width(), size.width());
            const QRect pageRect = page_->rect();
            for (const char* name :
                 {"terminalAddTab", "terminalSplitRight", "terminalSplitDown", "terminalToggleHistory"}) {
                auto* button = page_->findChild<QToolButton*>(QString::fromLatin1(name));
                ASSERT_NE(button, nullptr) << name;
                // The hint is the width the button needs for its text, so anything narrower would
                // cut it.
                EXPECT_GE(button->width(), button->sizeHint().width()) << name;
                EXPECT_TRUE(
                    pageRect.contains(QRect(button->mapTo(page_.get(), QPoint(0, 0)), button->size())))
                    << name;
            }
            for (auto* list : page_->findChildren<QAbstractScrollArea*>()) {
                // The history list is left out by name, so a horizontal scroll bar is allowed
                // there and nowhere else on the page.
                if (list->isVisible() && list->objectName() != QLatin1String("terminalHistoryList")) {
                    EXPECT_FALSE(list->horizontalScrollBar()->isVisible()) << list->metaObject()->className();
                }
            }
            // Every line of the history panel stands whole: as tall as its text, inside the panel.
            auto* panel =
                page_->findChild<QLineEdit*>(QStringLiteral("terminalHistorySearch"))->parentWidget();
            // Direct children are the lines of the panel. What lies deeper inside them is left to
            // their own layouts, and scrolling areas are skipped because they may be shorter than
            // their content.
            for (QWidget* child : panel->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
                if (!child->isVisible() || qobject_cast<QAbstractScrollArea*>(child)) {
                    continue;
                }
                // Wrapping text needs more height the narrower it gets, so it is asked for its
                // height at the present width. Other widgets are held to their minimum.
                const int needed = child->hasHeightForWidth() ? child->heightForWidth(child->width())
                                                              : child->minimumSizeHint().height();
                EXPECT_GE(child->height(), needed) << child->metaObject()->className();
                EXPECT_LE(child->geometry().right(), panel->width()) << child->metaObject()->className();
            }
            // The file is named after the window and not the page, so the page 650 wide is stored
            // under 880.
            testing::keepScreenshot(page_->grab().toImage(), QStringLiteral("terminal-page-%1-%2x%3")
                                                                 .arg(language)
                                                                 .arg(size.width() + 230)
                                                                 .arg(size.height()));
        }
        // The page is destroyed before the next language is set, as an existing page would keep
        // its old texts.
        page_.reset();
    }
    // The setting would otherwise stay and decide the language of tests that run later.
    UserDefaults::standard().remove(kAppLanguageSetting.toString());
}

// A damaged layout is set aside under a long name: the notice shows the copy's whole name,
// wrapped inside the notice wherever the path must break, and offers to show it in the file
// manager. At the main window's room at 880 by 620 and 1024 by 700, in both languages.
TEST_F(TerminalPageTest, TheDamagedLayoutNoticeShowsTheCopysWholeName) {
    // Two long folder names with hyphens make the path wider than the notice, so that its sentence
    // has to break inside the path.
    const QString storage =
        dir_.filePath(QStringLiteral("Application-Support-Brimvale-Terminal-storage-of-a-long-named-account/"
                                     "layouts-kept-for-every-signed-in-account-on-this-computer"));
    const auto noBranch = [](QString) -> QCoro::Task<std::optional<QString>> { co_return std::nullopt; };
    for (const QString& language : {QStringLiteral("en"), QStringLiteral("zh-Hans")}) {
        for (const QSize size : {QSize(880 - 230, 620), QSize(1024 - 230, 700)}) {
            SCOPED_TRACE(language.toStdString() + " " + std::to_string(size.width()));
            UserDefaults::standard().setString(kAppLanguageSetting.toString(), language);
            TerminalWorkspaceModel model({noBranch, storage, dir_.filePath(QStringLiteral("home"))});
            model.setOwner(QStringLiteral("owner-1"));
            // The first binding serves to learn where the layout is kept. The owner is then
            // unbound, so that the damaged file can be put in place and is read at the second
            // binding.
            const QString layout = model.layoutFilePath();
            model.setOwner(std::nullopt);
            // The folder may not exist yet if nothing has been saved, and opening the file for
            // writing would then fail.
            QDir().mkpath(QFileInfo(layout).path());
            QFile damaged(layout);
            ASSERT_TRUE(damaged.open(QIODevice::WriteOnly | QIODevice::Truncate));
            // The text breaks off inside a string, so it cannot be parsed as JSON.
            damaged.write(R"({"projects":[{"id":")");
            damaged.close();
            model.setOwner(QStringLiteral("owner-1"));
            // The copy is known before any page exists. The page thus cannot learn of it from a
            // signal and has to ask the model as it is built.
            ASSERT_TRUE(model.storageCopy().has_value());
            const QString copy = *model.storageCopy();

            TerminalPage page(model, []() -> QCoro::Task<std::vector<TerminalRepository>> { co_return {}; });
            page.layout()->setSizeConstraint(QLayout::SetNoConstraint);
            page.resize(size);
            page.show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));
            auto* notice = page.findChild<StoreNoticeBar*>(QStringLiteral("terminalStorageNotice"));
            ASSERT_NE(notice, nullptr);
            // The page shows the error through a queued call, so the sentence is still empty right
            // after the page is shown.
            ASSERT_TRUE(testing::waitUntil([&] { return !notice->sentence().isEmpty(); }));
            for (int pass = 0; pass < 3; ++pass) {
                QApplication::processEvents();
            }
            EXPECT_TRUE(notice->sentence().contains(copy)) << notice->sentence().toStdString();
            EXPECT_EQ(notice->copy(), copy);
            auto* reveal = notice->findChild<QPushButton*>(QStringLiteral("storeNoticeReveal"));
            ASSERT_NE(reveal, nullptr);
            EXPECT_TRUE(reveal->isVisible()) << "no way to the copy";
            auto* sentence = notice->findChild<WrappedSentence*>(QStringLiteral("storeNoticeText"));
            ASSERT_NE(sentence, nullptr);
            // Every line inside the sentence's width, and all of its lines shown.
            EXPECT_LE(sentence->document()->idealWidth(), sentence->viewport()->width())
                << "a line runs past";
            // Compares the height the text needs at its present width with the height it got. The
            // check above covers the other direction, lines that are too long.
            EXPECT_GE(sentence->height(), sentence->heightForWidth(sentence->width())) << "lines cut off";
            EXPECT_TRUE(sentence->text().contains(QFileInfo(copy).fileName())) << "the copy's name is cut";
            // The tool tip is present exactly when the text on screen differs from the full
            // sentence, and absent when the two are the same.
            EXPECT_EQ(sentence->toolTip().isEmpty(), sentence->text() == notice->sentence());
            // Both rectangles are mapped into the notice, since the button and the text may have
            // different parents and their own geometries could not be compared.
            const QRect button(reveal->mapTo(notice, QPoint(0, 0)), reveal->size());
            EXPECT_FALSE(QRect(sentence->mapTo(notice, QPoint(0, 0)), sentence->size()).intersects(button));
            EXPECT_TRUE(notice->rect().contains(button)) << "the button is cut";
            EXPECT_LE(notice->mapTo(&page, QPoint(notice->width(), 0)).x(), page.width());
            testing::keepScreenshot(page.grab().toImage(),
                                    QStringLiteral("terminal-layout-set-aside-%1-%2x%3")
                                        .arg(language)
                                        .arg(size.width() + 230)
                                        .arg(size.height()));
            // The page is hidden and the model's work finished before the storage folder is
            // removed, so that no late save writes into it. The next round then starts without a
            // layout.
            page.hide();
            runSync(model.finishPendingWork());
            QDir(storage).removeRecursively();
        }
    }
    UserDefaults::standard().remove(kAppLanguageSetting.toString());
}

// The layout's file cannot be saved (a folder took its place after the start) or loaded (a folder
// stands there from the start): the notice says the store's file sentence in the page's language,
// so the Chinese page holds no English sentence, only the file's path.
TEST_F(TerminalPageTest, TheLayoutsFileFailuresAreSaidInThePagesLanguage) {
    const auto noBranch = [](QString) -> QCoro::Task<std::optional<QString>> { co_return std::nullopt; };
    for (const bool saving : {true, false}) {
        for (const QString& language : {QStringLiteral("en"), QStringLiteral("zh-Hans")}) {
            SCOPED_TRACE(language.toStdString() + (saving ? " saving" : " loading"));
            UserDefaults::standard().setString(kAppLanguageSetting.toString(), language);
            // Each of the four combinations gets its own folder, so no layout or blocked path
            // carries over and nothing has to be removed in between.
            const QString storage =
                dir_.filePath(QStringLiteral("Terminal-%1-%2").arg(language).arg(saving ? "save" : "load"));
            TerminalWorkspaceModel model({noBranch, storage, dir_.filePath(QStringLiteral("home"))});
            model.setOwner(QStringLiteral("owner-1"));
            const QString layout = model.layoutFilePath();
            // For the loading case the folder must already stand at the path when the owner is
            // bound, because that is when the layout is read.
            if (!saving) {
                model.setOwner(std::nullopt);
                ASSERT_TRUE(QDir().mkpath(layout));
                model.setOwner(QStringLiteral("owner-1"));
            }
            TerminalPage page(model, []() -> QCoro::Task<std::vector<TerminalRepository>> { co_return {}; });
            page.layout()->setSizeConstraint(QLayout::SetNoConstraint);
            page.resize(880 - 230, 620);
            page.show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));
            if (saving) {
                // The first save has to be finished before the file is swapped for a folder;
                // otherwise it could still meet a free path. The new tab then changes the layout,
                // which makes the model save again and run into the folder.
                ASSERT_TRUE(testing::waitUntil([&] { return QFileInfo(layout).isFile(); }));
                ASSERT_TRUE(QFile::remove(layout));
                // The folder inside keeps the blocking folder from being empty, so it could not
                // simply be removed as an empty one either.
                ASSERT_TRUE(QDir().mkpath(layout + QStringLiteral("/occupied")));
                model.newTab(0);
            }
            auto* notice = page.findChild<StoreNoticeBar*>(QStringLiteral("terminalStorageNotice"));
            ASSERT_NE(notice, nullptr);
            ASSERT_TRUE(testing::waitUntil([&] { return !notice->sentence().isEmpty(); }));
            QApplication::processEvents();
            // The expected text goes through the same translation, so the check holds in either
            // language. It names the path and says what stands in the way.
            EXPECT_EQ(notice->sentence(),
                      saving ? Localizer::tr("The file “%@” could not be written: a folder has its name.", layout)
                             : Localizer::tr("The file “%@” is not a regular file.", layout));
            EXPECT_TRUE(notice->isVisible());
            if (language != QStringLiteral("en")) {
                QString shown = notice->title() + u' ' + notice->sentence();
                // The path contains Latin letters in any language, so it is taken out first. After
                // that a run of three letters counts as an English word: "Terminal" would fail the
                // check, while a pair of letters would pass.
                shown.remove(layout);
                EXPECT_FALSE(shown.contains(QRegularExpression(QStringLiteral("[A-Za-z]{3,}"))))
                    << shown.toStdString();
                testing::keepScreenshot(page.grab().toImage(),
                                        QStringLiteral("terminal-layout-%1-zh").arg(saving ? "not-saved" : "not-read"));
            }
            page.hide();
            runSync(model.finishPendingWork());
        }
    }
    UserDefaults::standard().remove(kAppLanguageSetting.toString());
}

// Three tabs on the running page at the main window's room at 880 by 620 and 1024 by 700, with
// the history panel shown and hidden, in both languages: wherever the tab line could hold every
// tab, every tab stands whole with no scroll arrows, the buttons going to the line below when the
// tabs need their room. Only a line too narrow for the tabs alone scrolls them.
TEST_F(TerminalPageTest, ThreeTabsStandWholeWithTheButtonsBelowWhenTheyNeedTheRoom) {
    const QSize pages[] = {QSize(880 - 230, 620 - 57), QSize(1024 - 230, 700 - 57)};
    for (const QString& language : {QStringLiteral("en"), QStringLiteral("zh-Hans")}) {
        SCOPED_TRACE(language.toStdString());
        showPageIn(language, pages[0]);
        if (HasFatalFailure()) {
            return;
        }
        ASSERT_TRUE(testing::waitUntil([&] { return focusedSurface() != nullptr; }));
        auto* add = page_->findChild<QToolButton*>(QStringLiteral("terminalAddTab"));
        auto* tabs = page_->findChild<QTabBar*>();
        // Waits for each tab before the next click, so that the count read at the start of a round
        // is up to date and the loop stops at exactly three.
        while (tabs->count() < 3) {
            const int before = tabs->count();
            // Sends a press and a release to the button, so it has to be enabled and placed to
            // react as it would for a user.
            QTest::mouseClick(add, Qt::LeftButton);
            ASSERT_TRUE(testing::waitUntil([&] { return tabs->count() > before; }));
        }
        int roomy = 0;
        for (const bool history : {true, false}) {
            if (page_->showingHistory() != history) {
                page_->toggleHistory();
            }
            for (const QSize size : pages) {
                SCOPED_TRACE(std::to_string(size.width()) + (history ? " with the history" : ""));
                ASSERT_TRUE(testing::resizeShownWindow(*page_, size));
                for (int pass = 0; pass < 3; ++pass) {
                    QApplication::processEvents();
                    // A null receiver means the layout requests of all widgets are sent. Together
                    // with the repeated passes this lets an arrangement that causes another one
                    // come to rest.
                    QApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
                }
                QWidget* line = tabs->parentWidget();
                const QMargins margins = line->layout()->contentsMargins();
                // Asks whether the whole line, without its margins, could hold the tabs alone. If
                // not, scrolling is allowed and the case is skipped. A page 650 wide with the
                // history open has a room of at most 283, which leaves 271 inside the margins.
                if (tabs->sizeHint().width() <= line->width() - margins.left() - margins.right()) {
                    ++roomy;
                    // QTabBar's scroll arrows are tool buttons and children of the bar, so one
                    // that is visible means the tabs are scrolled although they had room.
                    for (QToolButton* arrow : tabs->findChildren<QToolButton*>()) {
                        EXPECT_FALSE(arrow->isVisible())
                            << "a scroll arrow in a bar " << tabs->width() << " wide";
                    }
                    for (int index = 0; index < tabs->count(); ++index) {
                        EXPECT_TRUE(tabs->rect().contains(tabs->tabRect(index))) << "tab " << index;
                    }
                }
                testing::keepScreenshot(page_->grab().toImage(),
                                        QStringLiteral("terminal-three-tabs-%1-%2%3")
                                            .arg(language)
                                            .arg(size.width() + 230)
                                            .arg(history ? QStringLiteral("-history") : QString()));
            }
        }
        // There are four arrangements for each language. Without this count the test would pass
        // unnoticed if none of them had room and the checks above never ran.
        EXPECT_GE(roomy, 2) << "the tab line held the tabs in too few of the arrangements";
        page_.reset();
    }
    UserDefaults::standard().remove(kAppLanguageSetting.toString());
}

TEST_F(TerminalPageTest, PanesCloseOneByOneAndAnEndedShellKeepsItsOutputAboveTheBanner) {
    model_.setOwner(QStringLiteral("owner-3"));
    page_ = std::make_unique<TerminalPage>(model_, []() -> QCoro::Task<std::vector<TerminalRepository>> {
        co_return std::vector<TerminalRepository>{};
    });
    page_->resize(1000, 560);
    page_->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(page_.get()));
    ASSERT_TRUE(testing::waitUntil([&] { return focusedSurface() != nullptr; }));
    page_->findChild<QToolButton*>(QStringLiteral("terminalSplitRight"))->click();
    ASSERT_EQ(model_.state().selectedProject()->selectedTab()->layout.paneIDs().size(), 2u);
    auto* canvas = page_->findChild<TerminalCanvas*>();
    // The buttons in a pane's header are numbered by the pane's place, so the second one appearing
    // shows that the canvas has caught up with the split.
    ASSERT_TRUE(testing::waitUntil(
        [&] { return canvas->findChild<QAbstractButton*>(QStringLiteral("terminalFocusPane-2")); }));
    EXPECT_EQ(canvas->findChild<QAbstractButton*>(QStringLiteral("terminalFocusPane-1"))->text(),
              QStringLiteral("Shell 1"));
    auto* close = canvas->findChild<QAbstractButton*>(QStringLiteral("terminalClosePane-2"));
    ASSERT_NE(close, nullptr);
    EXPECT_EQ(close->toolTip(), QStringLiteral("Close Pane"));
    close->click();
    // The model drops the pane first and the canvas removes its view after that, so the two are
    // waited for one after the other.
    ASSERT_TRUE(testing::waitUntil(
        [&] { return model_.state().selectedProject()->selectedTab()->layout.paneIDs().size() == 1u; }));
    ASSERT_TRUE(testing::waitUntil([&] {
        return canvas->findChild<QAbstractButton*>(QStringLiteral("terminalClosePane-2")) == nullptr;
    }));

    // Read again after the closing, because the focus has gone to the pane that is left.
    SurfaceContainerView* surface = focusedSurface();
    ASSERT_TRUE(testing::waitUntil(
        [&] { return model_.focusedSession()->status() == TerminalSession::Status::running; }));
    // The sum shows that the output is the shell's own, and the exit code 3 can be found again in
    // the banner's text.
    QTest::keyClicks(surface, QStringLiteral("echo before-$((1+1)); exit 3"));
    QTest::keyClick(surface, Qt::Key_Return);
    // The id is kept because the pane outlives its shell: the same id finds the pane's view with
    // the banner and, after the restart, without it.
    const QUuid pane = model_.state().selectedProject()->selectedTab()->layout.paneIDs().front();
    ASSERT_TRUE(
        testing::waitUntil([&] { return canvas->paneView(pane) && canvas->paneView(pane)->exitBanner(); },
                           std::chrono::seconds(30)));
    QWidget* banner = canvas->paneView(pane)->exitBanner();
    EXPECT_TRUE(banner->findChild<QLabel*>()->text() == QStringLiteral("Shell exited with code 3."));
    EXPECT_TRUE(surface->isVisible());
    EXPECT_TRUE(surface->visibleText().contains(QStringLiteral("before-2")));
    // The surface must end where the banner begins, so that the banner does not cover the last
    // lines of output.
    EXPECT_LE(surface->geometry().bottom(), banner->geometry().top());
    testing::keepScreenshot(page_->grab().toImage(), QStringLiteral("terminal-pane-exited"));

    // Restarting happens in the same pane, so the banner must go away while the pane's view stays
    // reachable under its id.
    canvas->findChild<QAbstractButton*>(QStringLiteral("terminalRestartPane-1"))->click();
    ASSERT_TRUE(testing::waitUntil([&] { return canvas->paneView(pane)->exitBanner() == nullptr; },
                                   std::chrono::seconds(30)));
}

TEST_F(TerminalPageTest, TheAddPopoverOpensARegisteredRepositoryAsAProject) {
    model_.setOwner(QStringLiteral("owner-2"));
    // "work" lies inside the home folder but is not a project yet, so it can become the selected
    // one only through the popover.
    const QString repository = QDir(dir_.filePath(QStringLiteral("home/work"))).canonicalPath();
    page_ = std::make_unique<
        TerminalPage>(model_, [repository]() -> QCoro::Task<std::vector<TerminalRepository>> {
        co_return std::vector<TerminalRepository>{{QStringLiteral("r1"), QStringLiteral("work"), repository}};
    });
    page_->resize(1000, 560);
    page_->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(page_.get()));

    page_->findChild<QToolButton*>(QStringLiteral("terminalAddFolder"))->click();
    // A guarded pointer, because the popover deletes itself once it closes. The wait below uses it
    // becoming null as the sign of that.
    QPointer<TerminalAddProjectView> popover = page_->addProjectView();
    ASSERT_NE(popover, nullptr);
    // The repositories are loaded by a coroutine, so their buttons exist only once the catalog is
    // loaded. Their names end in the repository's id.
    ASSERT_TRUE(
        testing::waitUntil([&] { return popover->catalog() == TerminalAddProjectView::Catalog::loaded; }));
    popover->findChild<QAbstractButton*>(QStringLiteral("terminalRepository-r1"))->click();
    ASSERT_TRUE(testing::waitUntil([&] { return popover.isNull(); })) << "the popover closes first";
    const TerminalProject* project = model_.state().selectedProject();
    ASSERT_NE(project, nullptr);
    // Both sides are made canonical, so a symbolic link in the temporary folder's path makes no
    // difference.
    EXPECT_EQ(QDir(project->path()).canonicalPath(), repository);
}

// The layout puts pane a on the left and splits the right part again, with b above c. Nested
// splits must share out what the outer one left, not the whole area.
TEST(TerminalCanvasGeometry, SplitsTheAreaByFractionsAroundDividers) {
    const QUuid a = QUuid::createUuid();
    const QUuid b = QUuid::createUuid();
    const QUuid c = QUuid::createUuid();
    const QUuid s = QUuid::createUuid();
    const QUuid t = QUuid::createUuid();
    const auto layout =
        TerminalLayout::split(s, TerminalSplitDirection::right, 0.25, TerminalLayout::pane(a),
                              TerminalLayout::split(t, TerminalSplitDirection::down, 0.5,
                                                    TerminalLayout::pane(b), TerminalLayout::pane(c)));
    // A divider takes 7 pixels before the fractions apply. Of 407 in width 400 are left: 0.25
    // gives a 100, the divider starts at 100 and the right part at 107 with 300. Of 207 in height
    // 200 are left, so b and c get 100 each and c starts at 107.
    const auto g = TerminalCanvas::geometry(layout, QRect(0, 0, 407, 207));
    EXPECT_EQ(g.panes.at(a), QRect(0, 0, 100, 207));
    // The outer split's divider comes before the nested one, and each covers just the area of its
    // own split: the first is 207 high, the second 300 wide.
    EXPECT_EQ(g.dividers.at(0).second, QRect(100, 0, 7, 207));
    EXPECT_EQ(g.panes.at(b), QRect(107, 0, 300, 100));
    EXPECT_EQ(g.dividers.at(1).second, QRect(107, 100, 300, 7));
    EXPECT_EQ(g.panes.at(c), QRect(107, 107, 300, 100));
}

}  // namespace
}  // namespace brimvale
