#pragma once

// Helpers for the libsodium-backed sources of platform/crypto only; public headers never include
// this file, so libsodium stays out of every other layer.

#include <QByteArray>
#include <QByteArrayView>

namespace brimvale::sodium {

// Initialises libsodium once per process; safe from any thread. Throws CryptoError when the
// library cannot start (no random source).
void initialize();

inline const unsigned char* bytesOf(QByteArrayView bytes) {
    static const unsigned char kNothing = 0;
    return bytes.isEmpty() ? &kNothing : reinterpret_cast<const unsigned char*>(bytes.data());
}

inline unsigned char* bytesOf(QByteArray& bytes) {
    return reinterpret_cast<unsigned char*>(bytes.data());
}

}  // namespace brimvale::sodium
