#include "sharing/input/protocol/fake_input_sharing_stream.h"

#include <QTimer>

#include <algorithm>

namespace brimvale {

std::pair<std::unique_ptr<FakeInputSharingStream>, std::unique_ptr<FakeInputSharingStream>>
FakeInputSharingStream::pair() {
    auto one = std::make_unique<FakeInputSharingStream>();
    auto other = std::make_unique<FakeInputSharingStream>();
    one->peer_ = other.get();
    other->peer_ = one.get();
    return {std::move(one), std::move(other)};
}

void FakeInputSharingStream::close() {
    if (closed) {
        return;
    }
    closed = true;
    if (peer_) {
        QTimer::singleShot(0, peer_.data(), [peer = peer_] {
            if (peer) {
                peer->end();
            }
        });
    }
}

QByteArray FakeInputSharingStream::read(qsizetype maximum) {
    if (inbound_.isEmpty()) {
        endPending_ = false;
        return {};
    }
    const QByteArray chunk = inbound_.left(maximum);
    inbound_.remove(0, chunk.size());
    return chunk;
}

qsizetype FakeInputSharingStream::write(QByteArrayView bytes) {
    if (failWrites) {
        return -1;
    }
    const qsizetype taken = std::min(room, bytes.size());
    if (taken == 0) {
        return 0;
    }
    room -= taken;
    const QByteArray chunk = bytes.first(taken).toByteArray();
    written += chunk;
    if (peer_) {
        QTimer::singleShot(0, peer_.data(), [peer = peer_, chunk] {
            if (peer && !peer->closed) {
                peer->feed(chunk);
            }
        });
    }
    return taken;
}

void FakeInputSharingStream::feed(const QByteArray& bytes) {
    inbound_ += bytes;
    Q_EMIT bytesAvailable();
}

void FakeInputSharingStream::end() {
    endPending_ = true;
    Q_EMIT ended();
}

void FakeInputSharingStream::grantRoom(qsizetype bytes) {
    room += bytes;
    Q_EMIT spaceAvailable();
}

}  // namespace brimvale
