// A device of its own for the two-process internet tests: it signs in to the account service
// named by BRIMVALE_SERVICE_ORIGIN and BRIMVALE_SERVICE_CA with an e-mail code, keeps its items in
// the desktop's secret store of its own session bus, switches the internet link on the way the
// application does (standard dependencies, WebRTC peer sessions gathering on 127.0.0.1 only),
// and reports on standard output, one line per event:
//   internet_peer host|controller <e-mail> <verification token> [--tamper-signal-mac]
// Lines it prints: "CODE-REQUESTED", "SIGNED-IN <device id>", "ONLINE", "LINK", "READY",
// "CONTROL <type> <device name>", "VIDEO <size> <sha-256>", "CLOSED <reason or ->",
// "FAILED <text>". Lines it reads: "CODE <code>" (the e-mail code), "CONNECT <host device id>"
// (the controller asks for a session with that host), "BYE" (cancels the link), "QUIT".
// Once its link is ready it sends one control message (a "hello" naming its role) and one video
// packet (internet_peer_video.h).
// --tamper-signal-mac changes one character of the MAC of every "signal" it sends, so the peer
// cannot authenticate them: only this test program has that switch.
#include "account/session/account_session.h"
#include "account/session/account_session_types.h"
#include "core/json.h"
#include "core/launch.h"
#include "foundation/diagnostics/connection_diagnostics.h"
#include "link/internet/internet_peer_video.h"
#include "link/internet/internet_service.h"
#include "link/internet/signaling_web_socket.h"
#include "link/internet/webrtc_session.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <cstdio>
#include <memory>
#include <mutex>

#include <unistd.h>

