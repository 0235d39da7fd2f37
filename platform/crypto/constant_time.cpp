#include "platform/crypto/constant_time.h"

#include <openssl/crypto.h>

namespace brimvale {

bool equalInConstantTime(QByteArrayView left, QByteArrayView right) {
    if (left.size() != right.size()) {
        return false;
    }
    return left.isEmpty() || CRYPTO_memcmp(left.data(), right.data(), static_cast<std::size_t>(left.size())) == 0;
}

}  // namespace brimvale
