// Keep-awake end to end over D-Bus: the logind and screen saver backends, the monitor and the
// service against python-dbusmock's logind and a mocked org.freedesktop.ScreenSaver on a private
// bus that the test starts.
#include "account/session/account_session.h"
#include "account/session/memory_data_store.h"
#include "app/keepawake/keep_awake_monitor.h"
#include "app/keepawake/keep_awake_service.h"
#include "core/user_defaults.h"
#include "platform/power/dbus_power_assertions.h"
#include "platform/power/logind_session_source.h"
#include "testing/support/wait_until.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace brimvale {
namespace {

using brimvale::testing::waitUntil;
using Status = KeepAwakeService::Status;
using PauseReason = KeepAwakeService::PauseReason;

const QString kMockInterface = QStringLiteral("org.freedesktop.DBus.Mock");
const QString kLogind = QStringLiteral("org.freedesktop.login1");
const QString kManagerPath = QStringLiteral("/org/freedesktop/login1");
const QString kSessionPath = QStringLiteral("/org/freedesktop/login1/session/auto");
const QString kScreenSaver = QStringLiteral("org.freedesktop.ScreenSaver");
const QString kScreenSaverPath = QStringLiteral("/org/freedesktop/ScreenSaver");

// A private bus with mocked desktop services on it; everything ends with the object.
class MockDesktopBus {
public:
    // Brings the bus up in a fixed order: write the configuration, start the daemon, read the
    // address it prints, connect. The mocks and the code under test later use that same address.
    MockDesktopBus() {
        const QString config = folder_.filePath(QStringLiteral("bus.conf"));
        QFile file(config);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        // The open policy lets any client own any name, so the mocks can claim the logind and
        // screen saver names here. The socket lies in the temporary folder, apart from the
        // desktop's real buses.
        file.write(QStringLiteral(
                       "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\" "
                       "\"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
                       "<busconfig><type>session</type><listen>unix:path=%1</listen>"
                       "<auth>EXTERNAL</auth><policy context=\"default\"><allow send_destination=\"*\"/>"
                       "<allow eavesdrop=\"true\"/><allow own=\"*\"/></policy></busconfig>\n")
                       .arg(folder_.filePath(QStringLiteral("bus")))
                       .toUtf8());
        file.close();
        daemon_.setProgram(QStringLiteral("dbus-daemon"));
        // With --nofork the daemon stays the direct child of this QProcess, so the destructor can
        // end it. --print-address puts the address on its standard output, where it is read below.
        daemon_.setArguments({QStringLiteral("--config-file=") + config, QStringLiteral("--nofork"),
                              QStringLiteral("--print-address")});
        daemon_.start();
        EXPECT_TRUE(daemon_.waitForStarted()) << "dbus-daemon could not start (package dbus-daemon)";
        // A started process may not have printed yet. Waiting for a whole line keeps readLine from
        // returning an empty or partial address.
        EXPECT_TRUE(waitUntil([&] { return daemon_.canReadLine(); })) << "dbus-daemon printed no address";
        address_ = QString::fromUtf8(daemon_.readLine()).trimmed();
        // Qt keeps connections by name. The test's own calls use "mock-control" while the code
        // under test uses "keep-awake", which makes them two separate clients on the bus.
        bus_ = std::make_unique<QDBusConnection>(
            QDBusConnection::connectToBus(address_, QStringLiteral("mock-control")));
        EXPECT_TRUE(bus_->isConnected()) << bus_->lastError().message().toStdString();
    }

    // Tears down in reverse: first the mocks, then the connections, then the daemon they all talk
    // to. Both names must be dropped from Qt's list, because connectToBus returns an existing
    // connection of the same name, and the next test would get one to a bus that has ended.
    ~MockDesktopBus() {
        for (auto& process : mocks_) {
            process->terminate();
            process->waitForFinished(5000);
        }
        bus_.reset();
        QDBusConnection::disconnectFromBus(QStringLiteral("mock-control"));
        QDBusConnection::disconnectFromBus(QStringLiteral("keep-awake"));
        daemon_.terminate();
        daemon_.waitForFinished(5000);
    }

