#pragma once

#include <QString>
#include <QUrl>

#include <functional>
#include <memory>
#include <optional>

namespace brimvale {

// One signalling WebSocket, seen from the main thread: its callbacks run there. After
// onFailure nothing more is delivered.
class SignalingSocket {
public:
    // Larger messages end the socket.
    static constexpr qint64 kMaximumMessageSize = 98'304;

    virtual ~SignalingSocket() = default;

    // One text message, in arrival order.
    std::function<void(const QString& text)> onText;
    // The socket failed or closed, or sent what we do not accept (a binary or oversized
    // message); the text says which, for the log.
    std::function<void(const QString& reason)> onFailure;

    virtual void open(const QUrl& url) = 0;
    // `completion` runs once on the main thread: no error when the frame was written.
    virtual void send(const QString& text,
                      std::function<void(const std::optional<QString>& error)> completion) = 0;
    // Closes with 1001 (going away); no callback follows.
    virtual void close() = 0;
};

using SignalingSocketFactory = std::function<std::unique_ptr<SignalingSocket>()>;

}  // namespace brimvale
