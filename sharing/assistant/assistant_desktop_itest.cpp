// The assistant-app integration against a real program over AT-SPI: a desktop of its own (Xvfb,
// icewm, a private session bus with the accessibility bus), the program that plays an assistant
// app, and a controller and a host in this process talking over a TLS link on loopback.
#include "link/connection/tolm_connection.h"
#include "platform/accessibility/accessibility.h"
#include "platform/dispatch/main_thread.h"
#include "platform/input/input_injector.h"
#include "platform/net/psk_network.h"
#include "platform/notifications/freedesktop_notifications.h"
#include "platform/pasteboard/pasteboard.h"
#include "sharing/assistant/accessibility_text_target.h"
#include "sharing/assistant/app_action_scanner.h"
#include "sharing/assistant/app_actions_client.h"
#include "sharing/assistant/app_actions_host.h"
#include "sharing/assistant/approval_notifier.h"
#include "sharing/assistant/chatgpt_panels.h"
#include "sharing/assistant/input_divider_drag.h"
#include "sharing/assistant/focused_text_client.h"
#include "sharing/assistant/focused_text_editor.h"
#include "sharing/assistant/local_approval_notifications.h"
#include "sharing/assistant/screenshot_composer_scanner.h"
#include "sharing/assistant/screenshot_paste_action.h"
#include "sharing/assistant/screenshot_paste_client.h"
#include "sharing/assistant/screenshot_paste_host.h"
#include "sharing/assistant/views/app_action_buttons.h"
#include "core/launch.h"
#include "core/user_defaults.h"
#include "testing/support/line_reading_process.h"
#include "testing/support/temporary_home.h"
#include "testing/support/wait_until.h"

#include <QBuffer>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusReply>
#include <QFile>
#include <QHash>
#include <QUuid>
#include <QImage>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <mutex>

namespace brimvale {
namespace {

using namespace std::chrono_literals;
using testing::waitUntil;
using Operation = RemoteAppAction::Operation;

// Both ends build their connection parameters from this one value, so the connecting side matches
// the listening side.
const QString kCode = QStringLiteral("731904");

// Both ends of one local link; each end's messages arrive on the main thread.
class LinkPair {
public:
    using Receiver = std::function<void(const TolmMessage&)>;

    // Port 0 lets the system pick a free port, so the listener has to exist before the controller
    // end can ask it for the number. The host end is made later, in the accept callback: host_ may
    // still be null when the constructor returns, and waitReady() has to succeed before
    // toController() is used.
    LinkPair(Receiver toHost, Receiver toController) {
        listener_ = PskNetwork::system().listen(
            QHostAddress::LocalHost, 0, TolmConnection::makeParameters(kCode), [this, toHost](PskConnectionPtr accepted) {
                auto link = TolmConnection::make(std::move(accepted));
                // The handlers are set before start(), so a ready or packet event cannot arrive
                // ahead of them. The controller end below follows the same order.
                attach(*link, toHost);
                link->start();
                std::scoped_lock lock(mutex_);
                host_ = link;
            });
        controller_ = TolmConnection::make(PskNetwork::system().connect(
            QStringLiteral("127.0.0.1"), listener_->port(), TolmConnection::makeParameters(kCode)));
        attach(*controller_, toController);
        controller_->start();
    }
    ~LinkPair() {
        if (controller_) {
            controller_->cancel();
        }
        if (auto host = hostLink()) {
            host->cancel();
        }
    }

    bool waitReady() {
        // Two means one ready report from either end. The count is raised through runOnMain, on
        // the thread that waits here, so it needs no lock. The result is false if 30 seconds pass
        // first.
        return waitUntil([this] { return ready_ >= 2; }, 30s);
    }
    void toHost(const TolmMessage& message) { controller_->sendControl(message.encoded()); }
    void toController(const TolmMessage& message) { hostLink()->sendControl(message.encoded()); }

private:
    // Returns a copy of the pointer taken under the lock, because the accept callback may set
    // host_ on another thread. The caller then uses its copy with the mutex already released, and
    // the link stays alive meanwhile.
    std::shared_ptr<TolmConnection> hostLink() {
        std::scoped_lock lock(mutex_);
        return host_;
    }
    void attach(TolmConnection& link, Receiver receiver) {
        link.onReady = [this] { runOnMain([this] { ++ready_; }); };
        link.onPacket = [receiver](const TolmPacket& packet) {
            if (packet.kind != PacketKind::control) {
                return;
            }
            // The packet is passed by reference and may be gone when the main thread gets to the
            // lambda, so the payload is copied out and decoded there. Packets of other kinds than
            // control are dropped above.
            const QByteArray payload = packet.payload;
            runOnMain([receiver, payload] { receiver(TolmMessage::decoded(payload)); });
        };
        // A closed link is not reported. The destructor cancels both ends, and a link lost earlier
        // shows as a wait that runs out.
        link.onClose = [](const std::optional<QString>&) {};
    }

