/*
 * Plays a workspace session from a script: an operation first writes its line to the shared log,
 * then may wait at a gate, then may fail, and only then changes the state that the getters report.
 * A test can therefore see that an operation has begun while its gate still holds it.
 */
#include "remote/host/fake_workspace_session.h"

#include "core/signal_or_gone.h"
#include "link/wire/tolm_error.h"

namespace brimvale {

namespace {
QCoro::Task<> passFakeGate(FakeGate* gate) {
    // A script without a gate lets the operation go straight on.
    if (gate != nullptr) {
        co_await gate->passed();
    }
}
}  // namespace

QCoro::Task<> FakeGate::passed() {
    // A signal emitted earlier cannot be awaited, so an open gate must be noticed here. Gates
    // start open; a test sets open to false before the operation to hold it.
    if (!open) {
        co_await signalOrGone(this, &FakeGate::released);
    }
}

QCoro::Task<> FakeWorkspaceSession::prepare(SessionConfiguration configuration) {
    note(QStringLiteral("prepare"));
    co_await passFakeGate(script_.prepareGate);
    // Looked at after the gate, so a held operation can still fail once released. On failure the
    // configuration stays as it was.
    if (script_.prepareFailure) {
        throw TolmError(*script_.prepareFailure);
    }
    configuration_ = configuration;
}

QCoro::Task<> FakeWorkspaceSession::prepareDisplay(QString deviceName) {
    note(QStringLiteral("prepareDisplay ") + deviceName);
    co_await passFakeGate(script_.displayGate);
    if (script_.displayFailure) {
        throw TolmError(*script_.displayFailure);
    }
    // Reached only on success, so hasRootMonitor() stays unchanged while the gate holds or after a
    // failure.
    monitor = true;
}

QCoro::Task<> FakeWorkspaceSession::relayoutPanels() {
    note(QStringLiteral("relayoutPanels"));
    co_return;
}

std::vector<std::shared_ptr<WorkspaceSession>> FakeWorkspaceSession::splitIntoPanels(
    const std::vector<QString>& ids) {
    // Refused before the log line, so a failed split leaves no trace in the log.
    if (ids.size() != 3) {
        throw TolmError(QStringLiteral("ChatGPT's three columns have not finished arranging."));
    }
    note(QStringLiteral("splitIntoPanels"));
    std::vector<std::shared_ptr<WorkspaceSession>> sessions;
    // The empty first entry keeps positions aligned with the columns: index 0 is this session, 1
    // and 2 are the new ones.
    sessions.push_back(nullptr);  // the caller keeps its own pointer to this session
    for (int i = 1; i < 3; ++i) {
        // A session named "A" yields "A column 1" and "A column 2". They copy the script,
        // including its gate pointers, so one gate can hold several sessions.
        auto column = std::make_shared<FakeWorkspaceSession>(name_ + QStringLiteral(" column %1").arg(i),
                                                             script_, log_);
        column->configuration_ = configuration_;
        column->isColumn = true;
        sessions.push_back(column);
    }
    return sessions;
}

void FakeWorkspaceSession::handleMessage(const TolmMessage& message) {
    received.push_back(message);
    note(QStringLiteral("message ") + message.type);
}

QCoro::Task<> FakeWorkspaceSession::setAudioEnabled(bool enabled) {
    note(enabled ? QStringLiteral("audio on") : QStringLiteral("audio off"));
    co_return;
}

QCoro::Task<> FakeWorkspaceSession::startStream(std::optional<std::uint32_t> streamGeneration, bool,
                                                bool restart) {
    note(QStringLiteral("startStream %1%2")
             .arg(streamGeneration ? QString::number(*streamGeneration) : QStringLiteral("none"),
                  restart ? QStringLiteral(" restart") : QString()));
    // Set before the scripted failure, so a failed start still leaves its generation behind, while
    // streaming and encoding keep their earlier values.
    generation = streamGeneration;
    if (script_.startFailure) {
        throw TolmError(*script_.startFailure);
    }
    streaming = true;
    encoding = VideoEncoding{VideoCodec::h264, 1280, 800, 4000000};
    co_return;
}

QCoro::Task<> FakeWorkspaceSession::stopStream() {
    note(QStringLiteral("stopStream"));
    // The generation and encoding stay readable after a stop.
    streaming = false;
    co_return;
}

void FakeWorkspaceSession::activate(std::uint32_t activeGeneration, bool focus) {
    generation = activeGeneration;
    note(QStringLiteral("activate %1%2")
             .arg(activeGeneration)
             .arg(focus ? QStringLiteral(" focus") : QString()));
}

void FakeWorkspaceSession::stop(bool) {
    // Only logged: the streaming and monitor flags change through stopStream and the display
    // releases.
    note(QStringLiteral("stop"));
}

QCoro::Task<> FakeWorkspaceSession::releaseDisplay() {
    note(QStringLiteral("releaseDisplay"));
    monitor = false;
    // From here configuration() and workspaceSize() are empty until the next prepare.
    configuration_.reset();
    co_return;
}

void FakeWorkspaceSession::releaseDisplayNow() {
    // Has the same effect as releaseDisplay but its own log line, so a test can tell which one was
    // called.
    note(QStringLiteral("releaseDisplayNow"));
    monitor = false;
    configuration_.reset();
}

QCoro::Task<> FakeWorkspaceSession::reapplyLayout() {
    note(QStringLiteral("reapplyLayout"));
    co_return;
}

}  // namespace brimvale
