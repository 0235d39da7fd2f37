/*
 * Checks how failures of the Secret Service store become keychain statuses, without needing a
 * running service. One test feeds error domain, code and stage straight into the static mapping.
 * The other runs the four keychain operations against session bus addresses that cannot be
 * reached, so the error has to travel from GLib through the keychain before it is mapped. A scoped
 * override of the environment variable and a helper that makes a dead socket set up those
 * addresses.
 */
#include "platform/keychain/secret_service_keychain.h"

#include "platform/keychain/keychain_status.h"

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstddef>
#include <optional>

#include <gio/gio.h>
#include <gtest/gtest.h>
#include <libsecret/secret.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace brimvale {
namespace {

using namespace keychain_status;
using Stage = SecretServiceKeychain::Stage;

// A failure's meaning can depend on when it arose: G_IO_ERROR_FAILED maps to kNotAvailable while
// connecting but to kInternal once a service is in use. Both rows are in the table, so a mapping
// that ignored the stage would fail one of them.
TEST(SecretServiceKeychain, MapsEachErrorOntoItsStatus) {
    struct Case {
        GQuark domain;
        int code;
        Stage stage;
        std::int32_t status;
        // Printed when a row fails, because the compared values are bare integers that do not tell
        // which row was wrong.
        const char* why;
    };
    // The domains are macros that call quark functions at run time, so this table can be const but
    // not constexpr.
    const Case cases[] = {
        {G_IO_ERROR, G_IO_ERROR_FAILED, Stage::Connecting, kNotAvailable, "no bus address and no display"},
        {G_IO_ERROR, G_IO_ERROR_NOT_FOUND, Stage::Connecting, kNotAvailable, "bus socket missing"},
        {G_IO_ERROR, G_IO_ERROR_CONNECTION_REFUSED, Stage::Connecting, kNotAvailable, "dead bus socket"},
        {G_IO_ERROR, G_IO_ERROR_INVALID_ARGUMENT, Stage::Connecting, kNotAvailable, "malformed address"},
        {G_DBUS_ERROR, G_DBUS_ERROR_SERVICE_UNKNOWN, Stage::Operating, kNotAvailable, "no secret service"},
        {G_DBUS_ERROR, G_DBUS_ERROR_NAME_HAS_NO_OWNER, Stage::Operating, kNotAvailable, "service left"},
        {G_DBUS_ERROR, G_DBUS_ERROR_NO_SERVER, Stage::Operating, kNotAvailable, "no server"},
        {G_DBUS_ERROR, G_DBUS_ERROR_SPAWN_EXEC_FAILED, Stage::Operating, kNotAvailable, "activation failed"},
        {G_DBUS_ERROR, G_DBUS_ERROR_SPAWN_CHILD_EXITED, Stage::Operating, kNotAvailable,
         "service died at start"},
        {G_DBUS_ERROR, G_DBUS_ERROR_DISCONNECTED, Stage::Operating, kNotAvailable, "bus disconnected"},
        {G_DBUS_ERROR, G_DBUS_ERROR_NO_REPLY, Stage::Operating, kNotAvailable, "service did not answer"},
        {G_IO_ERROR, G_IO_ERROR_CLOSED, Stage::Operating, kNotAvailable, "connection closed mid-call"},
        {G_IO_ERROR, G_IO_ERROR_TIMED_OUT, Stage::Operating, kNotAvailable, "call timed out"},
        {SECRET_ERROR, SECRET_ERROR_IS_LOCKED, Stage::Operating, kInteractionNotAllowed, "still locked"},
        {G_IO_ERROR, G_IO_ERROR_CANCELLED, Stage::Operating, kUserCanceled, "cancelled"},
        {G_DBUS_ERROR, G_DBUS_ERROR_ACCESS_DENIED, Stage::Operating, kAuthFailed, "bus policy refused"},
        {G_DBUS_ERROR, G_DBUS_ERROR_AUTH_FAILED, Stage::Operating, kAuthFailed, "authentication failed"},
        {SECRET_ERROR, SECRET_ERROR_NO_SUCH_OBJECT, Stage::Operating, kItemNotFound, "item vanished"},
        {G_DBUS_ERROR, G_DBUS_ERROR_UNKNOWN_METHOD, Stage::Operating, kItemNotFound,
         "gnome-keyring on a deleted item"},
        {G_DBUS_ERROR, G_DBUS_ERROR_UNKNOWN_OBJECT, Stage::Operating, kItemNotFound, "object path gone"},
        {SECRET_ERROR, SECRET_ERROR_ALREADY_EXISTS, Stage::Operating, kDuplicateItem, "already exists"},
        {SECRET_ERROR, SECRET_ERROR_INVALID_FILE_FORMAT, Stage::Operating, kDecode, "damaged keyring file"},
        {G_DBUS_ERROR, G_DBUS_ERROR_INVALID_ARGS, Stage::Operating, kParam, "service rejected arguments"},
        {SECRET_ERROR, SECRET_ERROR_PROTOCOL, Stage::Operating, kInternal, "garbled answer"},
        {G_DBUS_ERROR, G_DBUS_ERROR_FAILED, Stage::Operating, kInternal, "generic D-Bus failure"},
        {G_IO_ERROR, G_IO_ERROR_DBUS_ERROR, Stage::Operating, kInternal, "unregistered remote error"},
        {G_IO_ERROR, G_IO_ERROR_FAILED, Stage::Operating, kInternal, "generic failure after connecting"},
        {G_KEY_FILE_ERROR, G_KEY_FILE_ERROR_PARSE, Stage::Operating, kInternal, "unrelated domain"},
    };
    for (const auto& c : cases) {
        // EXPECT rather than ASSERT, so one wrong row does not hide the rows after it.
        EXPECT_EQ(SecretServiceKeychain::statusForError(c.domain, c.code, c.stage), c.status) << c.why;
    }
}

// Points DBUS_SESSION_BUS_ADDRESS elsewhere for one scope. GLib reads the variable whenever
// it has no session connection yet; ctest runs every test in a process of its own, and
// nothing else in these tests opens GLib's session bus, so none exists here.
class SessionBusAddress {
public:
    // The optional keeps "was not set" apart from "was set to an empty value", which qgetenv alone
    // returns as the same empty bytes. The member is initialised before the body overwrites the
    // variable.
    explicit SessionBusAddress(const QByteArray& address)
        : saved_(qEnvironmentVariableIsSet("DBUS_SESSION_BUS_ADDRESS")
                     ? std::optional<QByteArray>(qgetenv("DBUS_SESSION_BUS_ADDRESS"))
                     : std::nullopt) {
        qputenv("DBUS_SESSION_BUS_ADDRESS", address);
    }
    ~SessionBusAddress() {
        if (saved_) {
            qputenv("DBUS_SESSION_BUS_ADDRESS", *saved_);
        } else {
            // Putting back an empty string would leave the variable set, which is a different
            // state from the one found.
            qunsetenv("DBUS_SESSION_BUS_ADDRESS");
        }
    }
    // A copy would restore the variable a second time, possibly after another scope had changed
    // it.
    SessionBusAddress(const SessionBusAddress&) = delete;
    SessionBusAddress& operator=(const SessionBusAddress&) = delete;

private:
    std::optional<QByteArray> saved_;
};

// A socket file nobody listens on, as a bus that crashed leaves behind.
void bindDeadSocket(const QString& path) {
    // The ASSERT macros return from the function they stand in, so this helper has to return void;
    // a failure here ends the helper and marks the test as failed.
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(fd, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray encoded = QFile::encodeName(path);
    // Strictly less, so that a terminating zero from the zeroed struct remains after the path.
    // With the 108 bytes Linux gives sun_path, the longest path accepted is 107 bytes.
    ASSERT_LT(static_cast<std::size_t>(encoded.size()), sizeof(address.sun_path));
    std::copy(encoded.begin(), encoded.end(), address.sun_path);
    // Binding creates the socket file, and closing the descriptor does not unlink it. As listen()
    // was not called and the descriptor is gone, a later connect finds the file but is refused.
    ASSERT_EQ(::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)), 0);
    ::close(fd);
}

