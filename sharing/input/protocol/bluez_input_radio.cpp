/*
 * Shares input between two computers over Bluetooth LE through BlueZ on D-Bus, in one of two
 * roles. The hosting side goes from startHosting() to accept(), which listens on an L2CAP port,
 * publishes its number (the PSM) as a readable GATT characteristic and advertises the service; the
 * channel then arrives in channelIncoming(). The browsing side goes from startBrowsing() through
 * considerDevice() to connect(), which reads that characteristic and opens a channel to the number
 * found there. Both ends hand the open stream to onChannel and report trouble through fail(). Most
 * BlueZ calls are asynchronous, so generation_ marks which attempt a late reply belongs to, and
 * stop() ends either role.
 */
#include "sharing/input/protocol/bluez_input_radio.h"

#include "foundation/localization/localizer.h"

#include <QDBusArgument>
#include <QDBusMetaType>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusReply>
#include <QDBusVirtualObject>
#include <QLoggingCategory>

namespace brimvale {

namespace {

Q_LOGGING_CATEGORY(lcBluetoothInput, "brimvale.BluetoothInput")

using InterfaceMap = QMap<QString, QVariantMap>;
using ManagedObjects = QMap<QDBusObjectPath, InterfaceMap>;

const QString kBluez = QStringLiteral("org.bluez");
const QString kAdapter = QStringLiteral("org.bluez.Adapter1");
const QString kDevice = QStringLiteral("org.bluez.Device1");
const QString kCharacteristic = QStringLiteral("org.bluez.GattCharacteristic1");
const QString kService = QStringLiteral("org.bluez.GattService1");
const QString kAdvertisement = QStringLiteral("org.bluez.LEAdvertisement1");
const QString kObjectManager = QStringLiteral("org.freedesktop.DBus.ObjectManager");
const QString kProperties = QStringLiteral("org.freedesktop.DBus.Properties");

// QtDBus can only marshal these nested maps once they are registered. The static local makes that
// happen once, however often this is called.
void registerTypes() {
    static const bool done = [] {
        qDBusRegisterMetaType<InterfaceMap>();
        qDBusRegisterMetaType<ManagedObjects>();
        return true;
    }();
    static_cast<void>(done);
}

// Asks BlueZ for its whole object tree and blocks the calling thread for up to 5 seconds. An empty
// optional means the call failed, for instance because BlueZ is not running; an empty map means it
// answered with no objects.
std::optional<ManagedObjects> managedObjects(const QDBusConnection& bus) {
    registerTypes();
    QDBusMessage call = QDBusMessage::createMethodCall(kBluez, QStringLiteral("/"), kObjectManager,
                                                       QStringLiteral("GetManagedObjects"));
    const QDBusReply<ManagedObjects> reply = bus.call(call, QDBus::Block, 5000);
    if (!reply.isValid()) {
        return std::nullopt;
    }
    return reply.value();
}

// Compared without regard to case, since the same UUID may be spelled with upper or lower case
// digits. A map without "UUIDs" gives an empty list and so false.
bool hasUuid(const QVariantMap& properties, const QString& uuid) {
    const QStringList uuids = properties.value(QStringLiteral("UUIDs")).toStringList();
    return std::any_of(uuids.begin(), uuids.end(), [&](const QString& one) { return one.compare(uuid, Qt::CaseInsensitive) == 0; });
}

}  // namespace

// The objects BlueZ reads from us: the GATT application (its service and PSM characteristic)
// and the advertisement.
class BluezRadioObjects : public QDBusVirtualObject {
public:
    explicit BluezRadioObjects(BluezInputRadio& radio) : radio_(radio) {}

    QString introspect(const QString&) const override { return {}; }

