/*
 * Checks the record layer against OpenSSL itself, using a client and a server joined through
 * memory BIOs. Session runs the handshake, after which a test takes the keys and plays one end
 * with a sealer or opener while the library plays the other. Further tests feed altered, repeated
 * and reordered records to an opener, and bare headers to parse. Sealers and openers count their
 * records, so the order of calls within a test is part of what it checks.
 */
#include "platform/net/tls_record_layer.h"

#include <openssl/bio.h>
#include <openssl/ssl.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace brimvale {
namespace {

constexpr char kIdentity[] = "test-label-1";
// Both callbacks hand out this key, so the two ends agree on it without any certificate.
constexpr unsigned char kKey[16] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};

// The identity is copied with its terminating zero, which OpenSSL relies on to find its end. The
// return value is the key's length; zero would tell the library there is no key.
unsigned int clientKey(SSL*, const char*, char* identity, unsigned int, unsigned char* key, unsigned int) {
    std::strcpy(identity, kIdentity);
    std::memcpy(key, kKey, sizeof kKey);
    return sizeof kKey;
}

unsigned int serverKey(SSL*, const char*, unsigned char* key, unsigned int) {
    std::memcpy(key, kKey, sizeof kKey);
    return sizeof kKey;
}

// Reading a memory BIO also removes the bytes, so each is carried across once. An empty BIO
// returns a count below 1, which ends the loop.
std::string drain(BIO* bio) {
    std::string bytes;
    char buffer[4096];
    for (int count = BIO_read(bio, buffer, sizeof buffer); count > 0;
         count = BIO_read(bio, buffer, sizeof buffer)) {
        bytes.append(buffer, static_cast<std::size_t>(count));
    }
    return bytes;
}

// Two OpenSSL ends of one TLS 1.2 PSK session, joined in memory; `toServer` and `toClient` hold
// what each has written and the other has not read yet.
struct Session {
    // One context serves both ends, which is why it gets the client's and the server's PSK
    // callback.
    SSL_CTX* context = SSL_CTX_new(TLS_method());
    SSL* client = nullptr;
    SSL* server = nullptr;
    BIO* clientOut = nullptr;
    BIO* serverOut = nullptr;
    BIO* clientIn = nullptr;
    BIO* serverIn = nullptr;

    explicit Session(const char* suite = "PSK-AES128-GCM-SHA256") {
        // Both limits are set so that TLS 1.3 cannot be negotiated: the cipher list below does not
        // govern its suites, and takeTrafficKeys refuses any version but 1.2.
        SSL_CTX_set_min_proto_version(context, TLS1_2_VERSION);
        SSL_CTX_set_max_proto_version(context, TLS1_2_VERSION);
        SSL_CTX_set_cipher_list(context, suite);
        SSL_CTX_set_options(context, SSL_OP_NO_TICKET);
        SSL_CTX_set_psk_client_callback(context, clientKey);
        SSL_CTX_set_psk_server_callback(context, serverKey);
        client = SSL_new(context);
        server = SSL_new(context);
        clientIn = BIO_new(BIO_s_mem());
        clientOut = BIO_new(BIO_s_mem());
        serverIn = BIO_new(BIO_s_mem());
        serverOut = BIO_new(BIO_s_mem());
        // SSL_set_bio hands both BIOs over to the SSL object, so the destructor frees the two SSL
        // objects and the context but no BIO.
        SSL_set_bio(client, clientIn, clientOut);
        SSL_set_bio(server, serverIn, serverOut);
        SSL_set_connect_state(client);
        SSL_set_accept_state(server);
    }
    ~Session() {
        SSL_free(client);
        SSL_free(server);
        SSL_CTX_free(context);
    }

    // A full handshake takes three rounds: the hellos, then the client's Finished and the
    // server's, then the client reading the latter. The limit of ten turns a stalled handshake
    // into a failure instead of an endless loop. Outputs are drained in every round, so no
    // handshake bytes are left over for the tests.
    bool handshake() {
        for (int round = 0; round < 10; ++round) {
            const int clientDone = SSL_do_handshake(client);
            feed(serverIn, drain(clientOut));
            const int serverDone = SSL_do_handshake(server);
            feed(clientIn, drain(serverOut));
            if (clientDone == 1 && serverDone == 1) {
                return true;
            }
        }
        return false;
    }
    static void feed(BIO* bio, const std::string& bytes) {
        if (!bytes.empty()) {
            BIO_write(bio, bytes.data(), static_cast<int>(bytes.size()));
        }
    }
    // What `ssl` can read of what it was fed; empty once it fails.
    static std::string readAll(SSL* ssl) {
        // Running out of input ends the loop just as an error does, so text read before that point
        // is still returned.
        std::string text;
        char buffer[4096];
        for (int count = SSL_read(ssl, buffer, sizeof buffer); count > 0;
             count = SSL_read(ssl, buffer, sizeof buffer)) {
            text.append(buffer, static_cast<std::size_t>(count));
        }
        return text;
    }
};

