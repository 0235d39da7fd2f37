#pragma once

#include "testing/standin/http_message.h"

#include <QObject>
#include <QPointer>

class QSslSocket;
class QTimer;

namespace brimvale::testing {

class StandInServerCore;

// One accepted TLS connection of the stand-in server: reads HTTP/1.1 requests one after the
// other, asks the core for each reply and writes it, faults included. Lives on the server's
// thread; deletes itself when the connection ends or is handed over to the WebSocket server.
class HttpConnection : public QObject {
    Q_OBJECT

public:
    HttpConnection(QSslSocket* socket, int number, StandInServerCore* core);
    ~HttpConnection() override;

    int number() const { return number_; }
    // Gives the socket away (for a WebSocket upgrade) and goes away.
    QSslSocket* release();
    void close();

private:
    static constexpr qsizetype kMaxHeaderBytes = 64 * 1024;
    static constexpr qint64 kMaxBodyBytes = 64LL * 1024 * 1024;

    enum class State { Headers, Body, Replying, Closing };

    void readMore();
    bool readHeaders();
    bool readBody();
    void dispatch();
    void send(const HttpResponse& response);
    void writeStreamed();
    void finishReply();
    void refuse(int status, const char* reason);
    void end();

    QPointer<QSslSocket> socket_;
    StandInServerCore* core_;
    int number_;
    State state_ = State::Headers;
    HttpRequest request_;
    qint64 bodyRemaining_ = 0;
    bool chunkedBody_ = false;
    bool closeAfterReply_ = false;
    // A streamed body in progress.
    qint64 streamRemaining_ = 0;
    bool streamChunked_ = false;
    bool closeAfterStream_ = false;
};

}  // namespace brimvale::testing
