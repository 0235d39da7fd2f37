#pragma once

#include "git/model/git_file_text.h"
#include "link/wire/git_values.h"

#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QUuid>

#include <functional>
#include <map>
#include <optional>
#include <vector>

#include <qcoro/qcorotask.h>

namespace brimvale {

class GitWorkspaceModel;

// What the editor model needs of the one text view it drives (the widgets implement it): put a
// whole text in with a fresh undo history, end an input-method composition so the draft holds
// what is shown, and allow or refuse typing.
class GitFileEditorText {
public:
    virtual ~GitFileEditorText() = default;
    virtual void load(const QString& text, const std::optional<QString>& fileName) = 0;
    virtual void commitComposition() = 0;
    virtual void setEditable(bool editable) = 0;
};

// The separate editor window as the model sees it. `close` runs the window's close sequence
// (which calls windowClosed) before it returns.
class GitFileEditorPresenter {
public:
    virtual ~GitFileEditorPresenter() = default;
    virtual void show() = 0;
    virtual void close(bool activateOwner) = 0;
    virtual void updateTitle() = 0;
};

// The working-tree file editor of one Git workspace: the lazily listed tree of the selected
// repository and the one open file with its draft, save, conflict and leave-prompt state. Every
// request goes through the workspace, bound to the scope it started in; replies of an older tree
// generation, document request or presentation are dropped. Main thread only.
class GitFileEditorModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool showIgnored READ showIgnored WRITE setShowIgnored NOTIFY treeChanged)
    Q_PROPERTY(bool dirty READ dirty NOTIFY dirtyChanged)
    Q_PROPERTY(bool opening READ opening NOTIFY stateChanged)
    Q_PROPERTY(bool saving READ saving NOTIFY stateChanged)
    Q_PROPERTY(bool detached READ detached NOTIFY stateChanged)
    Q_PROPERTY(bool saved READ saved NOTIFY stateChanged)
    Q_PROPERTY(bool conflict READ conflict NOTIFY stateChanged)
    Q_PROPERTY(bool leavePrompt READ leavePrompt NOTIFY stateChanged)
    Q_PROPERTY(bool leaving READ leaving NOTIFY stateChanged)

