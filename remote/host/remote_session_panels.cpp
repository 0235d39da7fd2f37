// The three ChatGPT columns of an App Windows session: the column controller, the layout that
// survives screen locks, and the split into one session per column.
#include "remote/host/remote_session.h"

#include "core/error.h"
#include "remote/host/column_stream.h"
#include "link/wire/key_events.h"
#include "link/wire/tolm_error.h"
#include "platform/input/input_events.h"
#include "platform/input/input_injector.h"

#include <cmath>
#include <exception>

namespace brimvale {
namespace {

// How long `relayoutPanels` waits between two looks at a locked or otherwise blocked desktop.
constexpr std::chrono::milliseconds kPanelsBlockedPoll(250);
// ChatGPT's shortcut for its right panel.
constexpr std::uint16_t kPanelShortcutKey = 11;  // B
// Slack in the size checks of `layoutPanels`, in the same units as the window frames. A difference
// of 8 already fails the final check, while the first check lets the width exceed the limit by
// exactly 8.
constexpr double kFitTolerance = 8;

// Cuts the menu strip off the top and keeps the bottom edge. With a strip of 28, a display of 2400
// by 1280 at (1280, 0) leaves 2400 by 1252 at (1280, 28).
QRectF areaBelowStrip(const QRectF& frame) {
    return QRectF(frame.x(), frame.y() + RemoteSession::kMenuStrip, frame.width(),
                  frame.height() - RemoteSession::kMenuStrip);
}

// ChatGPT's right-panel shortcut, to its process: it opens the panel, or closes it when open.
void postPanelShortcut(InputInjector* injector, std::int32_t processID) {
    KeyEvent down;
    down.virtualKey = kPanelShortcutKey;
    down.flags = quartz_flags::kCommand | quartz_flags::kShift;
    down.processID = processID;
    // The release is a copy, so it reaches the same key and process, but with the modifiers
    // cleared. Since the shortcut toggles, one extra call undoes the last; callers must know the
    // state of the panel first.
    KeyEvent up = down;
    up.down = false;
    up.flags = 0;
    up.releaseMarker = true;
    injector->postKey(down);
    injector->postKey(up);
}

}  // namespace

void RemoteSession::makePanels() {
    // Cleared before anything can return early, so a failed attempt leaves no panels of an earlier
    // window behind. The panels go before the drag they were built with.
    panels_.reset();
    dividerDrag_.reset();
    const auto process = windows_.selectedProcessID();
    if (!windows_.selectedWindow() || !process || !assistant_ || dependencies_.injector == nullptr) {
        return;  // the layout then reports the window as closed
    }
    const auto window = targetWindowElement(*process);
    if (!window) {
        return;
    }
    panelWindow_ = *window;
    dividerDrag_ = std::make_unique<InputDividerDrag>(*dependencies_.injector);
    // The callback captures the injector and the process id by value, so it does not reach back
    // into the session.
    InputInjector* injector = dependencies_.injector;
    const auto processID = static_cast<std::int32_t>(*process);
    panels_ = std::make_unique<ChatGPTPanels>(assistant_->helpers, panelWindow_, *dividerDrag_,
                                              [injector, processID] { postPanelShortcut(injector, processID); });
}

// Undoes a right pane that the split opened and leaves one that was open before. The shortcut is a
// toggle, so sending it in the wrong state would open the pane instead. A window whose frame can't
// be read is taken as gone and gets no keys.
void RemoteSession::closeOpenedRightPane() {
    if (!panels_ || !assistant_ || dependencies_.injector == nullptr ||
        !assistant_->helpers.elementFrame(panelWindow_)) {
        return;
    }
    if (panels_->awaitingRightPane || (panels_->openedRight && panels_->originalRightOpen == false)) {
        postPanelShortcut(dependencies_.injector, static_cast<std::int32_t>(panels_->processID()));
        // Marks the pane as closed, so that a second ending does not toggle it open again.
        panels_->openedRight = false;
    }
}

bool RemoteSession::columnsDrifted() {
    const VirtualMonitor* monitor = rootMonitor();
    // Without panels or a display there is nothing to compare, which counts as no drift. Having
    // both but not three regions does count: no layout has finished yet.
    if (!panels_ || monitor == nullptr) {
        return false;
    }
    if (panelRegions_.size() != 3) {
        return true;
    }
    const ChatGPTPanels::Panes panes{panelRegions_[0], panelRegions_[1], panelRegions_[2]};
    return panels_->layoutDrifted(panes, monitor->frame());
}

// Repeats the layout until one attempt runs without an interruption. An error from an undisturbed
// attempt goes to the caller; an error from an interrupted one is dropped and the layout starts
// over. The stored regions change on success alone.
QCoro::Task<> RemoteSession::relayoutPanels() {
    // The session may be destroyed while this coroutine is suspended. This copy outlives it, so
    // after each wait it can be asked whether the members still exist.
    const std::weak_ptr<bool> alive = alive_;
    if (!monitor_ || !target_ || !panels_) {
        throw TolmError(QStringLiteral("The ChatGPT window has closed."));
    }
    DesktopAccess* access = dependencies_.desktopAccess;
    const auto checkCancelled = [this, alive] {
        // The order matters: `stopping_` is a member and may be read only once the session is
        // known to be alive.
        if (alive.expired() || stopping_) {
            throw CancellationError();
        }
    };
    while (true) {
        while (access->isBlocked()) {
            // Ending the session cancels this token, so the pause need not run to its full length.
            const CancellationToken ending = ending_.token();
            QCoro::Task<> pause = dependencies_.clock.sleep(kPanelsBlockedPoll, ending);
            co_await pause;
            checkCancelled();
        }
        checkCancelled();
        // Taken after the desktop is usable and before the layout starts. A lock that comes and
        // goes during the layout leaves `isBlocked` false at the end, but the changed count still
        // gives it away.
        const std::int64_t token = access->interruption();
        // A lock, sleep or privacy interruption in between spoils the layout: it is redone once
        // the desktop is usable again.
        const auto guard = [access, token, checkCancelled] {
            checkCancelled();
            if (access->isBlocked() || access->interruption() != token) {
                throw CancellationError();
            }
        };
        std::exception_ptr failure;
        std::vector<QRectF> regions;
        try {
            regions = co_await layoutPanels(guard);
        } catch (...) {
            // Held back instead of rethrown, because a lock can make the layout fail with an
            // ordinary error. Whether the failure counts is known once the interruption has been
            // checked.
            failure = std::current_exception();
        }
        checkCancelled();
        const bool interrupted = access->isBlocked() || access->interruption() != token;
        if (!failure && !interrupted) {
            panelRegions_ = std::move(regions);
            layoutPending_ = false;
            // Checked again, as the display may have gone during the wait.
            if (monitor_) {
                windows_.recordLayout(monitor_->frame());
            }
            co_return;
        }
        // An undisturbed success has returned above, so `failure` is set here and may be rethrown.
        if (!interrupted) {
            std::rethrow_exception(failure);
        }
    }
}

// Moves the window below the strip, checks that it fits, arranges the panes and checks that the
// window fills the display. The guard runs after each wait and throws when the session ends or the
// desktop is interrupted, before members are used again.
QCoro::Task<std::vector<QRectF>> RemoteSession::layoutPanels(std::function<void()> guard) {
    const std::weak_ptr<bool> alive = alive_;
    if (!monitor_ || !target_ || !panels_ || !configuration_) {
        throw TolmError(QStringLiteral("The ChatGPT window has closed."));
    }
    const QRectF frame = monitor_->frame();
    const DesktopSize size = configuration_->size;
    const CancellationToken ending = ending_.token();
    QCoro::Task<QSizeF> moving =
        windows_.moveSelectedWindow(*target_, areaBelowStrip(frame), true, guard, std::nullopt, ending);
    const QSizeF placed = co_await moving;
    guard();
    // The height is held against the full display although the target is shorter by the strip. For
    // 2400 by 1280, a placed size of 2408 by 1280 still passes.
    if (placed.width() > static_cast<double>(size.width) + kFitTolerance ||
        placed.height() > static_cast<double>(size.height)) {
        throw TolmError(QStringLiteral("ChatGPT could not fit in the selected size."));
    }
    if (!panels_) {
        throw TolmError(QStringLiteral("The ChatGPT window has closed."));
    }
    const ChatGPTPanels::Panes panes = co_await panels_->preparePanes(guard, frame);
    guard();
    if (alive.expired() || !assistant_) {
        throw CancellationError();
    }
    // Read back through accessibility after the panes were arranged. The size alone is compared: a
    // window still 1600 wide on a display of 2400 is off by 800 and is refused.
    const auto filled = assistant_->helpers.elementFrame(panelWindow_);
    if (!filled || std::abs(filled->width() - frame.width()) >= kFitTolerance ||
        std::abs(filled->height() - (frame.height() - kMenuStrip)) >= kFitTolerance) {
        throw TolmError(QStringLiteral("ChatGPT could not fill the selected size. Restore the window and try again."));
    }
    co_return std::vector<QRectF>(panes.begin(), panes.end());
}

std::vector<std::shared_ptr<WorkspaceSession>> RemoteSession::splitIntoPanels(const std::vector<QString>& ids) {
    // Empty when no shared pointer owns the session; the split is then refused, since each column
    // needs a shared parent.
    const std::shared_ptr<RemoteSession> self = weak_from_this().lock();
    if (ids.size() != 3 || panelRegions_.size() != 3 || !configuration_ || parent_ || !self) {
        throw TolmError(QStringLiteral("ChatGPT's three columns have not finished arranging."));
    }
    // This session becomes the first column and keeps its own id, so the loop below creates
    // columns 1 and 2.
    panelIndex_ = 0;
    sourceName_ = columnSourceName(0);
    std::vector<std::shared_ptr<WorkspaceSession>> sessions{self};
    for (int index = 1; index < 3; ++index) {
        auto column = std::make_shared<RemoteSession>(dependencies_, ids[static_cast<std::size_t>(index)],
                                                      supportsAppActions_, supportsScreenshotPaste_);
        // Each column holds the split session strongly and keeps it alive. The way back is not
        // stored here, so the split itself creates no ownership cycle.
        column->parent_ = self;
        column->configuration_ = configuration_;
        column->panelIndex_ = index;
        column->ownsApplication_ = true;
        column->sourceName_ = columnSourceName(index);
        // The stream's hooks go where the split session's go; its failure handler is the
        // owner's to set per workspace.
        column->onAudio_ = onAudio_;
        column->onFrames_ = onFrames_;
        sessions.push_back(std::move(column));
    }
    return sessions;
}

// None means that the stream is not cut to a column: the session is not split, shows the entire
// app, or has no region for its index yet.
std::optional<QRectF> RemoteSession::panelRegion() const {
    if (!panelIndex_ || wholeAppView_) {
        return std::nullopt;
    }
    // Columns read the regions of the split session and keep no copy, so a new layout there
    // reaches all three at once.
    const std::vector<QRectF>& regions = parent_ ? parent_->panelRegions_ : panelRegions_;
    const auto index = static_cast<std::size_t>(*panelIndex_);
    if (index >= regions.size()) {
        return std::nullopt;
    }
    return regions[index];
}

std::optional<DesktopSize> RemoteSession::workspaceSize() const {
    if (const auto region = panelRegion()) {
        // Fractions are cut off, so a region 600.7 wide gives 600. A session with no region falls
        // back to its own prepared size, then to that of its parent.
        return DesktopSize{static_cast<std::int64_t>(region->width()), static_cast<std::int64_t>(region->height())};
    }
    if (preparedSize_) {
        return preparedSize_;
    }
    return parent_ ? parent_->preparedSize_ : std::nullopt;
}

// The configuration must be set before this call, as it is read unchecked. Of the region, just the
// width shapes a column's stream.
SessionConfiguration RemoteSession::streamConfiguration(const std::optional<QRectF>& region) const {
    if (!region) {
        return *configuration_;
    }
    return columnStreamConfiguration(*configuration_, region->width());
}

void RemoteSession::toggleWholeAppView() {
    if (!configuration_ || configuration_->selection == CaptureSelection::display) {
        return;
    }
    if (configuration_->selection == CaptureSelection::appPanels && panelIndex_) {
        // Flips back and forth. While it is on, `panelRegion` yields nothing, so size and stream
        // follow the whole window; the layout itself stays as it is.
        wholeAppView_ = !wholeAppView_;
        sourceName_ = wholeAppView_ ? QStringLiteral("ChatGPT · Entire app") : columnSourceName(*panelIndex_);
        return;
    }
    // One way, unlike the columns: a single window becomes the desktop, and a further call leaves
    // it there.
    configuration_->selection = CaptureSelection::desktop;
}

}  // namespace brimvale