    std::mutex mutex_;
    std::unique_ptr<PskListener> listener_;
    std::shared_ptr<TolmConnection> host_;
    std::shared_ptr<TolmConnection> controller_;
    int ready_ = 0;
};

QByteArray pngOf(QSize size) {
    QImage image(size, QImage::Format_ARGB32);
    image.fill(Qt::darkCyan);
    QByteArray png;
    QBuffer buffer(&png);
    // The buffer writes straight into png, so the encoded bytes are there once save() returns. The
    // size matters to the paste test, which expects the program to report the same width and
    // height.
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "png");
    return png;
}

QString runTool(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    // waitUntil keeps the main thread's work going while the tool runs. That matters for xclip,
    // which may have to ask this very process for the clipboard text. The exit code is not looked
    // at: a tool that cannot start gives an empty string. Trimming drops the final newline, so the
    // output "1\n" compares equal to "1".
    waitUntil([&] { return process.state() == QProcess::NotRunning; }, 10s);
    return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
}

// Plays host and controller in one process. A test drives a client object, whose messages cross
// the link to hostReceives(); the host-side models act on the program's window through the
// accessibility tree and their answers come back through controllerReceives(). SetUp() goes from
// program to tree to frontmost window to link, since each stage needs the one before it.
class AssistantDesktop : public ::testing::Test {
protected:
    void SetUp() override {
        app_ = std::make_unique<testing::LineReadingProcess>(QStringLiteral(BRIMVALE_ASSISTANT_STANDIN), QStringList());
        const QByteArray ready = app_->waitForLine("READY");
        ASSERT_FALSE(ready.isEmpty()) << "the assistant program did not start";
        // The program's first line carries its process id after the word: in "READY 4711", mid(6)
        // drops "READY " and leaves 4711.
        pid_ = ready.mid(6).trimmed().toLongLong();
        accessibility_ = makeAccessibility();
        ASSERT_TRUE(accessibility_->isTrusted()) << "no accessibility bus";
        input_ = makeInputInjector();
        helpers_ = std::make_unique<AccessibilityHelpers>(*accessibility_, input_.get());
        // The program can announce itself before its window shows up in the accessibility tree, so
        // the window is polled for and then read once more to be kept.
        ASSERT_TRUE(waitUntil([&] { return windowElement().has_value(); }, 20s)) << "the program shows no tree";
        window_ = *windowElement();
        const auto frame = helpers_->elementFrame(window_);
        ASSERT_TRUE(frame.has_value());
        // A snapshot of the window's frame, passed later to the scans, the focus lookup, the paste
        // and the column layout. Tests rely on the window keeping its place and size from here on.
        bounds_ = *frame;
        // The program's window comes forward as a user would bring it.
        helpers_->raiseApplicationWindow(pid_, window_);
        ASSERT_TRUE(waitUntil([&] { return helpers_->isApplicationFrontmost(pid_); }, 10s));

        // The handlers reach scanner_, pasteHost_ and actionsClient_, which are created a few
        // lines further down. This order works because the test bodies start their exchanges after
        // SetUp() has finished.
        link_ = std::make_unique<LinkPair>([this](const TolmMessage& m) { hostReceives(m); },
                                           [this](const TolmMessage& m) { controllerReceives(m); });
        ASSERT_TRUE(link_->waitReady()) << "the local link did not come up";
        scanner_ = std::make_unique<AppActionScanner>(*helpers_);
        composerScanner_ = std::make_unique<ScreenshotComposerScanner>(*helpers_);
        actionsClient_ = std::make_unique<AppActionsClient>(systemUptime);
        pasteHost_ = std::make_unique<ScreenshotPasteHost>(systemUptime);
    }

    void TearDown() override {
        // Work in flight touches the fixture when it resumes: it ends first.
        if (actionsClient_) {
            // The pointers are checked because GoogleTest runs TearDown() even after a fatal
            // failure in SetUp(), when the later ones are still null.
            actionsClient_->stop(false);
        }
        textClient_.close();
        // Button scans and pastes raise inFlight_ while they run, and they use the fixture's
        // members after each suspension. The wait lets them finish before those members are
        // destroyed.
        waitUntil([&] { return inFlight_ == 0; }, 30s);
        if (pasteHost_) {
            pasteHost_->reset();
        }
    }

