#pragma once

#include "sharing/input/protocol/input_sharing_stream.h"

#include <QHostAddress>

#include <cstdint>

class QTcpSocket;

namespace brimvale {

class SocketStreamWorker;

// A TCP connection as an input-sharing channel. The socket lives on the network thread; this
// object lives on the main thread with its connection and relays to it. Writes are taken up to
// a small window of bytes the socket has not yet handed to the system, so a peer that stops
// reading shows here as no room, as it would on a radio channel. Destroying or closing it closes
// the socket.
class SocketInputSharingStream : public InputSharingStream {
    Q_OBJECT

public:
    static constexpr qsizetype kWriteWindow = 4096;

    // Connects to `address`:`port`; connected() or ended() follows.
    static std::unique_ptr<SocketInputSharingStream> connectTo(const QHostAddress& address, std::uint16_t port);
    // Takes over a socket accepted on the network thread; call there, the result belongs to main.
    static std::unique_ptr<SocketInputSharingStream> adopt(QTcpSocket* socket);

    ~SocketInputSharingStream() override;

    void open() override;
    void close() override;
    bool hasBytesAvailable() const override { return !inbound_.isEmpty() || endPending_; }
    QByteArray read(qsizetype maximum) override;
    bool hasSpaceAvailable() const override { return !closed_ && !ended_ && inFlight_ < kWriteWindow; }
    qsizetype write(QByteArrayView bytes) override;
    void closeAfterWriting(QByteArrayView bytes) override;

    bool isConnected() const { return connected_; }

Q_SIGNALS:
    void connected();

private:
    friend class SocketStreamWorker;
    SocketInputSharingStream();

    void deliver(const QByteArray& chunk);
    void written(qint64 count);
    void finish();
    void markConnected();
    // Marks the stream closed and hands over the network half, once.
    SocketStreamWorker* takeWorker();

    SocketStreamWorker* worker_ = nullptr;
    QByteArray inbound_;
    qsizetype inFlight_ = 0;
    bool connected_ = false;
    bool ended_ = false;
    bool endPending_ = false;
    bool closed_ = false;
};

}  // namespace brimvale
