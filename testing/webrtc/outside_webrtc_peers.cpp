/*
 * Drives WebRTC peers that run in another program, a Python process or headless Chromium, through
 * one interface of JSON records. The base class keeps records that were received but not yet asked
 * for; a peer supplies collect(), which moves newly arrived ones in, and running(). Python talks
 * over its standard input and output, the browser page over a WebSocket to a local server. Both
 * need the calling thread's event loop, which next() runs while it waits.
 */
#include "testing/webrtc/outside_webrtc_peers.h"

#include "testing/support/wait_until.h"

#include <QHostAddress>
#include <QProcess>
#include <QTemporaryDir>
#include <QUrl>
#include <QUrlQuery>
#include <QWebSocket>
#include <QWebSocketServer>

#include <gtest/gtest.h>

#include <chrono>

#include <signal.h>
#include <unistd.h>

namespace brimvale::webrtc_interop {

// Waits up to thirty seconds for the first record of `type` and removes it; records of other types
// stay for later calls. None means that the time ran out, the peer ended, or an error record came
// first, and only that last case adds a test failure here.
std::optional<nlohmann::json> OutsidePeer::next(const std::string& type,
                                                const std::function<void()>& meanwhile) {
    std::optional<nlohmann::json> found;
    ::brimvale::testing::waitUntil(
        [&] {
            if (meanwhile) {
                meanwhile();
            }
            collect(records_);
            for (auto it = records_.begin(); it != records_.end(); ++it) {
                if ((*it)["type"] == "error") {
                    ADD_FAILURE() << "the outside peer failed: " << it->dump();
                    records_.erase(it);
                    return true;
                }
                if ((*it)["type"] == type) {
                    found = *it;
                    records_.erase(it);
                    return true;
                }
            }
            // Asked after the scan, so that records a peer sent just before it ended are still
            // looked at.
            return !running();
        },
        std::chrono::seconds(30));
    return found;
}

// Hands over what has already arrived without waiting or running the event loop, so an empty
// result says nothing about records still on their way.
std::vector<nlohmann::json> OutsidePeer::take(const std::string& type) {
    collect(records_);
    std::vector<nlohmann::json> taken;
    std::erase_if(records_, [&](const nlohmann::json& record) {
        if (record["type"] != type) {
            return false;
        }
        taken.push_back(record);
        return true;
    });
    return taken;
}

namespace {

// JSON lines on the program's standard input and output.
class AiortcPeer : public OutsidePeer {
public:
    AiortcPeer(const QString& mode, int count) {
        // Errors go straight to the test's own stderr, which keeps them out of the JSON lines and
        // leaves output() with nothing to return.
        process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process_.start(QStringLiteral(BRIMVALE_SYSTEM_PYTHON),
                       {QStringLiteral(BRIMVALE_AIORTC_PEER), QStringLiteral("--mode"), mode,
                        QStringLiteral("--address"), QStringLiteral("127.0.0.1"), QStringLiteral("--count"),
                        QString::number(count)});
        EXPECT_TRUE(process_.waitForStarted()) << "cannot start " << BRIMVALE_SYSTEM_PYTHON;
    }

    ~AiortcPeer() override {
        process_.closeWriteChannel();
        if (!process_.waitForFinished(10000)) {
            process_.kill();
            process_.waitForFinished();
        }
    }

    void send(const nlohmann::json& record) override {
        process_.write(QByteArray::fromStdString(record.dump() + "\n"));
    }

    bool finish() override {
        process_.closeWriteChannel();
        return process_.waitForFinished(20000) && process_.exitCode() == 0;
    }

    QString output() override { return {}; }

protected:
    void collect(std::vector<nlohmann::json>& records) override {
        // Takes whole lines; a partly received one stays buffered for a later call. parse() throws
        // on a line that is not JSON.
        while (process_.canReadLine()) {
            records.push_back(nlohmann::json::parse(process_.readLine().toStdString()));
        }
    }

