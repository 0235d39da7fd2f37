// Screen lock and sleep reach a running recording through logind itself: python3-dbusmock's
// logind template on a private bus, LogindSessionSource listening, and the coordinator ending
// the recording and keeping it each time.
#include "utilities/coordinator/utilities_coordinator.h"

#include "platform/power/logind_session_source.h"
#include "utilities/coordinator/coordinator_test_world.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QFile>
#include <QProcess>

#include <gtest/gtest.h>

namespace brimvale {
namespace {

using testing::CoordinatorWorld;
using testing::waitUntil;

const QString kLogind = QStringLiteral("org.freedesktop.login1");
const QString kManagerPath = QStringLiteral("/org/freedesktop/login1");
// Ends in "auto", the id given to AddSession; both must change together.
const QString kSessionPath = QStringLiteral("/org/freedesktop/login1/session/auto");
const QString kMock = QStringLiteral("org.freedesktop.DBus.Mock");

// A bus of the test's own with logind mocked on it, one session "auto" signed in and active.
class MockLogind {
public:
    // The order matters: the bus has to run before its address can be read, the address is needed
    // to start the mock, and the mock must own its name before a session can be added.
    MockLogind() {
        const QString config = folder_.filePath(QStringLiteral("bus.conf"));
        QFile file(config);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        // The socket lies in the temporary folder, and the policy lets anyone own any name, which
        // the mock needs to appear as logind.
        file.write(QStringLiteral(
                       "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\" "
                       "\"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
                       "<busconfig><type>session</type><listen>unix:path=%1</listen>"
                       "<auth>EXTERNAL</auth><policy context=\"default\"><allow send_destination=\"*\"/>"
                       "<allow eavesdrop=\"true\"/><allow own=\"*\"/></policy></busconfig>\n")
                       .arg(folder_.filePath(QStringLiteral("bus")))
                       .toUtf8());
        file.close();
        daemon_.start(QStringLiteral("dbus-daemon"),
                      {QStringLiteral("--config-file=") + config, QStringLiteral("--nofork"),
                       QStringLiteral("--print-address")});
        EXPECT_TRUE(daemon_.waitForStarted()) << "dbus-daemon could not start (package dbus-daemon)";
        // The daemon prints its address as one line, and waiting for it also makes sure that the
        // bus is up.
        EXPECT_TRUE(waitUntil([&] { return daemon_.canReadLine(); }));
        address_ = QString::fromUtf8(daemon_.readLine()).trimmed();
        control_ = std::make_unique<QDBusConnection>(
            QDBusConnection::connectToBus(address_, QStringLiteral("logind-control")));

        auto environment = QProcessEnvironment::systemEnvironment();
        // The logind template works on the system bus. This variable points it at the private one,
        // for the mock's process alone.
        environment.insert(QStringLiteral("DBUS_SYSTEM_BUS_ADDRESS"), address_);
        mock_.setProcessEnvironment(environment);
        mock_.setStandardOutputFile(QProcess::nullDevice());
        mock_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        // Debian's interpreter, where python3-dbusmock is installed.
        mock_.start(QStringLiteral("/usr/bin/python3"),
                    {QStringLiteral("-m"), QStringLiteral("dbusmock"), QStringLiteral("--template"),
                     QStringLiteral("logind")});
        // The interpreter and its modules may take long to load, hence the generous limit. The
        // call below would fail if no one owned the name yet.
        EXPECT_TRUE(waitUntil([&] { return control_->interface()->isServiceRegistered(kLogind).value(); },
                              std::chrono::seconds(60)))
            << "logind did not appear (package python3-dbusmock)";
        // The user id has to be unsigned, since Qt picks the D-Bus type from the C++ type and the
        // mock expects a "u" there.
        call(kManagerPath, kMock, QStringLiteral("AddSession"),
             {QStringLiteral("auto"), QStringLiteral("seat0"), 1000u, QStringLiteral("user"), true});
    }

