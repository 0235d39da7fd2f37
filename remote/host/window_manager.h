#pragma once

#include "link/wire/remote_window.h"
#include "platform/windows/desktop_window.h"
#include "platform/windows/window_list.h"
#include "remote/host/host_clock.h"
#include "remote/host/place_hold.h"

#include <QRectF>
#include <QSizeF>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include <qcoro/qcorotask.h>

namespace brimvale {

// The host's hand on other applications' windows: lists the windows a controller may choose,
// moves the chosen one (or all of its application's) onto the area that is streamed, keeps them
// there, and puts everything back at the end. It remembers where each window stood before it
// first touched it. The window a listing names and the window it moves are one X window; the two
// are still matched by title and frame, so a window replaced meanwhile is not taken for the old
// one. One per host session, main thread only. Destroying it ends its holds under way (below):
// they touch it no more.
class WindowManager {
public:
    struct Dependencies {
        WindowList* windows = nullptr;  // not owned; outlives this object
        HostClock clock = HostClock::system();
        // Whether applications may be activated and windows raised now.
        std::function<bool()> canFocus = [] { return true; };
        // This process: its own windows are never offered.
        std::int64_t ownProcessID = 0;
    };

    struct Snapshot {
        std::uint32_t window = 0;
        QRectF frame;
        bool minimized = false;
    };

    using Place = WindowPlace;

    explicit WindowManager(Dependencies dependencies);
    WindowManager(const WindowManager&) = delete;
    WindowManager& operator=(const WindowManager&) = delete;

    // This desktop's controllable windows in remoteWindowOrder; replaces the catalogue.
    std::vector<RemoteWindow> listWindows();
    // Lists again and answers the window of that id; TolmError when it has closed.
    DesktopWindow captureWindow(std::uint32_t id);
    // Throws TolmError when the window has no owner, cannot be matched or is full screen.
    void selectWindow(const DesktopWindow& capture, bool includeAppWindows);
    // Moves the selected window onto `target` and waits until it is there; answers the size it
    // took. `check` runs after each wait and throws to give up; `cancel` ends a wait at once
    // (CancellationError). Throws TolmError. A window manager may keep a window off the part of a
    // display it reserves (a panel's strut on every monitor): a frame it moved but left whole
    // inside `display` is taken as placed.
    QCoro::Task<QSizeF> moveSelectedWindow(DesktopWindow capture, QRectF target, bool moveAppWindows,
                                           std::function<void()> check,
                                           std::optional<QRectF> display = std::nullopt,
                                           CancellationToken cancel = {});
    void recordLayout(const QRectF& display);
    void applyLayout(const QRectF& display);
    void adoptNewWindows(const QRectF& display);
    void restoreWindows();
    // Every window of the desktop this manager has not taken (not minimised), where it stands now:
    // what the desktop's window manager may move when a monitor comes or goes.
    std::vector<Place> otherWindowsPlaces();
    // What must stand where it stood once the monitor at `leaving` is gone: the windows the last
    // restoreWindows put back, at their places from before the session, and every other window
    // at its place now, but those on `leaving` itself (the window manager has to find them a
    // place).
    std::vector<Place> placesAfterLeaving(const QRectF& leaving);
    // Keeps the windows at these places while the desktop's window manager settles after a change
    // of monitors (icewm places every window anew from the top left): each one it moves is put
    // back (PlaceHold). Over after half a second at least and two at most; the event loop runs
    // meanwhile (HostClock::sleep). Throws CancellationError once `cancel` is cancelled. Ends
    // early and quietly when holdPlacesNow takes its windows over or this manager is destroyed,
    // touching nothing of it after that.
    QCoro::Task<> holdPlaces(std::vector<Place> places, CancellationToken cancel = {});
    // The same, blocking the thread (HostClock::hold): for the application's quit, when no event
    // loop will run the holds under way. Those end, and their windows are held here too.
    void holdPlacesNow(std::vector<Place> places);
    bool holdingPlaces() const { return !holds_.empty(); }
    bool setFrame(std::uint32_t window, const QRectF& frame);
    // The process's windows that an application shows (dialogs included), bottom to top.
    std::vector<DesktopWindow> applicationWindows(std::int64_t processID);
    std::optional<DesktopWindow> matchWindow(const DesktopWindow& capture,
                                             const std::vector<DesktopWindow>& windows);

    std::optional<std::uint32_t> selectedWindow() const { return selectedWindow_; }
    std::optional<std::int32_t> selectedProcessID() const { return selectedProcessID_; }
    const std::vector<Snapshot>& snapshots() const { return snapshots_; }
    const std::map<std::uint32_t, DesktopWindow>& catalog() const { return catalog_; }
    bool canFocus() const { return canFocus_(); }
    // Raises and focuses the selected window, when focusing is allowed.
    void focusSelectedWindow();

private:
    std::optional<QRectF> frameOf(std::uint32_t window);
    void recordSnapshot(std::uint32_t window);
    bool hasSnapshot(std::uint32_t window) const;
    bool lookAt(PlaceHold& hold);
    void endHold(const std::shared_ptr<PlaceHold>& hold);

    WindowList* windows_;
    HostClock clock_;
    std::function<bool()> canFocus_;
    std::int64_t ownProcessID_;

    std::vector<Snapshot> snapshots_;
    // The snapshots the last restore put back.
    std::vector<Snapshot> restored_;
    std::vector<std::pair<std::uint32_t, QRectF>> remoteLayout_;
    std::optional<std::uint32_t> selectedWindow_;
    std::optional<std::int32_t> selectedProcessID_;
    std::map<std::uint32_t, DesktopWindow> catalog_;
    // The holds under way; their coroutines keep them weakly, so taking one out ends it.
    std::vector<std::shared_ptr<PlaceHold>> holds_;
};

}  // namespace brimvale
