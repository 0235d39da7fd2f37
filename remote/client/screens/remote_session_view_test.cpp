/*
 * Shows RemoteSessionView in real windows and checks it from two sides: what its widgets show and
 * what the scripted host reads back. A test connects first, then opens a viewer and lets the host
 * or the client act. Messages cross a link and come in through the event loop, so an expected
 * change is polled with waitUntil, while something that must not happen is checked after settle().
 * The viewers of one test share client_ and presentation_, which is how a message or a workspace
 * change reaches several windows. Widgets are found by object name, so renaming one in the view
 * makes findChild return null here. The media fixtures add audio and microphone clients, whose
 * pending work has to end before the fixture goes.
 */
#include "remote/client/screens/remote_session_view.h"

#include "files/window/file_transfer_model.h"
#include "files/window/file_transfer_view.h"
#include "foundation/localization/app_language_model.h"

#include "remote/client/screens/remote_desktop_canvas.h"
#include "remote/client/screens/remote_window_state.h"
#include "remote/client/screens/screen_shots.h"
#include "remote/client/screens/session_header.h"
#include "remote/client/screens/session_notice_bar.h"
#include "remote/client/screens/workspace_presentation.h"
#include "core/user_defaults.h"
#include "platform/notifications/fake_desktop_notifications.h"
#include "platform/pasteboard/fake_pasteboard.h"
#include "sharing/assistant/local_approval_notifications.h"
#include "foundation/controls/clipboard_controls.h"
#include "foundation/localization/localized_string.h"
#include "sharing/clipboard/clipboard_section.h"
#include "sharing/clipboard/desktop_clipboard.h"
#include "sharing/clipboard/text_clipboard.h"
#include "testing/support/cut_texts.h"
#include "testing/support/test_languages.h"
#include "remote/client/scripted_host_fixture.h"
#include "platform/dispatch/network_thread.h"
#include "testing/support/pixel_contrast.h"

#include "media/controller_microphone_recording.h"
#include "media/media_task_count.h"
#include "media/remote_microphone_client.h"
#include "media/system_audio_client.h"
#include "media/system_audio_player.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>
#include <QScreen>
#include <QScrollArea>
#include <QTemporaryDir>
#include <QTest>
#include <QToolTip>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace brimvale {
namespace {

using namespace ::brimvale::client_test;

// The session page against a host played over a real link: frames made by ffmpeg, input read
// back by the host.
class RemoteSessionViewTest : public ScriptedHostFixture {
protected:
    // A window with the view under test and the state it was built with. Members are destroyed in
    // reverse order, so the window deletes its child view while state still exists; moving state
    // below window would leave the view with a dead reference during its destruction. The view
    // pointer owns nothing.
    struct Viewer {
        RemoteWindowState state;
        QWidget window;
        RemoteSessionView* view = nullptr;
    };

    // Passing nullopt opens the main session window; passing a workspace's ID opens a window for
    // that workspace alone. The exposure check is an EXPECT because gtest's ASSERT macros return
    // without a value and can't be used in a function that returns one.
    std::unique_ptr<Viewer> openViewer(std::optional<QString> detachedID) {
        auto viewer = std::make_unique<Viewer>();
        auto* column = new QVBoxLayout(&viewer->window);
        column->setContentsMargins(0, 0, 0, 0);
        // The window is the view's parent and therefore its owner. The callbacks capture the
        // fixture and record into its members, so a viewer has to be gone before the fixture is;
        // the tests ensure this by holding viewers as locals.
        viewer->view =
            new RemoteSessionView(*client_, presentation_, std::move(detachedID), viewer->state,
                                  {.openAppWindow = [this](const QString& id) { opened_.push_back(id); },
                                   .addWorkspace = [this] { ++pickersOpened_; }},
                                  &viewer->window);
        column->addWidget(viewer->view);
        viewer->window.resize(720, 520);
        viewer->window.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&viewer->window));
        return viewer;
    }

    // Used at both ends of a start: the client asks with it and the scripted host sends the same
    // configuration back as the one it started.
    static SessionConfiguration desktop() {
        SessionConfiguration configuration;
        configuration.selection = CaptureSelection::desktop;
        return configuration;
    }

    // The controller starts the desktop and the host says it started.
    void startDesktop() {
        // The host reads the request before it answers, so the reply can't run ahead of the start
        // it belongs to. An ASSERT that fails in here leaves this helper and not the test, which
        // is why callers wrap the call in ASSERT_NO_FATAL_FAILURE.
        client_->start(desktop());
        ASSERT_TRUE(host_->next(QString(tolm_types::kStart)).has_value());
        TolmMessage started{QString(tolm_types::kStarted)};
        started.configuration = desktop();
        started.sourceName = QStringLiteral("Desktop");
        host_->send(started);
        settle();
    }

    // Shared by the viewers of one test, so that detaching a workspace or closing a window can be
    // seen in its viewer count.
    WorkspacePresentation presentation_;
    std::vector<QString> opened_;
    int pickersOpened_ = 0;
};

TEST_F(RemoteSessionViewTest, TheDesktopStreamShowsAndAClickReachesTheHost) {
    const std::vector<QByteArray> clip = ffmpegClip(QSize(320, 240), 6);
    // A clip with another number of frames ends the test before a session is opened, so trouble in
    // making the frames is not taken for trouble in showing them.
    ASSERT_EQ(clip.size(), 6u);
    connectWith({"nativeInput"});
    auto viewer = openViewer(std::nullopt);
    EXPECT_FALSE(viewer->view->canvas()->isVisible()) << "nothing to show before the stream";

    ASSERT_NO_FATAL_FAILURE(startDesktop());
    for (const QByteArray& frame : clip) {
        host_->sendVideo(frame);
    }
    // The picture's size is that of the encoded clip, 320 by 240, whatever the canvas measures, so
    // a match means a frame was decoded and handed to the canvas. Visibility is waited for
    // separately, since having a picture and being shown are two conditions.
    ASSERT_TRUE(waitUntil([&] { return viewer->view->canvas()->picture().size() == QSize(320, 240); }));
    ASSERT_TRUE(waitUntil([&] { return viewer->view->canvas()->isVisible(); }));
    EXPECT_TRUE(viewer->view->shownStreamKey().has_value());
    session_screens_test::saveShot(viewer->window, QStringLiteral("session-desktop"));
    auto* tools = viewer->view->findChild<QPushButton*>(QStringLiteral("sessionToolsButton"));
    ASSERT_NE(tools, nullptr);
    tools->click();
    ASSERT_TRUE(waitUntil(
        [&] { return viewer->view->findChild<QWidget*>(QStringLiteral("sessionTools"))->isVisible(); }));
    session_screens_test::saveShot(viewer->window, QStringLiteral("session-tools"));
    tools->click();

    RemoteDesktopCanvas* canvas = viewer->view->canvas();
    // Aims at the middle of the picture and not of the canvas, as the picture may not fill the
    // canvas. toPoint() rounds by at most half a pixel: on a picture 320 wide that is 0.5 / 320,
    // about 0.0016, well within the 0.01 allowed for the position the host reads.
    const QPoint middle = canvas->pictureRect().center().toPoint();
    QTest::mouseClick(canvas, Qt::LeftButton, Qt::NoModifier, middle);
    std::optional<TolmMessage> down;
    // The lambda keeps what it read in down, so the message that ended the wait is the one
    // examined afterwards. Positions arrive as fractions of the picture, which makes its middle
    // 0.5 by 0.5 at whatever size it is drawn.
    ASSERT_TRUE(waitUntil([&] {
        down = host_->next(QString(tolm_types::kPointer));
        return down.has_value();
    }));
    EXPECT_EQ(down->phase, QStringLiteral("down"));
    EXPECT_NEAR(*down->x, 0.5, 0.01);
    EXPECT_NEAR(*down->y, 0.5, 0.01);
    // One click has to reach the host as two pointer messages in order, the press read above and
    // then this release. A press without its release would leave the button held on the host.
    const auto up = host_->next(QString(tolm_types::kPointer), 1);
    ASSERT_TRUE(up.has_value());
    EXPECT_EQ(up->phase, QStringLiteral("up"));
}

