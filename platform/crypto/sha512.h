#pragma once

#include <QByteArray>
#include <QByteArrayView>

namespace brimvale {

// SHA-512 digests in one call, from libsodium. Any thread may call it.
class Sha512 {
public:
    static constexpr qsizetype kDigestSize = 64;

    static QByteArray hash(QByteArrayView data);
};

}  // namespace brimvale
