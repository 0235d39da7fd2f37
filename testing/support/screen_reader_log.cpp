/*
 * Hears this process as a screen reader would. The constructor finds or starts the accessibility
 * bus, switches Qt's accessibility on, starts a listener process and proves with a probe widget
 * that events get through; a step that fails leaves its reason in failure_ and ends the setup.
 * After that, read() sorts the listener's output into announcements and notices, and mark() sets
 * the point from which queries look. Tabs and controls do not come from that stream: a separate
 * reader process is run for each such query.
 */
#include "testing/support/screen_reader_log.h"

#include "testing/support/line_reading_process.h"
#include "testing/support/wait_until.h"

#include <QAccessible>
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusInterface>
#include <QDBusVariant>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QWidget>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <optional>

#include <sys/types.h>

namespace brimvale::testing {
namespace {

using namespace std::chrono_literals;

constexpr QLatin1String kProbeName("screen reader probe");

const QString kBusName = QStringLiteral("org.a11y.Bus");

// A missing bus interface counts as not running, so this can be polled without a check of its own.
bool busRuns() {
    QDBusConnectionInterface* bus = QDBusConnection::sessionBus().interface();
    return bus != nullptr && bus->isServiceRegistered(kBusName);
}

}  // namespace

// An element with an empty frame counts as unseen even when its showing flag is set: a label named
// Total without a frame reads: label “Total” (unseen).
QString Announcement::described() const {
    return role + QStringLiteral(" “") + name + QStringLiteral("”") +
           (showing && !frame.isEmpty() ? QString() : QStringLiteral(" (unseen)"));
}

ScreenReaderLog::ScreenReaderLog() {
    if (!QDBusConnection::sessionBus().isConnected()) {
        failure_ = QStringLiteral("no session bus");
        return;
    }
    // Read as the bridge first meets the bus: a screen reader that starts switches it on, and so
    // does this for a bus it starts.
    qputenv("QT_LINUX_ACCESSIBILITY_ALWAYS_ON", "1");
    // The bus stays for the rest of the process: Qt's bridge meets a bus once, and would not
    // follow a second one.
    static qint64 started = 0;
    // A bus that already runs is used as it is. `started` is static, so a second log in the same
    // process does not launch a second bus.
    if (!busRuns() && started == 0) {
        if (!QProcess::startDetached(QStringLiteral("/usr/libexec/at-spi-bus-launcher"),
                                     {QStringLiteral("--launch-immediately")}, QString(), &started)) {
            // Back to 0, so that a later log in this process may try the launch again.
            started = 0;
        } else {
            // A detached process outlives its parent, so it is ended at exit. This is registered
            // once, as a nonzero `started` keeps later logs out of this branch.
            std::atexit([] { ::kill(static_cast<pid_t>(started), SIGTERM); });
        }
    }
    if (!waitUntil(busRuns, 30s)) {
        failure_ = QStringLiteral("the accessibility bus did not start");
        return;
    }
    QDBusInterface properties(kBusName, QStringLiteral("/org/a11y/bus"),
                              QStringLiteral("org.freedesktop.DBus.Properties"),
                              QDBusConnection::sessionBus());
    // The replies are not looked at; whether the switch took effect is judged by
    // QAccessible::isActive() below.
    for (const char* property : {"IsEnabled", "ScreenReaderEnabled"}) {
        properties.call(QStringLiteral("Set"), QStringLiteral("org.a11y.Status"),
                        QString::fromLatin1(property), QVariant::fromValue(QDBusVariant(true)));
    }
    if (!waitUntil([] { return QAccessible::isActive(); }, 30s)) {
        failure_ = QStringLiteral("the application's accessibility did not switch on");
        return;
    }
    listener_ = std::make_unique<LineReadingProcess>(
        QStringLiteral(BRIMVALE_ATSPI_FOCUS_LOG),
        QStringList{QString::number(QCoreApplication::applicationPid())});
    if (listener_->waitForLine("ready", 30s).isEmpty()) {
        failure_ = QStringLiteral("the listener did not start");
        return;
    }
    // The listener is heard of by the bridge a moment after it says it is ready: a probe nobody
    // sees is announced until the listener hears it.
    probe_ = std::make_unique<QWidget>();
    // read() knows the probe's events by this name alone and keeps them out of heard_.
    probe_->setAccessibleName(kProbeName);
    const bool heard = waitUntil(
        [&] {
            // Sent anew at every poll, because an event sent before the bridge knows of the
            // listener does not reach it.
            QAccessibleEvent focus(probe_.get(), QAccessible::Focus);
            QAccessible::updateAccessibility(&focus);
            read();
            return probeHeard_;
        },
        30s);
    if (!heard) {
        failure_ = QStringLiteral("the listener hears nothing of this process");
        return;
    }
    // Whatever the application announced during the setup stays out of the first announced().
    mark();
}

ScreenReaderLog::~ScreenReaderLog() {
    // Null when the constructor gave up before it came to the listener.
    if (listener_ != nullptr) {
        listener_->stop(SIGTERM);
    }
    listener_.reset();
}

bool ScreenReaderLog::listening(QString& failure) const {
    failure = failure_;
    return failure_.isEmpty();
}

// Takes in the lines completed since the last call. readUpTo_ is an offset into the listener's
// whole output, so nothing is parsed twice; every query calls this first, and without a listener
// it does nothing.
void ScreenReaderLog::read() {
    if (listener_ == nullptr) {
        return;
    }
    const QByteArray said = listener_->output();
    qsizetype end = said.lastIndexOf('\n');
    // Only up to the last newline, so a half-written line waits for the next call. From offset 0,
    // "a\nb\nc" has its last newline at 3: a and b are parsed, readUpTo_ becomes 4, and a call
    // before more arrives returns here, as 3 < 4.
    if (end < readUpTo_) {
        return;
    }
    for (const QByteArray& line : said.mid(readUpTo_, end - readUpTo_).split('\n')) {
        // seconds|role|name|x,y,width,height|showing, or shown|seconds|role|name for a notice; a
        // name may hold '|'.
        const QList<QByteArray> fields = line.split('|');
        // Tested before the field count below, since a notice whose name holds '|' has five fields
        // or more and would pass for an announcement.
        if (fields.size() >= 4 && fields[0] == "shown") {
            Announcement notice;
            notice.role = QString::fromUtf8(fields[2]);
            notice.name = QString::fromUtf8(fields.mid(3).join('|'));
            notice.showing = true;
            noticed_.push_back(notice);
            continue;
        }
        if (fields.size() < 5) {
            continue;
        }
        const qsizetype last = fields.size();
        Announcement announcement;
        announcement.role = QString::fromUtf8(fields[1]);
        // The name is what lies between the first two fields and the last two:
        // 7|label|a|b|0,0,9,9|1 has six fields, so mid(2, 2) joined again gives a|b.
        announcement.name = QString::fromUtf8(fields.mid(2, last - 4).join('|'));
        const QList<QByteArray> frame = fields[last - 2].split(',');
        // A frame without four parts leaves the rectangle empty, which described() shows as
        // unseen.
        if (frame.size() == 4) {
            announcement.frame =
                QRect(frame[0].toInt(), frame[1].toInt(), frame[2].toInt(), frame[3].toInt());
        }
        announcement.showing = fields[last - 1] == "1";
        if (announcement.name == kProbeName) {
            probeHeard_ = true;  // the handshake's, never the application's
            continue;
        }
        heard_.push_back(announcement);
    }
    readUpTo_ = end + 1;
}

// Reads first, so lines the listener has already written fall before the mark. Both lists are kept
// whole; only the index where queries begin moves.
void ScreenReaderLog::mark() {
    read();
    marked_ = heard_.size();
    noticesMarked_ = noticed_.size();
}

std::vector<Announcement> ScreenReaderLog::notices() {
    read();
    return {noticed_.begin() + static_cast<std::ptrdiff_t>(noticesMarked_), noticed_.end()};
}

// Sends the probe's focus event behind everything announced so far and waits until it comes back.
// This rests on the listener writing events in the order they were sent. False without a probe or
// after 60 s.
bool ScreenReaderLog::heardAllSaidSoFar() {
    if (probe_ == nullptr) {
        return false;
    }
    // Probe lines already written are taken in before the flag is cleared; otherwise an old one
    // would pass for the answer.
    read();
    probeHeard_ = false;
    QAccessibleEvent focus(probe_.get(), QAccessible::Focus);
    QAccessible::updateAccessibility(&focus);
    return waitUntil(
        [&] {
            read();
            return probeHeard_;
        },
        60s);
}

// Looks at everything since the mark at each poll, so a notice that came before this call counts
// too.
bool ScreenReaderLog::waitForNotice(const QString& name) {
    return waitUntil(
        [&] {
            const std::vector<Announcement> heard = notices();
            return std::any_of(heard.begin(), heard.end(),
                               [&](const Announcement& notice) { return notice.name == name; });
        },
        60s);
}

// A copy of the announcements since the mark, the probe's left out; it does not grow when more are
// heard.
std::vector<Announcement> ScreenReaderLog::announced() {
    read();
    return {heard_.begin() + static_cast<std::ptrdiff_t>(marked_), heard_.end()};
}

// Role and name must match exactly. Frame and showing are not compared, so an unseen element
// satisfies the wait too.
bool ScreenReaderLog::waitFor(const QString& role, const QString& name) {
    return waitUntil(
        [&] {
            for (const Announcement& announcement : announced()) {
                if (announcement.role == role && announcement.name == name) {
                    return true;
                }
            }
            return false;
        },
        60s);
}

// Made for failure messages, in the order heard: push button “Open” → text “Name” (unseen). Empty
// when nothing was announced since the mark.
QString ScreenReaderLog::trail() {
    QStringList said;
    for (const Announcement& announcement : announced()) {
        said.push_back(announcement.described());
    }
    return said.join(QStringLiteral(" → "));
}

namespace {

// Runs the reader `script` with `arguments` after the process id, the event loop turning
// meanwhile (the reader asks this process); its output, or nothing when it failed.
std::optional<QByteArray> readWith(const QString& script, const QStringList& arguments) {
    QProcess reader;
    // The reader's errors go to the test's own error output, so the output parsed later holds only
    // its results.
    reader.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    reader.start(script, QStringList{QString::number(QCoreApplication::applicationPid())} + arguments);
    if (!reader.waitForStarted(30'000) ||
        !waitUntil([&] { return reader.state() == QProcess::NotRunning; }, 60s)) {
        // Reached on a failed start as well as on a timeout; a reader still running must be gone
        // before its QProcess is destroyed.
        reader.kill();
        reader.waitForFinished(10'000);
        return std::nullopt;
    }
    const QByteArray said = reader.readAllStandardOutput();
    if (reader.exitStatus() != QProcess::NormalExit || reader.exitCode() != 0) {
        return std::nullopt;
    }
    return said;
}

}  // namespace

// A reader that failed gives an empty list, just as an application without tabs does; there is no
// failure text here as in readControls.
std::vector<ReadTab> ScreenReaderLog::tabs() const {
    std::vector<ReadTab> tabs;
    const std::optional<QByteArray> said = readWith(QStringLiteral(BRIMVALE_ATSPI_PAGE_TABS), {});
    for (const QByteArray& line : said.value_or(QByteArray()).split('\n')) {
        // name|x,y,width,height|showing|selected|focused|actions; a name may hold '|'.
        const QList<QByteArray> fields = line.split('|');
        if (fields.size() < 6) {
            continue;
        }
        const qsizetype last = fields.size();
        ReadTab tab;
        // Counted from the end, since only the name varies in length: a|b|0,0,80,20|1|1|0|press
        // has seven fields, so the first 7 - 5 = 2 make the name a|b and the third is the frame.
        tab.name = QString::fromUtf8(fields.mid(0, last - 5).join('|'));
        const QList<QByteArray> frame = fields[last - 5].split(',');
        if (frame.size() == 4) {
            tab.frame = QRect(frame[0].toInt(), frame[1].toInt(), frame[2].toInt(), frame[3].toInt());
        }
        tab.showing = fields[last - 4] == "1";
        tab.selected = fields[last - 3] == "1";
        tab.focused = fields[last - 2] == "1";
        tab.actions = QString::fromUtf8(fields[last - 1]).split(QLatin1Char(','), Qt::SkipEmptyParts);
        tabs.push_back(tab);
    }
    return tabs;
}

// The output is dropped; success means that the reader ended normally with status 0.
bool ScreenReaderLog::pressTab(const QString& name) const {
    return readWith(QStringLiteral(BRIMVALE_ATSPI_PAGE_TABS), {QStringLiteral("--press"), name}).has_value();
}

QString ReadControl::described() const {
    return role + QStringLiteral(" “") + name + QStringLiteral("”");
}

std::vector<ReadControl> ScreenReaderLog::keyboardControls(QString& failure) const {
    return readControls({}, failure);
}

std::vector<ReadControl> ScreenReaderLog::controlsShowingUnderHiddenParts(QString& failure) const {
    return readControls({QStringLiteral("--hidden")}, failure);
}

// All or nothing: one line that does not parse drops the controls read before it. As `failure` is
// cleared first, an empty list with an empty `failure` means that the reader found none.
std::vector<ReadControl> ScreenReaderLog::readControls(const QStringList& arguments, QString& failure) const {
    failure.clear();
    const std::optional<QByteArray> said = readWith(QStringLiteral(BRIMVALE_ATSPI_KEYBOARD_CONTROLS), arguments);
    if (!said) {
        failure = QStringLiteral("the reader of the controls failed");
        return {};
    }
    std::vector<ReadControl> controls;
    for (const QByteArray& line : said->split('\n')) {
        if (line.trimmed().isEmpty()) {
            continue;
        }
        QJsonParseError error;
        const QJsonObject read = QJsonDocument::fromJson(line, &error).object();
        // Needed because a failed parse also yields an empty object, which would become a control
        // with nothing in it.
        if (error.error != QJsonParseError::NoError) {
            failure = QStringLiteral("the reader wrote ") + QString::fromUtf8(line);
            return {};
        }
        ReadControl control;
        // A missing key is no error: it reads as an empty string, an empty list or false, and a
        // frame without four numbers stays empty.
        const QJsonObject window = read.value(u"window").toObject();
        control.windowRole = window.value(u"role").toString();
        control.windowName = window.value(u"name").toString();
        control.windowActive = window.value(u"active").toBool();
        if (const QJsonArray at = window.value(u"frame").toArray(); at.size() == 4) {
            control.windowFrame = QRect(at[0].toInt(), at[1].toInt(), at[2].toInt(), at[3].toInt());
        }
        control.role = read.value(u"role").toString();
        control.name = read.value(u"name").toString();
        control.description = read.value(u"description").toString();
        const QJsonArray frame = read.value(u"frame").toArray();
        if (frame.size() == 4) {
            control.frame = QRect(frame[0].toInt(), frame[1].toInt(), frame[2].toInt(), frame[3].toInt());
        }
        control.focused = read.value(u"focused").toBool();
        control.value = read.value(u"value").toString();
        for (const QJsonValue& choice : read.value(u"choices").toArray()) {
            control.choices.push_back(choice.toString());
        }
        control.selectedTab = read.value(u"selectedTab").toString();
        for (const QJsonValue& tab : read.value(u"tabs").toArray()) {
            control.tabs.push_back(tab.toString());
        }
        for (const QJsonValue& inner : read.value(u"documents").toArray()) {
            control.documents.push_back(inner.toString());
        }
        for (const QJsonValue& inner : read.value(u"unnamedInside").toArray()) {
            control.unnamedInside.push_back(inner.toString());
        }
        control.holdsDocument = read.value(u"holdsDocument").toBool();
        control.underHidden = read.value(u"underHidden").toBool();
        controls.push_back(control);
    }
    return controls;
}

}  // namespace brimvale::testing