// Follows one bar through its states: hidden, showing a text as sent, dismissed, showing a
// different text in reworded form, and cleared by the host. The order matters, because the repeat
// is sent after the dismissal and the second sentence has to get past that dismissal.
TEST_F(RemoteSessionViewTest, TheHostsNoticesShowInTheSessionWindowInThisDesktopsWordsUntilDismissed) {
    const std::vector<QByteArray> clip = ffmpegClip(QSize(320, 240), 3);
    connectWith({"nativeInput"});
    auto viewer = openViewer(std::nullopt);
    SessionNoticeBar* bar = viewer->view->noticeBar();
    ASSERT_NE(bar, nullptr);
    EXPECT_FALSE(bar->isVisible()) << "nothing to say before the host says it";

    ASSERT_NO_FATAL_FAILURE(startDesktop());
    for (const QByteArray& frame : clip) {
        host_->sendVideo(frame);
    }
    ASSERT_TRUE(waitUntil([&] { return viewer->view->canvas()->isVisible(); }));

    TolmMessage notice{QStringLiteral("sessionNotice")};
    notice.text = QStringLiteral("Preparing the remote microphone input. Please try again in a moment.");
    host_->send(notice);
    ASSERT_TRUE(waitUntil([&] { return bar->isVisible(); }));
    // This sentence names no platform, so it has to come through unchanged; the one about
    // fullscreen further down is the case that gets reworded.
    EXPECT_EQ(bar->shownText(), *notice.text);
    EXPECT_TRUE(viewer->view->canvas()->isVisible()) << "the picture stays beside the notice";
    session_screens_test::saveShot(viewer->window, QStringLiteral("session-notice"));

    auto* dismiss = bar->findChild<QPushButton*>(QStringLiteral("sessionNoticeDismiss"));
    ASSERT_NE(dismiss, nullptr);
    dismiss->click();
    // Checked without a wait: click() runs the button's handlers before it returns, so the bar has
    // to hide within the click itself.
    EXPECT_FALSE(bar->isVisible());
    // The host may repeat itself, and a repeat must not bring back what the user has put away.
    // There is no event to wait for when nothing should happen, so settle() gives the message time
    // to arrive before the bar is looked at.
    host_->send(notice);
    settle();
    EXPECT_FALSE(bar->isVisible()) << "the same notice again stays dismissed";

    // A sentence written for the host's platform reads in this desktop's words.
    notice.text = QStringLiteral("Exit fullscreen for this window on the Mac before starting control.");
    // The text differs from the dismissed one, so the dismissal doesn't hold it back: it belongs
    // to one sentence and not to the bar as a whole. The words "on the Mac" must come out as "on
    // the remote computer".
    host_->send(notice);
    ASSERT_TRUE(waitUntil([&] { return bar->isVisible(); }));
    EXPECT_EQ(
        bar->shownText(),
        QStringLiteral("Exit fullscreen for this window on the remote computer before starting control."));

    // No text is set on this message, and that absence is what tells the view to clear the bar.
    TolmMessage cleared{QStringLiteral("sessionNotice")};
    host_->send(cleared);
    EXPECT_TRUE(waitUntil([&] { return !bar->isVisible(); })) << "an empty notice clears the last one";
}

// A send that fails while the "Files" sheet is closed is said once in the session window's
// notice bar, where the user looks; opening the sheet takes it away, and a failure the open sheet
// shows itself does not come to the bar. The session's own trouble goes first.
TEST_F(RemoteSessionViewTest, ATransferThatFailsWhileTheFilesSheetIsClosedIsSaidInTheNoticeBar) {
    connectWith({"nativeInput"});
    // Receives the watcher that the view registers, so the test can report a failed transfer by
    // calling it. It is declared before the viewer and so outlives the view the watcher came from.
    std::function<void(const QString&)> failed;
    Viewer viewer;
    auto* column = new QVBoxLayout(&viewer.window);
    column->setContentsMargins(0, 0, 0, 0);
    // Built by hand because openViewer passes no file callbacks. A plain label stands in for the
    // sheet's content, as this test is about the bar and about whether the sheet is open, not
    // about what the sheet shows.
    viewer.view = new RemoteSessionView(
        *client_, presentation_, std::nullopt, viewer.state,
        {.openAppWindow = [](const QString&) {},
         .addWorkspace = [] {},
         .makeFiles = [](QWidget* sheet, std::function<void()>) -> QWidget* { return new QLabel(sheet); },
         .watchFileFailures = [&failed](QObject*, std::function<void(const QString&)> watcher) {
             // The context object is ignored, so nothing drops the watcher when that object dies.
             // This works because the calls to failed are made while the viewer still exists.
             failed = std::move(watcher);
         }},
        &viewer.window);
    column->addWidget(viewer.view);
    viewer.window.resize(720, 520);
    viewer.window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&viewer.window));
    // The view has to register its watcher by the time its window is up. Calling an empty
    // std::function would throw instead of failing the test with a clear place.
    ASSERT_TRUE(failed);
    SessionNoticeBar* bar = viewer.view->noticeBar();
    const QString failure =
        QString::fromUtf8("\u201Csmall.txt\u201D could not be sent: it was moved or deleted on this computer.");

    failed(failure);
    ASSERT_TRUE(waitUntil([&] { return bar->isVisible(); }));
    EXPECT_EQ(bar->shownText(), failure);
    session_screens_test::saveShot(viewer.window, QStringLiteral("session-files-send-failed-en"));
    {
        // In the app's language, also after a live switch.
        AppLanguageModel language;
        language.setLanguage(AppLanguage::simplifiedChinese);
        // Puts the app back to English at the end of the block, also when the ASSERT below returns
        // early; a language left switched would upset later comparisons with English text. The
        // guard is declared after language and so runs while that object still exists.
        const auto english = qScopeGuard([&] { language.setLanguage(AppLanguage::english); });
        // The same failure is still in the bar and has to be said again in the new language
        // without being reported a second time. The file's name is data and not wording, so it
        // must survive the translation.
        ASSERT_TRUE(waitUntil([&] { return bar->shownText() != failure; }));
        EXPECT_TRUE(bar->shownText().contains(QStringLiteral("small.txt"))) << bar->shownText().toStdString();
        session_screens_test::saveShot(viewer.window, QStringLiteral("session-files-send-failed-zh-Hans"));
    }

    auto* files = viewer.view->findChild<QPushButton*>(QStringLiteral("sessionFilesButton"));
    ASSERT_NE(files, nullptr);
    QTest::mouseClick(files, Qt::LeftButton);
    // Read straight after the click, so the sheet has to be created within the click's handler,
    // and the handler has to return while the sheet stays open.
    ASSERT_NE(viewer.view->filesSheet(), nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(viewer.view->filesSheet()));
    EXPECT_FALSE(bar->isVisible()) << "the failure stays in the bar with the sheet open";
    // The same failure as before, now with the sheet open. It must neither appear in the bar now
    // nor be kept for later, which the check after closing the sheet covers.
    failed(failure);
    settle();
    EXPECT_FALSE(bar->isVisible()) << "the open sheet's own failure came to the bar";
    viewer.view->filesSheet()->close();
    // A closed sheet may be hidden or deleted, and either counts as closed. The null test comes
    // first so that a deleted sheet isn't asked whether it is visible.
    ASSERT_TRUE(waitUntil([&] { return viewer.view->filesSheet() == nullptr || !viewer.view->filesSheet()->isVisible(); }));
    settle();
    EXPECT_FALSE(bar->isVisible()) << "a failure the sheet showed comes back once it closes";
}

