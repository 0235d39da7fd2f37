/*
 * Builds a redaction key from fresh random bytes or from bytes handed in, both through the one
 * constructor that checks the length.
 */
#include "foundation/diagnostics/redaction_key.h"

#include "platform/crypto/secure_random.h"

#include <stdexcept>

namespace brimvale {

RedactionKey RedactionKey::generate() {
    const SecretBytes random(SecureRandom::bytes(kSize));
    return RedactionKey(random.view());
}

RedactionKey::RedactionKey(QByteArrayView bytes) : bytes_(bytes) {
    if (bytes.size() != kSize) {
        throw std::invalid_argument("A redaction key must be 32 bytes long.");
    }
}

}  // namespace brimvale
