// The host session's side of the assistant-app features: which process, window, element and
// rectangle focused text, app actions and screenshot paste work on, whether their results still
// belong to the stream the controller sees, and how the replies go back.
#include "remote/host/remote_session.h"

#include "core/error.h"
#include "core/launch.h"
#include "link/wire/tolm_error.h"
#include "platform/accessibility/accessibility.h"
#include "sharing/assistant/accessibility_text_target.h"
#include "sharing/assistant/accessible_action_target.h"
#include "sharing/assistant/app_voice_action_matcher.h"
#include "sharing/assistant/composer_replacement.h"
#include "sharing/assistant/screenshot_paste_action.h"

#include <QLoggingCategory>
#include <QUuid>

#include <qcoro/qcorosignal.h>

namespace brimvale {

Q_DECLARE_LOGGING_CATEGORY(lcRemoteHost)

namespace {

// Gives a task that is already complete with an empty list, so a caller that must return a task
// can answer "nothing" without touching a session that has ended.
QCoro::Task<std::vector<std::shared_ptr<AppActionTarget>>> noTargets() {
    co_return std::vector<std::shared_ptr<AppActionTarget>>{};
}

// Gates screenshot paste: the comparison is exact, so an empty identifier or one that merely
// starts the same way fails.
bool isOpenAIAssistant(const QString& identifier) {
    return identifier == QLatin1String("com.openai.chat") || identifier == QLatin1String("com.openai.codex");
}

// How far two frames are apart: the sum of their corners' distances.
double accessibleFrameDistance(const QRectF& a, const QRectF& b) {
    // A moved window counts on both sides of each axis: a 100 x 50 frame at (0, 0) against the
    // same size at (2, 3) gives 2 + 3 + 2 + 3 = 10. A frame that differs just in its right edge by
    // 2 gives 2.
    return std::abs(a.left() - b.left()) + std::abs(a.top() - b.top()) + std::abs(a.right() - b.right()) +
           std::abs(a.bottom() - b.bottom());
}

}  // namespace

void RemoteSession::resetAssistant() {
    if (!assistant_) {
        return;
    }
    assistant_->appActions.reset();
    assistant_->screenshots.reset();
    resetFocusedText();
}

// Ends the focused-text exchange: a request in progress is cancelled and the remembered focus and
// editor state are dropped. Until a new begin is answered with "ready", a replace on the composer
// path is then refused, because it needs textFocus.
void RemoteSession::resetFocusedText() {
    if (!assistant_) {
        return;
    }
    // The running task holds a token, not this entry. Dropping the entry without cancelling would
    // let the task go on and send its reply.
    if (assistant_->textRequest) {
        assistant_->textRequest->cancel.cancel();
    }
    assistant_->textRequest.reset();
    assistant_->textFocus.reset();
    assistant_->editor.reset();
    // A running replacement finishes on its own; later requests still wait for it.
}

// The identifier is derived from the target window's class and instance names, so it stays the
// same while target_ does. Without a target it is empty.
QString RemoteSession::targetIdentifier() const {
    if (!target_) {
        return {};
    }
    return dependencies_.assistantApps.identifierFor({target_->className, target_->instanceName});
}

// Looks in three steps: the accessible child that best matches the selected X window's frame, then
// the application's focused window, then its one child if there is exactly one. With several
// children and no better clue it answers none instead of picking one.
std::optional<AccessibleElement> RemoteSession::targetWindowElement(std::int64_t processID) const {
    if (!assistant_) {
        return std::nullopt;
    }
    const AccessibilityHelpers& helpers = assistant_->helpers;
    const AccessibleElement application = helpers.accessibility().applicationElement(processID);
    if (!application) {
        return std::nullopt;
    }
    // The X window and its accessible window are one window: the accessible window whose frame
    // lies closest to the X window's client area is it.
    std::optional<QRectF> wanted;
    // If no window is selected or it can't be read, wanted stays empty, the loop below skips each
    // child, and the fallbacks after it decide.
    if (const auto selected = windows_.selectedWindow()) {
        if (const auto window = dependencies_.windows->readWindow(*selected)) {
            wanted = QRectF(window->frame);
        }
    }
    const auto children = accessibleAs<std::vector<AccessibleElement>>(
        helpers.accessibility().attribute(application, QStringLiteral("AXChildren")));
    std::optional<AccessibleElement> best;
    double bestDistance = 0;
    for (const AccessibleElement& child : children.value_or(std::vector<AccessibleElement>())) {
        const auto frame = helpers.elementFrame(child);
        if (!frame || !wanted) {
            continue;
        }
        // The centre test comes before the distance, so a window elsewhere on the desktop can't
        // win merely by being the nearest one.
        if (!wanted->contains(frame->center())) {
            continue;
        }
        const double distance = accessibleFrameDistance(*frame, *wanted);
        // With a wanted frame of 800 x 600 at (0, 0), a 780 x 580 child at (10, 10) scores 40 and
        // a 300 x 200 dialog at (200, 200) scores 900, so the first is chosen. On a tie the
        // earlier child stays.
        if (!best || distance < bestDistance) {
            best = child;
            bestDistance = distance;
        }
    }
    if (best) {
        return best;
    }
    if (auto focused = helpers.elementAttribute(application, QStringLiteral("AXFocusedWindow"))) {
        return focused;
    }
    if (children && children->size() == 1) {
        return children->front();
    }
    return std::nullopt;
}

// ---- Focused text ----

AssistantTextFocus RemoteSession::currentTextFocus(std::int64_t processID) const {
    // A snapshot of where typing would go. The composer path takes one when a request arrives and
    // compares it with fresh ones after its waits, so text isn't written after the focus has
    // moved. assistant_ must be set; handleFocusedText checks that before it gets here.
    AssistantTextFocus focus;
    const AccessibilityHelpers& helpers = assistant_->helpers;
    const AccessibleElement application = helpers.accessibility().applicationElement(processID);
    if (application) {
        // Set before the two attribute reads, so that it is in force for them.
        application.setMessagingTimeout(AccessibilityHelpers::kElementTimeout);
        focus.window = helpers.elementAttribute(application, QStringLiteral("AXFocusedWindow")).value_or(AccessibleElement());
        focus.element =
            helpers.elementAttribute(application, QStringLiteral("AXFocusedUIElement")).value_or(AccessibleElement());
    }
    focus.frontmostProcess = frontmostProcess();
    return focus;
}

std::unique_ptr<AccessibilityTextTarget> RemoteSession::findTextTarget(bool appTargeted,
                                                                       std::optional<std::int64_t> processID,
                                                                       const std::optional<AccessibleElement>& element,
                                                                       const QRectF& bounds) const {
    const AccessibilityHelpers& helpers = assistant_->helpers;
    // An application target that is not frontmost gives null. For runComposerTextRequest that is
    // not the end: it goes on to search the window for the composer.
    if (appTargeted && processID && !helpers.isApplicationFrontmost(*processID)) {
        return nullptr;
    }
    return AccessibilityTextTarget::focusedTarget(helpers, processID, element, bounds, assistant_->identifierOfProcess);
}

void RemoteSession::sendFocusedTextReply(const std::optional<FocusedTextWire>& reply) {
    if (!reply) {
        // No reply means there is nothing to tell the controller, so callers can pass on the
        // editor's answer unchecked.
        return;
    }
    TolmMessage message{QString(tolm_types::kFocusedText)};
    message.focusedText = *reply;
    message.workspaceID = workspaceID_;
    message.streamGeneration = generation_;
    dependencies_.send(message);
    // An "ok" reply is also reported to the streamer as input; other statuses, such as "ready",
    // are not.
    if (reply->status == QLatin1String("ok") && streamer_) {
        streamer_->noteInput();
    }
}

void RemoteSession::handleFocusedText(const FocusedTextWire& request, bool appTargeted) {
    // A malformed id is dropped without an answer, before it can reach the editor or be compared
    // with the request in progress.
    if (!isCanonicalUuidText(request.id)) {
        return;
    }
    if (!assistant_) {
        // No accessibility here: every field counts as unavailable.
        FocusedTextEditor nobody;
        sendFocusedTextReply(nobody.handleUnavailable(request));
        return;
    }
    SessionAssistant& assistant = *assistant_;
    // A cancel stops the task just when the ids match, so a late cancel for an older request
    // leaves a newer one running. The editor is told in either case, and its answer is discarded:
    // a cancel gets no reply.
    if (request.op == QLatin1String("cancel")) {
        if (assistant.textRequest && assistant.textRequest->id == request.id) {
            assistant.textRequest->cancel.cancel();
            assistant.textRequest.reset();
        }
        assistant.editor.handleUnavailable(request);
        return;
    }
    // A begin starts afresh: it cancels the earlier request and clears the editor before anything
    // is looked up.
    if (request.op == QLatin1String("begin")) {
        resetFocusedText();
    }
    const QRectF bounds = inputFrame();
    // The process is known for application targets alone. Otherwise it stays empty, which also
    // rules out the composer path below and leaves the lookup to go by bounds.
    const std::optional<std::int32_t> selected = appTargeted ? windows_.selectedProcessID() : std::nullopt;
    std::optional<std::int64_t> process = selected ? std::optional<std::int64_t>(*selected) : std::nullopt;
    std::optional<AccessibleElement> element;
    const bool composerApp = process && AppVoiceActionMatcher::application(targetIdentifier()) ==
                                            AppVoiceActionMatcher::Application::antigravity;
    if (composerApp) {
        std::optional<AccessibleElement> window;
        // When the session owns the application, its focused window is preferred, provided its
        // centre lies within the input frame. Otherwise the window is found by matching frames.
        if (ownsApplication_) {
            const AccessibleElement application = assistant.helpers.accessibility().applicationElement(*process);
            if (const auto focused = assistant.helpers.elementAttribute(application, QStringLiteral("AXFocusedWindow"))) {
                const auto frame = assistant.helpers.elementFrame(*focused);
                if (frame && bounds.contains(frame->center())) {
                    window = focused;
                }
            }
        }
        if (!window) {
            window = targetWindowElement(*process);
        }
        // A begin or replace on a known composer window may have to wait, so it becomes a task.
        // Other operations, or a composer application whose window wasn't found, are answered
        // directly further down.
        if (window && (request.op == QLatin1String("begin") || request.op == QLatin1String("replace"))) {
            // A begin still in progress blocks a replace too, since both occupy textRequest until
            // they finish. A begin can't be blocked here, because resetFocusedText has just
            // emptied the entry.
            if (request.op == QLatin1String("replace") && assistant.textRequest) {
                return;  // one replacement at a time; the controller waits for the first
            }
            const AssistantTextFocus current = currentTextFocus(*process);
            if (request.op == QLatin1String("replace") && (!assistant.textFocus || *assistant.textFocus != current)) {
                // The user moved the focus since the text was read.
                sendFocusedTextReply(assistant.editor.handleUnavailable(request));
                return;
            }
            SessionAssistant::TextRequest started{request.id, {}};
            const CancellationToken cancel = started.cancel.token();
            // Taken before textReplacement is overwritten below; otherwise a replacement would
            // wait for itself. A begin also waits for the previous replacement but registers no
            // run of its own, so nothing waits for a begin.
            std::shared_ptr<AssistantReplacementRun> previous = assistant.textReplacement;
            std::shared_ptr<AssistantReplacementRun> own;
            if (request.op == QLatin1String("replace")) {
                own = std::make_shared<AssistantReplacementRun>();
                assistant.textReplacement = own;
            }
            // Stored before the task is created, because a QCoro task runs at once up to its first
            // suspension. If it ended there before this assignment, its clean-up would find
            // nothing and the entry stored afterwards would block later replacements.
            assistant.textRequest = std::move(started);
            launch(runComposerTextRequest(request, previous, own, current, *process, *window, bounds, cancel),
                   [](std::exception_ptr) {});
            return;
        }
        element = window;
    }
    FocusedTextEditor::Scope scope;
    scope.scoped = appTargeted;
    scope.processID = process;
    scope.isFrontmost = [this](std::int64_t pid) { return assistant_->helpers.isApplicationFrontmost(pid); };
    // The frontmost check travels separately in the scope, so this lookup calls focusedTarget
    // directly instead of going through findTextTarget. For the composer application, element
    // narrows the search to its window.
    scope.lookup = [this, process, element, bounds]() -> FocusedTextEditor::TargetPointer {
        return AccessibilityTextTarget::focusedTarget(assistant_->helpers, process, element, bounds,
                                                      assistant_->identifierOfProcess);
    };
    sendFocusedTextReply(assistant.editor.handle(request, scope));
}

QCoro::Task<> RemoteSession::runComposerTextRequest(FocusedTextWire request,
                                                    std::shared_ptr<AssistantReplacementRun> previous,
                                                    std::shared_ptr<AssistantReplacementRun> own,
                                                    AssistantTextFocus focus, std::int64_t processID,
                                                    AccessibleElement window, QRectF bounds,
                                                    CancellationToken cancel) {
    // Whatever happens, a replacement that waits on this one may go on afterwards.
    struct Finisher {
        // Empty for a begin, which makes the destructor do nothing. Being a local declared before
        // the first wait, it also runs on each early return and on an exception, so the next
        // replacement isn't left waiting.
        std::shared_ptr<AssistantReplacementRun> run;
        ~Finisher() {
            if (run) {
                run->finish();
            }
        }
    } finisher{own};
    // The scanner's queue and the editor stay while this runs, even past the session.
    const std::shared_ptr<SessionAssistant> keep = assistant_;
    // The session may be destroyed during any co_await below. After each one this must be tested
    // before a member is used.
    const std::weak_ptr<bool> alive = alive_;
    // Kept for comparison alone and not dereferenced here: together with the generation it tells
    // whether the stream the request came in on is still the live one.
    const ScreenStreamer* const streamer = streamer_.get();
    const std::optional<std::uint32_t> generation = generation_;
    // The finished test is needed because awaiting a signal catches just a later emission. If done
    // had already been emitted, the wait would not end.
    if (previous && !previous->finished()) {
        co_await qCoro(previous.get(), &AssistantReplacementRun::done);
    }
    if (alive.expired()) {
        co_return;
    }
    // The order matters: alive is tested first, so that isCurrentLiveStream isn't called on a
    // destroyed session.
    const auto current = [&] {
        return !alive.expired() && !cancel.isCancelled() && isCurrentLiveStream(streamer, generation);
    };
    // Frees textRequest for the next replace. The id is compared because a newer request may have
    // taken the entry during a wait, and clearing that one would let a second replace start beside
    // it.
    const auto finish = [&] {
        if (current() && assistant_->textRequest && assistant_->textRequest->id == request.id) {
            assistant_->textRequest.reset();
        }
    };
    // The wait for the previous replacement may have outlasted the focus this request was made
    // for. A request that is still current gets an answer that its field is unavailable; a
    // cancelled or outdated one ends silently.
    if (!current() || currentTextFocus(processID) != focus) {
        if (current()) {
            sendFocusedTextReply(assistant_->editor.handleUnavailable(request));
        }
        finish();
        co_return;
    }
    // The focused field is tried first, as this needs no wait; the composer search runs when that
    // finds nothing.
    std::shared_ptr<AccessibilityTextTarget> target = findTextTarget(true, processID, window, bounds);
    if (!target) {
        // Called through keep, not assistant_, so the scanner survives even if the session ends
        // during the search.
        target = co_await keep->antigravity.composer(window, processID, bounds, cancel);
        if (alive.expired()) {
            co_return;
        }
    }
    if (!current()) {
        co_return;
    }
    // The search may have taken a while, so the focus is compared once more. If it moved, the
    // target is dropped and the editor decides without one.
    const AssistantTextFocus after = currentTextFocus(processID);
    if (after != focus) {
        target.reset();
    }
    SessionAssistant& assistant = *assistant_;
    if (request.op == QLatin1String("begin")) {
        const auto reply = assistant.editor.handle(request, [target]() -> FocusedTextEditor::TargetPointer { return target; });
        // Just a "ready" answer records the focus. This is what handleFocusedText compares a later
        // replace with, so a failed begin does not permit one.
        if (reply && reply->status == QLatin1String("ready")) {
            assistant.textFocus = after;
        }
        sendFocusedTextReply(reply);
        finish();
        co_return;
    }
    // The editor either answers at once, which ends the request, or returns the replacement to
    // perform together with the reply to complete afterwards.
    auto decision = assistant.editor.decideReplace(request, target);
    if (auto* answer = std::get_if<FocusedTextWire>(&decision)) {
        sendFocusedTextReply(*answer);
        finish();
        co_return;
    }
    auto perform = std::get<FocusedTextEditor::Perform>(std::move(decision));
    auto written = std::dynamic_pointer_cast<AccessibilityTextTarget>(perform.target);
    if (!written) {
        finish();
        co_return;
    }
    ComposerReplacementContext context;
    context.clock = RestorationClock{dependencies_.clock.now, dependencies_.clock.sleep};
    context.cancel = cancel;
    // Captures copies, not the local lambda current, and lets performReplacement ask during its
    // own waits whether the request still counts. alive again comes first.
    context.isCurrent = [alive, this, streamer, generation, cancel] {
        return !alive.expired() && !cancel.isCancelled() && isCurrentLiveStream(streamer, generation);
    };
    const bool succeeded = co_await performReplacement(written, perform.replacement, perform.current, context);
    if (alive.expired()) {
        co_return;
    }
    // The outcome is reported just to the stream that asked. If that stream was replaced or the
    // request cancelled meanwhile, the controller hears nothing, whatever happened to the text.
    if (current()) {
        sendFocusedTextReply(assistant_->editor.complete(perform.reply, succeeded));
    }
    finish();
}

// ---- App actions ----

void RemoteSession::handleAppActionsMessage(const TolmMessage& message, bool appTargeted) {
    if (!supportsAppActions_ || !message.appActions) {
        return;
    }
    // Held input is released and the target raised for an invoke alone; other operations leave the
    // desktop as it is. This comes before the launch because the task starts running immediately.
    if (message.appActions->op == QLatin1String("invoke")) {
        input_.releaseInput();
        if (appTargeted) {
            bringTargetForward();
        }
    }
    launch(answerAppActions(*message.appActions), [](std::exception_ptr) {});
}

QCoro::Task<> RemoteSession::answerAppActions(AppActionsWire request) {
    const std::weak_ptr<bool> alive = alive_;
    const ScreenStreamer* const streamer = streamer_.get();
    const std::optional<std::uint32_t> generation = generation_;
    if (!assistant_ || !isCurrentLiveStream(streamer, generation)) {
        co_return;
    }
    // Keeps the assistant, and with it appActions, in place while handle is suspended, even if the
    // session ends.
    const std::shared_ptr<SessionAssistant> keep = assistant_;
    AppActionsHost::TargetsFunction targets = [this, alive](const AppActionsWire& wire) {
        return alive.expired() ? noTargets() : appActionTargets(wire);
    };
    // Evaluated when the host asks, not when the request arrived, so an action found earlier is
    // refused once the stream has changed. Actions that start the microphone also need
    // canStartVoice to be set and to answer true at that moment.
    AppActionsHost::AvailabilityFunction mayPerform = [this, alive, streamer, generation](const RemoteAppAction& action) {
        if (alive.expired() || !isCurrentLiveStream(streamer, generation)) {
            return false;
        }
        if (RemoteAppAction::startsMicrophone(action.operation)) {
            return dependencies_.canStartVoice && dependencies_.canStartVoice();
        }
        return true;
    };
    const auto reply = co_await keep->appActions.handle(std::move(request), std::move(targets), std::move(mayPerform));
    // The reply is dropped if the stream changed during the wait, since it would describe a view
    // the controller no longer sees.
    if (alive.expired() || !reply || !isCurrentLiveStream(streamer, generation)) {
        co_return;
    }
    TolmMessage message{QString(tolm_types::kAppActions)};
    message.appActions = *reply;
    message.workspaceID = workspaceID_;
    message.streamGeneration = generation_;
    dependencies_.send(message);
}

QCoro::Task<std::vector<std::shared_ptr<AppActionTarget>>> RemoteSession::appActionTargets(AppActionsWire request) {
    const std::weak_ptr<bool> alive = alive_;
    std::vector<std::shared_ptr<AppActionTarget>> result;
    // Desktop and display captures have no single application to act on, so they yield no targets.
    // The same empty list is the answer below when the process, window or application kind is
    // unknown.
    if (!assistant_ || !configuration_ || configuration_->selection == CaptureSelection::desktop ||
        configuration_->selection == CaptureSelection::display) {
        co_return result;
    }
    const auto process = windows_.selectedProcessID();
    const QString identifier = targetIdentifier();
    const auto kind = AppVoiceActionMatcher::application(identifier);
    if (!process || !windows_.selectedWindow() || !kind) {
        co_return result;
    }
    const auto window = targetWindowElement(*process);
    if (!window) {
        co_return result;
    }
    const QRectF bounds = inputFrame();
    // Approvals are included when the request asks for them; leaving the field out counts as no.
    const auto candidates = co_await assistant_->actionScanner.targets(
        *window, *process, identifier, bounds, ownsApplication_, request.includeApprovals.value_or(false));
    // Tested before the loop, which reads assistant_ from the session.
    if (alive.expired()) {
        co_return result;
    }
    for (const auto& candidate : candidates) {
        result.push_back(std::make_shared<AccessibleActionTarget>(assistant_->helpers, candidate.action, candidate.element,
                                                                  candidate.window, candidate.bounds, *process, *kind,
                                                                  candidate.approvalContext));
    }
    co_return result;
}

// ---- Screenshot paste ----

void RemoteSession::handleScreenshotMessage(const TolmMessage& message, bool appTargeted) {
    // A request that fails one of these conditions is ignored without a reply. The same goes below
    // for a missing process, selected window or accessible window.
    if (!assistant_ || dependencies_.pasteboard == nullptr || !supportsScreenshotPaste_ || !appTargeted ||
        !message.screenshot || !isOpenAIAssistant(targetIdentifier())) {
        return;
    }
    const auto process = windows_.selectedProcessID();
    if (!process || !windows_.selectedWindow()) {
        return;
    }
    const auto window = targetWindowElement(*process);
    if (!window) {
        return;
    }
    const std::weak_ptr<bool> alive = alive_;
    const ScreenStreamer* const streamer = streamer_.get();
    const std::optional<std::uint32_t> generation = generation_;
    // The bounds, process and window are fixed now, when the request arrives, so the paste goes to
    // the window that was selected then even if the selection changes later.
    const QRectF bounds = inputFrame();
    const std::int64_t processID = *process;
    const AccessibleElement element = *window;
    ScreenshotPasteHost::PasteAction paste = [this, streamer, generation, element, processID, bounds](QByteArray png) {
        return pasteScreenshot(std::move(png), streamer, generation, element, processID, bounds);
    };
    // May be called after the session has ended or its stream has changed; in both cases the
    // answer is discarded.
    ScreenshotPasteHost::Reply reply = [this, alive, streamer, generation](const ScreenshotWire& wire) {
        if (alive.expired() || !isCurrentLiveStream(streamer, generation)) {
            return;
        }
        TolmMessage answer{QString(tolm_types::kScreenshot)};
        answer.screenshot = wire;
        answer.workspaceID = workspaceID_;
        answer.streamGeneration = generation;
        dependencies_.send(answer);
    };
    assistant_->screenshots.handle(*message.screenshot, std::move(paste), std::move(reply));
}

QCoro::Task<> RemoteSession::pasteScreenshot(QByteArray png, const ScreenStreamer* streamer,
                                             std::optional<std::uint32_t> generation, AccessibleElement window,
                                             std::int64_t processID, QRectF bounds) {
    const std::weak_ptr<bool> alive = alive_;
    // Throws instead of returning, so that an outdated request ends as cancelled and can't pass
    // for a finished paste.
    if (!isCurrentLiveStream(streamer, generation)) {
        throw CancellationError();
    }
    const std::shared_ptr<SessionAssistant> keep = assistant_;
    // Lives in this coroutine's frame until the paste ends, while keep holds the scanner and
    // helpers it was given. Its two callbacks let it ask whether the stream is still live and
    // release the controller's held input, and both test alive before using the session.
    ScreenshotPasteAction action{
        keep->composerScanner,
        keep->helpers,
        *dependencies_.pasteboard,
        std::move(window),
        processID,
        bounds,
        ownsApplication_,
        [this, alive, streamer, generation] { return !alive.expired() && isCurrentLiveStream(streamer, generation); },
        [this, alive] {
            if (!alive.expired()) {
                input_.releaseInput();
            }
        },
    };
    co_await action.paste(std::move(png));
}

}  // namespace brimvale
