/*
 * Shows a TolmView over fake services and drives it with clicks, keys and direct calls, then reads
 * back its selection, built page, focus, title and pixels. The fixture builds and shows one view
 * per test; tests that need two contents or other services build further views themselves. A
 * sidebar click changes the view's model at once, and currentPage() then builds or returns the
 * page for that selection. Focus, layout and remade rows may settle later, so those checks poll or
 * pump the event loop first. Appearance and the menu's key window source are process-wide, so what
 * a test changes there is put back.
 */
#include "app/shell/tolm_view.h"

#include "displays/views/display_relay_workspace.h"

#include "account/views/pages/account_devices_view.h"
#include "apidebugger/workspace/api_debugger_view.h"
#include "app/client/client_view.h"
#include "app/menus/focused_actions.h"
#include "app/shell/main_window_test_fakes.h"
#include "app/shell/tolm_sidebar.h"
#include "app/shell/tolm_sidebar_column.h"
#include "app/shell/unbuilt_section_page.h"
#include "app/shell/utility_detail_view.h"
#include "archives/archive_workspace_view.h"
#include "containers/views/container_manager_page.h"
#include "diff/text_diff_workspace_view.h"
#include "disk/views/disk_cleanup_page.h"
#include "downloads/views/downloads_workspace_view.h"
#include "downloads/views/shared_downloads_model.h"
#include "files/window/file_transfer_view.h"
#include "foundation/controls/store_notice_bar.h"
#include "foundation/keyboard/focus_hand_back.h"
#include "foundation/keyboard/focus_ring.h"
#include "foundation/keyboard/window_focus_hand_back.h"
#include "foundation/localization/localizer.h"
#include "foundation/theme/adaptive_color.h"
#include "git/views/git_workspace_view.h"
#include "json/views/json_formatter_view.h"
#include "sharing/input/ui/input_sharing_workspace.h"
#include "sharing/note/views/shared_note_page.h"
#include "testing/support/pixel_contrast.h"
#include "testing/support/shown_window.h"
#include "testing/support/temporary_home.h"
#include "testing/support/wait_until.h"
#include "translation/translation_workspace_view.h"
#include "utilities/coordinator/coordinator_panel_targets.h"
#include "utilities/coordinator/coordinator_test_world.h"
#include "utilities/hub/utilities_home_view.h"
#include "utilities/panels/recent_dock.h"
#include "utilities/recording/recording_workspace_view.h"
#include "utilities/screenshot/screenshot_workspace_view.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>

namespace brimvale {
namespace {

using brimvale::testing::FakeLifetime;

// The members are destroyed in reverse order of declaration: the view goes first, while the
// services it was given and the vector its callback writes to still exist, and the temporary home
// goes last. Keep the view declared after what it uses.
class TolmViewTest : public ::testing::Test {
protected:
    // The appearance is set before the view is built, so its chrome is made for the light
    // appearance and toolbar() is not null when a test begins, whatever appearance was in force
    // before.
    TolmViewTest() {
        setCurrentAppearance(Appearance::light);
        // The callback stands in for opening application windows and records the identifiers in
        // order. It captures the fixture, so the view must not outlive it.
        view = std::make_unique<TolmView>(
            lifetime.services(), [this](const QString& id) { opened.push_back(id); },
            QStringLiteral("Ana's desktop"));
        view->resize(1100, 720);
        // Showing is part of the set-up: the view makes its tool models when it is first shown,
        // and tests that read model()->archive() or model()->textDiff() count on them.
        view->show();
    }
    // Some tests end in the dark appearance, such as the contrast test, whose loop finishes there.
    // This body runs before the members are destroyed, so the view is still alive when the
    // appearance changes back.
    ~TolmViewTest() override { setCurrentAppearance(Appearance::light); }

    // Gives the full column's sidebar, which exists also while the column is collapsed; the rail's
    // sidebar is a separate object reached through compactRail(). Rows asked of it are replaced
    // when a group opens or closes, so ask again after that and don't hold on to a row.
    TolmSidebar* sidebar() const { return view->sidebarColumn()->sidebar(); }

