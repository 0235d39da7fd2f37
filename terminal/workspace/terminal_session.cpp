#include "terminal/workspace/terminal_session.h"

#include "foundation/localization/localizer.h"
#include "terminal/workspace/terminal_palette.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QMetaObject>

namespace brimvale {

TerminalSession::TerminalSession(QString directory, QObject* parent)
    : QObject(parent), directory_(std::move(directory)) {
    makeSurface();
}

TerminalSession::~TerminalSession() {
    if (process_) {
        process_->terminate();
    }
    delete surface_.data();
}

void TerminalSession::makeSurface() {
    auto controller = std::make_unique<PlinketTerminalController>();
    QPointer<TerminalSession> self = this;
    controller->onTransportWrite = [self](const QByteArray& bytes) {
        if (self && self->process_) {
            self->process_->write(bytes);
        }
    };
    controller->setOnSizeChange([self](const PlinketTerminalSize& size) {
        if (self && self->process_) {
            self->process_->resize({size.columns, size.rows});
        }
    });
    delete surface_.data();
    surface_ = new SurfaceContainerView(controller.get(), terminalDefaultAppearance());
    surface_->setRenderVisible(false);
    surface_->setAccessibleName(Localizer::tr("Terminal"));
    controller_ = std::move(controller);
    Q_EMIT surfaceChanged();
}

void TerminalSession::setStatus(Status status) {
    status_ = status;
    Q_EMIT statusChanged();
}

QString TerminalSession::loginShellPath() {
    return PlinketProcessSpec::loginShell().executablePath;
}

void TerminalSession::start(std::optional<PlinketTerminalSize> size) {
    if (process_) {
        return;
    }
    const QFileInfo folder(directory_);
    if (!folder.isDir()) {
        failure_ = Localizer::tr("The terminal directory is unavailable.");
        setStatus(Status::failed);
        return;
    }
    setStatus(Status::starting);
    PlinketProcessSpec spec = PlinketProcessSpec::loginShell();
    spec.workingDirectory = directory_;
    spec.environment[QStringLiteral("SHELL")] = spec.executablePath;

    auto process = std::make_unique<PlinketLocalPTYProcess>();
    const int generation = ++generation_;
    QPointer<TerminalSession> self = this;
    process->onOutput = [self, generation](const QByteArray& bytes) {
        QMetaObject::invokeMethod(QCoreApplication::instance(), [self, generation, bytes] {
            if (self && self->process_ && self->generation_ == generation) {
                self->controller_->processRemoteOutput(bytes);
            }
        });
    };
    process->onExit = [self, generation](int code) {
        QMetaObject::invokeMethod(QCoreApplication::instance(), [self, generation, code] {
            if (self) {
                self->handleExit(generation, code);
            }
        });
    };
    if (!size) {
        size = controller_->currentSize();
    }
    const PlinketLocalPTYProcess::Size launchSize =
        size ? PlinketLocalPTYProcess::Size{size->columns, size->rows} : PlinketLocalPTYProcess::defaultSize;
    try {
        process->start(spec, launchSize);
    } catch (const PTYError& error) {
        failure_ = error.message();
        setStatus(Status::failed);
        return;
    }
    process_ = std::move(process);
    setStatus(Status::running);
}

void TerminalSession::handleExit(int generation, int code) {
    if (!process_ || generation != generation_) {
        return;  // a shell that is no longer this session's
    }
    process_.reset();
    exitStatus_ = code;
    setStatus(stopping_ ? Status::idle : Status::exited);
    stopping_ = false;
}

void TerminalSession::restart() {
    if (process_) {
        return;
    }
    const auto size = controller_->currentSize();
    makeSurface();
    start(size);
}

QCoro::Task<> TerminalSession::stop() {
    if (!process_) {
        co_return;
    }
    stopping_ = true;
    QPointer<TerminalSession> self = this;
    PlinketLocalPTYProcess* const process = process_.get();
    const int generation = generation_;
    co_await process->stopAndWait();
    if (self && self->generation_ == generation && self->process_) {
        self->process_.reset();
        self->stopping_ = false;
        self->setStatus(Status::idle);
    }
}

void TerminalSession::insertText(const QString& text) {
    controller_->insertText(text);
}

}  // namespace brimvale
