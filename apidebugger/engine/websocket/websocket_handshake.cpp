/*
 * Composes the HTTP upgrade request for a WebSocket URL and judges the server's response to it.
 * The constructor writes the request and keeps what the verdict needs: the accept value derived
 * from the key, and the subprotocols the caller's headers offer. read changes nothing in the
 * object, so it can be called again with a longer buffer while the outcome is incomplete. Its
 * checks run in order, and the first that fails decides the outcome.
 */
#include "apidebugger/engine/websocket/websocket_handshake.h"

#include <QCryptographicHash>
#include <QRegularExpression>

#include <map>

namespace brimvale {

namespace {

// The protocol fixes this value; both ends must hash the same bytes or the accept check fails.
const QByteArray kGuid = QByteArrayLiteral("258EAFA5-E914-47DA-95CA-C5AB0DC85B11");

// Names the constructor writes itself, plus extensions, which are never offered. Dropping the
// caller's versions avoids duplicates and lets read refuse any extension the server names.
bool isHandshakeHeader(const QString& name) {
    static const QStringList owned = {QStringLiteral("host"), QStringLiteral("upgrade"), QStringLiteral("connection"),
                                      QStringLiteral("sec-websocket-key"), QStringLiteral("sec-websocket-version"),
                                      QStringLiteral("sec-websocket-extensions")};
    return owned.contains(name.trimmed().toLower());
}

// Empty pieces vanish: "a, ,b" gives a and b, and a value of only commas and spaces gives an empty
// list.
QStringList tokens(const QString& value) {
    QStringList list;
    for (const QString& piece : value.split(u',', Qt::SkipEmptyParts)) {
        const QString token = piece.trimmed();
        if (!token.isEmpty()) {
            list << token;
        }
    }
    return list;
}

}  // namespace

WebSocketHandshake::WebSocketHandshake(const QUrl& url, const std::vector<ApiHeader>& headers, const QByteArray& key)
    : accept_(acceptFor(key)) {
    QByteArray target = url.path(QUrl::FullyEncoded).toUtf8();
    // A request line needs a target, so a URL with only the query x=1 asks for "/?x=1".
    if (target.isEmpty()) {
        target = "/";
    }
    if (url.hasQuery()) {
        target += '?' + url.query(QUrl::FullyEncoded).toUtf8();
    }
    const bool secure = url.scheme().compare(QLatin1String("wss"), Qt::CaseInsensitive) == 0;
    QByteArray host = url.host(QUrl::FullyEncoded).toUtf8();
    // QUrl gives an IPv6 host without brackets; they are put back so its colons cannot be taken
    // for the port's: ::1 becomes [::1].
    if (host.contains(':')) {
        host = '[' + host + ']';
    }
    const int port = url.port(-1);
    // Only a port that differs from the scheme's default is written: 443 is left out for wss but
    // kept for ws.
    if (port != -1 && port != (secure ? 443 : 80)) {
        host += ':' + QByteArray::number(port);
    }
    request_ = "GET " + target + " HTTP/1.1\r\nHost: " + host +
               "\r\nUpgrade: websocket\r\nConnection: Upgrade\r\nSec-WebSocket-Key: " + key +
               "\r\nSec-WebSocket-Version: 13\r\n";
    for (const ApiHeader& header : headers) {
        if (isHandshakeHeader(header.name)) {
            continue;
        }
        if (header.name.trimmed().compare(QLatin1String("Sec-WebSocket-Protocol"), Qt::CaseInsensitive) == 0) {
            // Noted for read's check and still sent below; repeated headers add to the same list.
            offered_ << tokens(header.value);
        }
        request_ += header.name.toUtf8() + ": " + header.value.toUtf8() + "\r\n";
    }
    request_ += "\r\n";
}

QByteArray WebSocketHandshake::acceptFor(const QByteArray& key) {
    // The key is hashed as the text that was sent, not decoded first, and the raw digest rather
    // than its hex form is what gets encoded.
    return QCryptographicHash::hash(key + kGuid, QCryptographicHash::Sha1).toBase64();
}

WebSocketHandshake::Answer WebSocketHandshake::read(const QByteArray& received) const {
    Answer answer;
    qsizetype end = -1;
    qsizetype headBytes = 0;
    // Looks for the blank line that ends the head, with either bare LF or CRLF line ends. For
    // "A\r\n\r\n" the first newline is at 2, so end is 2 and headBytes is 5.
    for (qsizetype at = received.indexOf('\n'); at != -1; at = received.indexOf('\n', at + 1)) {
        if (at + 1 < received.size() && received[at + 1] == '\n') {
            end = at;
            headBytes = at + 2;
            break;
        }
        if (at + 2 < received.size() && received[at + 1] == '\r' && received[at + 2] == '\n') {
            end = at;
            headBytes = at + 3;
            break;
        }
    }
    // A head past the limit is refused even when its end was found; without an end, waiting goes
    // on only while the bytes received are within the limit.
    if (end == -1 || headBytes > kMaxResponseHead) {
        answer.outcome = received.size() > kMaxResponseHead ? Outcome::headTooLarge : Outcome::incomplete;
        return answer;
    }
    // Bytes from this offset on are no longer part of the head; after an upgrade, frames may
    // already be there.
    answer.headBytes = headBytes;
    const QList<QByteArray> lines = received.left(end).split('\n');
    // The reason phrase is optional, so "HTTP/1.1 101" matches and leaves it empty.
    static const QRegularExpression statusLine(QStringLiteral("^HTTP/1\\.[01] (\\d{3})(?: (.*))?$"));
    const QRegularExpressionMatch status = statusLine.match(QString::fromLatin1(lines.front().trimmed()));
    if (!status.hasMatch()) {
        answer.outcome = Outcome::notHTTP;
        return answer;
    }
    answer.status = status.captured(1).toInt();
    answer.reason = status.captured(2).trimmed();

    std::map<QString, QStringList> fields;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QByteArray& line = lines[i];
        const qsizetype colon = line.indexOf(':');
        if (colon <= 0) {
            continue;
        }
        fields[QString::fromLatin1(line.left(colon).trimmed()).toLower()]
            << QString::fromLatin1(line.mid(colon + 1).trimmed());
    }
    const auto values = [&fields](const char* name) {
        const auto found = fields.find(QLatin1String(name));
        return found == fields.end() ? QStringList() : found->second;
    };
    if (answer.status != 101) {
        answer.outcome = Outcome::refused;
        if (const QStringList location = values("location"); !location.isEmpty()) {
            answer.location = location.front();
        }
        return answer;
    }
    const QStringList upgrade = values("upgrade");
    bool upgraded = upgrade.size() == 1 && upgrade.front().compare(QLatin1String("websocket"), Qt::CaseInsensitive) == 0;
    bool connectionUpgrade = false;
    // Connection is a list that may span several fields, so "keep-alive, Upgrade" passes; Upgrade
    // itself must be one field holding just websocket.
    for (const QString& value : values("connection")) {
        for (const QString& token : tokens(value)) {
            connectionUpgrade = connectionUpgrade || token.compare(QLatin1String("upgrade"), Qt::CaseInsensitive) == 0;
        }
    }
    if (!upgraded || !connectionUpgrade) {
        answer.outcome = Outcome::notUpgraded;
        return answer;
    }
    const QStringList accept = values("sec-websocket-accept");
    // Compared with case, since base64 letters differ by case; a missing or repeated field fails
    // too.
    if (accept.size() != 1 || accept.front().toLatin1() != accept_) {
        answer.outcome = Outcome::badAccept;
        return answer;
    }
    for (const QString& value : values("sec-websocket-extensions")) {
        // An extensions field with no tokens in it is let through.
        if (!tokens(value).isEmpty()) {
            answer.outcome = Outcome::unofferedExtension;
            return answer;
        }
    }
    QStringList chosen;
    for (const QString& value : values("sec-websocket-protocol")) {
        chosen << tokens(value);
    }
    // The server may pick one offered protocol or none. The match is case-sensitive, so offering
    // "chat" does not cover an answer of "Chat".
    if (chosen.size() > 1 || (chosen.size() == 1 && !offered_.contains(chosen.front()))) {
        answer.outcome = Outcome::unofferedProtocol;
        return answer;
    }
    if (!chosen.isEmpty()) {
        answer.protocol = chosen.front();
    }
    answer.outcome = Outcome::accepted;
    return answer;
}

}  // namespace brimvale
