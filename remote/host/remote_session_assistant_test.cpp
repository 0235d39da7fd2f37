// The host session's assistant-app features over a scripted accessibility tree: which field,
// window and app they work on, and that their replies reach only the stream they belong to.
#include "remote/host/remote_session.h"

#include "core/run_sync.h"
#include "platform/accessibility/fake_accessibility.h"
#include "platform/input/fake_input_injector.h"
#include "platform/pasteboard/fake_pasteboard.h"
#include "platform/windows/fake_window_list.h"
#include "remote/host/fake_host_clock.h"
#include "remote/host/fake_media_services.h"
#include "testing/support/wait_until.h"

#include <QUuid>

#include <gtest/gtest.h>

namespace brimvale {
namespace {

// The listed window and the accessibility nodes carry this process id, which ties them together as
// one app. The session's own process id is set to 1, so the app is not the host itself.
constexpr std::int64_t kAssistantProcess = 700;

// Each call gives a fresh upper-case UUID without braces. The form matters: a "begin" whose id is
// no UUID gets no reply at all, as a case below shows.
QString newID() {
    return QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
}

// Window id 21 is the one that `start` selects and the list test reads back. The class name is the
// part the tests vary, since it decides whether the session takes the app for an assistant.
DesktopWindow assistantWindow(const QString& className) {
    DesktopWindow window;
    window.id = 21;
    window.pid = kAssistantProcess;
    window.className = className;
    window.title = QStringLiteral("Assistant");
    window.frame = QRect(100, 100, 800, 600);
    return window;
}

// A session over fakes, with one app in the accessibility tree: a window holding a text field
// and a dictation button.
struct AssistantProbe {
    // The fakes are declared before `session` because it holds raw pointers to them. Members are
    // destroyed in reverse order, so the session goes first and its teardown can still reach them.
    FakeDesktopAccess access;
    FakeMediaServices media;
    FakeWindowList windows;
    FakeInputInjector injector;
    FakeHostClock time;
    FakeAccessibility ax;
    FakePasteboard pasteboard;
    // What the session sends, in order. The send callback captures `this`, so a copied or moved
    // probe would leave the session writing to the old object.
    std::vector<TolmMessage> sent;
    std::unique_ptr<RemoteSession> session;
    // Node indexes in the fake tree, -1 until the constructor adds the nodes. `ax.element` turns
    // an index into the element reference that attributes hold.
    int app = -1;
    int window = -1;
    int field = -1;

    explicit AssistantProbe(bool withAccessibility = true, const QString& className = QStringLiteral("ChatGPT"),
                            bool supportsAppActions = true) {
        windows.state.windows = {assistantWindow(className)};
        // A parent of -1 makes this node a root. The application has no frame of its own.
        app = ax.add(-1, QStringLiteral("AXApplication"), std::nullopt, kAssistantProcess);
        // The frame starts at x = 1280 and has the 1280 by 800 size that `start` configures, so
        // the field at (1400, 600) lies in the streamed area of a desktop session. Moving the
        // field to (10, 10) puts it outside.
        window = ax.add(app, QStringLiteral("AXWindow"), QRectF(1280, 0, 1280, 800), kAssistantProcess);
        field = ax.add(window, QStringLiteral("AXTextArea"), QRectF(1400, 600, 600, 60), kAssistantProcess);
        ax.set(field, QStringLiteral("AXValue"), QStringLiteral("Draft for the assistant"));
        // Stated outright because a field without this attribute counts as unavailable: the
        // session does not assume that it shows.
        ax.set(field, QStringLiteral("AXHidden"), false);
        ax.set(field, QStringLiteral("AXWindow"), ax.element(window));
        // The value is marked settable for the sake of the "replace" requests, which write to it.
        ax.node(field).settable = {QStringLiteral("AXValue")};
        // Focus is recorded in two places, on the app as an element and system-wide as a node
        // index. Both name the same field, so the tests start from one consistent focus.
        ax.set(app, QStringLiteral("AXFocusedUIElement"), ax.element(field));
        ax.set(app, QStringLiteral("AXFocusedWindow"), ax.element(window));
        ax.set(app, QStringLiteral("AXFrontmost"), true);
        ax.systemFocus = field;
        // Added directly after the field, so its index is `field + 1`. The list test relies on
        // that when it moves the button; a node added in between would shift it.
        const int dictate = ax.add(window, QStringLiteral("AXButton"), QRectF(2000, 610, 40, 40), kAssistantProcess);
        ax.set(dictate, QStringLiteral("AXTitle"), QStringLiteral("Dictate"));
        ax.set(dictate, QStringLiteral("AXEnabled"), true);
        ax.node(dictate).actions = {QStringLiteral("AXPress")};
        RemoteSession::Dependencies d{.send = [this](const TolmMessage& m) { sent.push_back(m); },
                                      .desktopAccess = &access,
                                      .media = &media,
                                      .windows = &windows,
                                      .injector = &injector,
                                      .clock = time.clock(),
                                      .ownProcessID = 1,
                                      .doubleClickInterval = [] { return std::chrono::milliseconds(500); }};
        // When this is skipped, both pointers keep their defaults, which is how the tests get a
        // desktop without accessibility.
        if (withAccessibility) {
            d.accessibility = &ax;
            d.pasteboard = &pasteboard;
        }
        // "w1" is the workspace id that replies are expected to carry. The last argument turns
        // screenshot paste on, so the screenshot test depends on the app and the selection alone.
        session = std::make_unique<RemoteSession>(std::move(d), QStringLiteral("w1"), supportsAppActions, true);
    }

