/*
 * Carries input sharing over Bluetooth LE through the kernel's L2CAP sockets, without blocking and
 * with QSocketNotifier as the source of events. Listening hands accepted peers to onIncoming, and
 * an outgoing attempt hands its result to onConnected; both give out a stream that owns its
 * descriptor from then on. A stream reads nothing until open() creates its notifiers, so a new
 * owner can connect to its signals first.
 */
#include "sharing/input/protocol/bluetooth_l2cap_channels.h"

#include <QSocketNotifier>

#include <bluetooth/bluetooth.h>
#include <bluetooth/l2cap.h>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace brimvale {

namespace {

// One L2CAP channel as a byte stream. Each write is one packet; the channel keeps message
// boundaries, which the connection does not need but does no harm.
class L2capStream : public InputSharingStream {
public:
    explicit L2capStream(int fd) : fd_(fd) {}
    ~L2capStream() override { close(); }

    void open() override {
        // A second call returns here, so the notifiers are made once; after close() the descriptor
        // is -1 and the stream cannot be reopened.
        if (fd_ < 0 || readNotifier_) {
            return;
        }
        readNotifier_ = std::make_unique<QSocketNotifier>(fd_, QSocketNotifier::Read);
        QObject::connect(readNotifier_.get(), &QSocketNotifier::activated, [this] { readable(); });
        writeNotifier_ = std::make_unique<QSocketNotifier>(fd_, QSocketNotifier::Write);
        // A socket with room counts as writable, so this notifier would fire without pause if left
        // on. write() enables it when the send buffer is full and the handler disables it again:
        // one spaceAvailable() for each stall.
        writeNotifier_->setEnabled(false);
        QObject::connect(writeNotifier_.get(), &QSocketNotifier::activated, [this] {
            writeNotifier_->setEnabled(false);
            Q_EMIT spaceAvailable();
        });
    }
    void close() override {
        // The notifiers go before the descriptor; otherwise they would watch a number the system
        // may already have given to another file.
        readNotifier_.reset();
        writeNotifier_.reset();
        if (fd_ >= 0) {
            ::close(fd_);
            fd_ = -1;
        }
    }
    bool hasBytesAvailable() const override { return !inbound_.isEmpty(); }
    QByteArray read(qsizetype maximum) override {
        // With 10 bytes buffered, read(4) returns 4 and leaves 6; an empty buffer gives an empty
        // array.
        const QByteArray chunk = inbound_.left(maximum);
        inbound_.remove(0, chunk.size());
        return chunk;
    }
    // Stays true after a write that returned 0. A full socket shows only in that 0 and in the
    // later spaceAvailable().
    bool hasSpaceAvailable() const override { return fd_ >= 0; }
    qsizetype write(QByteArrayView bytes) override {
        if (fd_ < 0) {
            return -1;
        }
        const ssize_t sent = ::send(fd_, bytes.data(), static_cast<std::size_t>(bytes.size()), MSG_DONTWAIT);
        if (sent < 0) {
            if (errno == EAGAIN || errno == EWOULDBLOCK) {
                // Nothing was taken, so the caller has to offer the same bytes again. This needs
                // the notifier made by open(), which must have run before the first write.
                writeNotifier_->setEnabled(true);
                return 0;
            }
            return -1;
        }
        return sent;
    }

private:
    void readable() {
        char buffer[4096];
        const ssize_t got = ::recv(fd_, buffer, sizeof buffer, MSG_DONTWAIT);
        if (got > 0) {
            inbound_.append(buffer, static_cast<qsizetype>(got));
            Q_EMIT bytesAvailable();
            return;
        }
        if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            return;
        }
        // Zero bytes means the peer closed. A closed socket stays readable, so without this the
        // notifier would emit ended() again and again. Bytes already in inbound_ can still be
        // read.
        readNotifier_->setEnabled(false);
        Q_EMIT ended();
    }

    int fd_;
    QByteArray inbound_;
    std::unique_ptr<QSocketNotifier> readNotifier_;
    std::unique_ptr<QSocketNotifier> writeNotifier_;
};

int leSocket() {
    return ::socket(AF_BLUETOOTH, SOCK_SEQPACKET | SOCK_NONBLOCK | SOCK_CLOEXEC, BTPROTO_L2CAP);
}

