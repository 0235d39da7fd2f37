/*
 * Drives one session over fakes and reads the outcome from them: the events posted to the
 * injector, the log of the media services, the frames in the window list and the waits on the
 * clock. Tests work through SessionProbe, which builds the session, can start it on a desktop or a
 * window, and ends it before its fakes go. Input goes in as messages and lands only while the
 * stream is live. Coroutines are run to their end with runSync, except where a test has to act
 * while one is still under way.
 */
#include "remote/host/remote_session.h"

#include "core/launch.h"
#include "core/run_sync.h"
#include "link/wire/tolm_error.h"
#include "platform/input/fake_input_injector.h"
#include "platform/windows/fake_window_list.h"
#include "remote/host/fake_host_clock.h"
#include "remote/host/fake_media_services.h"
#include "testing/support/wait_until.h"

#include <gtest/gtest.h>

namespace brimvale {
namespace {

// Id 11 is what startWindow() asks for. Each call builds a new value, so its frame still holds the
// starting place after the session has moved the fake's window, and tests compare against it.
DesktopWindow editorWindow() {
    DesktopWindow window;
    window.id = 11;
    window.pid = 300;
    window.className = QStringLiteral("Editor");
    window.title = QStringLiteral("notes.txt");
    window.frame = QRect(100, 100, 600, 400);
    return window;
}

// A session over fakes of everything below it.
struct SessionProbe {
    FakeDesktopAccess access;
    FakeMediaServices media;
    FakeWindowList windows;
    FakeInputInjector injector;
    FakeHostClock time;
    std::vector<TolmMessage> sent;
    std::unique_ptr<RemoteSession> session;

    SessionProbe() {
        windows.state.windows = {editorWindow()};
        session = std::make_unique<RemoteSession>(
            RemoteSession::Dependencies{.send = [this](const TolmMessage& m) { sent.push_back(m); },
                                        .desktopAccess = &access,
                                        .media = &media,
                                        .windows = &windows,
                                        .injector = &injector,
                                        .clock = time.clock(),
                                        .ownProcessID = 1,
                                        .doubleClickInterval = [] { return std::chrono::milliseconds(500); }},
            QStringLiteral("w1"), false, false);
    }

    // The session's own waits (its window watch) end with it, before the fakes they use go.
    ~SessionProbe() {
        session.reset();
        EXPECT_TRUE(::brimvale::testing::waitUntil([this] { return time.waitsUnderWay() == 0; }))
            << "a wait of the session outlived it";
    }

    void startDesktop() {
        SessionConfiguration configuration;
        configuration.selection = CaptureSelection::desktop;
        configuration.size = DesktopSize{1280, 800};
        runSync(session->start(configuration, QStringLiteral("Phone"), true));
    }

    void startWindow() {
        SessionConfiguration configuration;
        configuration.selection = CaptureSelection::window;
        configuration.windowID = 11;
        configuration.size = DesktopSize{1280, 800};
        runSync(session->start(configuration, QStringLiteral("Phone"), true));
    }