// The account's state comes on its own clock: an account that is reachable again ends only the
// note about its outage, not a notice of the host shown meanwhile; leaving the host ends its
// notices.
TEST_F(RemoteSessionViewTest, AnAccountBackOnlineEndsOnlyItsOwnNoteAndDisconnectEndsTheHostsNotices) {
    connectWith({"nativeInput"});
    auto viewer = openViewer(std::nullopt);
    SessionNoticeBar* bar = viewer->view->noticeBar();
    ASSERT_NE(bar, nullptr);
    // Makes the account message in its two forms: true reports the outage, false reports an
    // account that can be reached.
    const auto accountStatus = [](bool offline) {
        TolmMessage status{QString(tolm_types::kAccountStatus)};
        RemoteAuthorizationWire auth;
        auth.offlineContinuation = offline;
        status.remoteAuth = auth;
        return status;
    };

    TolmMessage notice{QStringLiteral("sessionNotice")};
    notice.text = QStringLiteral("No sound server answers.");
    host_->send(notice);
    ASSERT_TRUE(waitUntil([&] { return bar->shownText() == *notice.text; }));
    // Reports a reachable account although no outage was reported before. There is no outage note
    // to end, so a view that simply emptied the bar on this message would wrongly lose the host's
    // notice.
    host_->send(accountStatus(false));
    settle();
    EXPECT_EQ(bar->shownText(), *notice.text) << "the host's notice stays";

    host_->send(accountStatus(true));
    ASSERT_TRUE(waitUntil(
        [&] { return bar->shownText().startsWith(QStringLiteral("Account service unavailable.")); }));
    // The bar has to become hidden, so the host's earlier notice, which the outage note replaced,
    // is not expected to return when the outage ends.
    host_->send(accountStatus(false));
    EXPECT_TRUE(waitUntil([&] { return !bar->isVisible(); })) << "the outage's note ends with it";

    // A host's notice ends with the session: after Disconnect only the client's own word stays.
    host_->send(notice);
    // The same text shows again here because it was replaced and not dismissed; a dismissed one
    // would stay away.
    ASSERT_TRUE(waitUntil([&] { return bar->shownText() == *notice.text; }));
    client_->disconnect();
    // Waits for the text to change rather than for the bar to hide, because the client may have
    // something of its own to say once the session is over.
    EXPECT_TRUE(waitUntil([&] { return bar->shownText() != *notice.text; }))
        << "no notice of a host this computer left";
    // Leaving on purpose is no trouble to report, so the client must hold no note afterwards.
    EXPECT_EQ(client_->note(), std::nullopt);
}

// Covers both sides of the offer: it shows while the session is connected with nothing chosen, and
// goes as soon as a start is requested.
TEST_F(RemoteSessionViewTest, AWindowWithNothingToShowOffersTheChoiceOfContent) {
    connectWith({"nativeInput"});
    auto viewer = openViewer(std::nullopt);
    auto* choose = viewer->view->findChild<QPushButton*>(QStringLiteral("sessionChooseContent"));
    ASSERT_NE(choose, nullptr);
    ASSERT_TRUE(waitUntil([&] { return choose->isVisible(); })) << "connected, nothing chosen yet";
    session_screens_test::saveShot(viewer->window, QStringLiteral("session-empty"));
    choose->click();
    // The click calls addWorkspace directly, so the count is right without a wait. Exactly one
    // also rules out a button connected twice.
    EXPECT_EQ(pickersOpened_, 1) << "the picker opens from the empty window";

    // The host reads the request but sends no answer, so the start stays pending while the button
    // is checked. An offer that hid only when the stream came would fail here.
    client_->start(desktop());
    ASSERT_TRUE(host_->next(QString(tolm_types::kStart)).has_value());
    EXPECT_TRUE(waitUntil([&] { return !choose->isVisible(); })) << "not while a start is on its way";
}

// A Disconnect ends what the session window was for: it closes instead of standing open with
// "Not connected" and tools that would act on no session.
TEST_F(RemoteSessionViewTest, ADisconnectClosesTheSessionWindowAndItsTools) {
    connectWith({"nativeInput"});
    auto viewer = openViewer(std::nullopt);
    auto* tools = viewer->view->findChild<QPushButton*>(QStringLiteral("sessionToolsButton"));
    ASSERT_NE(tools, nullptr);
    ASSERT_TRUE(waitUntil([&] { return tools->isVisible(); }));
    tools->click();
    auto* dialogs = viewer->view->findChild<QPushButton*>(QStringLiteral("showDialogs"));
    // isVisible() is true only if the ancestors are visible too, so this also shows that the click
    // opened the tools. Without it, the check after the disconnect could pass on a panel that was
    // closed from the start.
    ASSERT_TRUE(dialogs != nullptr && dialogs->isVisible());
    client_->disconnect();
    EXPECT_TRUE(waitUntil([&] { return !viewer->window.isVisible(); })) << "the window stayed open";
    // isVisible() is false for children of a hidden window and would prove nothing here.
    // isVisibleTo() asks whether the widget would show if the window did, so it tells whether the
    // controls themselves were put away.
    EXPECT_FALSE(tools->isVisibleTo(&viewer->window));
    EXPECT_FALSE(dialogs->isVisibleTo(&viewer->window)) << "the tools still offer to act on the session";
}

