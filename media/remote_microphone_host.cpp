/*
 * Runs the controlled computer's end of the microphone as two kinds of coroutine, one that
 * prepares the input route and one that serves a side link. A new task is handed the completions
 * of the earlier ones and waits for them before it touches output_. Audio takes another path: the
 * link's handlers post to the main thread, where handlePacket() writes blocks only while ready_ is
 * set. The state is shared without locks, so after waiting a task checks again that the object,
 * its epoch or its link is still current.
 */
#include "media/remote_microphone_host.h"

#include "core/error.h"
#include "core/launch.h"
#include "link/connection/tolm_connection.h"
#include "link/wire/remote_microphone_wire.h"
#include "link/wire/tolm_error.h"
#include "link/wire/tolm_message.h"
#include "media/media_logging.h"
#include "media/media_task_count.h"
#include "media/remote_microphone_output.h"
#include "media/side_link_handlers.h"
#include "media/task_completion.h"
#include "platform/dispatch/main_thread.h"

#include <QUuid>

namespace brimvale {

namespace {

QString newEpoch() {
    return QUuid::createUuid().toString(QUuid::WithoutBraces);
}

// A failure of the link task, with the sentence the controller is sent.
struct LinkFailure {
    QString text;
};

}  // namespace

RemoteMicrophoneHost::RemoteMicrophoneHost(std::unique_ptr<RemoteMicrophoneOutput> output, HostClock clock)
    : output_(std::move(output)), clock_(std::move(clock)), lastMessage_(clock_.now()), inputEpoch_(newEpoch()) {}

RemoteMicrophoneHost::~RemoteMicrophoneHost() {
    // Suspended tasks end without touching members: alive_ goes with the object, and they test
    // their weak copy of it after they resume.
    preparationCancel_.cancel();
    linkCancel_.cancel();
    if (peer_) {
        cancelSideLink(peer_);
    }
}

bool RemoteMicrophoneHost::canStartVoice() const {
    // ready_ alone is not enough, because the user may have chosen another default input since the
    // link became ready.
    return ready_ && output_->isActive();
}

bool RemoteMicrophoneHost::linkTaskFinished() const {
    return !linkTask_ || linkTask_->isFinished();
}

void RemoteMicrophoneHost::prepareInput() {
    if (inputPrepared_ || preparingInput_) {
        return;
    }
    preparingInput_ = true;
    inputError_.reset();
    // stopInput() cancels the old source, so a new preparation needs its own or it would end at
    // its first check.
    preparationCancel_ = CancellationSource();
    auto done = std::make_shared<TaskCompletion>();
    const std::shared_ptr<TaskCompletion> previous = inputPreparation_;
    inputPreparation_ = done;
    // linkTask_ here is still the earlier link's task, since attach() calls this before it
    // installs the new one. Otherwise the preparation and the new link task would wait for each
    // other.
    launch(runPreparation(inputEpoch_, previous, linkTask_, preparationCancel_.token(), done),
           [](std::exception_ptr) {});
}

QCoro::Task<> RemoteMicrophoneHost::runPreparation(QString epoch, std::shared_ptr<TaskCompletion> previous,
                                                   std::shared_ptr<TaskCompletion> linkTask,
                                                   CancellationToken cancel, std::shared_ptr<TaskCompletion> done) {
    const MediaTaskCount::Scope counted;
    const TaskCompletion::Guard finishing(done);
    const std::weak_ptr<bool> alive = alive_;
    co_await TaskCompletion::waitFor(previous);
    co_await TaskCompletion::waitFor(linkTask);
    // alive comes first, as inputEpoch_ is a member. Leaving preparingInput_ alone is fine here:
    // stopInput() has already cleared it when the epoch differs.
    if (alive.expired() || cancel.isCancelled() || inputEpoch_ != epoch) {
        co_return;
    }
    std::optional<QString> failure;
    try {
        co_await output_->prepare();
    } catch (const CancellationError&) {
        // An empty text marks a cancelled preparation: the input is not prepared, yet no error is
        // stored or reported.
        failure = QString();
    } catch (const Error& error) {
        failure = error.message();
    }
    if (alive.expired()) {
        co_return;
    }
    const bool current = !cancel.isCancelled() && inputEpoch_ == epoch;
    if (current && !failure) {
        inputPrepared_ = true;
        qCInfo(lcRemoteMicrophoneHost) << "Remote input route prepared; waiting for controller audio channel";
    } else if (current && failure && !failure->isEmpty()) {
        inputError_ = *failure;
        qCWarning(lcRemoteMicrophoneHost).noquote() << "Remote input preparation failed:" << *failure;
    }
    // A run that stopInput() has outdated must not clear the flag of a newer preparation that is
    // already waiting.
    if (inputEpoch_ == epoch) {
        preparingInput_ = false;
    }
    // Called last, when inputUnavailable() already answers true and nothing of this object is used
    // afterwards, so the handler may call back into it.
    if (current && failure && !failure->isEmpty() && onPreparationFailure_) {
        onPreparationFailure_(*failure);
    }
}

void RemoteMicrophoneHost::attach(std::shared_ptr<TolmConnection> connection, const QString& id,
                                  const QString& scope) {
    // detach() cancels the earlier link task but does not wait for it, so the new task gets its
    // completion to wait on.
    const std::shared_ptr<TaskCompletion> previousLink = linkTask_;
    detach();
    prepareInput();
    const std::shared_ptr<TaskCompletion> preparation = inputPreparation_;
    id_ = id;
    peer_ = connection;
    lastMessage_ = clock_.now();

    const std::weak_ptr<bool> alive = alive_;
    const std::weak_ptr<TolmConnection> weakConnection = connection;
    replaceSideLinkHandlers(
        connection,
        [this, alive, weakConnection](const TolmPacket& packet) {
            // The receive path: only the arrival is noted here.
            const auto arrival = std::chrono::steady_clock::now();
            // The check against peer_ runs on the main thread, so packets still queued from a
            // replaced link are dropped there.
            runOnMain([this, alive, weakConnection, packet, arrival] {
                const auto current = weakConnection.lock();
                if (!alive.expired() && current && current == peer_) {
                    handlePacket(current, packet, arrival);
                }
            });
        },
        [this, alive, weakConnection](const std::optional<QString>&) {
            runOnMain([this, alive, weakConnection] {
                const auto current = weakConnection.lock();
                if (!alive.expired() && current && current == peer_) {
                    detach();
                }
            });
        });

    linkCancel_ = CancellationSource();
    auto done = std::make_shared<TaskCompletion>();
    linkTask_ = done;
    launch(runLink(previousLink, preparation, connection, scope, linkCancel_.token(), done),
           [](std::exception_ptr) {});
}

QCoro::Task<> RemoteMicrophoneHost::runLink(std::shared_ptr<TaskCompletion> previousLink,
                                            std::shared_ptr<TaskCompletion> preparation,
                                            std::weak_ptr<TolmConnection> connection, QString scope,
                                            CancellationToken cancel, std::shared_ptr<TaskCompletion> done) {
    const MediaTaskCount::Scope counted;
    const TaskCompletion::Guard finishing(done);
    const std::weak_ptr<bool> alive = alive_;
    co_await TaskCompletion::waitFor(previousLink);
    co_await TaskCompletion::waitFor(preparation);
    // Gives the link only while this task may still act for it, and null after a detach, a
    // replacement or the end of the object.
    auto isCurrent = [&]() -> std::shared_ptr<TolmConnection> {
        auto link = connection.lock();
        if (alive.expired() || !link || cancel.isCancelled() || link != peer_) {
            return nullptr;
        }
        return link;
    };
    if (!isCurrent()) {
        co_return;
    }
    std::optional<LinkFailure> failure;
    try {
        if (!inputPrepared_) {
            throw LinkFailure{inputError_.value_or(QString::fromLatin1(kNotPreparedText))};
        }
        // The same scope may reconnect during a recording; only a different one is refused.
        // previousScope_ outlives detach() for this comparison.
        if (previousScope_ && *previousScope_ != scope && output_->isCapturing()) {
            throw LinkFailure{QString::fromLatin1(kStillRecordingText)};
        }
        try {
            // The route is prepared again for each link because detach() ended the lease, without
            // which isActive() stays false.
            co_await output_->prepare();
        } catch (const CancellationError&) {
            throw;
        } catch (const Error& error) {
            if (!alive.expired() && !cancel.isCancelled() && connection.lock() == peer_) {
                // Without this the next prepareInput() would return at once and the route would
                // not be tried again.
                inputPrepared_ = false;
                inputError_ = error.message();
            }
            throw LinkFailure{error.message()};
        }
        auto link = isCurrent();
        if (!link) {
            co_return;
        }
        ready_ = true;
        qCInfo(lcRemoteMicrophoneHost) << "Controller microphone channel ready";
        previousScope_ = scope;
        send(link, QString::fromLatin1(RemoteMicrophoneWire::kReady));
        bool lastNeed = output_->isCapturing();
        send(link, QString::fromLatin1(RemoteMicrophoneWire::kDemand), lastNeed);
        sendPing(link);
        // lastMessage_ dates from attach() or the latest packet, so a controller that fell silent
        // during a long preparation is let go here.
        if (clock_.now() - lastMessage_ > kSilenceLimit) {
            detach();
            co_return;
        }
        for (std::int64_t tick = 1;; ++tick) {
            co_await clock_.sleep(kTick, cancel);
            link = isCurrent();
            if (!link) {
                co_return;
            }
            const bool need = output_->isCapturing();
            if (need != lastNeed) {
                send(link, QString::fromLatin1(RemoteMicrophoneWire::kDemand), need);
                lastNeed = need;
            }
            // With a tick of 200 ms, ticks 5, 10 and 15 send a ping, which is one a second.
            if (tick % 5 == 0) {
                sendPing(link);
            }
            if (clock_.now() - lastMessage_ > kSilenceLimit) {
                detach();
                co_return;
            }
        }
    } catch (const LinkFailure& caught) {
        failure = caught;
    } catch (const CancellationError&) {
        co_return;
    }
    const auto link = isCurrent();
    if (!failure || !link) {
        co_return;
    }
    qCWarning(lcRemoteMicrophoneHost).noquote() << "Controller microphone channel failed:" << failure->text;
    // The link stays attached after the error, so handlePacket() still answers its pings, but with
    // ready_ false its audio is dropped.
    send(link, QString::fromLatin1(RemoteMicrophoneWire::kError), std::nullopt, failure->text);
    ready_ = false;
    output_->endLease();
}

void RemoteMicrophoneHost::handlePacket(const std::shared_ptr<TolmConnection>& connection, const TolmPacket& packet,
                                        std::chrono::steady_clock::time_point arrival) {
    // Any packet counts as a sign of life, even a late block or one that cannot be decoded.
    lastMessage_ = clock_.now();
    if (packet.kind == PacketKind::video) {
        // Audio blocks travel as packets of the video kind. One that waited 199 ms for the main
        // thread is written, one that waited 200 ms is not.
        if (!ready_ || std::chrono::steady_clock::now() - arrival >= kLargestBlockDelay ||
            !isValidAudioFrame(packet.payload)) {
            return;
        }
        try {
            output_->write(packet.payload);
        } catch (const Error& error) {
            ready_ = false;
            output_->endLease();
            send(connection, QString::fromLatin1(RemoteMicrophoneWire::kError), std::nullopt, error.message());
        }
        return;
    }
    TolmMessage message;
    try {
        message = TolmMessage::decoded(packet.payload);
    } catch (const Error&) {
        return;
    }
    if (message.type == tolm_types::kPing) {
        connection->send(TolmMessage(QString(tolm_types::kPong)));
    }
}

void RemoteMicrophoneHost::detach() {
    linkCancel_.cancel();
    ready_ = false;
    if (peer_) {
        // peer_ is emptied before the link is cancelled, so a close reported by that link no
        // longer matches and does not detach a newer one.
        const auto link = std::move(peer_);
        peer_.reset();
        cancelSideLink(link);
    }
    id_.clear();
    output_->endLease();
}

void RemoteMicrophoneHost::stopInput() {
    // The epoch changes first, so a preparation suspended in output_->prepare() finds itself
    // outdated and cannot mark the input prepared after the release.
    inputEpoch_ = newEpoch();
    preparationCancel_.cancel();
    inputPrepared_ = false;
    preparingInput_ = false;
    inputError_.reset();
    detach();
    output_->release();
    // The next session starts without a scope to compare with, so a program still recording does
    // not get its first link refused.
    previousScope_.reset();
}

void RemoteMicrophoneHost::send(const std::shared_ptr<TolmConnection>& connection, const QString& op,
                                std::optional<bool> needed, std::optional<QString> text) {
    TolmMessage message{QString(tolm_types::kMicrophone)};
    // id_ must still be set here, so messages for a link have to go out before detach() clears it.
    message.microphone = RemoteMicrophoneWire{op, id_, needed, std::move(text)};
    connection->send(message);
}

void RemoteMicrophoneHost::sendPing(const std::shared_ptr<TolmConnection>& connection) {
    connection->send(TolmMessage(QString(tolm_types::kPing)));
}

}  // namespace brimvale
