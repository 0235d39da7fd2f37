#pragma once

#include "sharing/input/protocol/input_sharing_radio.h"

#include <QElapsedTimer>
#include <QHostAddress>
#include <QObject>
#include <QPointer>
#include <QTimer>

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace brimvale {

class LanRadioHostWorker;
class LanRadioBrowseWorker;
class SocketInputSharingStream;

// The input-sharing radio over the local network. The receiving side listens on a TCP port the
// system picks and answers discovery datagrams on a UDP port of ours; the controlling side sends
// queries to the broadcast addresses (or the ones it is given), lists the answers and opens the
// TCP channel within 45 s; a computer whose answers stop leaves the list after 5 s. The channel
// carries the pairing values and sealed frames unchanged: what protects it is the pairing code,
// not the network. Sockets live on the network thread; this object and its actions live on the
// main thread.
class LanInputRadio : public QObject, public InputSharingRadio {
    Q_OBJECT

public:
    static constexpr std::uint16_t kDiscoveryPort = 47391;
    static inline const QUuid kServiceId =
        QUuid::fromString(QStringLiteral("59FBC493-5E65-42B5-A175-3E76C92F905E"));
    static constexpr int kConnectTimeoutMs = 45'000;
    static constexpr int kQueryIntervalMs = 1000;
    // A computer that stops answering (it quit, stopped receiving or left the network) leaves the
    // list once its last answer is this old: five queries went unanswered.
    static constexpr int kPeerLifetimeMs = 5000;

    struct Endpoint {
        QHostAddress address;
        std::uint16_t port = 0;
    };

    struct Options {
        QUuid instance;
        QString computerName;
        // Where the receiving side listens (TCP and UDP); any address by default.
        QHostAddress listenAddress = QHostAddress::AnyIPv4;
        // 0 lets the system pick, for tests.
        std::uint16_t discoveryPort = kDiscoveryPort;
        // Where the controlling side sends its queries; empty: every broadcast address on the
        // discovery port.
        std::vector<Endpoint> queryTargets;
        int connectTimeoutMs = kConnectTimeoutMs;
        int peerLifetimeMs = kPeerLifetimeMs;
    };

    explicit LanInputRadio(Options options, QObject* parent = nullptr);
    ~LanInputRadio() override;

    Medium medium() const override { return Medium::localNetwork; }
    Authorization authorization() const override { return Authorization::allowedAlways; }
    void startHosting() override;
    void startBrowsing() override;
    void accept() override;
    void connect(const QUuid& peer) override;
    void stopAccepting() override;
    void stop() override;

    bool isAccepting() const { return accepting_; }
    // The ports the receiving side listens on, once advertising.
    std::uint16_t channelPort() const { return channelPort_; }
    std::uint16_t boundDiscoveryPort() const { return boundDiscoveryPort_; }
    std::vector<Peer> peers() const;

    static QString failedToStartText();
    static QString peerGoneText();
    static QString connectFailedText();
    static QString timedOutText();
    static QString nearbyName();

private:
    friend class LanRadioHostWorker;
    friend class LanRadioBrowseWorker;

    struct Found {
        Peer peer;
        Endpoint endpoint;
        QElapsedTimer answered;  // since its last answer
    };

    void hostStarted(std::uint16_t channelPort, std::uint16_t discoveryPort);
    void hostFailed();
    void channelArrived(std::unique_ptr<SocketInputSharingStream> stream);
    void answered(const QHostAddress& from, const QUuid& instance, std::uint16_t port, const QString& name);
    void stopHostWorker();
    void stopBrowseWorker();
    void report(const QString& text);
    // Drops the computers whose answer was not renewed in time, and tells the new list.
    void dropSilentPeers();
    std::vector<Endpoint> queryTargets() const;

    Options options_;
    bool hosting_ = false;
    bool browsing_ = false;
    bool accepting_ = false;
    bool selected_ = false;
    std::uint64_t generation_ = 0;
    std::uint16_t channelPort_ = 0;
    std::uint16_t boundDiscoveryPort_ = 0;
    LanRadioHostWorker* hostWorker_ = nullptr;
    LanRadioBrowseWorker* browseWorker_ = nullptr;
    std::map<QUuid, Found> discovered_;
    std::unique_ptr<SocketInputSharingStream> connecting_;
    QTimer connectTimeout_;
    QTimer silenceCheck_;
};

}  // namespace brimvale