    std::optional<AccessibleElement> windowElement() {
        const AccessibleElement application = accessibility_->applicationElement(pid_);
        const auto children = accessibleAs<std::vector<AccessibleElement>>(
            accessibility_->attribute(application, QStringLiteral("AXChildren")));
        // An application without children gives no value instead of an error, which lets SetUp()
        // poll until the first window appears. That first child is taken as the program's window.
        if (!children || children->empty()) {
            return std::nullopt;
        }
        return children->front();
    }

    std::optional<AccessibleElement> findNamed(const AccessibleElement& from, const QString& name) {
        // A depth-first search with its own stack, starting with the given element itself. The
        // last child is popped first, so among siblings with the same title the later one is
        // found.
        std::vector<AccessibleElement> stack{from};
        while (!stack.empty()) {
            const AccessibleElement element = stack.back();
            stack.pop_back();
            // An element without a title gives an empty optional, which equals no name, not even
            // an empty one.
            if (accessibleAs<QString>(accessibility_->attribute(element, QStringLiteral("AXTitle"))) == name) {
                return element;
            }
            const auto children = accessibleAs<std::vector<AccessibleElement>>(
                accessibility_->attribute(element, QStringLiteral("AXChildren")));
            if (children) {
                stack.insert(stack.end(), children->begin(), children->end());
            }
        }
        return std::nullopt;
    }

    void focus(const QString& name) {
        const auto element = findNamed(window_, name);
        ASSERT_TRUE(element.has_value()) << name.toStdString();
        accessibility_->setAttribute(*element, QStringLiteral("AXFocused"), true);
        // The focus changes in another process, so the request returning does not prove it took
        // effect. The wait asks the element itself; a missing attribute counts as not focused.
        ASSERT_TRUE(waitUntil([&] {
            return accessibleAs<bool>(accessibility_->attribute(*element, QStringLiteral("AXFocused"))) == true;
        }));
    }

