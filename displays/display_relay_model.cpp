/*
 * Keeps the displays, the mirror layout, the layout being edited and the monitors' inputs up to
 * date for the user interface. Display services are used on one serial queue and I2C traffic runs
 * on another; results return through runOnMain before members change. A display refresh takes over
 * a snapshot and leads on to a monitor refresh, applying a layout ends in a display refresh, and
 * switching an input ends in a monitor refresh. Two busy flags admit one operation of each kind at
 * a time, and a refresh asked for meanwhile is remembered and run afterwards.
 */
#include "displays/display_relay_model.h"

#include "core/error.h"
#include "core/user_defaults.h"
#include "foundation/localization/localizer.h"
#include "platform/dispatch/main_thread.h"
#include "platform/display/display_services.h"
#include "platform/i2c/i2c_bus.h"

#include <QCollator>
#include <QLocale>
#include <QPointer>

#include <algorithm>
#include <exception>
#include <map>
#include <set>
#include <utility>

namespace brimvale {

// Result of one read on the display queue, handed to the main thread as a value. When `failure` is
// set the other fields are empty.
struct DisplayRelayModel::Snapshot {
    std::vector<DisplayInfo> displays;
    DisplayMirrorLayout layout;
    // Which of the displays asked about are the application's own virtual displays.
    std::set<std::uint32_t> ownVirtual;
    std::optional<QString> failure;
};

// Three results in two fields: a failure text, a confirmed switch, or neither, which means the
// command went out but the monitor did not confirm it.
struct DisplayRelayModel::SwitchOutcome {
    bool confirmed = false;
    std::optional<QString> failure;
};

namespace {

// What a user changes when the monitors' I2C adapters are out of reach (docs/displays.md).
std::optional<QString> unreachableReason(I2cAccess access) {
    switch (access) {
        case I2cAccess::moduleMissing:
            return Localizer::tr("The i2c-dev kernel module is not loaded. Load it with “sudo modprobe i2c-dev”, then "
                                 "refresh.");
        case I2cAccess::denied:
            return Localizer::tr("This account may not use the monitors’ I2C devices. Add it to the i2c group with "
                                 "“sudo usermod -aG i2c $USER”, then sign in again.");
        // No reason to give: the empty result also clears a reason shown earlier.
        case I2cAccess::available:
            break;
    }
    return std::nullopt;
}


// The application's own errors carry a sentence meant for the user. Other exceptions offer just
// what(), read here as UTF-8.
QString relayFailureText(const std::exception& error) {
    if (const auto* ours = dynamic_cast<const Error*>(&error)) {
        return ours->message();
    }
    return QString::fromUtf8(error.what());
}

// By name, numbers inside names by value; equal names keep their listing order.
void sortMonitorsByName(std::vector<InputMonitor>& monitors) {
    QCollator collator{QLocale()};
    collator.setNumericMode(true);
    // The C locale's collation has no numeric mode: compare as English there.
    if (collator.locale().language() == QLocale::C) {
        collator.setLocale(QLocale(QLocale::English));
    }
    // Stable, so that monitors with equal names do not swap places between refreshes as long as
    // they are listed in the same order.
    std::stable_sort(monitors.begin(), monitors.end(), [&](const InputMonitor& a, const InputMonitor& b) {
        return collator.compare(a.name, b.name) < 0;
    });
}

}  // namespace

// Keyed by model alone, so monitors of the same model share one custom input.
QString DisplayRelayModel::customInputKey(const InputMonitor& monitor) {
    return QStringLiteral("displayRelay.customInput.") + monitor.modelKey;
}

// Without a serial number two monitors of one model could not be told apart, so there is no key.
// Callers check the serial first and keep such lists by address instead.
QString DisplayRelayModel::recentInputsKey(const InputMonitor& monitor) {
    if (!monitor.serial) {
        return {};
    }
    return QStringLiteral("displayRelay.recentInputs.") + monitor.modelKey + u'.' + *monitor.serial;
}

// Two queues, so that waiting on a monitor's I2C answers does not hold up reading or changing the
// layout.
DisplayRelayModel::DisplayRelayModel(DisplayRelayServices services, QObject* parent)
    : QObject(parent),
      services_(std::move(services)),
      displayQueue_(std::make_shared<SerialQueue>(QStringLiteral("com.brimvale.display-configuration"))),
      inputQueue_(std::make_shared<SerialQueue>(QStringLiteral("com.brimvale.monitor-inputs"))) {}

DisplayRelayModel::~DisplayRelayModel() = default;

void DisplayRelayModel::setEditor(DisplayMirrorEditor editor) {
    // Unchanged values emit nothing, here and in the setters below, so a refresh that finds the
    // same state causes no updates.
    if (editor_ == editor) {
        return;
    }
    editor_ = std::move(editor);
    Q_EMIT editorChanged();
}

// Wraps the text and passes it on, so that comparing, storing and emitting happen in the other
// overload alone.
void DisplayRelayModel::setDisplayMessage(std::optional<QString> message) {
    setDisplayMessage(message ? std::optional(LocalizedText::lookedUp(*message)) : std::nullopt);
}

void DisplayRelayModel::setDisplayMessage(std::optional<LocalizedText> message) {
    if (displayMessage_ == message) {
        return;
    }
    displayMessage_ = std::move(message);
    Q_EMIT displayMessageChanged();
}

void DisplayRelayModel::setInputMessage(std::optional<QString> message) {
    setInputMessage(message ? std::optional(LocalizedText::lookedUp(*message)) : std::nullopt);
}

void DisplayRelayModel::setInputMessage(std::optional<LocalizedText> message) {
    if (inputMessage_ == message) {
        return;
    }
    inputMessage_ = std::move(message);
    Q_EMIT inputMessageChanged();
}

void DisplayRelayModel::setCustomInputMonitor(std::optional<InputMonitor> monitor) {
    if (customInputMonitor_ == monitor) {
        return;
    }
    customInputMonitor_ = std::move(monitor);
    Q_EMIT customInputMonitorChanged();
}

void DisplayRelayModel::setDisplayBusy(bool busy) {
    if (displayBusy_ != busy) {
        displayBusy_ = busy;
        Q_EMIT displayBusyChanged();
    }
}

void DisplayRelayModel::setInputBusy(bool busy) {
    if (inputBusy_ != busy) {
        inputBusy_ = busy;
        Q_EMIT inputBusyChanged();
    }
}

// May be called repeatedly: signals are connected the first time, and later calls just refresh.
// While either kind of work is running the refresh is skipped, not queued.
void DisplayRelayModel::start() {
    if (!subscribed_) {
        subscribed_ = true;
        if (services_.changes) {
            const auto refresh = [this] { refreshDisplays(); };
            // With `this` as context the connections end with the model, so the captured pointer
            // is not used after its destruction.
            screenChanges_.push_back(connect(services_.changes, &DisplayChangeSource::screensChanged, this, refresh));
            screenChanges_.push_back(connect(services_.changes, &DisplayChangeSource::didWake, this, refresh));
        }
    }
    if (!displayBusy_ && !inputBusy_) {
        refreshDisplays();
    }
}

void DisplayRelayModel::dropScreenChanges() {
    for (const auto& connection : screenChanges_) {
        disconnect(connection);
    }
    screenChanges_.clear();
    // Resetting the flag lets a later start() connect again; otherwise the model would stay deaf
    // to screen changes.
    subscribed_ = false;
}

void DisplayRelayModel::refreshDisplays(std::optional<QString> message) {
    // However many requests arrive while busy, one further read follows. The message of such a
    // request is not kept, so a caller with something to report must clear the busy flag first, as
    // finishApply does.
    if (displayBusy_) {
        pendingDisplayRefresh_ = true;
        return;
    }
    setDisplayBusy(true);
    pendingDisplayRefresh_ = false;
    // The warning after the read needs to know which edited displays are our own virtual ones;
    // the display services are asked on their queue only.
    const std::set<std::uint32_t> edited = editor_.layout.online;
    // The task carries this guarded pointer but looks through it on the main thread only. If the
    // model is gone by then, the result is dropped.
    QPointer<DisplayRelayModel> self(this);
    displayQueue_->async([self, displays = services_.displays, edited, message] {
        Snapshot snapshot;
        try {
            std::tie(snapshot.displays, snapshot.layout) = readDisplaySnapshot(*displays);
            // Asks about the edited displays as well as the ones just read: a virtual display that
            // has vanished is missing from the new layout, yet takeSnapshot must still recognise
            // it as ours.
            std::set<std::uint32_t> asked = edited;
            asked.insert(snapshot.layout.online.begin(), snapshot.layout.online.end());
            for (const std::uint32_t id : asked) {
                if (isOwnVirtualDisplay(*displays, id)) {
                    snapshot.ownVirtual.insert(id);
                }
            }
        } catch (const std::exception& error) {
            // Throws away whatever was filled in before the exception, so a failed read does not
            // show half a layout.
            snapshot = Snapshot{};
            snapshot.failure = relayFailureText(error);
        }
        runOnMain([self, snapshot, message] {
            if (self) {
                self->finishRefresh(snapshot, message);
            }
        });
    });
}

void DisplayRelayModel::finishRefresh(const Snapshot& snapshot, const std::optional<QString>& message) {
    takeSnapshot(snapshot);
    // Set after takeSnapshot, which may replace the message itself. If the read failed too, its
    // own failure stays on show.
    if (message && !snapshot.failure) {
        setDisplayMessage(message);
    }
    // Must come before the check below, since refreshDisplays does nothing but set the pending
    // flag while busy.
    setDisplayBusy(false);
    if (pendingDisplayRefresh_) {
        refreshDisplays();
    } else {
        // Monitors are read once no further display read is waiting, so a burst of screen changes
        // does not start I2C traffic each time.
        refreshMonitors();
    }
}

void DisplayRelayModel::takeSnapshot(const Snapshot& snapshot) {
    if (snapshot.failure) {
        if (!displays_.empty()) {
            displays_.clear();
            Q_EMIT displaysChanged();
        }
        if (current_ != DisplayMirrorLayout{}) {
            current_ = {};
            Q_EMIT currentChanged();
        }
        // The editor is emptied along with the current layout, so nothing counts as a pending
        // change after a failed read.
        setEditor(DisplayMirrorEditor{DisplayMirrorLayout{}});
        setDisplayMessage(snapshot.failure);
        return;
    }
    // Compared apart from the layout and before the early return below: a display can get a new
    // name while the layout stays the same.
    if (displays_ != snapshot.displays) {
        displays_ = snapshot.displays;
        Q_EMIT displaysChanged();
    }
    const DisplayMirrorLayout& fresh = snapshot.layout;
    if (fresh == current_) {
        // An edit in progress survives a read that found nothing new.
        return;
    }
    bool warn = false;
    // Has to be asked before `current_` is replaced. Measured against the new layout, an untouched
    // editor would look like an edit and raise the warning.
    if (hasPendingChanges()) {
        const DisplayMirrorLayout& edited = editor_.layout;
        std::set<std::uint32_t> paired;
        // Both ends of a pair count, so a virtual display still matters to the edit if it mirrors
        // or is mirrored.
        for (const auto& [display, source] : edited.sources) {
            paired.insert(display);
            paired.insert(source);
        }
        // Our own virtual displays that take part in no mirror pair come and go without the
        // user's doing; they do not make the edit stale.
        std::set<std::uint32_t> kept;
        for (const std::uint32_t id : edited.online) {
            if (paired.contains(id) || !snapshot.ownVirtual.contains(id)) {
                kept.insert(id);
            }
        }
        // Example: the edit covers 1, 2 and an unpaired virtual 4, with 2 mirroring 1. If the
        // fresh layout has 1 and 2 with that same pair, `kept` is {1, 2} and no warning appears,
        // because the wanted state is already in force.
        warn = kept != fresh.online || edited.sources != fresh.sources;
    }
    current_ = fresh;
    Q_EMIT currentChanged();
    setEditor(DisplayMirrorEditor{fresh});
    // Without a warning this clears the previous message, which referred to the layout just
    // replaced.
    setDisplayMessage(warn ? std::optional(LocalizedText::tr(
                                 "The displays changed. Review the refreshed layout and try again."))
                           : std::nullopt);
}

void DisplayRelayModel::applyLayout(const DisplayMirrorLayout& wanted, const DisplayMirrorLayout& base) {
    // `base` is the layout the caller started from. If another one is in force by now, or the set
    // of displays differs, the request is dropped; equal sources leave nothing to do.
    if (displayBusy_ || current_ != base || wanted.online != base.online || wanted.sources == base.sources) {
        return;
    }
    setDisplayBusy(true);
    // The empty optional is typed because a bare std::nullopt would fit both overloads and not
    // compile.
    setDisplayMessage(std::optional<LocalizedText>());
    QPointer<DisplayRelayModel> self(this);
    displayQueue_->async([self, displays = services_.displays, sleep = services_.displaySleep, wanted, base] {
        std::optional<QString> failure;
        try {
            // Refers to the task's own copy of `displays`, so it is valid only while this task
            // runs.
            const DisplayExclusion exclude = [&displays](std::uint32_t id) {
                return isOwnVirtualDisplay(*displays, id);
            };
            applyMirrorLayout(*displays, wanted, base, exclude, sleep);
        } catch (const std::exception& error) {
            failure = relayFailureText(error);
        }
        runOnMain([self, failure] {
            if (self) {
                self->finishApply(failure);
            }
        });
    });
}

void DisplayRelayModel::finishApply(const std::optional<QString>& failure) {
    // Cleared first; otherwise refreshDisplays would merely note a pending read, the failure text
    // would be lost and the model would stay busy. The read follows a success too, so the model
    // shows what is really in force.
    setDisplayBusy(false);
    refreshDisplays(failure);
}

void DisplayRelayModel::applyEditor() {
    // Copies: the apply may not keep references into the model's own state.
    const DisplayMirrorLayout wanted = editor_.layout;
    const DisplayMirrorLayout base = current_;
    applyLayout(wanted, base);
}

bool DisplayRelayModel::hasPendingChanges() const {
    // Compares the connected displays as well as the pairs, so an editor built for another set of
    // displays also counts as changed.
    return editor_.layout != current_;
}

void DisplayRelayModel::updateEditor(const DisplayMirrorEditor& editor) {
    // An edit must cover exactly the displays in force. One made from an older list is ignored, as
    // is any edit during a read or an apply.
    if (displayBusy_ || editor.layout.online != current_.online) {
        return;
    }
    setDisplayMessage(std::optional<LocalizedText>());
    setEditor(editor);
}

void DisplayRelayModel::refreshMonitors() {
    // Repeated requests collapse into one further pass, which finishMonitorRefresh starts.
    if (inputBusy_) {
        pendingInputRefresh_ = true;
        return;
    }
    setInputBusy(true);
    pendingInputRefresh_ = false;
    QPointer<DisplayRelayModel> self(this);
    // Which outputs are external is asked on the display queue, which alone uses the display
    // services; the I2C traffic then runs on the monitor queue.
    displayQueue_->async([self, displays = services_.displays, buses = services_.buses, pause = services_.ddcPause,
                          inputQueue = inputQueue_] {
        // Stays empty if the outputs cannot be read; the pass still continues, because the busy
        // flag is cleared at its end.
        std::vector<QByteArray> edids;
        try {
            edids = externalOutputEdids(*displays);
        } catch (const std::exception&) {
            // Without the outputs no adapter can be matched: no monitor is listed.
        }
        inputQueue->async([self, buses, pause, edids] {
            std::vector<InputMonitor> monitors = externalMonitors(*buses, edids, pause);
            sortMonitorsByName(monitors);
            // Access is examined just when no monitor was found. Any monitor found proves the
            // adapters usable, and a reason shown before is then cleared.
            const I2cAccess access = monitors.empty() ? buses->access() : I2cAccess::available;
            runOnMain([self, monitors, access] {
                if (self) {
                    std::optional<QString> reason = unreachableReason(access);
                    // Compared before the move on the next line, which leaves `reason` without a
                    // dependable value.
                    const bool reasonChanged = reason != self->unreachable_;
                    self->unreachable_ = std::move(reason);
                    if (self->monitors_ != monitors) {
                        self->publishMonitors(monitors);
                    } else if (reasonChanged) {
                        // A changed reason is announced through the monitors' signal. If the list
                        // changed as well, publishMonitors has already emitted it, so listeners
                        // hear it once.
                        Q_EMIT self->monitorsChanged();
                    }
                }
            });
            // The list has already been handed to the main thread as a copy, so monitors can
            // appear before their inputs are read. A monitor whose channel cannot be reopened is
            // marked unavailable and the others are still read.
            for (InputMonitor& monitor : monitors) {
                const auto channel = reopenDdcChannel(*buses, monitor.address, pause);
                monitor.reading = channel ? channel->readInputSource(3) : MonitorInputReading::unavailable();
            }
            // Second delivery, now with the readings; this one ends the pass and clears the busy
            // flag.
            runOnMain([self, monitors] {
                if (self) {
                    self->finishMonitorRefresh(monitors);
                }
            });
        });
    });
}

void DisplayRelayModel::publishMonitors(std::vector<InputMonitor> monitors) {
    if (monitors_ != monitors) {
        monitors_ = std::move(monitors);
        Q_EMIT monitorsChanged();
    }
}

void DisplayRelayModel::finishMonitorRefresh(std::vector<InputMonitor> monitors) {
    publishMonitors(std::move(monitors));
    // Cleared before the pending check, because refreshMonitors returns at once while the flag is
    // set.
    setInputBusy(false);
    if (pendingInputRefresh_) {
        refreshMonitors();
    }
}

// Collects the input being shown, the custom one and the recent ones, in that order. A code may
// occur more than once at this point.
std::vector<MonitorInput> DisplayRelayModel::inputOptions(const InputMonitor& monitor) const {
    std::vector<std::uint16_t> codes;
    if (monitor.reading.kind == MonitorInputReading::Kind::value) {
        codes.push_back(monitor.reading.code);
    }
    if (const auto custom = customInputCode(monitor)) {
        codes.push_back(*custom);
    }
    const auto recent = recentInputs(monitor);
    codes.insert(codes.end(), recent.begin(), recent.end());
    // The namespace is needed: inside the class the plain name finds this method and hides the
    // free function.
    return brimvale::inputOptions(codes);
}

void DisplayRelayModel::selectInput(std::uint16_t code, const InputMonitor& monitor, bool remember) {
    if (inputBusy_ || code == 0) {
        return;
    }
    // Looks the address up in the current list instead of relying on the caller's copy, which may
    // describe a monitor since unplugged. Monitors that do not support input reading are refused.
    const bool listed = std::any_of(monitors_.begin(), monitors_.end(), [&](const InputMonitor& shown) {
        return shown.address == monitor.address && shown.reading.kind != MonitorInputReading::Kind::unsupported;
    });
    if (!listed) {
        return;
    }
    setInputBusy(true);
    setInputMessage(std::optional<LocalizedText>());
    // The chosen code moves to the front and its earlier place is dropped: choosing 17 with 15, 17
    // stored gives 17, 15.
    std::vector<std::uint16_t> recent{code};
    for (const std::uint16_t earlier : recentInputs(monitor)) {
        if (earlier != code) {
            recent.push_back(earlier);
        }
    }
    QPointer<DisplayRelayModel> self(this);
    inputQueue_->async([self, buses = services_.buses, pause = services_.ddcPause, code, monitor, remember, recent] {
        SwitchOutcome outcome;
        try {
            outcome.confirmed = switchInput(code, monitor, *buses, pause);
        } catch (const std::exception& error) {
            outcome.failure = relayFailureText(error);
        }
        // The new recent list travels with the result and is stored in finishSwitch only if no
        // exception was thrown.
        runOnMain([self, outcome, code, monitor, remember, recent] {
            if (self) {
                self->finishSwitch(outcome, code, monitor, remember, recent);
            }
        });
    });
}

// Without a failure the choice is remembered even if the monitor did not confirm it; the message
// tells the two apart. A failure leaves the stored inputs as they were.
void DisplayRelayModel::finishSwitch(const SwitchOutcome& outcome, std::uint16_t code, const InputMonitor& monitor,
                                     bool remember, const std::vector<std::uint16_t>& recent) {
    if (outcome.failure) {
        setInputMessage(outcome.failure);
    } else {
        if (remember && services_.defaults) {
            services_.defaults->setInteger(customInputKey(monitor), code);
        }
        // With a serial the list goes to the user defaults and can be found again on another
        // connection. Without one it lives in memory under the address and is gone when the model
        // is destroyed.
        if (monitor.serial) {
            if (services_.defaults) {
                QStringList stored;
                for (const std::uint16_t entry : recent) {
                    // Written as decimal text, which recentInputs parses back.
                    stored.append(QString::number(entry));
                }
                services_.defaults->setStringList(recentInputsKey(monitor), stored);
            }
        } else {
            recentByConnection_.insert(monitor.address, recent);
        }
        setInputMessage(
            outcome.confirmed
                ? LocalizedText::tr("Input change confirmed on %@.", monitor.name)
                : LocalizedText::tr("Command sent. %@ has not confirmed the new input.", monitor.name));
    }
    // Released before the refresh, which would otherwise only be marked as pending. The refresh
    // then reads which input the monitor reports.
    setInputBusy(false);
    refreshMonitors();
}

std::vector<std::uint16_t> DisplayRelayModel::recentInputs(const InputMonitor& monitor) const {
    if (!monitor.serial) {
        const auto found = recentByConnection_.constFind(monitor.address);
        return found != recentByConnection_.constEnd() ? *found : std::vector<std::uint16_t>{};
    }
    if (!services_.defaults) {
        return {};
    }
    std::vector<std::uint16_t> codes;
    for (const QString& entry : services_.defaults->stringListValue(recentInputsKey(monitor))) {
        bool isInteger = false;
        // Parsed as 64 bits so that a number too large for an input code is still seen as an
        // integer and dropped alone, while text that is no number discards the whole list.
        const qlonglong value = entry.trimmed().toLongLong(&isInteger);
        if (!isInteger) {
            // Not a list of integers: nothing of it is trusted.
            return {};
        }
        // Checked before the cast, which would wrap: 70000 would turn into 4464. A stored 15,
        // 70000 yields just 15.
        if (value >= 0 && value <= 0xFFFF) {
            codes.push_back(static_cast<std::uint16_t>(value));
        }
    }
    return codes;
}

std::optional<std::uint16_t> DisplayRelayModel::customInputCode(const InputMonitor& monitor) const {
    if (!services_.defaults) {
        return std::nullopt;
    }
    const std::int64_t value = services_.defaults->integerValue(customInputKey(monitor), 0);
    // Zero is the default for a missing entry, so it means that no custom input is set. Values
    // above 65535 do not fit the 16-bit code and count as unset too.
    if (value < 1 || value > 0xFFFF) {
        return std::nullopt;
    }
    return static_cast<std::uint16_t>(value);
}

}  // namespace brimvale