    brimvale::testing::TemporaryHome home;
    FakeLifetime lifetime;
    std::vector<QString> opened;
    std::unique_ptr<TolmView> view;
};

// What a page built for an entry is: a real page's type, or the plain page naming its section.
QString kindOf(QWidget* page) {
    // The casts are tried in turn and the first that fits names the page. A null page fits none,
    // because qobject_cast of null gives null, and so ends at the question mark below.
    if (qobject_cast<ClientView*>(page) != nullptr) {
        return QStringLiteral("client");
    }
    if (qobject_cast<ArchiveWorkspaceView*>(page) != nullptr) {
        return QStringLiteral("archive");
    }
    if (qobject_cast<TextDiffWorkspaceView*>(page) != nullptr) {
        return QStringLiteral("textDiff");
    }
    if (qobject_cast<TranslationWorkspaceView*>(page) != nullptr) {
        return QStringLiteral("translation");
    }
    if (qobject_cast<JSONFormatterView*>(page) != nullptr) {
        return QStringLiteral("jsonFormatter");
    }
    if (qobject_cast<DownloadsWorkspaceView*>(page) != nullptr) {
        return QStringLiteral("downloads");
    }
    if (qobject_cast<ContainerManagerPage*>(page) != nullptr) {
        return QStringLiteral("containers");
    }
    if (qobject_cast<AccountDevicesView*>(page) != nullptr) {
        return QStringLiteral("account");
    }
    if (qobject_cast<ApiDebuggerView*>(page) != nullptr) {
        return QStringLiteral("apiDebugger");
    }
    if (qobject_cast<GitWorkspaceView*>(page) != nullptr) {
        return QStringLiteral("git");
    }
    if (qobject_cast<FileTransferView*>(page) != nullptr) {
        return QStringLiteral("files");
    }
    if (qobject_cast<SharedNotePage*>(page) != nullptr) {
        return QStringLiteral("sharedNote");
    }
    if (qobject_cast<InputSharingWorkspace*>(page) != nullptr) {
        return QStringLiteral("inputSharing");
    }
    if (qobject_cast<DisplayRelayWorkspace*>(page) != nullptr) {
        return QStringLiteral("displayRelay");
    }
    if (qobject_cast<DiskCleanupPage*>(page) != nullptr) {
        return QStringLiteral("diskCleanup");
    }
    // One hub type serves two entries, so the type alone can't tell them apart and the object name
    // is returned: the office entry gives officeHome and the utilities entry gives utilitiesHome.
    if (auto* hub = qobject_cast<UtilitiesHomeView*>(page)) {
        return hub->objectName();
    }
    // The title key is added so that a placeholder for the wrong section fails too: the tasks
    // entry must give "unbuilt:Tasks", not just any placeholder.
    if (auto* unbuilt = qobject_cast<UnbuiltSectionPage*>(page)) {
        return QStringLiteral("unbuilt:") + unbuilt->titleKey();
    }
    // No row of the table below expects this value, so a page of a type missing from the list
    // above shows up as a mismatch. A new kind of page needs its own cast here.
    return QStringLiteral("?");
}

// The shell's utilities with a coordinator behind them, as the application's are.
class CoordinatedUtilities : public NullShellUtilities {
public:
    // The coordinator is borrowed by both members and must outlive this object. The capture
    // actions are built on the same coordinator that coordinator() returns, so both ways in act on
    // one state.
    explicit CoordinatedUtilities(UtilitiesCoordinator& coordinator) : coordinator_(coordinator), captures_(coordinator) {}
    UtilitiesCoordinator* coordinator() override { return &coordinator_; }
    CaptureActionsTarget* captureActions() override { return &captures_; }

private:
    UtilitiesCoordinator& coordinator_;
    CoordinatorCaptureActions captures_;
};

// Here the two capture entries get real pages, where the fixture's services give placeholders for
// them. The locals are declared from the world up to the view, so the view goes first and the
// coordinator it works over goes last.
TEST(TolmViewUtilities, ScreenshotAndRecordingOpenTheirPagesOverTheCoordinator) {
    brimvale::testing::CoordinatorWorld world;
    brimvale::testing::FakeLifetime lifetime;
    CoordinatedUtilities utilities(*world.coordinator);
    // The services are the fake lifetime's own apart from the utilities, so the coordinator is the
    // one thing that differs from what the fixture hands its view.
    TolmView view(TolmServices{lifetime.host, lifetime.client, utilities, lifetime.externalFiles, lifetime.tools},
                  [](const QString&) {}, QStringLiteral("desk"));
    view.resize(1100, 720);
    view.show();
    view.select(QStringLiteral("utility.screenshot"));
    EXPECT_NE(qobject_cast<ScreenshotWorkspaceView*>(view.currentPage()), nullptr);
    // The strip is looked for inside the page, at any depth, so one that belongs to another page
    // or to the window would not count.
    EXPECT_NE(view.currentPage()->findChild<UtilityRecentDock*>(), nullptr) << "no recent screenshots strip";
    // Pictures are written only when the variable names a directory, and the result of saving is
    // not checked, so a run without it tests the same things. Pending events are handled first so
    // that the picture shows the page after its layout.
    if (const QByteArray shot = qgetenv("BRIMVALE_SCREENSHOT_DIR"); !shot.isEmpty()) {
        QCoreApplication::processEvents();
        view.grab().save(QDir(QString::fromLocal8Bit(shot)).filePath(QStringLiteral("shell-screenshot-page.png")));
    }
    view.select(QStringLiteral("utility.recording"));
    EXPECT_NE(qobject_cast<RecordingWorkspaceView*>(view.currentPage()), nullptr);
    EXPECT_NE(view.currentPage()->findChild<UtilityRecentDock*>(), nullptr) << "no recent recordings strip";
    view.select(QStringLiteral("utilities"));
    auto* hub = qobject_cast<UtilitiesHomeView*>(view.currentPage());
    ASSERT_NE(hub, nullptr);
    auto* card = hub->findChild<QAbstractButton*>(QStringLiteral("utility.screenshotCard"));
    ASSERT_NE(card, nullptr);
    // click() emits its signal before it returns, so the selection can be read on the next line
    // without waiting.
    card->click();
    EXPECT_EQ(view.model()->selection(), QStringLiteral("utility.screenshot")) << "a hub card opens its tool";
    if (const QByteArray shot = qgetenv("BRIMVALE_SCREENSHOT_DIR"); !shot.isEmpty()) {
        view.select(QStringLiteral("utilities"));
        QCoreApplication::processEvents();
        view.grab().save(QDir(QString::fromLocal8Bit(shot)).filePath(QStringLiteral("shell-utilities-hub.png")));
    }
}

// The tools the main window shows through pages of their own get an empty detail page: no
// placeholder saying they are not built, and nothing of another tool.
TEST_F(TolmViewTest, AToolWithItsOwnMainWindowPageHasAnEmptyDetailPage) {
    TolmServices services = lifetime.services();
    for (const UtilityTool tool : {UtilityTool::translation, UtilityTool::archive, UtilityTool::jsonFormatter,
                                   UtilityTool::textDiff, UtilityTool::apiClient, UtilityTool::containers,
                                   UtilityTool::diskCleanup}) {
        // The pointer owns the page for one pass of the loop, so one tool's page is gone before
        // the next tool's is made.
        std::unique_ptr<QWidget> page(UtilityDetailView::make(tool, services, nullptr));
        ASSERT_NE(page, nullptr) << tool.titleKey();
        // findChildren searches all depths, so a single label anywhere inside would fail this. It
        // does not look at the page itself, which is why the next check asks whether the page is a
        // placeholder.
        EXPECT_TRUE(page->findChildren<QWidget*>().isEmpty()) << tool.titleKey();
        EXPECT_EQ(qobject_cast<UnbuiltSectionPage*>(page.get()), nullptr) << tool.titleKey();
    }
}

TEST_F(TolmViewTest, EverySidebarEntryOpensItsPage) {
    struct Case {
        const char* id;
        const char* page;
    };
    // Each row pairs a sidebar identifier with what kindOf() must return for its page. The two
    // need not match: utility.apiClient opens the page called apiDebugger, and utility.pdf gives
    // "unbuilt:PDF". When a placeholder gets a real page, its row here and the list in kindOf()
    // change together.
    const Case cases[] = {
        {"control", "client"},
        {"host", "unbuilt:This computer"},
        {"git", "git"},
        {"tasks", "unbuilt:Tasks"},
        {"files", "files"},
        {"sharedNote", "sharedNote"},
        {"terminal", "unbuilt:Terminal"},
        {"office", "officeHome"},
        {"utility.pdf", "unbuilt:PDF"},
        {"utility.word", "unbuilt:Word"},
        {"utility.excel", "unbuilt:Excel"},
        {"utility.powerPoint", "unbuilt:PowerPoint"},
        {"utility.mindMap", "unbuilt:Mind Map"},
        {"utility.whiteboard", "unbuilt:Whiteboard"},
        {"localNote", "unbuilt:Note"},
        {"utilities", "utilitiesHome"},
        {"utility.screenshot", "unbuilt:Screenshot"},
        {"utility.recording", "unbuilt:Screen Recording"},
        {"utility.displayRelay", "displayRelay"},
        {"utility.inputSharing", "inputSharing"},
        {"translation", "translation"},
        {"utility.archive", "archive"},
        {"utility.jsonFormatter", "jsonFormatter"},
        {"utility.textDiff", "textDiff"},
        {"utility.apiClient", "apiDebugger"},
        {"utility.downloads", "downloads"},
        {"utility.containers", "containers"},
        {"utility.diskCleanup", "diskCleanup"},
        {"account", "account"},
    };
    // All entries are opened in one view, so pages built earlier are still there when later ones
    // are shown; a page left in front by mistake would be reported as the wrong kind.
    for (const auto& c : cases) {
        const QString id = QString::fromLatin1(c.id);
        auto* row = sidebar()->rowFor(id);
        ASSERT_NE(row, nullptr) << c.id;
        // The row's object name is its identifier with a suffix, so the git entry is named
        // gitNavigation. Finding widgets by name depends on this form.
        EXPECT_EQ(row->objectName(), id + QStringLiteral("Navigation"));
        row->click();
        EXPECT_EQ(view->model()->selection(), id);
        EXPECT_EQ(kindOf(view->currentPage()), QString::fromUtf8(c.page)) << c.id;
        EXPECT_TRUE(row->isChecked()) << c.id;
        // Each page as it stands in the window, for a reader to look at.
        if (const QByteArray shot = qgetenv("BRIMVALE_SCREENSHOT_DIR");
            !shot.isEmpty() && !QString::fromUtf8(c.page).startsWith(QStringLiteral("unbuilt:"))) {
            QCoreApplication::sendPostedEvents();
            QCoreApplication::processEvents();
            view->grab().save(QDir(QString::fromLocal8Bit(shot)).filePath(QStringLiteral("shell-page-%1.png").arg(id)));
        }
    }
}

// A click on an entry takes no keyboard, also while the keyboard is in a page: it leaves the
// page for nowhere, so the first Tab enters the page shown as from the entry, on its first
// control, and Shift+Tab on its last. Handed on to the new page's first control, the first Tab
// went one control further.
TEST_F(TolmViewTest, AClickOnAnEntryWhileTheKeyboardIsInAPageLeavesTheNextTabToEnterTheNewPage) {
    struct Case {
        const char* from;
        const char* to;
        bool forward;
    };
    // Both directions are tried, and the last case clicks the entry whose page is already shown:
    // no page changes there, yet the keyboard must still leave the page and Shift+Tab must come
    // back to its last control.
    const Case cases[] = {
        {"utility.jsonFormatter", "utility.textDiff", true},
        {"utility.jsonFormatter", "utility.textDiff", false},
        {"utility.textDiff", "utility.jsonFormatter", true},
        {"utility.textDiff", "utility.textDiff", false},
    };
    // Qt gives the keyboard focus to a widget only in the active window, so without this wait the
    // setFocus() below could fail for reasons that have nothing to do with the sidebar.
    view->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(view.get(), testing::kWindowSystemPatienceMs));
    for (const Case& c : cases) {
        const std::string what = std::string(c.from) + " to " + c.to + (c.forward ? ", Tab" : ", Shift+Tab");
        // Shown with a click too, which leaves nothing under way that would move the keyboard.
        sidebar()->rowFor(QString::fromLatin1(c.from))->click();
        QWidget* from = view->currentPage();
        // A page may have no usable control just after it is shown, because it can keep them
        // turned off while it loads. Waiting for the first one makes sure there is something to
        // put the keyboard on.
        ASSERT_TRUE(brimvale::testing::waitUntil([&] { return firstControlIn(from) != nullptr; })) << what;
        QWidget* inPage = lastControlIn(from);
        inPage->setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(inPage->hasFocus()) << what;
        std::vector<QString> moves;
        // The connection is tied to this object, which is declared after the vector and so
        // destroyed before it. Later focus changes, those of the next pass included, can't reach a
        // vector that is gone.
        QObject context;
        // Every change of focus is kept as object name and class, or as "nothing" when no widget
        // has it, so that a detour on the way can be seen and named in the failure message.
        QObject::connect(qApp, &QApplication::focusChanged, &context, [&moves](QWidget*, QWidget* now) {
            moves.push_back(now != nullptr ? now->objectName() + u'/' +
                                                 QString::fromLatin1(now->metaObject()->className())
                                           : QStringLiteral("nothing"));
        });
        auto* row = sidebar()->rowFor(QString::fromLatin1(c.to));
        ASSERT_NE(row, nullptr) << what;
        row->click();
        QWidget* page = view->currentPage();
        ASSERT_EQ(view->model()->selection(), QString::fromLatin1(c.to)) << what;
        ASSERT_TRUE(brimvale::testing::waitUntil([&] { return firstControlIn(page) != nullptr; })) << what;
        // What the switch queued has run.
        for (int pass = 0; pass < 5; ++pass) {
            // A handler run in one pass may post further events, and the next pass delivers them.
            // Reading the focus straight after the click would miss a hand-over that was queued
            // rather than done at once.
            QCoreApplication::sendPostedEvents();
            QCoreApplication::processEvents();
        }
        // The message is evaluated only when the check fails, that is, when some widget does have
        // the keyboard, so the pointer it follows is not null there.
        EXPECT_EQ(QApplication::focusWidget(), nullptr)
            << what << ": after the click the keyboard is on "
            << QApplication::focusWidget()->objectName().toStdString();
        // The key goes to the view itself, since no widget has the keyboard to receive it.
        // Shift+Tab is sent as Backtab with the Shift modifier, the form in which Qt delivers it.
        QTest::keyClick(view.get(), c.forward ? Qt::Key_Tab : Qt::Key_Backtab,
                        c.forward ? Qt::NoModifier : Qt::ShiftModifier);
        QWidget* expected = c.forward ? firstControlIn(page) : lastControlIn(page);
        EXPECT_EQ(QApplication::focusWidget(), expected)
            << what << ": went to "
            << (QApplication::focusWidget() != nullptr
                    ? QApplication::focusWidget()->objectName().toStdString()
                    : std::string("nothing"));
        std::string trail;
        for (const QString& move : moves) {
            trail += " " + move.toStdString();
        }
        // Two changes are allowed: to nothing by the click, and to the expected control by the
        // key. A third means the keyboard passed through some other widget, which the check of the
        // final place alone would not show.
        EXPECT_LE(moves.size(), 2U) << what << ": the keyboard went" << trail;
    }
}

// The keyboard a click on an entry left nowhere stays nowhere when the window is activated again
// (another window in front a moment, or the window system passing the activation back and forth
// on a loaded machine): given to the nearest control of the keyboard's last place, the old page's,
// it landed on the new page's first control, where a Space starts what that control does.
TEST_F(TolmViewTest, TheKeyboardAClickLeftNowhereStaysNowhereWhenTheWindowIsActivatedAgain) {
    // The application's: the ring hears whether the last press was a key or the mouse's.
    FocusRing ring;
    // Both helpers stay alive through the two activations below and go when the test returns, so
    // what they do on activation is part of what is tested.
    WindowFocusHandBack keeper;
    // The tests after this one start as the application does, with the keyboard in use.
    struct KeyboardInUseAgain {
        // Done in a destructor so that it also happens when an ASSERT returns early. The object is
        // declared after the ring and the keeper, so this runs while both still exist.
        ~KeyboardInUseAgain() { FocusRing::keyboardMovedByCommand(); }
    } again;
    view->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(view.get(), testing::kWindowSystemPatienceMs));
    sidebar()->rowFor(QStringLiteral("utility.jsonFormatter"))->click();
    QWidget* from = view->currentPage();
    ASSERT_TRUE(brimvale::testing::waitUntil([&] { return firstControlIn(from) != nullptr; }));
    lastControlIn(from)->setFocus(Qt::TabFocusReason);
    TolmSidebarRow* entry = sidebar()->rowFor(QStringLiteral("utility.textDiff"));
    // A real press and release is sent, not click(): click() produces no mouse event, and the ring
    // would not learn that the last press was the mouse's.
    QTest::mouseClick(entry, Qt::LeftButton, {}, entry->rect().center());
    ASSERT_EQ(view->model()->selection(), QStringLiteral("utility.textDiff"));
    QWidget* page = view->currentPage();
    ASSERT_TRUE(brimvale::testing::waitUntil([&] { return firstControlIn(page) != nullptr; }));
    // This is the starting point of the test: with the keyboard already somewhere, the activation
    // below would prove nothing.
    ASSERT_EQ(QApplication::focusWidget(), nullptr);
    std::vector<QString> moves;
    QObject context;
    // Connected after the click, so the click's own changes are not counted. Losses of focus are
    // left out as well, because switching windows may cause them; only a widget receiving the
    // keyboard matters here.
    QObject::connect(qApp, &QApplication::focusChanged, &context, [&moves](QWidget*, QWidget* now) {
        if (now != nullptr) {
            moves.push_back(now->objectName() + u'/' + QString::fromLatin1(now->metaObject()->className()));
        }
    });
    {
        // The other window lives in its own block, so it is destroyed before the view is activated
        // again and can't compete with it for the activation.
        QWidget other;
        other.resize(200, 100);
        other.show();
        other.activateWindow();
        // The view must really have lost the activation. If this were not awaited, activating it
        // below might change nothing and the check would pass without having been put to use.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&other, testing::kWindowSystemPatienceMs));
    }
    view->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(view.get(), testing::kWindowSystemPatienceMs));
    for (int pass = 0; pass < 5; ++pass) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
    std::string trail;
    for (const QString& move : moves) {
        trail += " " + move.toStdString();
    }
    // The list is checked and not just the present focus, so that a control which got the keyboard
    // for a moment and lost it again is caught too.
    EXPECT_TRUE(moves.empty()) << "the window activated again gave the keyboard to" << trail;
    QTest::keyClick(view.get(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), firstControlIn(page))
        << "the first Tab went to "
        << (QApplication::focusWidget() != nullptr ? QApplication::focusWidget()->objectName().toStdString()
                                                   : std::string("nothing"));
}