    // Serves every object from one place, telling them apart by path. Each branch sets a reply, so
    // the caller gets an answer or an error instead of waiting for its timeout, and the method
    // always returns true to mark the message as handled.
    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override {
        const QString path = message.path();
        const QString member = message.member();
        QDBusMessage reply;
        if (path == BluezInputRadio::kApplicationPath && member == QStringLiteral("GetManagedObjects")) {
            // The application's tree lists just the service and its characteristic. The
            // advertisement is left out because BlueZ is given its path separately, in
            // RegisterAdvertisement.
            ManagedObjects objects;
            objects[QDBusObjectPath(BluezInputRadio::kServicePath)][kService] = serviceProperties();
            objects[QDBusObjectPath(BluezInputRadio::kCharacteristicPath)][kCharacteristic] = characteristicProperties();
            reply = message.createReply(QVariant::fromValue(objects));
        } else if (path == BluezInputRadio::kCharacteristicPath && member == QStringLiteral("ReadValue")) {
            const QVariantMap options = qdbus_cast<QVariantMap>(message.arguments().value(0));
            // A missing "offset" option reads as 0, the start of the value.
            const auto offset = static_cast<std::uint16_t>(options.value(QStringLiteral("offset")).toUInt());
            const auto answer = radio_.readPsm(offset);
            reply = answer.error.isEmpty() ? message.createReply(QVariant::fromValue(answer.value))
                                           : message.createErrorReply(answer.error, QStringLiteral("Read refused"));
        } else if (path == BluezInputRadio::kAdvertisementPath && member == QStringLiteral("Release")) {
            reply = message.createReply();
        } else if (message.interface() == kProperties &&
                   (member == QStringLiteral("GetAll") || member == QStringLiteral("Get"))) {
            // A path with no properties of its own, such as the application's, gives an empty map:
            // GetAll then answers with nothing in it and Get with an error.
            const QVariantMap all = propertiesOf(path);
            if (member == QStringLiteral("GetAll")) {
                reply = message.createReply(QVariant::fromValue(all));
            } else {
                // Get carries the interface name first and the property name second, hence index
                // 1.
                const QString name = message.arguments().value(1).toString();
                reply = all.contains(name) ? message.createReply(QVariant::fromValue(QDBusVariant(all.value(name))))
                                           : message.createErrorReply(QDBusError::InvalidArgs, name);
            }
        } else {
            reply = message.createErrorReply(QDBusError::UnknownMethod, member);
        }
        connection.send(reply);
        return true;
    }

private:
    QVariantMap serviceProperties() const {
        return {{QStringLiteral("UUID"), BluezInputRadio::kServiceUuid}, {QStringLiteral("Primary"), true}};
    }
    // "Service" must hold the path under which GetManagedObjects lists the service, as that is how
    // BlueZ ties the characteristic to it.
    QVariantMap characteristicProperties() const {
        return {{QStringLiteral("UUID"), BluezInputRadio::kPsmUuid},
                {QStringLiteral("Service"), QVariant::fromValue(QDBusObjectPath(BluezInputRadio::kServicePath))},
                // Reading needs an encrypted, paired link.
                {QStringLiteral("Flags"), QStringList{QStringLiteral("encrypt-read")}}};
    }
    // The service UUID here is what the browsing side's discovery filter and hasUuid() look for;
    // without it this computer would not be offered as a peer.
    QVariantMap advertisementProperties() const {
        return {{QStringLiteral("Type"), QStringLiteral("peripheral")},
                {QStringLiteral("ServiceUUIDs"), QStringList{BluezInputRadio::kServiceUuid}},
                {QStringLiteral("LocalName"), radio_.computerName()}};
    }
    QVariantMap propertiesOf(const QString& path) const {
        if (path == BluezInputRadio::kServicePath) {
            return serviceProperties();
        }
        if (path == BluezInputRadio::kCharacteristicPath) {
            return characteristicProperties();
        }
        if (path == BluezInputRadio::kAdvertisementPath) {
            return advertisementProperties();
        }
        return {};
    }

