#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QUrl>

#include <chrono>
#include <functional>
#include <memory>

namespace brimvale {

// The live task-events socket, seen from the main thread: callbacks run there, and nothing is
// delivered after close() or after onClosed.
class TasksEventSocket {
public:
    struct Request {
        QUrl url;
        QList<QPair<QByteArray, QByteArray>> headers;
        std::chrono::milliseconds timeout{60'000};
    };

    virtual ~TasksEventSocket() = default;

    // One message as bytes (a text message as its UTF-8).
    std::function<void(const QByteArray& message)> onMessage;
    // The connection failed, dropped or was closed by the service.
    std::function<void()> onClosed;

    // Only "wss" addresses are opened: the request carries a bearer token. Any other scheme
    // reports onClosed without connecting.
    virtual void open(const Request& request) = 0;
    // Closes with 1001 (going away) and no reason; no callback follows.
    virtual void close() = 0;
};

using TasksEventSocketFactory = std::function<std::unique_ptr<TasksEventSocket>()>;

// Sockets over QWebSocket on the network thread, trusting the account service's authorities.
TasksEventSocketFactory webTasksEventSockets();

}  // namespace brimvale
