#include "app/application/lattenmoor_app_delegate.h"

#include "app/application/quit_saving_notice.h"

#include "account/session/account_session.h"
#include "app/application/terminal_account_binding.h"
#include "app/lifetime/account_sign_in_handlers.h"
#include "app/lifetime/host_controller.h"
#include "app/lifetime/pdf_editor_windows.h"
#include "app/lifetime/remote_client_controller.h"
#include "app/lifetime/shell_utilities.h"
#include "app/lifetime/terminal_workspace.h"
#include "app/routing/external_file_router.h"
#include "app/routing/refused_files.h"
#include "containers/tool/container_process_registry.h"
#include "core/error.h"
#include "core/launch.h"
#include "foundation/controls/safe_answer.h"
#include "foundation/keyboard/focus_hand_back.h"
#include "foundation/localization/localized_string.h"
#include "foundation/localization/localizer.h"
#include "foundation/localization/sentences_in_a_row.h"
#include "notes/drafts/note_draft_recovery.h"
#include "notes/host/local_notes.h"
#include "sharing/assistant/local_approval_notifications.h"

#include <QCoreApplication>
#include <QLoggingCategory>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QScopedValueRollback>

namespace brimvale {

namespace {

Q_LOGGING_CATEGORY(lcDelegate, "brimvale.AppDelegate")

// Work would be lost: "Keep Editing", and the destructive `leave` ("Quit Without Saving"), in a
// window titled with `title`, a key of the tables naming what the question is about. Keep Editing
// gives the keyboard back to `keepEditingIn` when there is one.
bool showLosingWorkAlert(const QString& message, const QString& informative, const QString& leave,
                         const char* title, QWidget* keepEditingIn) {
    // Centred over the window the user quit from. Without a parent it was placed over whichever
    // window shows first while none is active (the saving notice has just closed), which could be
    // the tray icon's in the screen's corner.
    QMessageBox alert(QMessageBox::Warning, QString(), message, QMessageBox::NoButton,
                      QuitSavingNotice::windowInUse());
    alert.setInformativeText(informative);
    QPushButton* keep = alert.addButton(Localizer::tr("Keep Editing"), QMessageBox::RejectRole);
    QPushButton* goOn = alert.addButton(leave, QMessageBox::DestructiveRole);
    // Return keeps the work: the keyboard starts on the first answer, never on the destructive one.
    makeSafeAnswerTheDefault(alert, keep, title);
    if (keepEditingIn != nullptr) {
        alert.setProperty(FocusHandBack::kKeyboardBackTo, QVariant::fromValue<QObject*>(keepEditingIn));
    }
    alert.exec();
    return alert.clickedButton() == goOn;
}

bool showQuitAlert(const QString& message, const QString& informative, QWidget* keepEditingIn) {
    return showLosingWorkAlert(message, informative, Localizer::tr("Quit Without Saving"),
                               QT_TRANSLATE_NOOP("Localizable", "Quit"), keepEditingIn);
}

bool showSignOutAlert(const QString& message, const QString& informative, QWidget* keepEditingIn) {
    return showLosingWorkAlert(message, informative, Localizer::tr("Sign Out Without Saving"),
                               QT_TRANSLATE_NOOP("Localizable", "Sign Out"), keepEditingIn);
}

}  // namespace

LattenmoorAppDelegate::LattenmoorAppDelegate(ShellServices services, QObject* parent)
    : QObject(parent),
      services_(std::move(services)),
      quitAlert_([this](const QString& message, const QString& informative) {
          return showQuitAlert(message, informative, keepEditingIn_);
      }),
      signOutAlert_([this](const QString& message, const QString& informative) {
          return showSignOutAlert(message, informative, keepEditingIn_);
      }),
      exit_([] { QCoreApplication::exit(0); }),
      quitNoticeTimer_(new QTimer(this)) {
    quitNotice_ = [this](bool showing) {
        if (!savingNotice_) {
            savingNotice_ = std::make_unique<QuitSavingNotice>();
        }
        if (showing) {
            savingNotice_->show();
        } else {
            savingNotice_->hide();
        }
    };
    quitNoticeTimer_->setSingleShot(true);
    quitNoticeTimer_->setInterval(kQuitNoticeDelay);
    connect(quitNoticeTimer_, &QTimer::timeout, this, [this] {
        quitNoticeShown_ = true;
        quitNotice_(true);
    });
    // A check may finish before its request returns, so the answer is heard here, once for all.
    connect(this, &LattenmoorAppDelegate::terminationReplied, this, [this](bool ok) {
        if (ok) {
            terminate();
        }
    });
}

LattenmoorAppDelegate::~LattenmoorAppDelegate() = default;

void LattenmoorAppDelegate::applicationWillFinishLaunching() {
    if (launched_) {
        return;
    }
    launched_ = true;
    if (services_.applyTheme) {
        services_.applyTheme();
    }
    services_.startKeepAwake();

    AccountSession& account = services_.account();
    terminalAccountObservation_ = std::make_unique<TerminalAccountBinding>(
        services_.terminal, [&account] { return account.isSignedIn(); },
        [&account] { return account.currentUserID(); });
    connect(&account, &AccountSession::isSignedInChanged, terminalAccountObservation_.get(),
            &TerminalAccountBinding::deliver);
    terminalAccountObservation_->deliver(account.isSignedIn());

    LocalNotes& notes = services_.notes;
    notes.setSignedInLogin([&account]() -> std::optional<QString> {
        if (!account.isSignedIn() || !account.record()) {
            return std::nullopt;
        }
        return account.record()->email;
    });
    connect(&account, &AccountSession::isSignedInChanged, &notes, &LocalNotes::signedInChanged);
    account.setPrepareLocalEditsForLogout([this] { return prepareLocalEditsForSignOut(); });

    // The desktop's notification daemon sends a notice's activation to the process that posted
    // it, and notices of an earlier run cannot be reached: there is nothing to take over or clear.
    LocalApprovalNotifications& notifications = services_.notifications;
    RemoteClientController& client = services_.client;
    client.approvalNotifier().setDelivery(&notifications);
    notifications.onOpen = [&client] { client.appActions().requestSnapshot(); };

    services_.canvasTools.setQuitConfirmation([this](const std::vector<CanvasTools::UnsavedEditor>& editors) {
        return confirmQuitWithoutSaving(editors);
    });
}

void LattenmoorAppDelegate::applicationDidFinishLaunching() {
    Q_EMIT activationRequested();
}

void LattenmoorAppDelegate::openURLs(const QList<QUrl>& urls) {
    QList<QUrl> files;
    for (const QUrl& url : urls) {
        if (services_.appleLogin.handleOpenURL(url) || services_.googleLogin.handleOpenURL(url)) {
            Q_EMIT activationRequested();
        } else if (url.isLocalFile()) {
            files.append(url);
        }
    }
    if (!files.isEmpty() && services_.externalFiles.enqueue(files) > 0) {
        Q_EMIT activationRequested();
    }
    if (const QString refused = refusedFilesSentence(files); !refused.isEmpty()) {
        Q_EMIT filesRefused(refused);
    }
}

LattenmoorAppDelegate::TerminateReply LattenmoorAppDelegate::applicationShouldTerminate() {
    if (checkingTermination_) {
        return TerminateReply::later;
    }
    if (!services_.pdfEditors.canTerminate()) {
        return TerminateReply::cancel;
    }
    // Git's open file and kept drafts live in memory only: a quit would drop typed words silently.
    if (const QStringList files = unsavedGitFiles();
        !files.isEmpty() && !askAboutUnsavedGitFiles(quitAlert_, Localizer::tr("Quit without saving?"),
                                                     unsavedGitFilesText(files))) {
        return TerminateReply::cancel;
    }
    // A store whose write failed (a full disk) keeps its changes in memory: tried once more here,
    // then asked about, as an editor that could not save is.
    if (const QStringList stores = unwrittenStores();
        !stores.isEmpty() &&
        !quitAlert_(Localizer::tr("Quit without saving?"), unwrittenStoresText(stores))) {
        return TerminateReply::cancel;
    }
    ShellUtilities& utilities = services_.utilities;
    const bool pending = utilities.isBusy() || isActive(utilities.recordingPhase()) ||
                         utilities.isFinishingRecording() || services_.terminal.hasSessions() ||
                         services_.terminal.hasStoppingSessions() || !services_.canvasTools.hosts().empty() ||
                         services_.notes.hasUnsavedWork();
    if (!pending) {
        return TerminateReply::now;
    }
    checkingTermination_ = true;
    // Saves of large documents take seconds: the user is told, wherever they are, that they run.
    quitNoticeTimer_->start();
    launch(runGuardedQuitTask(), [](std::exception_ptr) {});
    return TerminateReply::later;
}

QCoro::Task<> LattenmoorAppDelegate::runGuardedQuitTask() {
    QPointer<LattenmoorAppDelegate> self(this);
    bool failed = false;
    try {
        co_await runQuitTask();
    } catch (const std::exception& failure) {
        qCWarning(lcDelegate) << "the quit check failed:" << failure.what();
        failed = true;
    } catch (...) {
        failed = true;
    }
    // An unexpected failure (a cancellation included) must neither quit with unsaved work nor
    // leave the check running for good.
    if (failed && self) {
        self->failQuit(false);
    }
}

QCoro::Task<> LattenmoorAppDelegate::runQuitTask() {
    QPointer<LattenmoorAppDelegate> self(this);
    LocalNotes& notes = services_.notes;
    CanvasTools& canvasTools = services_.canvasTools;
    TerminalWorkspace& terminal = services_.terminal;
    ShellUtilities& utilities = services_.utilities;
    NoteDraftRecovery& drafts = services_.drafts;

    // Both run together; the notes' answer is always awaited, so no work outlives the reply.
    QCoro::Task<LocalNotes::QuitReadiness> readinessTask = notes.quitReadiness();
    bool canvasAnswered = false;
    std::exception_ptr canvasFailure;
    try {
        canvasAnswered = co_await canvasTools.prepareToQuit(kCanvasSaveTimeout);
    } catch (...) {
        canvasFailure = std::current_exception();
    }
    const LocalNotes::QuitReadiness readiness = co_await readinessTask;
    if (canvasFailure) {
        std::rethrow_exception(canvasFailure);
    }
    if (!self) {
        co_return;
    }
    if (!canvasAnswered) {
        failQuit(false);
        co_return;
    }
    if (readiness == LocalNotes::QuitReadiness::failed) {
        hideQuitNotice();
    }
    if (readiness == LocalNotes::QuitReadiness::failed && !notes.confirmQuitWithoutSaving()) {
        failQuit(true);
        co_return;
    }
    const bool finished = co_await notes.finishQuit(readiness);
    if (!self) {
        co_return;
    }
    if (!finished) {
        failQuit(true);
        co_return;
    }
    co_await terminal.prepareForQuit();
    co_await utilities.finishPendingWork();
    if (drafts.isCapturing()) {
        co_await drafts.waitForCaptures();
    }
    if (!self) {
        co_return;
    }
    drafts.persistUnpersisted();
    hideQuitNotice();
    Q_EMIT terminationReplied(true);
}

void LattenmoorAppDelegate::hideQuitNotice() {
    quitNoticeTimer_->stop();
    if (quitNoticeShown_) {
        quitNoticeShown_ = false;
        quitNotice_(false);
    }
}

void LattenmoorAppDelegate::failQuit(bool canvasAnswered) {
    hideQuitNotice();
    services_.notes.resumeAfterCancel();
    if (canvasAnswered) {
        for (const auto& [kind, host] : services_.canvasTools.hosts()) {
            if (host != nullptr && host->loaded()) {
                host->evaluateScript(QStringLiteral("window.BV?.resumeEditing?.()"));
            }
        }
    }
    checkingTermination_ = false;
    Q_EMIT terminationReplied(false);
}

void LattenmoorAppDelegate::requestQuit(const char* by) {
    qCInfo(lcDelegate) << "quit requested by" << by;
    if (terminated_) {
        return;
    }
    switch (applicationShouldTerminate()) {
        case TerminateReply::now:
            terminate();
            return;
        case TerminateReply::cancel:
            return;
        case TerminateReply::later:
            // The running check answers through terminationReplied.
            return;
    }
}

void LattenmoorAppDelegate::terminate() {
    applicationWillTerminate();
    exit_();
}

void LattenmoorAppDelegate::applicationWillTerminate() {
    if (terminated_) {
        return;
    }
    terminated_ = true;
    if (services_.keepWindowFrames) {
        services_.keepWindowFrames();
    }
    services_.closePermissionGuide();
    TerminalCommandHistory& history = services_.terminal.history();
    if (history.hasPendingSave()) {
        history.cancelPendingSave();
        history.save();
    }
    services_.stopDownloads();
    services_.containers.shutdown();
    services_.utilities.shutdown();
    services_.stopKeepAwake();
    services_.client.shutdown();
    services_.host.stop();
}

void LattenmoorAppDelegate::releaseWebPages() {
    services_.canvasTools.releasePages();
    services_.notes.releasePages();
}

// Each editor on a line of its own with what stopped it, as its page or the time-out said it.
QString LattenmoorAppDelegate::quitWithoutSavingText(const std::vector<CanvasTools::UnsavedEditor>& editors) {
    QStringList lines;
    for (const auto& editor : editors) {
        const QString name =
            localizedStringForAppLanguage(QString::fromUtf8(canvasToolKindTitleKey(editor.kind)));
        lines.append(editor.reason.isEmpty() ? name : Localizer::tr("%1$@: %2$@", name, editor.reason));
    }
    return Localizer::tr("Brimvale could not finish saving changes in these editors.") +
           QStringLiteral("\n\n") + lines.join(QLatin1Char('\n'));
}

QString LattenmoorAppDelegate::unsavedGitFilesText(const QStringList& files) {
    return Localizer::tr("Unsaved changes in Git are lost when Brimvale quits.") + QStringLiteral("\n\n") +
           files.join(QLatin1Char('\n'));
}

QString LattenmoorAppDelegate::unsavedGitFilesSignOutText(const QStringList& files) {
    return Localizer::tr("Unsaved changes in Git are lost when you sign out.") + QStringLiteral("\n\n") +
           files.join(QLatin1Char('\n'));
}

QString LattenmoorAppDelegate::unwrittenStoresText(const QStringList& stores) {
    return sentencesInARow(
               Localizer::tr("Brimvale could not write the changes of these to the disk."),
               Localizer::tr(
                   "Free some space on the disk and quit again to keep them; quitting now loses them.")) +
           QStringLiteral("\n\n") + stores.join(QLatin1Char('\n'));
}

QStringList LattenmoorAppDelegate::unwrittenStores() const {
    return services_.unwrittenStores ? services_.unwrittenStores() : QStringList();
}

QStringList LattenmoorAppDelegate::unsavedGitFiles() const {
    return services_.unsavedGitFiles ? services_.unsavedGitFiles() : QStringList();
}

bool LattenmoorAppDelegate::askAboutUnsavedGitFiles(const QuitAlert& alert, const QString& message,
                                                    const QString& informative) {
    // Keep Editing goes on in the editor, at its caret, wherever the keyboard was as it was asked
    // (on the file tree after a click on the open file, whose type-ahead took the next words).
    const QScopedValueRollback in(
        keepEditingIn_,
        QPointer<QWidget>(services_.unsavedGitEditor ? services_.unsavedGitEditor() : nullptr));
    return alert(message, informative);
}

// The window's content, Git's open file with it, goes with the signed-in user: asked first, as a
// quit asks; then the notes save their page.
QCoro::Task<> LattenmoorAppDelegate::prepareLocalEditsForSignOut() {
    if (const QStringList files = unsavedGitFiles();
        !files.isEmpty() && !askAboutUnsavedGitFiles(signOutAlert_, Localizer::tr("Sign out without saving?"),
                                                     unsavedGitFilesSignOutText(files))) {
        throw CancellationError();
    }
    co_await services_.notes.prepareForSignOut();
}

bool LattenmoorAppDelegate::confirmQuitWithoutSaving(const std::vector<CanvasTools::UnsavedEditor>& editors) {
    // The question takes the notice's place: the saves have ended.
    hideQuitNotice();
    return quitAlert_(Localizer::tr("Quit without saving?"), quitWithoutSavingText(editors));
}

}  // namespace brimvale
