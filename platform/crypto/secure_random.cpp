/*
 * Supplies random bytes and evenly distributed integers from OpenSSL's generator, both through one
 * helper that throws when the generator fails.
 */
#include "platform/crypto/secure_random.h"

#include "platform/crypto/crypto_error.h"

#include <openssl/rand.h>

#include <algorithm>
#include <limits>

namespace brimvale {

namespace {

// RAND_bytes() takes an int count, so larger requests are filled in pieces of at most INT_MAX
// bytes. A count of zero draws nothing.
void fill(char* data, qsizetype count) {
    while (count > 0) {
        const int chunk = static_cast<int>(std::min<qsizetype>(count, std::numeric_limits<int>::max()));
        if (RAND_bytes(reinterpret_cast<unsigned char*>(data), chunk) != 1) {
            throw CryptoError::libraryFailure(QStringLiteral("produce secure random bytes"));
        }
        data += chunk;
        count -= chunk;
    }
}

}  // namespace

QByteArray SecureRandom::bytes(qsizetype count) {
    if (count < 0) {
        throw CryptoError(
            QStringLiteral("Cannot produce a negative number (%1) of random bytes.").arg(count));
    }
    QByteArray result(count, Qt::Uninitialized);
    fill(result.data(), count);
    return result;
}

// Returns a value from 0 to bound - 1; a bound of 1 always gives 0.
std::uint64_t SecureRandom::uniform(std::uint64_t bound) {
    if (bound == 0) {
        throw CryptoError(
            QStringLiteral("A random number below 0 was requested; the bound must be at least 1."));
    }
    // 2^64 mod bound: the draws below it would make the remainders under it more likely.
    const std::uint64_t rejectBelow = (std::uint64_t{0} - bound) % bound;
    // For a bound of 10, 2^64 mod 10 is 6: draws 0 to 5 are thrown away, and the rest divide
    // evenly among the ten remainders. A power of two rejects nothing. Less than half the range is
    // ever rejected, so fewer than two draws are needed on average.
    for (;;) {
        std::uint64_t draw = 0;
        fill(reinterpret_cast<char*>(&draw), sizeof draw);
        if (draw >= rejectBelow) {
            return draw % bound;
        }
    }
}

}  // namespace brimvale
