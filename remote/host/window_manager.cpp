/*
 * Drives other applications' windows through a WindowList: choosing one, placing it on a target
 * area, and undoing the changes afterwards. listWindows rebuilds the catalogue that captureWindow
 * reads, selectWindow turns such a capture into the current selection, and moveSelectedWindow
 * refuses to run without that selection. The snapshots tie the rest together: an entry marks a
 * window as taken and holds the frame and minimised state that restoreWindows puts back.
 * restoreWindows then leaves a copy that placesAfterLeaving uses up, so those two run in that
 * order. The holds share a list in which the manager keeps the lasting reference and each
 * coroutine a weak one.
 */
#include "remote/host/window_manager.h"

#include "core/error.h"
#include "link/wire/tolm_error.h"
#include "remote/host/window_matching.h"

#include <QLoggingCategory>
#include <QStringList>

#include <algorithm>
#include <cmath>

namespace brimvale {

Q_LOGGING_CATEGORY(lcWindowMatch, "brimvale.WindowMatch")

namespace {

// Both limits are exclusive: a window 100 wide or 80 high is left out of the listing, one of 101 x
// 81 is offered.
constexpr double kMinimumListedWidth = 100;
constexpr double kMinimumListedHeight = 80;
constexpr std::chrono::milliseconds kPlacementPause(100);
// Counts pauses, the first of which only waits, so a placement gets at most 20 x 100 ms, about two
// seconds, before it is judged.
constexpr int kPlacementAttempts = 20;
// Pixels a window may stand off the target on each axis, to allow for small shifts by the window
// manager. The comparison is strict: 7 off passes, 8 does not.
constexpr double kPlacementTolerance = 8;
constexpr double kSizeTolerance = 2;

QString describeFrame(const QRectF& frame) {
    return QStringLiteral("(%1, %2, %3 x %4)")
        .arg(frame.x())
        .arg(frame.y())
        .arg(frame.width())
        .arg(frame.height());
}

// Wider than the filter in listWindows, which offers normal windows only. Dialogs and utility
// windows count here, so they are moved, adopted and restored along with their application.
bool isApplicationWindow(const DesktopWindow& window) {
    using Kind = DesktopWindow::Kind;
    return window.kind == Kind::normal || window.kind == Kind::dialog || window.kind == Kind::utility;
}

QString applicationName(const DesktopWindow& window) {
    return window.className.isEmpty() ? window.instanceName : window.className;
}

// Keeps the size and shares the centre, even when the size is larger than the area: 500 wide
// around an area from x 0 to 400 gives x = 200 - 250 = -50.
QRectF centred(const QSizeF& size, const QRectF& around) {
    return QRectF(around.center().x() - size.width() / 2, around.center().y() - size.height() / 2,
                  size.width(), size.height());
}

}  // namespace

WindowManager::WindowManager(Dependencies dependencies)
    : windows_(dependencies.windows),
      clock_(std::move(dependencies.clock)),
      canFocus_(std::move(dependencies.canFocus)),
      ownProcessID_(dependencies.ownProcessID) {}

// Reads the frame afresh on each call. A window that cannot be read and one without area both give
// nullopt, so callers handle the two alike.
std::optional<QRectF> WindowManager::frameOf(std::uint32_t window) {
    const auto read = windows_->readWindow(window);
    if (!read || read->frame.width() <= 0 || read->frame.height() <= 0) {
        return std::nullopt;
    }
    return QRectF(read->frame);
}

std::vector<DesktopWindow> WindowManager::applicationWindows(std::int64_t processID) {
    std::vector<DesktopWindow> result;
    for (auto& window : windows_->allWindows()) {
        // A window without a known process has an empty pid, which never equals a number, so it
        // belongs to no application here.
        if (window.pid == processID && isApplicationWindow(window)) {
            result.push_back(std::move(window));
        }
    }
    return result;
}

// Picks the entry of `windows` that best fits the title and frame of `capture`. The id plays no
// part, so the result may carry another id than the capture.
std::optional<DesktopWindow> WindowManager::matchWindow(const DesktopWindow& capture,
                                                        const std::vector<DesktopWindow>& windows) {
    std::vector<host::WindowCandidate> candidates;
    // Runs parallel to `candidates`. Windows without area are skipped, so an index into the
    // candidates is not one into `windows`: with the first of three skipped, best index 1 means
    // the third window. Both vectors must grow together.
    std::vector<const DesktopWindow*> readable;
    for (const auto& window : windows) {
        if (window.frame.width() <= 0 || window.frame.height() <= 0) {
            continue;
        }
        candidates.push_back({window.title, QRectF(window.frame)});
        readable.push_back(&window);
    }
    const auto best = host::WindowCandidate::bestMatch(capture.title, candidates, QRectF(capture.frame));
    if (!best) {
        return std::nullopt;
    }
    // Returns a copy, since the pointers reach into the caller's vector.
    return *readable[*best];
}

std::vector<RemoteWindow> WindowManager::listWindows() {
    std::map<std::uint32_t, DesktopWindow> catalog;
    // Grouped once up front, so that matching each listed window does not ask the window list
    // again. Dialogs are included as match candidates although they are not listed themselves.
    std::map<std::int64_t, std::vector<DesktopWindow>> byProcess;
    const auto all = windows_->allWindows();
    for (const auto& window : all) {
        if (window.pid && isApplicationWindow(window)) {
            byProcess[*window.pid].push_back(window);
        }
    }
    std::vector<RemoteWindow> listed;
    // The upper limit on the process number protects the narrowing to 32 bits below. The pid is
    // tested for presence first, because the later conditions and the lookup in byProcess
    // dereference it.
    for (const auto& window : all) {
        // An owner; not ours; an ordinary window (dialogs and panels are not offered); big
        // enough to work in. Minimised windows of applications are offered too.
        if (!window.pid || *window.pid == ownProcessID_ || *window.pid > INT32_MAX || *window.pid <= 0 ||
            window.kind != DesktopWindow::Kind::normal || window.frame.width() <= kMinimumListedWidth ||
            window.frame.height() <= kMinimumListedHeight) {
            continue;
        }
        const auto match = matchWindow(window, byProcess[*window.pid]);
        if (!match) {
            continue;
        }
        // The catalogue keeps the window itself, while the listed title comes from its match.
        catalog[window.id] = window;
        listed.push_back(RemoteWindow{.id = window.id,
                                      .processID = static_cast<std::int32_t>(*window.pid),
                                      .appName = applicationName(window),
                                      .title = match->title,
                                      .bundleID = window.className,
                                      .width = static_cast<double>(window.frame.width()),
                                      .height = static_cast<double>(window.frame.height())});
    }
    std::stable_sort(listed.begin(), listed.end(), remoteWindowOrder);
    // Swapped in only once the listing is complete, so windows that have closed or no longer
    // qualify drop out of the catalogue.
    catalog_ = std::move(catalog);
    return listed;
}

DesktopWindow WindowManager::captureWindow(std::uint32_t id) {
    // Called for its effect on the catalogue. A window that still exists but no longer passes the
    // listing's filter, for instance one shrunk to 90 x 60, is therefore reported as closed too.
    listWindows();
    const auto found = catalog_.find(id);
    if (found == catalog_.end()) {
        throw TolmError(QStringLiteral("This window has closed. Select another window."));
    }
    return found->second;
}

bool WindowManager::hasSnapshot(std::uint32_t window) const {
    return std::any_of(snapshots_.begin(), snapshots_.end(),
                       [&](const Snapshot& s) { return s.window == window; });
}

// The first record wins. Later calls for the same window do nothing, so a frame read after the
// window was moved cannot replace the one it has to return to.
void WindowManager::recordSnapshot(std::uint32_t window) {
    if (hasSnapshot(window)) {
        return;
    }
    const auto read = windows_->readWindow(window);
    if (!read || read->frame.width() <= 0 || read->frame.height() <= 0) {
        return;
    }
    snapshots_.push_back({window, QRectF(read->frame), read->minimised});
}

void WindowManager::selectWindow(const DesktopWindow& capture, bool includeAppWindows) {
    if (!capture.pid) {
        throw TolmError(QStringLiteral("Could not identify the app that owns this window."));
    }
    // Dialogs and utility windows are in this list too, so with includeAppWindows they get
    // snapshots as well.
    const auto windows = applicationWindows(*capture.pid);
    const auto match = matchWindow(capture, windows);
    if (!match) {
        QStringList frames;
        for (const auto& window : windows) {
            frames << describeFrame(QRectF(window.frame));
        }
        qCCritical(lcWindowMatch).noquote()
            << QStringLiteral("Cannot match window %1: capture %2, AX count %3, AX frames %4")
                   .arg(capture.id)
                   .arg(describeFrame(QRectF(capture.frame)))
                   .arg(windows.size())
                   .arg(frames.join(QStringLiteral("; ")));
        throw TolmError(
            QStringLiteral("This app has no controllable window and cannot be moved automatically."));
    }
    if (match->fullScreen) {
        throw TolmError(
            QStringLiteral("Exit fullscreen for this window on the Mac before starting control."));
    }
    // Assigned only after every check that throws, so a failed selection leaves the earlier one in
    // place. The id is that of the match, which later moves use instead of the capture's.
    selectedWindow_ = match->id;
    selectedProcessID_ = static_cast<std::int32_t>(*capture.pid);
    if (includeAppWindows) {
        for (const auto& window : windows) {
            recordSnapshot(window.id);
        }
    } else {
        recordSnapshot(match->id);
    }
}

// Does nothing without a selection or while focusing is not allowed, so callers need not test for
// either.
void WindowManager::focusSelectedWindow() {
    if (selectedWindow_ && selectedProcessID_ && canFocus_()) {
        // Activation raises, focuses and (when minimised) shows the window.
        windows_->activate(*selectedWindow_);
    }
}

bool WindowManager::setFrame(std::uint32_t window, const QRectF& frame) {
    // std::lround has no defined result for NaN or infinity, so such frames are refused before the
    // conversion. Finite values round to the nearest pixel, halves away from zero: 99.5 becomes
    // 100.
    if (!std::isfinite(frame.x()) || !std::isfinite(frame.y()) || !std::isfinite(frame.width()) ||
        !std::isfinite(frame.height())) {
        return false;
    }
    return windows_->moveResize(
        window,
        QRect(static_cast<int>(std::lround(frame.x())), static_cast<int>(std::lround(frame.y())),
              static_cast<int>(std::lround(frame.width())), static_cast<int>(std::lround(frame.height()))));
}

// The object parameters are taken by value because the coroutine suspends: references to the
// caller's arguments could dangle by the time it resumes.
QCoro::Task<QSizeF> WindowManager::moveSelectedWindow(DesktopWindow capture, QRectF target,
                                                      bool moveAppWindows, std::function<void()> check,
                                                      std::optional<QRectF> display,
                                                      CancellationToken cancel) {
    check();
    // Needs an earlier selectWindow for the same process. restoreWindows clears the selection, so
    // a move started after it ends here.
    if (!capture.pid || !selectedProcessID_ || *selectedProcessID_ != *capture.pid || !selectedWindow_) {
        throw TolmError(QStringLiteral("The selected window is no longer available. Select another window."));
    }
    // Copied, as the member may change during the waits below while the loop must go on comparing
    // against the same window.
    const std::uint32_t selected = *selectedWindow_;
    const auto appWindows = applicationWindows(*selectedProcessID_);
    if (std::none_of(appWindows.begin(), appWindows.end(),
                     [&](const DesktopWindow& w) { return w.id == selected; })) {
        throw TolmError(QStringLiteral("This window has closed. Select another window."));
    }
    std::vector<std::uint32_t> toMove;
    if (moveAppWindows) {
        for (const auto& window : appWindows) {
            toMove.push_back(window.id);
        }
    } else {
        toMove.push_back(selected);
    }
    focusSelectedWindow();
    QSizeF placedSize;
    for (const std::uint32_t window : toMove) {
        const auto frame = frameOf(window);
        if (!frame) {
            continue;
        }
        // Must come before the window is shown or moved: the snapshot has to hold the original
        // frame and the minimised state, or restoreWindows would bring back the changed ones.
        recordSnapshot(window);
        const auto read = windows_->readWindow(window);
        if (read && read->minimised) {
            windows_->setMinimised(window, false);
        }
        // The application's other windows go to the target's top left corner, shrunk to fit but
        // never enlarged: 1200 x 300 on a 640 x 480 target becomes 640 x 300. Nothing waits for
        // them or checks where they land.
        if (window != selected) {
            setFrame(window, QRectF(target.topLeft(), QSizeF(std::min(frame->width(), target.width()),
                                                             std::min(frame->height(), target.height()))));
            continue;
        }
        setFrame(window, target);
        const auto placedThere = [&](const std::optional<QRectF>& now) {
            if (!now) {
                return false;
            }
            if (std::abs(now->x() - target.x()) < kPlacementTolerance &&
                std::abs(now->y() - target.y()) < kPlacementTolerance) {
                return true;
            }
            // Accepts a window that was shifted but is still whole on the display, with 8 pixels
            // of slack at each edge. Target (200, 600) at 500 x 400 on a display 1000 high,
            // settled at y = 570: 30 off the target, yet its bottom at 970 lies inside, so it is
            // placed.
            return display && display
                                  ->adjusted(-kPlacementTolerance, -kPlacementTolerance, kPlacementTolerance,
                                             kPlacementTolerance)
                                  .contains(*now);
        };
        // Stricter than placedThere, and used only to stop waiting early. A larger window passes;
        // a smaller one may fall short by 2, so 638 is enough for a target width of 640.
        const auto accepted = [&](const std::optional<QRectF>& now) {
            return placedThere(now) && now->width() >= target.width() - kSizeTolerance &&
                   now->height() >= target.height() - kSizeTolerance;
        };
        for (int attempt = 0; attempt < kPlacementAttempts;) {
            // Named first: a temporary token in an awaited expression is released twice by GCC 12.
            QCoro::Task<> pause = clock_.sleep(kPlacementPause, cancel);
            co_await pause;
            check();
            // The first round only gives the window manager time to act on the request already
            // sent. After that odd attempts send the frame again and even ones only look, so each
            // repeated request gets a further pause to take effect.
            if (attempt == 0) {
                attempt = 1;
                continue;
            }
            if (attempt % 2 == 1) {
                setFrame(window, target);
            }
            if (accepted(frameOf(window))) {
                break;
            }
            ++attempt;
        }
        const auto final = frameOf(window);
        // Position alone decides failure. A window that refuses the requested size uses up all the
        // attempts, then still counts as placed, and its real size is returned to the caller.
        if (!placedThere(final)) {
            qCCritical(lcWindowMatch).noquote()
                << QStringLiteral("Cannot place window: requested %1, actual %2")
                       .arg(describeFrame(target), final ? describeFrame(*final) : QStringLiteral("none"));
            throw TolmError(QStringLiteral(
                "This app could not move to the virtual desktop. Exit fullscreen or choose another window."));
        }
        // placedThere is false for an empty frame, so `final` holds a value from here on.
        if (final->width() < target.width() - kSizeTolerance ||
            final->height() < target.height() - kSizeTolerance) {
            qCInfo(lcWindowMatch).noquote() << QStringLiteral("Window kept its size: requested %1, actual %2")
                                                   .arg(describeFrame(target), describeFrame(*final));
        }
        placedSize = final->size();
    }
    // Activated again because the moves and waits since the first call may have left another
    // window in front.
    focusSelectedWindow();
    co_return placedSize;
}

// Stores frames relative to the display's origin, so the arrangement can follow the display: with
// the origin at (1280, 0), a window at (1400, 80) is kept as (120, 80). Replaces the earlier
// layout; windows without a readable frame are left out.
void WindowManager::recordLayout(const QRectF& display) {
    remoteLayout_.clear();
    for (const auto& snapshot : snapshots_) {
        if (const auto frame = frameOf(snapshot.window)) {
            remoteLayout_.emplace_back(snapshot.window, frame->translated(-display.x(), -display.y()));
        }
    }
}

// Adds the new origin to what recordLayout stored: (120, 80) on a display at (1920, 0) becomes
// (2040, 80). Windows already in place get no request.
void WindowManager::applyLayout(const QRectF& display) {
    for (const auto& [window, relative] : remoteLayout_) {
        const QRectF target = relative.translated(display.x(), display.y());
        const auto frame = frameOf(window);
        if (!frame || *frame != target) {
            setFrame(window, target);
        }
    }
}

void WindowManager::adoptNewWindows(const QRectF& display) {
    if (!selectedProcessID_) {
        return;
    }
    for (const auto& window : applicationWindows(*selectedProcessID_)) {
        // A snapshot means the window has been taken already, so repeated calls centre each window
        // once and leave it where the user then drags it.
        if (hasSnapshot(window.id) || window.frame.width() <= 0 || window.frame.height() <= 0) {
            continue;
        }
        const QRectF frame(window.frame);
        std::optional<QRectF> reference;
        // Prefers the original place of the selected window; failing that, the first snapshot
        // serves.
        for (const auto& snapshot : snapshots_) {
            if (selectedWindow_ && snapshot.window == *selectedWindow_) {
                reference = snapshot.frame;
            }
        }
        if (!reference && !snapshots_.empty()) {
            reference = snapshots_.front().frame;
        }
        // A window the app opened on the streamed display goes back beside where the app's own
        // window came from.
        const QRectF remembered =
            reference && frame.intersects(display) ? centred(frame.size(), *reference) : frame;
        snapshots_.push_back({window.id, remembered, window.minimised});
        setFrame(window.id, centred(frame.size(), display));
    }
}

void WindowManager::restoreWindows() {
    // Copied before the clearing below, for placesAfterLeaving. A second restore with nothing
    // taken in between overwrites the copy with an empty list.
    restored_ = snapshots_;
    for (auto it = snapshots_.rbegin(); it != snapshots_.rend(); ++it) {
        setFrame(it->window, it->frame);
        const auto read = windows_->readWindow(it->window);
        // Compared first, so only windows whose minimised state differs are changed. A window that
        // can no longer be read is passed over.
        if (read && read->minimised != it->minimized) {
            windows_->setMinimised(it->window, it->minimized);
        }
    }
    snapshots_.clear();
    remoteLayout_.clear();
    selectedWindow_.reset();
    selectedProcessID_.reset();
}

std::vector<WindowManager::Place> WindowManager::otherWindowsPlaces() {
    std::vector<Place> places;
    for (const DesktopWindow& window : windows_->allWindows()) {
        if (!window.minimised && window.frame.width() > 0 && window.frame.height() > 0 &&
            !hasSnapshot(window.id)) {
            places.push_back({window.id, QRectF(window.frame)});
        }
    }
    return places;
}

std::vector<WindowManager::Place> WindowManager::placesAfterLeaving(const QRectF& leaving) {
    std::vector<Place> places;
    // restoreWindows has emptied the snapshots, so otherWindowsPlaces now reports the restored
    // windows too. They are filtered out here, since their current frame may not be the restored
    // one yet; minimised ones thus end up in neither group.
    const auto restored = [this](std::uint32_t window) {
        return std::any_of(restored_.begin(), restored_.end(),
                           [window](const Snapshot& snapshot) { return snapshot.window == window; });
    };
    for (const Snapshot& snapshot : restored_) {
        if (!snapshot.minimized) {
            places.push_back({snapshot.window, snapshot.frame});
        }
    }
    for (const Place& place : otherWindowsPlaces()) {
        // The centre decides which monitor a window belongs to. With `leaving` starting at x =
        // 1280, a 300 wide window at x = 1100 has its centre at 1250 and is kept, while one at
        // 1200 has it at 1350 and may be dropped.
        if (!restored(place.window) && !leaving.contains(place.frame.center())) {
            places.push_back(place);
        }
    }
    // Used up by this call: a later one without a new restore treats those windows like any
    // others, at their current places.
    restored_.clear();
    return places;
}

// One round of a hold: the hold decides what to do, and the two callbacks let it read and move
// windows. Returns true once it is over, and logs only then.
bool WindowManager::lookAt(PlaceHold& hold) {
    const bool over =
        hold.look([this](std::uint32_t window) { return frameOf(window); },
                  [this](std::uint32_t window, const QRectF& frame) { setFrame(window, frame); });
    if (over && hold.displaced() > 0) {
        qCInfo(lcWindowMatch) << "put back" << hold.displaced() << "windows the window manager moved";
    }
    return over;
}

void WindowManager::endHold(const std::shared_ptr<PlaceHold>& hold) {
    std::erase(holds_, hold);
}

QCoro::Task<> WindowManager::holdPlaces(std::vector<Place> places, CancellationToken cancel) {
    // Thrown before anything is registered, so a call cancelled from the start leaves no hold
    // behind.
    cancel.throwIfCancelled();
    std::weak_ptr<PlaceHold> held;
    CancellationToken ended;
    {
        auto hold = std::make_shared<PlaceHold>(std::move(places));
        ended = hold->ended();
        held = hold;
        holds_.push_back(std::move(hold));
    }
    for (;;) {
        try {
            // Sleeps on the hold's own token, not on `cancel`, so a cancellation by the caller is
            // noticed when the current pause is over.
            QCoro::Task<> pause = clock_.sleep(PlaceHold::kPause, ended);
            co_await pause;
        } catch (const CancellationError&) {
            co_return;  // taken over by holdPlacesNow, or this manager is gone
        }
        // Locked anew after each pause, before any member is used: success shows that the manager
        // still lists the hold and so still exists. The reference is released at the end of each
        // round.
        const std::shared_ptr<PlaceHold> hold = held.lock();
        if (!hold) {
            co_return;  // as above: `this` may be gone, so nothing of it is touched
        }
        if (cancel.isCancelled()) {
            endHold(hold);
            throw CancellationError();
        }
        if (lookAt(*hold)) {
            endHold(hold);
            co_return;
        }
    }
}

void WindowManager::holdPlacesNow(std::vector<Place> places) {
    PlaceHold hold(std::move(places));
    for (const auto& pending : holds_) {
        // The places must be read before the list is cleared, as clearing releases the pending
        // holds.
        hold.add(pending->places());
    }
    holds_.clear();
    do {
        // Pauses before the first look, as holdPlaces does, and repeats until the hold reports
        // that it is over.
        clock_.hold(PlaceHold::kPause);
    } while (!lookAt(hold));
}

}  // namespace brimvale
