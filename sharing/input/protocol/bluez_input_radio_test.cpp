/*
 * Drives the radio through hosting, failing and browsing against a mock BlueZ process on a private
 * bus, with the L2CAP layer replaced by a fake. A test starts the bus, then the mock, then an
 * adapter if the case needs one, and last a radio whose callbacks record what it reports. D-Bus
 * traffic crosses process or connection boundaries, so its effects are awaited with waitUntil.
 * Channel events are injected by calling the fake's callbacks directly, so their effects are
 * checked at once. Mock-side results are judged by the calls it logged, radio-side results by the
 * recorded callbacks and by reading the radio's objects over the bus.
 */
#include "sharing/input/protocol/bluez_input_radio.h"

#include "foundation/localization/localizer.h"
#include "testing/support/private_bus.h"
#include "testing/support/wait_until.h"

#include <QDBusArgument>
#include <QDBusConnectionInterface>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QProcess>

#include <gtest/gtest.h>

#include <memory>

namespace brimvale {
namespace {

using testing::PrivateBus;
using testing::waitUntil;

// L2CAP channels the test plays: a fixed PSM, and the connections asked for.
class FakeL2capChannels : public BluetoothL2capChannels {
public:
    // Returns the PSM that the radio goes on to publish, so the hosting test can compare the bytes
    // it reads with this value.
    std::optional<std::uint16_t> listen() override {
        listening = true;
        return psm;
    }
    void stopListening() override { listening = false; }
    // Records the request and opens nothing. The test finishes the connection itself by calling
    // onConnected, and the address-type flag is dropped because no test looks at it.
    void connect(const QString& address, bool, std::uint16_t to) override { connections.emplace_back(address, to); }