// One downloads model per process: every window's downloads page shows the one the first made.
TEST_F(TolmViewTest, EveryDownloadsPageShowsTheProcessWideModel) {
    sidebar()->rowFor(QStringLiteral("utility.downloads"))->click();
    auto* page = qobject_cast<DownloadsWorkspaceView*>(view->currentPage());
    ASSERT_NE(page, nullptr);
    // The addresses are compared, so a second model with equal contents would not pass.
    EXPECT_EQ(&page->model(), sharedDownloadsModel());
    if (const QByteArray shot = qgetenv("BRIMVALE_SCREENSHOT_DIR"); !shot.isEmpty()) {
        view->grab().save(QDir(QString::fromLocal8Bit(shot)).filePath("shell-downloads.png"));
    }

    // The empty callback and the missing computer name are enough, because nothing in this test
    // opens another window or reads the footer.
    TolmView second(lifetime.services(), {}, std::nullopt);
    second.resize(1100, 720);
    second.show();
    second.select(QStringLiteral("utility.downloads"));
    auto* other = qobject_cast<DownloadsWorkspaceView*>(second.currentPage());
    ASSERT_NE(other, nullptr);
    // The pages must differ while their models are the same object: what the windows share is the
    // model, and each view builds a page of its own.
    EXPECT_NE(other, page);
    EXPECT_EQ(&other->model(), &page->model());
}