    bool running() const override {
        // A finished process counts as running while whole lines are unread, otherwise next()
        // could give up before its last records.
        return process_.state() != QProcess::NotRunning || process_.canReadLine();
    }

private:
    QProcess process_;
};

// The page's WebSocket is the only connection the test's server takes.
class ChromiumPeer : public OutsidePeer {
public:
    ChromiumPeer(const QString& mode, int count)
        : server_(QStringLiteral("webrtc-interop"), QWebSocketServer::NonSecureMode) {
        // Port 0 lets the system choose a free port, which the page gets in its query string. When
        // listening fails or there is no browser, no process starts and next() returns none
        // without waiting out its time.
        if (!server_.listen(QHostAddress::LocalHost, 0)) {
            ADD_FAILURE() << "cannot listen on 127.0.0.1: " << server_.errorString().toStdString();
            return;
        }
        QObject::connect(&server_, &QWebSocketServer::newConnection, [this] { accept(); });
        const QString browser = QStringLiteral(BRIMVALE_CHROMIUM);
        if (browser.isEmpty()) {
            ADD_FAILURE() << "Chromium is not installed (scripts/setup installs the package chromium)";
            return;
        }
        QUrl page = QUrl::fromLocalFile(QStringLiteral(BRIMVALE_CHROMIUM_PEER_PAGE));
        QUrlQuery query;
        query.addQueryItem(QStringLiteral("port"), QString::number(server_.serverPort()));
        query.addQueryItem(QStringLiteral("mode"), mode);
        query.addQueryItem(QStringLiteral("count"), QString::number(count));
        page.setQuery(query);
        process_.setProcessChannelMode(QProcess::MergedChannels);
        // A group of its own, so that stopping it reaches its helper processes too: they go on
        // writing into the profile for a moment after the browser has exited.
        process_.setChildProcessModifier([] { ::setpgid(0, 0); });
        process_.start(browser,
                       {QStringLiteral("--headless"), QStringLiteral("--no-sandbox"),
                        QStringLiteral("--disable-gpu"), QStringLiteral("--user-data-dir=") + profile_.path(),
                        // Loopback candidates are left out, and host addresses hidden behind mDNS
                        // names, unless told otherwise.
                        QStringLiteral("--allow-loopback-in-peer-connection"),
                        QStringLiteral("--disable-features=WebRtcHideLocalIpsWithMdns"),
                        // Fewer requests of its own (updates, sync); what is left, name look-ups
                        // and device discovery, finds only loopback where the test runs it.
                        QStringLiteral("--disable-background-networking"),
                        QStringLiteral("--disable-component-update"), QStringLiteral("--disable-sync"),
                        QStringLiteral("--no-first-run"), QStringLiteral("--no-default-browser-check"),
                        QStringLiteral("--mute-audio"),
                        // Its own errors on its output, which a failure shows: a send its stack
                        // refused is said only there ("Send failed").
                        QStringLiteral("--enable-logging=stderr"), page.toString(QUrl::FullyEncoded)});
        EXPECT_TRUE(process_.waitForStarted()) << "cannot start " << BRIMVALE_CHROMIUM;
    }

    ~ChromiumPeer() override { stop(); }

    void send(const nlohmann::json& record) override {
        const QString text = QString::fromStdString(record.dump());
        // Until the page has connected the text is queued; accept() sends the queue in order, so
        // callers need not wait for the connection.
        if (socket_) {
            socket_->sendTextMessage(text);
        } else {
            waiting_.push_back(text);
        }
    }

    bool finish() override {
        // Read before stop() ends the browser: true means that it had not exited on its own.
        const bool stayed = process_.state() == QProcess::Running;
        stop();
        return stayed;
    }

    QString output() override {
        output_ += QString::fromLocal8Bit(process_.readAll());
        return output_;
    }

protected:
    void collect(std::vector<nlohmann::json>& records) override {
        records.insert(records.end(), arrived_.begin(), arrived_.end());
        arrived_.clear();
    }

    bool running() const override { return process_.state() != QProcess::NotRunning || !arrived_.empty(); }

private:
    void accept() {
        while (QWebSocket* socket = server_.nextPendingConnection()) {
            // socket_ is not cleared when the page disconnects, so the first connection is kept
            // and later ones are dropped.
            if (socket_) {
                socket->abort();
                socket->deleteLater();
                continue;
            }
            socket_.reset(socket);
            QObject::connect(socket, &QWebSocket::textMessageReceived, [this](const QString& text) {
                arrived_.push_back(nlohmann::json::parse(text.toStdString()));
            });
            for (const QString& text : std::exchange(waiting_, {})) {
                socket->sendTextMessage(text);
            }
        }
    }

    void stop() {
        if (socket_) {
            socket_->abort();
        }
        // A call from the destructor after finish() leaves here.
        if (process_.state() == QProcess::NotRunning) {
            return;
        }
        // setpgid() in the child made the browser's process id its group id too. It must be read
        // before the wait, as processId() is 0 once the process has ended, and kill() with 0 would
        // signal the test's own group.
        const auto group = static_cast<pid_t>(process_.processId());
        ::kill(-group, SIGTERM);
        if (!process_.waitForFinished(10000)) {
            ::kill(-group, SIGKILL);
            process_.waitForFinished();
        }
        // The group's id stays taken while any member lives, so it names no one else here.
        ::kill(-group, SIGKILL);
        ::brimvale::testing::waitUntil([&] { return ::kill(-group, 0) != 0; }, std::chrono::seconds(10));
    }

    // Declared first and so destroyed last, after stop() has waited for the browser's process
    // group, whose members write into this folder.
    QTemporaryDir profile_;
    QWebSocketServer server_;
    // Declared after server_ and so destroyed before it: the socket is the server's child, which
    // the server would otherwise delete first, leaving this pointer to delete it again.
    std::unique_ptr<QWebSocket> socket_;
    std::vector<QString> waiting_;
    std::vector<nlohmann::json> arrived_;
    QProcess process_;
    QString output_;
};

}  // namespace

// The result is not null even when the program fails to start: that is recorded as a test failure,
// and the peer then yields no records.
std::unique_ptr<OutsidePeer> startAiortcPeer(const QString& mode, int count) {
    return std::make_unique<AiortcPeer>(mode, count);
}

std::unique_ptr<OutsidePeer> startChromiumPeer(const QString& mode, int count) {
    return std::make_unique<ChromiumPeer>(mode, count);
}

}  // namespace brimvale::webrtc_interop