// Two workspaces stream at once over one connection. Checks that the detached window shows its own
// one, and that the host dropping that workspace closes this window and leaves the main one open.
TEST_F(RemoteSessionViewTest, SimultaneousWorkspacesShowTheDisplayedOneAndAGoneStreamClosesItsWindow) {
    const std::vector<QByteArray> wide = ffmpegClip(QSize(320, 240), 6);
    ASSERT_EQ(wide.size(), 6u);
    connectWith({"multiAppV1", "multiAppStreamingV1"});
    client_->start(appConfiguration(11));
    const std::optional<TolmMessage> create = host_->next(QString(tolm_types::kWorkspace));
    ASSERT_TRUE(create.has_value());
    const QString a = QStringLiteral("A0000000-0000-0000-0000-00000000000A");
    const QString b = QStringLiteral("B0000000-0000-0000-0000-00000000000B");
    WorkspaceWire state;
    // The host's state answers the client's request, so it carries the same request ID.
    state.requestID = create->workspace->requestID;
    // The last two arguments tie the data together: 11 is the number the client started with,
    // while 7 and 9 are the generations that the frames below are tagged with. Editor therefore
    // gets the frames of generation 7 and Browser those of 9.
    state.workspaces = std::vector<RemoteWorkspace>{appWorkspace(a, QStringLiteral("Editor"), 11, 7),
                                                    appWorkspace(b, QStringLiteral("Browser"), 12, 9)};
    state.activeID = a;
    state.generation = 7;
    sendState(state);
    for (const QByteArray& frame : wide) {
        // The two streams are interleaved, so frames have to be sorted by generation and not by
        // order of arrival. Both streams must be ready before the windows open, which leaves the
        // windows nothing to wait for but the picture.
        host_->sendVideo(withGeneration(7, frame));
        host_->sendVideo(withGeneration(9, frame));
    }
    ASSERT_TRUE(waitUntil([&] {
        return client_->workspaceStreams().at(a)->ready() && client_->workspaceStreams().at(b)->ready();
    }));

    auto main = openViewer(std::nullopt);
    auto detached = openViewer(b);
    // The window for b is opened first and b is marked as detached afterwards. Both viewers count
    // at this point, the main one and the detached one, hence 2.
    presentation_.detach(b);
    EXPECT_EQ(presentation_.viewerCount(), 2);
    session_screens_test::saveShot(main->window, QStringLiteral("session-workspaces"));
    ASSERT_TRUE(waitUntil([&] { return detached->view->canvas()->picture().size() == QSize(320, 240); }));
    // A stream's key is the workspace's ID, a colon and the generation, here b followed by ":9". A
    // key ending in ":7" would mean the window shows Editor's stream.
    EXPECT_EQ(detached->view->shownStreamKey(), b + QStringLiteral(":9"));

    // The host drops the second workspace: its window shows nothing and closes.
    state.workspaces = std::vector<RemoteWorkspace>{appWorkspace(a, QStringLiteral("Editor"), 11, 7)};
    // Editor is sent again with the same ID and generation, so its stream goes on undisturbed and
    // only the absence of b is news.
    sendState(state);
    ASSERT_TRUE(waitUntil([&] { return !detached->window.isVisible(); }));
    EXPECT_TRUE(detached->view->canvas()->picture().isNull());
    // Closing has to undo both records in the presentation, the viewer and the detachment. If b
    // stayed marked as detached, the presentation would go on treating it as living in a window
    // that is gone.
    EXPECT_EQ(presentation_.viewerCount(), 1);
    EXPECT_FALSE(presentation_.isDetached(b));
    EXPECT_TRUE(main->window.isVisible());
}

// The session page of a host that offers computer audio and its microphone input: the tools show
// the audio switch and the microphone rows, and the top row the voice menu, only while offered.
class RemoteSessionViewWithMediaTest : public RemoteSessionViewTest {
protected:
    // Playback that drops what it is given, so the tests need no sound device and make no noise.
    class Silence final : public SystemAudioPlayback {
    public:
        void enqueue(const QByteArray&) override {}
        void stop() override {}
    };
    // A microphone that gives permission and starts at once but hands its sink nothing. The
    // coroutines finish without suspending, so no test waits on a system prompt.
    class Mute final : public ControllerMicrophoneRecording {
    public:
        QCoro::Task<> ensurePermission() override { co_return; }
        QCoro::Task<> start(Sink) override { co_return; }
        void stop() override {}
    };

    // The client gets pointers to this fixture's own members, the same objects the view is given.
    // Members of a derived class are destroyed before those of its base, client_ among them, so
    // use of these objects has to be over when TearDown ends.
    void addDependencies(RemoteClient::Dependencies& d) override {
        d.audio = &audio_;
        d.microphone = &microphone_;
    }

    // Without a microphone the fixture's own is used; a derived fixture passes the one it gave its
    // client, because the view and the client have to watch the same object.
    std::unique_ptr<Viewer> openViewerWithMedia(RemoteMicrophoneClient* microphone = nullptr,
                                                QSize size = QSize(720, 520)) {
        auto viewer = std::make_unique<Viewer>();
        auto* column = new QVBoxLayout(&viewer->window);
        column->setContentsMargins(0, 0, 0, 0);
        viewer->view = new RemoteSessionView(
            *client_, presentation_, std::nullopt, viewer->state,
            {.audio = &audio_, .microphone = microphone ? microphone : &microphone_}, &viewer->window);
        column->addWidget(viewer->view);
        viewer->window.resize(size);
        viewer->window.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&viewer->window));
        return viewer;
    }

    // The base ends its session first and the media is wound down after it, so that a live session
    // can't start new media work while the waits are being ended.
    void TearDown() override {
        RemoteSessionViewTest::TearDown();
        endMedia(microphone_);
    }
    // A media client's watchdog and retry waits end through the event loop once cancelled: run it
    // until they are over, or they are left behind, suspended, when the test ends.
    void endMedia(RemoteMicrophoneClient& microphone) {
        // The order counts: cancel first, then let the network thread work off what was posted to
        // it, then run the event loop until the count is zero. Polling with waitUntil is what lets
        // the cancelled coroutines resume and finish. The count is asked of the class and not of
        // this microphone, so it also covers the audio client's tasks.
        microphone.clearScope();
        audio_.stop();
        NetworkThread::instance().waitForPosted();
        EXPECT_TRUE(waitUntil([] { return MediaTaskCount::running() == 0; }));
    }

    SystemAudioClient audio_{
        SystemAudioClient::Dependencies{nullptr, std::make_shared<Silence>(), nullptr, HostClock::system()}};
    // Left with its default second argument, unlike the failing microphone further down, which is
    // given an empty one so that it doesn't retry.
    RemoteMicrophoneClient microphone_{std::make_shared<Mute>()};
};

