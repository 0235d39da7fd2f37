/*
 * Runs real connections over loopback and checks what each side reports: bytes, order, chunk
 * sizes, failures and send completions. End records the events of one connection on the network
 * thread and lets the test's thread read them under a lock; Server does the same for a listener
 * and wraps each accepted connection in an End. Because events come from another thread, tests
 * poll with waitUntil before they check a result. Some tests put a different TLS speaker on the
 * far side, either Qt's own socket or an OpenSSL client driven by hand, to check the wire itself.
 */
#include "platform/net/tls_psk_network.h"
#include "testing/support/refused_port.h"

#include "platform/crypto/sha256.h"
#include "platform/dispatch/network_thread.h"
#include "platform/net/net_error.h"
#include "testing/support/wait_until.h"

#include <QSslCipher>
#include <QSslConfiguration>
#include <QSslPreSharedKeyAuthenticator>
#include <QSslSocket>
#include <QTcpServer>

#include <gtest/gtest.h>

#include <openssl/err.h>
#include <openssl/ssl.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <functional>
#include <future>
#include <mutex>
#include <span>
#include <string>

namespace brimvale {
namespace {

using testing::waitUntil;

// The identity is the same for every code and only the key depends on it, so two ends with
// different codes disagree on the key alone.
PskParameters parametersFor(const QByteArray& code) {
    return PskParameters{"test-label-1", Sha256::hash("test-label-1" + code)};
}

// One end of a connection as the tests see it; every PskConnection call is made on the
// network thread.
struct End {
    // Guards the fields below that handlers write on the network thread while the test's thread
    // reads them. The connection pointer is not covered: start() sets it before posting any work
    // that uses it.
    std::mutex mutex;
    PskConnectionPtr connection;
    bool ready = false;
    QByteArray received;
    std::vector<qsizetype> chunkSizes;
    std::optional<PskConnectionFailure> failure;
    int sentOk = 0;
    int sentDropped = 0;

    End() = default;
    End(const End&) = delete;
    End& operator=(const End&) = delete;
    // Cancels on the network thread and waits until what that posted has run, so no handler or
    // completion reaches this end once it is gone.
    ~End() {
        std::promise<void> done;
        NetworkThread::instance().run([this, &done] {
            if (connection) {
                connection->cancel();
            }
            // Posted from inside the first task, so it queues behind whatever cancel() has just
            // posted.
            NetworkThread::instance().run([&done] { done.set_value(); });
        });
        // This wait means an End has to be destroyed off the network thread, which would otherwise
        // wait for a task only it can run.
        done.get_future().wait();
    }

    void start(PskConnectionPtr made) {
        connection = std::move(made);
        NetworkThread::instance().run([this] {
            PskConnection::Handlers handlers;
            handlers.onReady = [this] {
                std::scoped_lock lock(mutex);
                ready = true;
            };
            handlers.onBytes = [this](const QByteArray& chunk) {
                std::scoped_lock lock(mutex);
                received += chunk;
                // Kept apart from the joined bytes so that a test can check the size of each
                // delivery.
                chunkSizes.push_back(chunk.size());
            };
            handlers.onFailure = [this](PskConnectionFailure why) {
                std::scoped_lock lock(mutex);
                failure = why;
            };
            connection->start(std::move(handlers));
        });
    }
    void send(const QByteArray& bytes) {
        NetworkThread::instance().run([this, bytes] {
            // Each completion raises exactly one of the two counters, so their sum is the number
            // of sends that have been settled.
            connection->send(bytes, [this](bool sent) {
                std::scoped_lock lock(mutex);
                ++(sent ? sentOk : sentDropped);
            });
        });
    }
    // Runs fn under the lock and returns its result by value, so a copied field can be compared
    // after the lock is released.
    template <typename Fn>
    auto read(Fn fn) {
        std::scoped_lock lock(mutex);
        return fn(*this);
    }
};

// A listener whose accepted connections are started as they come.
struct Server {
    // Guards ends, which grows on the network thread while tests look things up in it.
    std::mutex mutex;
    std::vector<std::unique_ptr<End>> ends;
    // Declared after ends so that it is destroyed first: no new connection can then be appended
    // while the ends are being torn down.
    std::unique_ptr<PskListener> listener;