    static TolmMessage pointer(std::optional<double> x, std::optional<double> y) {
        TolmMessage message(QStringLiteral("pointer"));
        message.x = x;
        message.y = y;
        return message;
    }
};

TEST(RemoteSession, InputWaitsForALiveStreamButReleasesAlwaysPass) {
    struct Case {
        const char* why;
        std::function<void(SessionProbe&)> arrange;
    };
    const Case cases[] = {
        {"before the first frame", [](SessionProbe& p) { p.media.lastStreamer->state.sentVideo = false; }},
        {"while paused", [](SessionProbe& p) { p.session->suspend(); }},
        {"while locked", [](SessionProbe& p) { p.access.block(); }},
        {"after the stream stopped", [](SessionProbe& p) { p.media.lastStreamer->state.stopped = true; }},
    };
    for (const auto& c : cases) {
        SessionProbe probe;
        probe.startDesktop();
        // Pressed directly on the input, before the case is arranged, so that a button is held
        // when the stream stops being live. If the release were held back like other input, that
        // button would stay down on the desktop.
        probe.session->input().pointer(QStringLiteral("down"), 1, 0, {5, 5});
        c.arrange(probe);
        probe.injector.posted.clear();
        probe.session->handleMessage(SessionProbe::pointer(0.5, 0.5));
        EXPECT_TRUE(probe.injector.posted.empty()) << c.why;
        probe.session->handleMessage(TolmMessage(QStringLiteral("releaseInput")));
        EXPECT_FALSE(probe.session->input().pressed()) << c.why;
    }
}

TEST(RemoteSession, PointersLandInTheFrameOfWhatIsShown) {
    SessionProbe probe;
    probe.startDesktop();
    const QRectF display = probe.session->displayRect();
    EXPECT_EQ(display, QRectF(1280, 0, 1280, 800)) << "a virtual display of the asked size";
    probe.session->handleMessage(SessionProbe::pointer(1.2, 0.5));
    EXPECT_TRUE(probe.injector.posted.empty()) << "outside 0 to 1";
    probe.session->handleMessage(SessionProbe::pointer(1.0, 1.0));
    const auto events = probe.injector.pointerEvents();
    ASSERT_EQ(events.size(), 2u) << "no phase is a click";
    EXPECT_EQ(events[0].at, QPointF(2560, 800));
    EXPECT_EQ(events[0].action, PointerAction::leftDown);
    // The events are not cleared, so index 2 is the second click's down, after the first click's
    // down and up. It falls at the same point and within the 500 ms of the probe's double-click
    // interval.
    probe.session->handleMessage(SessionProbe::pointer(1.0, 1.0));
    EXPECT_EQ(probe.injector.pointerEvents()[2].clickState, 2) << "a second click is a double click";

    SessionProbe window;
    window.startWindow();
    window.session->handleMessage(SessionProbe::pointer(0.5, 0.5));
    // Read after the start, which has moved the window to 1,280, 28 with a size of 1,280 × 772, so
    // its centre is 1,920, 414; the centre of the display would be 1,920, 400. QRectF is needed
    // because QRect::center() works in whole pixels and gives 1,919, 413.
    const auto placed = window.windows.readWindow(11)->frame;
    ASSERT_FALSE(window.injector.pointerEvents().empty());
    EXPECT_EQ(window.injector.pointerEvents()[0].at, QRectF(placed).center()) << "the window's own frame";
}

// A press or release of a button tells the stream, so its repaint goes out at once; the pointer's
// moves and drags do not.
TEST(RemoteSession, PressesOfTheButtonsAreToldToTheStreamAndMovesAreNot) {
    struct Case {
        const char* phase;
        bool press;
    };
    // A click posts a press and a release but is told to the stream once. Each phase gets its own
    // probe, so the log starts without an earlier notePress.
    for (const Case& c : {Case{"click", true}, Case{"down", true}, Case{"up", true}, Case{"right", true},
                          Case{"rightDown", true}, Case{"rightUp", true}, Case{"move", false},
                          Case{"drag", false}, Case{"rightDrag", false}}) {
        SessionProbe probe;
        probe.startDesktop();
        TolmMessage message = SessionProbe::pointer(0.5, 0.5);
        message.phase = QString::fromLatin1(c.phase);
        probe.session->handleMessage(message);
        EXPECT_EQ(probe.media.log->count(QStringLiteral("notePress")), c.press ? 1 : 0) << c.phase;
    }
}

TEST(RemoteSession, TextIsTypedInChunksAndKeysByTheirCodes) {
    SessionProbe probe;
    probe.startDesktop();
    TolmMessage text(QStringLiteral("text"));
    // One full chunk of 20 and a rest of 5, so events 0 and 2 are the downs and 1 and 3 the ups.
    // The stream is told once for the message, not once per chunk.
    text.text = QString(25, QLatin1Char('a'));
    probe.session->handleMessage(text);
    auto keys = probe.injector.keyEvents();
    ASSERT_EQ(keys.size(), 4u) << "20 and 5 characters, each a down and an up";
    EXPECT_EQ(keys[0].text.size(), 20);
    EXPECT_EQ(keys[2].text.size(), 5);
    EXPECT_TRUE(keys[1].releaseMarker);
    EXPECT_EQ(probe.media.log->count(QStringLiteral("noteInput")), 1);

    probe.injector.posted.clear();
    // A text over the limit is refused whole, not cut to its first part, yet the stream is told of
    // it, which takes the count from 1 to 2. An empty text leaves it at 2.
    text.text = QString(16385, QLatin1Char('a'));
    probe.session->handleMessage(text);
    EXPECT_TRUE(probe.injector.posted.empty()) << "too long: nothing typed";
    EXPECT_EQ(probe.media.log->count(QStringLiteral("noteInput")), 2) << "but the capture still refreshes";
    text.text = QString();
    probe.session->handleMessage(text);
    EXPECT_EQ(probe.media.log->count(QStringLiteral("noteInput")), 2) << "empty text does neither";

    // The refused texts posted nothing since the last clear, so the two events read here are the
    // key's down and up. They carry the same code and flags, and just the up is marked as a
    // release.
    TolmMessage copy(QStringLiteral("key"));
    copy.key = RemoteKey::copy;
    probe.session->handleMessage(copy);
    keys = probe.injector.keyEvents();
    ASSERT_EQ(keys.size(), 2u);
    EXPECT_EQ(keys[0], (KeyEvent{.virtualKey = 8, .down = true, .flags = 0x100000}));
    EXPECT_EQ(keys[1], (KeyEvent{.virtualKey = 8, .down = false, .flags = 0x100000, .releaseMarker = true}));

    TolmMessage keyboard(QStringLiteral("keyboard"));
    keyboard.hardwareKey = HardwareKeyEvent{200, HardwareKeyEvent::Phase::down, 0};
    probe.session->handleMessage(keyboard);
    EXPECT_EQ(probe.injector.keyEvents().size(), 2u) << "key code 200 is dropped";
    EXPECT_EQ(probe.media.log->count(QStringLiteral("noteInput")), 3) << "only the named key refreshed";
}

TEST(RemoteSession, LivenessNeedsThisStreamThisGenerationAndSentVideo) {
    SessionProbe probe;
    probe.startDesktop();
    ScreenStreamer* streamer = probe.session->streamer();
    // With no generation given, the streamer alone is matched. Given 3, the check fails until
    // activate(3) makes that the current one, and a locked desktop then fails it although streamer
    // and generation still match.
    EXPECT_TRUE(probe.session->isCurrentLiveStream(streamer, std::nullopt));
    EXPECT_FALSE(probe.session->isCurrentLiveStream(nullptr, std::nullopt));
    EXPECT_FALSE(probe.session->isCurrentLiveStream(streamer, 3u));
    probe.session->activate(3, false);
    EXPECT_TRUE(probe.session->isCurrentLiveStream(streamer, 3u));
    probe.access.block();
    EXPECT_FALSE(probe.session->isCurrentLiveStream(streamer, 3u));
}

TEST(RemoteSession, ResumesOnlyAPausedStreamAndRestartsItAwaitingAnnouncement) {
    SessionProbe probe;
    probe.startDesktop();
    EXPECT_FALSE(runSync(probe.session->resumeStream())) << "not paused";
    runSync(probe.session->setAudioEnabled(true));
    probe.session->suspend();
    probe.media.log->clear();
    EXPECT_TRUE(runSync(probe.session->resumeStream()));
    // The old stream stops before the new streamer is made, and audio, turned on before the pause,
    // is carried over once that one has started. The log was cleared after the pause, so these
    // entries are the resume's alone.
    EXPECT_EQ(*probe.media.log, (QStringList{"stop", "streamer none awaiting", "start", "audio on"}));
}

TEST(RemoteSession, ARestartedStreamStillReportsItsAudioAndFramesAndTheOldOneNoLonger) {
    SessionProbe probe;
    QList<QByteArray> audio;
    std::vector<std::int64_t> frames;
    probe.session->setOnAudio([&audio](QByteArray chunk) { audio.append(chunk); });
    probe.session->setOnFrames([&frames](std::int64_t count) { frames.push_back(count); });
    probe.startDesktop();
    ScreenStreamer* first = probe.session->streamer();
    first->onAudio(QByteArrayLiteral("first"));
    first->onFrames(1);
    // Copies, because the restart may destroy the first streamer. Calling them later plays a
    // callback that arrives from the old stream after the new one has taken over; neither "late"
    // nor 99 may reach the lists.
    const auto firstAudio = first->onAudio;
    const auto firstFrames = first->onFrames;

    probe.session->suspend();
    ASSERT_TRUE(runSync(probe.session->resumeStream()));
    ScreenStreamer* second = probe.session->streamer();
    ASSERT_NE(second, nullptr);
    ASSERT_TRUE(second->onAudio) << "the restarted stream has no audio hook";
    second->onAudio(QByteArrayLiteral("second"));
    second->onFrames(7);
    firstAudio(QByteArrayLiteral("late"));
    firstFrames(99);

    EXPECT_EQ(audio, (QList<QByteArray>{"first", "second"}));
    EXPECT_EQ(frames, (std::vector<std::int64_t>{1, 7}));
}

TEST(RemoteSession, AWindowSessionMovesTheWindowBelowTheStripAndPutsItBack) {
    SessionProbe probe;
    probe.startWindow();
    EXPECT_EQ(probe.session->sourceName(), QStringLiteral("Editor · notes.txt"));
    // The strip takes the top 28 of the display's 800, which leaves 800 - 28 = 772 for the window;
    // the workspace reported is still the full 800.
    EXPECT_EQ(probe.windows.readWindow(11)->frame, QRect(1280, 28, 1280, 772));
    EXPECT_EQ(probe.session->workspaceSize(), (DesktopSize{1280, 800}));
    // The window is back as soon as stop returns, before releaseDisplay is called. The release
    // then drops the configuration, and without one a new stream is refused.
    probe.session->stop(true);
    EXPECT_EQ(probe.windows.readWindow(11)->frame, editorWindow().frame);
    runSync(probe.session->releaseDisplay());
    EXPECT_TRUE(probe.media.log->contains(QStringLiteral("monitor closed")));
    EXPECT_EQ(probe.session->configuration(), std::nullopt);
    EXPECT_THROW(runSync(probe.session->startStream(std::nullopt, false, false)), TolmError);
}

// The task is taken by value, so this coroutine owns it, while `ended` has to outlive the wait. If
// the release throws, the flag stays false and the exception goes on to the caller.
QCoro::Task<> noteReleaseEnd(QCoro::Task<> release, bool* ended) {
    co_await release;
    *ended = true;
}

// The session's end closes the display at once and lets the windows settle afterwards, with
// the event loop running: a session let go of meanwhile is not touched again.
TEST(RemoteSession, ASessionLetGoOfWhileItsWindowsSettleIsNotTouchedAgain) {
    SessionProbe probe;
    probe.startWindow();
    probe.session->stop(true);
    bool ended = false;
    // Launched and not run to its end, since the test has to act while the release is waiting. The
    // display is already closed when the call returns.
    launch(noteReleaseEnd(probe.session->releaseDisplay(), &ended),
           [](std::exception_ptr) { ADD_FAILURE(); });
    EXPECT_TRUE(probe.media.log->contains(QStringLiteral("monitor closed"))) << "before the first wait";
    EXPECT_EQ(probe.session->configuration(), std::nullopt);
    ASSERT_FALSE(ended) << "the windows were not given time to settle";
    // The release is in its first wait here. That one may run out after the session has gone, but
    // a further one would raise the count, so an equal count shows that the hold broke off.
    const auto waitsBefore = probe.time.waits().size();
    probe.session.reset();
    ASSERT_TRUE(::brimvale::testing::waitUntil([&] { return ended && probe.time.waitsUnderWay() == 0; }));
    EXPECT_EQ(probe.time.waits().size(), waitsBefore) << "the hold went on without its session";
    EXPECT_EQ(probe.windows.readWindow(11)->frame, editorWindow().frame);
}

// At the application's quit the display is released and the windows held before the call returns.
TEST(RemoteSession, ReleasingAtQuitHoldsTheWindowsBeforeItReturns) {
    SessionProbe probe;
    probe.startWindow();
    probe.session->stop(true);
    const auto waitsBefore = probe.time.waits().size();
    // The clock has to move on by at least 500 ms while the number of waits stays the same: the
    // hold blocks the caller and does not need an event loop, which may no longer run at quit.
    const auto before = probe.time.clock().now();
    probe.session->releaseDisplayNow();
    EXPECT_TRUE(probe.media.log->contains(QStringLiteral("monitor closed")));
    EXPECT_GE(probe.time.clock().now() - before, std::chrono::milliseconds(500)) << "held for half a second";
    EXPECT_EQ(probe.time.waits().size(), waitsBefore) << "nothing waited on the event loop";
}

TEST(RemoteSession, PreparationRefusesWhatItCannotShow) {
    struct Case {
        SessionConfiguration configuration;
        QString sentence;
    };
    SessionConfiguration missingDisplay;
    missingDisplay.selection = CaptureSelection::display;
    missingDisplay.displayID = QStringLiteral("77");
    SessionConfiguration closedWindow;
    closedWindow.selection = CaptureSelection::window;
    closedWindow.windowID = 99;
    // Window 11 exists, so this case is refused for the application it belongs to, unlike the one
    // before, whose window 99 is not in the list.
    SessionConfiguration panels;
    panels.selection = CaptureSelection::appPanels;
    panels.windowID = 11;
    panels.size = DesktopSize{2400, 1280};
    const Case cases[] = {
        {missingDisplay, "The display was disconnected. Refresh and select it again."},
        {closedWindow, "This window has closed. Select another window."},
        {panels, "App Windows is only supported for ChatGPT."},
    };
    for (const auto& c : cases) {
        SessionProbe probe;
        try {
            runSync(probe.session->prepare(c.configuration));
            ADD_FAILURE() << c.sentence.toStdString();
        } catch (const TolmError& error) {
            EXPECT_EQ(error.message(), c.sentence);
        }
        // A refused preparation leaves no configuration behind, so the next step fails with its
        // own sentence and makes no display.
        EXPECT_EQ(probe.session->configuration(), std::nullopt);
        try {
            runSync(probe.session->prepareDisplay(QStringLiteral("Phone")));
            ADD_FAILURE() << "a display for nothing";
        } catch (const TolmError& error) {
            EXPECT_EQ(error.message(), QStringLiteral("Select remote content first."));
        }
    }
    SessionProbe display;
    SessionConfiguration first;
    first.selection = CaptureSelection::display;
    runSync(display.session->prepare(first));
    EXPECT_EQ(display.session->sourceName(), QStringLiteral("Built-in"));
}

TEST(RemoteSession, TheWholeAppToggleLeavesDisplaysAlone) {
    SessionProbe window;
    window.startWindow();
    // A window session has a whole desktop to switch to; a display session keeps its selection.
    // Preparing is enough for the second, as the toggle needs no stream.
    window.session->toggleWholeAppView();
    EXPECT_EQ(window.session->configuration()->selection, CaptureSelection::desktop);
    SessionProbe display;
    SessionConfiguration configuration;
    configuration.selection = CaptureSelection::display;
    runSync(display.session->prepare(configuration));
    display.session->toggleWholeAppView();
    EXPECT_EQ(display.session->configuration()->selection, CaptureSelection::display);
}

}  // namespace
}  // namespace brimvale