// Every title in the column must be readable where it stands: what a reader sees is the
// screenshot, so the test measures its pixels, in both appearances.
TEST_F(TolmViewTest, EverySidebarTitleIsReadableOnWhatItStandsOnInBothAppearances) {
    // Tall enough for every entry to show without scrolling.
    ASSERT_TRUE(brimvale::testing::resizeShownWindow(*view, {1100, 1800}));
    for (const Appearance appearance : {Appearance::light, Appearance::dark}) {
        const char* name = appearance == Appearance::light ? "light" : "dark";
        // The view is already shown when the appearance changes, so this also covers a column that
        // has to redraw itself, not just one built in that appearance.
        setCurrentAppearance(appearance);
        // One entry is kept selected, so the same pass measures a title on the selected row's
        // background and the others on the plain column.
        view->select(QStringLiteral("utility.textDiff"));
        QApplication::processEvents();
        auto* column = view->sidebarColumn();
        // Only the column is grabbed, so positions in the picture are positions in the column, and
        // the rectangles below are mapped to the column and not to the window.
        const QImage shot = column->grab().toImage();
        brimvale::testing::keepScreenshot(shot, QStringLiteral("sidebar-") + QLatin1String(name));

        // The account entry is added by hand beside the model's scrolling rows, so that its title
        // is measured too.
        std::vector<QString> ids{QStringLiteral("account")};
        for (const auto& row : sidebar()->model()->scrollingRows()) {
            ids.push_back(row.id);
        }
        for (const QString& id : ids) {
            auto* row = sidebar()->rowFor(id);
            ASSERT_NE(row, nullptr) << id.toStdString();
            // The title starts after the icon's frame; the measure stops short of the row's end.
            const QRect title(row->mapTo(column, QPoint(53, 4)), QSize(row->width() - 61, row->height() - 8));
            // For a row 200 wide and 36 high the measured area is 139 by 28, starting 53 in and 4
            // down, and so ending 8 short of the row's end. It must lie wholly inside the picture,
            // or the contrast would be taken from pixels that are not there.
            ASSERT_TRUE(shot.rect().contains(title)) << name << " " << id.toStdString() << " is out of sight";
            const auto seen = brimvale::testing::areaContrast(shot, title);
            EXPECT_GE(seen.ratio, 4.5) << name << " " << id.toStdString() << ": "
                                       << seen.text.name().toStdString() << " on "
                                       << seen.background.name().toStdString();
        }
        for (const char* label : {"brandTitle", "sidebarComputerName", "sidebarSessionStatus"}) {
            auto* widget = column->findChild<QLabel*>(QLatin1String(label));
            ASSERT_NE(widget, nullptr) << label;
            const QRect area(widget->mapTo(column, QPoint(0, 0)), widget->size());
            const auto seen = brimvale::testing::areaContrast(shot, area);
            EXPECT_GE(seen.ratio, 4.5) << name << " " << label;
            // The text keeps a margin from the window's edge: no ink in the first 12 pixels.
            int leftmostInk = shot.width();
            // Each line of pixels is read from the column's left edge, not the label's, until its
            // first ink; the break ends that line only. If ink starts at 18 on one line and at 14
            // on another, the result is 14.
            for (int y = area.top(); y <= area.bottom(); ++y) {
                for (int x = 0; x < area.right(); ++x) {
                    // Ink is judged against the background measured for this label, so the same
                    // test works in both appearances. The threshold lets slight differences of
                    // shade pass as background.
                    if (brimvale::testing::contrastRatio(shot.pixelColor(x, y), seen.background) > 1.5) {
                        leftmostInk = std::min(leftmostInk, x);
                        break;
                    }
                }
            }
            EXPECT_GE(leftmostInk, 12) << name << " " << label;
        }
    }
}

