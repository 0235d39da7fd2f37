#pragma once

#include "platform/crypto/secret_bytes.h"

#include <QByteArrayView>

namespace brimvale {

// The secret behind the redaction tags of one recording. The recorder makes a new one at each
// start and keeps it in memory only: a tag of an address cannot be reversed by trying every
// candidate address (all of IPv4 is only 2^32 tries) without it, and tags of two recordings
// cannot be matched. Copies share nothing; each wipes its bytes when it goes.
class RedactionKey {
public:
    static constexpr qsizetype kSize = 32;

    // 32 bytes from the system's secure random source.
    static RedactionKey generate();

    // Exactly kSize bytes, for tests and for callers handed a key; throws std::invalid_argument
    // for any other length.
    explicit RedactionKey(QByteArrayView bytes);

    QByteArrayView bytes() const { return bytes_.view(); }

private:
    SecretBytes bytes_;
};

}  // namespace brimvale
