#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QUuid>

#include <cstdint>
#include <optional>

namespace brimvale {

// The discovery datagrams of the local-network radio. A query names the input-sharing service;
// an answer adds the answering computer's instance identifier, the TCP port of its channel and
// its name. Layout, all integers big-endian:
//   "BVIS" | version 1 | kind (1 query, 2 answer) | service UUID (16)
//   answer only: instance UUID (16) | port (2) | name length (1) | name (UTF-8, at most 63 bytes)
// Anything else (another magic, version, kind or service, a short or long datagram, a bad name)
// decodes to nothing and gets no reply.
struct InputSharingDatagram {
    enum class Kind : std::uint8_t { query = 1, answer = 2 };

    static constexpr qsizetype kMaximumNameBytes = 63;
    static constexpr qsizetype kQuerySize = 4 + 1 + 1 + 16;
    static constexpr qsizetype kMaximumSize = kQuerySize + 16 + 2 + 1 + kMaximumNameBytes;

    Kind kind = Kind::query;
    QUuid service;
    QUuid instance;
    std::uint16_t port = 0;
    QString name;

    QByteArray encoded() const;
    static std::optional<InputSharingDatagram> decode(QByteArrayView bytes, const QUuid& expectedService);
    // The name cut to whole characters within kMaximumNameBytes.
    static QByteArray nameBytes(const QString& name);
};

}  // namespace brimvale
