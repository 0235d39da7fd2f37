#pragma once

// A host played message by message over real TLS on loopback, and the fixture of the tests that
// drive a controller against it (no account: the plain "hello" handshake test doubles use). The
// controller's timers run on a clock the tests move.
#include "foundation/diagnostics/manual_diagnostics_clock.h"
#include "link/connection/tolm_connection.h"
#include "link/wire/packet_framing.h"
#include "platform/net/psk_network.h"
#include "remote/client/remote_client.h"
#include "testing/support/wait_until.h"

#include <QCoreApplication>
#include <QHostAddress>
#include <QProcess>
#include <QStandardPaths>
#include <QtEndian>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <mutex>
#include <vector>

namespace brimvale::client_test {

using ::brimvale::testing::waitUntil;

inline const QString kCode = QStringLiteral("424242");

// A host played by the test: the one link a controller opens to it and what came over it.
class ScriptedHost {
public:
    ScriptedHost() {
        const std::shared_ptr<State> state = state_;
        listener_ = PskNetwork::system().listen(
            QHostAddress::LocalHost, 0, TolmConnection::makeParameters(kCode), [state](PskConnectionPtr raw) {
                auto link = TolmConnection::make(std::move(raw));
                link->onReady = [state] {
                    std::lock_guard lock(state->mutex);
                    state->ready = true;
                };
                link->onPacket = [state](const TolmPacket& packet) {
                    std::lock_guard lock(state->mutex);
                    if (packet.kind == PacketKind::control) {
                        state->received.push_back(TolmMessage::decoded(packet.payload));
                    }
                };
                link->onClose = [state](const std::optional<QString>&) {
                    std::lock_guard lock(state->mutex);
                    state->closed = true;
                };
                {
                    std::lock_guard lock(state->mutex);
                    state->link = link;
                }
                link->start();
            });
    }
    ~ScriptedHost() {
        std::shared_ptr<TolmConnection> link;
        {
            std::lock_guard lock(state_->mutex);
            link = state_->link;
        }
        listener_.reset();
        if (link) {
            link->cancel();
            waitUntil([this] { return closed(); }, std::chrono::seconds(5));
        }
        // The link's callbacks hold the state: the state lets go of the link, or neither is freed.
        std::lock_guard lock(state_->mutex);
        state_->link.reset();
    }

