/*
 * Creates, replaces and retires the single note host as the signed-in login changes, and runs the
 * waits and questions that come before a quit or sign-out. currentEditor() makes the host on
 * demand; closeEditor() gives up ownership, and the old host deletes itself once it has finished.
 * A quit takes two steps: quitReadiness() waits for running work and has the page save, then
 * finishQuit() takes that result, writes the drafts still held and asks the user if some could not
 * be written. The coroutines hold a QPointer to this object and check it after a wait, because the
 * object or its editor may have gone meanwhile.
 */
#include "notes/host/local_notes.h"

#include "core/error.h"
#include "core/user_defaults.h"
#include "foundation/localization/app_language.h"
#include "foundation/localization/localizer.h"
#include "notes/drafts/note_draft_recovery.h"
#include "notes/host/dialog_note_folder_picker.h"
#include "notes/host/note_relocation_task.h"
#include "platform/files/file_manager_revealer.h"
#include "platform/web/page_text.h"

#include <QPointer>

#include <algorithm>

namespace brimvale {

LocalNotes& LocalNotes::shared() {
    // Never deleted, so its destructor does not run during static teardown, when Qt may already be
    // gone.
    static LocalNotes* const instance = new LocalNotes(Dependencies{
        .signedInLogin = {},
        .makeHost = &LocalNotes::makeStandardHost,
        .drafts = nullptr,
        .questions = std::make_shared<MessageBoxNoteQuestions>(),
    });
    return *instance;
}

LocalNotes::LocalNotes(Dependencies dependencies, QObject* parent)
    : QObject(parent), dependencies_(std::move(dependencies)) {
    // finishQuit() and prepareForSignOut() use the questions without a null check, so they must
    // exist from here on.
    if (!dependencies_.questions) {
        dependencies_.questions = std::make_shared<MessageBoxNoteQuestions>();
    }
}

// The host outlives this object to finish its capture. Its authorization callback then answers
// false, as the guarded pointer in it is empty.
LocalNotes::~LocalNotes() {
    closeEditor();
}

void LocalNotes::setSignedInLogin(std::function<std::optional<QString>()> signedInLogin) {
    dependencies_.signedInLogin = std::move(signedInLogin);
}

std::unique_ptr<NoteHost> LocalNotes::makeStandardHost(const QString& login,
                                                       std::function<bool()> authorized) {
    auto picker = std::make_shared<DialogNoteFolderPicker>();
    NoteHost::Dependencies dependencies;
    dependencies.picker = picker;
    dependencies.revealer = std::make_shared<FileManagerRevealer>();
    dependencies.defaults = &UserDefaults::standard();
    dependencies.authorized = std::move(authorized);
    dependencies.language = pageLanguage(AppLanguage::current().locale());
    dependencies.accessibleName = Localizer::tr("Note");
    auto host = std::make_unique<NoteHost>(login, std::move(dependencies));
    // The view exists only once the host is made, and the host needs the picker to be made, so the
    // window is set afterwards.
    picker->setWindow(host->view());
    return host;
}

NoteDraftRecovery& LocalNotes::recovery() const {
    return dependencies_.drafts ? *dependencies_.drafts : NoteDraftRecovery::shared();
}

bool LocalNotes::isAuthorized(const QString& login) const {
    if (!dependencies_.signedInLogin) {
        return false;
    }
    const std::optional<QString> current = dependencies_.signedInLogin();
    return current && *current == login;
}

NoteHost* LocalNotes::currentEditor() {
    const std::optional<QString> login =
        dependencies_.signedInLogin ? dependencies_.signedInLogin() : std::optional<QString>();
    if (!login || !dependencies_.makeHost) {
        return nullptr;
    }
    // The same login keeps its host. If bob asks while alice's host is open, hers is closed first
    // and a new one is made.
    if (editor_ && editor_->login() == *login) {
        return editor_.get();
    }
    closeEditor();
    QPointer<LocalNotes> self(this);
    const QString owner = *login;
    // The callback compares the owner with the login signed in at each call, so the old host loses
    // its authorization as soon as the account changes, even before it is closed.
    editor_ = dependencies_.makeHost(owner, [self, owner] { return self && self->isAuthorized(owner); });
    return editor_.get();
}

void LocalNotes::closeEditor() {
    if (!editor_) {
        return;
    }
    // The host may go before its relocation ends, so the shared pointer is kept in closedMoves_
    // until then; quitReadiness() waits on that list.
    if (std::shared_ptr<NoteRelocationTask> move = editor_->migration(); move && move->isRunning()) {
        closedMoves_.push_back(move);
        const QPointer<LocalNotes> self(this);
        // The slot captures a raw pointer, because a shared one would be stored in the task's own
        // connection and keep the task alive.
        NoteRelocationTask* const watched = move.get();
        connect(watched, &NoteRelocationTask::ended, this, [self, watched] {
            if (self) {
                std::erase_if(self->closedMoves_,
                              [watched](const auto& task) { return task.get() == watched; });
            }
        });
    }
    // The closed host lives on until its draft is captured and its page blanked.
    NoteHost* closing = editor_.release();
    // Deleted from the event loop, never inside its own signal.
    connect(closing, &NoteHost::finished, closing, [closing] {
        QMetaObject::invokeMethod(
            closing, [closing] { delete closing; }, Qt::QueuedConnection);
    });
    // Clears entries of hosts already deleted, so the list does not grow with each change of
    // login.
    std::erase_if(closing_, [](const QPointer<NoteHost>& host) { return host.isNull(); });
    closing_.emplace_back(closing);
    // Comes last: finished must be connected and the host listed even if close() completes at
    // once.
    closing->close();
}

bool LocalNotes::hasClosingHosts() const {
    return std::any_of(closing_.begin(), closing_.end(),
                       [](const QPointer<NoteHost>& host) { return !host.isNull(); });
}

// Only signing out acts here; a switch to another login is handled by currentEditor().
void LocalNotes::signedInChanged(bool signedIn) {
    if (!signedIn) {
        closeEditor();
    }
}

void LocalNotes::releasePages() {
    if (editor_) {
        editor_->releasePage();
    }
    for (const QPointer<NoteHost>& host : closing_) {
        if (host) {
            host->releasePage();
        }
    }
}

bool LocalNotes::hasUnsavedWork() const {
    const NoteDraftRecovery& drafts = recovery();
    return !closedMoves_.empty() || editor_ != nullptr || drafts.isCapturing() || drafts.hasUnpersisted();
}

QCoro::Task<LocalNotes::QuitReadiness> LocalNotes::quitReadiness() {
    const QPointer<LocalNotes> self(this);
    NoteDraftRecovery& drafts = recovery();
    if (drafts.isCapturing()) {
        co_await drafts.waitForCaptures();
    }
    // Relocations still running are waited for, whatever their outcome.
    if (self) {
        // Copied because the ended slot erases from closedMoves_ while this loop is suspended,
        // which would invalidate its iterators. The copy also keeps the tasks alive if this object
        // goes.
        const std::vector<std::shared_ptr<NoteRelocationTask>> moves = closedMoves_;
        for (const auto& move : moves) {
            co_await NoteRelocationTask::waitFor(move);
        }
    }
    // closedMoves_ holds only moves of closed hosts, so the open editor's move is waited for
    // separately, before its page is told to save.
    if (self && self->editor_) {
        if (std::shared_ptr<NoteRelocationTask> move = editor_->migration()) {
            co_await NoteRelocationTask::waitFor(std::move(move));
        }
    }
    if (!self || !self->editor_) {
        co_return QuitReadiness::saved;
    }
    try {
        QCoro::Task<bool> flush = editor_->flush(dependencies_.flushTimeout, true);
        // True means that the page still holds text it could not save, so finishQuit() must
        // capture a draft; false means nothing is left.
        const bool held = co_await std::move(flush);
        co_return held ? QuitReadiness::keepDraft : QuitReadiness::saved;
    } catch (const std::exception&) {
        co_return QuitReadiness::failed;
    }
}

bool LocalNotes::confirmQuitWithoutSaving() {
    if (!dependencies_.questions->confirmQuitWithoutSaving()) {
        return false;
    }
    if (editor_) {
        editor_->setDiscarding();
    }
    return true;
}

QCoro::Task<bool> LocalNotes::finishQuit(QuitReadiness readiness) {
    const QPointer<LocalNotes> self(this);
    NoteDraftRecovery& drafts = recovery();
    if (drafts.isCapturing()) {
        co_await drafts.waitForCaptures();
    }
    if (!self) {
        co_return false;
    }
    // Runs after the captures have finished, since one that failed just now may have left a draft
    // held.
    const bool allWritten = drafts.persistUnpersisted();
    bool goOn = false;
    if (readiness == QuitReadiness::keepDraft && editor_) {
        QCoro::Task<bool> capture = editor_->captureQuitDraft();
        const bool captured = co_await std::move(capture);
        if (!self) {
            co_return false;
        }
        // Both must hold to skip the question: a captured quit draft with an older draft still
        // unwritten asks the user all the same.
        goOn = (captured && allWritten) || confirmQuitWithoutSaving();
    } else {
        // With readiness failed no question is asked here. With saved, the user is asked only if a
        // held draft could not be written.
        goOn = allWritten || readiness == QuitReadiness::failed || confirmQuitWithoutSaving();
    }
    if (!goOn) {
        resumeAfterCancel();
        co_return false;
    }
    if (editor_) {
        editor_->setDiscarding();
        // The restored draft goes only when a newer quit draft exists, so one copy of the text
        // always remains. If the deletion fails, the older file stays and the quit goes on.
        if (editor_->quitDraftId() && editor_->restoredDraftId()) {
            try {
                drafts.deleteDraft(*editor_->restoredDraftId(), editor_->login());
            } catch (const Error&) {
            }
        }
    }
    co_return true;
}

QCoro::Task<> LocalNotes::prepareForSignOut() {
    const QPointer<LocalNotes> self(this);
    if (!editor_) {
        co_return;
    }
    if (std::shared_ptr<NoteRelocationTask> move = editor_->migration()) {
        co_await NoteRelocationTask::waitFor(std::move(move));
        if (!self || !self->editor_) {
            co_return;
        }
    }
    // Guards the host apart from editor_, which may be closed or replaced while the flush is
    // awaited.
    const QPointer<NoteHost> host(editor_.get());
    std::optional<QString> failure;
    try {
        QCoro::Task<bool> flush = editor_->flush(dependencies_.flushTimeout, true);
        // The result is ignored: text the page could not save does not stop the sign-out, as
        // closing the host captures it as a draft.
        co_await std::move(flush);
        co_return;
    } catch (const Error& error) {
        failure = error.message();
    } catch (const std::exception& error) {
        failure = QString::fromUtf8(error.what());
    }
    if (!self || !host) {
        co_return;
    }
    if (dependencies_.questions->confirmSignOutDiscarding(*failure)) {
        // Checked again because the host may have gone while the question was open.
        if (host) {
            host->setDiscarding();
        }
        co_return;
    }
    if (host) {
        host->resumeAfterCancel();
    }
    // Thrown only after the page takes input again, so a stopped sign-out leaves a usable editor.
    throw CancellationError();
}

void LocalNotes::resumeAfterCancel() {
    if (editor_) {
        editor_->resumeAfterCancel();
    }
}

}  // namespace brimvale
