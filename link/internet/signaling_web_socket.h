#pragma once

#include "link/internet/signaling_socket.h"

#include <QList>
#include <QSslCertificate>

#include <memory>

namespace brimvale {

// The signalling socket over a QWebSocket that lives on the network thread; its events are
// handed to the main thread, where this object lives. Servers are trusted by the system's
// authorities plus `extraAuthorities` (the local service's own authority in tests and local runs).
class SignalingWebSocket final : public SignalingSocket {
public:
    explicit SignalingWebSocket(QList<QSslCertificate> extraAuthorities = {});
    ~SignalingWebSocket() override;

    void open(const QUrl& url) override;
    void send(const QString& text,
              std::function<void(const std::optional<QString>& error)> completion) override;
    void close() override;

    // Sockets trusting the account service's authorities (ServiceHttpSession's).
    static SignalingSocketFactory factory();

    // What the socket's handlers on the network thread share with this object.
    struct Shared;

private:
    std::shared_ptr<Shared> shared_;
    const QList<QSslCertificate> extraAuthorities_;
};

}  // namespace brimvale
