#pragma once

#include <QByteArray>
#include <QByteArrayView>

#include <optional>

namespace brimvale {

// CPace over Ristretto255 with SHA-512, in its initiator-responder form: the generator from the
// password, each side's secret scalar and public share, the shared element and the intermediate
// session key. Failures throw CryptoError. A plain value; any thread.
struct InputSharingCPace {
    static inline const QByteArray kDomainSeparation = QByteArrayLiteral("CPaceRistretto255");
    // SHA-512's input block size: the padding fills the first block after the password.
    static constexpr qsizetype kHashBlockSize = 128;

    QByteArray scalar;
    QByteArray sessionID;
    QByteArray share;

    // A supplied scalar must be 32 bytes; without one a random scalar is drawn.
    static InputSharingCPace start(QByteArrayView password, QByteArrayView channelID, QByteArrayView sessionID,
                                   const std::optional<QByteArray>& scalar = std::nullopt);
    // scalar × element; throws for an element that is no valid point or a product that is the
    // identity.
    static QByteArray sharedElement(QByteArrayView scalar, QByteArrayView element);

    static QByteArray generatorString(QByteArrayView password, QByteArrayView channelID, QByteArrayView sessionID);
    static QByteArray generator(QByteArrayView password, QByteArrayView channelID, QByteArrayView sessionID);
    // SHA-512 of lv_cat(DSI "_ISK", sid, K, Ya, ADa, Yb, ADb).
    static QByteArray intermediateSessionKey(QByteArrayView sessionID, QByteArrayView sharedElement,
                                             QByteArrayView initiatorShare, QByteArrayView initiatorData,
                                             QByteArrayView responderShare, QByteArrayView responderData);
};

// Each item prefixed with its length as unsigned LEB128.
QByteArray lengthValueConcatenation(std::initializer_list<QByteArrayView> items);

}  // namespace brimvale