// Covers read, update, add and remove for three ways a bus can be out of reach: the socket
// refuses, the socket file does not exist, or the address cannot be parsed because it lacks the
// "transport:" prefix.
TEST(SecretServiceKeychain, UnreachableSessionBusMeansNotAvailable) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString deadSocket = dir.filePath(QStringLiteral("bus"));
    bindDeadSocket(deadSocket);
    struct Case {
        QByteArray address;
        const char* why;
    };
    const Case cases[] = {
        {"unix:path=" + QFile::encodeName(deadSocket), "socket without a listener"},
        {"unix:path=" + QFile::encodeName(dir.filePath(QStringLiteral("missing"))), "no socket file"},
        {"not-an-address", "malformed address"},
    };
    for (const auto& c : cases) {
        // Has to be in place before the first keychain call, since that is when GLib looks for the
        // bus. Living in the loop body, it restores the old address before the next case sets its
        // own.
        const SessionBusAddress bus(c.address);
        SecretServiceKeychain keychain;
        const auto read = keychain.read(QStringLiteral("svc"), QStringLiteral("acct"));
        EXPECT_EQ(read.status, kNotAvailable) << c.why;
        // A failed read must carry no data, so that a caller cannot take it for an item with an
        // empty secret.
        EXPECT_FALSE(read.data) << c.why;
        EXPECT_EQ(keychain.update(QStringLiteral("svc"), QStringLiteral("acct"), "x"), kNotAvailable)
            << c.why;
        EXPECT_EQ(keychain.add(QStringLiteral("svc"), QStringLiteral("acct"), QStringLiteral("l"), "x"),
                  kNotAvailable)
            << c.why;
        EXPECT_EQ(keychain.remove(QStringLiteral("svc"), QStringLiteral("acct")), kNotAvailable) << c.why;
    }
}

}  // namespace
}  // namespace brimvale