public:
    static inline const QString kUpdateBoth = QStringLiteral("Update Brimvale on both computers to edit repository files.");
    static inline const QString kNoLongerEditable =
        QStringLiteral("The file is no longer editable. Your draft is still available.");
    static inline const QString kTooLarge = QStringLiteral("Repository files are limited to 48 KiB of UTF-8 text.");
    static inline const QString kDetachedHead = QStringLiteral("Detached HEAD");

    struct Directory {
        std::vector<GitDirectoryEntry> entries;
        std::optional<QString> cursor;
        std::optional<QString> error;
    };

    struct Document {
        QString path;
        QString context;
        std::optional<QString> branch;
        QString target;
        QString repository;
        QString base;
        std::optional<QString> version;
        std::optional<GitFileText> format;
        std::optional<QString> issue;
        std::optional<QString> worktreeHead;
        std::optional<GitChange> savedChange;

        QString displayName() const;
        // The computer, the branch when known, and "repository / path", joined by " · ".
        QString location() const;
    };

    struct RecoveredDraft {
        QUuid id;
        QString name;
        QString location;
        bool disconnected = false;
        QString text;
    };

    enum class LeaveChoice { keepEditing, discardDraft, saveAndContinue };
    using Action = std::function<QCoro::Task<>()>;

    explicit GitFileEditorModel(GitWorkspaceModel& workspace, QObject* parent = nullptr);
    ~GitFileEditorModel() override;

    GitWorkspaceModel& workspace() { return workspace_; }

    // ---- Tree ----
    const std::map<QString, Directory>& directories() const { return directories_; }
    const QSet<QString>& loadingDirectories() const { return loadingDirectories_; }
    QUuid directoryGeneration() const { return directoryGeneration_; }
    const QSet<QString>& expanded() const { return expanded_; }
    void setExpanded(const QString& path, bool expanded);
    bool showIgnored() const { return showIgnored_; }
    void setShowIgnored(bool show);
    QCoro::Task<> loadDirectory(QString path, bool more, bool force);
    void refresh();
    void reveal(const QString& path);
    void reset(bool disconnected);
    // The repository's folder went away (`gone`) or came back: a tree of a folder that is gone
    // lists nothing but why, and one that came back is listed anew.
    void folderGone(bool gone);
    // Directories before everything else, names in the user's order (digits by value).
    static void sortEntries(std::vector<GitDirectoryEntry>& entries);

    // ---- Document ----
    const std::optional<Document>& document() const { return document_; }
    const QString& draft() const { return draft_; }
    bool dirty() const { return dirty_; }
    bool opening() const { return opening_; }
    bool saving() const { return saving_; }
    bool detached() const { return detached_; }
    bool saved() const { return saved_; }
    const std::optional<QString>& issue() const { return issue_; }
    bool conflict() const { return conflict_; }
    bool leavePrompt() const { return leavePrompt_; }
    bool leaving() const { return leaving_; }
    const std::vector<RecoveredDraft>& recoveredDrafts() const { return recoveredDrafts_; }
    // Where unsaved text would be lost with this model: the open file while it has unsaved
    // changes, then each kept draft, as their locations read.
    QStringList unsavedLocations() const;
    bool editable() const { return editable_; }

    bool isCurrent() const;
    bool canSave() const;
    std::optional<GitChange> currentChange() const;

    void open(const QString& path, std::optional<GitDirectoryEntry> entry, bool inWindow);
    QCoro::Task<bool> save(bool duringLeave = false);
    void discardDraftAndReload();
    // The draft as plain text, for the clipboard.
    QString copyDraft();
    QCoro::Task<> viewChanges();
    void confirmLeave(Action action);
    void resolveLeavePrompt(LeaveChoice choice);
    void headChanged();
    void discardRecoveredDraft(const QUuid& id);
    void popOut();
    void returnToWorkspace(bool activate);
    void windowClosed(bool showFiles);
    void workspaceHidden();
    void setWorkspaceVisible(bool visible) { workspaceVisible_ = visible; }
    void updateDraft(const QString& text);

    // The widgets attach the text view and the window; both outlive every call the model makes.
    void attachSurface(GitFileEditorText* surface);
    void attachPresenter(GitFileEditorPresenter* presenter) { presenter_ = presenter; }

Q_SIGNALS:
    void treeChanged();
    void documentChanged();
    void dirtyChanged();
    void stateChanged();
    void issueChanged();
    void recoveredDraftsChanged();
    void editableChanged(bool editable);

private:
    // Forgets the file shown, its draft kept among the recovered ones when it has changes.
    void closeDocument(bool disconnected);
    QCoro::Task<> loadDocument(QString path, std::optional<GitDirectoryEntry> entry, bool inWindow, bool reloading);
    void continueLeave(bool saving, Action action);
    QCoro::Task<> runLeave(bool saving, Action action, QString context);
    void replaceText(const QString& text);
    void updateEditable();
    void commitComposition();
    void setIssue(std::optional<QString> issue);
    void setFlag(bool& flag, bool value);
    void installPlaceholder(Document document);

    GitWorkspaceModel& workspace_;
    std::map<QString, Directory> directories_;
    QSet<QString> loadingDirectories_;
    QUuid directoryGeneration_ = QUuid::createUuid();
    QSet<QString> expanded_;
    bool showIgnored_ = false;
    std::optional<Document> document_;
    QString draft_;
    bool dirty_ = false;
    bool opening_ = false;
    bool saving_ = false;
    bool detached_ = false;
    bool saved_ = false;
    std::optional<QString> issue_;
    bool conflict_ = false;
    bool leavePrompt_ = false;
    bool leaving_ = false;
    bool editable_ = false;
    std::vector<RecoveredDraft> recoveredDrafts_;
    QUuid requestID_ = QUuid::createUuid();
    std::optional<Action> pending_;
    QUuid presentationGeneration_ = QUuid::createUuid();
    bool workspaceVisible_ = true;
    GitFileEditorText* surface_ = nullptr;
    GitFileEditorPresenter* presenter_ = nullptr;
};

}  // namespace brimvale