TEST_F(RemoteSessionViewWithMediaTest, TheAudioAndMicrophoneControlsFollowTheHostsOffer) {
    // The connection is made in two steps instead of with connectWith, because the welcome needs
    // an audio token and a port added before it is sent.
    ASSERT_TRUE(connectToHost().has_value());
    TolmMessage welcome = welcomeWith({"nativeInput", "systemAudioV1", "remoteMicrophoneV1"});
    welcome.audioToken = QStringLiteral("q83vEjRWeJCrze8SNFZ4kKvN7xI0VniQq83vEjRWeJA");
    welcome.audioPort = 9;
    host_->send(welcome);
    ASSERT_TRUE(waitUntil([this] { return client_->connected(); }));
    auto viewer = openViewerWithMedia();
    auto* voice = viewer->view->findChild<QPushButton*>(QStringLiteral("voiceMenuButton"));
    ASSERT_NE(voice, nullptr);
    ASSERT_TRUE(waitUntil([&] { return voice->isVisible(); })) << "the host takes this microphone";
    EXPECT_EQ(voice->text(), QStringLiteral("Microphone off"));
    viewer->view->findChild<QPushButton*>(QStringLiteral("sessionToolsButton"))->click();
    auto* play = viewer->view->findChild<QCheckBox*>(QStringLiteral("playComputerAudio"));
    ASSERT_NE(play, nullptr);
    ASSERT_TRUE(waitUntil([&] { return play->isVisible(); }));
    EXPECT_NE(viewer->view->findChild<QPushButton*>(QStringLiteral("microphoneAccess")), nullptr);
    session_screens_test::saveShot(viewer->window, QStringLiteral("session-tools-audio"));

    // The session ends: the host's offer goes with it (and the window with the session).
    client_->disconnect();
    // The window closes with the session as well, so the button is asked whether it would show in
    // its window; a plain isVisible() would turn false merely because the window had closed.
    ASSERT_TRUE(waitUntil([&] { return !voice->isVisibleTo(&viewer->window); }));
}

// A copy from the host that comes while the Tools panel is open, in a session window of 880 by 620,
// of 1024 by 700 and of its smallest, with the audio, microphone and notification rows above the clipboard's, a
// notice of the host over the window and a text of this computer's just sent:
// the question and its answers are brought into view as it comes, in English and in Chinese, and
// its Copy is pressed where it shows.
TEST_F(RemoteSessionViewWithMediaTest, TheHostsCopyOfferIsBroughtIntoViewWhenItComes) {
    ASSERT_TRUE(connectToHost().has_value());
    TolmMessage welcome = welcomeWith({"nativeInput", "systemAudioV1", "remoteMicrophoneV1"});
    welcome.audioToken = QStringLiteral("q83vEjRWeJCrze8SNFZ4kKvN7xI0VniQq83vEjRWeJA");
    welcome.audioPort = 9;
    host_->send(welcome);
    ASSERT_TRUE(waitUntil([this] { return client_->connected(); }));
    // The settings live in a temporary folder and the pasteboard is a fake, so the test neither
    // reads nor changes what belongs to the person running it.
    QTemporaryDir home;
    UserDefaults defaults(home.filePath(QStringLiteral("defaults.ini")));
    FakeDesktopNotifications notices;
    LocalApprovalNotifications notifications(notices, defaults);
    FakePasteboard board;
    // Both clipboards work on the same board. They are declared after it and so destroyed before
    // it, and they are started once and kept through the rounds while the windows come and go.
    TextClipboard text(TextClipboard::hooksFor(board));
    DesktopClipboard desktop(DesktopClipboard::hooksFor(board), &DesktopClipboard::Clock::now, false);
    // The sender drops its message, since here the host's side is played by calling receive() on
    // the desktop clipboard. The name given at the start is the one the question uses, as in "Text
    // from Studio – Copy?".
    text.start([](const TolmMessage&) {}, QStringLiteral("Studio"));
    desktop.start(
        true, [](const TolmMessage&) {},
        [](const QStringList&, const QString&, std::function<void()> done) { done(); },
        QStringLiteral("Studio"));
    testing::TestLanguages languages;
    int copies = 0;
    for (const AppLanguage shown : {AppLanguage::english, AppLanguage::simplifiedChinese}) {
        languages.use(shown);
        // The smallest the session window takes as well, where the panel scrolls most.
        for (const QSize size : {QSize(880, 620), QSize(1024, 700), QSize(640, 420)}) {
            // Two languages by three sizes make six rounds that run the same lines; the trace
            // tells which round a failure belongs to.
            SCOPED_TRACE(AppLanguage(shown).rawValue().toStdString() + " " + std::to_string(size.width()));
            // A new window for each round. It is destroyed at the end of the round, before the
            // next language or size is set up, so one section at a time shows the clipboards'
            // state.
            Viewer viewer;
            auto* column = new QVBoxLayout(&viewer.window);
            column->setContentsMargins(0, 0, 0, 0);
            viewer.view = new RemoteSessionView(*client_, presentation_, std::nullopt, viewer.state,
                                                {.audio = &audio_,
                                                 .microphone = &microphone_,
                                                 .notifications = &notifications,
                                                 .clipboard = &text,
                                                 .desktopClipboard = &desktop},
                                                &viewer.window);
            column->addWidget(viewer.view);
            viewer.window.resize(size);
            viewer.window.show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&viewer.window));
            auto* toolsButton = viewer.view->findChild<QPushButton*>(QStringLiteral("sessionToolsButton"));
            ASSERT_TRUE(waitUntil([&] { return toolsButton->isVisible(); }));
            QTest::mouseClick(toolsButton, Qt::LeftButton);
            auto* tools = viewer.view->findChild<QWidget*>(QStringLiteral("sessionTools"));
            ASSERT_TRUE(waitUntil([&] { return tools->isVisible(); }));
            auto* scroll = tools->findChild<QScrollArea*>(QStringLiteral("sessionToolsScroll"));
            ClipboardSection* section = tools->findChild<ClipboardSection*>();
            ASSERT_NE(section, nullptr);
            // The host's notice over the window, and a text of this computer's sent, whose
            // sentence takes a row of the panel.
            TolmMessage notice{QStringLiteral("sessionNotice")};
            notice.text = QStringLiteral("Exit fullscreen for this window on the Mac before starting control.");
            host_->send(notice);
            ASSERT_TRUE(waitUntil([&] { return viewer.view->noticeBar()->isVisible(); }));
            // The send button sends what the board holds, so the board needs a text first. The
            // expected status is looked up in the app's current language, so one check serves both
            // languages.
            board.writeText(QStringLiteral("a note"));
            QTest::mouseClick(section->controls()->sendButton(), Qt::LeftButton);
            ASSERT_TRUE(waitUntil([&] {
                return section->controls()->statusShown() ==
                       localizedStringForAppLanguage(QStringLiteral("Text sent to the other device’s clipboard."));
            })) << section->controls()->statusShown().toStdString();

            // The host's copy arrives as its desktop clipboard sends it.
            const QString id = QStringLiteral("H%1").arg(++copies);
            // A copy comes as begin, chunk and commit under one ID, and is offered once complete.
            // The counter makes the IDs H1 to H6 over the six rounds, so a later offer can't be
            // taken for a repeat. The 5 announced by begin is the length of "hello", the text that
            // pressing Copy must put on the board.
            desktop.receive(ClipboardWire{QStringLiteral("begin"), id, 5, {}, {}, {}, {}});
            desktop.receive(ClipboardWire{QStringLiteral("chunk"), id, {}, 0, QStringLiteral("aGVsbG8="), {}, {}});
            desktop.receive(ClipboardWire{
                QStringLiteral("commit"),
                id,
                {},
                {},
                {},
                QStringLiteral("2cf24dba5fb0a30e26e83b2ac5b9e29e1b161e5c1fa7425e73043362938b9824"),
                {}});
            // A widget scrolled out of sight still counts as visible to Qt, so its place is mapped
            // into the viewport and must lie wholly inside. For example, in a viewport 300 high, a
            // button 30 high at y 280 ends past the edge and is not in view.
            const auto inView = [&](QWidget* widget) {
                const QRect place(widget->mapTo(scroll->viewport(), QPoint(0, 0)), widget->size());
                return widget->isVisible() && scroll->viewport()->rect().contains(place);
            };
            EXPECT_TRUE(waitUntil([&] {
                // The question and both answers must be in view at the same moment; seeing the
                // question without its buttons would leave the user to scroll for them.
                return inView(section->prompt()) && inView(section->acceptButton()) &&
                       inView(section->declineButton());
            })) << "the question ends at " << section->acceptButton()->mapTo(scroll->viewport(), QPoint(0, 0)).y()
                << " + " << section->acceptButton()->height() << " of " << scroll->viewport()->height();
            EXPECT_EQ(section->prompt()->text(),
                      shown == AppLanguage::english ? QStringLiteral("Text from Studio – Copy?")
                                                    : QStringLiteral("来自 Studio 的文本 – 要复制吗？"));
            QStringList cut;
            EXPECT_TRUE(waitUntil([&] {
                // Delivers pending layout requests before measuring, or a text could be reported
                // as cut against a size its row is about to leave. The result is stored in cut
                // within the condition, so a failure lists the texts from the last attempt.
                QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
                return (cut = testing::cutTexts(*tools)).isEmpty();
            })) << cut.join(QLatin1Char('\n')).toStdString();
            EXPECT_TRUE(waitUntil([&] { return inView(section->prompt()) && inView(section->acceptButton()); }))
                << "the question went out of view as the rows settled";
            testing::keepScreenshot(viewer.window.grab().toImage(),
                                    QStringLiteral("session-tools-copy-offer-%1-%2")
                                        .arg(AppLanguage(shown).rawValue())
                                        .arg(size.width()));
            // The board still holds "a note" from the send above. Overwriting it first means the
            // text read after the click can only have come from Copy. It is read without a wait,
            // so accepting has to write to the board within the click.
            board.writeText(QString());
            QTest::mouseClick(section->acceptButton(), Qt::LeftButton);
            EXPECT_EQ(board.readContent().text, QStringLiteral("hello"));
            EXPECT_TRUE(waitUntil([&] { return section->prompt()->isHidden(); }));
        }
    }
    // Both are stopped while the board and the settings they were started with still exist.
    text.stop();
    desktop.stop();
}

