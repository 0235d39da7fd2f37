/*
 * Keeps a screen's monitors, outputs and root size in plain members that a test can set and read
 * directly. A monitor put on an output waits in pending_ until monitors() moves it to shown, so
 * only reads of the list bring it nearer. The root must cover a rectangle before showMonitorOn
 * takes it, so a larger picture needs ensureRootCovers first. Requests for a change run onRequest
 * before they look at the state, so the hook can still alter the outcome.
 */
#include "platform/display/display_configuration.h"

#include <algorithm>

namespace brimvale {

std::vector<Monitor> FakeDisplayConfiguration::monitors() {
    if (unreadable) {
        throw DisplayError(QStringLiteral("the fake display cannot be read"));
    }
    for (auto it = pending_.begin(); it != pending_.end();) {
        // The count is compared before it drops: 0 shows the monitor at this read, 2 at the third.
        // A read that throws above does not count.
        if (it->pollsLeft-- <= 0) {
            shown.push_back(it->monitor);
            it = pending_.erase(it);
        } else {
            ++it;
        }
    }
    return shown;
}

bool FakeDisplayConfiguration::ensureRootCovers(QSize size) {
    if (onRequest) {
        onRequest();
    }
    // Each side grows on its own and neither shrinks: a 1280x800 root asked for 1000x900 becomes
    // 1280x900.
    const QSize wanted = root.expandedTo(size);
    if (wanted.width() > maximumRoot.width() || wanted.height() > maximumRoot.height()) {
        return false;
    }
    root = wanted;
    return true;
}

bool FakeDisplayConfiguration::setRootSize(QSize size) {
    if (onRequest) {
        onRequest();
    }
    if (size.width() > maximumRoot.width() || size.height() > maximumRoot.height()) {
        return false;
    }
    // The server refuses a screen smaller than what a lit output shows.
    for (const Monitor& monitor : shown) {
        // QRect's right() and bottom() are the last pixel inside, so a monitor 1280 wide at x 0
        // ends at 1279 and still fits a width of 1280.
        if (std::ranges::any_of(outputs,
                                [&monitor](const Output& o) { return o.showsMonitor == monitor.name; }) &&
            (monitor.geometry.right() >= size.width() || monitor.geometry.bottom() >= size.height())) {
            return false;
        }
    }
    root = size;
    return true;
}

void FakeDisplayConfiguration::setMonitor(const QString& name, const QRect& geometry) {
    // A monitor set again leaves the list at once and returns under a new id after its reads, so
    // no name is listed twice.
    deleteMonitor(name);
    pending_.push_back({Monitor{nextId_++, name, geometry, false, false}, pollsBeforeShown});
}

void FakeDisplayConfiguration::deleteMonitor(const QString& name) {
    std::erase_if(shown, [&name](const Monitor& m) { return m.name == name; });
    std::erase_if(pending_, [&name](const Pending& p) { return p.monitor.name == name; });
}

std::vector<QString> FakeDisplayConfiguration::freeOutputs() {
    if (unreadable) {
        throw DisplayError(QStringLiteral("the fake display cannot be read"));
    }
    std::vector<QString> names;
    for (const Output& output : outputs) {
        if (output.free) {
            names.push_back(output.name);
        }
    }
    return names;
}

void FakeDisplayConfiguration::showMonitorOn(const QString& name, const QString& output,
                                             const QRect& geometry) {
    if (onRequest) {
        onRequest();
    }
    const auto found = std::ranges::find(outputs, output, &Output::name);
    // An output in use is accepted only for the monitor it already shows, which is how a monitor
    // changes its size in place.
    if (refuse || found == outputs.end() || found->refuses || (!found->free && found->showsMonitor != name)) {
        throw DisplayError(QStringLiteral("the fake display refused the output"));
    }
    // A CRTC cannot show what lies outside the screen.
    if (geometry.right() >= root.width() || geometry.bottom() >= root.height()) {
        throw DisplayError(QStringLiteral("the monitor lies outside the fake screen"));
    }
    // Nothing is changed until both checks have passed, so a refusal leaves the output and the old
    // monitor as they were.
    found->free = false;
    found->showsMonitor = name;
    found->mode = geometry.size();
    setMonitor(name, geometry);
}

void FakeDisplayConfiguration::releaseMonitorOutput(const QString& name, const QString& output) {
    if (onRequest) {
        onRequest();
    }
    // The monitor goes even when the output is unknown or shows another one; only the output's
    // reset below depends on a match.
    deleteMonitor(name);
    const auto found = std::ranges::find(outputs, output, &Output::name);
    if (found != outputs.end() && found->showsMonitor == name) {
        *found = Output{found->name};
    }
}

bool FakeDisplayConfiguration::setPrimaryOutput(const QString& output) {
    if (onRequest) {
        onRequest();
    }
    primary = output;
    return true;
}

}  // namespace brimvale
