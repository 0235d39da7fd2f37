#pragma once

#include "link/internet/signaling_socket.h"

#include "core/json.h"

#include <QStringList>

#include <memory>
#include <vector>

namespace brimvale {

class FakeSignalingSocket;

// What one fake socket saw; it outlives the socket, so a test can read a dropped socket's
// record. deliver() and fail() play the service while the socket is still held.
struct FakeSocketRecord {
    void deliver(const nlohmann::json& message);
    void fail(const QString& reason = QStringLiteral("closed"));
    // Sent messages of one type, parsed.
    std::vector<nlohmann::json> sentOfType(const char* type) const {
        std::vector<nlohmann::json> found;
        for (const QString& text : sent) {
            nlohmann::json message = json::parse(text.toUtf8());
            if (message.value("type", "") == type) {
                found.push_back(std::move(message));
            }
        }
        return found;
    }

    QUrl url;
    QStringList sent;
    bool closed = false;
    bool failSends = false;
    FakeSignalingSocket* socket = nullptr;
};

class FakeSignalingSocket final : public SignalingSocket {
public:
    explicit FakeSignalingSocket(std::shared_ptr<FakeSocketRecord> record) : record_(std::move(record)) {
        record_->socket = this;
    }
    ~FakeSignalingSocket() override { record_->socket = nullptr; }

    void open(const QUrl& address) override { record_->url = address; }
    void send(const QString& text,
              std::function<void(const std::optional<QString>& error)> completion) override {
        record_->sent.append(text);
        if (completion) {
            completion(record_->failSends ? std::optional<QString>(QStringLiteral("send failed"))
                                          : std::nullopt);
        }
    }
    void close() override { record_->closed = true; }

private:
    std::shared_ptr<FakeSocketRecord> record_;
};

inline void FakeSocketRecord::deliver(const nlohmann::json& message) {
    if (socket != nullptr && socket->onText) {
        socket->onText(QString::fromUtf8(json::dump(message)));
    }
}

inline void FakeSocketRecord::fail(const QString& reason) {
    if (socket != nullptr && socket->onFailure) {
        socket->onFailure(reason);
    }
}

// Makes fake sockets and keeps the record of every one it made, in order.
struct FakeSignalingSockets {
    SignalingSocketFactory factory() {
        return [this]() -> std::unique_ptr<SignalingSocket> {
            made.push_back(std::make_shared<FakeSocketRecord>());
            return std::make_unique<FakeSignalingSocket>(made.back());
        };
    }
    FakeSocketRecord& last() const { return *made.back(); }
    std::vector<std::shared_ptr<FakeSocketRecord>> made;
};

}  // namespace brimvale