    quint16 port() const { return listener_->port(); }
    bool closed() const {
        std::lock_guard lock(state_->mutex);
        return state_->closed;
    }
    std::vector<TolmMessage> received() const {
        std::lock_guard lock(state_->mutex);
        return state_->received;
    }
    std::vector<TolmMessage> receivedOf(const QString& type) const {
        std::vector<TolmMessage> found;
        for (const TolmMessage& message : received()) {
            if (message.type == type) {
                found.push_back(message);
            }
        }
        return found;
    }
    // The next message of `type` after the `skip` earlier ones, waiting for it.
    std::optional<TolmMessage> next(const QString& type, std::size_t skip = 0) {
        std::optional<TolmMessage> found;
        waitUntil([&] {
            const std::vector<TolmMessage> all = receivedOf(type);
            if (all.size() > skip) {
                found = all[skip];
                return true;
            }
            return false;
        });
        return found;
    }
    void send(const TolmMessage& message) { link()->send(message); }
    void sendControl(const QByteArray& json) { link()->sendControl(json); }
    void sendVideo(const QByteArray& payload) { link()->sendVideo(payload); }

private:
    std::shared_ptr<TolmConnection> link() const {
        std::lock_guard lock(state_->mutex);
        return state_->link;
    }
    struct State {
        mutable std::mutex mutex;
        std::shared_ptr<TolmConnection> link;
        bool ready = false;
        bool closed = false;
        std::vector<TolmMessage> received;
    };
    std::shared_ptr<State> state_ = std::make_shared<State>();
    std::unique_ptr<PskListener> listener_;
};

inline QByteArray withGeneration(std::uint32_t generation, const QByteArray& frame) {
    QByteArray prefix(4, '\0');
    qToBigEndian(generation, prefix.data());
    return prefix + frame;
}

// The access units of a short H.264 clip ffmpeg makes at `size`.
inline std::vector<QByteArray> ffmpegClip(QSize size, int frames) {
    const QString ffmpeg = QStandardPaths::findExecutable(QStringLiteral("ffmpeg"));
    EXPECT_FALSE(ffmpeg.isEmpty()) << "scripts/setup installs ffmpeg";
    QProcess make;
    make.start(ffmpeg, {"-v", "error", "-f", "lavfi", "-i",
                        QStringLiteral("testsrc=size=%1x%2:rate=30").arg(size.width()).arg(size.height()),
                        "-frames:v", QString::number(frames), "-c:v", "libx264", "-bf", "0", "-g", "30",
                        "-pix_fmt", "yuv420p", "-bsf:v", "h264_mp4toannexb", "-f", "h264", "-"});
    EXPECT_TRUE(make.waitForFinished(60000));
    EXPECT_EQ(make.exitCode(), 0) << make.readAllStandardError().toStdString();
    std::vector<QByteArray> units;
    QByteArray current;
    for (const QByteArray& unit : annexBUnits(make.readAllStandardOutput())) {
        current += QByteArray::fromHex("00000001") + unit;
        const int type = unit.at(0) & 0x1f;
        if (type == 1 || type == 5) {
            units.push_back(current);
            current.clear();
        }
    }
    return units;
}

inline RemoteWorkspace appWorkspace(const QString& id, const QString& name, std::uint32_t window,
                             std::optional<std::uint32_t> generation) {
    RemoteWorkspace workspace;
    workspace.id = id;
    workspace.name = name;
    workspace.configuration.windowID = window;
    workspace.size = DesktopSize{800, 640};
    workspace.processID = static_cast<std::int32_t>(window);
    workspace.streamGeneration = generation;
    return workspace;
}

inline SessionConfiguration appConfiguration(std::uint32_t window) {
    SessionConfiguration configuration;
    configuration.windowID = window;
    return configuration;
}

class ScriptedHostFixture : public ::testing::Test {
protected:
    void SetUp() override {
        RemoteClient::Dependencies d;
        d.clock = clock_;
        d.localDeviceName = QStringLiteral("Desk");
        d.deviceIdentifier = QStringLiteral("6F9619FF-8B86-D011-B42D-00C04FC964FF");
        d.decodesHevc = [] { return false; };
        const quint16 port = host_->port();
        d.makeConnection = [port](const SavedMacEndpoint& endpoint, const QString& code) {
            return TolmConnection::make(
                PskNetwork::system().connect(endpoint.asAddress()->host, port, TolmConnection::makeParameters(code)));
        };
        addDependencies(d);
        client_ = std::make_unique<RemoteClient>(std::move(d));
    }
    // What a fixture adds to the controller's dependencies before it is made.
    virtual void addDependencies(RemoteClient::Dependencies&) {}
    void TearDown() override {
        client_.reset();
        host_.reset();
    }

    // Connects and waits for the controller's "hello".
    std::optional<TolmMessage> connectToHost() {
        client_->connect(SavedMacEndpoint::address(QStringLiteral("127.0.0.1")), kCode);
        return host_->next(QString(tolm_types::kHello));
    }

    TolmMessage welcomeWith(QStringList capabilities) {
        TolmMessage welcome{QString(tolm_types::kWelcome)};
        welcome.version = 1;
        welcome.deviceName = QStringLiteral("Studio");
        welcome.capabilities = std::move(capabilities);
        return welcome;
    }

    void connectWith(QStringList capabilities) {
        ASSERT_TRUE(connectToHost().has_value());
        host_->send(welcomeWith(std::move(capabilities)));
        ASSERT_TRUE(waitUntil([this] { return client_->connected(); }));
    }

    // Lets every message the host sent so far reach the controller: a ping's pong comes back
    // after them.
    void settle() {
        const std::size_t pongs = host_->receivedOf(QString(tolm_types::kPong)).size();
        TolmMessage ping{QString(tolm_types::kPing)};
        ping.pingID = 9000 + pongs;
        host_->send(ping);
        ASSERT_TRUE(host_->next(QString(tolm_types::kPong), pongs).has_value());
    }

    void sendState(WorkspaceWire state) {
        state.op = QStringLiteral("state");
        TolmMessage message{QString(tolm_types::kWorkspace)};
        message.workspace = std::move(state);
        host_->send(message);
        settle();
    }

    // Moves the clock in steps, letting queued work run between them. A live host shows it is
    // there at every step, as a real one does with its pings; a silent one sends nothing.
    void advance(double seconds, double step = 0.5, bool hostAlive = true) {
        for (double moved = 0; moved + 1e-9 < seconds; moved += step) {
            clock_->advance(std::min(step, seconds - moved));
            QCoreApplication::processEvents();
            if (hostAlive && client_->connected()) {
                settle();
            }
        }
    }

    std::shared_ptr<ManualDiagnosticsClock> clock_ = std::make_shared<ManualDiagnosticsClock>();
    std::unique_ptr<ScriptedHost> host_ = std::make_unique<ScriptedHost>();
    std::unique_ptr<RemoteClient> client_;
};

}  // namespace brimvale::client_test