    // logind with one session "auto" (what GetSession("auto") answers), signed in and active.
    void startLogind() {
        // The logind template works on the system bus, so the private address is handed over in
        // the system bus variable. The screen saver mock gets it in the session variable; both end
        // up on the same daemon.
        start({QStringLiteral("--template"), QStringLiteral("logind")},
              QStringLiteral("DBUS_SYSTEM_BUS_ADDRESS"), kLogind);
        // The arguments are session id, seat, user id, user name and whether the session is
        // active. The id also ends the object path, which is why kSessionPath ends in "auto". The
        // user id is written as unsigned because Qt would send a plain int as a signed D-Bus
        // integer.
        call(kManagerPath, kMockInterface, QStringLiteral("AddSession"),
             {QStringLiteral("auto"), QStringLiteral("seat0"), 1000u, QStringLiteral("user"), true});
    }

    // The session screen saver with Inhibit handing out counting cookies and UnInhibit.
    void startScreenSaver() {
        start({QStringLiteral("--session"), kScreenSaver, kScreenSaverPath, kScreenSaver},
              QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), kScreenSaver);
        // The arguments are interface, method, input signature, output signature and a Python
        // body. The body keeps its counter on the mock object, so the first Inhibit returns 1 and
        // the second 2.
        call(kScreenSaverPath, kMockInterface, QStringLiteral("AddMethod"),
             {kScreenSaver, QStringLiteral("Inhibit"), QStringLiteral("ss"), QStringLiteral("u"),
              QStringLiteral("self.cookies = getattr(self, 'cookies', 0) + 1\nret = self.cookies")});
        call(kScreenSaverPath, kMockInterface, QStringLiteral("AddMethod"),
             {kScreenSaver, QStringLiteral("UnInhibit"), QStringLiteral("u"), QString(), QString()});
    }

    // Ends the mock started last, so call it while the screen saver is the newest one; after a
    // later startLogind it would end logind instead.
    void stopScreenSaver() {
        auto& process = mocks_.back();
        process->terminate();
        process->waitForFinished(5000);
        // The bus drops the name a moment after the process ends. Waiting for that makes sure the
        // next call finds no owner.
        EXPECT_TRUE(waitUntil([&] { return !bus_->interface()->isServiceRegistered(kScreenSaver).value(); }));
    }

    // Makes a blocking call and records a test failure for anything but a normal reply, though the
    // reply is still returned. Without a service name the path decides: the manager path and the
    // session path below it go to logind, other paths to the screen saver.
    QDBusMessage call(const QString& path, const QString& interface, const QString& method,
                      const QVariantList& arguments, const QString& service = QString()) {
        QString destination = service;
        if (destination.isEmpty()) {
            destination = path.startsWith(kManagerPath) ? kLogind : kScreenSaver;
        }
        auto message = QDBusMessage::createMethodCall(destination, path, interface, method);
        message.setArguments(arguments);
        const QDBusMessage reply = bus_->call(message);
        EXPECT_EQ(reply.type(), QDBusMessage::ReplyMessage)
            << method.toStdString() << ": " << reply.errorMessage().toStdString();
        return reply;
    }

    // Asks the mock that owns the path to emit a signal with one boolean. EmitSignal expects the
    // signal's values as an array of variants, so the value is wrapped in a list that counts as a
    // single argument.
    void emitSignal(const QString& path, const QString& interface, const QString& name, bool value) {
        call(path, kMockInterface, QStringLiteral("EmitSignal"),
             {interface, name, QStringLiteral("b"),
              QVariant::fromValue(QVariantList{QVariant::fromValue(QDBusVariant(value))})});
    }

    // The mock stores the new value and also emits PropertiesChanged, so a listener hears of it
    // without asking.
    void setSessionProperty(const QString& name, bool value) {
        call(kSessionPath, kMockInterface, QStringLiteral("UpdateProperties"),
             {QStringLiteral("org.freedesktop.login1.Session"), QVariantMap{{name, value}}});
    }

    // logind's inhibitor locks still held open.
    int inhibitors() {
        // Beyond counting, this checks what the locks block, their mode and their reason, so a
        // lock with other values fails the test even if the count is right.
        const QDBusMessage reply = call(kManagerPath, QStringLiteral("org.freedesktop.login1.Manager"),
                                        QStringLiteral("ListInhibitors"), {});
        if (reply.arguments().isEmpty()) {
            // -1 matches neither the 0 nor the 1 the tests expect, so a missing reply can't pass
            // for "no locks".
            return -1;
        }
        const auto argument = reply.arguments().first().value<QDBusArgument>();
        int count = 0;
        argument.beginArray();
        while (!argument.atEnd()) {
            QString what, who, why, mode;
            uint user = 0, pid = 0;
            argument.beginStructure();
            // The fields have to be read in the order and with the types of the reply, four
            // strings and then two unsigned integers.
            argument >> what >> who >> why >> mode >> user >> pid;
            argument.endStructure();
            EXPECT_EQ(what, QStringLiteral("idle:sleep"));
            EXPECT_EQ(mode, QStringLiteral("block"));
            EXPECT_EQ(why, QStringLiteral("Brimvale Keep awake"));
            ++count;
        }
        argument.endArray();
        return count;
    }