// The sidebar is used from the keyboard: Tab reaches its rows, the row with the focus wears a ring
// in its text's colour, Down moves to the next row and Return opens it.
TEST_F(TolmViewTest, TheSidebarIsUsedFromTheKeyboardWithAVisibleFocus) {
    ASSERT_TRUE(brimvale::testing::resizeShownWindow(*view, {1100, 1800}));
    view->activateWindow();
    // A row takes the keyboard focus only in the active window.
    ASSERT_TRUE(QTest::qWaitForWindowActive(view.get(), testing::kWindowSystemPatienceMs));
    // Another entry is selected, so neither of the two rows used below carries the selected look
    // that would disturb the comparison of pixels.
    view->select(QStringLiteral("control"));
    auto* host = sidebar()->rowFor(QStringLiteral("host"));
    auto* git = sidebar()->rowFor(QStringLiteral("git"));
    ASSERT_NE(host, nullptr);
    ASSERT_NE(git, nullptr);
    EXPECT_EQ(host->focusPolicy(), Qt::TabFocus) << "a click does not leave a ring behind";
    QWidget* column = view->sidebarColumn();
    // Taken before the row gets the keyboard: the ring is found by comparing the same pixel in
    // this picture and in the next.
    const QImage before = column->grab().toImage();
    host->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(host->hasFocus());
    const QImage focused = column->grab().toImage();
    // The ring runs along the row's edge, where the unfocused row shows only the column's blue.
    const QPoint edge = host->mapTo(column, QPoint(host->width() / 2, 1)) * focused.devicePixelRatio();
    // The point is the middle of the row's top edge, one pixel down, scaled to the picture's own
    // pixels: at a device ratio of 2, the point (100, 1) is read at (200, 2).
    EXPECT_GE(brimvale::testing::contrastRatio(focused.pixelColor(edge), before.pixelColor(edge)), 3.0)
        << focused.pixelColor(edge).name().toStdString() << " on " << before.pixelColor(edge).name().toStdString();
    brimvale::testing::keepScreenshot(focused, QStringLiteral("sidebar-focus"));

    // Down moves the keyboard and leaves the selection alone; the section opens on Return, which
    // is why the selection is checked after the second key.
    QTest::keyClick(host, Qt::Key_Down);
    EXPECT_TRUE(git->hasFocus()) << "Down goes to the row below";
    QTest::keyClick(git, Qt::Key_Return);
    EXPECT_EQ(view->model()->selection(), QStringLiteral("git"));
}

// While entries lie below the foot of the list a hint says so, and a click on it scrolls the list
// on; with all of them in view, none.
TEST_F(TolmViewTest, TheSidebarShowsWhenMoreEntriesLieBelow) {
    // The window is made short on purpose: the hint exists for entries that don't fit, and at this
    // height some must lie below the foot.
    ASSERT_TRUE(brimvale::testing::resizeShownWindow(*view, {1024, 620}));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get(), testing::kWindowSystemPatienceMs));
    QWidget* hint = sidebar()->moreBelowHint();
    ASSERT_NE(hint, nullptr);
    EXPECT_TRUE(brimvale::testing::waitUntil([&] { return hint->isVisible(); })) << "a short window hides entries";
    // The hint is a child of the scroll area and not of its scrolled contents, so it keeps its
    // place while the list moves under it.
    auto* scroll = qobject_cast<QScrollArea*>(hint->parentWidget());
    ASSERT_NE(scroll, nullptr);
    // A click on the hint scrolls on; the entry under it stays closed.
    const QString selected = view->model()->selection();
    const int before = scroll->verticalScrollBar()->value();
    QTest::mouseClick(hint, Qt::LeftButton, {}, hint->rect().center());
    EXPECT_GT(scroll->verticalScrollBar()->value(), before) << "a click on the hint scrolls the list";
    EXPECT_EQ(view->model()->selection(), selected) << "a click on the hint opens the entry under it";
    // Clicked on until it hides, as a person does: the click after the last is the hint's too, not
    // the entry's that stood under it.
    const QPoint at = hint->mapTo(view.get(), hint->rect().center());
    // The place is kept in the view's coordinates, because the widget found there changes as the
    // list scrolls and the hint hides. The count of 20 ends the loop even if clicks stop moving
    // the list.
    for (int click = 0; click < 20 && hint->isVisible() &&
                        scroll->verticalScrollBar()->value() < scroll->verticalScrollBar()->maximum();
         ++click) {
        // The click goes to whatever child is at that place now, with the position converted to
        // that child's own coordinates, as a real mouse press would find it.
        QTest::mouseClick(view->childAt(at), Qt::LeftButton, {}, view->childAt(at)->mapFrom(view.get(), at));
    }
    ASSERT_EQ(scroll->verticalScrollBar()->value(), scroll->verticalScrollBar()->maximum());
    // Looked up again after the loop: with the list at its end, this is the place where the
    // person's next click falls, and it must not open an entry.
    QWidget* next = view->childAt(at);
    ASSERT_NE(next, nullptr);
    QTest::mouseClick(next, Qt::LeftButton, {}, next->mapFrom(view.get(), at));
    EXPECT_EQ(view->model()->selection(), selected)
        << "the click after the last opened the entry under the hint";
    // Left alone a moment, the entry under it takes clicks again.
    EXPECT_TRUE(brimvale::testing::waitUntil([&] { return !hint->isVisible(); })) << "scrolled to the end";
    // The other way to have nothing below: the window is made tall enough for all entries, with no
    // scrolling needed.
    view->resize(1024, 1800);
    EXPECT_TRUE(brimvale::testing::waitUntil([&] { return !hint->isVisible(); })) << "every entry in view";
}

TEST_F(TolmViewTest, TheAccountsStorageFolderRowOpensTheSettingsWindow) {
    view->select(QStringLiteral("account"));
    auto* row = view->currentPage()->findChild<QAbstractButton*>(QStringLiteral("account-storage-folder"));
    ASSERT_NE(row, nullptr);
    row->click();
    // The click goes from the page through the environment the view gave it to the callback, which
    // the fixture records. Comparing the whole vector also fails if the window is opened twice or
    // another one is opened as well.
    EXPECT_EQ(opened, std::vector<QString>{QStringLiteral("settings")});
}