    void start(CaptureSelection selection) {
        SessionConfiguration configuration;
        configuration.selection = selection;
        // A desktop selection names no window. The others point at window 21 from
        // `assistantWindow`.
        if (selection != CaptureSelection::desktop) {
            configuration.windowID = 21;
        }
        configuration.size = DesktopSize{1280, 800};
        runSync(session->start(configuration, QStringLiteral("Phone"), true));
        // Activation gives the stream its generation, 5, which the tests look for in
        // `streamGeneration`. It comes after the start has finished, because `runSync` waits for
        // the task.
        session->activate(5, false);
    }

    // A "begin" needs just the op and an id. A "replace" repeats that id and adds the token from
    // the snapshot and the new text.
    static TolmMessage focusedText(const QString& op, const QString& id, std::optional<QString> token = {},
                                   std::optional<QString> text = {}) {
        TolmMessage message(QStringLiteral("focusedText"));
        message.focusedText = FocusedTextWire{op, id, std::move(token), {}, std::move(text)};
        return message;
    }

    // Makes a new request id on each call, so two messages built here do not belong to the same
    // request. A "list" leaves revision and action id empty; an "invoke" fills both.
    static TolmMessage appActions(const QString& op, std::optional<QString> revision = {},
                                  std::optional<QString> actionID = {}) {
        TolmMessage message(QStringLiteral("appActions"));
        AppActionsWire wire;
        wire.op = op;
        wire.id = newID();
        wire.revision = std::move(revision);
        wire.actionID = std::move(actionID);
        message.appActions = wire;
        return message;
    }

    // Returns copies of what has been sent so far. Later messages do not show up in an earlier
    // result, so the tests call it again after each step.
    std::vector<TolmMessage> sentOf(const QString& type) const {
        std::vector<TolmMessage> found;
        for (const auto& message : sent) {
            if (message.type == type) {
                found.push_back(message);
            }
        }
        return found;
    }