    // The screen saver methods called so far, by name.
    QStringList screenSaverCalls() {
        // The tests don't clear the mock's log, so the list grows: after one take and one release
        // it holds Inhibit, then UnInhibit.
        const QDBusMessage reply = call(kScreenSaverPath, kMockInterface, QStringLiteral("GetCalls"), {});
        QStringList names;
        if (reply.arguments().isEmpty()) {
            return names;
        }
        const auto argument = reply.arguments().first().value<QDBusArgument>();
        argument.beginArray();
        while (!argument.atEnd()) {
            quint64 time = 0;
            QString method;
            QVariantList arguments;
            argument.beginStructure();
            // Each entry is a timestamp, the method name and its arguments; all three must be read
            // to reach the next entry, though just the name is kept.
            argument >> time >> method >> arguments;
            argument.endStructure();
            names << method;
        }
        argument.endArray();
        return names;
    }

    // Calling this again returns the same connection, since Qt looks it up by name.
    QDBusConnection connection() {
        return QDBusConnection::connectToBus(address_, QStringLiteral("keep-awake"));
    }

private:
    // Starts one dbusmock process whose environment points at the private bus; the test's own
    // environment stays unchanged. It returns after the service name has appeared on the bus, so
    // callers can configure the mock at once.
    void start(const QStringList& arguments, const QString& addressVariable, const QString& name) {
        auto process = std::make_unique<QProcess>();
        auto environment = QProcessEnvironment::systemEnvironment();
        environment.insert(addressVariable, address_);
        process->setProcessEnvironment(environment);
        process->setStandardOutputFile(QProcess::nullDevice());
        process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        // Debian's interpreter, where python3-dbusmock is installed (not one found first in PATH).
        process->start(QStringLiteral("/usr/bin/python3"),
                       QStringList{QStringLiteral("-m"), QStringLiteral("dbusmock")} + arguments);
        EXPECT_TRUE(process->waitForStarted());
        // A running process is not yet a reachable service: Python has to load and claim the name
        // first, hence the long limit.
        EXPECT_TRUE(waitUntil([&] { return bus_->interface()->isServiceRegistered(name).value(); },
                              std::chrono::seconds(60)))
            << name.toStdString() << " did not appear (package python3-dbusmock)";
        mocks_.push_back(std::move(process));
    }

    // Declared first and so destroyed last, after the daemon whose socket and configuration lie in
    // it.
    QTemporaryDir folder_;
    QProcess daemon_;
    QString address_;
    std::unique_ptr<QDBusConnection> bus_;
    std::vector<std::unique_ptr<QProcess>> mocks_;
};

// An account session that keeps its data in memory and has a loopback address as its server. The
// tests use it just for its sign-in flag, which they set directly.
std::unique_ptr<AccountSession> makeAccount() {
    const AccountEnvironment environment{QStringLiteral("local"),
                                         QUrl(QStringLiteral("https://127.0.0.1:9"))};
    return std::make_unique<AccountSession>(AccountSession::Dependencies{AccountAPI(environment),
                                                                         std::make_shared<MemoryDataStore>(),
                                                                         std::make_shared<MemoryDataStore>(),
                                                                         std::make_shared<MemoryDataStore>(),
                                                                         std::make_shared<MemoryDataStore>(),
                                                                         {},
                                                                         {},
                                                                         {},
                                                                         {},
                                                                         {},
                                                                         {},
                                                                         {},
                                                                         {}});
}

class KeepAwakeOverDBusTest : public ::testing::Test {
protected:
    // Set before startKeepAwake builds the service, so the service comes up enabled and the tests
    // need no click or setEnabled to get going.
    KeepAwakeOverDBusTest() { defaults.setBool(QStringLiteral("keepAwakeEnabled"), true); }

