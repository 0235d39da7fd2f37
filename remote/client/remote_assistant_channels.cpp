/*
 * Routes the assistant traffic of one RemoteClient to the helpers for app actions, focused text
 * and screenshot pasting, and sends what they produce back through that client. The client's
 * signals drive it: messages are handed out by payload, and changes of connection or session
 * decide whether app actions run. Action snapshots feed the approval notifier, and microphone
 * hooks run around invocations. Nothing is sent until a client is attached.
 */
#include "remote/client/remote_assistant_channels.h"

#include "core/error.h"
#include "media/remote_microphone_client.h"
#include "remote/client/remote_client.h"

#include <QPointer>

namespace brimvale {

namespace {

// The pointer is taken by value so that the coroutine keeps its own copy. A microphone that is
// already gone cancels the preparation instead of letting it pass as done.
QCoro::Task<> holdMicrophoneForVoice(QPointer<RemoteMicrophoneClient> microphone) {
    if (microphone.isNull()) {
        throw CancellationError();
    }
    co_await microphone->prepareForVoice();
}

}  // namespace

RemoteAssistantChannels::RemoteAssistantChannels(std::function<double()> now, QObject* parent)
    : QObject(parent), appActions_(std::move(now)) {
    // A host without an active workspace still needs a key for its approvals, so "legacy" stands
    // in for the missing ID.
    appActions_.onSnapshot = [this](const std::vector<RemoteAppAction>& actions) {
        if (client_ != nullptr) {
            approvalNotifier_.update(client_->activeWorkspaceID().value_or(QStringLiteral("legacy")), actions,
                                     client_->computerName(), client_->sourceName());
        }
    };
    appActions_.onStop = [this] { approvalNotifier_.clearActive(); };
    appActions_.onNotice = [this](const QString& text) {
        notice_ = text;
        Q_EMIT noticeChanged();
    };
    appActions_.prepareInvocation = [this](const RemoteAppAction& action) { return prepare(action); };
    appActions_.onInvocationFinished = [this](const RemoteAppAction& action, bool succeeded) {
        // After a stop, or a start that did not take, this device's microphone is let go.
        const bool stops = action.operation == RemoteAppAction::Operation::stopDictation ||
                           action.operation == RemoteAppAction::Operation::endVoiceChat;
        // Preparation runs before the outcome is known, so a start that fails may already hold the
        // microphone.
        const bool failedStart = RemoteAppAction::startsMicrophone(action.operation) && !succeeded;
        if ((stops || failedStart) && releaseMicrophone) {
            releaseMicrophone(action);
        }
    };
}

// The first client stays for its lifetime: a later call is ignored, even with another client,
// until the attached one is destroyed.
void RemoteAssistantChannels::attach(RemoteClient& client) {
    if (client_ != nullptr) {
        return;
    }
    client_ = &client;
    connect(client_, &RemoteClient::assistantMessage, this, &RemoteAssistantChannels::receive);
    connect(client_, &RemoteClient::hostStopped, this, &RemoteAssistantChannels::hostStopped);
    connect(client_, &RemoteClient::connectedChanged, this, &RemoteAssistantChannels::connectionChanged);
    connect(client_, &RemoteClient::changed, this, &RemoteAssistantChannels::followSession);
    // A client that goes first leaves nothing to follow.
    connect(client_, &QObject::destroyed, this, [this] {
        appActions_.stop(false);
        client_ = nullptr;
    });
    // The client may already be connected with its session ready, and then no signal need follow
    // to start app actions.
    followSession();
}

RemoteAssistantChannels::~RemoteAssistantChannels() {
    appActions_.stop(false);
    screenshotPaste_.cancel();
}

bool RemoteAssistantChannels::supportsAppActions() const {
    return client_ != nullptr && client_->hostCapabilities().contains(QStringLiteral("appActionsV1"));
}

bool RemoteAssistantChannels::supportsFocusedText() const {
    return client_ != nullptr && client_->hostCapabilities().contains(QStringLiteral("focusedTextV1"));
}

bool RemoteAssistantChannels::supportsScreenshotPaste() const {
    return client_ != nullptr && client_->hostCapabilities().contains(QStringLiteral("screenshotPasteV1"));
}

void RemoteAssistantChannels::transmit(const TolmMessage& message) {
    if (client_ != nullptr) {
        client_->send(message);
    }
}

// The action is taken by value because the coroutine can suspend, and a reference could outlive
// the caller's object. Without a hook it finishes at once.
QCoro::Task<> RemoteAssistantChannels::prepare(RemoteAppAction action) {
    if (prepareMicrophone) {
        co_await prepareMicrophone(action);
    }
}

// Sets both hooks, replacing earlier ones. They do not keep the microphone alive: once it is gone,
// preparing throws CancellationError and releasing does nothing.
void RemoteAssistantChannels::useMicrophone(RemoteMicrophoneClient& microphone) {
    const QPointer<RemoteMicrophoneClient> target(&microphone);
    prepareMicrophone = [target](const RemoteAppAction&) { return holdMicrophoneForVoice(target); };
    releaseMicrophone = [target](const RemoteAppAction&) {
        if (!target.isNull()) {
            target->endVoiceHold();
        }
    };
}

void RemoteAssistantChannels::beginFocusedText() {
    textEditor_.begin([this](const TolmMessage& message) { transmit(message); });
}

void RemoteAssistantChannels::pasteScreenshot(const QByteArray& png, ScreenshotPasteClient::Completion done) {
    screenshotPaste_.paste(png, [this](const TolmMessage& message) { transmit(message); }, std::move(done));
}

// The payloads are tested independently, so one message can serve several helpers.
void RemoteAssistantChannels::receive(const TolmMessage& message, bool currentStream) {
    if (message.appActions) {
        appActions_.handle(*message.appActions);
    }
    if (message.focusedText) {
        textEditor_.receive(*message.focusedText);
    }
    // A paste's result counts only for the stream it was made for.
    if (message.screenshot && currentStream) {
        screenshotPaste_.handleResult(*message.screenshot);
    }
}

// The connection may outlast the host's stop, so app actions are judged afresh by followSession
// rather than stopped outright.
void RemoteAssistantChannels::hostStopped() {
    screenshotPaste_.cancel();
    if (textEditor_.state() != FocusedTextClient::State::idle) {
        textEditor_.sessionEnded();
    }
    followSession();
}

// Losing the connection also resets the approval notifier, which a host stop does not do.
void RemoteAssistantChannels::connectionChanged(bool connected) {
    if (connected) {
        followSession();
        return;
    }
    appActions_.stop(true);
    approvalNotifier_.reset();
    screenshotPaste_.cancel();
    if (textEditor_.state() != FocusedTextClient::State::idle) {
        textEditor_.sessionEnded();
    }
}

// Safe to call on every change, since it acts only when the wanted state differs from the running
// one: repeated signals during a running session neither restart app actions nor ask again for
// notification permission. Losing any one condition, such as session readiness, stops them.
void RemoteAssistantChannels::followSession() {
    const bool wanted = client_ != nullptr && client_->connected() && client_->sessionReady() && supportsAppActions();
    if (wanted && !appActions_.isRunning()) {
        if (ApprovalNotificationDelivery* delivery = approvalNotifier_.delivery()) {
            delivery->requestPermissionIfNeeded();
        }
        appActions_.start([this](const TolmMessage& message) { transmit(message); });
    } else if (!wanted && appActions_.isRunning()) {
        appActions_.stop(true);
    }
}

}  // namespace brimvale
