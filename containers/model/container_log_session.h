#pragma once

#include "containers/model/container_line_buffer.h"
#include "core/cancellation_token.h"

#include <QObject>
#include <QString>
#include <QUuid>

#include <memory>
#include <optional>

namespace brimvale {

class ContainerCommandRunning;
class ContainerTool;

// The output of the tool's "logs" command for one container while the log sheet is open: lines
// published in batches at most every 0.1 s, bounded to the newest 6,000 lines (cut back to
// 5,000), with why the stream ended when the tool failed. Main thread. Destroying it stops the
// stream.
class ContainerLogSession : public QObject {
    Q_OBJECT

public:
    static constexpr int kMaxLines = 6000;
    static constexpr int kKeptLines = 5000;

    ContainerLogSession(QString containerID, std::shared_ptr<ContainerTool> tool,
                        std::shared_ptr<ContainerCommandRunning> runner, QObject* parent = nullptr);
    ~ContainerLogSession() override;

    QUuid id() const { return id_; }
    const QString& containerID() const { return containerID_; }
    const QString& text() const { return text_; }
    int generation() const { return generation_; }
    // UTF-16 code units cut from the front of text() since the last restart.
    qint64 trimmed() const { return trimmed_; }
    bool running() const { return running_; }
    const std::optional<QString>& failure() const { return failure_; }
    bool follow() const { return follow_; }
    bool boot() const { return boot_; }
    bool hasBootLog() const;
    int lineCount() const { return lineCount_; }

    // A different value restarts the stream.
    void setFollow(bool follow);
    void setBoot(bool boot);
    void restart();
    void stop();

    // Publishes what the buffer holds when it is still the current one. Public for tests that
    // feed lines without a tool.
    void flush(const std::shared_ptr<ContainerLineBuffer>& buffer);
    std::shared_ptr<ContainerLineBuffer> pendingBuffer() const { return pending_; }
    // The stream ended by itself: with why, when it failed.
    void reportEnd(const std::optional<QString>& failure);

Q_SIGNALS:
    // Any published value changed.
    void changed();

private:
    QUuid id_ = QUuid::createUuid();
    QString containerID_;
    std::shared_ptr<ContainerTool> tool_;
    std::shared_ptr<ContainerCommandRunning> runner_;
    QString text_;
    int generation_ = 0;
    qint64 trimmed_ = 0;
    bool running_ = false;
    std::optional<QString> failure_;
    bool follow_ = true;
    bool boot_ = false;
    int lineCount_ = 0;
    std::shared_ptr<ContainerLineBuffer> pending_ = std::make_shared<ContainerLineBuffer>(kMaxLines);
    std::unique_ptr<CancellationSource> task_;
};

}  // namespace brimvale