    // Not owned. The radio owns this object through objects_, so the reference stays valid for as
    // long as the object exists.
    BluezInputRadio& radio_;
};

QString BluezInputRadio::unsupportedText() {
    return Localizer::tr("This Mac does not support Bluetooth LE sharing.");
}
QString BluezInputRadio::poweredOffText() {
    return Localizer::tr("Turn on Bluetooth on both Macs, then try again.");
}
QString BluezInputRadio::failedToStartText() {
    return Localizer::tr("Could not start Bluetooth sharing on this Mac.");
}

// The callbacks capture this, so the destructor has to take them back. An empty computer name
// becomes "Mac", which keeps the advertised LocalName from being empty.
BluezInputRadio::BluezInputRadio(QDBusConnection bus, std::unique_ptr<BluetoothL2capChannels> channels,
                                 QString computerName, QObject* parent)
    : QObject(parent), bus_(std::move(bus)), channels_(std::move(channels)),
      computerName_(computerName.isEmpty() ? QStringLiteral("Mac") : std::move(computerName)) {
    registerTypes();
    // One timer covers the whole outgoing attempt, from connect() until channelConnected(),
    // including the service lookup, any pairing and the read.
    connectTimeout_.setSingleShot(true);
    connectTimeout_.setInterval(kConnectTimeoutMs);
    QObject::connect(&connectTimeout_, &QTimer::timeout, this,
                     [this] { fail(Localizer::tr("Bluetooth pairing timed out. Check both Macs and try again.")); });
    channels_->onIncoming = [this](std::unique_ptr<InputSharingStream> stream, std::uint16_t psm) {
        channelIncoming(std::move(stream), psm);
    };
    channels_->onConnected = [this](std::unique_ptr<InputSharingStream> stream) { channelConnected(std::move(stream)); };
}

// stop() comes first because it still needs the channels and the bus. The callbacks are cleared
// afterwards so that nothing the channels do while being destroyed can reach a radio that is
// already half gone.
BluezInputRadio::~BluezInputRadio() {
    stop();
    channels_->onIncoming = nullptr;
    channels_->onConnected = nullptr;
}

// False both when there is no adapter and when BlueZ does not answer. It looks only for the
// adapter, not at whether it is powered, and can block as long as managedObjects() does.
bool BluezInputRadio::adapterPresent(QDBusConnection bus) {
    const auto objects = managedObjects(bus);
    if (!objects) {
        return false;
    }
    return std::any_of(objects->begin(), objects->end(), [](const InterfaceMap& interfaces) { return interfaces.contains(kAdapter); });
}

// Only reports. Flags, the selection and registrations stay as they are until stop() or
// stopAccepting() clears them, and callers stop the connect timer themselves where it is running.
void BluezInputRadio::fail(const QString& text) {
    if (onFailure) {
        onFailure(text);
    }
}

// Takes the first object with an adapter interface, in the map's path order, and looks no further:
// with hci0 switched off and hci1 on, the result is still the powered-off failure. It reports its
// own failures, so callers need only the return value. adapter_ is looked up anew each time, as an
// adapter may have come or gone since.
bool BluezInputRadio::findAdapter() {
    adapter_.clear();
    const auto objects = managedObjects(bus_);
    if (objects) {
        for (auto it = objects->begin(); it != objects->end(); ++it) {
            if (it.value().contains(kAdapter)) {
                adapter_ = it.key().path();
                if (!it.value().value(kAdapter).value(QStringLiteral("Powered")).toBool()) {
                    if (onAuthorizationChange) {
                        onAuthorizationChange();
                    }
                    fail(poweredOffText());
                    return false;
                }
                break;
            }
        }
    }
    if (onAuthorizationChange) {
        onAuthorizationChange();
    }
    if (adapter_.isEmpty()) {
        fail(unsupportedText());
        return false;
    }
    // Connected once and kept across stop(), so the handlers must check browsing_, hosting_ and
    // selected_ themselves before acting. The empty path in the second connection matches every
    // BlueZ object, which is why the handler takes the message along to learn which one changed.
    if (!signalsConnected_) {
        signalsConnected_ = true;
        bus_.connect(kBluez, QStringLiteral("/"), kObjectManager, QStringLiteral("InterfacesAdded"), this,
                     SLOT(interfacesAddedSlot(QDBusObjectPath, QMap<QString, QVariantMap>)));
        bus_.connect(kBluez, QString(), kProperties, QStringLiteral("PropertiesChanged"), this,
                     SLOT(propertiesChangedSlot(QString, QVariantMap, QStringList, QDBusMessage)));
    }
    return true;
}

QDBusMessage BluezInputRadio::adapterCall(const QString& interface, const QString& method) const {
    return QDBusMessage::createMethodCall(kBluez, adapter_, interface, method);
}

// Only checks the adapter and notes the role. Nothing is advertised until accept() is called,
// which does nothing unless hosting_ is set and an adapter was found.
void BluezInputRadio::startHosting() {
    hosting_ = true;
    findAdapter();
}

// The steps build on each other: the port must exist before it can be published, the objects must
// be on the bus before BlueZ is told of them, and the advertisement comes last so that a computer
// that sees it can already read the port. onAdvertising fires only once BlueZ has accepted both
// registrations.
void BluezInputRadio::accept() {
    if (!hosting_ || adapter_.isEmpty() || accepting_) {
        return;
    }
    accepting_ = true;
    const std::uint64_t generation = ++generation_;
    const auto psm = channels_->listen();
    // 0 counts as a failure here because the reading side takes a published 0 to mean that sharing
    // has ended.
    if (!psm || *psm == 0) {
        fail(failedToStartText());
        return;
    }
    publishedPort_ = psm;
    registerObjects();
    QDBusMessage application = adapterCall(QStringLiteral("org.bluez.GattManager1"), QStringLiteral("RegisterApplication"));
    application << QVariant::fromValue(QDBusObjectPath(kApplicationPath)) << QVariantMap();
    auto* watcher = new QDBusPendingCallWatcher(bus_.asyncCall(application), this);
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, watcher, generation] {
        watcher->deleteLater();
        // accepting_ alone is not enough. If this call took generation 5, stopAccepting() makes it
        // 6 and a second accept() 7; a late reply to the first call then finds accepting_ true
        // again, but 5 differs from 7 and it is dropped.
        if (!accepting_ || generation != generation_) {
            return;
        }
        if (watcher->isError()) {
            qCWarning(lcBluetoothInput) << "Registering the GATT service failed:" << watcher->error().name();
            fail(failedToStartText());
            return;
        }
        // Remembered so that unregisterWithBluez() withdraws the application only after BlueZ has
        // confirmed it.
        registered_ = true;
        QDBusMessage advertisement =
            adapterCall(QStringLiteral("org.bluez.LEAdvertisingManager1"), QStringLiteral("RegisterAdvertisement"));
        advertisement << QVariant::fromValue(QDBusObjectPath(kAdvertisementPath)) << QVariantMap();
        auto* next = new QDBusPendingCallWatcher(bus_.asyncCall(advertisement), this);
        QObject::connect(next, &QDBusPendingCallWatcher::finished, this, [this, next, generation] {
            next->deleteLater();
            if (!accepting_ || generation != generation_) {
                return;
            }
            if (next->isError()) {
                qCWarning(lcBluetoothInput) << "Advertising failed:" << next->error().name();
                fail(failedToStartText());
                return;
            }
            if (onAdvertising) {
                onAdvertising();
            }
        });
    });
}