    // Called by the test and not by the fixture's constructor, so that each test decides which
    // mocks run and whether the account is signed in beforehand.
    void startKeepAwake() {
        const QDBusConnection connection = bus.connection();
        // The private bus plays both roles here, system bus for logind and session bus for the
        // screen saver.
        auto power = std::make_shared<DBusPowerAssertions>(connection, connection,
                                                           QStringLiteral("Brimvale Keep awake"));
        service = std::make_unique<KeepAwakeService>(defaults,
                                                        std::make_unique<KeepAwakeRequests>(power->api()));
        monitor = std::make_unique<KeepAwakeMonitor>(
            *service, *account, std::make_unique<LogindSessionSource>(connection, connection));
    }

    // For changes that travel over the bus and arrive later. A sign-in change reaches the service
    // by a direct signal, so the tests check that one without waiting.
    bool becomes(Status status) {
        return waitUntil([&] { return service->status() == status; });
    }

    // The order of these members sets the teardown: the monitor goes first, while the service and
    // account it refers to still exist, and the bus goes last, after its users.
    MockDesktopBus bus;
    QTemporaryDir folder;
    UserDefaults defaults{folder.filePath(QStringLiteral("Brimvale.conf"))};
    std::unique_ptr<AccountSession> account = makeAccount();
    std::unique_ptr<KeepAwakeService> service;
    std::unique_ptr<KeepAwakeMonitor> monitor;
};

TEST_F(KeepAwakeOverDBusTest, SignInLockAndUnlockMoveBetweenActiveAndPausedAndTheLocksFollow) {
    bus.startLogind();
    bus.startScreenSaver();
    startKeepAwake();
    // The login session is active and unlocked, so being signed out is what holds keep-awake back
    // at this point.
    EXPECT_EQ(service->status(), Status::paused);
    EXPECT_EQ(bus.inhibitors(), 0);

    account->setIsSignedIn(true);
    ASSERT_EQ(service->status(), Status::active) << service->errorText().toStdString();
    EXPECT_EQ(bus.inhibitors(), 1);
    EXPECT_EQ(bus.screenSaverCalls(), QStringList{QStringLiteral("Inhibit")});

    // The screen locker reports the lock; both requests go back.
    bus.call(kSessionPath, QStringLiteral("org.freedesktop.login1.Session"), QStringLiteral("Lock"), {});
    ASSERT_TRUE(becomes(Status::paused));
    EXPECT_EQ(service->pauses(), std::set<PauseReason>{PauseReason::locked});
    // The lock is given back by closing a file descriptor, and logind notices that on its own
    // time, so the count is polled.
    EXPECT_TRUE(waitUntil([&] { return bus.inhibitors() == 0; }))
        << "the inhibitor descriptor was not closed";
    EXPECT_EQ(bus.screenSaverCalls(), (QStringList{QStringLiteral("Inhibit"), QStringLiteral("UnInhibit")}));

    // Unlock only counts once the session says it is unlocked. The sleep notice after it comes
    // from the same service, so once it has arrived the unlock has been handled.
    bus.setSessionProperty(QStringLiteral("LockedHint"), true);
    bus.call(kSessionPath, QStringLiteral("org.freedesktop.login1.Session"), QStringLiteral("Unlock"), {});
    bus.emitSignal(kManagerPath, QStringLiteral("org.freedesktop.login1.Manager"),
                   QStringLiteral("PrepareForSleep"), true);
    ASSERT_TRUE(waitUntil([&] { return service->pauses().contains(PauseReason::sleeping); }));
    EXPECT_EQ(service->pauses(), (std::set<PauseReason>{PauseReason::locked, PauseReason::sleeping}));
    // Waking reads the session state again before it lifts the sleeping reason. LockedHint is
    // still true, so locked stays and the status remains paused.
    bus.emitSignal(kManagerPath, QStringLiteral("org.freedesktop.login1.Manager"),
                   QStringLiteral("PrepareForSleep"), false);
    ASSERT_TRUE(waitUntil([&] { return !service->pauses().contains(PauseReason::sleeping); }));
    EXPECT_EQ(service->status(), Status::paused);
    // The property change alone is enough to resume; no further Unlock signal is sent.
    bus.setSessionProperty(QStringLiteral("LockedHint"), false);
    ASSERT_TRUE(becomes(Status::active));
    EXPECT_EQ(bus.inhibitors(), 1);

    account->setIsSignedIn(false);
    EXPECT_EQ(service->status(), Status::paused);
    EXPECT_TRUE(waitUntil([&] { return bus.inhibitors() == 0; }));
}

