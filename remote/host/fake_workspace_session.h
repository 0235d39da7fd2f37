#pragma once

#include "remote/host/workspace_session.h"

#include <QObject>
#include <QStringList>

#include <memory>

namespace brimvale {

// Holds an operation of a fake session until the test opens it. The waiter awaits a signal of
// its own: QCoro 0.8 hands a private signal's tag (QTimer::timeout's) to its slot as a null
// reference. The test owns the gate and keeps it until its session ended.
class FakeGate : public QObject {
    Q_OBJECT

public:
    bool open = true;
    void release() {
        open = true;
        Q_EMIT released();
    }
    // Ends once the gate is open.
    QCoro::Task<> passed();

Q_SIGNALS:
    void released();
};

// A scripted host session for tests of the workspace host: it records what it is asked to do in
// a log shared by all sessions of a test, and fails or waits where the test says.
class FakeWorkspaceSession : public WorkspaceSession {
public:
    struct Script {
        std::optional<QString> prepareFailure;
        std::optional<QString> displayFailure;
        std::optional<QString> startFailure;
        std::optional<std::int32_t> processID;
        FakeGate* prepareGate = nullptr;
        FakeGate* displayGate = nullptr;
    };

    FakeWorkspaceSession(QString name, Script script, std::shared_ptr<QStringList> log)
        : name_(std::move(name)), script_(std::move(script)), log_(std::move(log)) {}

    QCoro::Task<> prepare(SessionConfiguration configuration) override;
    QCoro::Task<> prepareDisplay(QString deviceName) override;
    QCoro::Task<> relayoutPanels() override;
    std::vector<std::shared_ptr<WorkspaceSession>> splitIntoPanels(const std::vector<QString>& ids) override;
    void handleMessage(const TolmMessage& message) override;
    void suspend() override { note("suspend"); }
    QCoro::Task<> setAudioEnabled(bool enabled) override;
    QCoro::Task<> startStream(std::optional<std::uint32_t> generation, bool allowHEVC, bool restart) override;
    QCoro::Task<> stopStream() override;
    void activate(std::uint32_t generation, bool focus) override;
    void stop(bool focus) override;
    QCoro::Task<> releaseDisplay() override;
    void releaseDisplayNow() override;
    void toggleWholeAppView() override { note("toggleWholeAppView"); }
    QCoro::Task<> reapplyLayout() override;
    void resetFocusedText() override {}
    void withdrawInput() override {
        generation = std::nullopt;
        note("withdrawInput");
    }
    void releaseAnnouncement() override { note("releaseAnnouncement"); }
    void recordRootLayout() override { note("recordRootLayout"); }

    bool isRoot() const override { return !isColumn; }
    bool hasRootMonitor() const override { return monitor; }
    std::optional<std::int32_t> rootSelectedProcessID() const override { return script_.processID; }
    QString sourceName() const override { return name_; }
    std::optional<SessionConfiguration> configuration() const override { return configuration_; }
    std::optional<DesktopSize> workspaceSize() const override {
        return configuration_ ? std::optional(configuration_->size) : std::nullopt;
    }
    std::optional<VideoEncoding> videoEncoding() const override { return encoding; }
    bool hasProducedVideo() const override { return producedVideo; }
    void setOnFailure(std::function<void(QString)> handler) override { onFailure = std::move(handler); }
    void setOnLayoutChange(std::function<void()> handler) override { onLayoutChange = std::move(handler); }
    void setOnAudio(std::function<void(QByteArray)> handler) override { onAudio = std::move(handler); }
    void setOnFrames(std::function<void(std::int64_t)> handler) override { onFrames = std::move(handler); }

    // Set by the test or by the session's own operations.
    std::optional<std::uint32_t> generation;
    std::optional<VideoEncoding> encoding;
    bool streaming = false;
    bool monitor = false;
    bool isColumn = false;
    bool producedVideo = true;
    std::function<void(QString)> onFailure;
    std::function<void()> onLayoutChange;
    std::function<void(QByteArray)> onAudio;
    std::function<void(std::int64_t)> onFrames;
    std::vector<TolmMessage> received;

private:
    void note(const QString& what) const { log_->append(name_ + QLatin1Char(' ') + what); }

    QString name_;
    Script script_;
    std::shared_ptr<QStringList> log_;
    std::optional<SessionConfiguration> configuration_;
};

}  // namespace brimvale