// The bytes repeat every 251 positions, which does not divide the record size: 16384 leaves 69
// over. Records cut from one long pattern thus start at different points, and swapping two would
// show.
std::string pattern(std::size_t size, int seed = 0) {
    std::string bytes(size, '\0');
    for (std::size_t i = 0; i < size; ++i) {
        bytes[i] = static_cast<char>((i * 31 + static_cast<std::size_t>(seed)) % 251);
    }
    return bytes;
}

std::string seal(TlsRecordSealer& sealer, TlsContentType type, std::string_view first,
                 std::string_view second = {}) {
    // The buffer has exactly the room seal asks for, 29 bytes more than the plaintext.
    std::string record(first.size() + second.size() + tls_record::kOverhead, '\0');
    record.resize(sealer.seal(type, first, second, record.data()));
    return record;
}

// The records in `bytes`, opened in order; nothing once one does not parse or authenticate.
std::optional<std::string> openAll(TlsRecordOpener& opener, std::string_view bytes) {
    std::string plaintext;
    // A record cut short counts as a failure too, since needMore is not Parse::record. Empty input
    // gives an empty string, not nothing.
    while (!bytes.empty()) {
        TlsRecordOpener::Record record;
        if (TlsRecordOpener::parse(bytes, record) != TlsRecordOpener::Parse::record) {
            return std::nullopt;
        }
        std::string part(record.plaintextSize, '\0');
        // The opener belongs to the caller and keeps its count between calls, so a second call
        // carries on from the next number.
        if (!opener.open(record, bytes.data(), part, {})) {
            return std::nullopt;
        }
        plaintext += part;
        bytes.remove_prefix(record.size);
    }
    return plaintext;
}

TEST(TlsRecordLayer, RecordsSealedHereAreReadByTheTlsLibraryAndItsRecordsOpenHere) {
    Session session;
    ASSERT_TRUE(session.handshake());
    const auto clientKeys = takeTrafficKeys(session.client, false);
    const auto serverKeys = takeTrafficKeys(session.server, true);
    ASSERT_TRUE(clientKeys && serverKeys);
    // What one end writes with, the other must read with; the key is compared in one direction and
    // the salt in the other.
    EXPECT_EQ(clientKeys->write.key, serverKeys->read.key);
    EXPECT_EQ(clientKeys->read.salt, serverKeys->write.salt);

    // This side seals as the client; the library's server reads. Sizes around the record limit,
    // an empty record and a record gathered from two parts.
    TlsRecordSealer sealer(clientKeys->write);
    const std::string large = pattern(tls_record::kMaximumPlaintext);
    std::string expected;
    std::string wire;
    // The empty record uses up number 2 and adds no text. The library has to pass over it and read
    // on, or the rest of expected would be missing.
    for (const std::string& text : {std::string("hello"), std::string(), pattern(1000, 3), large}) {
        wire += seal(sealer, TlsContentType::applicationData, text);
        expected += text;
    }
    // 5 bytes of "head:" and 16379 of pattern fill a record to the limit of 16384.
    wire +=
        seal(sealer, TlsContentType::applicationData, "head:", pattern(tls_record::kMaximumPlaintext - 5, 9));
    expected += "head:" + pattern(tls_record::kMaximumPlaintext - 5, 9);
    Session::feed(session.serverIn, wire);
    EXPECT_EQ(Session::readAll(session.server), expected);

    // The library's server writes; this side opens as the client.
    const std::string reply = pattern(70000, 5);
    ASSERT_EQ(SSL_write(session.server, reply.data(), static_cast<int>(reply.size())),
              static_cast<int>(reply.size()));
    TlsRecordOpener opener(clientKeys->read);
    EXPECT_EQ(openAll(opener, drain(session.serverOut)), reply);

    // close_notify sealed here ends the library's reading in order.
    Session::feed(session.serverIn, seal(sealer, TlsContentType::alert, std::string_view("\x01\x00", 2)));
    char byte = 0;
    // A return of 0 with SSL_ERROR_ZERO_RETURN means an orderly close; a record that failed to
    // authenticate would give a different error.
    EXPECT_EQ(SSL_read(session.server, &byte, 1), 0);
    EXPECT_EQ(SSL_get_error(session.server, 0), SSL_ERROR_ZERO_RETURN);
}

