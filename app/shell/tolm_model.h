#pragma once

#include "sharing/note/shared_note_session.h"
#include "utilities/model/utility_tool.h"
#include "app/shell/tolm_section.h"
#include "app/shell/tolm_sidebar_model.h"

#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>

#include <functional>
#include <optional>

namespace brimvale {

class ArchiveWorkspaceModel;
class ExternalFileRouter;
class GitWorkspaceModel;
class HostController;
class JSONFormatterModel;
class TextDiffModel;
class TranslationModel;
class ApiDebuggerModel;
class TolmTools;
class ShellUtilities;
class RemoteClientController;

// The lifetime objects the main window's content works with. None is owned.
struct TolmServices {
    HostController& host;
    RemoteClientController& client;
    ShellUtilities& utilities;
    ExternalFileRouter& externalFiles;
    TolmTools& tools;
    // Writes the internet link's signalling state into the diagnostics recording; the
    // diagnostics sheet runs it after each start. None leaves recordings without it.
    std::function<void()> recordSignalingStatus = {};
};

// The state of the main window's content without its widgets: the selection and the rules
// around it (which side the file-transfer and shared-text pages show, the tasks page's
// visibility, navigation requests, files opened from outside), the tool models it owns and the
// title its page gives the window. Main thread only.
class TolmModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString selection READ selection NOTIFY selectionChanged)
    Q_PROPERTY(bool showingHostFiles READ showingHostFiles NOTIFY sidesChanged)
    Q_PROPERTY(bool showingHostNote READ showingHostNote NOTIFY sidesChanged)

public:
    explicit TolmModel(TolmServices services, QObject* parent = nullptr);
    ~TolmModel() override;

    TolmSelection* selectionState() { return &selection_; }
    const QString& selection() const { return selection_.selection(); }
    TolmDetail detail() const { return detailFor(selection()); }
    bool showingHostFiles() const { return showingHostFiles_; }
    bool showingHostNote() const { return showingHostNote_; }
    // A remote device controls this computer and has announced its name.
    bool hostSessionActive() const;
    // {"sharedNote"} while either shared text is in conflict.
    QSet<QString> attentionIDs() const;
    // The session the shared-text page shows now.
    SharedNoteSession& shownNoteSession() const;
    const TolmServices& services() const { return services_; }

    // The settings the API debugger and Git pages are built with.
    static bool apiDebuggerShowsSidebar();
    static bool apiDebuggerSideBySide();
    static bool gitFilesOpenInWindow();

    // The tool models kept for the content's life, made once by makeOwnedModels().
    bool hasOwnedModels() const { return archive_ != nullptr; }
    void makeOwnedModels();
    ArchiveWorkspaceModel* archive() const { return archive_; }
    TextDiffModel* textDiff() const { return textDiff_; }
    // Made with an ephemeral network session (no cache, no cookies) and CLD2 recognition.
    TranslationModel* translation() const { return translation_; }
    JSONFormatterModel* jsonFormatter() const { return jsonFormatter_; }
    // The Git section's model over this computer's Git service, made when the section is first
    // shown. No remote client offers Git in this process yet, so it has no remote scope.
    GitWorkspaceModel& gitWorkspace();
    // The Git workspace once a page or file made it; null before.
    GitWorkspaceModel* gitWorkspaceIfMade() const { return gitWorkspace_; }
    // The API debugger's model for this window, made when its page is first shown, over the
    // shared account and "<data folder>/Utilities".
    ApiDebuggerModel& apiDebugger();

    // The content has appeared: makes the owned models, starts following the lifetime objects,
    // then takes a pending navigation request and the files that arrived before. Later calls do
    // nothing.
    void appear();
    bool hasAppeared() const { return appeared_; }

    // ---- Actions handed to the pages ----
    // Shows file transfer; the side follows who controls whom and where the user came from.
    void openFiles();
    void showRemoteDevices();
    void selectTool(UtilityTool tool);
    // Opens the repository folder in the terminal and shows it; nothing while the terminal has no
    // owner.
    void openInTerminal(const QString& repositoryPath);
    void requestDiskAccess();
    // Any other section, as the sidebar sets it.
    void select(const QString& identifier);

    // ---- Handlers, run by the observers after appear() ----
    void handleNavigationRequest();
    void handleExternalFiles();

Q_SIGNALS:
    void selectionChanged(const QString& from, const QString& to);
    void sidesChanged();
    void attentionChanged();
    // Files from outside moved the selection: bring the main window forward.
    void windowRequested();

private:
    void selectionDidChange(const QString& from, const QString& to);
    void hostSessionChanged(bool active);
    void clientConnectionChanged(bool connected);
    void hostNoteStateChanged(SharedNoteSession::State state);
    void clientNoteStateChanged(SharedNoteSession::State state);
    void followLifetimeObjects();
    void setShowingHostFiles(bool value);
    void setShowingHostNote(bool value);
    bool clientConnected() const;
    SharedNoteSession::State hostNoteState() const;
    SharedNoteSession::State clientNoteState() const;

    TolmServices services_;
    TolmSelection selection_;
    bool showingHostFiles_ = false;
    bool showingHostNote_ = false;
    bool appeared_ = false;
    // The last value each observer saw, so that a handler runs only after a real change.
    bool lastHostSessionActive_ = false;
    ArchiveWorkspaceModel* archive_ = nullptr;
    TextDiffModel* textDiff_ = nullptr;
    TranslationModel* translation_ = nullptr;
    JSONFormatterModel* jsonFormatter_ = nullptr;
    GitWorkspaceModel* gitWorkspace_ = nullptr;
    ApiDebuggerModel* apiDebugger_ = nullptr;
};

}  // namespace brimvale