    // The two bytes differ, so a swapped byte order would show: least significant first this is 81
    // 00, the other way round 00 81.
    std::optional<std::uint16_t> psm = 0x0081;
    bool listening = false;
    std::vector<std::pair<QString, std::uint16_t>> connections;
};

// `closed` outlives the stream: a radio that refuses a channel closes and deletes it.
class NullStream : public InputSharingStream {
public:
    NullStream() = default;
    explicit NullStream(std::shared_ptr<bool> closed) : closed_(std::move(closed)) {}
    void open() override {}
    void close() override { *closed_ = true; }
    bool hasBytesAvailable() const override { return false; }
    QByteArray read(qsizetype) override { return {}; }
    bool hasSpaceAvailable() const override { return true; }
    qsizetype write(QByteArrayView bytes) override { return bytes.size(); }

private:
    // The default gives close() a flag to write to even when the test passed none.
    std::shared_ptr<bool> closed_ = std::make_shared<bool>(false);
};

// BlueZ as python3-dbusmock's bluez5 template on the test's own bus, standing for the system bus.
// The template has no GATT or advertising manager: the test adds those methods to the adapter.
class MockBluez {
public:
    // Starts the mock and returns once it can be called. The bus must outlive this object, so the
    // tests declare it first.
    explicit MockBluez(PrivateBus& bus) {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // Has to be set before the process starts: the mock takes the system bus address from its
        // environment, and would otherwise look for the machine's real system bus.
        environment.insert(QStringLiteral("DBUS_SYSTEM_BUS_ADDRESS"), bus.address());
        process_.setProcessEnvironment(environment);
        process_.setStandardOutputFile(QProcess::nullDevice());
        // Errors from the Python side go to the test's own error output, so a mock that fails to
        // start explains itself in the log.
        process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        // Debian's interpreter, where python3-dbusmock is installed.
        process_.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-m"), QStringLiteral("dbusmock"),
                                                            QStringLiteral("--template"), QStringLiteral("bluez5")});
        EXPECT_TRUE(process_.waitForStarted());
        control_ = std::make_unique<QDBusConnection>(bus.connect(QStringLiteral("bluez-control")));
        // A started process is not yet a service: the interpreter still has to load the template
        // and claim the name. Calls made before the name is registered would fail.
        EXPECT_TRUE(waitUntil([&] { return control_->interface()->isServiceRegistered(QStringLiteral("org.bluez")).value(); },
                              std::chrono::seconds(60)))
            << "BlueZ's mock did not appear (package python3-dbusmock)";
    }
    ~MockBluez() {
        // Asks the mock to exit and gives it ten seconds; after that the QProcess destructor kills
        // what is still running.
        process_.terminate();
        process_.waitForFinished(10'000);
    }

    // Blocks until the reply, which works because the mock runs in another process. Calls to the
    // radio's own objects go through callRadio instead.
    QDBusMessage call(const QString& path, const QString& interface, const QString& method, const QVariantList& arguments) {
        QDBusMessage message = QDBusMessage::createMethodCall(QStringLiteral("org.bluez"), path, interface, method);
        message.setArguments(arguments);
        const QDBusMessage reply = control_->call(message);
        // EXPECT rather than ASSERT, since ASSERT cannot be used in a function that returns a
        // value. After an error the caller still gets the reply, and reading argument 0 as a
        // string yields an empty one.
        EXPECT_EQ(reply.type(), QDBusMessage::ReplyMessage) << method.toStdString() << ": " << reply.errorMessage().toStdString();
        return reply;
    }

    // An adapter with the GATT and advertising managers; `refuse` makes RegisterApplication fail.
    QString addAdapter(bool refuse = false) {
        const QString path =
            call(QStringLiteral("/"), QStringLiteral("org.bluez.Mock"), QStringLiteral("AddAdapter"),
                 {QStringLiteral("hci0"), QStringLiteral("Studio")})
                .arguments()
                .value(0)
                .toString();
        const QString mock = QStringLiteral("org.freedesktop.DBus.Mock");
        // The arguments are interface, method, input signature, output signature and Python body.
        // An empty body answers with an empty reply; the raising body turns the call into a D-Bus
        // error of the given name.
        call(path, mock, QStringLiteral("AddMethod"),
             {QStringLiteral("org.bluez.GattManager1"), QStringLiteral("RegisterApplication"), QStringLiteral("oa{sv}"),
              QString(),
              refuse ? QStringLiteral("raise dbus.exceptions.DBusException('no', name='org.bluez.Error.Failed')")
                     : QString()});
        // These three succeed even when `refuse` is set, so a refusal comes from registering the
        // application and from nothing else.
        for (const auto& [interface, method, signature] :
             std::vector<std::tuple<QString, QString, QString>>{
                 {QStringLiteral("org.bluez.GattManager1"), QStringLiteral("UnregisterApplication"), QStringLiteral("o")},
                 {QStringLiteral("org.bluez.LEAdvertisingManager1"), QStringLiteral("RegisterAdvertisement"),
                  QStringLiteral("oa{sv}")},
                 {QStringLiteral("org.bluez.LEAdvertisingManager1"), QStringLiteral("UnregisterAdvertisement"),
                  QStringLiteral("o")}}) {
            call(path, mock, QStringLiteral("AddMethod"), {interface, method, signature, QString(), QString()});
        }
        return path;
    }

    // Counts the calls of `method` that the mock has logged on `path`. The log is not cleared
    // here, so the count is cumulative for the life of the mock object.
    int callsOf(const QString& path, const QString& method) {
        const QDBusMessage reply = call(path, QStringLiteral("org.freedesktop.DBus.Mock"),
                                        QStringLiteral("GetMethodCalls"), {method});
        // Must stay const: QDBusArgument picks its reading overloads of beginArray and
        // beginStructure on a const object and its writing ones otherwise.
        const QDBusArgument list = reply.arguments().value(0).value<QDBusArgument>();
        int count = 0;
        list.beginArray();
        while (!list.atEnd()) {
            // Entering and leaving a structure skips one logged call without decoding its fields.
            // With one call the loop runs once; with an empty log atEnd is true straight away and
            // the result is 0.
            list.beginStructure();
            list.endStructure();
            ++count;
        }
        list.endArray();
        return count;
    }

    QDBusConnection& control() { return *control_; }

private:
    QProcess process_;
    std::unique_ptr<QDBusConnection> control_;
};

// A call from another connection to the radio's objects, answered while the event loop runs.
QDBusMessage callRadio(QDBusConnection& from, const QString& radioName, const QString& path, const QString& interface,
                       const QString& method, const QVariantList& arguments) {
    QDBusMessage message = QDBusMessage::createMethodCall(radioName, path, interface, method);
    message.setArguments(arguments);
    // A blocking call would stall here: the radio lives in this same thread and can answer only
    // while its event loop is being run, which the wait below does.
    QDBusPendingCall pending = from.asyncCall(message);
    EXPECT_TRUE(waitUntil([&] { return pending.isFinished(); }));
    // If the wait gave up, this is an invalid message, so the caller's checks on type or content
    // fail instead of the test hanging.
    return pending.reply();
}

// A radio under test together with what it has reported. The callbacks capture `this`, so an
// instance must stay where it was constructed and not be copied or moved.
struct Radio {
    QDBusConnection bus;
    // Not owned: points into the fake that the radio owns, and is valid as long as `radio` is.
    FakeL2capChannels* channels = nullptr;
    std::unique_ptr<BluezInputRadio> radio;
    std::vector<QString> failures;
    int advertising = 0;
    std::vector<std::unique_ptr<InputSharingStream>> handed;
    std::vector<InputSharingRadio::Peer> peers;