    // The host session's part: it routes the controller's messages to the host-side models.
    QCoro::Task<AppActionsHost::Targets> scanTargets(AppActionsWire request) {
        const QString bundleID = QStringLiteral("com.openai.chat");
        // A request that leaves the flag out is treated as one that does not want approval
        // buttons.
        const bool approvals = request.includeApprovals.value_or(false);
        const auto candidates = co_await scanner_->targets(window_, pid_, bundleID, bounds_, false, approvals);
        AppActionsHost::Targets targets;
        for (const auto& c : candidates) {
            // Each candidate the scanner found becomes a target that carries its element, window
            // and approval context. actionsHost_ gets the targets in the scanner's order.
            targets.push_back(std::make_shared<AccessibleActionTarget>(*helpers_, c.action, c.element, c.window, c.bounds,
                                                                       pid_, AppVoiceActionMatcher::Application::chatGPT,
                                                                       c.approvalContext));
        }
        co_return targets;
    }
    // The request is taken by value because the caller's message may be gone once this coroutine
    // suspends. The two functions are named locals for the same reason: they live in the
    // coroutine's frame until handle() completes. Without a reply, nothing is sent to the
    // controller.
    QCoro::Task<> answerAppActions(AppActionsWire request) {
        ++inFlight_;
        AppActionsHost::TargetsFunction targets = [this](const AppActionsWire& r) { return scanTargets(r); };
        AppActionsHost::AvailabilityFunction available = [](const RemoteAppAction&) { return true; };
        const auto reply = co_await actionsHost_.handle(std::move(request), targets, available);
        if (reply) {
            TolmMessage message(QStringLiteral("appActions"));
            message.appActions = *reply;
            link_->toController(message);
        }
        --inFlight_;
    }
    QCoro::Task<> pasteInto(QByteArray png) {
        ++inFlight_;
        // The destructor lowers the count on a normal end and also when paste() throws, so
        // TearDown() does not wait for a paste that has already failed.
        struct Done {
            int& count;
            ~Done() { --count; }
        } done{inFlight_};
        ScreenshotPasteAction action{*composerScanner_, *helpers_, *pasteboard_, window_, pid_, bounds_, false,
                                     [] { return true; }, [] {}};
        co_await action.paste(std::move(png));
    }
    // Hands the outcome back through the references, as either the panes or an error text, so that
    // the test can wait for whichever comes first. The referenced variables have to outlive the
    // coroutine. stillWanted and frame are locals so that they last while preparePanes() is
    // suspended.
    QCoro::Task<> prepareColumns(ChatGPTPanels& panels, std::optional<ChatGPTPanels::Panes>& panes, QString& failure) {
        try {
            std::function<void()> stillWanted = [] {};
            const QRectF frame = bounds_;
            panes = co_await panels.preparePanes(stillWanted, frame);
        } catch (const Error& error) {
            failure = error.message();
        }
    }
    // The parts are tested one by one, not as alternatives, so a message carrying several gets
    // each of them handled. Answers go out as messages of their own kind.
    void hostReceives(const TolmMessage& message) {
        if (message.appActions) {
            // launch() starts the coroutine without waiting for its result, which keeps the main
            // thread free to deliver further messages. An exception is dropped here; the test then
            // notices that the expected state does not come.
            launch(answerAppActions(*message.appActions), [](std::exception_ptr) {});
        }
        if (message.focusedText) {
            FocusedTextEditor::Scope scope;
            scope.scoped = true;
            scope.processID = pid_;
            scope.isFrontmost = [this](std::int64_t pid) { return helpers_->isApplicationFrontmost(pid); };
            // The lookup is a function and not a ready-made element, so the editor finds the field
            // that has the focus at the time it asks. This is what lets it notice that the focus
            // moved between reading a text and replacing it.
            scope.lookup = [this]() -> FocusedTextEditor::TargetPointer {
                return AccessibilityTextTarget::focusedTarget(*helpers_, pid_, window_, bounds_,
                                                              [](std::int64_t) { return QStringLiteral("com.openai.chat"); });
            };
            if (const auto reply = editor_.handle(*message.focusedText, scope)) {
                TolmMessage answer(QStringLiteral("focusedText"));
                answer.focusedText = *reply;
                link_->toController(answer);
            }
        }
        if (message.screenshot) {
            // The host gets two functions: one runs the paste on the window, the other carries its
            // results back over the link. The first returns a task, so the paste can continue
            // after this handler has returned.
            pasteHost_->handle(
                *message.screenshot, [this](QByteArray png) { return pasteInto(std::move(png)); },
                [this](const ScreenshotWire& wire) {
                    TolmMessage answer(QStringLiteral("screenshot"));
                    answer.screenshot = wire;
                    link_->toController(answer);
                });
        }
    }
    // The counterpart of hostReceives(): passes each part of an answer to the client that deals
    // with it. The clients' state changes here, on the main thread, which is what the tests' waits
    // look for.
    void controllerReceives(const TolmMessage& message) {
        if (message.appActions) {
            actionsClient_->handle(*message.appActions);
        }
        if (message.focusedText) {
            textClient_.receive(*message.focusedText);
        }
        if (message.screenshot) {
            pasteClient_.handleResult(*message.screenshot);
        }
    }
    std::function<void(const TolmMessage&)> toHost() {
        return [this](const TolmMessage& message) { link_->toHost(message); };
    }
    bool offers(Operation operation) {
        const auto& actions = actionsClient_->actions();
        return std::any_of(actions.begin(), actions.end(), [&](const RemoteAppAction& a) { return a.operation == operation; });
    }
    // Gives a default-made action when nothing matches, so the tests wait on offers() before
    // calling this.
    RemoteAppAction offered(Operation operation) {
        for (const RemoteAppAction& action : actionsClient_->actions()) {
            if (action.operation == operation) {
                return action;
            }
        }
        return {};
    }