// Must run before RegisterApplication, because BlueZ answers that call by asking these objects for
// their contents. SubPath makes the one object answer for the application path and everything
// below it. It is kept through stopAccepting() and reused by the next accept(); stop() removes it.
void BluezInputRadio::registerObjects() {
    if (objects_) {
        return;
    }
    objects_ = std::make_unique<BluezRadioObjects>(*this);
    bus_.registerVirtualObject(kApplicationPath, objects_.get(), QDBusConnection::SubPath);
}

BluezInputRadio::ReadAnswer BluezInputRadio::readPsm(std::uint16_t offset) const {
    if (!accepting_ || !publishedPort_) {
        // What the attribute protocol calls "attribute not found".
        return {{}, QStringLiteral("org.bluez.Error.NotPermitted")};
    }
    // Two bytes, low byte first, as readCharacteristic() expects them. Port 0x0081 becomes 81 00:
    // offset 0 returns both bytes, offset 1 returns 00, offset 2 an empty value, and offset 3 is
    // an error.
    QByteArray value;
    value.append(static_cast<char>(*publishedPort_ & 0xFF));
    value.append(static_cast<char>(*publishedPort_ >> 8));
    if (offset > value.size()) {
        return {{}, QStringLiteral("org.bluez.Error.InvalidOffset")};
    }
    return {value.mid(offset), {}};
}

// Needs adapter_, since both calls go to the adapter's object. The replies are not watched, so an
// error for an advertisement that was never confirmed has no effect.
void BluezInputRadio::unregisterWithBluez() {
    if (adapter_.isEmpty()) {
        return;
    }
    QDBusMessage advertisement =
        adapterCall(QStringLiteral("org.bluez.LEAdvertisingManager1"), QStringLiteral("UnregisterAdvertisement"));
    advertisement << QVariant::fromValue(QDBusObjectPath(kAdvertisementPath));
    bus_.asyncCall(advertisement);
    if (registered_) {
        QDBusMessage application =
            adapterCall(QStringLiteral("org.bluez.GattManager1"), QStringLiteral("UnregisterApplication"));
        application << QVariant::fromValue(QDBusObjectPath(kApplicationPath));
        bus_.asyncCall(application);
        registered_ = false;
    }
}