TEST(TlsRecordLayer, ADamagedReplayedOrReorderedRecordDoesNotOpen) {
    Session session;
    ASSERT_TRUE(session.handshake());
    const auto keys = takeTrafficKeys(session.client, false);
    ASSERT_TRUE(keys);
    TlsRecordSealer sealer(keys->write);
    // These are records 1 and 2 of the sealer, and the cases below depend on that order.
    const std::string one = seal(sealer, TlsContentType::applicationData, "first record");
    const std::string two = seal(sealer, TlsContentType::applicationData, "second record");

    struct Case {
        const char* what;
        std::string wire;
    };
    // Works on a copy, so one stays intact for the last checks. Flipping a single bit is enough to
    // make the tag wrong.
    const auto flipped = [&](std::size_t at) {
        std::string damaged = one;
        damaged[at] = static_cast<char>(damaged[at] ^ 0x01);
        return damaged;
    };
    std::string otherType = one;
    // Handshake is a type parse accepts, so the refusal has to come from the tag.
    otherType[0] = static_cast<char>(TlsContentType::handshake);
    const Case cases[] = {
        {"a bit of the ciphertext", flipped(tls_record::kHeaderSize + tls_record::kExplicitNonceSize + 2)},
        {"a bit of the tag", flipped(one.size() - 1)},
        {"a bit of the explicit nonce", flipped(tls_record::kHeaderSize)},
        {"the type the tag covers", otherType},
        {"the second record first", two},
    };
    for (const Case& c : cases) {
        // Every case gets a fresh opener, because a failed open still advances the count and would
        // spoil the next case. It uses the write key, as it reads what this same side sealed.
        TlsRecordOpener opener(keys->write);
        EXPECT_FALSE(openAll(opener, c.wire).has_value()) << c.what;
    }
    TlsRecordOpener opener(keys->write);
    EXPECT_EQ(openAll(opener, one), "first record");
    // The bytes are those that just opened, but the opener now expects number 2 while the tag
    // covers number 1.
    EXPECT_FALSE(openAll(opener, one).has_value()) << "the first record again";
}

TEST(TlsRecordLayer, HeadersNoPeerOfThisSuiteSendsAreRefusedBeforeTheirBodyArrives) {
    // Splits the length into two bytes, high one first: 16409 becomes 0x40 and 0x19.
    const auto header = [](unsigned type, unsigned major, unsigned minor, std::size_t length) {
        std::string bytes{static_cast<char>(type), static_cast<char>(major), static_cast<char>(minor),
                          static_cast<char>(length >> 8), static_cast<char>(length & 0xff)};
        return bytes;
    };
    // The bounds come to 24 and 16408, and the cases below try each bound itself and the first
    // value beyond it.
    const std::size_t smallest = tls_record::kExplicitNonceSize + tls_record::kTagSize;
    const std::size_t largest = tls_record::kMaximumRecord - tls_record::kHeaderSize;
    struct Case {
        const char* what;
        std::string bytes;
        TlsRecordOpener::Parse expected;
    };
    // The invalid cases supply five bytes and no body, which shows that the header alone decides.
    // The last case has a body of plain 'x' and still counts as a record, because parse looks at
    // the framing and leaves the tag to open.
    const Case cases[] = {
        {"nothing yet", "", TlsRecordOpener::Parse::needMore},
        {"part of a header", header(23, 3, 3, 100).substr(0, 4), TlsRecordOpener::Parse::needMore},
        {"a header without its body", header(23, 3, 3, 100), TlsRecordOpener::Parse::needMore},
        {"an unknown type", header(24, 3, 3, 100), TlsRecordOpener::Parse::invalid},
        {"type zero", header(0, 3, 3, 100), TlsRecordOpener::Parse::invalid},
        {"TLS 1.0", header(23, 3, 1, 100), TlsRecordOpener::Parse::invalid},
        {"shorter than nonce and tag", header(23, 3, 3, smallest - 1), TlsRecordOpener::Parse::invalid},
        {"longer than the largest record", header(23, 3, 3, largest + 1), TlsRecordOpener::Parse::invalid},
        {"the largest record, not all there", header(23, 3, 3, largest), TlsRecordOpener::Parse::needMore},
        {"an empty record, whole", header(21, 3, 3, smallest) + std::string(smallest, 'x'),
         TlsRecordOpener::Parse::record},
    };
    for (const Case& c : cases) {
        TlsRecordOpener::Record record;
        EXPECT_EQ(TlsRecordOpener::parse(c.bytes, record), c.expected) << c.what;
    }
}

TEST(TlsRecordLayer, KeysAreTakenOnlyFromTheSuiteThisLayerSeals) {
    // The handshake itself succeeds, so the refusal comes from takeTrafficKeys comparing the
    // suite, and both ends must give it.
    Session session("PSK-AES256-GCM-SHA384");
    ASSERT_TRUE(session.handshake());
    EXPECT_FALSE(takeTrafficKeys(session.client, false).has_value());
    EXPECT_FALSE(takeTrafficKeys(session.server, true).has_value());
}

}  // namespace
}  // namespace brimvale
