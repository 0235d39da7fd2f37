/*
 * Runs one guide session at a time: opening it builds the panel, asks for the desktop's settings
 * page and starts a timer whose ticks move, hide or end the guide. A tick takes a window snapshot,
 * lets PermissionGuideContext decide and turns the decision into panel geometry. If the opener
 * reports no page, ticks skip the snapshot and pin the panel to the primary screen's corner.
 * Reopening, the panel's dismissal, an outside click, a Dismiss decision and destruction all end
 * in close(), which resets the session state.
 */
#include "app/permissions/permission_guide.h"

#include "app/permissions/permission_guide_layout.h"
#include "app/permissions/permission_guide_panel.h"
#include "foundation/localization/localizer.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTimer>

#include <algorithm>
#include <chrono>

namespace brimvale {

Q_LOGGING_CATEGORY(lcPermissionGuide, "brimvale.PermissionGuide")

namespace {

// Used before a settings window is known, and as the upper limit of the standalone panel's width.
constexpr int kInitialWidth = 440;
// Seconds refresh() waits for the settings to come forward after focus(). For a request at 10.0, a
// tick at 11.9 keeps the panel hidden and a tick at 12.0 drops the request.
constexpr double kFocusWait = 2;
constexpr std::chrono::milliseconds kRefreshInterval(250);

double monotonicSeconds() {
    using namespace std::chrono;
    // steady_clock is not moved by changes to the wall clock, so elapsed times cannot jump. Its
    // starting point is arbitrary; only differences between two readings mean anything.
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

}  // namespace

PermissionGuide& PermissionGuide::shared() {
    // Never destroyed: closed at termination like the other lifetime objects.
    static auto* const instance = new PermissionGuide(Dependencies{
        makePermissionWindowSource(QGuiApplication::platformName()), openDesktopSettings, monotonicSeconds});
    return *instance;
}

PermissionGuide::PermissionGuide(Dependencies dependencies, QObject* parent)
    : QObject(parent),
      windows_(std::move(dependencies.windows)),
      openSettings_(std::move(dependencies.openSettings)),
      now_(dependencies.now ? std::move(dependencies.now) : std::function<double()>(monotonicSeconds)) {
    if (!windows_) {
        windows_ = std::make_unique<NoPermissionWindowSource>();
    }
}

PermissionGuide::~PermissionGuide() {
    // Nobody listening may be alive any more; the panel and timer still have to go.
    blockSignals(true);
    close();
}

void PermissionGuide::open(Permission permission) {
    // Reopening ends the earlier session first, so listeners see isPresentedChanged(false) and
    // then true, and no timer, panel or connection is left over.
    close();
    permission_ = permission;
    // The clock is read before the settings are opened, so time spent in openSettings_ counts
    // towards the context's time limits.
    context_ = PermissionGuideContext{permission, now_(), std::nullopt, std::nullopt, false};

    auto* panel = new PermissionGuidePanel();
    panel->setAttribute(Qt::WA_TranslucentBackground, false);
    // The callback holds a QPointer, which turns null when the guide is destroyed, so a late
    // dismissal does nothing.
    QPointer<PermissionGuide> self(this);
    panel->onDismiss = [self] {
        if (self) {
            self->close();
        }
    };
    panel->setContent(permission, kInitialWidth, false);
    panel_ = panel;
    setPresented(true);

    // Only an opener that returns false makes the session standalone; without an opener the guide
    // waits for a settings window as usual.
    if (openSettings_ && !openSettings_(permission)) {
        qCInfo(lcPermissionGuide) << "This desktop has no settings page for" << rawValue(permission);
        standalone_ = true;
    }
    qCInfo(lcPermissionGuide, "Opened permission guide for %s", qPrintable(rawValue(permission)));

    // A click elsewhere ends the guide only while its visible panel sits over an unverified
    // window. The connection is kept because windows_ outlives the session: unless close() cut it,
    // each open() would add another handler.
    outsideClickMonitor_ = connect(windows_.get(), &PermissionWindowSource::mouseDownElsewhere, this, [this] {
        if (!verifiedPane_ && !standalone_ && panel_ && panel_->isVisible()) {
            close();
        }
    });
    timer_ = new QTimer(this);
    timer_->setInterval(kRefreshInterval);
    connect(timer_, &QTimer::timeout, this, &PermissionGuide::refresh);
    timer_->start();
    // The first step runs at once instead of one interval later. It comes after the timer is set
    // up, so a close() from within it finds the timer and stops it.
    refresh();
}

void PermissionGuide::close() {
    if (timer_) {
        timer_->stop();
        // close() can run inside this timer's own timeout, by way of refresh(), so the timer is
        // not deleted on the spot.
        timer_->deleteLater();
        timer_ = nullptr;
    }
    QObject::disconnect(outsideClickMonitor_);
    outsideClickMonitor_ = {};
    if (panel_) {
        // The panel may be inside its own key or click handler: it goes once that returns.
        panel_->onDismiss = nullptr;
        panel_->hide();
        panel_->deleteLater();
        panel_ = nullptr;
    }
    context_.reset();
    verifiedPane_ = false;
    standalone_ = false;
    focusRequestedAt_.reset();
    // Comes last so that a slot reading the guide, or opening it again, finds the old session
    // fully cleared.
    setPresented(false);
}

void PermissionGuide::focus() {
    if (!isPresented_) {
        return;
    }
    // Only records the request. The keyboard moves in show(), once a snapshot has the settings in
    // front.
    focusRequestedAt_ = now_();
    windows_->activateSettings();
}

void PermissionGuide::refresh() {
    if (!panel_) {
        return;
    }
    if (standalone_) {
        showStandalone();
        return;
    }
    const auto snapshot = windows_->snapshot();
    // While a focus request is pending the decision is skipped, since the settings may not have
    // come forward yet. After the wait the request is dropped and this same snapshot is decided on
    // normally.
    if (focusRequestedAt_ && !snapshot.settingsFrontmost) {
        panel_->hide();
        if (now_() - *focusRequestedAt_ < kFocusWait) {
            return;
        }
        focusRequestedAt_.reset();
    }
    if (!context_) {
        panel_->hide();
        return;
    }
    const auto decision = context_->decide(snapshot.windows, snapshot.frontmostWindowID,
                                           snapshot.settingsFrontmost, snapshot.appFrontmost, now_());
    if (std::holds_alternative<PermissionGuideContext::Hide>(decision)) {
        panel_->hide();
    } else if (std::holds_alternative<PermissionGuideContext::Dismiss>(decision)) {
        close();
    } else {
        show(std::get<PermissionGuideContext::Show>(decision));
    }
}

void PermissionGuide::show(const PermissionGuideContext::Show& decision) {
    namespace layout = permission_guide_layout;
    const auto screens = QGuiApplication::screens();
    if (screens.isEmpty()) {
        return;
    }
    // Stored before the content check below, which compares it with what the panel displays; the
    // outside click handler reads it too.
    verifiedPane_ = decision.verified;

    // The window's frame is in top-left coordinates, as Qt's; the placement rule is written for
    // bottom-left ones, so both sides are turned about the first screen's top.
    const QRectF firstScreen = screens.first()->geometry();
    const double firstScreenMaxY = firstScreen.y() + firstScreen.height();
    std::vector<QRectF> screenFrames;
    for (const QScreen* screen : screens) {
        screenFrames.push_back(screen->geometry());
    }
    // The index is valid because an empty screen list has already returned; screenIndexFor() gives
    // -1 only for that.
    const QScreen* screen = screens.at(layout::screenIndexFor(decision.window.frame, screenFrames));
    const QRectF window = layout::flipped(decision.window.frame, firstScreenMaxY);
    const QRectF visible = layout::flipped(screen->availableGeometry(), firstScreenMaxY);

    panel_->setWindowTitle(Localizer::tr("Permission guide"));
    const int width = static_cast<int>(layout::guideWidth(window.width(), visible.width()));
    // The content is set again only when width or verification changes, not on every tick. The
    // height is measured afterwards because it depends on that content.
    if (width != panel_->contentWidth() || verifiedPane_ != panel_->verifiedPane()) {
        panel_->setContent(permission_, width, verifiedPane_);
    }
    const int height =
        panel_->hasHeightForWidth() ? panel_->heightForWidth(width) : panel_->sizeHint().height();
    const QRectF frame = layout::panelFrame(QSizeF(width, height), window, visible);
    const QRect target = layout::flipped(frame, firstScreenMaxY).toRect();
    if (panel_->geometry() != target) {
        panel_->setGeometry(target);
    }
    panel_->show();
    panel_->raise();
    // A focus request is used up by the first show, so later ticks do not take the keyboard again.
    if (focusRequestedAt_) {
        panel_->activateWindow();
        panel_->setFocus();
        focusRequestedAt_.reset();
    }
}

void PermissionGuide::showStandalone() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (screen == nullptr) {
        return;
    }
    const QRect visible = screen->availableGeometry();
    panel_->setWindowTitle(Localizer::tr("Permission guide"));
    // Leaves 16 pixels on each side when the screen is too narrow for the usual width.
    const int width = std::min(kInitialWidth, visible.width() - 32);
    if (width != panel_->contentWidth()) {
        panel_->setContent(permission_, width, false);
    }
    const int height =
        panel_->hasHeightForWidth() ? panel_->heightForWidth(width) : panel_->sizeHint().height();
    // QRect's right() and bottom() are the last pixel inside, hence the + 1. On an area 1920 wide
    // starting at 0, a width of 440 gives x = 1919 - 16 - 440 + 1 = 1464; the panel ends at pixel
    // 1903 and 16 stay free.
    const QRect target(visible.right() - 16 - width + 1, visible.bottom() - 16 - height + 1, width, height);
    if (panel_->geometry() != target) {
        panel_->setGeometry(target);
    }
    panel_->show();
    panel_->raise();
}

// Signals only real changes, so close() on an idle guide is silent. The value is stored first, so
// slots read the new state.
void PermissionGuide::setPresented(bool presented) {
    if (isPresented_ == presented) {
        return;
    }
    isPresented_ = presented;
    Q_EMIT isPresentedChanged(presented);
}

}  // namespace brimvale