// The Account entry clicked while its About page shows goes back to the account's overview, as
// clicking an entry shows its section's first page; the window's title follows.
TEST_F(TolmViewTest, TheAccountEntryClickedOnItsAboutPageShowsTheAccount) {
    view->select(QStringLiteral("account"));
    auto* account = qobject_cast<AccountDevicesView*>(view->currentPage());
    ASSERT_NE(account, nullptr);
    auto* about = account->findChild<QAbstractButton*>(QStringLiteral("account-about"));
    ASSERT_NE(about, nullptr);
    QTest::mouseClick(about, Qt::LeftButton);
    ASSERT_EQ(account->page(), AccountDevicesView::Page::about);
    EXPECT_EQ(view->windowTitle(), QStringLiteral("About"));
    TolmSidebarRow* entry = sidebar()->rowFor(QStringLiteral("account"));
    ASSERT_NE(entry, nullptr);
    // The account is already the selected section, so the selection does not change here. The
    // return to the overview has to come from the click itself, and code that reacts only to
    // changes of the selection would miss it.
    QTest::mouseClick(entry, Qt::LeftButton);
    EXPECT_EQ(account->page(), AccountDevicesView::Page::overview) << "the About page stayed";
    EXPECT_TRUE(brimvale::testing::waitUntil([&] {
        return view->windowTitle() == QStringLiteral("Account");
    })) << view->windowTitle().toStdString();
    view->resize(880, 620);
    QCoreApplication::processEvents();
    brimvale::testing::keepScreenshot(view->grab().toImage(), QStringLiteral("account-entry-again"));
}

TEST_F(TolmViewTest, APlaceholderSaysPlainlyThatItsSectionIsNotBuilt) {
    view->select(QStringLiteral("tasks"));
    auto* page = qobject_cast<UnbuiltSectionPage*>(view->currentPage());
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->heading(), QStringLiteral("Tasks"));
    EXPECT_EQ(page->explanation(), QStringLiteral("Tasks is not available in this version of Brimvale yet."));
}

TEST_F(TolmViewTest, ToolModelsAreMadeOnceAndKeptWhileTheContentLives) {
    // True already here because the fixture has shown the view; the pointers taken next are
    // compared after the sections have been changed several times.
    ASSERT_TRUE(view->model()->hasOwnedModels());
    auto* archive = view->model()->archive();
    auto* textDiff = view->model()->textDiff();
    view->select(QStringLiteral("utility.archive"));
    auto* archivePage = view->currentPage();
    view->select(QStringLiteral("utility.textDiff"));
    view->select(QStringLiteral("git"));
    view->select(QStringLiteral("utility.archive"));
    // The same page object must come back after two other sections were shown: built pages are
    // kept by key, so whatever a user left in the page is still there.
    EXPECT_EQ(view->currentPage(), archivePage);
    EXPECT_EQ(view->model()->archive(), archive);
    EXPECT_EQ(view->model()->textDiff(), textDiff);

    // A new content starts on remote devices with models of its own.
    view->select(QStringLiteral("tasks"));
    // The first view stays alive, so its models still occupy their addresses and a different
    // pointer really means a different model. It stands on tasks, which shows that the selection
    // is not carried over either.
    TolmView next(lifetime.services(), {}, std::nullopt);
    next.show();
    EXPECT_EQ(next.model()->selection(), QStringLiteral("control"));
    EXPECT_NE(next.model()->archive(), archive);
    EXPECT_NE(qobject_cast<ClientView*>(next.currentPage()), nullptr);
}

TEST_F(TolmViewTest, FileTransferFromTheSidebarShowsTheSideThePageStartsAfresh) {
    // The side is chosen when the entry is clicked, so the state of the session has to be set
    // first.
    lifetime.host.setHosting(true);
    sidebar()->rowFor(QStringLiteral("files"))->click();
    auto* hostSide = view->currentPage();
    EXPECT_TRUE(view->model()->showingHostFiles());
    if (const QByteArray shot = qgetenv("BRIMVALE_SCREENSHOT_DIR"); !shot.isEmpty()) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        view->grab().save(QDir(QString::fromLocal8Bit(shot)).filePath("shell-files.png"));
    }
    view->select(QStringLiteral("control"));
    // Hosting is still on, so both sides are now possible. Clicking the entry again must choose
    // the controlling side and not go on with the host side shown before.
    lifetime.client.setConnected(true);
    sidebar()->rowFor(QStringLiteral("files"))->click();
    EXPECT_FALSE(view->model()->showingHostFiles());
    // The page's key includes the side, so the two sides are two pages, and the host's remains
    // built while the other is shown.
    EXPECT_NE(view->currentPage(), hostSide);
}

TEST_F(TolmViewTest, TheMenusFileCommandOpensFilesOnlyWhileTheContentIsShown) {
    auto& focused = FocusedActions::shared();
    // The view is named as the key window directly, so the test does not depend on the window
    // system activating it.
    focused.setKeyWindowSource([this] { return view.get(); });
    lifetime.client.setConnected(true);
    const auto action = focused.action(FocusedActions::kFileTransfer);
    ASSERT_TRUE(action);
    action();
    EXPECT_EQ(view->model()->selection(), QStringLiteral("files"));

    view->hide();
    // The view still exists and is still the key window; being hidden must be enough to withdraw
    // the command.
    EXPECT_FALSE(focused.action(FocusedActions::kFileTransfer));
    // The source set above captures the fixture, and the actions object is shared by the process.
    // It is replaced before the fixture goes, so later lookups ask Qt for the active window
    // instead.
    focused.setKeyWindowSource([] { return QApplication::activeWindow(); });
}

TEST_F(TolmViewTest, TheWindowTitleAndToolbarFollowTheSection) {
    struct Case {
        const char* id;
        const char* title;
    };
    // Each title differs from the one before it, starting from the view's first section, so a
    // title that stayed behind fails at the very next case.
    const Case cases[] = {{"tasks", "Tasks"},
                          {"git", "Git repositories"},
                          {"files", "File transfer"},
                          {"utility.textDiff", "Text Compare"},
                          {"utility.jsonFormatter", "JSON Formatter"},
                          {"office", "Office"},
                          {"account", "Account"},
                          {"control", "Remote devices"}};
    for (const auto& c : cases) {
        view->select(QString::fromLatin1(c.id));
        EXPECT_EQ(view->windowTitle(), QString::fromUtf8(c.title)) << c.id;
        ASSERT_NE(view->toolbarTitle(), nullptr);
        // The window's title is checked at once, while the toolbar may take it over a little
        // later, so its text is polled.
        EXPECT_TRUE(brimvale::testing::waitUntil([&] {
            return view->toolbarTitle()->text() == QString::fromUtf8(c.title);
        })) << c.id;
    }
}

