#pragma once

#include "platform/crypto/sha256.h"

#include <QByteArray>

namespace brimvale {

// The video packet each `internet_peer` sends once its link is ready, and how a peer reports a
// packet it received ("<size> <SHA-256 in hex>"): one definition for the peer program and the
// test that checks what arrived.
inline QByteArray internetPeerVideo() {
    QByteArray payload(100'000, Qt::Uninitialized);
    for (qsizetype i = 0; i < payload.size(); ++i) {
        payload[i] = static_cast<char>(i % 251);
    }
    return payload;
}

inline QByteArray internetPeerVideoReport(const QByteArray& payload) {
    return QByteArray::number(payload.size()) + " " + Sha256::hash(payload).toHex();
}

}  // namespace brimvale
