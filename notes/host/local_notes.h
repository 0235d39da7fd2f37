#pragma once

#include "notes/host/note_host.h"
#include "notes/host/note_questions.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <qcoro/qcorotask.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace brimvale {

class NoteDraftRecovery;

// Owns the one note editor host and ties it to the signed-in login: made for that login on first
// use, closed when the account signs out or another signs in. Before a quit or sign-out it has
// the page save within a time limit with the page frozen, keeps a recovery draft where the page
// cannot save, and asks the user before edits are lost. Main thread. The shell's calls are
// virtual so that the shell's tests can stand in for it.
class LocalNotes : public QObject {
    Q_OBJECT

public:
    enum class QuitReadiness { saved, keepDraft, failed };

    struct Dependencies {
        // The login signed in now, or none.
        std::function<std::optional<QString>()> signedInLogin;
        // Makes the host of a login; `authorized` tells whether that login is still signed in.
        std::function<std::unique_ptr<NoteHost>(const QString& login, std::function<bool()> authorized)>
            makeHost;
        NoteDraftRecovery* drafts = nullptr;
        std::shared_ptr<NoteQuestions> questions;
        std::chrono::milliseconds flushTimeout{10000};
    };

    // The process-wide coordinator; nobody is signed in for it until the shell gives it the
    // session (setSignedInLogin).
    static LocalNotes& shared();
    explicit LocalNotes(Dependencies dependencies, QObject* parent = nullptr);
    ~LocalNotes() override;

    void setSignedInLogin(std::function<std::optional<QString>()> signedInLogin);
    // The host of a login, with the page, the panels and the folder remembered in the defaults.
    static std::unique_ptr<NoteHost> makeStandardHost(const QString& login, std::function<bool()> authorized);

    // The open host, if any; never makes one.
    virtual NoteHost* editor() const { return editor_.get(); }
    // The signed-in login's host, made when missing; none while signed out.
    virtual NoteHost* currentEditor();
    void closeEditor();
    // The session published its signed-in flag; false closes the editor.
    void signedInChanged(bool signedIn);
    bool isAuthorized(const QString& login) const;

    // Whether quitting must wait: an editor is open, or drafts are being or still to be written.
    virtual bool hasUnsavedWork() const;
    virtual QCoro::Task<QuitReadiness> quitReadiness();
    // "Quit without saving?"; true when the user chose to quit.
    virtual bool confirmQuitWithoutSaving();
    // True when the application may end.
    virtual QCoro::Task<bool> finishQuit(QuitReadiness readiness);
    // Throws CancellationError when the sign-out is to stop.
    virtual QCoro::Task<> prepareForSignOut();
    // The quit was called off: the open page takes input again.
    virtual void resumeAfterCancel();

    NoteDraftRecovery& recovery() const;
    // Closed hosts still capturing their drafts or blanking their pages.
    bool hasClosingHosts() const;
    // The process ends: every host's page goes while the web engine still runs.
    void releasePages();

private:
    Dependencies dependencies_;
    std::unique_ptr<NoteHost> editor_;
    std::vector<QPointer<NoteHost>> closing_;
    // Relocations of closed hosts still running; a quit waits for them.
    std::vector<std::shared_ptr<NoteRelocationTask>> closedMoves_;
};

}  // namespace brimvale
