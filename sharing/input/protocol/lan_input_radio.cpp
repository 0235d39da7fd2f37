/*
 * Finds computers on the local network and opens TCP channels between them, with the state on the
 * main thread and the discovery and listening sockets in two workers on the network thread.
 * Commands reach a worker through NetworkThread, and its results return through postToRadio,
 * stamped with the generation the worker was made with. Raising the generation therefore discards
 * results still on their way. startHosting() has to come before accept(), and startBrowsing()
 * before connect(); stop() returns both sides to idle.
 */
#include "sharing/input/protocol/lan_input_radio.h"

#include "foundation/localization/localizer.h"
#include "platform/dispatch/main_thread.h"
#include "platform/dispatch/network_thread.h"
#include "sharing/input/protocol/input_sharing_datagram.h"
#include "sharing/input/protocol/socket_input_sharing_stream.h"

#include <QLoggingCategory>
#include <QNetworkDatagram>
#include <QNetworkInterface>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUdpSocket>

#include <algorithm>

namespace brimvale {

namespace {

Q_LOGGING_CATEGORY(lcLanInputRadio, "brimvale.InputSharingRadio")

// Posts to the radio on the main thread, if it still exists and has not started over since.
template <typename Fn>
void postToRadio(const QPointer<LanInputRadio>& radio, std::uint64_t generation, Fn fn,
                 std::uint64_t LanInputRadio::*current) {
    // Both tests run on the main thread when the call is delivered, not when it is posted, so a
    // radio destroyed or restarted in between is noticed. The generation is private to the radio;
    // the workers are its friends and pass it in as a member pointer, which this free function
    // could not name itself.
    runOnMain([radio, generation, fn = std::move(fn), current]() mutable {
        if (radio && (*radio).*current == generation) {
            fn(*radio);
        }
    });
}

// Reads one datagram; nothing for one larger than any datagram of ours.
std::optional<QNetworkDatagram> takeDatagram(QUdpSocket& socket) {
    const qint64 size = socket.pendingDatagramSize();
    // Received even when the size is already too large, because this is what takes the datagram
    // off the queue. Otherwise the callers' loops would meet the same one forever.
    QNetworkDatagram datagram = socket.receiveDatagram(InputSharingDatagram::kMaximumSize + 1);
    if (size < 0 || size > InputSharingDatagram::kMaximumSize || !datagram.isValid()) {
        return std::nullopt;
    }
    return datagram;
}

}  // namespace

// The receiving side's sockets, on the network thread.
class LanRadioHostWorker : public QObject {
public:
    LanRadioHostWorker(QPointer<LanInputRadio> radio, std::uint64_t generation, LanInputRadio::Options options)
        : radio_(std::move(radio)), generation_(generation), options_(std::move(options)) {}

    void start() {
        QObject::connect(&server_, &QTcpServer::pendingConnectionAvailable, this, [this] { takeConnections(); });
        QObject::connect(&discovery_, &QUdpSocket::readyRead, this, [this] { answerQueries(); });
        // The TCP port is picked by the system and the discovery port may be too, so both are read
        // back below. If listen fails, bind is not tried.
        if (!server_.listen(options_.listenAddress, 0) ||
            !discovery_.bind(options_.listenAddress, options_.discoveryPort, QUdpSocket::ShareAddress)) {
            qCWarning(lcLanInputRadio) << "Could not listen:" << server_.errorString() << discovery_.errorString();
            post([](LanInputRadio& radio) { radio.hostFailed(); });
            return;
        }
        const auto channel = static_cast<std::uint16_t>(server_.serverPort());
        const auto discovery = static_cast<std::uint16_t>(discovery_.localPort());
        post([channel, discovery](LanInputRadio& radio) { radio.hostStarted(channel, discovery); });
    }

    // Every channel goes to the session, which keeps one at a time and closes the others: a
    // pairing that fails leaves the listener ready for the next attempt.
    void takeConnections() {
        // Loops until the queue is empty, since several connections may be waiting by the time
        // this runs.
        while (QTcpSocket* socket = server_.nextPendingConnection()) {
            // std::function must be copyable: the stream travels in a shared holder.
            auto holder = std::make_shared<std::unique_ptr<SocketInputSharingStream>>(
                SocketInputSharingStream::adopt(socket));
            post([holder](LanInputRadio& radio) { radio.channelArrived(std::move(*holder)); });
        }
    }