    Server(PskNetwork& network, const PskParameters& parameters) {
        // Port 0 gives every server a free port of its own; tests ask the listener which one it
        // got.
        listener = network.listen(QHostAddress::LocalHost, 0, parameters, [this](PskConnectionPtr accepted) {
            auto end = std::make_unique<End>();
            end->start(std::move(accepted));
            std::scoped_lock lock(mutex);
            ends.push_back(std::move(end));
        });
    }
    // Null until that connection has been accepted, which is what tests wait on. The pointer stays
    // good as the vector grows, because each End has its own allocation.
    End* at(std::size_t index) {
        std::scoped_lock lock(mutex);
        return index < ends.size() ? ends[index].get() : nullptr;
    }
    std::size_t count() {
        std::scoped_lock lock(mutex);
        return ends.size();
    }
};

// The values repeat every 251 bytes, for example 245 at index 35 and 252 % 251 = 1 at index 36. As
// 251 is an odd prime, blocks of a power-of-two size do not line up with the pattern, so a lost or
// swapped block shows up in a comparison.
QByteArray patterned(qsizetype size) {
    QByteArray bytes(size, '\0');
    for (qsizetype i = 0; i < size; ++i) {
        bytes[i] = static_cast<char>(i * 7 % 251);
    }
    return bytes;
}

TEST(TlsPskNetwork, CarriesBytesBothWaysInChunksOfAtMostTheReceiveLimit) {
    TlsPskNetwork network;
    Server server(network, parametersFor("1234"));
    End client;
    client.start(
        network.connect(QStringLiteral("127.0.0.1"), server.listener->port(), parametersFor("1234")));
    ASSERT_TRUE(waitUntil([&] { return server.at(0) != nullptr; }));
    End& host = *server.at(0);
    ASSERT_TRUE(waitUntil([&] {
        return client.read([](End& e) { return e.ready; }) && host.read([](End& e) { return e.ready; });
    }));

    const QByteArray large = patterned(3 * 1024 * 1024);
    client.send(large);
    // Queued right behind the large message: the 4 extra bytes have to arrive after all 3145728 of
    // the pattern, which the comparison below checks.
    client.send("tail");
    host.send("reply");
    // A sanitized build on a busy machine needs well over the usual wait to move 3 MiB through TLS.
    ASSERT_TRUE(
        waitUntil([&] { return host.read([](End& e) { return e.received.size(); }) == large.size() + 4; },
                  std::chrono::seconds(60)));
    EXPECT_EQ(host.read([](End& e) { return e.received; }), large + "tail");
    // TLS and TCP may cut the stream anywhere, so only the upper bound of a chunk is checked, not
    // the number of chunks.
    for (const qsizetype size : host.read([](End& e) { return e.chunkSizes; })) {
        EXPECT_LE(size, PskConnection::kMaximumReceiveSize);
    }
    EXPECT_TRUE(waitUntil([&] { return client.read([](End& e) { return e.received; }) == "reply"; }));
    // Completions are counted separately from arrival, so the client may learn of its two sends
    // later than the host has the bytes; hence a wait and not a plain check.
    EXPECT_TRUE(waitUntil([&] { return client.read([](End& e) { return e.sentOk; }) == 2; }));
    EXPECT_EQ(client.read([](End& e) { return e.sentDropped; }), 0);

    const auto endpoint = client.connection->remoteEndpoint();
    ASSERT_TRUE(endpoint.has_value());
    EXPECT_EQ(endpoint->host, QStringLiteral("127.0.0.1"));
    EXPECT_EQ(endpoint->port, server.listener->port());
}

// Sent bytes may wait in the kernel for more to join them, but only while the network thread is
// busy: a message sent alone leaves at once. Held back, each would wait for TCP's own timer
// (about 200 ms on Linux), and this exchange would take seconds instead of milliseconds.
TEST(TlsPskNetwork, AMessageSentAloneIsNotHeldBackForMore) {
    TlsPskNetwork network;
    Server server(network, parametersFor("1234"));
    End client;
    client.start(
        network.connect(QStringLiteral("127.0.0.1"), server.listener->port(), parametersFor("1234")));
    ASSERT_TRUE(waitUntil([&] { return server.at(0) != nullptr; }));
    End& host = *server.at(0);
    ASSERT_TRUE(waitUntil([&] {
        return client.read([](End& e) { return e.ready; }) && host.read([](End& e) { return e.ready; });
    }));

    constexpr int kExchanges = 20;
    // One deadline covers all the exchanges. With 20 exchanges of two messages each, a delay of
    // 200 ms per message would add up to 8 seconds, far beyond these 2.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    // Never less than 1 ms, so a wait begun after the deadline still gets a positive timeout and
    // fails in the normal way.
    const auto left = [deadline] {
        return std::max(std::chrono::duration_cast<std::chrono::milliseconds>(
                            deadline - std::chrono::steady_clock::now()),
                        std::chrono::milliseconds(1));
    };
    for (int i = 1; i <= kExchanges; ++i) {
        client.send("c");
        // Each message is one byte, so after the i-th exchange the total received is exactly i.
        ASSERT_TRUE(
            waitUntil([&] { return host.read([](End& e) { return e.received.size(); }) == i; }, left()))
            << "message " << i << " of " << kExchanges;
        host.send("h");
        ASSERT_TRUE(
            waitUntil([&] { return client.read([](End& e) { return e.received.size(); }) == i; }, left()))
            << "answer " << i << " of " << kExchanges;
    }
}

TEST(TlsPskNetwork, DifferentKeysOrIdentitiesFailTheHandshakeOnBothSides) {
    struct Case {
        PskParameters client;
        const char* why;
    };
    // Each case changes one thing only: the first keeps the identity and changes the key, the
    // second keeps the server's key and changes the identity. A check that looked at just one of
    // them would let the other case through.
    const Case cases[] = {
        {parametersFor("9999"), "another key"},
        {PskParameters{"other-label!", parametersFor("1234").key}, "another identity, the same key"},
    };
    for (const Case& c : cases) {
        TlsPskNetwork network;
        Server server(network, parametersFor("1234"));
        End client;
        client.start(network.connect(QStringLiteral("127.0.0.1"), server.listener->port(), c.client));
        ASSERT_TRUE(waitUntil([&] { return client.read([](End& e) { return e.failure.has_value(); }); }))
            << c.why;
        EXPECT_EQ(client.read([](End& e) { return e.failure; }), PskConnectionFailure::handshake) << c.why;
        // The server's End is made when the TCP connection is accepted, before the handshake, so
        // it exists even for a client that never gets through.
        ASSERT_TRUE(waitUntil([&] {
            return server.at(0) != nullptr &&
                   server.at(0)->read([](End& e) { return e.failure.has_value(); });
        })) << c.why;
        EXPECT_EQ(server.at(0)->read([](End& e) { return e.failure; }), PskConnectionFailure::handshake)
            << c.why;
    }
}

TEST(TlsPskNetwork, TheListenerRefusesAnAddressAfterFiveFailedHandshakes) {
    // Time stands still until the test moves it, so a slow machine cannot let the failures expire
    // halfway through.
    std::chrono::steady_clock::time_point now{};
    std::mutex clockLock;
    // Locked because the listener's limiter can ask for the time on the network thread while the
    // test's thread changes it.
    TlsPskNetwork network([&] {
        std::scoped_lock lock(clockLock);
        return now;
    });
    Server server(network, parametersFor("1234"));
    // Returns once the attempt has either succeeded or failed, so the caller can read the outcome
    // at once. The End lives until the end of the caller's expression, and its destructor then
    // cancels the connection.
    const auto attempt = [&](const QByteArray& code) {
        auto client = std::make_unique<End>();
        client->start(
            network.connect(QStringLiteral("127.0.0.1"), server.listener->port(), parametersFor(code)));
        EXPECT_TRUE(
            waitUntil([&] { return client->read([](End& e) { return e.ready || e.failure.has_value(); }); }));
        return client;
    };
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(attempt("0000")->read([](End& e) { return e.failure; }), PskConnectionFailure::handshake)
            << i;
        // The listener counts a failure once its side of the handshake has failed too.
        ASSERT_TRUE(waitUntil([&] {
            return server.at(i) != nullptr &&
                   server.at(i)->read([](End& e) { return e.failure.has_value(); });
        }));
    }
    // The code is right, so only the refusal can stop this sixth attempt: the listener closes the
    // descriptor before any TLS is spoken.
    EXPECT_FALSE(attempt("1234")->read([](End& e) { return e.ready; }))
        << "the right code from a refused address";
    // A refused peer never reaches the connection callback, so the server still has just the five
    // ends of the failed attempts.
    EXPECT_EQ(server.count(), 5u);
    {
        std::scoped_lock lock(clockLock);
        // Moves the limiter's clock ten minutes on without waiting; the same address then gets in
        // again.
        now += std::chrono::seconds(600);
    }
    EXPECT_TRUE(attempt("1234")->read([](End& e) { return e.ready; })) << "after the window";
}

TEST(TlsPskNetwork, ConnectFailuresAndPeerEnds) {
    TlsPskNetwork network;
    const testing::RefusedPort nobody;
    End refused;
    refused.start(network.connect(QStringLiteral("127.0.0.1"), nobody.port(), parametersFor("1")));
    ASSERT_TRUE(waitUntil([&] { return refused.read([](End& e) { return e.failure.has_value(); }); }));
    // A TCP connection that was never made is reported differently from one whose handshake
    // failed.
    EXPECT_EQ(refused.read([](End& e) { return e.failure; }), PskConnectionFailure::connect);

    Server server(network, parametersFor("1"));
    End client;
    // A name instead of an address, so this connection also goes through name resolution.
    client.start(network.connect(QStringLiteral("localhost"), server.listener->port(), parametersFor("1")));
    ASSERT_TRUE(waitUntil(
        [&] { return server.at(0) != nullptr && server.at(0)->read([](End& e) { return e.ready; }); }));
    ASSERT_TRUE(waitUntil([&] { return client.read([](End& e) { return e.ready; }); }));
    // Ends the link from the server's side; the client, which did nothing, has to report it as
    // ended and not as a handshake or connect failure.
    NetworkThread::instance().run([&] { server.at(0)->connection->cancel(); });
    ASSERT_TRUE(waitUntil([&] { return client.read([](End& e) { return e.failure.has_value(); }); }));
    EXPECT_EQ(client.read([](End& e) { return e.failure; }), PskConnectionFailure::ended);
    // A send on an ended connection is dropped, and says so.
    client.send("late");
    EXPECT_TRUE(waitUntil([&] { return client.read([](End& e) { return e.sentDropped; }) == 1; }));
}

TEST(TlsPskNetwork, BytesQueuedBeforeACancelStillArriveAndThePeerSeesAnOrderlyEnd) {
    TlsPskNetwork network;
    Server server(network, parametersFor("1234"));
    End client;
    client.start(
        network.connect(QStringLiteral("127.0.0.1"), server.listener->port(), parametersFor("1234")));
    ASSERT_TRUE(
        waitUntil([&] { return server.at(0) != nullptr && client.read([](End& e) { return e.ready; }); }));
    End& host = *server.at(0);
    ASSERT_TRUE(waitUntil([&] { return host.read([](End& e) { return e.ready; }); }));

    // More than the socket buffers take at once, so most of it is still queued at the cancel.
    const QByteArray payload(8 * 1024 * 1024, 'x');
    // Both sends and the cancel run in one task, so the network thread does nothing else between
    // them and the cancel finds the queue still full.
    NetworkThread::instance().run([&] {
        client.connection->send(payload, [](bool) {});
        client.connection->send("end", [](bool) {});
        client.connection->cancel();
    });
    ASSERT_TRUE(waitUntil([&] { return host.read([](End& e) { return e.failure.has_value(); }); },
                          std::chrono::seconds(60)));
    EXPECT_EQ(host.read([](End& e) { return e.failure; }), PskConnectionFailure::ended);
    // 8 MiB plus the 3 bytes of the last message, 8388611 in all; a cancel that dropped its queue
    // would leave this short.
    EXPECT_EQ(host.read([](End& e) { return e.received.size(); }), payload.size() + 3);
    EXPECT_TRUE(host.read([](End& e) { return e.received.endsWith("end"); }));
}

// Qt's own TLS socket set up as earlier builds of the link were: the wire is TLS 1.2 with
// PSK-AES128-GCM-SHA256 and nothing else, whichever library speaks it.
void configureLikeQt(QSslSocket& socket, const PskParameters& parameters) {
    QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
    configuration.setProtocol(QSsl::TlsV1_2);
    configuration.setCiphers({QSslCipher(QStringLiteral("PSK-AES128-GCM-SHA256"), QSsl::TlsV1_2)});
    // The suite uses no certificates, so there is nothing for Qt to verify.
    configuration.setPeerVerifyMode(QSslSocket::VerifyNone);
    socket.setSslConfiguration(configuration);
    // Qt emits this during the handshake and reads the authenticator as soon as the handler
    // returns, so it has to be filled in directly. The parameters are captured by value, as the
    // handler outlives this call.
    QObject::connect(&socket, &QSslSocket::preSharedKeyAuthenticationRequired, &socket,
                     [parameters](QSslPreSharedKeyAuthenticator* authenticator) {
                         authenticator->setIdentity(parameters.identity);
                         authenticator->setPreSharedKey(parameters.key);
                     });
}

// Holds one connection at a time: a further one would replace the socket of the one before.
class QtPskServer : public QTcpServer {
public:
    explicit QtPskServer(PskParameters parameters) : parameters_(std::move(parameters)) {}
    std::unique_ptr<QSslSocket> socket;

protected:
    void incomingConnection(qintptr descriptor) override {
        socket = std::make_unique<QSslSocket>();
        configureLikeQt(*socket, parameters_);
        // The socket must have its connected descriptor before the server handshake can be started
        // on it.
        socket->setSocketDescriptor(descriptor);
        socket->startServerEncryption();
    }

private:
    PskParameters parameters_;
};

TEST(TlsPskNetwork, SpeaksTheSameWireAsQtsOwnTlsSocketBothWays) {
    const PskParameters parameters = parametersFor("4711");
    TlsPskNetwork network;
    {
        // A Qt client and our listener.
        Server server(network, parameters);
        // This socket belongs to the test's thread, not the network thread, so it makes progress
        // only while events are handled here.
        QSslSocket qt;
        configureLikeQt(qt, parameters);
        qt.connectToHostEncrypted(QStringLiteral("127.0.0.1"), server.listener->port());
        ASSERT_TRUE(waitUntil([&] { return qt.isEncrypted() && server.at(0) != nullptr; }));
        End& host = *server.at(0);
        ASSERT_TRUE(waitUntil([&] { return host.read([](End& e) { return e.ready; }); }));
        // Small messages, then more than a burst of full records each way.
        const QByteArray large = patterned(1024 * 1024 + 17);
        qt.write("from qt");
        qt.write(large);
        host.send("from us");
        host.send(large);
        QByteArray heard;
        ASSERT_TRUE(waitUntil(
            [&] {
                // readAll() returns only what has come in since the last call, so each poll adds
                // to what was heard before.
                heard += qt.readAll();
                return heard == "from us" + large &&
                       host.read([](End& e) { return e.received; }) == "from qt" + large;
            },
            std::chrono::seconds(60)));
    }
    {
        // Our client and a Qt server.
        QtPskServer qtServer(parameters);
        ASSERT_TRUE(qtServer.listen(QHostAddress::LocalHost, 0));
        End client;
        client.start(network.connect(QStringLiteral("127.0.0.1"), qtServer.serverPort(), parameters));
        ASSERT_TRUE(waitUntil([&] { return client.read([](End& e) { return e.ready; }); }));
        // The socket is null until the server has accepted the connection, so that is tested
        // before its state.
        ASSERT_TRUE(waitUntil([&] { return qtServer.socket && qtServer.socket->isEncrypted(); }));
        const QByteArray large = patterned(700 * 1024);
        client.send("to qt");
        client.send(large);
        qtServer.socket->write("to us");
        qtServer.socket->write(large);
        QByteArray heard;
        ASSERT_TRUE(waitUntil(
            [&] {
                heard += qtServer.socket->readAll();
                return heard == "to qt" + large &&
                       client.read([](End& e) { return e.received; }) == "to us" + large;
            },
            std::chrono::seconds(60)));
    }
}

// A reader that knows how much comes next takes it into its own buffer: here three of every
// four hundred KiB, the rest arriving in chunks. Either way the bytes keep their order.
TEST(TlsPskNetwork, AReadersOwnSpaceAndTheChunksAroundItKeepTheStreamsOrder) {
    // The handlers fill this on the network thread and the test's thread checks it. filled is the
    // one position in the stream, whichever way bytes arrive, so a mix-up of the two ways puts
    // bytes in the wrong place.
    struct Reader {
        std::mutex mutex;
        std::vector<char> bytes;
        std::size_t filled = 0;
        bool ready = false;
        bool overflow = false;
    };
    constexpr std::size_t kStretch = 400 * 1024;
    constexpr std::size_t kSpace = 300 * 1024;
    const QByteArray payload = patterned(3 * 1024 * 1024 + 5);
    Reader reader;
    // Sized once and never grown, because receiveSpace hands out pointers into it.
    reader.bytes.resize(static_cast<std::size_t>(payload.size()));

    TlsPskNetwork network;
    Server server(network, parametersFor("1234"));
    PskConnectionPtr connection =
        network.connect(QStringLiteral("127.0.0.1"), server.listener->port(), parametersFor("1234"));
    NetworkThread::instance().run([&] {
        PskConnection::Handlers handlers;
        handlers.onReady = [&] {
            std::scoped_lock lock(reader.mutex);
            reader.ready = true;
        };
        handlers.receiveSpace = [&]() -> std::span<char> {
            std::scoped_lock lock(reader.mutex);
            const std::size_t inStretch = reader.filled % kStretch;
            // An empty span sends the next bytes to onBytes. At 350 KiB filled the stretch is past
            // its 300 KiB of space, so nothing is offered; at 500 KiB the position in the second
            // stretch is 100 KiB, so 200 KiB are offered.
            if (inStretch >= kSpace || reader.filled >= reader.bytes.size()) {
                return {};
            }
            // The second bound matters in the last stretch: it starts at 2800 KiB, where only 272
            // KiB and 5 bytes of the payload remain, less than the 300 KiB a stretch would offer.
            const std::size_t size = std::min(kSpace - inStretch, reader.bytes.size() - reader.filled);
            return {reader.bytes.data() + reader.filled, size};
        };
        handlers.onReceivedInto = [&](qsizetype count) {
            std::scoped_lock lock(reader.mutex);
            // The bytes are already in place, written straight into the span, so only the position
            // moves.
            reader.filled += static_cast<std::size_t>(count);
        };
        handlers.onBytes = [&](const QByteArray& chunk) {
            std::scoped_lock lock(reader.mutex);
            // More bytes than were sent would run past the buffer; the flag ends the wait below
            // early and fails the test.
            if (reader.filled + static_cast<std::size_t>(chunk.size()) > reader.bytes.size()) {
                reader.overflow = true;
                return;
            }
            std::memcpy(reader.bytes.data() + reader.filled, chunk.constData(),
                        static_cast<std::size_t>(chunk.size()));
            reader.filled += static_cast<std::size_t>(chunk.size());
        };
        connection->start(std::move(handlers));
    });
    ASSERT_TRUE(waitUntil(
        [&] { return server.at(0) != nullptr && server.at(0)->read([](End& e) { return e.ready; }); }));
    // A short first message and then the rest, so the offered space is first filled only in part.
    server.at(0)->send(payload.first(1000));
    server.at(0)->send(payload.sliced(1000));
    EXPECT_TRUE(waitUntil(
        [&] {
            std::scoped_lock lock(reader.mutex);
            return reader.filled == reader.bytes.size() || reader.overflow;
        },
        std::chrono::seconds(60)));
    // The handlers refer to locals of this test, so the connection is cancelled and the posted
    // work run out before those go out of scope.
    NetworkThread::instance().run([&] { connection->cancel(); });
    NetworkThread::instance().waitForPosted();
    std::scoped_lock lock(reader.mutex);
    EXPECT_FALSE(reader.overflow);
    EXPECT_TRUE(std::equal(reader.bytes.begin(), reader.bytes.end(), payload.begin()));
}

// A TLS peer driven by hand from the test's thread, on a blocking socket.
struct RawTlsPeer {
    SSL_CTX* context = SSL_CTX_new(TLS_method());
    SSL* ssl = nullptr;
    int descriptor = -1;
    // OpenSSL takes the key callback as a plain function pointer, so the parameters sit in a
    // static that the latest peer made overwrites. Only one set can be in use at a time.
    static inline PskParameters parameters;

