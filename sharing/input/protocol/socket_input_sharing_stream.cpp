/*
 * Carries a TCP connection for a stream that lives on the main thread, while the socket, once set
 * up, is used on the network thread. Calls go down as tasks handed to NetworkThread; socket events
 * come back through runOnMain, guarded by a QPointer, so a stream already destroyed hears nothing.
 * Outbound bytes are counted in inFlight_ until bytesWritten gives the room back. Once closed_ is
 * set, late events are ignored and the worker has been handed over for its deletion.
 */
#include "sharing/input/protocol/socket_input_sharing_stream.h"

#include "platform/dispatch/main_thread.h"
#include "platform/dispatch/network_thread.h"

#include <QCoreApplication>
#include <QPointer>
#include <QTcpSocket>
#include <QTimer>

#include <algorithm>
#include <utility>

namespace brimvale {

// The network-thread half: owns the socket and posts what happens to the main-thread half.
class SocketStreamWorker : public QObject {
public:
    SocketStreamWorker(QTcpSocket* socket, QPointer<SocketInputSharingStream> owner)
        : socket_(socket), owner_(std::move(owner)) {
        // As a child, the socket moves along in moveToThread() and is deleted with the worker.
        socket_->setParent(this);
        socket_->setSocketOption(QAbstractSocket::LowDelayOption, 1);
        // An adopted socket is already connected and does not emit this again, which is why the
        // option is also set above.
        QObject::connect(socket_, &QTcpSocket::connected, this, [this] {
            socket_->setSocketOption(QAbstractSocket::LowDelayOption, 1);
            post([](SocketInputSharingStream& stream) { stream.markConnected(); });
        });
        QObject::connect(socket_, &QTcpSocket::readyRead, this, [this] {
            const QByteArray chunk = socket_->readAll();
            if (!chunk.isEmpty()) {
                post([chunk](SocketInputSharingStream& stream) { stream.deliver(chunk); });
            }
        });
        QObject::connect(socket_, &QTcpSocket::bytesWritten, this, [this](qint64 count) {
            post([count](SocketInputSharingStream& stream) { stream.written(count); });
        });
        QObject::connect(socket_, &QTcpSocket::disconnected, this, [this] { ended(); });
        QObject::connect(socket_, &QTcpSocket::errorOccurred, this, [this] { ended(); });
    }

    void write(const QByteArray& bytes) {
        if (socket_->state() == QAbstractSocket::ConnectedState) {
            socket_->write(bytes);
        }
    }

    // Bytes that arrived before the main half was listening.
    void start() {
        if (socket_->bytesAvailable() > 0) {
            Q_EMIT socket_->readyRead();
        }
        // A socket that has already gone down emits no further signal, so its end is reported from
        // here; endReported_ keeps that to one report.
        if (socket_->state() == QAbstractSocket::UnconnectedState) {
            ended();
        }
    }

    // Sends `bytes`, then closes the socket once they are written and goes; a peer that never
    // reads them does not keep it.
    void finishWith(const QByteArray& bytes) {
        QObject::disconnect(socket_, nullptr, this, nullptr);
        if (socket_->state() != QAbstractSocket::ConnectedState) {
            delete this;
            return;
        }
        // Connected before disconnectFromHost(), which may emit disconnected at once when nothing
        // is left to write.
        QObject::connect(socket_, &QTcpSocket::disconnected, this, &QObject::deleteLater);
        QTimer::singleShot(kLastWordLimitMs, this, [this] {
            socket_->abort();
            deleteLater();
        });
        socket_->write(bytes);
        socket_->disconnectFromHost();
    }

    QTcpSocket* socket() const { return socket_; }

private:
    static constexpr int kLastWordLimitMs = 5000;

    void ended() {
        if (endReported_) {
            return;
        }
        endReported_ = true;
        post([](SocketInputSharingStream& stream) { stream.finish(); });
    }

    template <typename Fn>
    void post(Fn fn) {
        // The owner is tested on the main thread, when the task runs, since the stream may be
        // destroyed while the task waits.
        runOnMain([owner = owner_, fn = std::move(fn)] {
            if (owner) {
                fn(*owner);
            }
        });
    }