// Without a notice the page meets the toolbar: no strip of the window's colour lies between
// them (light over the terminal's dark page); a notice shown stands between them in its margins,
// and once dismissed the page meets the toolbar again.
TEST_F(TolmViewTest, APageMeetsTheToolbarUnlessANoticeStandsBetween) {
    view->select(QStringLiteral("tasks"));
    ASSERT_NE(view->toolbar(), nullptr);
    // Both helpers work in the view's coordinates, because the page, the notice and the toolbar
    // have different parents. With a toolbar at 0 that is 52 high, below() gives 52, and a page
    // that meets it has its top at 52.
    const auto top = [&](const QWidget* widget) { return widget->mapTo(view.get(), QPoint(0, 0)).y(); };
    const auto below = [&](const QWidget* widget) { return top(widget) + widget->height(); };
    EXPECT_TRUE(brimvale::testing::waitUntil([&] { return top(view->currentPage()) == below(view->toolbar()); }))
        << top(view->currentPage()) << " under a toolbar ending at " << below(view->toolbar());
    auto* notice = view->findChild<StoreNoticeBar*>(QStringLiteral("settingsNotice"));
    ASSERT_NE(notice, nullptr);
    notice->say(QStringLiteral("The settings could not be read whole."));
    // The notice has a margin of 10 above and 4 below. With the toolbar ending at 52, the notice
    // starts at 62; if it is 40 high it ends at 102 and the page starts at 106.
    EXPECT_TRUE(brimvale::testing::waitUntil([&] {
        return notice->isVisible() && top(notice) == below(view->toolbar()) + 10 &&
               top(view->currentPage()) == below(notice) + 4;
    })) << top(notice) << ", page at " << top(view->currentPage());
    notice->dismiss();
    EXPECT_TRUE(brimvale::testing::waitUntil([&] { return top(view->currentPage()) == below(view->toolbar()); }))
        << top(view->currentPage());
}

TEST_F(TolmViewTest, TheDarkAppearanceHasNoCustomTitleItemAndNoBlueToolbar) {
    ASSERT_NE(view->toolbar(), nullptr);
    setCurrentAppearance(Appearance::dark);
    view->refreshChrome();
    EXPECT_EQ(view->toolbar(), nullptr);
    EXPECT_EQ(view->toolbarTitle(), nullptr);
    // A widget given to deleteLater() remains a child until its deferred delete is delivered, and
    // findChild() would still find it. Sending these events here makes the check below about the
    // toolbar being gone for good.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(view->findChild<QWidget*>(QStringLiteral("mainToolbar")), nullptr);
    setCurrentAppearance(Appearance::light);
    view->refreshChrome();
    ASSERT_NE(view->toolbarTitle(), nullptr);
    // The toolbar was made anew and the section did not change meanwhile, so the new title has to
    // take over the window's present title and can't wait for the next change.
    EXPECT_TRUE(
        brimvale::testing::waitUntil([&] { return view->toolbarTitle()->text() == view->windowTitle(); }));
}

TEST_F(TolmViewTest, TheCompactRailStandsInWhileTheColumnIsCollapsed) {
    EXPECT_EQ(view->compactRail(), nullptr);
    view->setSidebarCollapsed(true);
    auto* rail = view->compactRail();
    ASSERT_NE(rail, nullptr);
    auto* row = rail->rowFor(QStringLiteral("utility.textDiff"));
    ASSERT_NE(row, nullptr);
    EXPECT_FALSE(row->showsTitle());
    EXPECT_EQ(row->sizeHint().height(), 30);
    // The rail and the column are two sidebars over one selection: a click in the rail must change
    // the page and also mark the entry in the hidden column.
    row->click();
    EXPECT_NE(qobject_cast<TextDiffWorkspaceView*>(view->currentPage()), nullptr);
    // Both sidebars show the one selection.
    EXPECT_TRUE(sidebar()->rowFor(QStringLiteral("utility.textDiff"))->isChecked());

    // The model is told of the hover directly, so no mouse has to be moved. The label exists just
    // for the time of the hover: it is made on entering and hoverLabel() is null again after
    // leaving.
    rail->model()->hoverEntered(QStringLiteral("utility.textDiff"));
    ASSERT_NE(rail->hoverLabel(), nullptr);
    EXPECT_TRUE(rail->hoverLabel()->isVisible());
    rail->model()->hoverLeft(QStringLiteral("utility.textDiff"));
    EXPECT_EQ(rail->hoverLabel(), nullptr);

    view->setSidebarCollapsed(false);
    EXPECT_EQ(view->compactRail(), nullptr);
}

TEST_F(TolmViewTest, TheRegularSidebarShowsTooltipsAndNoFloatingLabel) {
    auto* row = sidebar()->rowFor(QStringLiteral("git"));
    EXPECT_EQ(row->toolTip(), QStringLiteral("Git repositories"));
    // The same call that brings up a label in the rail must bring up none here, where the rows
    // show their titles and have tooltips.
    sidebar()->model()->hoverEntered(QStringLiteral("git"));
    EXPECT_EQ(sidebar()->hoverLabel(), nullptr);
}

TEST_F(TolmViewTest, ASharedTextInConflictMarksOnlyTheSharedClipboardEntry) {
    // The description is read straight after the state is set, so the row has to follow the
    // session without a click or a change of section. It must also be cleared once the conflict is
    // over.
    lifetime.host.note.setState(SharedNoteSession::State::conflict);
    EXPECT_EQ(sidebar()->rowFor(QStringLiteral("sharedNote"))->accessibleDescription(),
              QStringLiteral("Choose version"));
    EXPECT_EQ(sidebar()->rowFor(QStringLiteral("git"))->accessibleDescription(), QString());
    lifetime.host.note.setState(SharedNoteSession::State::synced);
    EXPECT_EQ(sidebar()->rowFor(QStringLiteral("sharedNote"))->accessibleDescription(), QString());
}

// The Shared Clipboard section shows the text of the side that needs the user: the host's while
// only it is in conflict, else the controlling side's; a change of side builds the other page.
TEST_F(TolmViewTest, TheSharedClipboardSectionShowsTheSessionOfTheSideInFront) {
    lifetime.host.note.setState(SharedNoteSession::State::conflict);
    sidebar()->rowFor(QStringLiteral("sharedNote"))->click();
    auto* page = qobject_cast<SharedNotePage*>(view->currentPage());
    ASSERT_NE(page, nullptr);
    // Compared by address: a page on the controlling side's session could look alike but would
    // edit the wrong text.
    EXPECT_EQ(page->session(), &lifetime.host.note);
    EXPECT_NE(page->findChild<QWidget*>(QStringLiteral("sharedNoteConflictView")), nullptr);
    if (const QByteArray shot = qgetenv("BRIMVALE_SCREENSHOT_DIR"); !shot.isEmpty()) {
        QCoreApplication::processEvents();
        view->grab().save(QDir(QString::fromLocal8Bit(shot)).filePath("shell-shared-clipboard-conflict.png"));
    }

    lifetime.host.note.setState(SharedNoteSession::State::synced);
    // Going to another entry and back makes the section choose its side again. With the host's
    // conflict over and no session hosted, the choice now falls on the controlling side.
    sidebar()->rowFor(QStringLiteral("git"))->click();
    sidebar()->rowFor(QStringLiteral("sharedNote"))->click();
    page = qobject_cast<SharedNotePage*>(view->currentPage());
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->session(), &lifetime.client.sharedNoteSession) << "no host session: the controlling side";
}

