#include "media/desktop_virtual_monitor.h"

#include "link/wire/tolm_error.h"
#include "media/owned_displays.h"
#include "platform/display/display_configuration.h"
#include "platform/display/virtual_monitor_name.h"

#include <QLoggingCategory>

#include <cmath>

namespace brimvale {

Q_LOGGING_CATEGORY(lcVirtualDisplay, "brimvale.VirtualDisplay")

namespace {

constexpr double kPause = 30;
constexpr double kSlowStep = 2;
constexpr double kReadyDeadline = 6;
constexpr std::chrono::milliseconds kPoll{200};
// Shared with display mirroring, which tells these monitors by it.
const QString kNamePrefix = virtualMonitorNamePrefix();

// RandR cannot grow the root past the server's maximum; a stock Xvfb's maximum is the size it
// was started with, so it has no room beside its screen for a virtual monitor.
const QString kCannotGrowText = QStringLiteral(
    "The controlled computer's X server cannot make its screen larger, so there is no room for the virtual "
    "display of App Windows at this size. Start that X server with a larger screen (for an Xvfb, for example "
    "\"-screen 0 4096x2160x24\"), choose a smaller resolution, or control the Desktop instead.");
const QString kTooSlowText =
    QStringLiteral("macOS display configuration took too long. Virtual display setup stopped. Try again later.");

std::optional<std::uint32_t> serialOf(const QString& name) {
    if (!name.startsWith(kNamePrefix)) {
        return std::nullopt;
    }
    bool ok = false;
    const std::uint32_t serial = name.mid(kNamePrefix.size()).toUInt(&ok, 16);
    return ok ? std::optional(serial) : std::nullopt;
}

}  // namespace

const QString& DesktopVirtualMonitor::cannotGrowText() {
    return kCannotGrowText;
}

bool DesktopVirtualMonitor::isOwnMonitorName(const QString& name) {
    return name.startsWith(kNamePrefix);
}

DesktopVirtualMonitor::DesktopVirtualMonitor(Dependencies dependencies, DesktopSize size)
    : dependencies_(std::move(dependencies)) {
    size_ = validateDesktopSize(size.width, size.height);
    OwnedDisplays& owned = *dependencies_.owned;
    const int wait = static_cast<int>(std::ceil(owned.pauseUntil - dependencies_.uptime()));
    if (wait > 0) {
        throw TolmError(QStringLiteral("Wait %1 seconds after virtual display setup fails before trying again, to "
                                       "avoid repeated display changes.")
                            .arg(wait));
    }
    std::vector<Monitor> online;
    try {
        online = dependencies_.displays->monitors();
    } catch (const DisplayError&) {
        throw TolmError(QStringLiteral("Could not check the connected displays. Try again later."));
    }
    std::set<std::uint32_t> taken = owned.reservedSerials;
    for (const Monitor& monitor : online) {
        if (const auto serial = serialOf(monitor.name)) {
            taken.insert(*serial);
        }
    }
    for (std::uint32_t serial = kFirstSerial; serial <= kLastSerial; ++serial) {
        if (!taken.contains(serial)) {
            serial_ = serial;
            break;
        }
    }
    if (!serial_) {
        throw TolmError(
            QStringLiteral("macOS is still removing previous virtual screens. Wait a moment before trying again."));
    }
    owned.reservedSerials.insert(*serial_);
    try {
        create();
    } catch (...) {
        markPreparationFailed();
        close();
        throw;
    }
}

DesktopVirtualMonitor::~DesktopVirtualMonitor() {
    if (created_) {
        // Never closed: the server would keep the monitor after the session.
        close();
    }
    releaseSerial();
}

QString DesktopVirtualMonitor::name() const {
    return serial_ ? kNamePrefix + QString::number(*serial_, 16).toUpper() : QString();
}

void DesktopVirtualMonitor::create() {
    qCInfo(lcVirtualDisplay) << "create begin size=" << size_.width << "x" << size_.height;
    place();
    const double start = dependencies_.uptime();
    const QSize needed(geometry_.right() + 1, std::max(geometry_.bottom() + 1, dependencies_.displays->rootSize().height()));
    if (!growRoot(needed)) {
        throw TolmError(kCannotGrowText);
    }
    try {
        dependencies_.displays->setMonitor(name(), geometry_);
    } catch (const DisplayError& error) {
        qCWarning(lcVirtualDisplay) << "monitor refused:" << error.message();
        throw TolmError(QStringLiteral("Could not create the virtual display."));
    }
    created_ = true;
    finishTimedStep("create", start);
    dependencies_.owned->frames[*serial_] = geometry_;
    Q_EMIT dependencies_.owned->changed();
}

void DesktopVirtualMonitor::place() {
    // To the right of every other monitor, top-aligned with the primary one.
    int right = 0;
    int top = 0;
    bool first = true;
    for (const Monitor& monitor : dependencies_.displays->monitors()) {
        if (monitor.name == name()) {
            continue;
        }
        right = std::max(right, monitor.geometry.right() + 1);
        if (monitor.primary || first) {
            top = monitor.geometry.top();
            first = false;
        }
    }
    geometry_ = QRect(right, top, static_cast<int>(size_.width), static_cast<int>(size_.height));
}

void DesktopVirtualMonitor::finishTimedStep(const char* step, double start) {
    const double took = dependencies_.uptime() - start;
    qCInfo(lcVirtualDisplay) << "display=" << id_.value_or(0) << step << "end duration_ms="
                             << static_cast<long>(took * 1000);
    if (took >= kSlowStep) {
        throw TolmError(kTooSlowText);
    }
}

QRectF DesktopVirtualMonitor::frame() const {
    return QRectF(geometry_);
}

QCoro::Task<> DesktopVirtualMonitor::prepare(DesktopSize size) {
    const double start = dependencies_.uptime();
    const QRect wanted(geometry_.topLeft(), QSize(static_cast<int>(size.width), static_cast<int>(size.height)));
    for (;;) {
        std::vector<Monitor> online;
        try {
            online = dependencies_.displays->monitors();
        } catch (const DisplayError&) {
            online.clear();
        }
        for (const Monitor& monitor : online) {
            if (monitor.name == name() && monitor.geometry == wanted) {
                id_ = monitor.id;
                positioned_ = true;
                geometry_ = monitor.geometry;
                dependencies_.owned->frames[*serial_] = geometry_;
                qCInfo(lcVirtualDisplay) << "display=" << monitor.id << "ready size=" << size.width << "x"
                                         << size.height;
                co_return;
            }
        }
        if (dependencies_.uptime() - start >= kReadyDeadline) {
            qCWarning(lcVirtualDisplay) << "mode did not settle size=" << size.width << "x" << size.height;
            throw TolmError(QStringLiteral(
                "The virtual display did not settle at the selected size. Retries have stopped. Reconnect later."));
        }
        co_await dependencies_.sleep(kPoll);
    }
}

QCoro::Task<> DesktopVirtualMonitor::resize(DesktopSize size) {
    const DesktopSize checked = validateDesktopSize(size.width, size.height);
    // The new size replaces the monitor in place: a RandR monitor takes a new rectangle under
    // the same name, so no second serial is needed.
    const double start = dependencies_.uptime();
    size_ = checked;
    place();
    const QSize needed(geometry_.right() + 1, geometry_.bottom() + 1);
    if (!growRoot(needed)) {
        markPreparationFailed();
        throw TolmError(kCannotGrowText);
    }
    try {
        dependencies_.displays->setMonitor(name(), geometry_);
        finishTimedStep("configure", start);
    } catch (const DisplayError&) {
        markPreparationFailed();
        throw TolmError(QStringLiteral("Could not create the virtual display."));
    } catch (const TolmError&) {
        markPreparationFailed();
        throw;
    }
    dependencies_.owned->frames[*serial_] = geometry_;
    try {
        co_await prepare(checked);
    } catch (const TolmError&) {
        markPreparationFailed();
        throw;
    }
}

void DesktopVirtualMonitor::markPreparationFailed() {
    if (preparationFailed_) {
        return;
    }
    preparationFailed_ = true;
    OwnedDisplays& owned = *dependencies_.owned;
    owned.pauseUntil = std::max(owned.pauseUntil, dependencies_.uptime() + kPause);
    qCWarning(lcVirtualDisplay) << "display=" << id_.value_or(0)
                                << "preparation failed; new virtual screens paused for 30s";
}

bool DesktopVirtualMonitor::growRoot(QSize needed) {
    OwnedDisplays& owned = *dependencies_.owned;
    const QSize before = dependencies_.displays->rootSize();
    if (!dependencies_.displays->ensureRootCovers(needed)) {
        return false;
    }
    const QSize now = dependencies_.displays->rootSize();
    if (now != before && !owned.rootBeforeGrowth) {
        owned.rootBeforeGrowth = before;
    }
    if (owned.rootBeforeGrowth) {
        owned.rootGrownTo = now;
    }
    return true;
}

void DesktopVirtualMonitor::giveRootBack() {
    OwnedDisplays& owned = *dependencies_.owned;
    if (!owned.frames.empty() || !owned.rootBeforeGrowth) {
        return;
    }
    // Only a root still as we left it: a size someone chose since is theirs.
    if (owned.rootGrownTo && dependencies_.displays->rootSize() == *owned.rootGrownTo &&
        !dependencies_.displays->setRootSize(*owned.rootBeforeGrowth)) {
        qCWarning(lcVirtualDisplay) << "the screen kept its grown size" << *owned.rootGrownTo;
    }
    owned.rootBeforeGrowth.reset();
    owned.rootGrownTo.reset();
}

void DesktopVirtualMonitor::close() {
    if (!created_) {
        releaseSerial();
        giveRootBack();
        return;
    }
    const double start = dependencies_.uptime();
    created_ = false;
    dependencies_.displays->deleteMonitor(name());
    dependencies_.owned->frames.erase(*serial_);
    giveRootBack();
    Q_EMIT dependencies_.owned->changed();
    releaseSerial();
    id_.reset();
    if (dependencies_.uptime() - start >= kSlowStep) {
        OwnedDisplays& owned = *dependencies_.owned;
        owned.pauseUntil = std::max(owned.pauseUntil, dependencies_.uptime() + kPause);
    }
}

void DesktopVirtualMonitor::releaseSerial() {
    if (serial_) {
        dependencies_.owned->reservedSerials.erase(*serial_);
        // The name stays for the messages of a closed monitor; only the reservation goes.
    }
}

}  // namespace brimvale
