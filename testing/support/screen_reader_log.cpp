#include "testing/support/screen_reader_log.h"

#include "testing/support/line_reading_process.h"
#include "testing/support/wait_until.h"

#include <QAccessible>
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusInterface>
#include <QDBusVariant>
#include <QWidget>

#include <chrono>
#include <csignal>

namespace brimvale::testing {
namespace {

using namespace std::chrono_literals;

const QString kBusName = QStringLiteral("org.a11y.Bus");

bool busRuns() {
    QDBusConnectionInterface* bus = QDBusConnection::sessionBus().interface();
    return bus != nullptr && bus->isServiceRegistered(kBusName);
}

}  // namespace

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
    if (!busRuns()) {
        bus_ = std::make_unique<QProcess>();
        bus_->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        bus_->setStandardOutputFile(QProcess::nullDevice());
        bus_->start(QStringLiteral("/usr/libexec/at-spi-bus-launcher"),
                    {QStringLiteral("--launch-immediately")});
        if (!bus_->waitForStarted(30'000) || !waitUntil(busRuns, 30s)) {
            failure_ = QStringLiteral("the accessibility bus did not start");
            return;
        }
    }
    QDBusInterface properties(kBusName, QStringLiteral("/org/a11y/bus"),
                              QStringLiteral("org.freedesktop.DBus.Properties"),
                              QDBusConnection::sessionBus());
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
    QWidget probe;
    probe.setAccessibleName(QStringLiteral("screen reader probe"));
    const bool heard = waitUntil(
        [&] {
            QAccessibleEvent focus(&probe, QAccessible::Focus);
            QAccessible::updateAccessibility(&focus);
            read();
            for (const Announcement& announcement : heard_) {
                if (announcement.name == probe.accessibleName()) {
                    return true;
                }
            }
            return false;
        },
        30s);
    if (!heard) {
        failure_ = QStringLiteral("the listener hears nothing of this process");
        return;
    }
    mark();
}

ScreenReaderLog::~ScreenReaderLog() {
    if (listener_ != nullptr) {
        listener_->stop(SIGTERM);
    }
    listener_.reset();
    if (bus_ != nullptr && bus_->state() != QProcess::NotRunning) {
        bus_->terminate();
        if (!bus_->waitForFinished(10'000)) {
            bus_->kill();
            bus_->waitForFinished(10'000);
        }
    }
}

bool ScreenReaderLog::listening(QString& failure) const {
    failure = failure_;
    return failure_.isEmpty();
}

void ScreenReaderLog::read() {
    if (listener_ == nullptr) {
        return;
    }
    const QByteArray said = listener_->output();
    qsizetype end = said.lastIndexOf('\n');
    if (end < readUpTo_) {
        return;
    }
    for (const QByteArray& line : said.mid(readUpTo_, end - readUpTo_).split('\n')) {
        // seconds|role|name|x,y,width,height|showing; a name may hold '|'.
        const QList<QByteArray> fields = line.split('|');
        if (fields.size() < 5) {
            continue;
        }
        const qsizetype last = fields.size();
        Announcement announcement;
        announcement.role = QString::fromUtf8(fields[1]);
        announcement.name = QString::fromUtf8(fields.mid(2, last - 4).join('|'));
        const QList<QByteArray> frame = fields[last - 2].split(',');
        if (frame.size() == 4) {
            announcement.frame =
                QRect(frame[0].toInt(), frame[1].toInt(), frame[2].toInt(), frame[3].toInt());
        }
        announcement.showing = fields[last - 1] == "1";
        heard_.push_back(announcement);
    }
    readUpTo_ = end + 1;
}

void ScreenReaderLog::mark() {
    read();
    marked_ = heard_.size();
}

std::vector<Announcement> ScreenReaderLog::announced() {
    read();
    return {heard_.begin() + static_cast<std::ptrdiff_t>(marked_), heard_.end()};
}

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

QString ScreenReaderLog::trail() {
    QStringList said;
    for (const Announcement& announcement : announced()) {
        said.push_back(announcement.described());
    }
    return said.join(QStringLiteral(" → "));
}

}  // namespace brimvale::testing