    void answerQueries() {
        while (discovery_.hasPendingDatagrams()) {
            const auto datagram = takeDatagram(discovery_);
            if (!datagram) {
                continue;
            }
            const auto query = InputSharingDatagram::decode(datagram->data(), LanInputRadio::kServiceId);
            // An answer that lands on this port is ignored, so two receivers cannot keep answering
            // each other.
            if (!query || query->kind != InputSharingDatagram::Kind::query) {
                continue;
            }
            InputSharingDatagram answer;
            answer.kind = InputSharingDatagram::Kind::answer;
            answer.service = LanInputRadio::kServiceId;
            answer.instance = options_.instance;
            // This is the TCP port, not the one the datagram leaves from. With the server on 51000
            // the answer says 51000, and the other side takes the address from the datagram's
            // sender.
            answer.port = static_cast<std::uint16_t>(server_.serverPort());
            answer.name = options_.computerName;
            discovery_.writeDatagram(answer.encoded(), datagram->senderAddress(),
                                     static_cast<quint16>(datagram->senderPort()));
        }
    }

private:
    template <typename Fn>
    void post(Fn fn) {
        postToRadio(radio_, generation_, std::move(fn), &LanInputRadio::generation_);
    }

    QPointer<LanInputRadio> radio_;
    std::uint64_t generation_;
    LanInputRadio::Options options_;
    // Being children of the worker, the sockets follow it in moveToThread(); without the parent
    // they would stay on the thread that made the worker.
    QTcpServer server_{this};
    QUdpSocket discovery_{this};
};

// The controlling side's query socket, on the network thread.
class LanRadioBrowseWorker : public QObject {
public:
    LanRadioBrowseWorker(QPointer<LanInputRadio> radio, std::uint64_t generation,
                         std::vector<LanInputRadio::Endpoint> targets)
        : radio_(std::move(radio)), generation_(generation), targets_(std::move(targets)) {}

    void start() {
        QObject::connect(&socket_, &QUdpSocket::readyRead, this, [this] { readAnswers(); });
        QObject::connect(&timer_, &QTimer::timeout, this, [this] { query(); });
        if (!socket_.bind(QHostAddress::AnyIPv4, 0)) {
            qCWarning(lcLanInputRadio) << "Could not open the query socket:" << socket_.errorString();
            return;
        }
        timer_.start(LanInputRadio::kQueryIntervalMs);
        // The first query goes out at once, so the list need not wait a full interval for its
        // first entry.
        query();
    }

    // Stops the queries but leaves the socket open. Answers still on their way are posted as
    // before and dropped by answered(), because the radio has a selected peer by then.
    void pause() { timer_.stop(); }

private:
    void query() {
        InputSharingDatagram datagram;
        datagram.service = LanInputRadio::kServiceId;
        const QByteArray bytes = datagram.encoded();
        for (const auto& target : targets_) {
            socket_.writeDatagram(bytes, target.address, target.port);
        }
    }

    void readAnswers() {
        while (socket_.hasPendingDatagrams()) {
            const auto datagram = takeDatagram(socket_);
            if (!datagram) {
                continue;
            }
            const auto answer = InputSharingDatagram::decode(datagram->data(), LanInputRadio::kServiceId);
            if (!answer || answer->kind != InputSharingDatagram::Kind::answer) {
                continue;
            }
            QHostAddress from = datagram->senderAddress();
            bool isV4 = false;
            const quint32 v4 = from.toIPv4Address(&isV4);
            if (isV4) {
                from = QHostAddress(v4);
            }
            postToRadio(
                radio_, generation_,
                [from, instance = answer->instance, port = answer->port, name = answer->name](LanInputRadio& radio) {
                    radio.answered(from, instance, port, name);
                },
                &LanInputRadio::generation_);
        }
    }

