/*
 * Makes one extra monitor on an X server and undoes it again. The constructor checks the size, the
 * pause, the free outputs and the serials before it changes the server, then grows the root, picks
 * a primary output if there is none and lights an output; prepare() afterwards waits for the
 * server to list the result and learns the display ID. What was changed is kept in the shared
 * OwnedDisplays, so several monitors agree on serials, on the pause after a failure and on what
 * the last one to close puts back.
 */
#include "media/desktop_virtual_monitor.h"

#include "link/wire/tolm_error.h"
#include "media/media_logging.h"
#include "media/owned_displays.h"
#include "platform/display/display_configuration.h"
#include "platform/display/virtual_monitor_name.h"

#include <cmath>

namespace brimvale {

namespace {

// The pause, the slow step and the deadline are seconds on the uptime() clock; kPoll is the wait
// between two reads of the monitor list.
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
// The pointer only reaches what a CRTC shows, so without an output of its own the virtual display
// would take no clicks; Xvfb has one output, which its screen uses.
const QString kNoFreeOutputText = QStringLiteral(
    "The controlled computer's X server has no free output for the virtual display of App Windows, and the "
    "pointer can only reach what an output shows. Control the Desktop instead, or give that X server a spare "
    "output (an unused connector of its graphics card, or another output of Xorg's dummy driver).");
const QString kNotMadeText = QStringLiteral("Could not create the virtual display.");
const QString kTooSlowText =
    QStringLiteral("macOS display configuration took too long. Virtual display setup stopped. Try again later.");

// Reads the serial back out of a monitor's name: "Brimvale-42560001" gives 0x42560001. A name
// without the prefix, or with a rest that is not a hexadecimal number, gives none and so blocks no
// serial.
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

const QString& DesktopVirtualMonitor::noFreeOutputText() {
    return kNoFreeOutputText;
}

// Looks at the prefix alone, so a name counts as ours even when serialOf() finds no serial in it.
bool DesktopVirtualMonitor::isOwnMonitorName(const QString& name) {
    return name.startsWith(kNamePrefix);
}

DesktopVirtualMonitor::DesktopVirtualMonitor(Dependencies dependencies, DesktopSize size)
    : dependencies_(std::move(dependencies)) {
    size_ = validateDesktopSize(size.width, size.height);
    OwnedDisplays& owned = *dependencies_.owned;
    // Rounded up, so the message never asks for too short a wait: 29.5 seconds left reads as 30,
    // and 0.1 as 1. At pauseUntil itself the result is 0 and the monitor may be made.
    const int wait = static_cast<int>(std::ceil(owned.pauseUntil - dependencies_.uptime()));
    if (wait > 0) {
        throw TolmError(QStringLiteral("Wait %1 seconds after virtual display setup fails before trying again, to "
                                       "avoid repeated display changes.")
                            .arg(wait));
    }
    std::vector<Monitor> online;
    std::vector<QString> outputs;
    try {
        online = dependencies_.displays->monitors();
        outputs = dependencies_.displays->freeOutputs();
    } catch (const DisplayError&) {
        throw TolmError(QStringLiteral("Could not check the connected displays. Try again later."));
    }
    // Refused before anything changes, so without the pause: trying again changes nothing either.
    if (outputs.empty()) {
        throw TolmError(kNoFreeOutputText);
    }
    // A serial is taken when a monitor of this process holds it or when the server still lists a
    // monitor of that name, for example one left by an earlier run.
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
    // The destructor does not run for an object whose constructor throws, so the clean-up has to
    // happen here. close() copes with both cases: output already lit, or nothing shown yet.
    try {
        create(outputs);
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

void DesktopVirtualMonitor::create(const std::vector<QString>& outputs) {
    qCInfo(lcVirtualDisplay) << "create begin size=" << size_.width << "x" << size_.height;
    place();
    const double start = dependencies_.uptime();
    // QRect::right() is the last column inside the rectangle, hence the + 1. An 800 wide monitor
    // beside a 1280 wide screen needs 2080 columns. The height asked for is at least the root's
    // present one, so a low monitor does not ask for a lower screen.
    const QSize needed(geometry_.right() + 1, std::max(geometry_.bottom() + 1, dependencies_.displays->rootSize().height()));
    if (!growRoot(needed)) {
        throw TolmError(kCannotGrowText);
    }
    // Has to come before showMonitorOn(), so that the screen's output is already primary when our
    // monitor joins the list.
    keepMainOutputPrimary();
    OwnedDisplays& owned = *dependencies_.owned;
    // Takes the first output that accepts the monitor. A refusal removes that output's entry from
    // the record again before the next one is tried.
    for (const QString& output : outputs) {
        // Written down first: a run that ends right after still leaves the way back.
        owned.outputs[*serial_] = OwnedDisplays::LitOutput{name(), output};
        owned.save();
        try {
            dependencies_.displays->showMonitorOn(name(), output, geometry_);
            output_ = output;
            break;
        } catch (const DisplayError& error) {
            qCWarning(lcVirtualDisplay).noquote() << "output" << output << "refused:" << error.message();
            owned.outputs.erase(*serial_);
            owned.save();
        }
    }
    if (!output_) {
        throw TolmError(kNotMadeText);
    }
    // Set before the time check: if that throws, the constructor's close() must see that an output
    // is lit and release it.
    created_ = true;
    finishTimedStep("create", start);
    // The frame is stored before the signal, so whoever handles changed() finds it there. A stored
    // frame also tells giveBackWhenLast() that a monitor still lives.
    dependencies_.owned->frames[*serial_] = geometry_;
    Q_EMIT dependencies_.owned->changed();
}

void DesktopVirtualMonitor::place() {
    // To the right of every other monitor, top-aligned with the primary one.
    int right = 0;
    int top = 0;
    bool first = true;
    for (const Monitor& monitor : dependencies_.displays->monitors()) {
        // On a resize the monitor is itself in the list; counting it would push it to the right of
        // its own old place.
        if (monitor.name == name()) {
            continue;
        }
        right = std::max(right, monitor.geometry.right() + 1);
        // The first monitor looked at sets the top as a fallback, and a primary one later in the
        // list replaces it.
        if (monitor.primary || first) {
            top = monitor.geometry.top();
            first = false;
        }
    }
    geometry_ = QRect(right, top, static_cast<int>(size_.width), static_cast<int>(size_.height));
}

// Checks the time after the step is done, so the change is already on the server when this throws
// and the caller has to deal with it. Exactly 2 seconds counts as too slow.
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

// Polls until a monitor with our name has exactly the wanted rectangle, and only then sets the ID
// that displayID() returns. The list is read before the deadline is checked, so there is at least
// one try. Running out of time throws without starting the pause; resize() or the session does
// that through markPreparationFailed().
QCoro::Task<> DesktopVirtualMonitor::prepare(DesktopSize size) {
    const double start = dependencies_.uptime();
    const QRect wanted(geometry_.topLeft(), QSize(static_cast<int>(size.width), static_cast<int>(size.height)));
    for (;;) {
        std::vector<Monitor> online;
        try {
            online = dependencies_.displays->monitors();
        } catch (const DisplayError&) {
            // A failed read counts as "not there yet" and is tried again until the deadline.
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
    // place() builds the rectangle from size_, so the size must be set first. An invalid size has
    // thrown by now and left the monitor as it was.
    size_ = checked;
    place();
    const QSize needed(geometry_.right() + 1, geometry_.bottom() + 1);
    if (!growRoot(needed)) {
        markPreparationFailed();
        throw TolmError(kCannotGrowText);
    }
    try {
        dependencies_.displays->showMonitorOn(name(), output_.value_or(QString()), geometry_);
        finishTimedStep("configure", start);
    } catch (const DisplayError& error) {
        qCWarning(lcVirtualDisplay).noquote() << "resize refused:" << error.message();
        markPreparationFailed();
        throw TolmError(kNotMadeText);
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

// Counts once per monitor, so a failure marked in resize() and again by the session does not
// prolong the pause. The maximum keeps a later end that another monitor has set: at uptime 1000
// the pause lasts until 1030 or longer.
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
    // The first growth alone sets the size to go back to, while the grown size follows each call.
    // With 1280x800 growing to 2080x800 and then 2720x800, the record holds 1280x800 and 2720x800.
    if (now != before && !owned.rootBeforeGrowth) {
        owned.rootBeforeGrowth = before;
    }
    if (owned.rootBeforeGrowth) {
        owned.rootGrownTo = now;
    }
    owned.save();
    return true;
}

void DesktopVirtualMonitor::keepMainOutputPrimary() {
    OwnedDisplays& owned = *dependencies_.owned;
    DisplayConfiguration& displays = *dependencies_.displays;
    // Without a primary output the server lists a client's monitor, ours, before its own, and
    // desktops put their panels on the first one listed.
    if (owned.primaryBefore || !displays.primaryOutput().isEmpty()) {
        return;
    }
    const QString main = displays.mainOutput();
    if (main.isEmpty()) {
        return;
    }
    // An empty name in a set optional means that no output was primary; an unset optional means
    // that we changed nothing. It is saved before the server is asked and taken back if the server
    // refuses.
    owned.primaryBefore = QString();
    owned.primarySetTo = main;
    owned.save();
    if (!displays.setPrimaryOutput(main)) {
        qCWarning(lcVirtualDisplay).noquote() << "output" << main << "could not be made primary";
        owned.primaryBefore.reset();
        owned.primarySetTo.clear();
        owned.save();
    }
}

void DesktopVirtualMonitor::giveBackWhenLast() {
    OwnedDisplays& owned = *dependencies_.owned;
    if (!owned.frames.empty()) {
        return;
    }
    DisplayConfiguration& displays = *dependencies_.displays;
    // Only what is still as we left it: a size or a primary output someone chose since is theirs.
    try {
        if (owned.primaryBefore && displays.primaryOutput() == owned.primarySetTo) {
            displays.setPrimaryOutput(*owned.primaryBefore);
        }
        // setRootSize() is part of the condition: it runs only when the root still has the size we
        // gave it, and the warning appears when it returns false.
        if (owned.rootBeforeGrowth && owned.rootGrownTo && displays.rootSize() == *owned.rootGrownTo &&
            !displays.setRootSize(*owned.rootBeforeGrowth)) {
            qCWarning(lcVirtualDisplay) << "the screen kept its grown size" << *owned.rootGrownTo;
        }
    } catch (const DisplayError& error) {
        qCWarning(lcVirtualDisplay).noquote() << "the screen was not all given back:" << error.message();
    }
    owned.primaryBefore.reset();
    owned.primarySetTo.clear();
    owned.rootBeforeGrowth.reset();
    owned.rootGrownTo.reset();
    owned.save();
}

void DesktopVirtualMonitor::close() {
    OwnedDisplays& owned = *dependencies_.owned;
    // Without a lit output there is just the serial and perhaps a grown root or a primary output
    // to give back.
    if (!created_) {
        releaseSerial();
        giveBackWhenLast();
        return;
    }
    const double start = dependencies_.uptime();
    created_ = false;
    try {
        dependencies_.displays->releaseMonitorOutput(name(), output_.value_or(QString()));
    } catch (const DisplayError& error) {
        qCWarning(lcVirtualDisplay).noquote()
            << "the monitor's output was not given back:" << error.message();
    }
    output_.reset();
    owned.outputs.erase(*serial_);
    // Must go before giveBackWhenLast(), which does nothing while a frame is stored.
    owned.frames.erase(*serial_);
    giveBackWhenLast();
    Q_EMIT owned.changed();
    releaseSerial();
    id_.reset();
    // The monitor is gone by now, so a slow close throws nothing and holds back the next monitor
    // instead.
    if (dependencies_.uptime() - start >= kSlowStep) {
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