TEST_F(KeepAwakeOverDBusTest, SleepDisplaysAndSessionActivityPause) {
    bus.startLogind();
    bus.startScreenSaver();
    // Here the sign-in comes before the start, so it is the monitor's first look at the account
    // that lifts signedOut, not a change signal.
    account->setIsSignedIn(true);
    startKeepAwake();
    ASSERT_EQ(service->status(), Status::active) << service->errorText().toStdString();

    bus.emitSignal(kManagerPath, QStringLiteral("org.freedesktop.login1.Manager"),
                   QStringLiteral("PrepareForSleep"), true);
    ASSERT_TRUE(becomes(Status::paused));
    EXPECT_TRUE(waitUntil([&] { return bus.inhibitors() == 0; }));
    // Waking with the screen locked in the meantime stays paused, now for the lock.
    bus.setSessionProperty(QStringLiteral("LockedHint"), true);
    bus.emitSignal(kManagerPath, QStringLiteral("org.freedesktop.login1.Manager"),
                   QStringLiteral("PrepareForSleep"), false);
    EXPECT_TRUE(waitUntil([&] { return service->pauses() == std::set<PauseReason>{PauseReason::locked}; }));
    bus.setSessionProperty(QStringLiteral("LockedHint"), false);
    ASSERT_TRUE(becomes(Status::active));

    // The screen saver's ActiveChanged stands for the displays: true pauses with displayAsleep,
    // false lifts it again.
    bus.emitSignal(kScreenSaverPath, kScreenSaver, QStringLiteral("ActiveChanged"), true);
    EXPECT_TRUE(
        waitUntil([&] { return service->pauses() == std::set<PauseReason>{PauseReason::displayAsleep}; }));
    bus.emitSignal(kScreenSaverPath, kScreenSaver, QStringLiteral("ActiveChanged"), false);
    ASSERT_TRUE(becomes(Status::active));

    // Active turning false means another session has the seat; the reason is inactiveSession, not
    // locked.
    bus.setSessionProperty(QStringLiteral("Active"), false);
    EXPECT_TRUE(
        waitUntil([&] { return service->pauses() == std::set<PauseReason>{PauseReason::inactiveSession}; }));
    bus.setSessionProperty(QStringLiteral("Active"), true);
    ASSERT_TRUE(becomes(Status::active));
    EXPECT_EQ(bus.inhibitors(), 1);

    monitor->stop();
    // The setting is still on, yet a stopped service reports off and gives its locks back.
    EXPECT_EQ(service->status(), Status::off);
    EXPECT_TRUE(waitUntil([&] { return bus.inhibitors() == 0; }));
}

TEST_F(KeepAwakeOverDBusTest, AMissingScreenSaverFailsAndRetryRecoversOnceItIsThere) {
    bus.startLogind();
    account->setIsSignedIn(true);
    startKeepAwake();
    // Keep-awake needs both requests. Logind would grant its lock, but nobody answers for the
    // screen saver, so the whole attempt counts as failed.
    EXPECT_EQ(service->status(), Status::failed);
    EXPECT_TRUE(service->errorText().contains(QStringLiteral("(0xe00002c7)")))
        << service->errorText().toStdString();
    // A failed attempt must not leave the logind lock behind, or the computer would stay awake
    // while the status says it could not be kept awake.
    EXPECT_EQ(bus.inhibitors(), 0);

    bus.startScreenSaver();
    // The same call the Retry button makes. The service does not notice the new screen saver by
    // itself in this test; it is told to try again.
    service->apply();
    EXPECT_EQ(service->status(), Status::active) << service->errorText().toStdString();
    EXPECT_EQ(bus.inhibitors(), 1);

    // The screen saver goes away while its request is held: giving it back fails and says so.
    bus.stopScreenSaver();
    // Turning the setting off would normally end in off. Here UnInhibit has no receiver, so the
    // failed release decides the status.
    service->setEnabled(false);
    EXPECT_EQ(service->status(), Status::failed);
    EXPECT_TRUE(service->errorText().contains(QStringLiteral("could not release")));
}

TEST_F(KeepAwakeOverDBusTest, WithoutALoginSessionKeepAwakeWaitsAsInactive) {
    bus.startScreenSaver();
    account->setIsSignedIn(true);
    startKeepAwake();
    // With no logind on the bus the session source has no state to give, and the monitor treats
    // that as an inactive session. The account is signed in, so this is the single reason left.
    EXPECT_EQ(service->status(), Status::paused);
    EXPECT_EQ(service->pauses(), std::set<PauseReason>{PauseReason::inactiveSession});
}

}  // namespace
}  // namespace brimvale