// Withdraws the service and advertisement but keeps the hosting role, so accept() can be called
// again. The listener stays open as well; until then channelIncoming() closes whatever arrives and
// readPsm() refuses. Streams already handed to onChannel are not touched.
void BluezInputRadio::stopAccepting() {
    if (!accepting_) {
        return;
    }
    accepting_ = false;
    ++generation_;
    unregisterWithBluez();
}

void BluezInputRadio::channelIncoming(std::unique_ptr<InputSharingStream> stream, std::uint16_t psm) {
    // publishedPort_ is optional, and an empty one differs from every number, so a channel is also
    // closed when no port is published.
    if (!accepting_ || psm != publishedPort_) {
        stream->close();
        return;
    }
    if (onChannel) {
        onChannel(std::move(stream));
    }
}

// findAdapter() has connected the signals before the known objects are listed, so a device that
// appears in between is not missed. The listing is needed because BlueZ sends no InterfacesAdded
// for devices it already knows.
void BluezInputRadio::startBrowsing() {
    browsing_ = true;
    if (!findAdapter()) {
        return;
    }
    QDBusMessage filter = adapterCall(kAdapter, QStringLiteral("SetDiscoveryFilter"));
    filter << QVariantMap{{QStringLiteral("UUIDs"), QStringList{kServiceUuid}},
                          {QStringLiteral("Transport"), QStringLiteral("le")}};
    bus_.asyncCall(filter);
    bus_.asyncCall(adapterCall(kAdapter, QStringLiteral("StartDiscovery")));
    if (const auto objects = managedObjects(bus_)) {
        for (auto it = objects->begin(); it != objects->end(); ++it) {
            if (it.value().contains(kDevice)) {
                considerDevice(it.key().path(), it.value().value(kDevice));
            }
        }
    }
}

// Takes a full property map from a listing or InterfacesAdded, or a partial one from
// PropertiesChanged, and sends the whole sorted peer list to onPeers after each update it accepts.
// Once a peer is selected the list is frozen.
void BluezInputRadio::considerDevice(const QString& path, const QVariantMap& properties) {
    // The slash keeps adapters apart: the prefix "/org/bluez/hci1/" does not match a device below
    // "/org/bluez/hci10".
    if (!browsing_ || selected_ || !path.startsWith(adapter_ + QLatin1Char('/'))) {
        return;
    }
    auto found = discovered_.find(path);
    QVariantMap merged = properties;
    if (found == discovered_.end() && !merged.contains(QStringLiteral("Address"))) {
        // A change notice carries only what changed: the rest comes from the device itself.
        QDBusMessage all = QDBusMessage::createMethodCall(kBluez, path, kProperties, QStringLiteral("GetAll"));
        all << kDevice;
        const QDBusReply<QVariantMap> reply = bus_.call(all, QDBus::Block, 5000);
        if (reply.isValid()) {
            merged = reply.value();
            // The notice's values go over the fetched ones, so what it reported wins.
            for (auto it = properties.begin(); it != properties.end(); ++it) {
                merged[it.key()] = it.value();
            }
        }
    }
    // A new device must offer the service. For a known one a notice without "UUIDs" says nothing
    // about its services and is let through.
    if (found == discovered_.end()) {
        if (!hasUuid(merged, kServiceUuid)) {
            return;
        }
    } else if (properties.contains(QStringLiteral("UUIDs")) && !hasUuid(properties, kServiceUuid)) {
        return;
    }
    Found entry = found != discovered_.end() ? found->second : Found{};
    if (found == discovered_.end()) {
        entry.path = path;
        entry.address = merged.value(QStringLiteral("Address")).toString();
        entry.randomAddress = merged.value(QStringLiteral("AddressType")).toString() == QStringLiteral("random");
        // Derived from the object path, so the same path gives the same id in every notice and
        // every search, and an id handed out through onPeers still finds its entry in connect().
        entry.peer.id = QUuid::createUuidV5(QUuid::fromString(kServiceUuid), path);
        entry.peer.name = Localizer::tr("Nearby Mac");
    }
    const QString name = merged.value(QStringLiteral("Name")).toString();
    // For a known device an empty name only means that the notice did not carry one, so the
    // earlier name stays.
    if (!name.isEmpty()) {
        entry.peer.name = name;
    }
    discovered_[path] = entry;
    std::vector<Peer> peers;
    for (const auto& [key, value] : discovered_) {
        peers.push_back(value.peer);
    }
    sortPeers(peers);
    if (onPeers) {
        onPeers(peers);
    }
}

