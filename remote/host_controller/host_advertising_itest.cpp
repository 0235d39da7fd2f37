// The host's listener as the other computer on the network sees it: advertised through the real
// avahi-daemon of the "avahi" fixture and found by `avahi-browse -rpt` on the peer's daemon.
#include "account/session/session_against_service.h"
#include "core/user_defaults.h"
#include "foundation/diagnostics/manual_diagnostics_clock.h"
#include "platform/bonjour/bonjour_client.h"
#include "platform/net/psk_network.h"
#include "remote/host/desktop_access.h"
#include "remote/host_controller/remote_host_controller.h"

#include <QProcess>
#include <QProcessEnvironment>

namespace brimvale {
namespace {

using ::brimvale::testing::waitUntil;

// Adds nothing to its base but a suite name of its own; folder_ comes from the base.
class HostAdvertising : public session_test::SessionAgainstService {};

// The lines of `avahi-browse -rpt _lattenmoor._tcp` on the peer's daemon for resolved services,
// names unescaped: "name;port".
QStringList seenByPeer() {
    QProcess browse;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Only the child process gets this bus address, so avahi-browse asks the peer's daemon while
    // the test process keeps its own environment.
    environment.insert(QStringLiteral("DBUS_SYSTEM_BUS_ADDRESS"), qEnvironmentVariable("BRIMVALE_AVAHI_PEER_BUS"));
    browse.setProcessEnvironment(environment);
    browse.start(QStringLiteral("avahi-browse"),
                 {QStringLiteral("-rpt"), RemoteHostController::kServiceType});
    // Blocks for up to 20 seconds. If the time runs out, the output received so far is still
    // parsed, and the process is killed when browse is destroyed.
    browse.waitForFinished(20000);
    QStringList seen;
    for (const QByteArray& line : browse.readAllStandardOutput().split('\n')) {
        const QList<QByteArray> fields = line.split(';');
        // Resolved services are the lines starting with "="; they carry the name in field 3 and
        // the port in field 8, so at least nine fields are needed.
        if (fields.size() < 9 || fields[0] != "=") {
            continue;
        }
        QByteArray name;
        const QByteArray escaped = fields[3];
        for (qsizetype i = 0; i < escaped.size(); ++i) {
            // avahi-browse writes special bytes as a backslash and three decimal digits: \032 is a
            // space, and \194\183 are the two UTF-8 bytes of the middle dot. The bytes are
            // gathered first and decoded as UTF-8 once the name is complete, as decoding them one
            // at a time would break such characters.
            if (escaped[i] == '\\' && i + 3 < escaped.size()) {
                name.append(static_cast<char>(escaped.mid(i + 1, 3).toInt()));
                i += 3;
            } else {
                name.append(escaped[i]);
            }
        }
        seen.append(QString::fromUtf8(name) + u';' + QString::fromLatin1(fields[8]));
    }
    return seen;
}

TEST_F(HostAdvertising, ThePeerSeesTheHostUnderItsNameAndPort) {
    // Stops at once when the peer's bus is not set up, instead of failing after a long wait.
    ASSERT_FALSE(qEnvironmentVariable("BRIMVALE_AVAHI_PEER_BUS").isEmpty())
        << "run through ctest: the avahi fixture is missing";
    session_test::Computer computer;
    auto account = start(computer);
    signIn(*account);
    UserDefaults defaults(folder_.filePath(QStringLiteral("defaults.ini")));
    // Written before the host is constructed, as nothing later in the test switches remote control
    // on.
    defaults.setBool(RemoteHostController::kRemoteControlKey, true);
    FakeDesktopAccess desktop;
    RemoteHostController::Dependencies d;
    d.account = account.get();
    d.network = &PskNetwork::system();
    d.listenAddress = QHostAddress::LocalHost;
    // Port 0 lets the system pick a free port, so runs do not collide; the real number is read
    // back through listenerPort.
    d.port = 0;
    d.bonjour = BonjourClient::system();
    d.codeStorage = std::make_shared<MemoryDataStore>();
    d.attemptStorage = std::make_shared<MemoryDataStore>();
    d.defaults = &defaults;
    d.clock = std::make_shared<ManualDiagnosticsClock>(QDateTime::currentDateTimeUtc());
    d.computerName = [] { return std::optional<QString>(QStringLiteral("Atelier")); };
    d.desktopPresent = [] { return true; };
    d.desktopAccess = &desktop;
    // The account, the defaults and the desktop are handed over as plain pointers. They are
    // declared before the host and so are destroyed after it.
    RemoteHostController host(std::move(d));
    ASSERT_TRUE(waitUntil([&] { return host.advertisedName().has_value(); }, std::chrono::seconds(30)));
    EXPECT_EQ(*host.advertisedName(), QString::fromUtf8("Atelier \u00b7 Lattenmoor"));
    // Same "name;port" form as seenByPeer returns. With the port included, a service of the same
    // name on another port does not match.
    const QString expected = QString::fromUtf8("Atelier \u00b7 Lattenmoor;") + QString::number(*host.listenerPort());
    // The announcement takes time to reach the peer, so each poll starts a new browse until the
    // service shows up or 60 seconds pass.
    EXPECT_TRUE(waitUntil([&] { return seenByPeer().contains(expected); }, std::chrono::seconds(60)))
        << seenByPeer().join(u'\n').toStdString();
    EXPECT_EQ(account->hostServiceName(), QString::fromUtf8("Atelier \u00b7 Lattenmoor"));
    EXPECT_EQ(account->hostStatus(), QStringLiteral("ready"));

    // Switched off, the service is withdrawn.
    host.setRemoteControlEnabled(false);
    EXPECT_TRUE(waitUntil([&] { return !seenByPeer().contains(expected); }, std::chrono::seconds(60)));
}

}  // namespace
}  // namespace brimvale