// A live switch of the app language, made as Settings makes it, says the session window's words
// again: the top row's buttons, the host's notice and its Dismiss, the waiting page's offer, the
// tools left open and the title of the File transfer sheet left open over the window, whose
// keyboard stays where the click left it. Back in English, each reads as before.
TEST_F(RemoteSessionViewWithMediaTest, ALiveLanguageSwitchSaysTheWindowsWordsAgainAndKeepsWhatIsOpen) {
    ASSERT_TRUE(connectToHost().has_value());
    TolmMessage welcome = welcomeWith({"nativeInput", "systemAudioV1", "remoteMicrophoneV1"});
    welcome.audioToken = QStringLiteral("q83vEjRWeJCrze8SNFZ4kKvN7xI0VniQq83vEjRWeJA");
    welcome.audioPort = 9;
    host_->send(welcome);
    ASSERT_TRUE(waitUntil([this] { return client_->connected(); }));
    QTemporaryDir home;
    // The file model shares and receives in the temporary folder, so no folder of the user's is
    // touched. It is declared before the viewer because the sheet's view, made by the callback
    // below, holds it by reference.
    FileTransferModel::Options options;
    options.roots = SharedRoots{{QStringLiteral("Brimvale"), home.path()}};
    options.destination = home.path();
    options.engine.tick = false;
    FileTransferModel files(options);
    AppLanguageModel language;
    // The table below starts from the English texts, so the language is set rather than assumed.
    // The guard then restores English however the test ends.
    language.setLanguage(AppLanguage::english);
    const auto english = qScopeGuard([&] { language.setLanguage(AppLanguage::english); });

    Viewer viewer;
    auto* column = new QVBoxLayout(&viewer.window);
    column->setContentsMargins(0, 0, 0, 0);
    viewer.view =
        new RemoteSessionView(*client_, presentation_, std::nullopt, viewer.state,
                              {.audio = &audio_,
                               .microphone = &microphone_,
                               .openAppWindow = [](const QString&) {},
                               .addWorkspace = [] {},
                               .makeFiles = [&files](QWidget* sheet, std::function<void()>) -> QWidget* {
                                   return new FileTransferView(files, false, {}, sheet);
                               }},
                              &viewer.window);
    column->addWidget(viewer.view);
    viewer.window.resize(880, 620);
    viewer.window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&viewer.window));
    RemoteSessionView& view = *viewer.view;
    // Looks a widget up by name at the moment of the call and returns null if there is none. The
    // callers use the result directly, so a renamed widget crashes here rather than failing a
    // check.
    const auto find = [&view](const char* name) {
        return view.findChild<QWidget*>(QString::fromLatin1(name));
    };

    TolmMessage notice{QStringLiteral("sessionNotice")};
    notice.text = QStringLiteral("Exit fullscreen for this window on the Mac before starting control.");
    host_->send(notice);
    ASSERT_TRUE(waitUntil([&] { return view.noticeBar()->isVisible(); }));
    ASSERT_TRUE(waitUntil([&] { return find("sessionChooseContent")->isVisible(); }));
    QTest::mouseClick(find("sessionToolsButton"), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return find("sessionTools")->isVisible(); }));
    QTest::mouseClick(find("sessionFilesButton"), Qt::LeftButton);
    // The sheet's address is kept, because the checks after the switch compare it with
    // filesSheet() to see that the open sheet was updated and not replaced.
    QDialog* sheet = view.filesSheet();
    ASSERT_NE(sheet, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(sheet));
    auto* share = sheet->findChild<QCheckBox*>(QStringLiteral("fileShareMyFolders"));
    // A check box takes clicks on its indicator and label, not across the whole width it may be
    // stretched to, so the click lands 8 pixels from the left and halfway down instead of in the
    // middle.
    QTest::mouseClick(share, Qt::LeftButton, {}, QPoint(8, share->height() / 2));
    ASSERT_TRUE(waitUntil([&] { return QApplication::focusWidget() == share; }));
    // Read after the click instead of assumed: what matters is that the language switch leaves the
    // setting alone, whichever way it stands.
    const bool shared = share->isChecked();

    // One text of the window with both its wordings. It is read through a function and not stored,
    // because the same entry is compared again after every switch.
    struct Said {
        const char* what;
        std::function<QString()> read;
        QString english;
        QString chinese;
    };
    // Makes a reader for the widget of that name. The lookup runs at each reading, so it also
    // finds a widget that was made anew. Buttons and check boxes are read as QAbstractButton, and
    // the rest are taken to be labels, so another kind of widget must not be named in the table.
    const auto text = [&](const char* name) {
        return [&find, name] {
            QWidget* widget = find(name);
            if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
                return button->text();
            }
            return qobject_cast<QLabel*>(widget)->text();
        };
    };
    // Texts are read from the widgets whether or not they show, so a button still hidden, such as
    // Open in New Window, is covered too. Nothing is streaming, which is why the figures are zeros
    // and the round trip is a dash; a switch has to translate their units as well.
    const std::vector<Said> words = {
        {"Tools", text("sessionToolsButton"), QStringLiteral("Tools"), QStringLiteral("工具")},
        {"Files", text("sessionFilesButton"), QStringLiteral("Files"), QStringLiteral("文件")},
        {"Open in New Window, once a workspace shows", text("openInWindow"),
         QStringLiteral("Open in New Window"), QStringLiteral("在新窗口中打开")},
        {"the voice menu", text("voiceMenuButton"), QStringLiteral("Microphone off"),
         QStringLiteral("麦克风已关闭")},
        {"the offer of content", text("sessionChooseContent"), QStringLiteral("Choose an app or window"),
         QStringLiteral("选择应用或窗口")},
        {"the waiting page", text("sessionWaiting"), QStringLiteral("Connected to Studio"),
         QStringLiteral("已连接到 Studio")},
        {"the host's notice", [&view] { return view.noticeBar()->shownText(); },
         QStringLiteral("Exit fullscreen for this window on the remote computer before starting control."),
         QStringLiteral("开始控制前，请在远程电脑上退出此窗口的全屏。")},
        {"Dismiss", text("sessionNoticeDismiss"), QStringLiteral("Dismiss"), QStringLiteral("关闭")},
        {"the figures", [&view] { return view.header()->figuresShown(); }, QStringLiteral("0.0 Mbps · 0 fps"),
         QStringLiteral("0.0 Mbps · 0 帧/秒")},
        {"the round trip without a sample", [&view] { return view.header()->roundTripShown(); },
         QStringLiteral("– ms"), QStringLiteral("– 毫秒")},
        {"dialogs", text("showDialogs"), QStringLiteral("Show the desktop to handle dialogs"),
         QStringLiteral("显示桌面以处理对话框")},
        {"restore", text("restoreWindows"), QStringLiteral("Restore windows and stop control"),
         QStringLiteral("恢复窗口并停止控制")},
        {"computer audio", text("playComputerAudio"), QStringLiteral("Play computer audio"),
         QStringLiteral("播放电脑音频")},
        {"microphone access", text("microphoneAccess"), QStringLiteral("Allow microphone access"),
         QStringLiteral("允许访问麦克风")},
        {"computer audio's state", text("computerAudioStatus"), QStringLiteral("Audio off"),
         QStringLiteral("音频已关闭")},
        {"the microphone's state", text("microphoneStatus"), QStringLiteral("Microphone disconnected"),
         QStringLiteral("麦克风已断开")},
        {"the sheet's title bar", [sheet] { return sheet->windowTitle(); }, QStringLiteral("File transfer"),
         QStringLiteral("文件传输")},
        {"the file window's title",
         [sheet] { return sheet->findChild<QLabel*>(QStringLiteral("fileWindowTitle"))->text(); },
         QStringLiteral("File transfer"), QStringLiteral("文件传输")},
    };
    // Returns the entries that don't read as expected, as the entry's name and the text found, so
    // an empty list means success. If the Tools button kept its English text after a switch to
    // Chinese, the list would hold "Tools: Tools".
    const auto unsaid = [&words](bool chinese) {
        QStringList wrong;
        for (const Said& said : words) {
            if (const QString shown = said.read(); shown != (chinese ? said.chinese : said.english)) {
                wrong << QString::fromUtf8(said.what) + QStringLiteral(": ") + shown;
            }
        }
        return wrong;
    };
    // A baseline: a text that is already wrong before the switch stops the test here and isn't
    // blamed on the switch.
    ASSERT_EQ(unsaid(false), QStringList());
    testing::keepScreenshot(viewer.window.grab().toImage(), QStringLiteral("session-language-en"));

    // Goes to Chinese and then back. The way back catches a text that was translated from what the
    // widget showed instead of from its source, as that would not return to the English wording.
    for (const bool chinese : {true, false}) {
        SCOPED_TRACE(chinese ? "to zh-Hans" : "back to English");
        language.setLanguage(chinese ? AppLanguage::simplifiedChinese : AppLanguage::english);
        EXPECT_TRUE(waitUntil([&] { return unsaid(chinese).isEmpty(); }))
            << unsaid(chinese).join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(view.filesSheet(), sheet) << "the sheet was made anew";
        EXPECT_TRUE(sheet->isVisible());
        EXPECT_EQ(QApplication::focusWidget(), share) << "the keyboard left the switch it was on";
        EXPECT_EQ(share->isChecked(), shared);
        EXPECT_TRUE(find("sessionTools")->isVisible()) << "the tools closed";
        EXPECT_TRUE(find("sessionChooseContent")->isVisible());
        testing::keepScreenshot(viewer.window.grab().toImage(),
                                QStringLiteral("session-language-%1-after-switch")
                                    .arg(chinese ? QStringLiteral("zh-Hans") : QStringLiteral("en")));
        testing::keepScreenshot(sheet->grab().toImage(),
                                QStringLiteral("session-language-%1-files-sheet")
                                    .arg(chinese ? QStringLiteral("zh-Hans") : QStringLiteral("en")));
    }
}

}  // namespace
}  // namespace brimvale

