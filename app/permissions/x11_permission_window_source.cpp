/*
 * Turns the window manager's list into what the permission guide needs. Each snapshot() reads the
 * list and the screens afresh, drops docks and the desktop, converts frames to Qt's coordinates
 * and judges the remaining windows by size, class hint and process id. The list is taken as front
 * to back, so the first match is the frontmost. A change of active window comes in as a signal
 * from the same list and goes out as mouseDownElsewhere when the new window is neither ours nor
 * the settings'.
 */
#include "app/permissions/x11_permission_window_source.h"

#include <QGuiApplication>
#include <QScreen>

#include <algorithm>
#include <array>

namespace brimvale {

namespace {

// The settings programs of the common desktops, by either half of their class hint (compared
// without case): GNOME (and its Budgie fork), KDE Plasma, Xfce, MATE and Cinnamon.
constexpr std::array<const char*, 8> kSettingsApplications = {
    "gnome-control-center", "org.gnome.Settings",     "budgie-control-center", "systemsettings",
    "systemsettings5",      "xfce4-settings-manager", "mate-control-center",   "cinnamon-settings",
};

// Compared after scaling, and inclusive: on a screen with ratio 2 a settings window needs 800 ×
// 600 device pixels to count.
constexpr double kMinimumSettingsWidth = 400;
constexpr double kMinimumSettingsHeight = 300;
constexpr double kMinimumFrontmostWidth = 200;
constexpr double kMinimumFrontmostHeight = 100;

// Panels, task bars and the desktop background are the desktop's, not an application's windows.
bool isApplicationWindow(const DesktopWindow& window) {
    return window.kind != DesktopWindow::Kind::dock && window.kind != DesktopWindow::Kind::desktop;
}

std::vector<X11PermissionWindowSource::Screen> applicationScreens() {
    std::vector<X11PermissionWindowSource::Screen> screens;
    // Without an application object there are no screens, and toLogical then leaves frames
    // unscaled.
    if (qGuiApp == nullptr) {
        return screens;
    }
    for (const QScreen* screen : QGuiApplication::screens()) {
        screens.push_back({screen->geometry(), screen->devicePixelRatio()});
    }
    return screens;
}

}  // namespace

// The list must not be null, since snapshot() uses it unchecked. An empty `screens` is replaced
// here, so screens_ can be called without a test.
X11PermissionWindowSource::X11PermissionWindowSource(std::unique_ptr<WindowList> windows, std::int64_t ownPid,
                                                     std::function<std::vector<Screen>()> screens,
                                                     QObject* parent)
    : PermissionWindowSource(parent),
      windows_(std::move(windows)),
      ownPid_(ownPid),
      screens_(screens ? std::move(screens) : std::function<std::vector<Screen>()>(applicationScreens)) {
    connect(windows_.get(), &WindowList::activeWindowChanged, this,
            &X11PermissionWindowSource::activeWindowChanged);
}

bool X11PermissionWindowSource::isSettingsWindow(const DesktopWindow& window) {
    return std::any_of(kSettingsApplications.begin(), kSettingsApplications.end(), [&](const char* name) {
        const QLatin1String application(name);
        return window.instanceName.compare(application, Qt::CaseInsensitive) == 0 ||
               window.className.compare(application, Qt::CaseInsensitive) == 0;
    });
}

QRectF X11PermissionWindowSource::toLogical(QRect frame, const std::vector<Screen>& screens) {
    // Qt keeps each screen's top left where the X server has it and scales what lies inside.
    for (const auto& screen : screens) {
        // The ratio scales the size but not the origin: 1280 × 800 at 1280,0 with ratio 2 covers
        // 2560 × 1600 device pixels from 1280,0. A frame of 1200 × 800 at 1480,100 then becomes
        // 600 × 400 at 1380,50.
        const QRect native(screen.geometry.topLeft(),
                           (QSizeF(screen.geometry.size()) * screen.devicePixelRatio).toSize());
        if (!native.contains(frame.center()) || screen.devicePixelRatio <= 0) {
            continue;
        }
        const QPointF origin = screen.geometry.topLeft();
        const double ratio = screen.devicePixelRatio;
        return QRectF(origin + (QPointF(frame.topLeft()) - origin) / ratio, QSizeF(frame.size()) / ratio);
    }
    return QRectF(frame);
}

PermissionWindowSource::Snapshot X11PermissionWindowSource::snapshot() {
    Snapshot result;
    const auto list = windows_->snapshot();
    const auto screens = screens_();
    for (const auto& window : list.windows) {
        if (!isApplicationWindow(window)) {
            continue;
        }
        const QRectF frame = toLogical(window.frame, screens);
        // The settings' windows count here too, and so does a window without a process id, which
        // cannot equal ours.
        if (!result.frontmostWindowID && !isOwn(window) && frame.width() >= kMinimumFrontmostWidth &&
            frame.height() >= kMinimumFrontmostHeight) {
            result.frontmostWindowID = window.id;
        }
        if (isSettingsWindow(window) && frame.width() >= kMinimumSettingsWidth &&
            frame.height() >= kMinimumSettingsHeight) {
            result.windows.emplace_back(window.id, frame, window.title);
        }
        // No size limit applies, so a small active settings window still sets its flag. An active
        // dock, or an id not in the list, leaves both flags false.
        if (list.activeWindow == window.id) {
            result.settingsFrontmost = isSettingsWindow(window);
            result.appFrontmost = isOwn(window);
        }
    }
    return result;
}

void X11PermissionWindowSource::activateSettings() {
    const auto list = windows_->snapshot();
    // Unlike snapshot(), accepts a settings window of whatever size.
    const auto settings = std::find_if(
        list.windows.begin(), list.windows.end(),
        [](const DesktopWindow& window) { return isApplicationWindow(window) && isSettingsWindow(window); });
    if (settings != list.windows.end()) {
        windows_->activate(settings->id);
    }
}

void X11PermissionWindowSource::activeWindowChanged(std::uint32_t window) {
    // No window at all is often a step between two windows, not a click anywhere.
    if (window == 0) {
        return;
    }
    // The signal carries just an id, so the list is read again to learn whose window it is; an id
    // the list lacks is ignored.
    const auto list = windows_->snapshot();
    const auto active = std::find_if(list.windows.begin(), list.windows.end(),
                                     [&](const DesktopWindow& candidate) { return candidate.id == window; });
    // Docks and the desktop are not left out here: the background becoming active counts as a
    // click elsewhere.
    if (active != list.windows.end() && !isOwn(*active) && !isSettingsWindow(*active)) {
        Q_EMIT mouseDownElsewhere();
    }
}

}  // namespace brimvale
