/*
 * Drives a page in two stages: the HTTP list of pages is polled until a matching one gives its
 * WebSocket address, then JSON commands go over that socket. attach has to succeed before
 * evaluate, insertText or click, because it opens the socket and installs the handler that files
 * replies. Each command takes a fresh id and waits until that id turns up in the shared reply map,
 * so replies are matched by number and not by arrival.
 */
#include "testing/devtools/web_page_driver.h"

#include "testing/support/reserved_port.h"
#include "testing/support/wait_until.h"

#include <QDeadlineTimer>
#include <QNetworkAccessManager>
#include <QNetworkReply>

#include <algorithm>
#include <utility>

namespace brimvale::testing {

using nlohmann::json;

quint16 WebPageDriver::freePort() {
    return reservedLoopbackPort();
}

bool WebPageDriver::attach(const QString& prefix, std::chrono::milliseconds patience) {
    // One deadline for finding the page and for its socket: a program built with the sanitizers
    // on a loaded machine answers the socket's handshake long after it lists the page, and a
    // shorter guard of the socket's own failed the attach while the page was there.
    const QDeadlineTimer deadline(patience);
    // Both waits draw on the one deadline: with a patience of 10 s, a page found after 4 s leaves
    // 6 s for the socket.
    const auto left = [&] { return std::chrono::milliseconds(std::max<qint64>(deadline.remainingTime(), 0)); };
    QNetworkAccessManager network;
    QString target;
    const bool found = waitUntil(
        [&] {
            QNetworkReply* reply = network.get(
                QNetworkRequest(QUrl(QStringLiteral("http://127.0.0.1:%1/json/list").arg(port_))));
            waitUntil([&] { return reply->isFinished(); }, std::chrono::seconds(5));
            // Parsing without exceptions turns an empty or broken answer into a value that is no
            // array, so the loop below sees no pages and the poll goes on.
            const json pages = json::parse(reply->readAll().toStdString(), nullptr, false);
            reply->deleteLater();
            for (const json& page : pages.is_array() ? pages : json::array()) {
                if (page.value("type", "") == "page" &&
                    QString::fromStdString(page.value("url", "")).startsWith(prefix)) {
                    target = QString::fromStdString(page.value("webSocketDebuggerUrl", ""));
                    // A matching page that lists no socket address does not count as found yet.
                    return !target.isEmpty();
                }
            }
            return false;
        },
        left());
    if (!found) {
        return false;
    }
    // Connected before the socket opens so that no reply is missed. Messages without an integer
    // id, such as protocol events, are dropped.
    QObject::connect(&socket_, &QWebSocket::textMessageReceived, [this](const QString& text) {
        const json message = json::parse(text.toStdString(), nullptr, false);
        if (message.is_object() && message.contains("id") && message["id"].is_number_integer()) {
            replies_[message["id"].get<int>()] = message;
        }
    });
    // A handshake that failed (refused, or closed while the program was busy) is tried again.
    bool failed = false;
    const QMetaObject::Connection failure =
        QObject::connect(&socket_, &QWebSocket::disconnected, [&failed] { failed = true; });
    socket_.open(QUrl(target));
    const bool connected = waitUntil(
        [&] {
            // The flag is cleared as it is read, so one disconnect leads to one new attempt.
            if (std::exchange(failed, false)) {
                socket_.open(QUrl(target));
            }
            return socket_.state() == QAbstractSocket::ConnectedState;
        },
        left());
    // The handler holds a reference to a local variable and must be gone before this method
    // returns.
    QObject::disconnect(failure);
    return connected;
}

std::optional<json> WebPageDriver::call(const char* method, const json& params) {
    const int id = next_++;
    socket_.sendTextMessage(
        QString::fromStdString(json{{"id", id}, {"method", method}, {"params", params}}.dump()));
    // A page whose process went (killed meanwhile) answers nothing: no wait for it.
    if (!waitUntil([&] { return replies_.count(id) > 0 || socket_.state() != QAbstractSocket::ConnectedState; },
                   std::chrono::seconds(30)) ||
        replies_.count(id) == 0) {
        // Reached on a timeout, or when the socket closed with nothing filed under this id. A
        // reply that arrived before the close is still used.
        return std::nullopt;
    }
    json reply = replies_[id];
    replies_.erase(id);
    if (reply.contains("error")) {
        return std::nullopt;
    }
    // A command that succeeds with nothing to say gives an empty object, which insertText and
    // click count as success.
    return reply.value("result", json::object());
}

std::optional<json> WebPageDriver::evaluate(const QString& expression) {
    const std::optional<json> result =
        call("Runtime.evaluate",
             {{"expression", expression.toStdString()}, {"returnByValue", true}, {"awaitPromise", true}});
    // A script that throws still gets a successful protocol reply; only this member tells it
    // apart.
    if (!result || result->contains("exceptionDetails")) {
        return std::nullopt;
    }
    // An expression without a JSON value, such as undefined, gives JSON null and not an empty
    // optional.
    return result->value("result", json::object()).value("value", json());
}

bool WebPageDriver::insertText(const QString& text) {
    return call("Input.insertText", {{"text", text.toStdString()}}).has_value();
}

bool WebPageDriver::click(double x, double y) {
    for (const char* type : {"mousePressed", "mouseReleased"}) {
        if (!call("Input.dispatchMouseEvent",
                  {{"type", type}, {"x", x}, {"y", y}, {"button", "left"}, {"clickCount", 1}})) {
            return false;
        }
    }
    return true;
}

}  // namespace brimvale::testing