TEST_F(TolmViewTest, TheDisclosureCollapsesAGroupAndTheHeaderTakesTheHighlight) {
    // An entry inside the group is selected first, so that collapsing the group hides the selected
    // row and its header has a highlight to take over.
    sidebar()->rowFor(QStringLiteral("utility.word"))->click();
    auto* disclosure = sidebar()->disclosureFor(ToolGroup::office);
    ASSERT_NE(disclosure, nullptr);
    EXPECT_EQ(disclosure->objectName(), QStringLiteral("officeDisclosure"));
    EXPECT_EQ(disclosure->accessibleName(), QStringLiteral("Collapse Office"));
    EXPECT_EQ(disclosure->accessibleDescription(), QStringLiteral("Expanded"));
    disclosure->click();
    // The rows are made anew some time after the click, so the entry's disappearance is awaited
    // before anything else is read.
    ASSERT_TRUE(brimvale::testing::waitUntil(
        [&] { return sidebar()->rowFor(QStringLiteral("utility.word")) == nullptr; }));
    EXPECT_TRUE(sidebar()->model()->isOfficeHighlighted());
    // The chevron is asked for again because the remade rows bring a new one; the pointer from
    // before the click must not be used any more.
    auto* collapsed = sidebar()->disclosureFor(ToolGroup::office);
    ASSERT_NE(collapsed, nullptr);
    EXPECT_EQ(collapsed->accessibleName(), QStringLiteral("Expand Office"));
    EXPECT_EQ(sidebar()->disclosureFor(ToolGroup::utilities)->accessibleName(),
              QStringLiteral("Collapse utilities"));
    // The header's title selects the group itself.
    sidebar()->rowFor(QStringLiteral("office"))->click();
    EXPECT_EQ(view->model()->selection(), QStringLiteral("office"));
}

// Rows are made anew when a group opens or closes: the keyboard stays on the entry it was on, on
// the chevron that was pressed, or on the group's title when its entry went with the group.
TEST_F(TolmViewTest, TheKeyboardKeepsItsPlaceWhenTheSidebarsRowsAreMadeAnew) {
    ASSERT_TRUE(brimvale::testing::resizeShownWindow(*view, {1100, 1800}));
    view->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(view.get(), testing::kWindowSystemPatienceMs));
    sidebar()->rowFor(QStringLiteral("utility.word"))->click();
    // A QPointer becomes null when its widget is deleted, so it can still be compared after the
    // rows are remade, where a plain pointer would dangle.
    const QPointer<QWidget> chevron = sidebar()->disclosureFor(ToolGroup::office);
    chevron->setFocus(Qt::TabFocusReason);
    QTest::keyClick(chevron, Qt::Key_Space);
    // All three conditions are needed: the group has a chevron, it is not the old one, and it has
    // the keyboard. Without the second, the test could pass on the old chevron before the rows
    // were remade.
    EXPECT_TRUE(brimvale::testing::waitUntil([&] {
        QWidget* now = sidebar()->disclosureFor(ToolGroup::office);
        return now != nullptr && now != chevron.data() && QApplication::focusWidget() == now;
    })) << "the keyboard is on "
        << (QApplication::focusWidget() ? QApplication::focusWidget()->metaObject()->className() : "nothing");

    const QPointer<QWidget> git = sidebar()->rowFor(QStringLiteral("git"));
    git->setFocus(Qt::TabFocusReason);
    // The signal is sent though no group changed, which makes the rows anew with the same entries
    // and shows that an entry outside the groups keeps the keyboard as well.
    Q_EMIT TolmSidebarExpansion::shared().expansionChanged();
    EXPECT_TRUE(brimvale::testing::waitUntil([&] {
        QWidget* now = sidebar()->rowFor(QStringLiteral("git"));
        return now != git.data() && QApplication::focusWidget() == now;
    })) << "an entry outside the groups; the keyboard is on "
        << (QApplication::focusWidget() ? QApplication::focusWidget()->metaObject()->className() : "nothing");

    sidebar()->disclosureFor(ToolGroup::office)->click();  // open again
    ASSERT_TRUE(brimvale::testing::waitUntil(
        [&] { return sidebar()->rowFor(QStringLiteral("utility.word")) != nullptr; }));
    // The selection is moved out of the group, so the keyboard's place and the selected entry
    // differ: what follows is decided by where the keyboard was.
    view->select(QStringLiteral("git"));
    QWidget* word = sidebar()->rowFor(QStringLiteral("utility.word"));
    word->setFocus(Qt::TabFocusReason);
    // click() does not move the keyboard, so it is still on the entry when the group's rows go.
    sidebar()->disclosureFor(ToolGroup::office)->click();  // as from the menu: the entry goes
    ASSERT_TRUE(brimvale::testing::waitUntil(
        [&] { return sidebar()->rowFor(QStringLiteral("utility.word")) == nullptr; }));
    EXPECT_TRUE(brimvale::testing::waitUntil([&] {
        auto* focused = qobject_cast<TolmSidebarRow*>(QApplication::focusWidget());
        return focused != nullptr && focused->row().id == QStringLiteral("office");
    })) << "the keyboard did not go to the group's title";
}

TEST_F(TolmViewTest, TheFooterNamesThisComputerAndAHostedSession) {
    auto* column = view->sidebarColumn();
    EXPECT_EQ(column->footerName(), QStringLiteral("Ana's desktop"));
    EXPECT_EQ(column->footerStatus(), Localizer::tr("This Mac"));
    // A peer alone does not make a session: the status stays as it was until hosting is turned on.
    lifetime.host.setPeer(true, std::nullopt);
    EXPECT_EQ(column->footerStatus(), Localizer::tr("This Mac"));
    lifetime.host.setHosting(true);
    EXPECT_EQ(column->footerStatus(), QStringLiteral("Remote session active"));

    // Without a name the footer falls back to a general one. The view is not shown here, so the
    // column and its footer must be ready once the view is constructed.
    TolmView unnamed(lifetime.services(), {}, std::nullopt);
    EXPECT_EQ(unnamed.sidebarColumn()->footerName(), Localizer::tr("My Mac"));
}

}  // namespace
}  // namespace brimvale