    explicit Radio(QDBusConnection connection) : bus(std::move(connection)) {
        auto fake = std::make_unique<FakeL2capChannels>();
        // Taken before the move below, which leaves `fake` empty.
        channels = fake.get();
        radio = std::make_unique<BluezInputRadio>(bus, std::move(fake), QStringLiteral("Studio"));
        radio->onFailure = [this](const QString& text) { failures.push_back(text); };
        radio->onAdvertising = [this] { ++advertising; };
        radio->onChannel = [this](std::unique_ptr<InputSharingStream> stream) { handed.push_back(std::move(stream)); };
        // A report carries the whole list, so it replaces the previous one instead of adding to
        // it.
        radio->onPeers = [this](const std::vector<InputSharingRadio::Peer>& list) { peers = list; };
    }
};

TEST(BluezInputRadio, HostingRegistersTheServiceAndAdvertisementAndServesThePsm) {
    PrivateBus bus;
    MockBluez bluez(bus);
    const QString adapter = bluez.addAdapter();
    ASSERT_TRUE(BluezInputRadio::adapterPresent(bus.connect(QStringLiteral("probe"))));
    Radio host(bus.connect(QStringLiteral("radio")));
    host.radio->startHosting();
    host.radio->accept();
    // Registration takes replies from the mock, so success shows up later through onAdvertising.
    // On a timeout the number of reported failures tells a refusal from silence.
    ASSERT_TRUE(waitUntil([&] { return host.advertising == 1; })) << host.failures.size();
    EXPECT_TRUE(host.failures.empty());
    EXPECT_EQ(bluez.callsOf(adapter, QStringLiteral("RegisterApplication")), 1);
    EXPECT_EQ(bluez.callsOf(adapter, QStringLiteral("RegisterAdvertisement")), 1);

    // What BlueZ reads from us: the service, the characteristic and the advertisement.
    const QString name = host.bus.baseService();
    // A second connection plays BlueZ's part and addresses the radio by its unique bus name, as
    // the radio's objects are reached through its own connection.
    QDBusConnection& reader = bluez.control();
    const QDBusMessage objects = callRadio(reader, name, BluezInputRadio::kApplicationPath,
                                           QStringLiteral("org.freedesktop.DBus.ObjectManager"),
                                           QStringLiteral("GetManagedObjects"), {});
    ASSERT_EQ(objects.type(), QDBusMessage::ReplyMessage) << objects.errorMessage().toStdString();
    const QDBusMessage advertisement = callRadio(reader, name, BluezInputRadio::kAdvertisementPath,
                                                 QStringLiteral("org.freedesktop.DBus.Properties"),
                                                 QStringLiteral("GetAll"), {QStringLiteral("org.bluez.LEAdvertisement1")});
    const QVariantMap properties = qdbus_cast<QVariantMap>(advertisement.arguments().value(0));
    EXPECT_EQ(properties.value(QStringLiteral("LocalName")).toString(), QStringLiteral("Studio"));
    EXPECT_EQ(properties.value(QStringLiteral("ServiceUUIDs")).toStringList(), QStringList{BluezInputRadio::kServiceUuid});
    const QDBusMessage flags = callRadio(reader, name, BluezInputRadio::kCharacteristicPath,
                                         QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"),
                                         {QStringLiteral("org.bluez.GattCharacteristic1"), QStringLiteral("Flags")});
    // Get returns a single variant, which needs unwrapping once more than the values of the GetAll
    // map above.
    EXPECT_EQ(qdbus_cast<QDBusVariant>(flags.arguments().value(0)).variant().toStringList(),
              QStringList{QStringLiteral("encrypt-read")});

    // The PSM 0x0081 as 81 00, from an offset, and refused past its end.
    struct Read {
        std::uint16_t offset;
        QByteArray value;
        QString error;
    };
    // The value is two bytes long: offset 0 gives both, offset 2 equals the length and gives an
    // empty success, and offset 3 lies beyond it and is an error. The explicit length 2 keeps the
    // zero byte, which would otherwise end the string literal.
    for (const Read& read : {Read{0, QByteArray("\x81\x00", 2), {}}, Read{2, QByteArray(), {}},
                             Read{3, {}, QStringLiteral("org.bluez.Error.InvalidOffset")}}) {
        // The offset is sent as a ushort so that it travels as a D-Bus 16-bit unsigned integer; a
        // plain int would arrive as another type.
        const QDBusMessage reply =
            callRadio(reader, name, BluezInputRadio::kCharacteristicPath, QStringLiteral("org.bluez.GattCharacteristic1"),
                      QStringLiteral("ReadValue"),
                      {QVariantMap{{QStringLiteral("offset"), QVariant::fromValue(static_cast<ushort>(read.offset))}}});
        if (read.error.isEmpty()) {
            EXPECT_EQ(reply.arguments().value(0).toByteArray(), read.value) << read.offset;
        } else {
            EXPECT_EQ(reply.errorName(), read.error) << read.offset;
        }
    }

    // A channel on the published PSM is handed over; one on another PSM is closed.
    const auto otherClosed = std::make_shared<bool>(false);
    host.channels->onIncoming(std::make_unique<NullStream>(otherClosed), 0x0083);
    EXPECT_TRUE(*otherClosed);
    host.channels->onIncoming(std::make_unique<NullStream>(), 0x0081);
    // Exactly one: the channel on 0x0083 was closed and not handed over as well.
    EXPECT_EQ(host.handed.size(), 1u);

    host.radio->stopAccepting();
    // Waiting for the mock to log the call also runs the event loop before the late read is tried.
    ASSERT_TRUE(waitUntil([&] { return bluez.callsOf(adapter, QStringLiteral("UnregisterAdvertisement")) == 1; }));
    // Once accepting has stopped, the PSM must no longer be readable. The options map is empty, so
    // no offset can be the cause of the error.
    const QDBusMessage late =
        callRadio(reader, name, BluezInputRadio::kCharacteristicPath, QStringLiteral("org.bluez.GattCharacteristic1"),
                  QStringLiteral("ReadValue"), {QVariantMap()});
    EXPECT_EQ(late.type(), QDBusMessage::ErrorMessage);
}

// Runs three failure cases on one mock, which moves from no adapter, to one refusing the
// application, to the same one powered off. The scopes destroy a radio before the next case
// begins.
TEST(BluezInputRadio, NoAdapterARefusedServiceOrPowerOffReportTheirTexts) {
    PrivateBus bus;
    MockBluez bluez(bus);
    {
        Radio host(bus.connect(QStringLiteral("radio-none")));
        EXPECT_FALSE(BluezInputRadio::adapterPresent(host.bus));
        host.radio->startHosting();
        // Checked without waiting, since a missing adapter is reported from within startHosting.
        // Comparing the whole vector also catches a second report.
        EXPECT_EQ(host.failures, std::vector<QString>{BluezInputRadio::unsupportedText()});
    }
    const QString adapter = bluez.addAdapter(true);
    {
        Radio host(bus.connect(QStringLiteral("radio-refused")));
        host.radio->startHosting();
        host.radio->accept();
        // Unlike the missing adapter, a refusal comes back as a reply from the mock, so it has to
        // be awaited.
        ASSERT_TRUE(waitUntil([&] { return !host.failures.empty(); }));
        EXPECT_EQ(host.failures, std::vector<QString>{BluezInputRadio::failedToStartText()});
        EXPECT_EQ(host.advertising, 0);
    }
    // The value is wrapped in a QDBusVariant because Properties.Set takes a variant as its third
    // argument; a bare bool would not match that signature.
    bluez.call(adapter, QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Set"),
               {QStringLiteral("org.bluez.Adapter1"), QStringLiteral("Powered"), QVariant::fromValue(QDBusVariant(false))});
    Radio host(bus.connect(QStringLiteral("radio-off")));
    host.radio->startBrowsing();
    EXPECT_EQ(host.failures, std::vector<QString>{BluezInputRadio::poweredOffText()});
}

TEST(BluezInputRadio, BrowsingListsComputersWithTheServiceAndOpensTheChannelOnTheReadPsm) {
    PrivateBus bus;
    MockBluez bluez(bus);
    bluez.addAdapter();
    const QString mock = QStringLiteral("org.freedesktop.DBus.Mock");
    Radio controller(bus.connect(QStringLiteral("radio")));
    controller.radio->startBrowsing();
    ASSERT_TRUE(controller.failures.empty());

    // Added after browsing began, so the radio has to learn of both devices from BlueZ's signals
    // and not from what was there at the start.
    const QString plain = bluez.call(QStringLiteral("/"), QStringLiteral("org.bluez.Mock"), QStringLiteral("AddDevice"),
                                     {QStringLiteral("hci0"), QStringLiteral("11:22:33:44:55:66"), QStringLiteral("Headset")})
                              .arguments()
                              .value(0)
                              .toString();
    // Starts out without the service, like the headset. The UUID arrives in a later property
    // change, so this also covers a known device that becomes eligible.
    const QString desk = bluez.call(QStringLiteral("/"), QStringLiteral("org.bluez.Mock"), QStringLiteral("AddDevice"),
                                    {QStringLiteral("hci0"), QStringLiteral("AA:BB:CC:DD:EE:01"), QStringLiteral("Desk")})
                             .arguments()
                             .value(0)
                             .toString();
    // Only the computer that advertises the input-sharing service is listed.
    bluez.call(desk, mock, QStringLiteral("UpdateProperties"),
               {QStringLiteral("org.bluez.Device1"),
                QVariantMap{{QStringLiteral("UUIDs"), QStringList{BluezInputRadio::kServiceUuid}}}});
    ASSERT_TRUE(waitUntil([&] { return controller.peers.size() == 1; }));
    EXPECT_EQ(controller.peers[0].name, QStringLiteral("Desk"));
    static_cast<void>(plain);

    // A random id matches no listed peer, which is reported at once. The same radio must still be
    // able to connect to a real peer afterwards.
    controller.radio->connect(QUuid::createUuid());
    EXPECT_EQ(controller.failures, std::vector<QString>{Localizer::tr("The selected Mac is no longer available.")});

    // The computer's GATT characteristic answers the PSM 0x0081.
    bluez.call(QStringLiteral("/"), mock, QStringLiteral("AddObject"),
               {desk + QStringLiteral("/service0001/char0002"), QStringLiteral("org.bluez.GattCharacteristic1"),
                QVariantMap{{QStringLiteral("UUID"), BluezInputRadio::kPsmUuid}},
                QVariant::fromValue(QList<QVariant>())});
    bluez.call(desk + QStringLiteral("/service0001/char0002"), mock, QStringLiteral("AddMethod"),
               {QStringLiteral("org.bluez.GattCharacteristic1"), QStringLiteral("ReadValue"), QStringLiteral("a{sv}"),
                QStringLiteral("ay"), QStringLiteral("ret = dbus.ByteArray(b'\\x81\\x00')")});
    // The characteristic is already in place below the device's path. Its bytes 81 00 read least
    // significant first give 0x81 + 0x00 * 256 = 0x0081, the PSM expected in the recorded
    // connection.
    controller.radio->connect(controller.peers[0].id);
    ASSERT_TRUE(waitUntil([&] { return !controller.channels->connections.empty(); }));
    EXPECT_EQ(controller.channels->connections[0], std::make_pair(QStringLiteral("AA:BB:CC:DD:EE:01"), std::uint16_t{0x81}));
    // Plays the channel opening. The stream reaches the owner through onChannel, the same callback
    // that delivers incoming channels when hosting.
    controller.channels->onConnected(std::make_unique<NullStream>());
    EXPECT_EQ(controller.handed.size(), 1u);
}

}  // namespace
}  // namespace brimvale