namespace brimvale {
namespace {

std::mutex outputLock;

void report(const QByteArray& line) {
    const std::scoped_lock lock(outputLock);
    std::fwrite(line.constData(), 1, static_cast<std::size_t>(line.size()), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

// The real signalling socket, except that every "signal" it sends carries a MAC one character
// off: what a peer without the session's secret would send.
class TamperingSocket final : public SignalingSocket {
public:
    TamperingSocket() : inner_(SignalingWebSocket::factory()()) {
        inner_->onText = [this](const QString& text) {
            if (onText) {
                onText(text);
            }
        };
        inner_->onFailure = [this](const QString& reason) {
            if (onFailure) {
                onFailure(reason);
            }
        };
    }
    void open(const QUrl& url) override { inner_->open(url); }
    void send(const QString& text, std::function<void(const std::optional<QString>&)> completion) override {
        nlohmann::json message = json::parse(text.toUtf8());
        if (message.value("type", "") == "signal" && message.contains("mac") && message["mac"].is_string()) {
            std::string mac = message["mac"].get<std::string>();
            if (!mac.empty()) {
                mac[0] = mac[0] == 'A' ? 'B' : 'A';
                message["mac"] = mac;
            }
        }
        inner_->send(QString::fromUtf8(json::dump(message)), std::move(completion));
    }
    void close() override { inner_->close(); }

private:
    std::unique_ptr<SignalingSocket> inner_;
};

class Peer : public QObject {
public:
    Peer(bool host, QString email, QString token, bool tamper)
        : host_(host), email_(std::move(email)), token_(std::move(token)) {
        WebRTCSession::Options options;
        // Loopback only: nothing of these tests leaves the machine.
        options.localAddresses = {QStringLiteral("127.0.0.1")};
        InternetService::Dependencies d = InternetService::standardDependencies(
            account(), WebRTCSession::factory(ConnectionDiagnostics::shared(), options));
        if (tamper) {
            d.makeSocket = [] { return std::make_unique<TamperingSocket>(); };
        }
        internet_ = std::make_unique<InternetService>(std::move(d));
        connect(internet_.get(), &InternetService::onlineChanged, this, [](bool online) {
            if (online) {
                report("ONLINE");
            }
        });
        internet_->onIncoming = [this](std::shared_ptr<TolmConnection> link) {
            if (link_) {
                return false;
            }
            take(std::move(link));
            return true;
        };
        input_ = std::make_unique<QSocketNotifier>(STDIN_FILENO, QSocketNotifier::Read);
        connect(input_.get(), &QSocketNotifier::activated, this, [this] { readInput(); });
    }

    void begin() {
        launch(signIn(), [](std::exception_ptr failure) { fail(failure); });
    }

private:
    static AccountSession& account() { return AccountSession::shared(); }

    static void fail(const std::exception_ptr& failure) {
        try {
            std::rethrow_exception(failure);
        } catch (const Error& error) {
            report("FAILED " + error.message().toUtf8());
        } catch (const std::exception& error) {
            report(QByteArray("FAILED ") + error.what());
        }
    }

    QCoro::Task<> signIn() {
        co_await account().restore();
        co_await account().requestEmailCode(email_, token_);
        if (!account().challenge()) {
            report("FAILED " + account().messageText().toUtf8());
            co_return;
        }
        report("CODE-REQUESTED");
    }

    QCoro::Task<> verify(QString code) {
        co_await account().verifyEmailCode(code);
        if (!account().isSignedIn() || !account().localDeviceID()) {
            report("FAILED " + account().messageText().toUtf8());
            co_return;
        }
        report("SIGNED-IN " + account().localDeviceID()->toUtf8());
        if (host_) {
            internet_->enable(AccountEnvironment::current().originText());
            if (!internet_->errorText().isEmpty()) {
                report("FAILED " + internet_->errorText().toUtf8());
            }
        }
    }

    QCoro::Task<> requestSession(QString hostId) {
        const RemotePermit permit =
            co_await account().prepareRemoteConnection(hostId, QStringLiteral("p2p"), makeAccountNonce());
        internet_->requestConnection(
            permit, std::nullopt, [this](std::shared_ptr<TolmConnection> link) { take(std::move(link)); },
            [](const QString& busy) { report("FAILED busy " + busy.toUtf8()); },
            [](const QString& text) { report("FAILED " + text.toUtf8()); });
    }

    void readInput() {
        char buffer[4096];
        const ssize_t count = ::read(STDIN_FILENO, buffer, sizeof buffer);
        if (count <= 0) {
            input_->setEnabled(false);
            return;
        }
        pendingInput_.append(buffer, static_cast<qsizetype>(count));
        qsizetype end = 0;
        while ((end = pendingInput_.indexOf('\n')) >= 0) {
            const QByteArray line = pendingInput_.left(end).trimmed();
            pendingInput_.remove(0, end + 1);
            obey(line);
        }
    }

    void obey(const QByteArray& line) {
        const QList<QByteArray> words = line.split(' ');
        const QString argument = QString::fromUtf8(words.value(1));
        const auto failed = [](std::exception_ptr failure) { fail(failure); };
        if (words[0] == "CODE") {
            launch(verify(argument), failed);
        } else if (words[0] == "CONNECT") {
            launch(requestSession(argument), failed);
        } else if (words[0] == "BYE" && link_) {
            link_->cancel();
        } else if (words[0] == "QUIT") {
            internet_->disable();
            QCoreApplication::quit();
        }
    }

    // The link's callbacks run on the network thread; what they report needs nothing else.
    void take(std::shared_ptr<TolmConnection> link) {
        link_ = std::move(link);
        report("LINK");
        const std::weak_ptr<TolmConnection> weak = link_;
        const QString role = host_ ? QStringLiteral("host") : QStringLiteral("controller");
        link_->onReady = [weak, role] {
            report("READY");
            if (auto self = weak.lock()) {
                TolmMessage hello;
                hello.type = QStringLiteral("hello");
                hello.deviceName = role;
                self->send(hello);
                self->sendVideo(internetPeerVideo());
            }
        };
        link_->onPacket = [](const TolmPacket& packet) {
            if (packet.kind == PacketKind::video) {
                report("VIDEO " + internetPeerVideoReport(packet.payload));
                return;
            }
            try {
                const TolmMessage message = TolmMessage::decoded(packet.payload);
                report("CONTROL " + message.type.toUtf8() + " " +
                       message.deviceName.value_or(QString()).toUtf8());
            } catch (const std::exception& error) {
                report(QByteArray("FAILED unreadable control message: ") + error.what());
            }
        };
        link_->onClose = [](const std::optional<QString>& reason) {
            report("CLOSED " + (reason ? reason->toUtf8() : QByteArray("-")));
        };
        link_->start();
    }

    const bool host_;
    const QString email_;
    const QString token_;
    std::unique_ptr<InternetService> internet_;
    std::unique_ptr<QSocketNotifier> input_;
    QByteArray pendingInput_;
    std::shared_ptr<TolmConnection> link_;
};

int run(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    const bool valid =
        (arguments.size() == 4 || arguments.size() == 5) &&
        (arguments[1] == QLatin1String("host") || arguments[1] == QLatin1String("controller")) &&
        (arguments.size() == 4 || arguments[4] == QLatin1String("--tamper-signal-mac"));
    if (!valid) {
        std::fputs(
            "usage: internet_peer host|controller <e-mail> <verification token> [--tamper-signal-mac]\n",
            stderr);
        return 2;
    }
    Peer peer(arguments[1] == QLatin1String("host"), arguments[2], arguments[3], arguments.size() == 5);
    peer.begin();
    return QCoreApplication::exec();
}

}  // namespace
}  // namespace brimvale

int main(int argc, char** argv) {
    return brimvale::run(argc, argv);
}
