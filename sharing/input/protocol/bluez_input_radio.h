#pragma once

#include "sharing/input/protocol/bluetooth_l2cap_channels.h"
#include "sharing/input/protocol/input_sharing_radio.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QObject>
#include <QTimer>

#include <map>
#include <memory>
#include <optional>

namespace brimvale {

class BluezRadioObjects;

// The input-sharing radio over Bluetooth LE through BlueZ's D-Bus interface. The receiving side
// listens on an encrypted LE L2CAP channel, serves its PSM (2 bytes, least significant first) in
// a read-with-encryption characteristic of a GATT service of ours, and advertises that service
// with the computer's name; the controlling side discovers computers advertising the service,
// connects to the one picked, reads the PSM and opens the channel. Main thread.
class BluezInputRadio : public QObject, public InputSharingRadio {
    Q_OBJECT

public:
    static inline const QString kServiceUuid = QStringLiteral("59fbc493-5e65-42b5-a175-3e76c92f905e");
    static inline const QString kPsmUuid = QStringLiteral("681a430a-dc5f-4ede-99c7-1959a87e6d13");
    static inline const QString kApplicationPath = QStringLiteral("/com/brimvale/InputSharing");
    static inline const QString kServicePath = kApplicationPath + QStringLiteral("/service0");
    static inline const QString kCharacteristicPath = kServicePath + QStringLiteral("/char0");
    static inline const QString kAdvertisementPath = kApplicationPath + QStringLiteral("/advertisement0");
    static constexpr int kConnectTimeoutMs = 45'000;

    BluezInputRadio(QDBusConnection bus, std::unique_ptr<BluetoothL2capChannels> channels, QString computerName,
                    QObject* parent = nullptr);
    ~BluezInputRadio() override;

    // Whether BlueZ on `bus` has an adapter: the radio to use when it does.
    static bool adapterPresent(QDBusConnection bus);

    Authorization authorization() const override { return Authorization::allowedAlways; }
    void startHosting() override;
    void startBrowsing() override;
    void accept() override;
    void connect(const QUuid& peer) override;
    void stopAccepting() override;
    void stop() override;

    void setConnectTimeout(int milliseconds) { connectTimeout_.setInterval(milliseconds); }
    bool isAccepting() const { return accepting_; }
    std::optional<std::uint16_t> publishedPort() const { return publishedPort_; }

    // What a read of the PSM characteristic at `offset` answers: the bytes, or the name of the
    // D-Bus error.
    struct ReadAnswer {
        QByteArray value;
        QString error;
    };
    ReadAnswer readPsm(std::uint16_t offset) const;
    QString computerName() const { return computerName_; }

    static QString unsupportedText();
    static QString poweredOffText();
    static QString failedToStartText();

private Q_SLOTS:
    void interfacesAddedSlot(const QDBusObjectPath& path, const QMap<QString, QVariantMap>& interfaces) {
        interfacesAdded(path, interfaces);
    }
    void propertiesChangedSlot(const QString& interface, const QVariantMap& changed, const QStringList& invalidated,
                               const QDBusMessage& message) {
        propertiesChanged(interface, changed, invalidated, message);
    }

private:
    struct Found {
        Peer peer;
        QString path;
        QString address;
        bool randomAddress = false;
    };

    bool findAdapter();
    void fail(const QString& text);
    void registerObjects();
    void unregisterWithBluez();
    void interfacesAdded(const QDBusObjectPath& path, const QMap<QString, QVariantMap>& interfaces);
    void propertiesChanged(const QString& interface, const QVariantMap& changed, const QStringList& invalidated,
                           const QDBusMessage& message);
    void considerDevice(const QString& path, const QVariantMap& properties);
    void findCharacteristic();
    void readCharacteristic(const QString& path);
    void channelIncoming(std::unique_ptr<InputSharingStream> stream, std::uint16_t psm);
    void channelConnected(std::unique_ptr<InputSharingStream> stream);
    QDBusMessage adapterCall(const QString& interface, const QString& method) const;

    QDBusConnection bus_;
    std::unique_ptr<BluetoothL2capChannels> channels_;
    QString computerName_;
    std::unique_ptr<BluezRadioObjects> objects_;
    QString adapter_;
    bool hosting_ = false;
    bool browsing_ = false;
    bool accepting_ = false;
    bool registered_ = false;
    bool signalsConnected_ = false;
    std::optional<std::uint16_t> publishedPort_;
    std::map<QString, Found> discovered_;  // by device path
    std::optional<Found> selected_;
    bool selectedConnected_ = false;
    bool reading_ = false;
    QTimer connectTimeout_;
    std::uint64_t generation_ = 0;
};

}  // namespace brimvale