namespace brimvale {
namespace {

// A tooltip of the session window showing as its host goes away leaves with the window: it would
// stay over the main window until a click.
TEST_F(RemoteSessionViewTest, ADisconnectTakesTheSessionWindowsTooltipAwayWithIt) {
    connectWith({"nativeInput"});
    auto viewer = openViewer(std::nullopt);
    auto* tipped = viewer->view->findChild<QPushButton*>(QStringLiteral("sessionToolsButton"));
    ASSERT_NE(tipped, nullptr);
    ASSERT_TRUE(waitUntil([&] { return tipped->isVisible(); }));
    // As a pointer resting on one of its controls shows one.
    QToolTip::showText(tipped->mapToGlobal(tipped->rect().center()), QStringLiteral("Microphone disconnected"), tipped);
    // The tooltip has to be up before the disconnect; otherwise the last check would pass without
    // a tooltip ever having been there to take away.
    ASSERT_TRUE(waitUntil([] { return QToolTip::isVisible(); }));
    client_->disconnect();
    ASSERT_TRUE(waitUntil([&] { return !viewer->window.isVisible(); })) << "the window stayed open";
    // With the window, as a tooltip fades (a third of a second): left alone, it would go only after
    // its own ten seconds, or at a click.
    EXPECT_TRUE(waitUntil([] { return !QToolTip::isVisible(); }, std::chrono::seconds(5)))
        << "the tooltip stayed: " << QToolTip::text().toStdString();
}

// A host whose microphone link cannot be made: no retries, so the link's failure comes at once.
class RemoteSessionViewWithAFailingMicrophoneTest : public RemoteSessionViewWithMediaTest {
protected:
    // Replaces the base fixture's choice so that the client uses the failing microphone. The
    // base's microphone_ still exists but is not handed to this client.
    void addDependencies(RemoteClient::Dependencies& d) override {
        d.audio = &audio_;
        d.microphone = &failing_;
    }
    // The base winds down its own microphone; the one added here needs the same treatment, after
    // the session has ended.
    void TearDown() override {
        RemoteSessionViewWithMediaTest::TearDown();
        endMedia(failing_);
    }
    RemoteMicrophoneClient failing_{std::make_shared<Mute>(), {}};
};

// The microphone's link fails while the desktop shows: the bar says why, and the voice menu opened
// from the top row shows the state below the bar, inside the window, in text that reads, so the
// bar's sentence and its Dismiss stay in view.
TEST_F(RemoteSessionViewWithAFailingMicrophoneTest, TheVoiceMenuLeavesTheBarThatSaysWhyInView) {
    ASSERT_TRUE(connectToHost().has_value());
    TolmMessage welcome = welcomeWith({"nativeInput", "systemAudioV1", "remoteMicrophoneV1"});
    welcome.audioToken = QStringLiteral("q83vEjRWeJCrze8SNFZ4kKvN7xI0VniQq83vEjRWeJA");
    welcome.audioPort = 9;  // nothing listens: the link fails
    host_->send(welcome);
    ASSERT_TRUE(waitUntil([this] { return client_->connected(); }));
    AppLanguageModel language;
    const auto english = qScopeGuard([&] { language.setLanguage(AppLanguage::english); });
    // English comes first and each language gets two window sizes, as both the length of the
    // sentence and the width of the window decide where the bar and the menu end up.
    for (const auto& [chosen, size] :
         {std::pair{AppLanguage::english, QSize(880, 620)}, std::pair{AppLanguage::english, QSize(1024, 700)},
          std::pair{AppLanguage::simplifiedChinese, QSize(880, 620)},
          std::pair{AppLanguage::simplifiedChinese, QSize(1024, 700)}}) {
        // Set before the viewer opens, so the window is built in the language being checked; a
        // live switch has a test of its own.
        language.setLanguage(chosen);
        const bool chinese = chosen == AppLanguage::simplifiedChinese;
        SCOPED_TRACE((chinese ? "zh-Hans " : "en ") + std::to_string(size.width()));
        auto viewer = openViewerWithMedia(&failing_, size);
        // The client lives through the four rounds while the windows don't, so the desktop is
        // started once, in the first round. The later windows open onto the stream that is already
        // running.
        if (!client_->streaming()) {
            ASSERT_NO_FATAL_FAILURE(startDesktop());
            for (const QByteArray& frame : ffmpegClip(QSize(320, 240), 3)) {
                host_->sendVideo(frame);
            }
        }
        SessionNoticeBar* bar = viewer->view->noticeBar();
        const QString failure =
            chinese
                ? QStringLiteral("远程麦克风连接不可用。请点按语音按钮重试。")
                : QStringLiteral("Remote microphone connection unavailable. Tap a voice button to retry.");
        // The failure belongs to the client's microphone and outlasts the window that first showed
        // it, so a window opened in a later round has to show it as well, in that round's
        // language.
        ASSERT_TRUE(waitUntil([&] { return bar->shownText() == failure; })) << bar->shownText().toStdString();
        auto* voice = viewer->view->findChild<QPushButton*>(QStringLiteral("voiceMenuButton"));
        ASSERT_NE(voice, nullptr);
        ASSERT_TRUE(voice->isVisible());

        QTest::mouseClick(voice, Qt::LeftButton);
        QWidget* menu = nullptr;
        // The menu is a popup window of its own and not a child looked up in the view, so it is
        // taken from the application. The assignment in the condition keeps the popup that ended
        // the wait.
        ASSERT_TRUE(waitUntil([&] { return (menu = QApplication::activePopupWidget()) != nullptr; }));
        ASSERT_TRUE(QTest::qWaitForWindowExposed(menu));
        auto* state = menu->findChild<QLabel*>(QStringLiteral("remoteVoiceMenuState"));
        ASSERT_NE(state, nullptr);
        EXPECT_EQ(state->text(), failure);
        // A top-level widget's frame is in global coordinates, so the bar and the window are
        // mapped to global as well before the rectangles are compared.
        const QRect shown = menu->frameGeometry();
        const QRect barOnScreen(bar->mapToGlobal(QPoint(0, 0)), bar->size());
        const QRect windowOnScreen(viewer->window.mapToGlobal(QPoint(0, 0)), viewer->window.size());
        EXPECT_FALSE(shown.intersects(barOnScreen)) << "the menu covers the bar";
        EXPECT_GE(shown.left(), windowOnScreen.left());
        EXPECT_LE(shown.right(), windowOnScreen.right()) << "the menu runs out of the window";
        // Takes the screen rather than the window, since grabbing the window would leave out the
        // popup above it. The label's place is given in global coordinates, which match positions
        // in this picture when the screen's top left is the global origin.
        const QImage screen = viewer->window.screen()->grabWindow(0).toImage();
        const QRect text(state->mapToGlobal(QPoint(0, 0)), state->size());
        EXPECT_GE(testing::areaContrast(screen, text).ratio, 4.5) << "the state does not read";
        testing::keepScreenshot(screen, QStringLiteral("session-voice-menu-under-the-bar-%1-%2")
                                            .arg(chinese ? QStringLiteral("zh-Hans") : QStringLiteral("en"))
                                            .arg(size.width()));
        // The menu has to be gone before the next round, or that round's wait for a popup could
        // end at once with this one.
        menu->close();
        ASSERT_TRUE(waitUntil([] { return QApplication::activePopupWidget() == nullptr; }));
    }
}

}  // namespace
}  // namespace brimvale
