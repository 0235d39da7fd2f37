#include "sharing/input/protocol/input_sharing_connection.h"

#include "foundation/localization/localizer.h"
#include "platform/crypto/crypto_error.h"

#include <QElapsedTimer>
#include <QLoggingCategory>

#include <exception>

namespace brimvale {

namespace {

Q_LOGGING_CATEGORY(lcInputSharingConnection, "brimvale.InputSharing")

double monotonicSeconds() {
    static QElapsedTimer started = [] {
        QElapsedTimer timer;
        timer.start();
        return timer;
    }();
    return static_cast<double>(started.nsecsElapsed()) / 1e9;
}

}  // namespace

QString InputSharingConnection::authenticationFailedText() {
    return Localizer::tr("Could not authenticate the Bluetooth input channel.");
}
QString InputSharingConnection::pairingFailedText() {
    return Localizer::tr("Couldn’t pair. Check the code and try again.");
}
QString InputSharingConnection::disconnectedBeforeCheckText() {
    return Localizer::tr("Bluetooth disconnected before the code could be checked. Try again.");
}
QString InputSharingConnection::closedText() {
    return Localizer::tr("The Bluetooth connection to the other Mac closed.");
}
QString InputSharingConnection::unexpectedMessageText() {
    return Localizer::tr("The other Mac sent an unexpected input message.");
}
QString InputSharingConnection::stoppedRespondingText() {
    return Localizer::tr("The other Mac stopped responding.");
}
QString InputSharingConnection::pairingTimedOutText() {
    return Localizer::tr("Bluetooth pairing timed out. Check both Macs and try again.");
}
QString InputSharingConnection::fellBehindText() {
    return Localizer::tr("The connection fell behind. Control returned to this Mac.");
}
// The receiving side's own sentence for its lockout, said here as the reason it turned us away.
QString InputSharingConnection::lockedOutText() {
    return Localizer::tr("Too many pairing attempts. Wait one minute and try again.");
}

QByteArray InputSharingConnection::lockoutReply() {
    // The discovery datagrams' magic and version, then 0x4C: "locked out".
    return QByteArrayLiteral("BVIS\x01\x4C");
}

// The receiving side's own reason for closing a pairing when another controller paired first.
QString InputSharingConnection::pairedElsewhereText() {
    return Localizer::tr("Another computer paired first. Try again once it disconnects.");
}

QByteArray InputSharingConnection::pairedElsewhereReply() {
    // As the lockout's reply, then 0x50: "paired with another".
    return QByteArrayLiteral("BVIS\x01\x50");
}

InputSharingConnection::InputSharingConnection(std::unique_ptr<InputSharingStream> stream, InputSharingCode code,
                                               bool controller, Options options, QObject* parent)
    : QObject(parent),
      stream_(std::move(stream)),
      code_(std::move(code)),
      controller_(controller),
      options_(std::move(options)) {
    if (!options_.uptime) {
        options_.uptime = monotonicSeconds;
    }
    lastHeartbeat_ = now();
    timer_.setInterval(1000);
    timer_.setTimerType(Qt::CoarseTimer);
    connect(&timer_, &QTimer::timeout, this, &InputSharingConnection::checkHeartbeat);
}

InputSharingConnection::~InputSharingConnection() {
    close();
}

double InputSharingConnection::now() const {
    return options_.uptime();
}

void InputSharingConnection::start() {
    if (closed_ || keyExchange_ || cipher_) {
        return;
    }
    try {
        keyExchange_.emplace(code_);
    } catch (const std::exception& error) {
        qCWarning(lcInputSharingConnection) << "The pairing exchange could not start:" << error.what();
        fail(authenticationFailedText());
        return;
    }
    if (controller_ || code_.isOlderForm()) {
        outgoing_ = keyExchange_->outgoingValue();
    }
    connect(stream_.get(), &InputSharingStream::bytesAvailable, this, &InputSharingConnection::readAvailable);
    connect(stream_.get(), &InputSharingStream::spaceAvailable, this, &InputSharingConnection::flush);
    connect(stream_.get(), &InputSharingStream::ended, this, &InputSharingConnection::failStreamEnded);
    stream_->open();
    lastHeartbeat_ = now();
    if (options_.livenessTimer) {
        timer_.start();
    }
    flush();
    readAvailable();
}

QString InputSharingConnection::streamEndedText() const {
    if (!controller_ || isReady_) {
        return closedText();
    }
    if (!cipher_ && incoming_ == lockoutReply()) {
        return lockedOutText();
    }
    // Before or after the values were exchanged: the receiver served another controller.
    if (incoming_ == pairedElsewhereReply()) {
        return pairedElsewhereText();
    }
    return cipher_ ? pairingFailedText() : disconnectedBeforeCheckText();
}

void InputSharingConnection::failStreamEnded() {
    if (!closed_) {
        // The receiving side closes a pairing whose first frame did not open under its code; one
        // it closed because another controller paired first says so.
        codeRefused_ = controller_ && cipher_ && !isReady_ && incoming_ != pairedElsewhereReply();
        fail(streamEndedText());
    }
}

void InputSharingConnection::readAvailable() {
    while (!closed_ && stream_->hasBytesAvailable()) {
        const QByteArray chunk = stream_->read(kReadChunk);
        if (chunk.isEmpty()) {
            failStreamEnded();
            return;
        }
        incoming_ += chunk;
        try {
            if (keyExchange_) {
                if (incoming_.size() < InputSharingKeyExchange::kValueSize) {
                    continue;
                }
                const QByteArray peerValue = incoming_.left(InputSharingKeyExchange::kValueSize);
                incoming_.remove(0, InputSharingKeyExchange::kValueSize);
                peerPresentedCode_ = true;
                cipher_.emplace(keyExchange_->deriveCipher(peerValue, controller_));
                const QByteArray ownValue = keyExchange_->outgoingValue();
                keyExchange_.reset();
                if (controller_) {
                    send(InputSharingMessage::control(InputSharingControl::heartbeat));
                } else if (!code_.isOlderForm()) {
                    outgoing_ += ownValue;
                    flush();
                }
            }
            while (!closed_ && incoming_.size() >= InputSharingCipher::kFrameSize) {
                const QByteArray frame = incoming_.left(InputSharingCipher::kFrameSize);
                incoming_.remove(0, InputSharingCipher::kFrameSize);
                if (!cipher_) {
                    continue;
                }
                handle(cipher_->open(frame));
            }
        } catch (const CryptoError& error) {
            qCInfo(lcInputSharingConnection) << "A pairing value or frame was refused:" << error.message();
            codeRefused_ = !isReady_;
            fail(isReady_ ? authenticationFailedText() : pairingFailedText());
            return;
        }
    }
}

void InputSharingConnection::flush() {
    while (!closed_ && !outgoing_.isEmpty() && stream_->hasSpaceAvailable()) {
        const qsizetype written = stream_->write(outgoing_);
        if (written < 0) {
            failStreamEnded();
            return;
        }
        if (written == 0) {
            return;
        }
        outgoing_.remove(0, written);
    }
}

void InputSharingConnection::send(const InputSharingMessage& message) {
    if (closed_) {
        return;
    }
    if (outgoing_.size() > kBacklogLimit) {
        fail(fellBehindText());
        return;
    }
    if (!cipher_) {
        return;
    }
    try {
        outgoing_ += cipher_->seal(message);
    } catch (const CryptoError& error) {
        qCWarning(lcInputSharingConnection) << "A frame could not be sealed:" << error.message();
        fail(authenticationFailedText());
        return;
    }
    flush();
}

void InputSharingConnection::handle(const InputSharingMessage& message) {
    const auto control = message.controlType();
    if (control == InputSharingControl::capabilities) {
        if (!controller_) {
            fail(unexpectedMessageText());
            return;
        }
        lastHeartbeat_ = now();
        supportsGestures_ = (message.code & 1) != 0;
        becomeReady();
        return;
    }
    if (control == InputSharingControl::heartbeat) {
        if (controller_) {
            fail(unexpectedMessageText());
            return;
        }
        lastHeartbeat_ = now();
        send(InputSharingMessage::control(InputSharingControl::capabilities, options_.canInjectGestures ? 1 : 0));
        becomeReady();
        return;
    }
    if (!isReady_) {
        fail(authenticationFailedText());
        return;
    }
    if (onMessage) {
        onMessage(message);
    }
}

void InputSharingConnection::becomeReady() {
    if (closed_ || isReady_) {
        return;
    }
    isReady_ = true;
    if (onReady) {
        onReady();
    }
}

void InputSharingConnection::checkHeartbeat() {
    if (closed_) {
        return;
    }
    const double elapsed = now() - lastHeartbeat_;
    if (isReady_) {
        if (elapsed < kPeerSilenceLimit) {
            if (onHeartbeat) {
                onHeartbeat();
            }
            if (controller_ && isReady_) {
                send(InputSharingMessage::control(InputSharingControl::heartbeat));
            }
        } else {
            fail(stoppedRespondingText());
        }
    } else if (elapsed >= kPairingLimit) {
        fail(pairingTimedOutText());
    }
}

void InputSharingConnection::fail(const QString& text) {
    if (closed_) {
        return;
    }
    const auto report = std::move(onClose);
    close();
    if (report) {
        report(text);
    }
}

void InputSharingConnection::close() {
    finish(nullptr);
}

void InputSharingConnection::closeWithReply(const QByteArray& reply) {
    finish(&reply);
}

void InputSharingConnection::finish(const QByteArray* reply) {
    if (closed_) {
        return;
    }
    closed_ = true;
    isReady_ = false;
    timer_.stop();
    if (stream_) {
        disconnect(stream_.get(), nullptr, this, nullptr);
        if (reply != nullptr) {
            // What is queued (this side's own pairing value) goes first, so the reply stands alone
            // after it.
            stream_->closeAfterWriting(outgoing_ + *reply);
        } else {
            stream_->close();
        }
    }
    incoming_.clear();
    outgoing_.clear();
    keyExchange_.reset();
    cipher_.reset();
    onReady = nullptr;
    onMessage = nullptr;
    onClose = nullptr;
    onHeartbeat = nullptr;
}

}  // namespace brimvale
