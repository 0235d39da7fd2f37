#include "media/remote_microphone_client.h"

#include "core/error.h"
#include "core/launch.h"
#include "link/connection/tolm_connection.h"
#include "link/wire/remote_microphone_wire.h"
#include "link/wire/tolm_error.h"
#include "link/wire/tolm_message.h"
#include "media/controller_microphone_recording.h"
#include "media/media_logging.h"
#include "media/media_task_count.h"
#include "media/side_link_handlers.h"
#include "media/task_completion.h"
#include "platform/dispatch/main_thread.h"

#include <QCoreApplication>
#include <QUuid>

namespace brimvale {

namespace {

// Shown on the session's screens through the string tables, in the app's language.
const QString kDisconnected = QString::fromUtf8(QT_TRANSLATE_NOOP("Localizable", "Microphone disconnected"));
const QString kConnecting = QString::fromUtf8(QT_TRANSLATE_NOOP("Localizable", "Connecting microphone…"));
const QString kReconnecting = QString::fromUtf8(QT_TRANSLATE_NOOP("Localizable", "Reconnecting microphone…"));
const QString kLinked =
    QString::fromUtf8(QT_TRANSLATE_NOOP("Localizable", "Voice will use this device’s microphone"));
const QString kRecording =
    QString::fromUtf8(QT_TRANSLATE_NOOP("Localizable", "Using this device’s microphone"));
const QString kRetriesSpent = QString::fromUtf8(QT_TRANSLATE_NOOP(
    "Localizable", "Remote microphone connection unavailable. Tap a voice button to retry."));
const QString kHostError =
    QString::fromUtf8(QT_TRANSLATE_NOOP("Localizable", "Could not connect the remote microphone."));
const QString kUpdateHost = QString::fromUtf8(
    QT_TRANSLATE_NOOP("Localizable", "Update Brimvale on the computer to use this device’s microphone."));
const QString kTimedOut = QString::fromUtf8(
    QT_TRANSLATE_NOOP("Localizable", "Timed out connecting the microphone to the computer."));

QString newScopeEpoch() {
    return QUuid::createUuid().toString(QUuid::WithoutBraces);
}

}  // namespace

struct RemoteMicrophoneClient::CaptureRun {
    std::shared_ptr<TaskCompletion> done = std::make_shared<TaskCompletion>();
    std::exception_ptr error;
    CancellationSource cancel;
};

const std::vector<std::chrono::milliseconds>& RemoteMicrophoneClient::controllerRetryDelays() {
    static const std::vector<std::chrono::milliseconds> delays{
        std::chrono::milliseconds(250), std::chrono::milliseconds(500), std::chrono::seconds(1),
        std::chrono::seconds(2), std::chrono::seconds(3)};
    return delays;
}

RemoteMicrophoneClient::RemoteMicrophoneClient(std::shared_ptr<ControllerMicrophoneRecording> recorder,
                                               std::vector<std::chrono::milliseconds> retryDelays,
                                               HostClock clock, QObject* parent)
    : QObject(parent),
      recorder_(std::move(recorder)),
      retryDelays_(std::move(retryDelays)),
      clock_(std::move(clock)),
      status_(kDisconnected),
      scopeEpoch_(newScopeEpoch()),
      lastMessage_(clock_.now()) {}

RemoteMicrophoneClient::~RemoteMicrophoneClient() {
    retry_.cancel();
    watchdog_.cancel();
    if (capture_) {
        capture_->cancel.cancel();
    }
    recorder_->stop();
    if (peer_) {
        cancelSideLink(peer_);
    }
}

void RemoteMicrophoneClient::setStatus(const QString& status) {
    status_ = status;
    Q_EMIT changed();
}

void RemoteMicrophoneClient::configure(const std::optional<QString>& token, Factory makeConnection) {
    reset();
    token_ = token.value_or(QString());
    available_ = !token_.isEmpty();
    makeConnection_ = std::move(makeConnection);
    Q_EMIT changed();
}

void RemoteMicrophoneClient::markUnavailable(const QString& reason) {
    reset();
    unavailableReason_ = reason;
    setStatus(reason);
}

void RemoteMicrophoneClient::reset() {
    unavailableReason_.reset();
    clearScope();
    available_ = false;
    token_.clear();
    makeConnection_ = nullptr;
    Q_EMIT changed();
}

void RemoteMicrophoneClient::clearScope() {
    scope_.reset();
    scopeEpoch_ = newScopeEpoch();
    retryCount_ = 0;
    retry_.cancel();
    retryPending_ = false;
    teardown();
}

void RemoteMicrophoneClient::updateScope(const std::optional<QString>& workspaceID,
                                         std::optional<std::uint32_t> generation) {
    if (!available_) {
        return;
    }
    const Scope scope{workspaceID, generation};
    if (!scope_ || *scope_ != scope) {
        clearScope();
        scope_ = scope;
    }
    if (!peer_ && !retryPending_) {
        connect();
    }
}

void RemoteMicrophoneClient::connect() {
    if (!available_ || !scope_ || peer_) {
        return;
    }
    std::shared_ptr<TolmConnection> link = makeConnection_ ? makeConnection_() : nullptr;
    if (!link) {
        qCWarning(lcRemoteMicrophone) << "Could not create the microphone connection";
        scheduleRetry();
        return;
    }
    id_ = QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
    peer_ = link;
    lastMessage_ = clock_.now();
    setStatus(retryCount_ == 0 ? kConnecting : kReconnecting);
    qCInfo(lcRemoteMicrophone) << "Connecting microphone, retry=" << retryCount_;

    const std::weak_ptr<bool> alive = alive_;
    const std::weak_ptr<TolmConnection> weakLink = link;
    const QString id = id_;
    const Scope scope = *scope_;
    auto onMain = [this, alive, weakLink](auto work) {
        runOnMain([this, alive, weakLink, work] {
            const auto current = weakLink.lock();
            if (!alive.expired() && current && current == peer_) {
                work(current);
            }
        });
    };
    link->onReady = [this, onMain, id, scope] {
        onMain([this, id, scope](const std::shared_ptr<TolmConnection>& current) {
            handleReady(current, id, scope);
        });
    };
    link->onPacket = [this, onMain](const TolmPacket& packet) {
        onMain([this, packet](const std::shared_ptr<TolmConnection>& current) {
            handlePacket(current, packet);
        });
    };
    link->onClose = [this, onMain](const std::optional<QString>& reason) {
        onMain(
            [this, reason](const std::shared_ptr<TolmConnection>& current) { handleClose(current, reason); });
    };
    watchdog_.cancel();
    watchdog_ = CancellationSource();
    launch(runWatchdog(link, watchdog_.token()), [](std::exception_ptr) {});
    link->start();
}

void RemoteMicrophoneClient::handleReady(const std::shared_ptr<TolmConnection>& link, const QString& id,
                                         const Scope& scope) {
    qCInfo(lcRemoteMicrophone) << "Microphone transport connected; attaching to the remote session";
    TolmMessage attach{QString(tolm_types::kMicrophoneAttach)};
    attach.audioToken = token_;
    attach.microphone = RemoteMicrophoneWire{QString::fromLatin1(RemoteMicrophoneWire::kAttach), id, {}, {}};
    attach.workspaceID = scope.workspaceID;
    attach.streamGeneration = scope.generation;
    link->send(attach);
}

void RemoteMicrophoneClient::handlePacket(const std::shared_ptr<TolmConnection>& link,
                                          const TolmPacket& packet) {
    if (packet.kind != PacketKind::control) {
        return;
    }
    TolmMessage message;
    try {
        message = TolmMessage::decoded(packet.payload);
    } catch (const Error&) {
        return;
    }
    lastMessage_ = clock_.now();
    if (message.type == tolm_types::kPing) {
        link->send(TolmMessage(QString(tolm_types::kPong)));
        return;
    }
    if (!message.microphone || message.microphone->id != id_) {
        return;
    }
    const RemoteMicrophoneWire& wire = *message.microphone;
    if (wire.op == QLatin1String(RemoteMicrophoneWire::kReady)) {
        ready_ = true;
        retryCount_ = 0;
        qCInfo(lcRemoteMicrophone) << "Microphone ready";
        setStatus(kLinked);
    } else if (wire.op == QLatin1String(RemoteMicrophoneWire::kDemand)) {
        wanted_ = wire.needed.value_or(false);
        if (wanted_) {
            startCapture();
        } else if (!forcedForever_ && (!forcedUntil_ || clock_.now() >= *forcedUntil_)) {
            stopCapture();
        }
    } else if (wire.op == QLatin1String(RemoteMicrophoneWire::kError)) {
        fail(wire.text.value_or(kHostError));
    }
}

void RemoteMicrophoneClient::handleClose(const std::shared_ptr<TolmConnection>&,
                                         const std::optional<QString>& reason) {
    qCInfo(lcRemoteMicrophone) << "Microphone connection closed: ready=" << ready_
                               << ", reason=" << reason.value_or(QStringLiteral("closed"));
    scheduleRetry();
}

QCoro::Task<> RemoteMicrophoneClient::runWatchdog(std::weak_ptr<TolmConnection> link,
                                                  CancellationToken cancel) {
    const MediaTaskCount::Scope counted;
    const std::weak_ptr<bool> alive = alive_;
    for (;;) {
        try {
            co_await clock_.sleep(kWatchdogInterval, cancel);
        } catch (const CancellationError&) {
            co_return;
        }
        const auto current = link.lock();
        if (alive.expired() || !peer_ || current != peer_) {
            co_return;
        }
        if (clock_.now() - lastMessage_ > kSilenceLimit) {
            scheduleRetry();
            co_return;
        }
        current->send(TolmMessage(QString(tolm_types::kPing)));
        if (!wanted_ && !forcedForever_ && (!forcedUntil_ || clock_.now() >= *forcedUntil_)) {
            stopCapture();
        }
        if (cancel.isCancelled()) {
            co_return;
        }
    }
}

void RemoteMicrophoneClient::scheduleRetry() {
    teardown();
    if (!scope_ || !available_) {
        return;
    }
    if (retryCount_ >= retryDelays_.size()) {
        fail(kRetriesSpent);
        return;
    }
    const std::chrono::milliseconds delay = retryDelays_[retryCount_];
    ++retryCount_;
    setStatus(kReconnecting);
    qCInfo(lcRemoteMicrophone) << "Microphone channel interrupted; retrying attempt" << retryCount_;
    retry_.cancel();
    retry_ = CancellationSource();
    retryPending_ = true;
    launch(runRetry(delay, scopeEpoch_, retry_.token()), [](std::exception_ptr) {});
}

QCoro::Task<> RemoteMicrophoneClient::runRetry(std::chrono::milliseconds delay, QString epoch,
                                               CancellationToken cancel) {
    const MediaTaskCount::Scope counted;
    const std::weak_ptr<bool> alive = alive_;
    try {
        co_await clock_.sleep(delay, cancel);
    } catch (const CancellationError&) {
        co_return;
    }
    if (alive.expired() || cancel.isCancelled() || scopeEpoch_ != epoch || !scope_) {
        co_return;
    }
    retryPending_ = false;
    connect();
}

void RemoteMicrophoneClient::fail(const QString& text) {
    retry_.cancel();
    retryPending_ = false;
    teardown();
    setStatus(text);
    if (onNotice) {
        onNotice(text);
    }
}

void RemoteMicrophoneClient::teardown() {
    ready_ = false;
    wanted_ = false;
    forcedForever_ = false;
    forcedUntil_.reset();
    stopCapture();
    watchdog_.cancel();
    if (peer_) {
        const auto link = std::move(peer_);
        peer_.reset();
        id_.clear();
        cancelSideLink(link);
    }
    id_.clear();
    setStatus(unavailableReason_.value_or(kDisconnected));
}

void RemoteMicrophoneClient::startCapture() {
    if (!ready_ || requested_ || !peer_) {
        return;
    }
    requested_ = true;
    capture_ = std::make_shared<CaptureRun>();
    launch(runCapture(capture_, peer_, id_), [](std::exception_ptr) {});
}

QCoro::Task<> RemoteMicrophoneClient::runCapture(std::shared_ptr<CaptureRun> run,
                                                 std::weak_ptr<TolmConnection> link, QString id) {
    const MediaTaskCount::Scope counted;
    const TaskCompletion::Guard finishing(run->done);
    const std::weak_ptr<bool> alive = alive_;
    try {
        // Blocks go from the recording thread straight to the link, never through this thread.
        ControllerMicrophoneRecording::Sink sink = [link](const QByteArray& block) {
            if (const auto current = link.lock()) {
                current->sendMicrophoneFrame(block);
            }
        };
        co_await recorder_->start(std::move(sink));
        if (!alive.expired() && id_ == id && !run->cancel.isCancelled() && requested_) {
            recording_ = true;
            setStatus(kRecording);
        }
    } catch (const CancellationError&) {
        run->error = std::current_exception();
    } catch (const Error& error) {
        run->error = std::current_exception();
        if (!alive.expired() && id_ == id && !run->cancel.isCancelled()) {
            qCWarning(lcRemoteMicrophone).noquote() << "Microphone capture failed:" << error.message();
            stopCapture();
            setStatus(error.message());
            if (onNotice) {
                onNotice(error.message());
            }
        }
    }
}

void RemoteMicrophoneClient::stopCapture() {
    if (!requested_ && !recording_) {
        return;
    }
    if (capture_) {
        capture_->cancel.cancel();
        capture_.reset();
    }
    requested_ = false;
    recording_ = false;
    recorder_->stop();
    if (ready_) {
        setStatus(kLinked);
    } else {
        Q_EMIT changed();
    }
}

void RemoteMicrophoneClient::endVoiceHold() {
    forcedForever_ = false;
    forcedUntil_.reset();
    if (!wanted_) {
        stopCapture();
    }
}

QCoro::Task<> RemoteMicrophoneClient::prepareForVoice() {
    const std::weak_ptr<bool> alive = alive_;
    if (!available_) {
        throw TolmError(unavailableReason_.value_or(kUpdateHost));
    }
    if (!scope_) {
        throw TolmError(status_);
    }
    const QString epoch = scopeEpoch_;
    co_await recorder_->ensurePermission();
    if (alive.expired() || scopeEpoch_ != epoch) {
        throw CancellationError();
    }
    const HostClock::TimePoint deadline = clock_.now() + kVoiceWait;
    if (!peer_) {
        retry_.cancel();
        retryPending_ = false;
        retryCount_ = 0;
        connect();
    }
    while (!ready_ && scopeEpoch_ == epoch) {
        if (!peer_ && !retryPending_) {
            throw TolmError(status_);
        }
        if (clock_.now() >= deadline) {
            throw TolmError(kTimedOut);
        }
        co_await clock_.sleep(kVoicePoll, {});
        if (alive.expired()) {
            throw CancellationError();
        }
    }
    if (scopeEpoch_ != epoch) {
        throw CancellationError();
    }
    forcedForever_ = true;
    startCapture();
    if (const std::shared_ptr<CaptureRun> run = capture_) {
        co_await TaskCompletion::waitFor(run->done);
        if (alive.expired()) {
            throw CancellationError();
        }
        if (run->error) {
            std::rethrow_exception(run->error);
        }
    }
    if (scopeEpoch_ == epoch && recording_) {
        forcedForever_ = false;
        forcedUntil_ = clock_.now() + kVoiceHold;
        co_return;
    }
    throw TolmError(status_);
}

}  // namespace brimvale