    QPointer<LanInputRadio> radio_;
    std::uint64_t generation_;
    std::vector<LanInputRadio::Endpoint> targets_;
    QUdpSocket socket_{this};
    // A child for the same reason as the socket: a QTimer may be started and stopped only on the
    // thread it belongs to.
    QTimer timer_{this};
};

QString LanInputRadio::failedToStartText() {
    return Localizer::tr("Could not start Bluetooth sharing on this Mac.");
}
QString LanInputRadio::peerGoneText() {
    return Localizer::tr("The selected Mac is no longer available.");
}
QString LanInputRadio::connectFailedText() {
    return Localizer::tr("Could not connect over Bluetooth. Choose Receive Control on the other Mac and try again.");
}
QString LanInputRadio::timedOutText() {
    return Localizer::tr("Bluetooth pairing timed out. Check both Macs and try again.");
}
QString LanInputRadio::nearbyName() {
    return Localizer::tr("Nearby Mac");
}

LanInputRadio::LanInputRadio(Options options, QObject* parent) : QObject(parent), options_(std::move(options)) {
    connectTimeout_.setSingleShot(true);
    QObject::connect(&connectTimeout_, &QTimer::timeout, this, [this] { report(timedOutText()); });
    // Checks twice per lifetime, but at least every 1000 ms and at most every 50 ms. A lifetime of
    // 5000 gives 1000, 800 gives 400 and 60 gives 50. A silent peer can thus outlive its lifetime
    // by up to one interval.
    silenceCheck_.setInterval(std::min(kQueryIntervalMs, std::max(options_.peerLifetimeMs / 2, 50)));
    QObject::connect(&silenceCheck_, &QTimer::timeout, this, [this] { dropSilentPeers(); });
}

LanInputRadio::~LanInputRadio() {
    stop();
}

void LanInputRadio::startHosting() {
    // Only grants permission; the sockets are opened by accept().
    hosting_ = true;
}

void LanInputRadio::startBrowsing() {
    if (browsing_) {
        return;
    }
    browsing_ = true;
    silenceCheck_.start();
    // Made without a parent, because moveToThread() refuses an object that has one. The targets
    // are worked out once, here, so an interface that comes up later is not queried until browsing
    // starts again.
    auto* worker = new LanRadioBrowseWorker(QPointer<LanInputRadio>(this), generation_, queryTargets());
    worker->moveToThread(NetworkThread::instance().thread());
    browseWorker_ = worker;
    NetworkThread::instance().run([worker] { worker->start(); });
}

std::vector<LanInputRadio::Endpoint> LanInputRadio::queryTargets() const {
    if (!options_.queryTargets.empty()) {
        return options_.queryTargets;
    }
    std::vector<Endpoint> targets;
    for (const QNetworkInterface& interface : QNetworkInterface::allInterfaces()) {
        if (!interface.flags().testFlag(QNetworkInterface::IsUp) ||
            !interface.flags().testFlag(QNetworkInterface::CanBroadcast)) {
            continue;
        }
        for (const QNetworkAddressEntry& entry : interface.addressEntries()) {
            if (!entry.broadcast().isNull()) {
                targets.push_back({entry.broadcast(), options_.discoveryPort});
            }
        }
    }
    return targets;
}

void LanInputRadio::accept() {
    if (!hosting_ || accepting_) {
        return;
    }
    accepting_ = true;
    // stopAccepting() does not raise the generation, so this step keeps late results of an earlier
    // host worker away from the new one: if that worker was made with 3, the radio is now at 4 and
    // its posts no longer match.
    ++generation_;
    auto* worker = new LanRadioHostWorker(QPointer<LanInputRadio>(this), generation_, options_);
    worker->moveToThread(NetworkThread::instance().thread());
    hostWorker_ = worker;
    NetworkThread::instance().run([worker] { worker->start(); });
}

void LanInputRadio::hostStarted(std::uint16_t channelPort, std::uint16_t discoveryPort) {
    // A worker's report can still arrive after stopAccepting(), with a matching generation; the
    // flag turns it away.
    if (!accepting_) {
        return;
    }
    channelPort_ = channelPort;
    boundDiscoveryPort_ = discoveryPort;
    if (onAdvertising) {
        onAdvertising();
    }
}

void LanInputRadio::hostFailed() {
    // accepting_ stays set after a failure, so another accept() does nothing until stopAccepting()
    // or stop() has run.
    if (accepting_) {
        report(failedToStartText());
    }
}

void LanInputRadio::channelArrived(std::unique_ptr<SocketInputSharingStream> stream) {
    if (!accepting_ || !stream) {
        return;  // dropping the stream closes it
    }
    if (onChannel) {
        onChannel(std::move(stream));
    }
}

void LanInputRadio::answered(const QHostAddress& from, const QUuid& instance, std::uint16_t port,
                             const QString& name) {
    // The last test keeps this computer out of its own list, as a broadcast also reaches the
    // machine that sent it.
    if (!browsing_ || selected_ || instance == options_.instance) {
        return;
    }
    Found found{Peer{instance, name.isEmpty() ? nearbyName() : name}, Endpoint{from, port}, {}};
    found.answered.start();
    const auto known = discovered_.find(instance);
    // Compared before the entry is overwritten below. The entry is replaced on every accepted
    // answer, which renews its timer and endpoint, but onPeers hears only of a new or changed
    // Peer. A receiver that moves from port 51000 to 51010 is updated silently, and connect() uses
    // 51010.
    const bool changed = known == discovered_.end() || !(known->second.peer == found.peer);
    discovered_[instance] = std::move(found);
    if (changed && onPeers) {
        onPeers(peers());
    }
}

void LanInputRadio::dropSilentPeers() {
    if (!browsing_ || selected_) {
        return;  // while connecting, the chosen computer is asked nothing
    }
    const auto silent = std::erase_if(discovered_, [this](const auto& entry) {
        // With a lifetime of 5000, a peer last heard 4800 ms ago stays and one last heard 5800 ms
        // ago goes.
        return entry.second.answered.hasExpired(options_.peerLifetimeMs);
    });
    if (silent > 0 && onPeers) {
        onPeers(peers());
    }
}

std::vector<InputSharingRadio::Peer> LanInputRadio::peers() const {
    std::vector<Peer> list;
    for (const auto& [id, found] : discovered_) {
        list.push_back(found.peer);
    }
    // The map is ordered by id, which means nothing to a reader of the list.
    sortPeers(list);
    return list;
}

void LanInputRadio::connect(const QUuid& peer) {
    const auto found = discovered_.find(peer);
    // Returns before selected_ is set, so after a miss the list goes on updating.
    if (!browsing_ || found == discovered_.end()) {
        report(peerGoneText());
        return;
    }
    // Freezes the list until stop(): answers are ignored and silent peers are kept, so the chosen
    // entry cannot expire during the attempt.
    selected_ = true;
    if (browseWorker_ != nullptr) {
        LanRadioBrowseWorker* worker = browseWorker_;
        NetworkThread::instance().run([worker] { worker->pause(); });
    }
    connectTimeout_.start(options_.connectTimeoutMs);
    connecting_ = SocketInputSharingStream::connectTo(found->second.endpoint.address, found->second.endpoint.port);
    SocketInputSharingStream* stream = connecting_.get();
    QObject::connect(stream, &SocketInputSharingStream::connected, this, [this] {
        connectTimeout_.stop();
        // Ownership leaves connecting_ before the callback runs, so a stop() made from inside
        // onChannel does not destroy the channel just handed over.
        auto channel = std::move(connecting_);
        // Also removes the ended handler below; without this, a channel that closes normally later
        // would be reported as a failed connection.
        QObject::disconnect(channel.get(), nullptr, this, nullptr);
        if (onChannel) {
            onChannel(std::move(channel));
        }
    });
    QObject::connect(stream, &SocketInputSharingStream::ended, this, [this] {
        connectTimeout_.stop();
        connecting_.reset();
        report(connectFailedText());
    });
}

void LanInputRadio::stopAccepting() {
    // hosting_ and the stored ports are kept, so accept() can open a new listener without another
    // startHosting().
    accepting_ = false;
    stopHostWorker();
}

void LanInputRadio::stop() {
    connectTimeout_.stop();
    silenceCheck_.stop();
    accepting_ = false;
    hosting_ = false;
    browsing_ = false;
    selected_ = false;
    // Results the workers have already posted now fail the test in postToRadio, so none of them
    // can refill the state cleared here. onPeers is not called for the emptied list.
    ++generation_;
    stopHostWorker();
    stopBrowseWorker();
    connecting_.reset();
    discovered_.clear();
    channelPort_ = 0;
    boundDiscoveryPort_ = 0;
}

void LanInputRadio::stopHostWorker() {
    if (hostWorker_ != nullptr) {
        LanRadioHostWorker* worker = hostWorker_;
        // Cleared first, so a second call does nothing. The deletion runs on the network thread
        // because the worker's sockets belong to it.
        hostWorker_ = nullptr;
        NetworkThread::instance().run([worker] { delete worker; });
    }
}

void LanInputRadio::stopBrowseWorker() {
    if (browseWorker_ != nullptr) {
        LanRadioBrowseWorker* worker = browseWorker_;
        browseWorker_ = nullptr;
        // The query timer and socket must also be destroyed on the thread that runs them.
        NetworkThread::instance().run([worker] { delete worker; });
    }
}

void LanInputRadio::report(const QString& text) {
    if (onFailure) {
        onFailure(text);
    }
}

}  // namespace brimvale