// Needs startBrowsing() first and an id from the latest peer list. The entry is copied into
// selected_, so the attempt does not depend on discovered_ afterwards. Raising generation_ makes
// replies to an earlier attempt void.
void BluezInputRadio::connect(const QUuid& peer) {
    const auto found = std::find_if(discovered_.begin(), discovered_.end(),
                                    [&](const auto& entry) { return entry.second.peer.id == peer; });
    if (!browsing_ || found == discovered_.end()) {
        fail(Localizer::tr("The selected Mac is no longer available."));
        return;
    }
    selected_ = found->second;
    selectedConnected_ = false;
    reading_ = false;
    bus_.asyncCall(adapterCall(kAdapter, QStringLiteral("StopDiscovery")));
    connectTimeout_.start();
    const std::uint64_t generation = ++generation_;
    auto* watcher = new QDBusPendingCallWatcher(
        bus_.asyncCall(QDBusMessage::createMethodCall(kBluez, selected_->path, kDevice, QStringLiteral("Connect"))),
        this);
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, watcher, generation] {
        watcher->deleteLater();
        if (generation != generation_ || !selected_) {
            return;
        }
        if (watcher->isError()) {
            qCWarning(lcBluetoothInput) << "Connecting over Bluetooth failed:" << watcher->error().name();
            connectTimeout_.stop();
            fail(Localizer::tr("Could not connect over Bluetooth. Choose Receive Control on the other Mac and try again."));
            return;
        }
        // Set before the lookup, because interfacesAdded() ignores characteristics until then. One
        // that was announced before Connect replied is found by the listing in
        // findCharacteristic() instead.
        selectedConnected_ = true;
        findCharacteristic();
    });
}

// Called when the connection is up and again for each characteristic that appears below the
// device. reading_ stays set after the first match, so the port is read once per attempt. If BlueZ
// does not answer or nothing matches, the connect timer keeps running and ends the attempt.
void BluezInputRadio::findCharacteristic() {
    if (!selected_ || reading_) {
        return;
    }
    const auto objects = managedObjects(bus_);
    if (!objects) {
        return;
    }
    for (auto it = objects->begin(); it != objects->end(); ++it) {
        const QVariantMap characteristic = it.value().value(kCharacteristic);
        if (it.key().path().startsWith(selected_->path + QLatin1Char('/')) &&
            characteristic.value(QStringLiteral("UUID")).toString().compare(kPsmUuid, Qt::CaseInsensitive) == 0) {
            readCharacteristic(it.key().path());
            return;
        }
    }
    // Not resolved yet: the characteristic's InterfacesAdded brings us back here.
}

// Keeps the generation that connect() set rather than raising it, as this is a later step of the
// same attempt. BlueZ may have to pair the computers before the read succeeds, because the
// characteristic demands an encrypted link.
void BluezInputRadio::readCharacteristic(const QString& path) {
    reading_ = true;
    QDBusMessage read = QDBusMessage::createMethodCall(kBluez, path, kCharacteristic, QStringLiteral("ReadValue"));
    read << QVariantMap();
    const std::uint64_t generation = generation_;
    auto* watcher = new QDBusPendingCallWatcher(bus_.asyncCall(read), this);
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, watcher, generation] {
        watcher->deleteLater();
        if (generation != generation_ || !selected_) {
            return;
        }
        const QDBusPendingReply<QByteArray> reply = *watcher;
        // The size is checked before the bytes are indexed below; a shorter or longer value is not
        // a port number.
        if (reply.isError() || reply.value().size() != 2) {
            connectTimeout_.stop();
            fail(Localizer::tr("Could not verify the Bluetooth connection. Accept any macOS Bluetooth pairing prompt "
                               "on both Macs and try again."));
            return;
        }
        const QByteArray value = reply.value();
        // Low byte first: 81 00 gives 0x0081, or 129. The casts to an unsigned byte matter where
        // char is signed, since 0x81 would otherwise widen to a negative number and set all the
        // upper bits.
        const auto psm = static_cast<std::uint16_t>(static_cast<std::uint8_t>(value[0]) |
                                                    static_cast<std::uint8_t>(value[1]) << 8);
        if (psm == 0) {
            connectTimeout_.stop();
            fail(Localizer::tr("The other Mac is no longer sharing over Bluetooth."));
            return;
        }
        channels_->connect(selected_->address, selected_->randomAddress, psm);
    });
}