    // Reads the tree directly and not through the session, so it shows what was really written. A
    // value that is missing or not a string reads as empty.
    QString fieldText() { return accessibleAs<QString>(ax.attribute(ax.element(field), QStringLiteral("AXValue"))).value_or(QString()); }
};

// Follows one edit from start to end: "begin" yields a snapshot with a token, and "replace" with
// the same id and token yields a result and changes the field.
TEST(RemoteSessionAssistant, ReadsAndReplacesTheFocusedFieldAndTagsItsRepliesWithTheStream) {
    AssistantProbe probe;
    probe.start(CaptureSelection::desktop);
    const QString id = newID();
    probe.session->handleMessage(AssistantProbe::focusedText(QStringLiteral("begin"), id));
    auto replies = probe.sentOf(QStringLiteral("focusedText"));
    // An assertion that ends the test, since the next line indexes the first reply.
    ASSERT_EQ(replies.size(), 1u);
    // Copied out because `replies` is assigned again below while the token is still needed.
    const FocusedTextWire snapshot = *replies[0].focusedText;
    EXPECT_EQ(snapshot.op, QStringLiteral("snapshot"));
    EXPECT_EQ(snapshot.status, QStringLiteral("ready"));
    EXPECT_EQ(snapshot.text, QStringLiteral("Draft for the assistant"));
    EXPECT_EQ(replies[0].workspaceID, QStringLiteral("w1"));
    EXPECT_EQ(replies[0].streamGeneration, 5u);

    // Emptied so that a "noteInput" found afterwards must come from the replace and not from the
    // start or the "begin".
    probe.media.log->clear();
    probe.session->handleMessage(
        AssistantProbe::focusedText(QStringLiteral("replace"), id, snapshot.token, QStringLiteral("Rewritten")));
    replies = probe.sentOf(QStringLiteral("focusedText"));
    ASSERT_EQ(replies.size(), 2u);
    EXPECT_EQ(replies[1].focusedText->op, QStringLiteral("result"));
    EXPECT_EQ(replies[1].focusedText->status, QStringLiteral("ok"));
    EXPECT_EQ(probe.fieldText(), QStringLiteral("Rewritten"));
    EXPECT_TRUE(probe.media.log->contains(QStringLiteral("noteInput"))) << "the changed text is captured promptly";
}

// Each case gets a valid token first, then disturbs the session, then sends the "replace". Two
// outcomes are told apart: a "stale" reply when the stream runs but the edit no longer holds, and
// silence while the stream is paused or the desktop locked.
TEST(RemoteSessionAssistant, FocusedTextRequestsThatMustNotWrite) {
    struct Case {
        const char* why;
        // Runs between the "begin" and the "replace".
        std::function<void(AssistantProbe&)> between;
        std::optional<QString> status;  // of the "replace"'s reply; none: no reply at all
    };
    const Case cases[] = {
        {"the stream was paused and resumed: the edit was forgotten",
         [](AssistantProbe& p) {
             p.session->suspend();
             // Clears the pause again on the streamer itself. Without this line the case would
             // equal the paused one below and get no reply.
             p.media.lastStreamer->state.videoPaused = false;
         },
         QStringLiteral("stale")},
        {"the field changed meanwhile",
         [](AssistantProbe& p) { p.ax.set(p.field, QStringLiteral("AXValue"), QStringLiteral("Typed on the host")); },
         QStringLiteral("stale")},
        {"the stream is paused", [](AssistantProbe& p) { p.session->suspend(); }, std::nullopt},
        {"the desktop is locked", [](AssistantProbe& p) { p.access.block(); }, std::nullopt},
    };
    for (const auto& c : cases) {
        AssistantProbe probe;
        probe.start(CaptureSelection::desktop);
        const QString id = newID();
        probe.session->handleMessage(AssistantProbe::focusedText(QStringLiteral("begin"), id));
        ASSERT_EQ(probe.sentOf(QStringLiteral("focusedText")).size(), 1u) << c.why;
        const auto token = probe.sentOf(QStringLiteral("focusedText"))[0].focusedText->token;
        c.between(probe);
        // Taken after the disturbance, because one case changes the text itself: there the field
        // must still read "Typed on the host" after the refused replace, not the first draft.
        const QString before = probe.fieldText();
        probe.session->handleMessage(
            AssistantProbe::focusedText(QStringLiteral("replace"), id, token, QStringLiteral("Rewritten")));
        const auto replies = probe.sentOf(QStringLiteral("focusedText"));
        // A silent case still has one message in the list, the snapshot from "begin", so the
        // expected count is 1 and not 0.
        if (c.status) {
            ASSERT_EQ(replies.size(), 2u) << c.why;
            EXPECT_EQ(replies[1].focusedText->status, c.status) << c.why;
        } else {
            EXPECT_EQ(replies.size(), 1u) << c.why;
        }
        EXPECT_EQ(probe.fieldText(), before) << c.why;
    }
}

TEST(RemoteSessionAssistant, FieldsThatAreNeverRead) {
    struct Case {
        const char* why;
        std::function<void(AssistantProbe&)> arrange;
        bool withAccessibility = true;
        std::optional<QString> status;  // none: no reply
        // The initializer runs for each case that gives no id, so those cases get a valid UUID of
        // their own. The last case replaces it with a string that is no UUID.
        QString id = newID();
    };
    const Case cases[] = {
        {"a password field",
         [](AssistantProbe& p) { p.ax.set(p.field, QStringLiteral("AXSubrole"), QStringLiteral("AXSecureTextField")); },
         true, QStringLiteral("unavailable")},
        {"a field that does not tell whether it shows",
         [](AssistantProbe& p) { p.ax.remove(p.field, QStringLiteral("AXHidden")); }, true, QStringLiteral("unavailable")},
        {"a field outside the streamed area",
         [](AssistantProbe& p) { p.ax.node(p.field).frame = QRectF(10, 10, 100, 20); }, true,
         QStringLiteral("unavailable")},
        {"no accessibility on this desktop", [](AssistantProbe&) {}, false, QStringLiteral("unavailable")},
        {"an id that is no UUID", [](AssistantProbe&) {}, true, std::nullopt, QStringLiteral("not-a-uuid")},
    };
    for (const auto& c : cases) {
        AssistantProbe probe(c.withAccessibility);
        probe.start(CaptureSelection::desktop);
        // Applied once the stream is running, so the field is judged as it stands when "begin"
        // arrives and not as it stood at the start.
        c.arrange(probe);
        probe.session->handleMessage(AssistantProbe::focusedText(QStringLiteral("begin"), c.id));
        const auto replies = probe.sentOf(QStringLiteral("focusedText"));
        if (!c.status) {
            EXPECT_TRUE(replies.empty()) << c.why;
            continue;
        }
        ASSERT_EQ(replies.size(), 1u) << c.why;
        EXPECT_EQ(replies[0].focusedText->status, c.status) << c.why;
        // The status alone is not enough: a refusal must not carry the field's text along, least
        // of all a password.
        EXPECT_FALSE(replies[0].focusedText->text.has_value()) << c.why;
    }
}

// Varies one condition at a time around the first case, which has an assistant's window, a window
// selection and a controller that supports app actions.
TEST(RemoteSessionAssistant, ListsTheButtonsOfAStreamedAssistantWindowOnly) {
    struct Case {
        const char* why;
        QString className;
        CaptureSelection selection;
        bool supportsAppActions;
        // Zero and none differ: 0 is a reply with an empty list, while none means the request is
        // not answered.
        std::optional<std::size_t> actions;  // none: no reply
    };
    const Case cases[] = {
        {"an assistant's window", QStringLiteral("ChatGPT"), CaptureSelection::window, true, 1},
        {"another app's window", QStringLiteral("Editor"), CaptureSelection::window, true, 0},
        {"the whole desktop", QStringLiteral("ChatGPT"), CaptureSelection::desktop, true, 0},
        {"a controller without app actions", QStringLiteral("ChatGPT"), CaptureSelection::window, false, std::nullopt},
    };
    for (const auto& c : cases) {
        AssistantProbe probe(true, c.className, c.supportsAppActions);
        probe.start(c.selection);
        // Starting the session may move the window, so its frame is read back and the accessible
        // nodes are laid out from it. The start of a desktop session leaves this branch harmless,
        // as no buttons are expected there.
        if (const auto placed = probe.windows.readWindow(21)) {
            // The accessible window is where the window manager put the X window.
            probe.ax.node(probe.window).frame = QRectF(placed->frame);
            // Offsets keep field and button inside the window. For a frame of 800 by 600 at (100,
            // 100), `right()` is 899 and `bottom()` 699, since QRect counts the last pixel: the
            // button then spans x 839 to 879 and y 619 to 659.
            probe.ax.node(probe.field).frame = QRectF(placed->frame.x() + 20, placed->frame.bottom() - 80, 400, 60);
            probe.ax.node(probe.field + 1).frame = QRectF(placed->frame.right() - 60, placed->frame.bottom() - 80, 40, 40);
        }
        probe.session->handleMessage(AssistantProbe::appActions(QStringLiteral("list")));
        if (!c.actions) {
            // Gives queued work a turn, so that an unwanted reply would have had a chance to
            // appear before the list is found empty.
            QCoreApplication::processEvents();
            EXPECT_TRUE(probe.sentOf(QStringLiteral("appActions")).empty()) << c.why;
            continue;
        }
        // The listing may finish after `handleMessage` has returned, so the reply is awaited here,
        // unlike the focused-text replies, which are there at once.
        ASSERT_TRUE(testing::waitUntil([&] { return !probe.sentOf(QStringLiteral("appActions")).empty(); })) << c.why;
        const TolmMessage reply = probe.sentOf(QStringLiteral("appActions"))[0];
        EXPECT_EQ(reply.workspaceID, QStringLiteral("w1")) << c.why;
        EXPECT_EQ(reply.streamGeneration, 5u) << c.why;
        ASSERT_TRUE(reply.appActions->actions.has_value()) << c.why;
        EXPECT_EQ(reply.appActions->actions->size(), *c.actions) << c.why;
        // The single action must be the Dictate button, recognised as the operation and not merely
        // counted.
        if (*c.actions == 1) {
            EXPECT_EQ(reply.appActions->actions->front().operation, RemoteAppAction::Operation::startDictation);
        }
    }
}

// The revision is a fresh id that no listing has handed out, so the request must be answered as
// "stale" without touching the window.
TEST(RemoteSessionAssistant, AnInvokeOfAnUnknownRevisionPressesNothing) {
    AssistantProbe probe;
    probe.start(CaptureSelection::window);
    int presses = 0;
    probe.ax.onChange = [&presses](int, const QString& name, const AccessibleValue*) {
        // Counts presses alone; other changes to the tree pass through this hook uncounted.
        presses += name == QLatin1String("AXPress") ? 1 : 0;
        return AccessibilityStatus::success;
    };
    probe.session->handleMessage(AssistantProbe::appActions(QStringLiteral("invoke"), newID(), QStringLiteral("startDictation")));
    // The press count is checked after the reply has come, when the request has been decided.
    // Checked earlier, a late press could be missed.
    ASSERT_TRUE(testing::waitUntil([&] { return !probe.sentOf(QStringLiteral("appActions")).empty(); }));
    EXPECT_EQ(probe.sentOf(QStringLiteral("appActions"))[0].appActions->status, QStringLiteral("stale"));
    EXPECT_EQ(presses, 0);
}

TEST(RemoteSessionAssistant, ScreenshotsReachOnlyAnOpenAIAppStreamedAsAnApp) {
    struct Case {
        const char* why;
        QString className;
        CaptureSelection selection;
        bool answered;
    };
    const Case cases[] = {
        {"an OpenAI app: a commit before its bytes fails there", QStringLiteral("ChatGPT"), CaptureSelection::window, true},
        {"the whole desktop", QStringLiteral("ChatGPT"), CaptureSelection::desktop, false},
        {"an app that is no OpenAI app", QStringLiteral("Claude"), CaptureSelection::window, false},
    };
    for (const auto& c : cases) {
        AssistantProbe probe(true, c.className);
        probe.start(c.selection);
        // The count before the request is compared at the end, which shows that no case puts
        // anything on the clipboard, not even the one that is answered.
        const std::int64_t clipboard = probe.pasteboard.changeCount();
        TolmMessage message(QStringLiteral("screenshot"));
        message.screenshot = ScreenshotWire{QStringLiteral("begin"), newID(), 100, {}, {}, {}, {}, {}};
        probe.session->handleMessage(message);
        // The commit takes the id of the "begin". The right side is built in full before the
        // assignment, so the old wire can still be read for it.
        message.screenshot = ScreenshotWire{QStringLiteral("commit"), message.screenshot->id, {}, {}, {},
                                            QString(64, QLatin1Char('0')), {}, {}};
        probe.session->handleMessage(message);
        QCoreApplication::processEvents();
        const auto replies = probe.sentOf(QStringLiteral("screenshot"));
        if (c.answered) {
            // Two messages went out and one reply is expected: a "begin" that is accepted says
            // nothing by itself.
            ASSERT_EQ(replies.size(), 1u) << c.why;
            EXPECT_EQ(replies[0].screenshot->status, QStringLiteral("failed")) << c.why;
            EXPECT_EQ(replies[0].streamGeneration, 5u) << c.why;
        } else {
            EXPECT_TRUE(replies.empty()) << c.why;
        }
        EXPECT_EQ(probe.pasteboard.changeCount(), clipboard) << c.why;
    }
}

}  // namespace
}  // namespace brimvale
