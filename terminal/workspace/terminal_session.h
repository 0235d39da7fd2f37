#pragma once

#include "foundation/localization/localized_text.h"
#include "terminal/plinket/local_pty_process.h"
#include "terminal/plinket/surface_container_view.h"
#include "terminal/plinket/terminal_controller.h"
#include "terminal/workspace/terminal_command_history_store.h"
#include "terminal/workspace/terminal_shell_event_parser.h"
#include "terminal/workspace/terminal_suggestion_controller.h"

#include <QMessageBox>
#include <QObject>
#include <QPointer>
#include <QString>

#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

namespace brimvale {

// The live terminal of one pane: the login shell on a pseudo-terminal in the project's folder,
// joined to a surface through a controller. Creating it starts nothing; the pane starts it when
// it comes on screen. Reports of a shell that is no longer the current one are ignored. Main
// thread.
class TerminalSession : public QObject {
    Q_OBJECT

public:
    enum class Status { idle, starting, running, exited, failed };
    enum class ShellIntegration { unsupported, starting, active };

    struct Options {
        // Empty: the login shell.
        QString shell;
        // Where the zsh start-up files and nonce files go; empty: no integration.
        QString integrationFolder;
        // Commands reported by zsh are recorded here; none records nothing.
        TerminalCommandHistoryStore* history = nullptr;
    };

    TerminalSession(QString directory, Options options, QObject* parent = nullptr);
    ~TerminalSession() override;

    Status status() const { return status_; }
    int exitStatus() const { return exitStatus_; }
    // Said in the app language of the moment it is read.
    QString failure() const { return failure_.text(); }
    QString directory() const { return directory_; }
    SurfaceContainerView* surface() const { return surface_; }
    PlinketTerminalController* controller() const { return controller_.get(); }

    void start(std::optional<PlinketTerminalSize> size = std::nullopt);
    // A fresh controller and surface, then start; nothing while a shell runs.
    void restart();
    // Ends the shell and finishes when it has ended.
    QCoro::Task<> stop();
    // Types text at the shell's cursor; text holding a line break is asked about first, unless
    // zsh is editing a line with bracketed paste on.
    void insertText(const QString& text);
    // The multi-line question while it is open.
    QMessageBox* insertConfirmation() const { return insertConfirmation_; }
    TerminalSuggestionController* suggestions() const { return suggestions_.get(); }
    bool isRunning() const { return process_ != nullptr; }
    ShellIntegration shellIntegration() const { return integration_; }

    // Line feed, vertical tab, form feed, carriage return, U+0085, U+2028 or U+2029.
    static bool holdsLineBreak(const QString& text);
    // The account's shell when it is an executable file, else SHELL, else /bin/sh.
    static QString loginShellPath();

Q_SIGNALS:
    void statusChanged();
    void surfaceChanged();
    void shellIntegrationChanged();

private:
    void makeSurface();
    void setStatus(Status status);
    void handleExit(int generation, int code);
    void handleOutput(const QByteArray& bytes);
    void handleEvent(const TerminalShellEvent& event);
    void removeNonceFile();
    void setIntegration(ShellIntegration integration);
    void replaceLine(int count, const QString& text);

    QString directory_;
    Options options_;
    ShellIntegration integration_ = ShellIntegration::starting;
    std::unique_ptr<TerminalShellEventParser> parser_;
    std::unique_ptr<TerminalSuggestionController> suggestions_;
    QPointer<QMessageBox> insertConfirmation_;
    bool bracketedPaste_ = false;
    int outputGeneration_ = 0;
    std::optional<QString> nonceFile_;
    std::optional<TerminalHistoryList::Recording> recordedRun_;
    Status status_ = Status::idle;
    int exitStatus_ = 0;
    LocalizedText failure_;
    std::unique_ptr<PlinketTerminalController> controller_;
    QPointer<SurfaceContainerView> surface_;
    std::unique_ptr<PlinketLocalPTYProcess> process_;
    int generation_ = 0;
    bool stopping_ = false;
};

}  // namespace brimvale