    QTcpSocket* socket_;
    QPointer<SocketInputSharingStream> owner_;
    bool endReported_ = false;
};

SocketInputSharingStream::SocketInputSharingStream() = default;

std::unique_ptr<SocketInputSharingStream> SocketInputSharingStream::connectTo(const QHostAddress& address,
                                                                             std::uint16_t port) {
    std::unique_ptr<SocketInputSharingStream> stream(new SocketInputSharingStream());
    QPointer<SocketInputSharingStream> owner(stream.get());
    auto* worker = new SocketStreamWorker(new QTcpSocket(), owner);
    // The socket must have been given to the worker by now: moveToThread() takes children along.
    worker->moveToThread(NetworkThread::instance().thread());
    stream->worker_ = worker;
    NetworkThread::instance().run([worker, address, port] { worker->socket()->connectToHost(address, port); });
    return stream;
}

std::unique_ptr<SocketInputSharingStream> SocketInputSharingStream::adopt(QTcpSocket* socket) {
    std::unique_ptr<SocketInputSharingStream> stream(new SocketInputSharingStream());
    // Set by hand because no connected signal will come; connected() is therefore not emitted for
    // an adopted stream.
    stream->connected_ = true;
    auto* worker = new SocketStreamWorker(socket, QPointer<SocketInputSharingStream>(stream.get()));
    stream->worker_ = worker;
    // Made on the network thread: the main half moves to the main thread before anyone uses it.
    stream->moveToThread(QCoreApplication::instance()->thread());
    return stream;
}

SocketInputSharingStream::~SocketInputSharingStream() {
    close();
}

void SocketInputSharingStream::open() {
    if (worker_ != nullptr) {
        SocketStreamWorker* worker = worker_;
        NetworkThread::instance().run([worker] { worker->start(); });
    }
}

SocketStreamWorker* SocketInputSharingStream::takeWorker() {
    if (closed_) {
        return nullptr;
    }
    closed_ = true;
    return std::exchange(worker_, nullptr);
}

void SocketInputSharingStream::close() {
    if (SocketStreamWorker* worker = takeWorker()) {
        // abort() throws away unsent bytes, unlike closeAfterWriting(). The end it may report
        // finds closed_ set, so ended() is not emitted.
        NetworkThread::instance().run([worker] {
            worker->socket()->abort();
            delete worker;
        });
    }
}

void SocketInputSharingStream::closeAfterWriting(QByteArrayView bytes) {
    if (SocketStreamWorker* worker = takeWorker()) {
        NetworkThread::instance().run([worker, chunk = bytes.toByteArray()] { worker->finishWith(chunk); });
    }
}

QByteArray SocketInputSharingStream::read(qsizetype maximum) {
    // The end counts as readable: with no bytes left, hasBytesAvailable() stays true until one
    // empty read clears endPending_.
    if (inbound_.isEmpty()) {
        endPending_ = false;
        return {};
    }
    const QByteArray chunk = inbound_.left(maximum);
    inbound_.remove(0, chunk.size());
    return chunk;
}

qsizetype SocketInputSharingStream::write(QByteArrayView bytes) {
    if (closed_ || ended_) {
        return -1;
    }
    // Takes what fits and leaves the rest to the caller: with 4000 bytes in flight, a write of 200
    // takes 96 and returns 96, and the next returns 0 until written() makes room. A closed or
    // ended stream returns -1.
    const qsizetype taken = std::min(bytes.size(), kWriteWindow - inFlight_);
    if (taken <= 0) {
        return 0;
    }
    inFlight_ += taken;
    SocketStreamWorker* worker = worker_;
    const QByteArray chunk = bytes.first(taken).toByteArray();
    NetworkThread::instance().run([worker, chunk] { worker->write(chunk); });
    return taken;
}

void SocketInputSharingStream::deliver(const QByteArray& chunk) {
    if (closed_) {
        return;
    }
    inbound_ += chunk;
    Q_EMIT bytesAvailable();
}

void SocketInputSharingStream::written(qint64 count) {
    if (closed_) {
        return;
    }
    inFlight_ = std::max<qsizetype>(0, inFlight_ - static_cast<qsizetype>(count));
    Q_EMIT spaceAvailable();
}

void SocketInputSharingStream::finish() {
    if (closed_ || ended_) {
        return;
    }
    // Both flags are set before the signal, so a slot already sees the end. Bytes in inbound_ can
    // still be read.
    ended_ = true;
    endPending_ = true;
    Q_EMIT ended();
}

void SocketInputSharingStream::markConnected() {
    if (closed_ || connected_) {
        return;
    }
    connected_ = true;
    Q_EMIT connected();
}

}  // namespace brimvale
