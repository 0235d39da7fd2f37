#pragma once

#include "core/cancellation_token.h"
#include "foundation/connections/saved_mac_endpoint.h"
#include "link/wire/packet_framing.h"
#include "remote/host/host_clock.h"

#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace brimvale {

class SystemAudioPlayback;
class TolmConnection;
class UserDefaults;

// The controlling side's end of the audio side channel: learns from the host's welcome how to
// reach it, opens the audio link when asked, attaches with the channel token, plays what arrives
// (SystemAudioPlayback), pings every 2 seconds and gives up after 15 seconds without a packet.
// There is no automatic reconnection: start() again.
//
// The remote client controller owns one for the life of the process and configures it for every
// session: configureFactory() (a link maker: the session link's makeAudioConnection over the
// internet, or a local side link to the welcome's audioPort keyed by its audioToken) or
// configureEndpoint() (a new local link to the endpoint the session was opened to), then
// markUnavailable() when the welcome carried a reason; start() at the first video frame, stop()
// when the stream is given up, reset() when the session ends. Main thread.
class SystemAudioClient : public QObject {
    Q_OBJECT

public:
    static constexpr const char* kPlaybackEnabledKey = "systemAudioPlaybackEnabled";
    static constexpr std::chrono::seconds kHeartbeatInterval{2};
    static constexpr std::chrono::seconds kSilenceLimit{15};

    using Factory = std::function<std::shared_ptr<TolmConnection>()>;
    using EndpointConnector =
        std::function<std::shared_ptr<TolmConnection>(const SavedMacEndpoint& endpoint, const QString& code)>;

    struct Dependencies {
        UserDefaults* defaults = nullptr;
        std::shared_ptr<SystemAudioPlayback> player;
        EndpointConnector makeConnection;
        HostClock clock = HostClock::system();
    };

    explicit SystemAudioClient(Dependencies dependencies, QObject* parent = nullptr);
    ~SystemAudioClient() override;

    bool available() const { return available_; }
    std::optional<QString> unavailableReason() const { return unavailableReason_; }
    bool enabled() const { return enabled_; }
    QString status() const { return status_; }

    void configureFactory(Factory factory, const std::optional<QString>& token);
    void configureEndpoint(const SavedMacEndpoint& endpoint, const QString& code, const std::optional<QString>& token);
    void markUnavailable(const QString& reason);
    void reset();
    void start();
    void stop();
    // The "Play computer audio" switch: stores the choice, stops, and starts again when on.
    void setPlaybackEnabled(bool on);
    bool playbackEnabled() const;

Q_SIGNALS:
    // Any of the four published values changed.
    void changed();

private:
    void setStatus(const QString& status);
    void handlePacket(const TolmPacket& packet);
    void handleClose();
    QCoro::Task<> runHeartbeat(CancellationToken cancel);

    Dependencies dependencies_;
    bool available_ = false;
    std::optional<QString> unavailableReason_;
    bool enabled_ = false;
    QString status_;
    bool receivedAudio_ = false;
    std::shared_ptr<TolmConnection> peer_;
    std::optional<SavedMacEndpoint> endpoint_;
    Factory internetFactory_;
    QString code_;
    QString token_;
    CancellationSource heartbeat_;
    HostClock::TimePoint lastMessage_;
    const std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace brimvale
