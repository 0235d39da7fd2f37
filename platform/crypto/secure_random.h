#pragma once

#include <QByteArray>

#include <cstdint>

namespace brimvale {

// Randomness for keys, nonces and tokens, from OpenSSL's CSPRNG (seeded by the kernel). Safe to
// call from any thread.
class SecureRandom {
public:
    // Throws CryptoError for a negative count or when the generator cannot deliver.
    static QByteArray bytes(qsizetype count);

    // A number in [0, bound), every value equally likely: draws that would favour the low values
    // are thrown away rather than folded in with a modulo. Throws CryptoError when bound is 0.
    static std::uint64_t uniform(std::uint64_t bound);
};

}  // namespace brimvale