    // Called by OpenSSL during the handshake; it returns the length of the key, and 0 makes the
    // handshake fail.
    static unsigned int key(SSL*, const char*, char* identity, unsigned int maxIdentity, unsigned char* key,
                            unsigned int maxKey) {
        // The identity has to be strictly shorter than its limit, to leave room for the
        // terminating zero; the key has no terminator and may fill its buffer.
        if (static_cast<unsigned int>(parameters.identity.size()) >= maxIdentity ||
            static_cast<unsigned int>(parameters.key.size()) > maxKey) {
            return 0;
        }
        // The extra byte is the zero that QByteArray keeps after its data.
        std::memcpy(identity, parameters.identity.constData(),
                    static_cast<std::size_t>(parameters.identity.size()) + 1);
        std::memcpy(key, parameters.key.constData(), static_cast<std::size_t>(parameters.key.size()));
        return static_cast<unsigned int>(parameters.key.size());
    }

    RawTlsPeer(quint16 port, const PskParameters& psk) {
        parameters = psk;
        // TLS_method() can speak several versions; equal lower and upper bounds leave TLS 1.2
        // alone.
        SSL_CTX_set_min_proto_version(context, TLS1_2_VERSION);
        SSL_CTX_set_max_proto_version(context, TLS1_2_VERSION);
        SSL_CTX_set_cipher_list(context, "PSK-AES128-GCM-SHA256");
        SSL_CTX_set_psk_client_callback(context, &RawTlsPeer::key);
        descriptor = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(port);
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // On failure ssl stays null, which the test checks before it uses the peer.
        if (::connect(descriptor, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
            return;
        }
        ssl = SSL_new(context);
        // SSL_set_fd leaves the descriptor in the caller's hands, so SSL_free does not close it
        // and the destructor does so itself.
        SSL_set_fd(ssl, descriptor);
    }
    ~RawTlsPeer() {
        SSL_free(ssl);
        SSL_CTX_free(context);
        ::close(descriptor);
    }
    // The reasons of the TLS errors since the last call, such as the alert the other side sent.
    static std::string errors() {
        std::string reasons;
        // ERR_get_error removes the entry it returns, so the loop empties this thread's queue and
        // the next call starts afresh.
        for (unsigned long error = ERR_get_error(); error != 0; error = ERR_get_error()) {
            const char* reason = ERR_reason_error_string(error);
            reasons += std::string(reason != nullptr ? reason : "?") + ";";
        }
        return reasons;
    }
};

// What this side cannot take ends the link as the peer's going away does, and the peer is told
// why with the alert TLS has for it.
TEST(TlsPskNetwork, ARecordThisSideCannotTakeEndsTheLinkWithTheAlertForIt) {
    struct Case {
        const char* what;
        std::function<void(RawTlsPeer&)> act;
        const char* alert;
    };
    // Writes to the TCP socket underneath TLS, so the bytes reach the other side exactly as given,
    // neither encrypted nor authenticated.
    const auto raw = [](std::string bytes) {
        return [bytes](RawTlsPeer& peer) {
            ASSERT_EQ(::send(peer.descriptor, bytes.data(), bytes.size(), MSG_NOSIGNAL),
                      static_cast<ssize_t>(bytes.size()));
        };
    };
    // The length is given because the header contains a zero byte, where a plain C string would
    // end. Its last two bytes, 0x0028, announce the 40 bytes that follow, so the record is
    // complete and fails only when it is authenticated.
    const std::string forged = std::string("\x17\x03\x03\x00\x28", 5) + std::string(40, '\x5a');
    // Just a header announcing 0x4800 = 18432 bytes with none behind it: the other side has to
    // object to the length alone, without waiting for the body.
    const std::string oversized = std::string("\x17\x03\x03\x48\x00", 5);
    const Case cases[] = {
        {"a record that does not authenticate", raw(forged), "sslv3 alert bad record mac"},
        {"a record longer than any this suite makes", raw(oversized), "tlsv1 alert record overflow"},
        {"a renegotiation",
         [](RawTlsPeer& peer) {
             // This only marks the renegotiation as wanted; SSL_do_handshake sends the request
             // and, on a blocking socket, waits for the answer, which must not be a completed
             // handshake.
             ASSERT_EQ(SSL_renegotiate(peer.ssl), 1);
             EXPECT_NE(SSL_do_handshake(peer.ssl), 1);
         },
         "sslv3 alert unexpected message"},
    };
    for (const Case& c : cases) {
        TlsPskNetwork network;
        Server server(network, parametersFor("1234"));
        RawTlsPeer peer(server.listener->port(), parametersFor("1234"));
        ASSERT_NE(peer.ssl, nullptr) << c.what;
        ASSERT_EQ(SSL_connect(peer.ssl), 1) << c.what << ": " << RawTlsPeer::errors();
        ASSERT_TRUE(waitUntil(
            [&] { return server.at(0) != nullptr && server.at(0)->read([](End& e) { return e.ready; }); }));
        // Bytes before the fault still arrive.
        ASSERT_EQ(SSL_write(peer.ssl, "before", 6), 6);
        // Waiting for the bytes before causing the fault keeps the two apart, so the fault cannot
        // overtake the check.
        ASSERT_TRUE(waitUntil([&] {
            return server.at(0)->read([](End& e) { return e.received; }) == "before";
        })) << c.what;
        // Drops anything left from the handshake, so the reasons collected below come from the
        // fault alone.
        ERR_clear_error();
        c.act(peer);
        ASSERT_TRUE(waitUntil([&] {
            return server.at(0)->read([](End& e) { return e.failure.has_value(); });
        })) << c.what;
        EXPECT_EQ(server.at(0)->read([](End& e) { return e.failure; }), PskConnectionFailure::ended)
            << c.what;
        char byte = 0;
        // The alert is noticed only when the peer reads, so this read has to come before errors().
        // It must give no data: 0 or less means the link has ended or failed.
        EXPECT_LE(SSL_read(peer.ssl, &byte, 1), 0) << c.what;
        EXPECT_NE(RawTlsPeer::errors().find(c.alert), std::string::npos) << c.what;
    }
}

TEST(TlsPskNetwork, ListeningOnATakenPortIsAnError) {
    TlsPskNetwork network;
    Server first(network, parametersFor("1"));
    // The listener's constructor throws on the network thread, and the exception is carried over
    // to this one. The first server has to stay alive meanwhile, as it is what holds the port.
    EXPECT_THROW(network.listen(QHostAddress::LocalHost, first.listener->port(), parametersFor("1"),
                                [](PskConnectionPtr) {}),
                 NetError);
}

}  // namespace
}  // namespace brimvale
