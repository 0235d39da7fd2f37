/*
 * Builds the values of a CPace exchange: both sides hash the password, channel and session
 * identifiers into the same secret generator, and each multiplies it by a private scalar to get
 * its share. Multiplying the peer's share by the own scalar then gives both sides one element,
 * which is hashed with the session identifier and both shares into the session key. The scalar and
 * session identifier kept by the start step are needed again for those later steps.
 */
#include "sharing/input/protocol/input_sharing_cpace.h"

#include "platform/crypto/crypto_error.h"
#include "platform/crypto/ristretto255.h"
#include "platform/crypto/sha512.h"

#include <algorithm>

namespace brimvale {

namespace {

// Seven bits per byte, lowest first, with the top bit set while more follow: 200 becomes C8 01.
// The loop tests at the end so that length 0 still gives one zero byte.
QByteArray lengthPrefix(qsizetype length) {
    QByteArray prefix;
    auto remaining = static_cast<std::uint64_t>(length);
    do {
        auto byte = static_cast<unsigned char>(remaining & 0x7F);
        remaining >>= 7;
        if (remaining != 0) {
            byte |= 0x80;
        }
        prefix.append(static_cast<char>(byte));
    } while (remaining != 0);
    return prefix;
}

}  // namespace

QByteArray lengthValueConcatenation(std::initializer_list<QByteArrayView> items) {
    QByteArray joined;
    for (const QByteArrayView item : items) {
        joined += lengthPrefix(item.size());
        joined += item;
    }
    return joined;
}

QByteArray InputSharingCPace::generatorString(QByteArrayView password, QByteArrayView channelID,
                                              QByteArrayView sessionID) {
    const QByteArray domain = lengthValueConcatenation({kDomainSeparation});
    const QByteArray secret = lengthValueConcatenation({password});
    // The extra 1 is the padding's own length byte. A 5-byte password gives 128 - 18 - 6 - 1 = 103
    // zeros, so the channel starts in the second hash block. A long password gives no zeros, but
    // the empty item still adds its length byte.
    const qsizetype padding = std::max<qsizetype>(0, kHashBlockSize - domain.size() - secret.size() - 1);
    return domain + secret + lengthValueConcatenation({QByteArray(padding, '\0'), channelID, sessionID});
}

QByteArray InputSharingCPace::generator(QByteArrayView password, QByteArrayView channelID, QByteArrayView sessionID) {
    return Ristretto255::fromHash(Sha512::hash(generatorString(password, channelID, sessionID)));
}

InputSharingCPace InputSharingCPace::start(QByteArrayView password, QByteArrayView channelID,
                                           QByteArrayView sessionID, const std::optional<QByteArray>& scalar) {
    if (scalar && scalar->size() != Ristretto255::kScalarSize) {
        throw CryptoError(QStringLiteral("A CPace scalar must be 32 bytes."));
    }
    InputSharingCPace state;
    state.scalar = scalar ? *scalar : Ristretto255::randomScalar();
    state.sessionID = sessionID.toByteArray();
    state.share = sharedElement(state.scalar, generator(password, channelID, sessionID));
    return state;
}

QByteArray InputSharingCPace::sharedElement(QByteArrayView scalar, QByteArrayView element) {
    return Ristretto255::scalarMultiply(scalar, element);
}

QByteArray InputSharingCPace::intermediateSessionKey(QByteArrayView sessionID, QByteArrayView sharedElement,
                                                     QByteArrayView initiatorShare, QByteArrayView initiatorData,
                                                     QByteArrayView responderShare, QByteArrayView responderData) {
    // The suffix keeps this hash input distinct from the generator string, which begins with the
    // bare domain name.
    const QByteArray domain = kDomainSeparation + QByteArrayLiteral("_ISK");
    return Sha512::hash(lengthValueConcatenation(
        {domain, sessionID, sharedElement, initiatorShare, initiatorData, responderShare, responderData}));
}

}  // namespace brimvale
