#pragma once

// Helpers for the OpenSSL-backed sources of platform/crypto only; public headers never include
// this file, so OpenSSL stays out of every other layer.

#include <QByteArrayView>

#include <openssl/evp.h>

#include <memory>

namespace brimvale::openssl {

using Pkey = std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)>;
using PkeyContext = std::unique_ptr<EVP_PKEY_CTX, decltype(&EVP_PKEY_CTX_free)>;
using DigestContext = std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)>;
using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;

// OpenSSL wants unsigned bytes and, in places, a non-null pointer even for zero bytes; an empty
// view may carry a null pointer.
inline const unsigned char* bytesOf(QByteArrayView bytes) {
    static const unsigned char kNothing = 0;
    return bytes.isEmpty() ? &kNothing : reinterpret_cast<const unsigned char*>(bytes.data());
}

inline unsigned char* bytesOf(QByteArray& bytes) {
    return reinterpret_cast<unsigned char*>(bytes.data());
}

}  // namespace brimvale::openssl
