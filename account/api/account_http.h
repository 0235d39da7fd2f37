#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QUrl>

#include <chrono>
#include <optional>

namespace brimvale {

// One HTTP request to the account service, as built by AccountAPI::request.
struct AccountHttpRequest {
    QByteArray method = QByteArrayLiteral("GET");
    QUrl url;
    // In the order they are sent.
    QList<QPair<QByteArray, QByteArray>> headers;
    std::optional<QByteArray> body;
    std::chrono::milliseconds timeout = std::chrono::seconds(30);
    // Replies whose announced length or received bytes reach this many bytes are cut off and
    // reported with exceededBodyCap; nothing larger is ever held in memory.
    qint64 bodyCap = 1'048'576;

    QByteArray header(const QByteArray& name) const;
    // The URL's path ("/v1/devices"), empty without a URL.
    QString path() const;
};

// The reply to an AccountHttpRequest: any HTTP status, redirections included (they are never
// followed).
struct AccountHttpReply {
    // Absent when the answer was not HTTP.
    std::optional<int> status;
    QByteArray body;
    // Where the reply came from.
    QUrl url;
    QList<QPair<QByteArray, QByteArray>> headers;
    // The body reached the request's cap and was not read further.
    bool exceededBodyCap = false;

    QByteArray header(const QByteArray& name) const;
};

}  // namespace brimvale