    std::unique_ptr<testing::LineReadingProcess> app_;
    // The number of answerAppActions() and pasteInto() coroutines still running. TearDown() waits
    // for zero.
    int inFlight_ = 0;
    std::int64_t pid_ = 0;
    // The order of these members matters. helpers_ is built on accessibility_ and input_, and the
    // scanners on helpers_. Members are destroyed in reverse order, so the users go before what
    // they use.
    std::unique_ptr<Accessibility> accessibility_;
    std::unique_ptr<InputInjector> input_;
    std::unique_ptr<AccessibilityHelpers> helpers_;
    AccessibleElement window_;
    QRectF bounds_;
    std::unique_ptr<LinkPair> link_;
    std::unique_ptr<AppActionScanner> scanner_;
    std::unique_ptr<ScreenshotComposerScanner> composerScanner_;
    AppActionsHost actionsHost_;
    FocusedTextEditor editor_;
    std::unique_ptr<ScreenshotPasteHost> pasteHost_;
    // Made together with the fixture, before SetUp(). The test that fills the clipboard and
    // pasteInto() share this one object.
    std::unique_ptr<Pasteboard> pasteboard_ = makeSystemPasteboard();
    std::unique_ptr<AppActionsClient> actionsClient_;
    FocusedTextClient textClient_;
    ScreenshotPasteClient pasteClient_;
};

TEST_F(AssistantDesktop, TheControllerListsTheButtonsAndPressesAllowOnceAndAsksBeforeAStandingGrant) {
    actionsClient_->start(toHost());
    ASSERT_TRUE(waitUntil([&] {
        return offers(Operation::allowOnce) && offers(Operation::allowAlways) && offers(Operation::startDictation);
    }, 20s)) << "buttons offered: " << actionsClient_->actions().size();
    // The action is copied out of the client's list, so a later scan that replaces the list does
    // not affect it. Equal context ids show that the two buttons belong to the same prompt.
    const RemoteAppAction allowOnce = offered(Operation::allowOnce);
    ASSERT_TRUE(allowOnce.contextID.has_value());
    EXPECT_EQ(allowOnce.contextID, offered(Operation::allowAlways).contextID) << "one prompt";

    // A standing grant is asked about first; declined, nothing is sent.
    AppActionButtons buttons(*actionsClient_, QStringLiteral("Studio"));
    QStringList asked;
    // Returning false stands for the user declining. The question is recorded so that the test can
    // check its wording and count how often it was asked; the check directly after click() shows
    // that it is asked within the click.
    buttons.confirm = [&](const QString& question) {
        asked << question;
        return false;
    };
    auto* always = buttons.findChild<QPushButton*>(QStringLiteral("allowAlways"));
    ASSERT_NE(always, nullptr);
    always->click();
    EXPECT_EQ(asked, QStringList{QStringLiteral("Grant a standing permission on Studio?")});
    EXPECT_FALSE(actionsClient_->invoking());

    // A list that changed between the scan and the press is refused; the user taps again.
    for (int tap = 0; tap < 10 && !app_->saw("PRESSED Allow once"); ++tap) {
        ASSERT_TRUE(waitUntil([&] { return buttons.findChild<QPushButton*>(QStringLiteral("allowOnce")) != nullptr; }, 20s));
        buttons.findChild<QPushButton*>(QStringLiteral("allowOnce"))->click();
        waitUntil([&] { return app_->saw("PRESSED Allow once"); }, 5s);
    }
    // Still one question, the one from the standing grant: the taps on the other button added
    // none.
    EXPECT_EQ(asked.size(), 1) << "allow once is not a standing grant";
    EXPECT_TRUE(app_->saw("PRESSED Allow once")) << app_->output().constData();
    EXPECT_FALSE(app_->saw("PRESSED Always allow"));
    actionsClient_->stop(true);
}

TEST_F(AssistantDesktop, TheComposerIsReadAndReplacedAndAMovedFocusOrAPasswordFieldIsNeverWritten) {
    // The field has to hold the focus before begin(), because the host side reads whatever is
    // focused when the request arrives.
    focus(QStringLiteral("Message ChatGPT"));
    textClient_.begin(toHost());
    ASSERT_TRUE(waitUntil([&] { return textClient_.state() == FocusedTextClient::State::ready; }, 20s))
        << textClient_.notice().toStdString();
    EXPECT_EQ(textClient_.snapshot(), QStringLiteral("Draft to rewrite"));
    textClient_.send(QStringLiteral("Rewritten from the controller ✓"));
    ASSERT_TRUE(waitUntil([&] { return textClient_.state() == FocusedTextClient::State::sent; }, 20s))
        << textClient_.notice().toStdString();
    const auto composer = findNamed(window_, QStringLiteral("Message ChatGPT"));
    ASSERT_TRUE(composer.has_value());
    // Reads the value from the program's own tree, not from the client, so the check does not
    // depend on the client's word that the text was sent.
    EXPECT_EQ(accessibleAs<QString>(accessibility_->attribute(*composer, QStringLiteral("AXValue"))),
              QStringLiteral("Rewritten from the controller ✓"));

    // The focus moves on after the text was read: the replacement is refused and nothing is written.
    textClient_.begin(toHost());
    ASSERT_TRUE(waitUntil([&] { return textClient_.state() == FocusedTextClient::State::ready; }, 20s));
    focus(QStringLiteral("Notes"));
    textClient_.send(QStringLiteral("Must not land anywhere"));
    ASSERT_TRUE(waitUntil([&] { return textClient_.state() == FocusedTextClient::State::failed; }, 20s));
    EXPECT_EQ(textClient_.notice(),
              QStringLiteral("The remote field changed and was not replaced. Your draft is saved. Close and reopen the editor."));
    const auto notes = findNamed(window_, QStringLiteral("Notes"));
    // Both fields are checked: the newly focused one must not receive the text, and the one read
    // earlier must keep its previous value.
    EXPECT_EQ(accessibleAs<QString>(accessibility_->attribute(*notes, QStringLiteral("AXValue"))), QStringLiteral("Side note"));
    EXPECT_EQ(accessibleAs<QString>(accessibility_->attribute(*composer, QStringLiteral("AXValue"))),
              QStringLiteral("Rewritten from the controller ✓"));

    // A password field is never read.
    focus(QStringLiteral("API key"));
    textClient_.begin(toHost());
    ASSERT_TRUE(waitUntil([&] { return textClient_.state() == FocusedTextClient::State::insertOnly; }, 20s));
    // No value at all, as opposed to an empty string, which would mean that the field was read and
    // found empty.
    EXPECT_EQ(textClient_.snapshot(), std::nullopt);
    textClient_.close();
}

TEST_F(AssistantDesktop, AScreenshotIsPastedIntoTheComposerAndTheEarlierClipboardComesBack) {
    const QString earlier = QStringLiteral("copied before the paste");
    pasteboard_->writeText(earlier);
    // xclip is a separate process, so this shows that other programs can see the text. It also
    // makes sure of the starting state, without which the comparison at the end would prove
    // nothing.
    ASSERT_EQ(runTool(QStringLiteral("xclip"), {QStringLiteral("-o"), QStringLiteral("-selection"), QStringLiteral("clipboard")}),
              earlier);
    // The focus starts in another field, so the paste cannot count on the composer being focused
    // already.
    focus(QStringLiteral("Notes"));

    // Two levels: an empty optional means no result yet, a null pointer inside means success, and
    // a set pointer holds the error. The wait therefore tests has_value() and not the pointer.
    std::optional<std::exception_ptr> outcome;
    pasteClient_.paste(pngOf(QSize(40, 30)), toHost(), [&](std::exception_ptr error) { outcome = error; });
    ASSERT_TRUE(waitUntil([&] { return outcome.has_value(); }, 30s));
    if (*outcome) {
        try {
            // Rethrowing is the way to get at the message inside an exception_ptr. A type other
            // than Error leaves the test body, and GoogleTest reports it as a failure.
            std::rethrow_exception(*outcome);
        } catch (const Error& error) {
            FAIL() << error.message().toStdString();
        }
    }
    // The program reports the size of the image it received; 40x30 is the size given to pngOf()
    // above, so the picture arrived with its dimensions intact.
    EXPECT_FALSE(app_->waitForLine("IMAGE 40x30", 20s).isEmpty()) << app_->output().constData();
    // Half a second after the paste the clipboard holds what it held before.
    EXPECT_TRUE(waitUntil([&] {
        return runTool(QStringLiteral("xclip"), {QStringLiteral("-o"), QStringLiteral("-selection"), QStringLiteral("clipboard")}) ==
               earlier;
    }, 10s));
}

// What python3-pyatspi calls a role, in our names.
QString ourRoleFor(const QString& atspiRole, bool multiLine) {
    // Several foreign roles may share one of ours, as "filler" and "panel" do, so the mapping
    // works in this direction only.
    static const QHash<QString, QString> table{
        {QStringLiteral("filler"), QStringLiteral("AXGroup")},       {QStringLiteral("panel"), QStringLiteral("AXGroup")},
        {QStringLiteral("frame"), QStringLiteral("AXWindow")},       {QStringLiteral("split pane"), QStringLiteral("AXSplitGroup")},
        {QStringLiteral("push button"), QStringLiteral("AXButton")}, {QStringLiteral("label"), QStringLiteral("AXStaticText")},
        {QStringLiteral("password text"), QStringLiteral("AXTextField")},
        {QStringLiteral("scroll bar"), QStringLiteral("AXScrollBar")}, {QStringLiteral("menu bar"), QStringLiteral("AXMenuBar")},
        // The only elements without a role in the program are its splitter's handles.
        {QStringLiteral("unknown"), QStringLiteral("AXSplitter")}};
    // One foreign role covers both kinds of text field, so the multi-line flag decides: true gives
    // AXTextArea, false gives AXTextField.
    if (atspiRole == QLatin1String("text")) {
        return multiLine ? QStringLiteral("AXTextArea") : QStringLiteral("AXTextField");
    }
    // An unknown role keeps its name behind a prefix, for example "unmapped slider". That matches
    // none of our roles, so the list comparison fails and shows which role is missing.
    return table.value(atspiRole, QStringLiteral("unmapped ") + atspiRole);
}

TEST_F(AssistantDesktop, OurElementReadsAgreeWithPyatspi) {
    QProcess python;
    python.start(QStringLiteral(BRIMVALE_ATSPI_TREE), {QString::number(pid_)});
    ASSERT_TRUE(waitUntil([&] { return python.state() == QProcess::NotRunning; }, 60s));
    ASSERT_EQ(python.exitCode(), 0) << python.readAllStandardError().constData();
    // Skipping empty parts drops the piece after the final newline, which would otherwise count as
    // a line without fields.
    const QStringList theirs = QString::fromUtf8(python.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);

    QStringList ours;
    // A std::function, because the lambda calls itself by name for the children. An element is
    // written before its children, and they follow in tree order; since the lists are compared
    // position by position, the other listing has to use the same order.
    const std::function<void(const AccessibleElement&)> walk = [&](const AccessibleElement& element) {
        const auto frame = helpers_->elementFrame(element);
        const QString frameText = frame ? QStringLiteral("%1,%2,%3,%4")
                                              .arg(frame->x())
                                              .arg(frame->y())
                                              .arg(frame->width())
                                              .arg(frame->height())
                                        : QStringLiteral("-");
        // Five fields joined by "|": role, title, frame, visible, focused. The fourth is inverted,
        // since the attribute says hidden: a hidden element gives "0". A missing role becomes "?"
        // and a missing frame "-", so the field count stays the same.
        ours << QStringList{helpers_->roleOf(element).value_or(QStringLiteral("?")),
                            accessibleAs<QString>(accessibility_->attribute(element, QStringLiteral("AXTitle"))).value_or(QString()),
                            frameText,
                            helpers_->boolAttribute(QStringLiteral("AXHidden"), element) ? QStringLiteral("0") : QStringLiteral("1"),
                            helpers_->boolAttribute(QStringLiteral("AXFocused"), element) ? QStringLiteral("1") : QStringLiteral("0")}
                    .join(QLatin1Char('|'));
        const auto children = accessibleAs<std::vector<AccessibleElement>>(accessibility_->attribute(element, QStringLiteral("AXChildren")));
        for (const AccessibleElement& child : children.value_or(std::vector<AccessibleElement>{})) {
            walk(child);
        }
    };
    walk(window_);
    QStringList mapped;
    for (const QString& line : theirs) {
        QStringList fields = line.split(QLatin1Char('|'));
        ASSERT_EQ(fields.size(), 6) << line.toStdString();
        // The sixth field serves to choose the role and is then removed, leaving five as in our
        // lines. For example, "text|Notes|10,20,300,40|1|0|1" becomes
        // "AXTextArea|Notes|10,20,300,40|1|0".
        fields[0] = ourRoleFor(fields[0], fields[5] == QLatin1String("1"));
        fields.removeLast();
        mapped << fields.join(QLatin1Char('|'));
    }
    // Two empty or nearly empty lists would also be equal, so a minimum size makes the comparison
    // mean something.
    EXPECT_GT(mapped.size(), 20);
    EXPECT_EQ(ours, mapped);
    EXPECT_TRUE(std::any_of(ours.begin(), ours.end(), [](const QString& l) { return l.startsWith(QStringLiteral("AXButton|Allow once|")); }));
}

TEST_F(AssistantDesktop, ApprovalNoticesShowWithdrawAndOpenThroughTheDesktopsNotificationDaemon) {
    // Notices never time out here, so only a withdrawal takes one off the screen.
    QTemporaryDir dunstConfig;
    ASSERT_TRUE(dunstConfig.isValid());
    const QString dunstrc = dunstConfig.filePath(QStringLiteral("dunstrc"));
    {
        // The inner block closes the file at its end, so the settings are written out before the
        // daemon is started and reads them.
        QFile file(dunstrc);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("[urgency_low]\ntimeout = 0\n[urgency_normal]\ntimeout = 0\n[urgency_critical]\ntimeout = 0\n");
    }
    testing::LineReadingProcess dunst(QStringLiteral("dunst"), {QStringLiteral("-config"), dunstrc});
    // Asked before our daemon holds the name, dunstctl would have the bus start another one.
    const auto ours = [&dunst] {
        const QDBusReply<uint> owner =
            QDBusConnection::sessionBus().interface()->servicePid(QStringLiteral("org.freedesktop.Notifications"));
        // Comparing process ids tells our daemon from another one that may own the same bus name.
        // While nobody owns it the reply is invalid, and the wait goes on.
        return owner.isValid() && qint64(owner.value()) == dunst.process().processId();
    };
    ASSERT_TRUE(waitUntil(ours, 20s)) << "dunst did not start";
    const auto displayed = [] { return runTool(QStringLiteral("dunstctl"), {QStringLiteral("count"), QStringLiteral("displayed")}); };
    // Owning the name comes first; this second wait makes sure that the daemon also answers
    // questions and starts with no notice on screen, so the later counts start from zero.
    ASSERT_TRUE(waitUntil([&] { return displayed() == QLatin1String("0"); }, 20s)) << "dunst did not start";

    testing::TemporaryHome home;
    UserDefaults defaults(home.path() + QStringLiteral("/defaults.ini"));
    FreedesktopNotifications desktop(QDBusConnection::sessionBus());
    LocalApprovalNotifications notifications(desktop, defaults);
    ApprovalNotifier notifier;
    notifier.setDelivery(&notifications);
    QUuid seenByOnOpen;
    int opened = 0;
    notifications.onOpen = [&] {
        // The id is read inside the callback to fix the order of events: comparing it afterwards
        // with the current one shows whether it was renewed before the callback ran or after it.
        seenByOnOpen = notifications.openRequest();
        ++opened;
    };
    // Two actions with the same context stand for one prompt, so the count expected on screen is
    // 1, not 2.
    const std::vector<RemoteAppAction> prompt{{Operation::allowOnce, true, QStringLiteral("ctx")},
                                              {Operation::allowAlways, true, QStringLiteral("ctx")}};
    notifier.update(QStringLiteral("legacy"), prompt, QStringLiteral("Studio"), QStringLiteral("ChatGPT"));
    ASSERT_TRUE(waitUntil([&] { return displayed() == QLatin1String("1"); }, 20s));
    // With time-outs switched off in the configuration, a count back at 0 shows that this call
    // took the notice down.
    notifier.clearActive();
    ASSERT_TRUE(waitUntil([&] { return displayed() == QLatin1String("0"); }, 20s)) << "withdrawn";

    notifier.reset();
    notifier.update(QStringLiteral("legacy"), prompt, QStringLiteral("Studio"), QStringLiteral("ChatGPT"));
    ASSERT_TRUE(waitUntil([&] { return displayed() == QLatin1String("1"); }, 20s));
    const QUuid before = notifications.openRequest();
    // Triggers the default action of the notice on screen, as a click by the user would. The press
    // comes back over the bus, hence the wait for the callback.
    runTool(QStringLiteral("dunstctl"), {QStringLiteral("action")});
    ASSERT_TRUE(waitUntil([&] { return opened == 1; }, 20s));
    EXPECT_NE(notifications.openRequest(), before);
    EXPECT_EQ(seenByOnOpen, notifications.openRequest()) << "renewed before onOpen runs";
    dunst.stop(SIGTERM);
}

TEST_F(AssistantDesktop, TheThreeColumnsAreDraggedToTheirAppSplitWidths) {
    InputDividerDrag drag(*input_);
    int shortcuts = 0;
    ChatGPTPanels panels(*helpers_, window_, drag, [&] { ++shortcuts; });
    std::optional<ChatGPTPanels::Panes> panes;
    QString failure;
    // Started without waiting, because dragging the dividers takes several steps that need the
    // main thread. The lambda given to panels counts how often it asks for the shortcut.
    launch(prepareColumns(panels, panes, failure), [](std::exception_ptr) {});
    // Either result ends the wait, so an error is reported with its text at once and not after the
    // full minute.
    ASSERT_TRUE(waitUntil([&] { return panes.has_value() || !failure.isEmpty(); }, 60s));
    ASSERT_TRUE(panes.has_value()) << failure.toStdString();
    // The first two columns may be up to 12 off their 600, but the three widths together must fill
    // the window to within 1. The third takes the remainder: in a window 1900 wide, about 700.
    EXPECT_NEAR((*panes)[0].width(), 600, 12);
    EXPECT_NEAR((*panes)[1].width(), 600, 12);
    EXPECT_NEAR((*panes)[0].width() + (*panes)[1].width() + (*panes)[2].width(), bounds_.width(), 1);
    EXPECT_EQ(shortcuts, 0) << "the right panel was open";
    EXPECT_EQ(panels.originalRightOpen, true);
    EXPECT_FALSE(panels.openedRight);
}

}  // namespace
}  // namespace brimvale