    // The mock goes before the bus it talks over. Qt keeps connections under their names until
    // disconnected, so both names are released here for a later instance.
    ~MockLogind() {
        mock_.terminate();
        mock_.waitForFinished(5000);
        control_.reset();
        QDBusConnection::disconnectFromBus(QStringLiteral("logind-control"));
        QDBusConnection::disconnectFromBus(QStringLiteral("logind-listener"));
        daemon_.terminate();
        daemon_.waitForFinished(5000);
    }

    // A connection apart from the control one, so signals reach the source under test across the
    // bus as they would from logind. The destructor closes it by name.
    QDBusConnection listener() {
        return QDBusConnection::connectToBus(address_, QStringLiteral("logind-listener"));
    }

    // Blocks until the reply is in. An error reply marks the test as failed with the method's name
    // but does not stop it.
    void call(const QString& path, const QString& interface, const QString& method,
              const QVariantList& arguments) {
        auto message = QDBusMessage::createMethodCall(kLogind, path, interface, method);
        message.setArguments(arguments);
        const QDBusMessage reply = control_->call(message);
        EXPECT_EQ(reply.type(), QDBusMessage::ReplyMessage)
            << method.toStdString() << ": " << reply.errorMessage().toStdString();
    }

    // True announces sleep and false waking. The mock takes the signal's arguments as an array of
    // variants, so the one boolean is wrapped as a variant within a list.
    void prepareForSleep(bool going) {
        call(kManagerPath, kMock, QStringLiteral("EmitSignal"),
             {QStringLiteral("org.freedesktop.login1.Manager"), QStringLiteral("PrepareForSleep"),
              QStringLiteral("b"),
              QVariant::fromValue(QVariantList{QVariant::fromValue(QDBusVariant(going))})});
    }

    // Goes to the session's own method rather than to the mock's interface, and the session then
    // sends its Lock signal.
    void lock() {
        call(kSessionPath, QStringLiteral("org.freedesktop.login1.Session"), QStringLiteral("Lock"), {});
    }

private:
    // Declared first so that it is removed last, after the processes using the socket in it.
    QTemporaryDir folder_;
    QProcess daemon_;
    QProcess mock_;
    QString address_;
    std::unique_ptr<QDBusConnection> control_;
};

TEST(CoordinatorOverLogind, LockAndSleepEndARecordingKeepingIt) {
    // Declared first so that the bus outlives the source and the coordinator listening on it.
    MockLogind logind;
    const QDBusConnection bus = logind.listener();
    LogindSessionSource session(bus, bus);
    CoordinatorWorld world(&session);
    world.signIn();

    const std::function<void()> events[] = {[&] { logind.lock(); }, [&] { logind.prepareForSleep(true); }};
    int kept = 0;
    for (const auto& event : events) {
        world.coordinator->startRecording(CaptureMode::display);
        ASSERT_TRUE(
            world.answerSelection({CaptureMode::display, 11, std::nullopt, QRectF(0, 0, 640, 480), 1.0}));
        // The event must find a recording that is fully under way, so both the recorder's phase
        // and the coordinator's busy state are awaited.
        ASSERT_TRUE(waitUntil(
            [&] {
                return world.recorder->phase() == RecordingPhase::recording && !world.coordinator->isBusy();
            },
            std::chrono::seconds(20)));
        event();
        // The recorder can be idle while the coordinator is still filing the result, so the
        // history is read only after both are done.
        ASSERT_TRUE(waitUntil(
            [&] {
                return world.recorder->phase() == RecordingPhase::idle &&
                       !world.coordinator->isFinishingRecording();
            },
            std::chrono::seconds(30)))
            << "the recording did not end";
        ++kept;
        // One item after the lock and two after the sleep, so each event has to keep its own
        // recording.
        EXPECT_EQ(world.history.items().size(), static_cast<std::size_t>(kept))
            << "the recording was not kept";
        // Announces waking, so that no round begins with the session taken to be asleep. After the
        // lock it changes nothing.
        logind.prepareForSleep(false);
    }
    const QDir recordings(QDir(world.storageRoot()).filePath(QStringLiteral("ScreenRecording")));
    // The history could list items without files, so the folder is counted as well.
    EXPECT_EQ(recordings.entryList({QStringLiteral("Recording_*.mp4")}, QDir::Files).size(), 2);
}

}  // namespace
}  // namespace brimvale
