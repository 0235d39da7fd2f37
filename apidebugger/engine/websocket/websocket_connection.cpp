/*
 * Carries one WebSocket connection at a time, from the HTTP upgrade through redirects and frames
 * to the close, and logs what happens. connectTo() prepares a link and startLink() dials it;
 * incoming bytes go to readHandshake() until the upgrade is accepted and to readFrames() after
 * that. Failures and the server's close end in finish(), which lets the link go before it tells
 * anyone. Signals may run handlers that reconnect or disconnect, so code that still needs the link
 * afterwards first compares its pointer or generation.
 */
#include "apidebugger/engine/websocket/websocket_connection.h"

#include "apidebugger/engine/http/http_executor.h"
#include "apidebugger/engine/http/response_presentation.h"
#include "apidebugger/engine/http/status_text.h"
#include "apidebugger/engine/websocket/websocket_frame_reader.h"
#include "apidebugger/engine/websocket/websocket_handshake.h"

#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QSslSocket>
#include <QTimer>
#include <QUrl>

#include <algorithm>

namespace brimvale {

// The state of one socket. Each redirect hop gets a new link, and link_ is null whenever there is
// nothing to connect or close.
struct ApiWebSocketConnection::Link {
    // The number of the connectTo() call this link belongs to; the hops of one redirect chain
    // share it.
    quint64 generation = 0;
    ApiHeaderList headers;         // the handshake's own, for the next hop of a redirect
    QSslSocket* socket = nullptr;  // ours: let go by closeLink
    QTimer* handshakeTimer = nullptr;  // a child of the socket
    std::optional<WebSocketHandshake> handshake;
    QByteArray head;  // the handshake answer as far as it came
    WebSocketFrameReader reader{kMaxMessageBytes};
    // Set once the upgrade is accepted. It decides whether incoming bytes are handshake or frames,
    // and whether frames may be sent.
    bool open = false;
    bool peerGone = false;  // the server closed the connection: nothing more can be written
    // Runs from a ping until its pong; empty when no answer is awaited.
    std::optional<QElapsedTimer> ping;
};

ApiWebSocketConnection::ApiWebSocketConnection(QObject* parent) : QObject(parent) {}

ApiWebSocketConnection::~ApiWebSocketConnection() {
    if (link_) {
        // The signals are cut first, because abort() can emit disconnected and would call back
        // into an object being destroyed. No close frame is sent here.
        link_->socket->disconnect(this);
        link_->socket->abort();
        delete link_->socket;
    }
}

void ApiWebSocketConnection::append(Entry entry) {
    entries_.push_back(std::move(entry));
    // Drops the oldest entries, so the log keeps the last kMaxLogEntries.
    if (entries_.size() > std::size_t(kMaxLogEntries)) {
        entries_.erase(entries_.begin(), entries_.end() - kMaxLogEntries);
    }
    Q_EMIT entriesChanged();
}

void ApiWebSocketConnection::clearEntries() {
    entries_.clear();
    Q_EMIT entriesChanged();
}

void ApiWebSocketConnection::logEvent(Event event) {
    Entry entry;
    entry.event = std::move(event);
    append(std::move(entry));
}

// Callers pass either text or data and null for the other; data wins if both are set. The byte
// count is that of the whole message even where the logged text is cut short, and text is counted
// in UTF-8, so "é" counts 2.
ApiWebSocketConnection::Entry ApiWebSocketConnection::messageEntry(const QString* text, const QByteArray* data,
                                                                   Direction direction) const {
    Entry entry;
    entry.direction = direction;
    if (data != nullptr) {
        entry.isBinary = true;
        entry.bytes = data->size();
        entry.text = hexDump(*data, kLoggedBinaryBytes);
    } else if (text != nullptr) {
        const QByteArray utf8 = text->toUtf8();
        entry.bytes = utf8.size();
        entry.text = utf8.size() <= kMaxLoggedTextBytes ? *text : QString::fromUtf8(utf8.left(kMaxLoggedTextBytes));
    }
    return entry;
}

namespace {

// A sentence of ours, kept as its English format and values to be said in the reader's language.
KeptSentence ours(const char* format, const QStringList& values = {}) {
    KeptSentence sentence{QString::fromUtf8(format), {}};
    for (const QString& value : values) {
        sentence.values.push_back(SentenceValue{value, std::nullopt});
    }
    return sentence;
}

KeptSentence faultSentence(WebSocketFrameReader::Fault fault) {
    using Fault = WebSocketFrameReader::Fault;
    switch (fault) {
    case Fault::maskedFrame:
        return ours(
            QT_TRANSLATE_NOOP("Localizable", "The server sent a masked frame, which servers must not do."));
    case Fault::reservedBits:
        return ours(QT_TRANSLATE_NOOP("Localizable", "The server sent a frame with reserved bits set."));
    case Fault::unknownOpcode:
        return ours(QT_TRANSLATE_NOOP("Localizable", "The server sent a frame of an unknown type."));
    case Fault::fragmentedControl:
        return ours(QT_TRANSLATE_NOOP("Localizable", "The server split a control frame into pieces."));
    case Fault::oversizedControl:
        return ours(
            QT_TRANSLATE_NOOP("Localizable", "The server sent a control frame longer than 125 bytes."));
    case Fault::unexpectedContinuation:
        return ours(QT_TRANSLATE_NOOP("Localizable", "The server continued a message it had not started."));
    case Fault::interruptedMessage:
        return ours(QT_TRANSLATE_NOOP("Localizable",
                                      "The server started a new message before it finished the last one."));
    case Fault::badLength:
        return ours(QT_TRANSLATE_NOOP("Localizable", "The server sent a frame with an impossible length."));
    case Fault::messageTooBig:
        return ours(QT_TRANSLATE_NOOP("Localizable", "The server sent a message larger than 16 MB."));
    case Fault::invalidText:
        return ours(
            QT_TRANSLATE_NOOP("Localizable", "The server sent a text message that is not valid UTF-8."));
    case Fault::badClosePayload:
        return ours(QT_TRANSLATE_NOOP("Localizable", "The server sent a damaged close frame."));
    case Fault::invalidCloseCode:
        return ours(QT_TRANSLATE_NOOP("Localizable", "The server closed with a code that may not be sent."));
    case Fault::invalidCloseReason:
        return ours(QT_TRANSLATE_NOOP("Localizable", "The server's close reason is not valid UTF-8."));
    }
    return {};
}

KeptSentence handshakeSentence(const WebSocketHandshake::Answer& answer) {
    using Outcome = WebSocketHandshake::Outcome;
    switch (answer.outcome) {
    case Outcome::refused: {
        // The status the way a refused handshake has always been shown: "HTTP 403 · Forbidden";
        // a class's name, as a code without a phrase has, in the reader's language as the
        // response's status says it.
        const QString reason = answer.reason.isEmpty() ? statusText(answer.status) : answer.reason;
        return {QStringLiteral("HTTP %1 \u00b7 %2"),
                {SentenceValue{QString::number(answer.status), std::nullopt},
                 SentenceValue{reason, std::nullopt, isStatusClassName(reason)}}};
    }
    case Outcome::notHTTP:
        return ours(QT_TRANSLATE_NOOP("Localizable", "The server's answer is not HTTP."));
    case Outcome::headTooLarge:
        return ours(QT_TRANSLATE_NOOP("Localizable", "The response's headers are too large."));
    case Outcome::notUpgraded:
        return ours(QT_TRANSLATE_NOOP("Localizable", "The server did not switch to the WebSocket protocol."));
    case Outcome::badAccept:
        return ours(QT_TRANSLATE_NOOP("Localizable",
                                      "The server's handshake does not answer the key that was sent."));
    case Outcome::unofferedProtocol:
        return ours(QT_TRANSLATE_NOOP("Localizable", "The server chose a subprotocol that was not offered."));
    case Outcome::unofferedExtension:
        return ours(
            QT_TRANSLATE_NOOP("Localizable", "The server turned on an extension that was not offered."));
    // readHandshake() deals with these two before it asks for a sentence, so they have none.
    case Outcome::incomplete:
    case Outcome::accepted:
        break;
    }
    return {};
}

bool isRedirectAnswer(int status) {
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

// bounded(256) gives 0 to 255, so each byte can take every value.
QByteArray randomBytes(int count) {
    QByteArray bytes(count, Qt::Uninitialized);
    for (char& byte : bytes) {
        byte = char(QRandomGenerator::system()->bounded(256));
    }
    return bytes;
}

// Splits one 32-bit number into four mask bytes, lowest first: 0x04030201 becomes 1, 2, 3, 4. The
// protocol wants a fresh, unpredictable mask for each client frame.
websocket_frame::MaskKey randomMaskKey() {
    const quint32 value = QRandomGenerator::system()->generate();
    return {std::uint8_t(value), std::uint8_t(value >> 8), std::uint8_t(value >> 16), std::uint8_t(value >> 24)};
}

}  // namespace

// What one connect asked for, kept through the redirects of its handshake.
struct ApiWebSocketConnection::Attempt {
    // The address the request named. Every hop is compared with it, not with the hop before, to
    // decide on certificates and credentials.
    QUrl original;
    // The address of the present hop, against which a relative redirect is resolved.
    QUrl current;
    bool allowInsecure = false;
    QSet<QString> credentialHeaders;
    bool followRedirects = true;
    double timeout = 30;
    // Redirects followed so far; it starts at 0 with each connect.
    int hops = 0;
};

void ApiWebSocketConnection::connectTo(const ApiPreparedRequest& request, bool allowInsecure,
                                       const QStringList& credentialHeaders, bool followRedirects) {
    // Ends any earlier connection without a log entry, since link_ must be empty before
    // prepareLink() fills it.
    disconnectSocket(false);
    auto attempt = std::make_unique<Attempt>();
    attempt->original = QUrl(request.url, QUrl::StrictMode);
    attempt->current = attempt->original;
    attempt->allowInsecure = allowInsecure;
    for (const QString& name : credentialHeaders) {
        // Header names do not depend on case, so they are kept in lower case for comparing.
        attempt->credentialHeaders.insert(name.toLower());
    }
    attempt->followRedirects = followRedirects;
    attempt->timeout = request.timeout;
    attempt_ = std::move(attempt);
    ++generation_;
    // The link exists before any signal goes out, because disconnectSocket() does nothing without
    // one: a handler that cancels now has something to end. Nothing is dialled yet.
    prepareLink(attempt_->original, request.headers);
    Link* const prepared = link_.get();

    state_ = State::connecting;
    negotiatedProtocol_.reset();
    Q_EMIT stateChanged();
    logEvent({Event::Kind::connecting, request.url, std::nullopt, 0, std::nullopt, 0});
    if (link_.get() != prepared) {
        return;  // a handler of the log started another connection, or ended this one
    }
    startLink();
}

// Builds the socket, its timer and its signal handlers for one hop, but does not connect. The
// previous link must have been closed already, as link_ holds its socket by a plain pointer and
// overwriting it would not free that socket.
void ApiWebSocketConnection::prepareLink(const QUrl& url, const ApiHeaderList& headers) {
    const bool secure = url.scheme().compare(QLatin1String("wss"), Qt::CaseInsensitive) == 0;
    // A hop to another origin is verified whatever the request allows, as in the HTTP executor.
    const bool allowInsecure = attempt_->allowInsecure && isSameOrigin(url, attempt_->original);

    auto link = std::make_unique<Link>();
    link->generation = generation_;
    link->headers = headers;
    // The key is 16 random bytes in Base64, which makes 24 characters. A new one is made for each
    // hop.
    link->handshake.emplace(url, headers, randomBytes(16).toBase64());
    auto* socket = new QSslSocket;
    link->socket = socket;
    link->handshakeTimer = new QTimer(socket);
    link->handshakeTimer->setSingleShot(true);
    const quint64 generation = link->generation;
    const QSslSocket* const owner = socket;
    // Handlers ask this first whether their socket still matters. The generation tells one connect
    // from the next and the socket tells the hops of one redirect chain apart, as those share a
    // generation.
    const auto current = [this, generation, owner]() -> Link* {
        return link_ && link_->generation == generation && link_->socket == owner ? link_.get() : nullptr;
    };

    const auto writeHandshake = [socket, current] {
        if (Link* live = current()) {
            socket->write(live->handshake->request());
        }
    };
    // With wss the request must wait for encryption to be up, not just for the TCP connection.
    connect(socket, secure ? &QSslSocket::encrypted : &QSslSocket::connected, this, writeHandshake);
    connect(socket, &QSslSocket::readyRead, this, [this, socket, current] {
        Link* live = current();
        if (live == nullptr) {
            return;
        }
        // The upgrade may be accepted during one read, so this is asked anew each time bytes
        // arrive.
        if (!live->open) {
            live->head += socket->readAll();
            readHandshake(*live);
        } else {
            readFrames(*live, socket->readAll());
        }
    });
    connect(socket, &QSslSocket::sslErrors, this, [socket, allowInsecure](const QList<QSslError>&) {
        // Without this call Qt ends the connection on a certificate error, which then arrives as
        // errorOccurred.
        if (allowInsecure) {
            socket->ignoreSslErrors();
        }
    });
    connect(socket, &QSslSocket::errorOccurred, this, [this, socket, current](QAbstractSocket::SocketError error) {
        if (current() == nullptr) {
            return;
        }
        // The server's end of the connection takes the same path as disconnected, so bytes not yet
        // read are handled first. If both signals come, the second finds no link and does nothing.
        if (error == QAbstractSocket::RemoteHostClosedError) {
            socketEnded();
        } else {
            fail(socket->errorString());
        }
    });
    connect(socket, &QSslSocket::disconnected, this, [this, current] {
        if (current() != nullptr) {
            socketEnded();
        }
    });
    connect(link->handshakeTimer, &QTimer::timeout, this, [this, current] {
        if (current() != nullptr) {
            fail({ours(QT_TRANSLATE_NOOP("Localizable", "The request timed out."))});
        }
    });

    link_ = std::move(link);
    attempt_->current = url;
}

void ApiWebSocketConnection::startLink() {
    const QUrl& url = attempt_->current;
    const bool secure = url.scheme().compare(QLatin1String("wss"), Qt::CaseInsensitive) == 0;
    // Each hop gets the full timeout anew. It is turned from seconds to milliseconds, 30 becoming
    // 30000, and clamped to between 1 ms and the largest int, so the conversion cannot overflow.
    link_->handshakeTimer->start(int(std::clamp(attempt_->timeout * 1000, 1.0, 2147483647.0)));
    // An address without a port uses 443 for wss and 80 for ws.
    const quint16 port = quint16(url.port(secure ? 443 : 80));
    if (secure) {
        link_->socket->connectToHostEncrypted(url.host(), port);
    } else {
        link_->socket->connectToHost(url.host(), port);
    }
}

// Replaces the link with one for the address the server named, or fails. It destroys the present
// link, so a caller must not touch its own reference to it afterwards.
void ApiWebSocketConnection::followRedirect(int status, const QString& location) {
    const QUrl from = attempt_->current;
    QUrl next = from.resolved(QUrl(location));
    // The handshake is HTTP: a redirect may name the address as http or https.
    const QString scheme = next.scheme().toLower();
    if (scheme == QLatin1String("http")) {
        next.setScheme(QStringLiteral("ws"));
    } else if (scheme == QLatin1String("https")) {
        next.setScheme(QStringLiteral("wss"));
    }
    const QString target = next.toString(QUrl::FullyEncoded);
    if (!next.isValid() || next.host().isEmpty() ||
        (next.scheme() != QLatin1String("ws") && next.scheme() != QLatin1String("wss"))) {
        fail({ours(
            QT_TRANSLATE_NOOP("Localizable",
                              "The server redirected the handshake to %1, which is not a WebSocket address."),
            {location})});
        return;
    }
    // Exactly kMaxRedirects hops are followed; the answer that asks for one more fails.
    if (attempt_->hops >= kMaxRedirects) {
        fail({ours(QT_TRANSLATE_NOOP("Localizable", "The server redirected the handshake too many times."))});
        return;
    }
    ++attempt_->hops;
    // Read from the old link before it is closed. Each hop starts from the headers the last one
    // sent, so a credential once taken out does not come back later in the chain.
    const ApiHeaderList headers =
        stripCredentialsOnRedirect(link_->headers, attempt_->original, next, attempt_->credentialHeaders);
    closeLink(websocket_frame::kNormalClosure);  // not open yet: the socket just goes
    prepareLink(next, headers);
    // The same check as in connectTo(): the log entry may run a handler that ends or replaces this
    // link.
    Link* const prepared = link_.get();
    logEvent({Event::Kind::connecting, target, std::nullopt, status, std::nullopt, 0});
    if (link_.get() != prepared) {
        return;
    }
    startLink();
}

// Works on all bytes collected so far, since the answer can arrive in pieces. An incomplete one
// just waits for more, with the timer still running.
void ApiWebSocketConnection::readHandshake(Link& link) {
    const WebSocketHandshake::Answer answer = link.handshake->read(link.head);
    if (answer.outcome == WebSocketHandshake::Outcome::incomplete) {
        return;
    }
    // A redirect is followed only if it names a location and the request allows it. Otherwise its
    // status is reported like that of any refused handshake.
    if (answer.outcome == WebSocketHandshake::Outcome::refused && isRedirectAnswer(answer.status) &&
        answer.location && !answer.location->trimmed().isEmpty() && attempt_ && attempt_->followRedirects) {
        followRedirect(answer.status, *answer.location);
        return;
    }
    if (answer.outcome != WebSocketHandshake::Outcome::accepted) {
        fail({handshakeSentence(answer)});
        return;
    }
    // The timeout covers the handshake only; an open connection may stay silent as long as it
    // likes.
    link.handshakeTimer->stop();
    link.open = true;
    // The server may send its first frames together with the answer. They are copied out now, as
    // no further readyRead is certain to announce them.
    const QByteArray frames = link.head.mid(answer.headBytes);
    link.head.clear();
    const quint64 generation = link.generation;
    state_ = State::connected;
    // An empty protocol is treated as none chosen.
    negotiatedProtocol_ = answer.protocol && !answer.protocol->isEmpty() ? answer.protocol : std::nullopt;
    Q_EMIT stateChanged();
    logEvent({Event::Kind::connected, QString(), negotiatedProtocol_, 0, std::nullopt, 0});
    // The signal and the log entry may have replaced or ended the connection. Bytes from the old
    // one must not reach the reader of a new one.
    if (!frames.isEmpty() && link_ && link_->generation == generation) {
        readFrames(*link_, frames);
    }
}

void ApiWebSocketConnection::readFrames(Link& link, QByteArrayView bytes) {
    using Kind = WebSocketFrameReader::Item::Kind;
    // Copied, because the link may be gone by the time it is compared.
    const quint64 generation = link.generation;
    for (WebSocketFrameReader::Item& item : link.reader.feed(bytes)) {
        // Every entry reaches the panes at once, and a handler may reconnect or disconnect.
        if (!link_ || link_->generation != generation) {
            return;
        }
        switch (item.kind) {
        case Kind::text:
            append(messageEntry(&item.text, nullptr, Direction::received));
            break;
        case Kind::binary:
            append(messageEntry(nullptr, &item.payload, Direction::received));
            break;
        case Kind::ping:
            // A pong has to carry the payload of its ping. Pings are answered but not logged.
            sendFrame(websocket_frame::Opcode::pong, item.payload);
            break;
        case Kind::pong:
            // A pong that no ping waits for is ignored. Otherwise the time since the ping is
            // logged in seconds: 25,000,000 ns give 0.025.
            if (link_->ping) {
                const double seconds = double(link_->ping->nsecsElapsed()) / 1e9;
                link_->ping.reset();
                logEvent({Event::Kind::pong, QString(), std::nullopt, 0, std::nullopt, seconds});
            }
            break;
        case Kind::close:
            // The answer repeats the server's code, as the closing handshake asks.
            finish({Event::Kind::closed, QString(), std::nullopt, item.closeCode, item.reason, 0}, item.closeCode);
            return;
        case Kind::fault:
            // The reader chooses the close code that fits the fault; it is sent to the server and
            // also shown in the log.
            fail({faultSentence(*item.fault),
                  ours(QT_TRANSLATE_NOOP("Localizable", "The connection was closed with code %1."),
                       {QString::number(item.closeCode)})},
                 item.closeCode);
            return;
        }
    }
}

// Handles the end of the TCP connection. If the unread bytes held a close frame, a fault or a
// refusal, that has already been reported and nothing is added; only an end without explanation is
// a failure of its own.
void ApiWebSocketConnection::socketEnded() {
    if (!link_) {
        return;
    }
    if (link_->socket->bytesAvailable() > 0) {
        // What came before the end is read first: it may hold the close frame, or a redirect
        // whose next hop is another link.
        const QSslSocket* const socket = link_->socket;
        const QByteArray rest = link_->socket->readAll();
        if (link_->open) {
            readFrames(*link_, rest);
        } else {
            link_->head += rest;
            readHandshake(*link_);
        }
        // Reading the rest either ended the link or moved on to another hop, whose socket is a
        // different one.
        if (!link_ || link_->socket != socket) {
            return;
        }
    }
    // Set before fail(), so that closeLink() neither writes a close frame nor waits for one to go
    // out.
    link_->peerGone = true;
    fail({ours(
        link_->open
            ? QT_TRANSLATE_NOOP("Localizable", "The server closed the connection without a close frame.")
            : QT_TRANSLATE_NOOP("Localizable", "The server closed the connection during the handshake."))});
}

// Takes the socket's own error text as it is, so it carries no sentences to translate.
void ApiWebSocketConnection::fail(const QString& description) {
    finish({Event::Kind::failed, description, std::nullopt, 0, std::nullopt, 0}, websocket_frame::kNormalClosure);
}

// Joins the English sentences with spaces for the plain description and keeps the sentences
// themselves for translation.
void ApiWebSocketConnection::fail(std::vector<KeptSentence> sentences, int closeCode) {
    QStringList english;
    for (const KeptSentence& sentence : sentences) {
        english << sentence.english();
    }
    finish({Event::Kind::failed, english.join(u' '), std::nullopt, 0, std::nullopt, 0, std::move(sentences)},
           closeCode);
}

// The one way out for failures and for the server's close. Without a link it does nothing, so one
// connection reports its end once. The link goes first and the state changes before the signal, so
// a handler sees a finished connection and may start a new one.
void ApiWebSocketConnection::finish(Event event, int closeCode) {
    if (!link_) {
        return;
    }
    closeLink(closeCode);
    state_ = State::disconnected;
    Q_EMIT stateChanged();
    logEvent(std::move(event));
}

// Frames are dropped silently unless the connection is open; before that the server still expects
// HTTP.
void ApiWebSocketConnection::sendFrame(websocket_frame::Opcode opcode, QByteArrayView payload) {
    if (link_ && link_->open) {
        link_->socket->write(websocket_frame::encodeClientFrame(opcode, payload, randomMaskKey()));
    }
}

// Takes the link away and lets its socket end, without signals or log entries; the callers add
// those.
void ApiWebSocketConnection::closeLink(int code, QByteArrayView reason) {
    if (!link_) {
        return;
    }
    // The close frame is sent while link_ is still set, as sendFrame() needs it. Before the
    // upgrade, or once the server is gone, there is nobody to send it to.
    if (link_->open && !link_->peerGone && link_->socket->state() == QAbstractSocket::ConnectedState) {
        // kNoStatusReceived means that no code was given and may not be sent as one, so the close
        // frame stays empty.
        sendFrame(websocket_frame::Opcode::close, code == websocket_frame::kNoStatusReceived
                                                       ? QByteArray()
                                                       : websocket_frame::closePayload(code, reason));
    }
    const std::unique_ptr<Link> link = std::move(link_);
    QSslSocket* socket = link->socket;
    // From here on nothing the old socket does reaches this object, so its end cannot be taken for
    // the end of a later connection.
    socket->disconnect(this);
    link->handshakeTimer->stop();
    // With nothing waiting to be written, or nobody to write to, the socket can go at once.
    // deleteLater() is needed because this often runs inside one of the socket's own signals.
    if (link->peerGone || socket->state() != QAbstractSocket::ConnectedState || socket->bytesToWrite() == 0) {
        socket->abort();
        socket->deleteLater();
        return;
    }
    // The close frame goes out before the socket does; a peer that never reads it has two seconds.
    // Held as a child meanwhile, so the connection's end takes a lingering socket with it.
    socket->setParent(this);
    connect(socket, &QSslSocket::disconnected, socket, &QObject::deleteLater);
    // The socket is the timer's context, so the timer does nothing if the socket was deleted
    // earlier.
    QTimer::singleShot(2000, socket, [socket] {
        socket->abort();
        socket->deleteLater();
    });
    // Lets the written bytes go out before it closes, where abort() would throw them away.
    socket->disconnectFromHost();
}

// The close from this side. The flag decides whether it gets a log entry; connectTo() passes false
// because its own entry follows. Without a link neither signal nor entry is made.
void ApiWebSocketConnection::disconnectSocket(bool log) {
    if (!link_) {
        return;
    }
    closeLink(websocket_frame::kNormalClosure);
    state_ = State::disconnected;
    Q_EMIT stateChanged();
    if (log) {
        logEvent({Event::Kind::disconnected, QString(), std::nullopt, 0, std::nullopt, 0});
    }
}

void ApiWebSocketConnection::send(const ApiWebSocketMessage& message) {
    // Messages are accepted only after the handshake; earlier ones are dropped without a log
    // entry, not queued.
    if (state_ != State::connected || !link_) {
        return;
    }
    if (message.isBinary) {
        // append() runs handlers that may end the connection, which is why sendFrame() looks at
        // the link again.
        append(messageEntry(nullptr, &message.data, Direction::sent));
        sendFrame(websocket_frame::Opcode::binary, message.data);
    } else {
        append(messageEntry(&message.text, nullptr, Direction::sent));
        sendFrame(websocket_frame::Opcode::text, message.text.toUtf8());
    }
}

void ApiWebSocketConnection::ping() {
    if (state_ != State::connected || !link_) {
        return;
    }
    // A second ping before the pong starts the clock again, so the next pong is timed from the
    // latest one.
    link_->ping.emplace();
    link_->ping->start();
    sendFrame(websocket_frame::Opcode::ping, {});
}

}  // namespace brimvale
