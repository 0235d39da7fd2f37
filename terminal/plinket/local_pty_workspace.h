#pragma once

#include "terminal/plinket/local_pty_process.h"
#include "terminal/plinket/terminal_controller.h"

#include <QObject>
#include <QString>

#include <memory>
#include <optional>

namespace brimvale {

// A ready-made pairing of one terminal controller with one local shell: it starts the shell at
// the size the terminal shows, feeds its output to the controller, sends the controller's input
// and sizes to it, and keeps a status with a one-line text for a user interface. The app's own
// terminal workspace drives its sessions itself; this is for simple hosts. Main thread.
class PlinketLocalPTYWorkspace : public QObject {
    Q_OBJECT

public:
    enum class State { disconnected, running, failed };
    struct Status {
        State state = State::disconnected;
        // The start failure's description when failed.
        QString message;
        bool operator==(const Status&) const = default;
    };

    // `SHELL` when set, else the account's login shell, with "-l", in `HOME` (else the home
    // folder the system reports).
    static PlinketProcessSpec defaultProcessSpec();

    // Without a controller the workspace makes its own.
    explicit PlinketLocalPTYWorkspace(std::optional<PlinketProcessSpec> spec = std::nullopt,
                                      PlinketTerminalController* controller = nullptr, QObject* parent = nullptr);
    ~PlinketLocalPTYWorkspace() override;

    PlinketTerminalController* controller() const { return controller_; }
    const PlinketProcessSpec& processSpec() const { return spec_; }
    void setProcessSpec(const PlinketProcessSpec& spec) { spec_ = spec; }
    Status status() const { return status_; }
    bool isRunning() const { return status_.state == State::running; }
    std::optional<PlinketTerminalSize> terminalSize() const { return terminalSize_; }
    QString statusMessage() const { return statusMessage_; }
    std::optional<QString> lastErrorMessage() const { return lastErrorMessage_; }
    std::optional<int> lastExitCode() const { return lastExitCode_; }

    // Stops what runs and starts a shell; failures go to the status, nothing is thrown.
    void start();
    void stop();
    void toggle();
    void write(const QByteArray& bytes);
    void resize(PlinketLocalPTYProcess::Size size);

Q_SIGNALS:
    void statusChanged();
    void statusMessageChanged();
    void terminalSizeChanged();

private:
    void setStatus(Status status);
    void setStatusMessage(const QString& message);
    void handleExit(int generation, int code);

    std::unique_ptr<PlinketTerminalController> ownedController_;
    PlinketTerminalController* controller_;
    PlinketProcessSpec spec_;
    Status status_;
    std::optional<PlinketTerminalSize> terminalSize_;
    QString statusMessage_;
    std::optional<QString> lastErrorMessage_;
    std::optional<int> lastExitCode_;
    std::unique_ptr<PlinketLocalPTYProcess> process_;
    // Exit reports of a shell that was replaced carry an older number and are ignored.
    int generation_ = 0;
};

}  // namespace brimvale
