/*
 * Takes the traffic keys out of a finished OpenSSL TLS 1.2 handshake, then builds and opens
 * AES-128-GCM records directly with EVP. takeTrafficKeys derives a key and salt for each
 * direction; the write pair is meant for a sealer and the read pair for an opener. Both keep a
 * cipher context with the key already set and a running record number that the tag covers. Records
 * must therefore be opened in the order they were sealed, with parse describing each one before
 * open decrypts it.
 */
#include "platform/net/tls_record_layer.h"

#include <openssl/core_names.h>
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/kdf.h>
#include <openssl/ssl.h>

#include <cstring>
#include <string_view>

namespace brimvale {
namespace {

// PSK-AES128-GCM-SHA256 as the TLS library numbers it.
constexpr unsigned long kSuiteId = 0x030000A8UL;
constexpr std::size_t kMasterSecretSize = 48;
constexpr std::size_t kRandomSize = 32;
// Both write keys, then both implicit nonces.
constexpr std::size_t kKeyBlockSize = 2 * 16 + 2 * 4;

using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;

// Sets the cipher and key but no nonce; seal and open later pass a null cipher and key, which
// keeps these and changes just the nonce. Any failure yields a null context, which both of them
// check for.
CipherContext makeContext(const TlsTrafficKey& key, bool encrypt) {
    CipherContext context(EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free);
    if (!context || EVP_CipherInit_ex(context.get(), EVP_aes_128_gcm(), nullptr, key.key.data(), nullptr,
                                      encrypt ? 1 : 0) != 1) {
        return CipherContext(nullptr, &EVP_CIPHER_CTX_free);
    }
    return context;
}

// Fills from the last byte backwards: 0x0102 with size 2 puts 02 in out[1], then 01 in out[0].
// Bytes of value above size are dropped, and size must not exceed 8 or the shift would pass the
// width of value.
void putBigEndian(std::uint64_t value, unsigned char* out, std::size_t size) {
    for (std::size_t i = 0; i < size; ++i) {
        out[size - 1 - i] = static_cast<unsigned char>(value >> (8 * i));
    }
}

// What each record's tag also covers: its number, type, version and plaintext length.
std::array<unsigned char, 13> additionalData(std::uint64_t sequence, TlsContentType type,
                                             std::size_t plaintextSize) {
    // For "hello" as application data in record 1 this gives seven zero bytes, 1, 23, 3, 3, 0, 5.
    std::array<unsigned char, 13> data{};
    putBigEndian(sequence, data.data(), 8);
    data[8] = static_cast<unsigned char>(type);
    data[9] = 3;
    data[10] = 3;
    putBigEndian(plaintextSize, data.data() + 11, 2);
    return data;
}

// An empty part skips the library, since an empty span may hold a null pointer and EVP gives null
// pointers meanings of their own. The written count can be ignored because GCM puts out as many
// bytes as it takes in.
bool update(EVP_CIPHER_CTX* context, unsigned char* out, const unsigned char* in, std::size_t size) {
    int written = 0;
    return size == 0 || EVP_CipherUpdate(context, out, &written, in, static_cast<int>(size)) == 1;
}

}  // namespace

std::optional<TlsTrafficKeys> takeTrafficKeys(SSL* ssl, bool server) {
    const SSL_CIPHER* suite = SSL_get_current_cipher(ssl);
    // The session is borrowed: SSL_get_session adds no reference, so it must not be freed here.
    SSL_SESSION* session = SSL_get_session(ssl);
    if (suite == nullptr || session == nullptr || SSL_CIPHER_get_id(suite) != kSuiteId ||
        SSL_version(ssl) != TLS1_2_VERSION) {
        return std::nullopt;
    }
    unsigned char master[kMasterSecretSize];
    if (SSL_SESSION_get_master_key(session, master, sizeof master) != sizeof master) {
        return std::nullopt;
    }
    // key_block = PRF(master secret, "key expansion", server random + client random)
    constexpr std::string_view kLabel = "key expansion";
    // 13 bytes of label and two randoms of 32 make 77. The server's random comes first here, the
    // reverse of the order used for the master secret; swapping them would give keys the peer does
    // not share.
    unsigned char seed[kLabel.size() + 2 * kRandomSize];
    std::memcpy(seed, kLabel.data(), kLabel.size());
    if (SSL_get_server_random(ssl, seed + kLabel.size(), kRandomSize) != kRandomSize ||
        SSL_get_client_random(ssl, seed + kLabel.size() + kRandomSize, kRandomSize) != kRandomSize) {
        OPENSSL_cleanse(master, sizeof master);
        return std::nullopt;
    }
    unsigned char block[kKeyBlockSize];
    bool derived = false;
    if (EVP_KDF* kdf = EVP_KDF_fetch(nullptr, "TLS1-PRF", nullptr); kdf != nullptr) {
        if (EVP_KDF_CTX* context = EVP_KDF_CTX_new(kdf); context != nullptr) {
            char digest[] = "SHA256";
            const OSSL_PARAM parameters[] = {
                OSSL_PARAM_construct_utf8_string(OSSL_KDF_PARAM_DIGEST, digest, 0),
                OSSL_PARAM_construct_octet_string(OSSL_KDF_PARAM_SECRET, master, sizeof master),
                OSSL_PARAM_construct_octet_string(OSSL_KDF_PARAM_SEED, seed, sizeof seed),
                OSSL_PARAM_construct_end(),
            };
            derived = EVP_KDF_derive(context, block, sizeof block, parameters) == 1;
            EVP_KDF_CTX_free(context);
        }
        EVP_KDF_free(kdf);
    }
    // The master secret is needed no further, so it is wiped before the result is looked at, which
    // covers success and failure alike.
    OPENSSL_cleanse(master, sizeof master);
    if (!derived) {
        return std::nullopt;
    }
    TlsTrafficKey client;
    TlsTrafficKey serverKey;
    // The block's 40 bytes are the client key at 0, the server key at 16, the client salt at 32
    // and the server salt at 36, whichever end is asking.
    std::memcpy(client.key.data(), block, 16);
    std::memcpy(serverKey.key.data(), block + 16, 16);
    std::memcpy(client.salt.data(), block + 32, 4);
    std::memcpy(serverKey.salt.data(), block + 36, 4);
    OPENSSL_cleanse(block, sizeof block);
    // TlsTrafficKeys lists write before read, so a server writes with the server key and a client
    // with the client key.
    return server ? TlsTrafficKeys{serverKey, client} : TlsTrafficKeys{client, serverKey};
}

struct TlsRecordSealer::State {
    CipherContext context;
    std::array<unsigned char, 4> salt;
    std::uint64_t sequence = 1;
};

TlsRecordSealer::TlsRecordSealer(const TlsTrafficKey& key)
    : state_(new State{makeContext(key, true), key.salt}) {}

// Defined here, where State is complete, because unique_ptr cannot delete a type that is only
// declared.
TlsRecordSealer::~TlsRecordSealer() = default;

std::size_t TlsRecordSealer::seal(TlsContentType type, std::span<const char> first,
                                  std::span<const char> second, char* out) {
    using namespace tls_record;
    // "hello" has 5 bytes of plaintext and makes a record of 34; the length in its header is 29,
    // for 8 of nonce, 5 of ciphertext and 16 of tag.
    const std::size_t plaintextSize = first.size() + second.size();
    const std::size_t recordSize = plaintextSize + kOverhead;
    auto* bytes = reinterpret_cast<unsigned char*>(out);
    bytes[0] = static_cast<unsigned char>(type);
    bytes[1] = 3;
    bytes[2] = 3;
    putBigEndian(recordSize - kHeaderSize, bytes + 3, 2);
    // The record's number is its explicit nonce: never the same twice under this key.
    const std::uint64_t sequence = state_->sequence++;
    unsigned char nonce[12];
    std::memcpy(nonce, state_->salt.data(), 4);
    putBigEndian(sequence, nonce + 4, 8);
    std::memcpy(bytes + kHeaderSize, nonce + 4, kExplicitNonceSize);
    // The order of the calls below matters: nonce, additional data, plaintext, final, and the tag
    // last, since it exists only after the final call. The two updates run on as one stream, so
    // the peer cannot tell where first ended.
    EVP_CIPHER_CTX* const context = state_->context.get();
    const auto aad = additionalData(sequence, type, plaintextSize);
    unsigned char* const body = bytes + kHeaderSize + kExplicitNonceSize;
    int written = 0;
    // Failing here would mean a broken library, never bad input: the record then cannot
    // authenticate and the peer ends the link.
    const bool sealed =
        context != nullptr && EVP_CipherInit_ex(context, nullptr, nullptr, nullptr, nonce, 1) == 1 &&
        EVP_CipherUpdate(context, nullptr, &written, aad.data(), static_cast<int>(aad.size())) == 1 &&
        update(context, body, reinterpret_cast<const unsigned char*>(first.data()), first.size()) &&
        update(context, body + first.size(), reinterpret_cast<const unsigned char*>(second.data()),
               second.size()) &&
        EVP_CipherFinal_ex(context, body + plaintextSize, &written) == 1 &&
        EVP_CIPHER_CTX_ctrl(context, EVP_CTRL_AEAD_GET_TAG, static_cast<int>(kTagSize),
                            body + plaintextSize) == 1;
    if (!sealed) {
        std::memset(body + plaintextSize, 0, kTagSize);
    }
    return recordSize;
}

struct TlsRecordOpener::State {
    CipherContext context;
    std::array<unsigned char, 4> salt;
    std::uint64_t sequence = 1;
};

TlsRecordOpener::TlsRecordOpener(const TlsTrafficKey& key)
    : state_(new State{makeContext(key, false), key.salt}) {}

TlsRecordOpener::~TlsRecordOpener() = default;

TlsRecordOpener::Parse TlsRecordOpener::parse(std::span<const char> bytes, Record& record) {
    using namespace tls_record;
    if (bytes.size() < kHeaderSize) {
        return Parse::needMore;
    }
    const auto* header = reinterpret_cast<const unsigned char*>(bytes.data());
    const unsigned type = header[0];
    if (type < static_cast<unsigned>(TlsContentType::changeCipherSpec) ||
        type > static_cast<unsigned>(TlsContentType::applicationData) || header[1] != 3 || header[2] != 3) {
        return Parse::invalid;
    }
    const std::size_t length = (std::size_t{header[3]} << 8) | header[4];
    // The length must lie between 24, an empty plaintext, and 16408, a full one. Checking it
    // before asking for more bytes keeps a caller from waiting for a body that would be refused
    // anyway.
    if (length < kExplicitNonceSize + kTagSize || length > kMaximumRecord - kHeaderSize) {
        return Parse::invalid;
    }
    if (bytes.size() < kHeaderSize + length) {
        return Parse::needMore;
    }
    // Filled in for a whole record only; the other results leave record as it was. Bytes after the
    // record are ignored, and the caller steps over record.size to reach the next.
    record.type = static_cast<TlsContentType>(type);
    record.size = kHeaderSize + length;
    record.plaintextSize = length - kExplicitNonceSize - kTagSize;
    return Parse::record;
}

bool TlsRecordOpener::open(const Record& record, const char* bytes, std::span<char> first,
                           std::span<char> second) {
    using namespace tls_record;
    // A mismatch returns before the sequence number is spent. The length of bytes is not checked,
    // so record must come from parse over these same bytes.
    if (first.size() + second.size() != record.plaintextSize || state_->context == nullptr) {
        return false;
    }
    const auto* in = reinterpret_cast<const unsigned char*>(bytes);
    unsigned char nonce[12];
    std::memcpy(nonce, state_->salt.data(), 4);
    // The nonce is taken from the wire, but the number in the additional data is counted here. A
    // repeated record thus has the right nonce and still fails its tag.
    std::memcpy(nonce + 4, in + kHeaderSize, kExplicitNonceSize);
    const unsigned char* const ciphertext = in + kHeaderSize + kExplicitNonceSize;
    unsigned char tag[kTagSize];
    std::memcpy(tag, ciphertext + record.plaintextSize, kTagSize);
    // The number is spent even if the record then fails, so a failed open cannot be retried on the
    // same opener.
    const std::uint64_t sequence = state_->sequence++;
    const auto aad = additionalData(sequence, record.type, record.plaintextSize);
    EVP_CIPHER_CTX* const context = state_->context.get();
    int written = 0;
    // The updates write plaintext before anything is verified; the final call compares the tag, so
    // it has to be set before then.
    return EVP_CipherInit_ex(context, nullptr, nullptr, nullptr, nonce, 0) == 1 &&
           EVP_CipherUpdate(context, nullptr, &written, aad.data(), static_cast<int>(aad.size())) == 1 &&
           update(context, reinterpret_cast<unsigned char*>(first.data()), ciphertext, first.size()) &&
           update(context, reinterpret_cast<unsigned char*>(second.data()), ciphertext + first.size(),
                  second.size()) &&
           EVP_CIPHER_CTX_ctrl(context, EVP_CTRL_AEAD_SET_TAG, static_cast<int>(kTagSize), tag) == 1 &&
           EVP_CipherFinal_ex(context, tag, &written) == 1;
}

}  // namespace brimvale
