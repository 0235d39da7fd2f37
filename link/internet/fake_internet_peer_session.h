#pragma once

#include "link/internet/internet_peer_session.h"

#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace brimvale {

// A byte pipe that carries nothing; it remembers being closed.
class FakeBytePipe final : public TolmByteTransport {
public:
    void start() override { started = true; }
    void send(const QByteArray&, std::optional<std::uint64_t>, std::function<void()> completion) override {
        if (completion) {
            completion();
        }
    }
    void close() override { closed = true; }

    std::atomic<bool> started{false};
    std::atomic<bool> closed{false};
};

// A peer session that does no networking: it records what the service asks of it, and a test
// plays the peer connection's part through its callbacks.
class FakeInternetPeerSession final : public InternetPeerSession {
public:
    explicit FakeInternetPeerSession(Configuration configuration) : configuration(std::move(configuration)) {}

    std::shared_ptr<TolmByteTransport> mainPipe() override { return pipe; }
    void start() override { started = true; }
    void handleRemoteSignal(const QString& kind, const nlohmann::json& payload) override {
        remoteSignals.emplace_back(kind, payload);
    }
    void updateIceServers(const nlohmann::json& servers) override { iceUpdates.push_back(servers); }
    void close(const std::optional<QString>& reason) override {
        if (isClosed) {
            return;
        }
        isClosed = true;
        closeReason = reason;
        if (onClosed) {
            onClosed();
        }
    }
    bool closed() const override { return isClosed; }
    bool established() const override { return isEstablished; }
    std::shared_ptr<TolmByteTransport> openAudioPipe() override {
        if (refuseAudio) {
            return nullptr;
        }
        auto audio = std::make_shared<FakeBytePipe>();
        audioPipes.push_back(audio);
        return audio;
    }

    const Configuration configuration;
    std::shared_ptr<FakeBytePipe> pipe = std::make_shared<FakeBytePipe>();
    bool started = false;
    bool isClosed = false;
    bool isEstablished = false;
    bool refuseAudio = false;
    std::optional<QString> closeReason;
    std::vector<std::pair<QString, nlohmann::json>> remoteSignals;
    std::vector<nlohmann::json> iceUpdates;
    std::vector<std::shared_ptr<FakeBytePipe>> audioPipes;
};

// Makes fake sessions and keeps every one it made, in order.
struct FakePeerSessions {
    InternetPeerSessionFactory factory() {
        return [this](const InternetPeerSession::Configuration& configuration) {
            auto session = std::make_shared<FakeInternetPeerSession>(configuration);
            made.push_back(session);
            return session;
        };
    }
    std::vector<std::shared_ptr<FakeInternetPeerSession>> made;
};

}  // namespace brimvale
