#pragma once

#include <QObject>
#include <QString>
#include <QUrl>

#include <qcoro/qcorotask.h>

namespace brimvale {

// The open note editor page of the signed-in account.
class NoteHost : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    // Queues a file for the page, which takes its queue itself once it has loaded.
    virtual void addPendingExternalFile(const QUrl& file) = 0;
    // The page has loaded and announced itself.
    virtual bool ready() const = 0;
    // Whether the page may be given files now.
    virtual bool authorized() const = 0;
    // Runs a script in the page; the result is not wanted.
    virtual void evaluateScript(const QString& script) = 0;
    // Ends the leaving state of a quit that was cancelled: the page is editable again.
    virtual void resumeEditing() = 0;
};

// The local Markdown notes. The shell asks them to get ready at sign-out and at quit.
class LocalNotes : public QObject {
    Q_OBJECT

public:
    enum class QuitReadiness { saved, keepDraft, failed };

    static LocalNotes& shared();

    using QObject::QObject;

    // Folder moves pending, an editor open, or drafts waiting to be written.
    virtual bool hasPendingWork() const = 0;
    // Waits for pending work and lets the editor flush; asks the user when that fails. Throws to
    // refuse the sign-out.
    virtual QCoro::Task<> prepareForSignOut() = 0;
    virtual QCoro::Task<QuitReadiness> prepareForQuit() = 0;
    // The notes' own "Quit without saving?" question; true to discard.
    virtual bool confirmDiscardingNote() = 0;
    // Writes the recovery drafts; false when quitting must not go on (the editor is then back
    // to editing).
    virtual QCoro::Task<bool> finishQuit(QuitReadiness readiness) = 0;
    // The open editor, if any.
    virtual NoteHost* editor() const = 0;
    // The signed-in account's editor, made when missing; none while signed out.
    virtual NoteHost* currentEditor() = 0;
};

class NullMacLocalNotes : public LocalNotes {
    Q_OBJECT

public:
    using LocalNotes::LocalNotes;

    bool hasPendingWork() const override { return false; }
    QCoro::Task<> prepareForSignOut() override;
    QCoro::Task<QuitReadiness> prepareForQuit() override;
    bool confirmDiscardingNote() override { return false; }
    QCoro::Task<bool> finishQuit(QuitReadiness readiness) override;
    NoteHost* editor() const override { return nullptr; }
    NoteHost* currentEditor() override { return nullptr; }
};

// The recovery drafts of notes not yet saved.
class NoteDraftRecovery : public QObject {
    Q_OBJECT

public:
    static NoteDraftRecovery& shared();

    using QObject::QObject;

    virtual bool hasPendingWrite() const = 0;
    // Returns once the running draft write, if any, has ended.
    virtual QCoro::Task<> waitForPendingWrite() = 0;
    // Writes every unwritten draft now; whether all were written.
    virtual bool persistAll() = 0;
};

class NullMacNoteDraftRecovery : public NoteDraftRecovery {
    Q_OBJECT

public:
    using NoteDraftRecovery::NoteDraftRecovery;

    bool hasPendingWrite() const override { return false; }
    QCoro::Task<> waitForPendingWrite() override;
    bool persistAll() override { return true; }
};

}  // namespace brimvale
