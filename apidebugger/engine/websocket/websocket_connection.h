#pragma once

#include "apidebugger/engine/prepare/request_preparation.h"
#include "apidebugger/engine/websocket/websocket_frame.h"
#include "core/kept_sentence.h"

#include <QDateTime>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QUuid>

#include <memory>
#include <optional>
#include <vector>

class QSslSocket;
class QTimer;

namespace brimvale {

// One interactive WebSocket connection of a request tab, with a bounded log of everything that
// happened. Every connect makes a new socket; signals of an earlier one are ignored. Lives on
// the main thread, as its socket does. The protocol is ours over a TCP or TLS socket (handshake
// and frames), so that a server breaking it (a masked frame, a bad close code, text that is not
// UTF-8) fails the connection with the close code the protocol asks for and a sentence saying
// what the server did.
class ApiWebSocketConnection : public QObject {
    Q_OBJECT

public:
    enum class State { disconnected, connecting, connected };
    enum class Direction { sent, received, event };

    struct Event {
        enum class Kind { connecting, connected, closed, failed, pong, disconnected };
        Kind kind = Kind::disconnected;
        QString text;                     // connecting: the address; failed: the description
        std::optional<QString> protocol;  // connected
        int code = 0;                     // closed; connecting: the status of the redirect that led there
        std::optional<QString> reason;    // closed
        double seconds = 0;               // pong
        // failed: the sentences of ours `text` is made of (in English), kept to be said in the
        // reader's language when shown; none when the text is the system's own.
        std::vector<KeptSentence> sentences;

        bool operator==(const Event& other) const = default;
    };

    struct Entry {
        QUuid id = QUuid::createUuid();
        QDateTime date = QDateTime::currentDateTimeUtc();
        Direction direction = Direction::event;
        QString text;
        qint64 bytes = 0;
        bool isBinary = false;
        std::optional<Event> event;
    };

    static constexpr int kMaxLogEntries = 1000;
    static constexpr qint64 kMaxMessageBytes = 16777216;
    static constexpr qsizetype kMaxLoggedTextBytes = 1048576;
    static constexpr qsizetype kLoggedBinaryBytes = 512;

    explicit ApiWebSocketConnection(QObject* parent = nullptr);
    ~ApiWebSocketConnection() override;

    State state() const { return state_; }
    const std::vector<Entry>& entries() const { return entries_; }
    const std::optional<QString>& negotiatedProtocol() const { return negotiatedProtocol_; }

    // Hops a handshake follows at most, as the HTTP executor does.
    static constexpr int kMaxRedirects = 16;

    // `request` comes from makeURLRequest: its Sec-WebSocket-Protocol header names the
    // subprotocols asked for. An untrusted certificate is accepted only when allowInsecure, and
    // only on the request's own origin. A handshake answered with a redirect goes on to the
    // address it names (ws or wss; http and https stand for them) when followRedirects, by the
    // HTTP executor's rules: the headers named in credentialHeaders and the sensitive ones stay
    // behind once a hop leaves the first address's origin, and 16 hops at most.
    void connectTo(const ApiPreparedRequest& request, bool allowInsecure,
                   const QStringList& credentialHeaders = {}, bool followRedirects = true);
    void send(const ApiWebSocketMessage& message);
    void disconnectSocket(bool log);
    void ping();

    // For the panes, which may clear the log; the connection keeps appending.
    void clearEntries();

Q_SIGNALS:
    void stateChanged();
    void entriesChanged();

private:
    void append(Entry entry);
    void logEvent(Event event);
    void finish(Event event, int closeCode);
    Entry messageEntry(const QString* text, const QByteArray* data, Direction direction) const;
    struct Link;
    struct Attempt;

    // The socket for the handshake of the current attempt to `url`, then its start (kept apart so
    // that the log entry comes between, and a handler of it may still take the attempt back).
    void prepareLink(const QUrl& url, const ApiHeaderList& headers);
    void startLink();
    // A redirect answer: on to the address it names, or the failure that says why not.
    void followRedirect(int status, const QString& location);
    void readHandshake(Link& link);
    void readFrames(Link& link, QByteArrayView bytes);
    void fail(const QString& description);
    void fail(std::vector<KeptSentence> sentences, int closeCode = websocket_frame::kNormalClosure);
    void socketEnded();
    void sendFrame(websocket_frame::Opcode opcode, QByteArrayView payload);
    // Writes a close frame and lets the socket go once it is out; the link is forgotten.
    void closeLink(int code, QByteArrayView reason = {});

    State state_ = State::disconnected;
    std::vector<Entry> entries_;
    std::optional<QString> negotiatedProtocol_;
    std::unique_ptr<Link> link_;
    std::unique_ptr<Attempt> attempt_;
    quint64 generation_ = 0;
};

}  // namespace brimvale
