#pragma once

#include "foundation/localization/localized_text.h"
#include "terminal/workspace/terminal_command_history_store.h"
#include "terminal/workspace/terminal_layout.h"
#include "terminal/workspace/terminal_session.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QUuid>

#include <qcoro/qcorotask.h>

#include <exception>
#include <functional>
#include <map>
#include <optional>
#include <set>

namespace brimvale {

// The model of the terminal tool: the signed-in account's projects, tabs and split layouts, the
// shell session of every pane that has been shown, the projects whose folder is missing, each
// project's Git branch and the last storage error. It binds itself to an account, reads and
// writes that account's layout file (saving at once after every change, never over a file it
// could not read), makes sessions for the panes on screen and stops those whose panes go. Main
// thread; one per process in the application.
class TerminalWorkspaceModel : public QObject {
    Q_OBJECT

public:
    struct Dependencies {
        // The current branch of a folder, or none (not a repository, detached, git missing).
        std::function<QCoro::Task<std::optional<QString>>(QString)> currentBranch;
        // The folder "Terminal" of the data folder, unless a test gives another.
        QString storageDirectory;
        // The user's home folder, unless a test gives another.
        QString homeDirectory;
        // The shell every session runs; empty: the login shell.
        QString shell;
    };

    explicit TerminalWorkspaceModel(Dependencies dependencies, QObject* parent = nullptr);
    ~TerminalWorkspaceModel() override;

    const TerminalWorkspaceState& state() const { return state_; }
    const std::map<QUuid, QString>& branches() const { return branches_; }
    const std::set<QUuid>& unavailableProjects() const { return unavailable_; }
    // What failed with the layout file, and the sentence that says it, in the app language of the
    // moment it is read; saying it is the page's.
    enum class StorageFailure { loading, saving };
    std::optional<QString> storageError() const;
    std::optional<StorageFailure> storageFailure() const { return storageFailure_; }
    // The damaged file's copy the sentence names, when it names one.
    std::optional<QString> storageCopy() const { return storageCopy_; }
    void clearStorageError();
    std::optional<QString> ownerID() const { return ownerID_; }
    bool workspaceVisible() const { return visible_; }
    void setWorkspaceVisible(bool visible) { visible_ = visible; }
    bool hasSessions() const { return !sessions_.empty(); }
    bool hasStoppingSessions() const { return !stopping_.empty(); }
    TerminalCommandHistoryStore& history() { return history_; }
    std::optional<QString> historyFilePath() const;

    void setOwner(const std::optional<QString>& ownerID);
    void refresh(bool lookUpBranch);
    TerminalSession* sessionForPane(const QUuid& paneID) const;
    TerminalSession* focusedSession() const;
    // Every session computes its suggestions again at once (after the switch changed).
    void refreshAllSuggestions();
    std::optional<QString> storageKey() const;
    QString layoutFilePath() const;
    // Saves nothing left, hides the workspace, stops every session and waits for them.
    QCoro::Task<> finishPendingWork();

    // Projects, tabs and panes.
    void openDirectory(const QString& folder);
    void openHomeProject();
    void addProjectFolder(const QString& folder);
    void selectProject(const QUuid& projectID);
    void relocateProject(const QUuid& projectID, const QString& folder);
    void removeProject(const QUuid& projectID);
    std::optional<int> selectedProjectIndex() const;
    void newTab(int projectIndex);
    void selectTab(const QUuid& tabID);
    void renameTab(const QUuid& tabID, const QString& name);
    void closeTab(const QUuid& tabID);
    bool canSplit() const;
    void splitFocusedPane(TerminalSplitDirection direction);
    void focusPane(const QUuid& paneID);
    // By value: the caller's id is often a pane view's own, and the view goes away on the way.
    void closePane(QUuid paneID);
    void setSplitFraction(const QUuid& splitID, double fraction);

    // The home folder, normalised: its project can be neither moved nor removed.
    QString homeFolder() const;
    bool isHomeProject(const TerminalProject& project) const;
    // A folder with links resolved and the path cleaned, so one folder has one form.
    static QString normalizedFolder(const QString& folder);

Q_SIGNALS:
    void stateChanged();
    void sessionsChanged();
    void branchesChanged();
    void unavailableProjectsChanged();
    void storageErrorChanged();
    void ownerIDChanged();

private:
    TerminalWorkspaceState loadLayout();
    // True once the layout is on disk, or there is nothing this model may write.
    bool saveLayout();
    void setState(TerminalWorkspaceState state);
    void ensureDefaultProject();
    void stopSessions(const std::vector<QUuid>& paneIDs);
    QCoro::Task<> stopSession(QUuid token, TerminalSession* session);
    void lookUpBranch(const TerminalProject& project);
    void setStorageError(const std::optional<LocalizedText>& error, StorageFailure failure,
                         const std::optional<QString>& copy = std::nullopt);
    void updateSelectedTab(const std::function<void(TerminalTab&)>& change);
    QString storageDirectory() const;
    LocalizedText saveFailureSentence(std::exception_ptr failure, const LocalizedText& words) const;

    Dependencies dependencies_;
    TerminalCommandHistoryStore history_;
    TerminalWorkspaceState state_;
    std::map<QUuid, QString> branches_;
    std::set<QUuid> unavailable_;
    std::optional<LocalizedText> storageError_;
    std::optional<StorageFailure> storageFailure_;
    std::optional<QString> storageCopy_;
    // A save that fails fails again at every change: it is said once per account binding.
    bool saveFailureSaid_ = false;
    std::map<QUuid, TerminalSession*> sessions_;
    std::map<QUuid, TerminalSession*> stopping_;
    // Each told once, when the last stopping session has ended.
    std::vector<QPointer<QObject>> stopWaiters_;
    std::optional<QString> ownerID_;
    bool visible_ = false;
    bool storageReadable_ = true;
};

}  // namespace brimvale
