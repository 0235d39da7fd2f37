/*
 * Runs one remote session on the desktop: it picks what to capture, streams it, and turns incoming
 * messages into pointer, scroll and keyboard input. start() runs prepare(), prepareDisplay() and
 * startStream() in that order, because each relies on what the one before stored: the
 * configuration, then a physical display or a virtual monitor, then the streamer. Coroutines such
 * as prepareDisplay() may resume after the session is gone, so they hold a weak pointer to alive_
 * and test it after a wait before touching members. stop() ends input and puts windows back, while
 * stopStream() and releaseDisplay() end the streamer and the monitor.
 */
#include "remote/host/remote_session.h"

#include "core/error.h"
#include "core/launch.h"
#include "link/wire/session_geometry.h"
#include "link/wire/tolm_error.h"

#include <QLoggingCategory>

#include <algorithm>
#include <cmath>

namespace brimvale {

Q_LOGGING_CATEGORY(lcRemoteHost, "brimvale.RemoteHost")

namespace {

// How long startStreamRetrying() sleeps between looks at a blocked desktop.
constexpr std::chrono::milliseconds kBlockedPoll(250);
constexpr std::chrono::milliseconds kLayoutRestoreDelay(250);
constexpr std::chrono::milliseconds kWindowWatchPeriod(750);
constexpr std::uint64_t kSessionModifierMask = quartz_flags::kAccepted;

// The top edge moves down by the strip and the height shrinks by the same amount, so the bottom
// edge stays put. Were the strip 30, a 1200 by 800 frame at 0,0 would become 1200 by 770 at 0,30.
// Nothing is clamped: a frame shorter than the strip gets a negative height.
QRectF belowStrip(const QRectF& frame) {
    return QRectF(frame.x(), frame.y() + RemoteSession::kMenuStrip, frame.width(),
                  frame.height() - RemoteSession::kMenuStrip);
}

}  // namespace

// windows_ and input_ are built from dependencies_, so dependencies_ has to be declared before
// them in the class; declaration order decides, not the order of this list. canFocus copies the
// access pointer instead of capturing the session.
RemoteSession::RemoteSession(Dependencies dependencies, std::optional<QString> workspaceID,
                             bool supportsAppActions, bool supportsScreenshotPaste)
    : dependencies_(std::move(dependencies)),
      windows_({.windows = dependencies_.windows,
                .clock = dependencies_.clock,
                .canFocus = [access = dependencies_.desktopAccess] { return !access->isBlocked(); },
                .ownProcessID = dependencies_.ownProcessID}),
      input_({.injector = dependencies_.injector,
              .clock = dependencies_.clock,
              .doubleClickInterval = dependencies_.doubleClickInterval}),
      workspaceID_(std::move(workspaceID)),
      supportsAppActions_(supportsAppActions),
      supportsScreenshotPaste_(supportsScreenshotPaste) {
    // Without accessibility assistant_ stays empty, so code that uses it has to test it first, as
    // the destructor does.
    if (dependencies_.accessibility != nullptr) {
        // Which assistant app a process is: the streamed target's, when it is that process.
        auto identifierOfProcess = [this,
                                    alive = std::weak_ptr<bool>(alive_)](std::int64_t processID) -> QString {
            if (alive.expired()) {
                return {};  // a task outlived the session
            }
            const auto selected = rootWindows().selectedProcessID();
            // With no selection, or for a process other than the selected one, the answer is a
            // null string.
            return selected && *selected == processID ? targetIdentifier() : QString();
        };
        assistant_ = std::make_shared<SessionAssistant>(*dependencies_.accessibility, dependencies_.injector,
                                                        std::move(identifierOfProcess));
    }
}

// Cancelling both sources wakes the window watch and whatever waits on ending_ instead of leaving
// them to run out their time. Windows and display are not put back here; stop() and
// releaseDisplay() have that task.
RemoteSession::~RemoteSession() {
    windowWatch_.cancel();
    ending_.cancel();
    if (assistant_) {
        // A scan still running on its queue may hold the assistant, not the desktop's
        // accessibility, which goes with this session's owner.
        assistant_->accessibility.close();
    }
}

// A physical display takes precedence over a virtual monitor. If the chosen display is no longer
// listed the result is an empty rectangle, which handleMessage() recognises by its zero width and
// answers by dropping the message.
QRectF RemoteSession::displayRect() const {
    if (physicalDisplayID_) {
        for (const auto& display : dependencies_.media->physicalDisplays()) {
            if (display.display.id == QString::number(*physicalDisplayID_)) {
                return display.bounds;
            }
        }
        return {};
    }
    if (const VirtualMonitor* monitor = rootMonitor()) {
        return monitor->frame();
    }
    return {};
}

// The parent's monitor comes first, then the session's own. The result is null before
// prepareDisplay() has made a monitor and again after letGoOfDisplay(), so callers have to test
// it.
VirtualMonitor* RemoteSession::rootMonitor() const {
    if (parent_ && parent_->monitor_) {
        return parent_->monitor_.get();
    }
    return monitor_.get();
}

// The desktop rectangle that normalized pointer positions are mapped onto. A panel region is
// relative to the display, so it is shifted by the display's origin: a region at 400,0 on a
// display at 1920,0 gives 2320,0. For a window the frame is read on each call, so input follows a
// window that moves; an unreadable or empty window falls back to the whole display.
QRectF RemoteSession::inputFrame() const {
    if (const auto region = panelRegion()) {
        return region->translated(displayRect().topLeft());
    }
    if (configuration_ && configuration_->selection == CaptureSelection::window) {
        if (const auto selected = rootWindows().selectedWindow()) {
            if (const auto window = dependencies_.windows->readWindow(*selected);
                window && window->frame.width() > 0 && window->frame.height() > 0) {
                return QRectF(window->frame);
            }
        }
    }
    return displayRect();
}

// With app panels this is the whole display even when input is narrowed to one panel's region. For
// other selections the two frames are the same.
QRectF RemoteSession::captureFrame() const {
    if (configuration_ && configuration_->selection == CaptureSelection::appPanels) {
        return displayRect();
    }
    return inputFrame();
}

// False for a display selection and before prepare() has finished. handleMessage() then neither
// raises a window nor names a process for key input.
bool RemoteSession::isAppTargeted() const {
    return configuration_ && (configuration_->selection == CaptureSelection::application ||
                              configuration_->selection == CaptureSelection::window ||
                              configuration_->selection == CaptureSelection::appPanels);
}

// Empty when no window is active, when the active window can no longer be read, or when it has no
// process ID. The cast brings the ID to the width that the selected process ID is compared in.
std::optional<std::int32_t> RemoteSession::frontmostProcess() const {
    const auto active = dependencies_.windows->snapshot().activeWindow;
    if (!active) {
        return std::nullopt;
    }
    const auto window = dependencies_.windows->readWindow(*active);
    if (!window || !window->pid) {
        return std::nullopt;
    }
    return static_cast<std::int32_t>(*window->pid);
}

void RemoteSession::focusSelectedWindow() {
    rootWindows().focusSelectedWindow();
}

// An unknown frontmost process compares unequal to the selected one, so the target is focused in
// that case too. When the target is already in front nothing happens, which spares a run of
// pointer moves from refocusing it each time.
void RemoteSession::bringTargetForward() {
    const auto process = rootWindows().selectedProcessID();
    if (!process || frontmostProcess() == process) {
        return;
    }
    focusSelectedWindow();
}

void RemoteSession::handleMessage(const TolmMessage& message) {
    // Handled ahead of the checks below so that held keys and buttons can be let go even while the
    // stream is paused, the desktop is blocked or the session is stopping.
    if (message.type == QLatin1String("releaseInput")) {
        input_.releaseInput();
        return;
    }
    if (!configuration_ || stopping_ || !streamer_) {
        return;
    }
    if (streamer_->flags().videoPaused || dependencies_.desktopAccess->isBlocked()) {
        return;
    }
    if (!(displayRect().width() > 0)) {
        return;
    }
    // Answered before the sentVideo test, because a keyframe may be needed before any video has
    // gone out.
    if (message.type == QLatin1String("keyframe")) {
        streamer_->requestKeyframe();
        return;
    }
    // Input from here on needs a streamer that has sent video and is neither paused nor stopped,
    // so nobody acts on a picture that was not sent yet.
    const auto flags = streamer_->flags();
    if (!flags.sentVideo || flags.videoPaused || flags.stopped) {
        return;
    }
    const bool appTargeted = isAppTargeted();
    const QString& type = message.type;
    if (type == QLatin1String("pointer")) {
        if (appTargeted) {
            bringTargetForward();
        }
        const QRectF frame = inputFrame();
        if (!input_.inputAllowed() || !message.x || !message.y) {
            return;
        }
        const auto point = mapNormalizedPoint(*message.x, *message.y, frame);
        if (!point) {
            return;
        }
        input_.mouseCursor().normalizedPoint.reset();
        const QString phase = message.phase.value_or(QStringLiteral("click"));
        input_.pointer(phase, message.clickCount, message.modifiers.value_or(0), *point);
        // Moves and drags arrive in long runs and are not counted as presses. A message without a
        // phase was turned into "click" above, so it does count.
        if (phase != QLatin1String("move") && phase != QLatin1String("drag") &&
            phase != QLatin1String("rightDrag")) {
            streamer_->notePress();
        }
    } else if (type == QLatin1String("mouse")) {
        if (appTargeted) {
            bringTargetForward();
        }
        input_.relativePointer(message, inputFrame());
        // Unlike "pointer" above, a missing phase is not taken for a click here: an empty optional
        // equals neither string.
        if (message.phase == QStringLiteral("click") || message.phase == QStringLiteral("right")) {
            streamer_->notePress();
        }
    } else if (type == QLatin1String("scroll")) {
        if (appTargeted) {
            bringTargetForward();
        }
        // The point stays empty when either coordinate is missing or the mapping yields nothing,
        // and the scroll is still passed on.
        std::optional<QPointF> point;
        if (message.x && message.y) {
            point = mapNormalizedPoint(*message.x, *message.y, inputFrame());
        }
        input_.scroll(point, message.dx.value_or(0), message.dy.value_or(0));
    } else if (type == QLatin1String("text")) {
        std::optional<std::int32_t> process;
        if (appTargeted) {
            bringTargetForward();
            process = rootWindows().selectedProcessID();
        }
        const QString text = message.text.value_or(QString());
        // The limit is on UTF-8 bytes, not on characters: "é" counts as two. Text over the limit
        // is dropped whole rather than cut, and what passes is typed in pieces, with 20 UTF-16
        // units given as the piece size.
        if (input_.inputAllowed() && static_cast<std::size_t>(text.toUtf8().size()) <= kMaxTextBytes) {
            for (const auto& chunk : utf16Chunks(text, 20)) {
                input_.typeText(QString::fromUtf16(chunk.data(), static_cast<qsizetype>(chunk.size())),
                                process);
            }
        }
        if (!text.isEmpty()) {
            streamer_->noteInput();
        }
    } else if (type == QLatin1String("key")) {
        if (!message.key) {
            return;
        }
        std::optional<std::int32_t> process;
        if (appTargeted) {
            bringTargetForward();
            process = rootWindows().selectedProcessID();
        }
        if (input_.inputAllowed()) {
            const RemoteKeyPress press = macKeyPress(*message.key);
            input_.pressKey(press.keyCode, press.modifiers, process);
        }
        streamer_->noteInput();
    } else if (type == QLatin1String("keyboard")) {
        if (!message.hardwareKey) {
            return;
        }
        std::optional<std::int32_t> process;
        if (appTargeted) {
            bringTargetForward();
            process = rootWindows().selectedProcessID();
        }
        const HardwareKeyEvent& key = *message.hardwareKey;
        input_.key(key.keyCode, key.phase, key.modifiers, process);
        // A key code above 127, or a modifier bit outside the mask, still reaches input_.key() but
        // is not counted as input for the streamer.
        if (key.keyCode <= 127 && (key.modifiers & ~kSessionModifierMask) == 0) {
            streamer_->noteInput();
        }
    } else if (type == QLatin1String("screenshot")) {
        handleScreenshotMessage(message, appTargeted);
    } else if (type == QLatin1String("appActions")) {
        handleAppActionsMessage(message, appTargeted);
    } else if (type == QLatin1String("focusedText")) {
        if (message.focusedText) {
            handleFocusedText(*message.focusedText, appTargeted);
        }
    }
}

// The streamer is kept and only paused, since resumeStream() requires a paused streamer to start
// from. Releasing input keeps a key held at this moment from staying down.
void RemoteSession::suspend() {
    if (streamer_) {
        streamer_->setVideoPaused(true);
    }
    resetAssistant();
    input_.releaseInput();
}

// Replaces the paused streamer with a new one instead of unpausing it. True means that
// startStream() returned without throwing; refusal, cancellation and errors give false.
// CancellationError is caught first so that a cancelled start is not reported through onFailure_.
QCoro::Task<bool> RemoteSession::resumeStream() {
    if (!streamer_ || !streamer_->flags().videoPaused || stopping_ ||
        dependencies_.desktopAccess->isBlocked()) {
        co_return false;
    }
    const std::weak_ptr<bool> alive = alive_;
    // Read before the restart, which takes the old streamer out. HEVC is allowed again only if the
    // paused stream was using it.
    const auto encoding = streamer_->videoEncoding();
    const bool hevc = encoding && encoding->codec == VideoCodec::hevc;
    try {
        co_await startStream(std::nullopt, hevc, true);
        co_return true;
    } catch (const CancellationError&) {
        co_return false;
    } catch (const Error& error) {
        if (!alive.expired() && onFailure_) {
            onFailure_(error.message());
        }
        co_return false;
    }
}

// The choice is remembered even when there is no streamer, and startStream() applies it to the new
// streamer on a restart.
QCoro::Task<> RemoteSession::setAudioEnabled(bool enabled) {
    audioEnabled_ = enabled;
    if (streamer_) {
        co_await streamer_->setAudioEnabled(enabled);
    }
}

QCoro::Task<> RemoteSession::takeOutStreamer() {
    // Whatever the assistant features were doing belonged to the stream that ends here.
    resetAssistant();
    // Moved out before the wait, so streamer_ is already null while the old one stops: its late
    // callbacks fail the current() test and incoming input is dropped. The local keeps the old
    // streamer alive until stop() has finished, even if the session goes first.
    std::unique_ptr<ScreenStreamer> old = std::move(streamer_);
    if (old) {
        co_await old->stop();
    }
}

// A restart stops the old streamer first, keeps hasProducedVideo_ and turns audio back on. A first
// start clears hasProducedVideo_ and afterwards focuses the selected window, which a restart
// leaves alone.
QCoro::Task<> RemoteSession::startStream(std::optional<std::uint32_t> generation, bool allowHEVC,
                                         bool restart) {
    const std::weak_ptr<bool> alive = alive_;
    generation_ = generation;
    if (restart) {
        co_await takeOutStreamer();
        if (alive.expired()) {
            co_return;
        }
    } else {
        hasProducedVideo_ = false;
    }
    co_await startStreamRetrying(generation, allowHEVC, restart);
    if (alive.expired()) {
        co_return;
    }
    if (restart && audioEnabled_ && streamer_) {
        // An audio error is sent as a notice and not thrown, so the video that has just started
        // goes on.
        try {
            co_await setAudioEnabled(true);
        } catch (const Error& error) {
            if (alive.expired()) {
                co_return;
            }
            TolmMessage notice(QStringLiteral("sessionNotice"));
            notice.text = error.message();
            dependencies_.send(notice);
        }
    }
    if (!restart && !dependencies_.desktopAccess->isBlocked()) {
        focusSelectedWindow();
    }
}

// Repeats the attempt until one runs through without the desktop being interrupted, judged by
// comparing interruption() before and after. With 4 before and 4 after, a success ends the loop
// and a failure goes to the caller. With 4 before and 5 after, even a successful start is taken
// down and tried again.
QCoro::Task<> RemoteSession::startStreamRetrying(std::optional<std::uint32_t> generation, bool allowHEVC,
                                                 bool restart) {
    const std::weak_ptr<bool> alive = alive_;
    DesktopAccess* access = dependencies_.desktopAccess;
    for (;;) {
        while (access->isBlocked()) {
            try {
                const CancellationToken ending = ending_.token();
                QCoro::Task<> pause = dependencies_.clock.sleep(kBlockedPoll, ending);
                co_await pause;
            } catch (const CancellationError&) {
                co_return;  // the session ended; alive or not, nothing starts
            }
            if (alive.expired()) {
                co_return;
            }
        }
        const std::int64_t token = access->interruption();
        // The exception is stored because C++ does not allow co_await inside a catch block, and a
        // retry has to await takeOutStreamer().
        std::exception_ptr failure;
        try {
            co_await startStreamAttempt(generation, allowHEVC, restart);
        } catch (...) {
            failure = std::current_exception();
        }
        if (alive.expired()) {
            co_return;
        }
        if (!failure && access->interruption() == token) {
            co_return;
        }
        if (failure) {
            // Refreshing first lets an interruption that has not been noticed yet show up in the
            // count. Otherwise a failure caused by it would be thrown to the caller instead of
            // retried.
            access->refresh();
            if (access->interruption() == token) {
                std::rethrow_exception(failure);
            }
        }
        // The desktop was interrupted during the attempt: what it made is not to be trusted.
        co_await takeOutStreamer();
        if (alive.expired()) {
            co_return;
        }
    }
}

QCoro::Task<> RemoteSession::startStreamAttempt(std::optional<std::uint32_t> generation, bool allowHEVC,
                                                bool restart) {
    if (stopping_ || !configuration_) {
        throw TolmError(QStringLiteral("The workspace has closed."));
    }
    std::optional<std::uint32_t> display = physicalDisplayID_;
    if (!display) {
        const VirtualMonitor* monitor = rootMonitor();
        if (monitor == nullptr) {
            throw TolmError(QStringLiteral("The workspace has closed."));
        }
        display = monitor->displayID().value_or(0);
    }
    if (dependencies_.desktopAccess->isBlocked()) {
        throw CancellationError();
    }
    const std::optional<QRectF> region = panelRegion();
    ScreenStreamer::Start start{.display = display,
                                .configuration = streamConfiguration(region),
                                .hevc = allowHEVC && configuration_->preferHEVC};
    // The default is the whole display, with fractions cut off: a width of 1512.5 becomes 1512. A
    // panel region or a window replaces this size below.
    const QRectF area = displayRect();
    start.size =
        DesktopSize{static_cast<std::int64_t>(area.width()), static_cast<std::int64_t>(area.height())};
    if (region) {
        start.sourceRect = region;
        start.size = DesktopSize{static_cast<std::int64_t>(region->width()),
                                 static_cast<std::int64_t>(region->height())};
    }
    // Running is judged by the window list: a process counts as running while at least one listed
    // window carries its ID.
    const auto processIsRunning = [this](std::int32_t process) {
        const auto all = dependencies_.windows->allWindows();
        return std::any_of(all.begin(), all.end(), [&](const DesktopWindow& w) { return w.pid == process; });
    };
    if (configuration_->selection == CaptureSelection::appPanels) {
        const auto process = rootWindows().selectedProcessID();
        if (!process || !processIsRunning(*process)) {
            throw TolmError(QStringLiteral("This app has quit."));
        }
    } else if (configuration_->selection == CaptureSelection::window) {
        const auto window = configuration_->windowID
                                ? dependencies_.windows->readWindow(*configuration_->windowID)
                                : std::nullopt;
        if (!window) {
            throw TolmError(QStringLiteral("This window has closed. Remove it from the remote list."));
        }
        // A window is captured by its own ID, so the display is cleared and the size comes from
        // the window's current frame.
        start.display.reset();
        start.window = window->id;
        start.size = DesktopSize{window->frame.width(), window->frame.height()};
    } else if (const auto process = rootWindows().selectedProcessID()) {
        if (!processIsRunning(*process)) {
            throw TolmError(
                QStringLiteral("This app has quit. Remove it from the remote list and add it again."));
        }
    }
    auto streamer = dependencies_.media->makeStreamer(generation, restart);
    ScreenStreamer* raw = streamer.get();
    const std::weak_ptr<bool> alive = alive_;
    // A new streamer may take the freed address of the one before: the serial tells them apart.
    const std::uint64_t serial = ++streamerSerial_;
    // alive has to be tested first, because the other two comparisons read members of the session.
    // If streamer 3 is freed and streamer 4 lands on its address, the pointers match but 3 and 4
    // do not.
    const auto current = [this, alive, raw, serial] {
        return !alive.expired() && streamerSerial_ == serial && streamer_.get() == raw;
    };
    streamer->onFailure = [this, current, raw](QString text) {
        if (!current()) {
            return;
        }
        // Access is refreshed before deciding, so a failure that comes from a blocked desktop or a
        // paused stream is not reported as a session failure. raw may be read here because
        // current() has shown that streamer_ still owns it.
        dependencies_.desktopAccess->refresh();
        if (dependencies_.desktopAccess->isBlocked() || raw->flags().videoPaused) {
            return;
        }
        if (onFailure_) {
            onFailure_(text);
        }
    };
    streamer->onFrames = [this, current, raw](std::int64_t count) {
        if (!current()) {
            return;
        }
        const auto flags = raw->flags();
        if (flags.sentVideo && !flags.videoPaused && !flags.stopped) {
            // letGoOfDisplay() reads this later to tell a panel session that worked from one that
            // was prepared but showed no video.
            hasProducedVideo_ = true;
        }
        if (onFrames_) {
            onFrames_(count);
        }
    };
    // A stopped or replaced streamer's late chunks are not this session's any more.
    streamer->onAudio = [this, current](QByteArray chunk) {
        if (current() && onAudio_) {
            onAudio_(std::move(chunk));
        }
    };
    // Stored before start() is awaited: callbacks that fire during the start pass the current()
    // test, and after a failed start takeOutStreamer() can still find the streamer.
    streamer_ = std::move(streamer);
    co_await raw->start(start);
    if (alive.expired()) {
        co_return;
    }
    // The streamer may have been taken out during the wait and raw may then dangle, so it is
    // compared before it is read.
    if (streamer_.get() == raw) {
        videoEncoding_ = raw->videoEncoding();
    }
}

// Clears the audio choice too, so a later restart stays silent until audio is enabled again.
// stopping_ is left alone, so the session can stream again.
QCoro::Task<> RemoteSession::stopStream() {
    input_.releaseInput();
    audioEnabled_ = false;
    co_await takeOutStreamer();
}

// Hands the running stream to a new generation without restarting it. Held input and assistant
// work are dropped so that they do not carry over from the previous one.
void RemoteSession::activate(std::uint32_t generation, bool focus) {
    generation_ = generation;
    resetAssistant();
    input_.releaseInput();
    if (focus && !dependencies_.desktopAccess->isBlocked()) {
        focusSelectedWindow();
    }
}

// With the generation cleared, isCurrentLiveStream() refuses the number that was valid before. The
// video itself is not touched.
void RemoteSession::withdrawInput() {
    generation_.reset();
    input_.releaseInput();
}

// stopping_ is set before anything else, so a second call returns at once and messages, resumes
// and new stream attempts are refused from here on. The streamer and the monitor are still there
// afterwards.
void RemoteSession::stop(bool focus) {
    if (stopping_) {
        return;
    }
    stopping_ = true;
    windowWatch_.cancel();
    ending_.cancel();
    resetAssistant();
    input_.releaseInput();
    if (parent_) {
        return;  // the windows are the root's to put back
    }
    if (focus) {
        focusSelectedWindow();
    }
    closeOpenedRightPane();
    rootWindows().restoreWindows();
}

// Returns the window places to hold, or nothing when there was no virtual monitor. The places are
// read while the monitor still stands, since its frame is needed to work them out, and
// configuration_ is cleared last because the panel check reads it.
std::optional<std::vector<WindowManager::Place>> RemoteSession::letGoOfDisplay() {
    std::optional<std::vector<WindowManager::Place>> keep;
    if (monitor_) {
        if (configuration_ && configuration_->selection == CaptureSelection::appPanels && preparedSize_ &&
            !hasProducedVideo_) {
            monitor_->markPreparationFailed();
        }
        // The desktop's window manager may place windows anew once the monitor is gone: what
        // stop() put back, and every other window, is kept where it stood.
        keep = rootWindows().placesAfterLeaving(monitor_->frame());
        monitor_->close();
        monitor_.reset();
    }
    physicalDisplayID_.reset();
    configuration_.reset();
    return keep;
}

QCoro::Task<> RemoteSession::releaseDisplay() {
    std::optional<std::vector<WindowManager::Place>> keep = letGoOfDisplay();
    if (!keep) {
        co_return;
    }
    // The last thing this does: the session may be gone when the hold ends.
    QCoro::Task<> holding = rootWindows().holdPlaces(std::move(*keep));
    co_await holding;
}

// The variant for callers that cannot await. If an earlier releaseDisplay() has already dropped
// the monitor and is still holding, there are no new places, but holdingPlaces() is true and an
// empty list is passed on.
void RemoteSession::releaseDisplayNow() {
    std::optional<std::vector<WindowManager::Place>> keep = letGoOfDisplay();
    if (keep || rootWindows().holdingPlaces()) {
        rootWindows().holdPlacesNow(keep.value_or(std::vector<WindowManager::Place>()));
    }
}

// Unlike the hold in releaseDisplay(), this one carries the ending_ token, so stop() can cut it
// short.
QCoro::Task<> RemoteSession::holdOtherWindows(std::vector<WindowManager::Place> others) {
    const CancellationToken ending = ending_.token();
    QCoro::Task<> holding = rootWindows().holdPlaces(std::move(others), ending);
    co_await holding;
}

// The monitor belongs to the root session, so a child does nothing. The frame is read after the
// pause, so a monitor that changed or went away meanwhile is taken into account.
QCoro::Task<> RemoteSession::reapplyLayout() {
    if (parent_) {
        co_return;
    }
    const std::weak_ptr<bool> alive = alive_;
    try {
        const CancellationToken ending = ending_.token();
        QCoro::Task<> pause = dependencies_.clock.sleep(kLayoutRestoreDelay, ending);
        co_await pause;
    } catch (const CancellationError&) {
        // A cut-short pause still restores.
    }
    if (alive.expired()) {
        co_return;
    }
    // stop() sets stopping_ before it cancels the pause, so a stopped session does not lay out
    // again the windows it has just put back.
    if (monitor_ && !stopping_) {
        rootWindows().applyLayout(monitor_->frame());
    }
}

void RemoteSession::releaseAnnouncement() {
    if (streamer_) {
        streamer_->releaseAnnouncement();
    }
}

void RemoteSession::recordRootLayout() {
    if (monitor_) {
        rootWindows().recordLayout(monitor_->frame());
    }
}

// The streamer is read only after it has proved equal to streamer_, so an outdated pointer is
// merely compared. Generations must match exactly, empty included: after activate(7, ...) a caller
// with 7 passes, while one with 6 or with none does not.
bool RemoteSession::isCurrentLiveStream(const ScreenStreamer* streamer,
                                        std::optional<std::uint32_t> generation) const {
    if (stopping_ || dependencies_.desktopAccess->isBlocked() || streamer == nullptr ||
        streamer != streamer_.get() || generation != generation_) {
        return false;
    }
    const auto flags = streamer->flags();
    return flags.sentVideo && !flags.videoPaused && !flags.stopped;
}

// The returned size can differ from the configured one, because prepareDisplay() may enlarge the
// monitor to fit the window. The stream starts without a generation; activate() assigns one.
QCoro::Task<DesktopSize> RemoteSession::start(SessionConfiguration configuration, QString deviceName,
                                              bool allowHEVC) {
    co_await prepare(configuration);
    co_await prepareDisplay(deviceName);
    co_await startStream(std::nullopt, allowHEVC, false);
    co_return preparedSize_.value_or(DesktopSize{});
}

// configuration_ is stored as the last step, so when something here throws on a first run,
// prepareDisplay() and handleMessage() still see a session without a configuration.
QCoro::Task<> RemoteSession::prepare(SessionConfiguration configuration) {
    const std::weak_ptr<bool> alive = alive_;
    configuration.validated();
    co_await dependencies_.desktopAccess->waitUntilUsable();
    if (alive.expired()) {
        co_return;
    }
    if (configuration.selection == CaptureSelection::display) {
        // Kept in a local because chosen points into this list until the end of the block. Without
        // a requested ID the first display is taken.
        const auto displays = dependencies_.media->physicalDisplays();
        const PhysicalDisplay* chosen = nullptr;
        for (const auto& display : displays) {
            if (!configuration.displayID || display.display.id == *configuration.displayID) {
                chosen = &display;
                break;
            }
        }
        // toUInt() returns 0 for text that is not a number, so the flag is needed to tell a bad ID
        // from display 0.
        bool isNumber = false;
        const std::uint32_t number = chosen ? chosen->display.id.toUInt(&isNumber) : 0;
        if (!chosen || !isNumber) {
            throw TolmError(QStringLiteral("The display was disconnected. Refresh and select it again."));
        }
        physicalDisplayID_ = number;
        sourceName_ = chosen->display.name;
    } else if (configuration.windowID) {
        target_ = rootWindows().captureWindow(*configuration.windowID);
    }
    if (target_) {
        // True when the session is for the whole app and not one window; runWindowWatch() then
        // also takes in windows that the app opens later.
        ownsApplication_ = configuration.selection == CaptureSelection::application ||
                           configuration.selection == CaptureSelection::appPanels;
        rootWindows().selectWindow(*target_, ownsApplication_);
        const QString app = target_->className.isEmpty() ? QStringLiteral("App") : target_->className;
        if (configuration.selection == CaptureSelection::window) {
            // The title is read again after the window was selected, with the captured title as
            // fallback. Class "Editor" and title "notes" give "Editor · notes"; an empty title
            // leaves "Editor", and an empty class name becomes "App".
            QString title = target_->title;
            if (const auto selected = rootWindows().selectedWindow()) {
                if (const auto window = dependencies_.windows->readWindow(*selected)) {
                    title = window->title;
                }
            }
            sourceName_ = title.isEmpty() ? app : app + QStringLiteral(" · ") + title;
        } else {
            sourceName_ = app;
        }
    }
    if (configuration.selection == CaptureSelection::appPanels) {
        const QString identifier = targetIdentifier();
        if (identifier != QLatin1String("com.openai.codex") &&
            identifier != QLatin1String("com.openai.chat")) {
            throw TolmError(QStringLiteral("App Windows is only supported for ChatGPT."));
        }
        makePanels();
    }
    configuration_ = configuration;
}

// Needs target_ to be set. The size the window really took is written through placed, which has to
// stay valid across the wait; the caller keeps it in its own coroutine frame. If the move throws,
// placed is left unchanged.
QCoro::Task<> RemoteSession::moveTargetOnto(QRectF monitorFrame, QSizeF* placed) {
    // Named before the await: temporaries inside an awaited expression are not safe with GCC
    // 12's coroutines (a captured token is released twice).
    const CancellationToken ending = ending_.token();
    std::function<void()> check = [ending] { ending.throwIfCancelled(); };
    QCoro::Task<QSizeF> moving = rootWindows().moveSelectedWindow(
        *target_, belowStrip(monitorFrame), ownsApplication_, std::move(check), monitorFrame, ending);
    *placed = co_await moving;
}

QCoro::Task<> RemoteSession::prepareDisplay(QString deviceName) {
    const std::weak_ptr<bool> alive = alive_;
    if (!configuration_) {
        throw TolmError(QStringLiteral("Select remote content first."));
    }
    co_await dependencies_.desktopAccess->waitUntilUsable();
    if (alive.expired()) {
        co_return;
    }
    // A physical display is used as it stands: its size is recorded, and no monitor is made, no
    // window moved and no watch started.
    if (physicalDisplayID_) {
        const QRectF bounds = displayRect();
        preparedSize_ = DesktopSize{static_cast<std::int64_t>(bounds.width()),
                                    static_cast<std::int64_t>(bounds.height())};
        co_return;
    }
    const DesktopSize configured = configuration_->size;
    // A window manager may place every window anew when a monitor appears; only the session's own
    // windows are to move, so the others are kept where they stand.
    const std::vector<WindowManager::Place> others = rootWindows().otherWindowsPlaces();
    monitor_ = dependencies_.media->makeMonitor(configured, deviceName,
                                                configuration_->selection == CaptureSelection::appPanels);
    try {
        co_await monitor_->prepare(configured);
    } catch (...) {
        // The session may have gone during the wait, so alive is tested before monitor_ is
        // touched. The failed monitor stays in place for letGoOfDisplay() to close.
        if (!alive.expired() && monitor_) {
            monitor_->markPreparationFailed();
        }
        throw;
    }
    if (alive.expired()) {
        co_return;
    }
    {
        QCoro::Task<> holding = holdOtherWindows(others);
        co_await holding;
    }
    if (alive.expired()) {
        co_return;
    }
    if (!monitor_ || !configuration_) {
        throw CancellationError();  // released while the windows settled
    }
    DesktopSize size = configured;
    if (configuration_->selection == CaptureSelection::appPanels) {
        std::exception_ptr failure;
        try {
            co_await relayoutPanels();
        } catch (...) {
            failure = std::current_exception();
        }
        if (alive.expired()) {
            co_return;
        }
        if (failure) {
            // Rethrown here just to sort it by type: a cancellation passes through without marking
            // the monitor, while other errors mark its preparation as failed.
            try {
                std::rethrow_exception(failure);
            } catch (const CancellationError&) {
                throw;
            } catch (...) {
                if (monitor_) {
                    monitor_->markPreparationFailed();
                }
                throw;
            }
        }
    } else if (target_) {
        QSizeF placed;
        co_await moveTargetOnto(monitor_->frame(), &placed);
        if (alive.expired()) {
            co_return;
        }
        // An app may not accept the size it is given, so the monitor is fitted to the size the
        // window really took plus the menu strip. After a resize the other windows are held in
        // place again and the target is moved once more. This happens one time; the result of the
        // second move is not measured.
        const DesktopSize grown = configured.expanded(placed.width(), placed.height(), 0, kMenuStrip);
        if (!(grown == configured)) {
            co_await monitor_->resize(grown);
            if (alive.expired()) {
                co_return;
            }
            QCoro::Task<> holding = holdOtherWindows(others);
            co_await holding;
            if (alive.expired()) {
                co_return;
            }
            co_await moveTargetOnto(monitor_->frame(), &placed);
            if (alive.expired()) {
                co_return;
            }
            size = grown;
        }
    }
    preparedSize_ = size;
    rootWindows().recordLayout(monitor_->frame());
    // The previous watch is cancelled so that two do not run side by side, and the new one needs a
    // fresh source because a cancelled one stays cancelled. The empty handler keeps an error in
    // the watch from reaching the session.
    windowWatch_.cancel();
    windowWatch_ = CancellationSource();
    launch(runWindowWatch(windowWatch_.token()), [](std::exception_ptr) {});
}

// The token is taken by value, so it can still be asked after the session is gone; that is why it
// and alive are tested before any member is read. The loop ends on cancellation, on stop() or when
// the monitor is released.
QCoro::Task<> RemoteSession::runWindowWatch(CancellationToken cancel) {
    const std::weak_ptr<bool> alive = alive_;
    while (!cancel.isCancelled()) {
        try {
            co_await dependencies_.clock.sleep(kWindowWatchPeriod, cancel);
        } catch (const CancellationError&) {
            // Looked at below.
        }
        if (cancel.isCancelled() || alive.expired() || stopping_ || !monitor_) {
            co_return;
        }
        // A blocked desktop skips this round but keeps the watch going, so checking resumes once
        // access is back.
        if (dependencies_.desktopAccess->isBlocked()) {
            continue;
        }
        // A session for a single window leaves the app's other windows where they are.
        if (ownsApplication_) {
            rootWindows().adoptNewWindows(belowStrip(monitor_->frame()));
        }
        // Columns the user dragged out of place are reported once, until they are laid out again.
        if (panels_ && !layoutPending_ && columnsDrifted()) {
            layoutPending_ = true;
            if (onLayoutChange_) {
                onLayoutChange_();
            }
        }
    }
}

}  // namespace brimvale
