/*
 * Connects a local shell process to a terminal controller and publishes its status. Typed text,
 * controller writes and size changes go to the process; its output returns through a mailbox that
 * is emptied on the main thread. start() replaces the previous process under a new generation
 * number, and handleExit() ignores reports that carry an older one. stop() only requests the end
 * of a running shell: the status changes when its exit is reported.
 */
#include "terminal/plinket/local_pty_workspace.h"

#include "foundation/localization/localizer.h"
#include "terminal/plinket/pty_output_mailbox.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QPointer>

namespace brimvale {

// Puts `SHELL` ahead of the account's shell, the reverse of loginShell(), whose choice remains
// when the variable is empty.
PlinketProcessSpec PlinketLocalPTYWorkspace::defaultProcessSpec() {
    PlinketProcessSpec spec = PlinketProcessSpec::loginShell();
    const QString shell = qEnvironmentVariable("SHELL");
    if (!shell.isEmpty()) {
        spec.executablePath = shell;
    }
    spec.arguments = {QStringLiteral("-l")};
    spec.environment.clear();
    const QString home = qEnvironmentVariable("HOME");
    spec.workingDirectory = home.isEmpty() ? QDir::homePath() : home;
    return spec;
}

PlinketLocalPTYWorkspace::PlinketLocalPTYWorkspace(std::optional<PlinketProcessSpec> spec,
                                                   PlinketTerminalController* controller, QObject* parent)
    : QObject(parent),
      controller_(controller),
      spec_(spec ? *spec : defaultProcessSpec()),
      statusMessage_(Localizer::tr("Ready to start local shell.")) {
    // Without a controller from the caller the workspace makes and owns one; a controller passed
    // in stays the caller's.
    if (controller_ == nullptr) {
        ownedController_ = std::make_unique<PlinketTerminalController>();
        controller_ = ownedController_.get();
    }
    // A caller's controller can outlive this workspace and would keep these callbacks, so each
    // checks the pointer first.
    QPointer<PlinketLocalPTYWorkspace> self = this;
    controller_->setOnSizeChange([self](const PlinketTerminalSize& size) {
        if (!self) {
            return;
        }
        if (self->terminalSize_ != size) {
            self->terminalSize_ = size;
            Q_EMIT self->terminalSizeChanged();
        }
        // Passed on even when the size is unchanged; without a process, resize() does nothing.
        self->resize({size.columns, size.rows});
    });
    controller_->onInputText = [self](const QString& text) {
        if (self) {
            self->write(text.toUtf8());
        }
    };
    controller_->onDeleteBackward = [self] {
        if (self) {
            // 0x7f (DEL) is the usual erase character of a Linux terminal.
            self->write(QByteArray(1, '\x7f'));
        }
    };
    controller_->onTransportWrite = [self](const QByteArray& bytes) {
        if (self) {
            self->write(bytes);
        }
    };
}

// Destroying the workspace leaves its shell to the owner, who stops it first; the process object
// itself lets the child run on.
PlinketLocalPTYWorkspace::~PlinketLocalPTYWorkspace() = default;

void PlinketLocalPTYWorkspace::setStatus(Status status) {
    // Signals only a real change, so setting the same status twice notifies once.
    if (status != status_) {
        status_ = std::move(status);
        Q_EMIT statusChanged();
    }
}

void PlinketLocalPTYWorkspace::setStatusMessage(const QString& message) {
    if (message != statusMessage_) {
        statusMessage_ = message;
        Q_EMIT statusMessageChanged();
    }
}

void PlinketLocalPTYWorkspace::start() {
    stop();
    lastErrorMessage_.reset();
    lastExitCode_.reset();
    const QString name = QFileInfo(spec_.executablePath).fileName();
    setStatusMessage(Localizer::tr("Starting %@…", name));

    auto process = std::make_unique<PlinketLocalPTYProcess>();
    // Ties the exit report to this launch. After a restart the old shell may report its hang-up as
    // generation 1 while the current one is 2; that report must not end the new shell's status.
    const int generation = ++generation_;
    QPointer<PlinketTerminalController> controller = controller_;
    process->onOutput = [controller, consumed = process->outputConsumer(),
                         mailbox = std::make_shared<PtyOutputMailbox>()](const QByteArray& bytes) {
        // False means that no further call is posted, so several batches can share one trip to the
        // main thread.
        if (!mailbox->put(bytes)) {
            return;
        }
        QMetaObject::invokeMethod(QCoreApplication::instance(), [controller, consumed, mailbox] {
            const QByteArray waiting = mailbox->take();
            if (controller) {
                controller->processRemoteOutput(waiting);
            }
            // Reported even when the controller is gone; otherwise reading would stop at 65536
            // unconsumed bytes and the child would block. The size covers everything taken, which
            // may be several batches.
            consumed(waiting.size());
        });
    };
    QPointer<PlinketLocalPTYWorkspace> self = this;
    process->onExit = [self, generation](int code) {
        QMetaObject::invokeMethod(QCoreApplication::instance(), [self, generation, code] {
            if (self) {
                self->handleExit(generation, code);
            }
        });
    };
    // Prefers the size the controller shows now, then the last one it reported, then 120 by 34.
    PlinketLocalPTYProcess::Size size = PlinketLocalPTYProcess::defaultSize;
    if (const auto shown = controller_->currentSize()) {
        size = {shown->columns, shown->rows};
    } else if (terminalSize_) {
        size = {terminalSize_->columns, terminalSize_->rows};
    }
    try {
        process->start(spec_, size);
    } catch (const PTYError& error) {
        process_.reset();
        lastErrorMessage_ = error.message();
        setStatus({State::failed, error.message()});
        setStatusMessage(Localizer::tr("Local shell failed: %@", error.message()));
        return;
    }
    // Reached only after a successful launch. When start() runs on the main thread, even a shell
    // that ends at once has its exit handled after this, because the report is queued to that
    // thread.
    process_ = std::move(process);
    setStatus({State::running, {}});
    setStatusMessage(Localizer::tr("Running %@.", name));
}

void PlinketLocalPTYWorkspace::stop() {
    if (process_) {
        process_->terminate();
    }
    // Releasing the object right after terminate() is fine: Core lives on until the child is
    // reaped, and `onExit` still runs.
    process_.reset();
    if (status_.state == State::running) {
        return;  // the exit report says when it has ended
    }
    // Reached when no shell was running, for example to clear a failed start.
    setStatus({State::disconnected, {}});
    setStatusMessage(Localizer::tr("Disconnected."));
}

void PlinketLocalPTYWorkspace::toggle() {
    if (isRunning()) {
        stop();
    } else {
        start();
    }
}

void PlinketLocalPTYWorkspace::write(const QByteArray& bytes) {
    if (process_) {
        process_->write(bytes);
    }
}

void PlinketLocalPTYWorkspace::resize(PlinketLocalPTYProcess::Size size) {
    if (process_) {
        process_->resize(size);
    }
}

void PlinketLocalPTYWorkspace::handleExit(int generation, int code) {
    if (generation != generation_) {
        return;
    }
    process_.reset();
    // Set before the status changes, so a handler of statusChanged() already finds the new code.
    lastExitCode_ = code;
    setStatus({State::disconnected, {}});
    setStatusMessage(Localizer::tr("Local shell exited with code %lld.", static_cast<long long>(code)));
}

}  // namespace brimvale