bool requireEncryption(int fd) {
    // Must be set before ::listen or ::connect, so that the level applies when the link is set up.
    bt_security security{};
    security.level = BT_SECURITY_MEDIUM;
    return ::setsockopt(fd, SOL_BLUETOOTH, BT_SECURITY, &security, sizeof security) == 0;
}

class KernelL2capChannels : public BluetoothL2capChannels {
public:
    ~KernelL2capChannels() override { stopListening(); }

    std::optional<std::uint16_t> listen() override {
        stopListening();
        const int fd = leSocket();
        if (fd < 0) {
            return std::nullopt;
        }
        sockaddr_l2 address{};
        address.l2_family = AF_BLUETOOTH;
        // The LE address type selects an LE channel instead of a classic one; the zeroed address
        // itself means any local adapter.
        address.l2_bdaddr_type = BDADDR_LE_PUBLIC;
        // PSM 0: the kernel assigns one from the dynamic range.
        socklen_t length = sizeof address;
        // The order matters: bind fixes the PSM, the security level is set before a peer can come
        // in, and getsockname then reads back the assigned PSM.
        if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || !requireEncryption(fd) ||
            ::listen(fd, 1) != 0 || ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
            ::close(fd);
            return std::nullopt;
        }
        listener_ = fd;
        psm_ = btohs(address.l2_psm);
        notifier_ = std::make_unique<QSocketNotifier>(fd, QSocketNotifier::Read);
        QObject::connect(notifier_.get(), &QSocketNotifier::activated, [this] {
            // The flags are given again because an accepted socket does not inherit them from the
            // listener on Linux.
            const int channel = ::accept4(listener_, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
            if (channel >= 0 && onIncoming) {
                onIncoming(std::make_unique<L2capStream>(channel), psm_);
            } else if (channel >= 0) {
                ::close(channel);
            }
        });
        return psm_;
    }

    void stopListening() override {
        notifier_.reset();
        if (listener_ >= 0) {
            ::close(listener_);
            listener_ = -1;
        }
    }

    void connect(const QString& text, bool randomAddress, std::uint16_t psm) override {
        const int fd = leSocket();
        sockaddr_l2 address{};
        address.l2_family = AF_BLUETOOTH;
        address.l2_psm = htobs(psm);
        address.l2_bdaddr_type = randomAddress ? BDADDR_LE_RANDOM : BDADDR_LE_PUBLIC;
        const QByteArray ascii = text.toLatin1();
        // The descriptor is tested first, so neither call after str2ba sees -1. Failures up to
        // ::connect reach onConnected before connect() returns, later ones from the event loop.
        if (fd < 0 || str2ba(ascii.constData(), &address.l2_bdaddr) != 0 || !requireEncryption(fd)) {
            if (fd >= 0) {
                ::close(fd);
            }
            finish(nullptr);
            return;
        }
        if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 && errno != EINPROGRESS) {
            ::close(fd);
            finish(nullptr);
            return;
        }
        pending_ = fd;
        // A pending connect ends by making the socket writable, for success and failure alike;
        // SO_ERROR tells them apart, with 0 for success.
        pendingNotifier_ = std::make_unique<QSocketNotifier>(fd, QSocketNotifier::Write);
        QObject::connect(pendingNotifier_.get(), &QSocketNotifier::activated, [this] {
            int error = 0;
            socklen_t length = sizeof error;
            ::getsockopt(pending_, SOL_SOCKET, SO_ERROR, &error, &length);
            // This code runs inside the notifier's own signal, so deleting it here would destroy
            // the sender during its emission. deleteLater() waits for the event loop.
            pendingNotifier_.release()->deleteLater();
            const int opened = pending_;
            pending_ = -1;
            if (error != 0) {
                ::close(opened);
                finish(nullptr);
            } else {
                finish(std::make_unique<L2capStream>(opened));
            }
        });
    }

private:
    void finish(std::unique_ptr<InputSharingStream> stream) {
        if (onConnected) {
            onConnected(std::move(stream));
        }
    }

    int listener_ = -1;
    std::uint16_t psm_ = 0;
    std::unique_ptr<QSocketNotifier> notifier_;
    int pending_ = -1;
    std::unique_ptr<QSocketNotifier> pendingNotifier_;
};

}  // namespace

std::unique_ptr<BluetoothL2capChannels> makeKernelL2capChannels() {
    return std::make_unique<KernelL2capChannels>();
}

}  // namespace brimvale
