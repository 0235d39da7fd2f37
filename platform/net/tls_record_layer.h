#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>

typedef struct ssl_st SSL;

namespace brimvale {

// The TLS 1.2 record layer of the one suite local links speak (PSK-AES128-GCM-SHA256), taken
// over from the TLS library once its handshake is done. The library can only encrypt into and
// decrypt out of buffers of its own, which costs a copy of every byte at each end; here a record
// is sealed straight from a packet into the socket's output and opened straight from the bytes
// read off the socket into the packet. The wire is the same either way.

enum class TlsContentType : std::uint8_t {
    changeCipherSpec = 20,
    alert = 21,
    handshake = 22,
    applicationData = 23,
};

struct TlsTrafficKey {
    std::array<unsigned char, 16> key{};
    // The implicit part of each record's nonce.
    std::array<unsigned char, 4> salt{};
};

struct TlsTrafficKeys {
    TlsTrafficKey write;
    TlsTrafficKey read;
};

namespace tls_record {
inline constexpr std::size_t kHeaderSize = 5;
inline constexpr std::size_t kExplicitNonceSize = 8;
inline constexpr std::size_t kTagSize = 16;
// What sealing adds to a record's plaintext, header included.
inline constexpr std::size_t kOverhead = kHeaderSize + kExplicitNonceSize + kTagSize;
inline constexpr std::size_t kMaximumPlaintext = 16384;
inline constexpr std::size_t kMaximumRecord = kMaximumPlaintext + kOverhead;
}  // namespace tls_record

// The keys of both directions of `ssl`, whose handshake has just completed with this suite;
// nothing when it used another suite or version, or the keys cannot be derived. Taking them
// over is only sound while the library holds no record it has read but not handed out.
std::optional<TlsTrafficKeys> takeTrafficKeys(SSL* ssl, bool server);

// Seals the records of one direction. The first after the handshake is number 1: the handshake's
// Finished message took 0. Not thread-safe.
class TlsRecordSealer {
public:
    explicit TlsRecordSealer(const TlsTrafficKey& key);
    ~TlsRecordSealer();
    TlsRecordSealer(const TlsRecordSealer&) = delete;
    TlsRecordSealer& operator=(const TlsRecordSealer&) = delete;

    // Writes one record of `first` followed by `second` (together at most kMaximumPlaintext
    // bytes) at `out`, which has room for their size plus kOverhead; returns the record's size.
    std::size_t seal(TlsContentType type, std::span<const char> first, std::span<const char> second,
                     char* out);

private:
    struct State;
    std::unique_ptr<State> state_;
};

// Opens the records of the other direction, in the order they came.
class TlsRecordOpener {
public:
    struct Record {
        TlsContentType type = TlsContentType::applicationData;
        std::size_t size = 0;  // header included
        std::size_t plaintextSize = 0;
    };
    enum class Parse { needMore, record, invalid };

    explicit TlsRecordOpener(const TlsTrafficKey& key);
    ~TlsRecordOpener();
    TlsRecordOpener(const TlsRecordOpener&) = delete;
    TlsRecordOpener& operator=(const TlsRecordOpener&) = delete;

    // What the bytes received so far begin with: a whole record (described in `record`), the
    // start of one, or bytes no peer of this suite sends (an unknown type or version, a length
    // out of bounds).
    static Parse parse(std::span<const char> bytes, Record& record);

    // Decrypts the whole record at `bytes` into `first` and then `second`, whose sizes add up to
    // its plaintext's. False when it does not authenticate (damaged or forged): what was written
    // then must not be used, and the connection cannot go on.
    bool open(const Record& record, const char* bytes, std::span<char> first, std::span<char> second);

private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace brimvale
