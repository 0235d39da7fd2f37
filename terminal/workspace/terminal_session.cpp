/*
 * Runs one shell on a pseudo-terminal and links it to a controller, a surface and the suggestions.
 * Output is handed to the main thread, passes through the parser when the shell has integration,
 * and ends as screen bytes and shell events; typed bytes go straight to the process. process_ says
 * whether a shell runs, and generation_ numbers the starts so that late callbacks can be told
 * apart. start() must have set process_ before anything can be written, and restart() replaces the
 * controller and surface first.
 */
#include "terminal/workspace/terminal_session.h"

#include "foundation/keyboard/keys_typed_ahead_of_a_question.h"
#include "foundation/localization/localizer.h"
#include "terminal/plinket/pty_output_mailbox.h"
#include "terminal/workspace/terminal_palette.h"

#include "terminal/workspace/terminal_command_descriptions.h"
#include "terminal/workspace/terminal_shell_integration.h"

#include <QPushButton>

#include <algorithm>
#include <QCoreApplication>
#include <QFile>
#include <QProcessEnvironment>
#include <QTimer>
#include <QFileInfo>
#include <QMetaObject>

namespace brimvale {

TerminalSession::TerminalSession(QString directory, Options options, QObject* parent)
    : QObject(parent), directory_(std::move(directory)), options_(std::move(options)) {
    // Made before the surface, because the controller's focus and key callbacks call into it.
    suggestions_ =
        std::make_unique<TerminalSuggestionController>(options_.history, TerminalCommandSpecLibrary::shared());
    QPointer<TerminalSession> self = this;
    suggestions_->cursorRect = [self]() -> std::optional<QRect> {
        return self ? self->controller_->cursorRect() : std::nullopt;
    };
    suggestions_->apply = [self](int count, const QString& text) {
        if (self) {
            self->replaceLine(count, text);
        }
    };
    makeSurface();
}

// Both widgets are held by QPointer: one already deleted by its parent window reads as null here,
// and deleting null does nothing. The surface goes before controller_, which it was built on.
TerminalSession::~TerminalSession() {
    if (process_) {
        process_->terminate();
    }
    removeNonceFile();
    delete insertConfirmation_.data();
    delete surface_.data();
}

// Every prompt reports in again, so the signal is sent only on a real change.
void TerminalSession::setIntegration(ShellIntegration integration) {
    if (integration != integration_) {
        integration_ = integration;
        Q_EMIT shellIntegrationChanged();
    }
}

// Forgetting the name makes further calls do nothing, so each path that ends the file's use may
// call this.
void TerminalSession::removeNonceFile() {
    if (nonceFile_) {
        QFile::remove(*nonceFile_);
        nonceFile_.reset();
    }
}

void TerminalSession::handleOutput(const QByteArray& bytes) {
    if (!parser_) {
        controller_->processRemoteOutput(bytes);
        return;
    }
    // One chunk may hold screen text and reports mixed. All its text is shown first and its events
    // are handled afterwards, so suggestions see a screen that is already up to date.
    const auto result = parser_->feed(bytes);
    if (!result.shown.isEmpty()) {
        controller_->processRemoteOutput(result.shown);
    }
    if (!result.events.empty()) {
        // An event comes out of the parser only when it carried the nonce, so the shell has read
        // the file by now.
        removeNonceFile();
        for (const TerminalShellEvent& event : result.events) {
            handleEvent(event);
        }
    }
    // Counts every chunk, so the timer below can tell whether more output came. If the chunk
    // ending in ESC is number 8 and another arrives within 50 ms, the count is 9 and the parser
    // keeps deciding about the held bytes itself.
    const int generation = ++outputGeneration_;
    if (parser_->holdsPrefix()) {
        // A lone ESC at the end of the output reaches the screen when nothing follows soon.
        QPointer<TerminalSession> self = this;
        // Used in the timer only after it is found equal to the current parser; a restart in
        // between replaces the parser.
        TerminalShellEventParser* parser = parser_.get();
        QTimer::singleShot(50, this, [self, parser, generation] {
            if (self && self->parser_.get() == parser && self->outputGeneration_ == generation) {
                const QByteArray held = parser->takeHeldBytes();
                if (!held.isEmpty()) {
                    self->controller_->processRemoteOutput(held);
                }
            }
        });
    }
}

void TerminalSession::handleEvent(const TerminalShellEvent& event) {
    using Kind = TerminalShellEvent::Kind;
    switch (event.kind) {
        case Kind::commandStarted:
            // The command is recorded when it starts, so it is in the history while it still runs;
            // the recording is kept to take it back if the shell reports 127.
            recordedRun_ = options_.history ? options_.history->record(event.text) : std::nullopt;
            break;
        case Kind::commandFinished:
            // 127: the shell did not find the command, which is not worth remembering.
            if (event.status == 127 && recordedRun_ && options_.history) {
                options_.history->undo(*recordedRun_);
            }
            // Forgotten whatever the status, so a second finish report cannot undo the same
            // recording again.
            recordedRun_.reset();
            break;
        case Kind::lineStarted:
            setIntegration(ShellIntegration::active);
            // Each line start states this anew; insertText() relies on the latest value.
            bracketedPaste_ = event.bracketedPaste;
            suggestions_->handleLineStarted();
            break;
        case Kind::path:
            setIntegration(ShellIntegration::active);
            suggestions_->handlePathReport(event.text);
            break;
        case Kind::lineChanged:
            suggestions_->handleLineChanged(event.line);
            break;
        case Kind::lineFinished:
            suggestions_->handleLineFinished();
            break;
    }
}

// Builds a new controller and surface for the first shell or a restart. The callbacks look up
// process_ when they are called, so they serve whichever shell runs then, and input without a
// shell is dropped.
void TerminalSession::makeSurface() {
    auto controller = std::make_unique<PlinketTerminalController>();
    QPointer<TerminalSession> self = this;
    controller->onTransportWrite = [self](const QByteArray& bytes) {
        if (self && self->process_) {
            self->process_->write(bytes);
        }
    };
    controller->onFocusChange = [self](bool focused) {
        if (self) {
            self->suggestions_->setFocused(focused);
        }
    };
    controller->onKeyDown = [self](QKeyEvent* event) { return self && self->suggestions_->handleKeyDown(*event); };
    controller->setOnSizeChange([self](const PlinketTerminalSize& size) {
        if (self && self->process_) {
            self->process_->resize({size.columns, size.rows});
        }
    });
    // The old surface is deleted while its controller still lives; the old controller goes only
    // when controller_ is assigned below.
    delete surface_.data();
    surface_ = new SurfaceContainerView(controller.get(), terminalDefaultAppearance());
    surface_->setRenderVisible(false);
    controller_ = std::move(controller);
    // Sent last, so that listeners already get the new pair from surface() and controller().
    Q_EMIT surfaceChanged();
}

// Sends the signal even when the status stays the same.
void TerminalSession::setStatus(Status status) {
    status_ = status;
    Q_EMIT statusChanged();
}

QString TerminalSession::loginShellPath() {
    return PlinketProcessSpec::loginShell().executablePath;
}

// Every failure leaves process_ null, so start() may be called again after it. The size is the
// given one, else the controller's current one, else the default of the process class.
void TerminalSession::start(std::optional<PlinketTerminalSize> size) {
    if (process_) {
        return;
    }
    // Checked at each start, since the folder can vanish between two runs.
    const QFileInfo folder(directory_);
    if (!folder.isDir()) {
        failure_ = LocalizedText::tr("The terminal directory is unavailable.");
        setStatus(Status::failed);
        return;
    }
    setStatus(Status::starting);
    PlinketProcessSpec spec = PlinketProcessSpec::loginShell();
    if (!options_.shell.isEmpty()) {
        spec.executablePath = options_.shell;
    }
    spec.workingDirectory = directory_;
    // Programs started in the terminal read SHELL, so it has to name the shell really run, also
    // when the options override the login shell.
    spec.environment[QStringLiteral("SHELL")] = spec.executablePath;

    // Clears what an earlier shell left: its nonce file, half-read reports, the open recording and
    // the paste mode. Otherwise the new shell's first bytes could be read as the end of an old
    // report.
    removeNonceFile();
    parser_.reset();
    recordedRun_.reset();
    bracketedPaste_ = false;
    suggestions_->hideSuggestions();
    std::optional<TerminalShellIntegration::Launch> launch;
    // A new nonce for each start, given to both the launch and the parser. Reports with another
    // nonce are dropped by the parser.
    const QString nonce = TerminalShellIntegration::randomNonce();
    if (!options_.integrationFolder.isEmpty()) {
        std::map<QString, QString> appEnvironment;
        const auto system = QProcessEnvironment::systemEnvironment();
        for (const QString& name : system.keys()) {
            appEnvironment[name] = system.value(name);
        }
        launch = TerminalShellIntegration::prepareLaunch(spec.executablePath, nonce, appEnvironment,
                                                         options_.integrationFolder);
    }
    if (launch) {
        // Applied after the entries above, so the launch's values win when a name occurs twice.
        for (const auto& [name, value] : launch->environment) {
            spec.environment[name] = value;
        }
        parser_ = std::make_unique<TerminalShellEventParser>(nonce);
        nonceFile_ = launch->nonceFile;
        setIntegration(ShellIntegration::starting);
        // A shell that never reads its nonce must not leave it lying around.
        QPointer<TerminalSession> self = this;
        const QString file = launch->nonceFile;
        QTimer::singleShot(15000, this, [self, file] {
            // The name is compared because a restart within these 15 seconds has its own nonce
            // file, which this older timer must leave alone.
            if (self && self->nonceFile_ == file) {
                self->removeNonceFile();
            }
        });
    } else {
        // Here parser_ stays null, and handleOutput() passes all output to the screen unfiltered.
        setIntegration(ShellIntegration::unsupported);
    }

    auto process = std::make_unique<PlinketLocalPTYProcess>();
    // Raised before the callbacks are made, as each of them carries its own start's number.
    const int generation = ++generation_;
    QPointer<TerminalSession> self = this;
    // A put that returns true hands one call to the main thread, and that call treats whatever
    // take() returns as a single chunk. The consumer is fetched beforehand, so the call does not
    // need the process object.
    process->onOutput = [self, generation, consumed = process->outputConsumer(),
                         mailbox = std::make_shared<PtyOutputMailbox>()](const QByteArray& bytes) {
        if (!mailbox->put(bytes)) {
            return;
        }
        QMetaObject::invokeMethod(QCoreApplication::instance(), [self, generation, consumed, mailbox] {
            const QByteArray waiting = mailbox->take();
            if (self && self->process_ && self->generation_ == generation) {
                self->handleOutput(waiting);
            }
            // Reported even when the bytes are thrown away because the session is gone or runs
            // another shell; the consumer is told about all bytes taken.
            consumed(waiting.size());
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
        // On an error the local process object is destroyed on return and never becomes process_.
        process->start(spec, launchSize);
    } catch (const PTYError& error) {
        failure_ = LocalizedText::lookedUp(error.message());
        setStatus(Status::failed);
        return;
    }
    // Set before the status is announced, so a listener can write to the shell at once.
    process_ = std::move(process);
    setStatus(Status::running);
}

// Either this or the end of stop() clears process_ first, and the later one finds it null and does
// nothing. The number catches the other case: the exit of shell 1 arriving while shell 2 runs.
void TerminalSession::handleExit(int generation, int code) {
    if (!process_ || generation != generation_) {
        return;  // a shell that is no longer this session's
    }
    process_.reset();
    parser_.reset();
    removeNonceFile();
    suggestions_->handleSessionEnded();
    recordedRun_.reset();
    // Stored before the status signal, so listeners read the new code.
    exitStatus_ = code;
    // An exit that was asked for by stop() counts as idle, one by the shell itself as exited.
    setStatus(stopping_ ? Status::idle : Status::exited);
    stopping_ = false;
}

void TerminalSession::restart() {
    if (process_) {
        return;
    }
    // Read before makeSurface() replaces the controller, so the new shell starts with the columns
    // and rows of the old one.
    const auto size = controller_->currentSize();
    makeSurface();
    start(size);
}

QCoro::Task<> TerminalSession::stop() {
    if (!process_) {
        co_return;
    }
    stopping_ = true;
    // The session may be destroyed or start another shell during the wait, so nothing of it is
    // touched afterwards without checking both.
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

// Sends one DEL for each character to erase, then the new text, in a single write. With count 3
// and "git " the shell gets three 0x7f bytes followed by "git ". A negative count erases nothing.
void TerminalSession::replaceLine(int count, const QString& text) {
    if (!process_) {
        return;
    }
    QByteArray bytes(std::max(count, 0), '\x7f');
    bytes += text.toUtf8();
    process_->write(bytes);
}

bool TerminalSession::holdsLineBreak(const QString& text) {
    static const QString breaks = QStringLiteral("\n\v\f\r\u0085\u2028\u2029");
    // Each of these characters is one UTF-16 unit, so testing unit by unit finds them all.
    return std::any_of(text.begin(), text.end(), [](QChar c) { return breaks.contains(c); });
}

// Text without a line break is typed directly. Other text goes out in paste brackets when the
// shell is editing a line and reads them, else it waits for an answer; it is dropped when no shell
// runs or no question can be shown.
void TerminalSession::insertText(const QString& text) {
    if (!process_) {
        return;
    }
    if (!holdsLineBreak(text)) {
        controller_->insertText(text);
        return;
    }
    if (integration_ == ShellIntegration::active && suggestions_->isEditing() && bracketedPaste_) {
        // zsh said it reads pastes bracketed; its switch-on sequence may still be on the way to
        // the screen, so the brackets go out here rather than by the screen's mode. The end
        // marker is taken out of the text so that the text cannot close the bracket early.
        QString body = text;
        body.remove(QStringLiteral("\x1b[201~"));
        process_->write(QByteArrayLiteral("\x1b[200~") + body.toUtf8() + QByteArrayLiteral("\x1b[201~"));
        return;
    }
    QWidget* window = surface_ ? surface_->window() : nullptr;
    // Without a visible window nobody could answer, and while a question is open a second text is
    // dropped rather than queued.
    if (insertConfirmation_ || window == nullptr || !window->isVisible()) {
        return;
    }
    const auto questions = window->findChildren<QMessageBox*>();
    if (std::any_of(questions.begin(), questions.end(), [](QMessageBox* box) { return box->isVisible(); })) {
        return;  // one question at a time on a window
    }
    auto* box = new QMessageBox(QMessageBox::Warning, Localizer::tr("Paste Multiple Lines"),
                                Localizer::tr("Paste multiple lines into Terminal?"),
                                QMessageBox::NoButton, window);
    box->setInformativeText(Localizer::tr("The pasted text may run commands immediately."));
    QPushButton* cancel = box->addButton(Localizer::tr("Cancel"), QMessageBox::RejectRole);
    QPushButton* paste = box->addButton(Localizer::tr("Paste"), QMessageBox::AcceptRole);
    // Both Return and Escape mean Cancel, so only a deliberate choice pastes.
    box->setDefaultButton(cancel);
    box->setEscapeButton(cancel);
    box->setWindowModality(Qt::WindowModal);
    box->setAttribute(Qt::WA_DeleteOnClose);
    insertConfirmation_ = box;
    // A paste may run commands: keys typed on at once after the paste never answer it.
    KeysTypedAheadOfAQuestion::keepOut(*box, cancel);
    QPointer<TerminalSession> self = this;
    connect(box, &QMessageBox::finished, this, [self, box, paste, text] {
        if (!self) {
            return;
        }
        // The box deletes itself later than this; clearing the pointer now lets the next
        // insertText() ask at once.
        self->insertConfirmation_ = nullptr;
        // The shell may have ended while the question was open, and then the text is dropped.
        if (box->clickedButton() == paste && self->process_) {
            self->controller_->pasteText(text);
            if (self->surface_) {
                self->surface_->setWantsFocus(true);
                self->surface_->requestFocus();
            }
        }
    });
    // Returns at once; the answer arrives through the finished handler above.
    box->open();
}

}  // namespace brimvale