// Receives the result of channels_->connect(), with a null stream for failure. A stream that
// arrives after stop() has cleared the selection is closed, as nobody is waiting for it.
void BluezInputRadio::channelConnected(std::unique_ptr<InputSharingStream> stream) {
    if (!selected_) {
        if (stream) {
            stream->close();
        }
        return;
    }
    // Stopped before the result is looked at, so a failed channel is not reported a second time as
    // a timeout.
    connectTimeout_.stop();
    if (!stream) {
        fail(Localizer::tr("Could not open the Bluetooth input channel. Update Brimvale on both Macs and try again."));
        return;
    }
    if (onChannel) {
        onChannel(std::move(stream));
    }
}

void BluezInputRadio::interfacesAdded(const QDBusObjectPath& path, const QMap<QString, QVariantMap>& interfaces) {
    if (interfaces.contains(kDevice)) {
        considerDevice(path.path(), interfaces.value(kDevice));
    }
    // The path check leaves out characteristics of other devices, which BlueZ announces through
    // the same signal.
    if (interfaces.contains(kCharacteristic) && selected_ && selectedConnected_ &&
        path.path().startsWith(selected_->path + QLatin1Char('/'))) {
        findCharacteristic();
    }
}

void BluezInputRadio::propertiesChanged(const QString& interface, const QVariantMap& changed, const QStringList&,
                                        const QDBusMessage& message) {
    // A change that leaves "Powered" out, or sets it to true, is no reason to fail, and with
    // neither role active there is nobody to tell.
    if (interface == kAdapter && message.path() == adapter_ && changed.contains(QStringLiteral("Powered")) &&
        !changed.value(QStringLiteral("Powered")).toBool() && (hosting_ || browsing_)) {
        fail(poweredOffText());
        return;
    }
    if (interface != kDevice) {
        return;
    }
    // The selected device is watched only for a lost connection and never goes on to
    // considerDevice(). A "Connected" of false counts only after Connect has succeeded; before
    // that, Connect's own reply reports the failure.
    if (selected_ && message.path() == selected_->path) {
        if (selectedConnected_ && changed.contains(QStringLiteral("Connected")) &&
            !changed.value(QStringLiteral("Connected")).toBool()) {
            connectTimeout_.stop();
            fail(Localizer::tr("The Bluetooth connection to the other Mac closed."));
        }
        return;
    }
    considerDevice(message.path(), changed);
}

// Ends both roles and returns to the idle state. The calls to BlueZ come before the fields are
// cleared because they need the flags and the selected path. A second call sends BlueZ nothing, as
// the first has reset everything that would trigger a message.
void BluezInputRadio::stop() {
    connectTimeout_.stop();
    // Makes every reply still under way stale, so none can continue an attempt that has ended.
    ++generation_;
    if (accepting_) {
        accepting_ = false;
        unregisterWithBluez();
    }
    if (browsing_ && !adapter_.isEmpty()) {
        bus_.asyncCall(adapterCall(kAdapter, QStringLiteral("StopDiscovery")));
    }
    if (selected_) {
        bus_.asyncCall(QDBusMessage::createMethodCall(kBluez, selected_->path, kDevice, QStringLiteral("Disconnect")));
    }
    channels_->stopListening();
    // Taken off the bus before it is destroyed, because the bus keeps only a plain pointer to it.
    if (objects_) {
        bus_.unregisterObject(kApplicationPath, QDBusConnection::UnregisterTree);
        objects_.reset();
    }
    hosting_ = false;
    browsing_ = false;
    selected_.reset();
    selectedConnected_ = false;
    reading_ = false;
    discovered_.clear();
    publishedPort_.reset();
}

}  // namespace brimvale
