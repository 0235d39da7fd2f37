#pragma once

#include "notes/drafts/note_draft_recovery.h"
#include "notes/drafts/note_idle_draft.h"
#include "notes/host/note_disk_work_runner.h"
#include "notes/host/note_folder_picker.h"
#include "platform/web/web_message_bridge.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QWebEngineView>

#include <qcoro/qcorotask.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

class QWebEnginePage;
class QWebEngineProfile;

namespace brimvale {

class ItemRevealer;
class NoteFolderWatch;
class NoteRelocationTask;
class UserDefaults;

// The native side of the note page: it owns the page's web view in an off-the-record profile,
// answers the page's "note" messages (the page never touches the disk itself), holds the active
// notes folder and runs every disk step through its work runner. Made per signed-in login by the
// notes coordinator and closed at sign-out; main thread.
class NoteHost : public QObject {
    Q_OBJECT

public:
    struct Dependencies {
        std::shared_ptr<NoteFolderPicker> picker;
        std::shared_ptr<ItemRevealer> revealer;
        NoteDraftRecovery* drafts = nullptr;
        // Where the chosen folder is remembered; none keeps it for this host only.
        UserDefaults* defaults = nullptr;
        // Whether the session still allows the page to act.
        std::function<bool()> authorized;
        // Where the page's files are; ":/note-web" in the program.
        QString pageFolder = QStringLiteral(":/note-web");
        QString language = QStringLiteral("en");
        // What assistive technology calls the page; the app passes its translation of "Note".
        QString accessibleName;
    };

    NoteHost(QString login, Dependencies dependencies, QObject* parent = nullptr);
    ~NoteHost() override;

    static constexpr const char* kScheme = "brimvale-note";
    static constexpr const char* kPathKey = "localNote.root.path";
    // Holds the folder's path and identity; it resolves only while that folder is still there.
    static constexpr const char* kBookmarkKey = "localNote.root.bookmark";
    // Must run before the first web view of the process is made.
    static void registerScheme();

    QWebEngineView* view() const { return view_; }
    QWebEnginePage* page() const;
    WebMessageBridge& bridge() const { return *bridge_; }
    const QUrl& pageUrl() const { return pageUrl_; }
    bool isReady() const { return ready_; }
    const std::optional<QString>& root() const { return root_; }
    const std::optional<QString>& savedRoot() const { return savedRoot_; }
    const QString& login() const { return login_; }
    bool isAuthorized() const { return !dependencies_.authorized || dependencies_.authorized(); }
    bool isClosed() const { return closed_; }
    bool isDiscarding() const { return discarding_; }
    void setDiscarding() { discarding_ = true; }
    const std::optional<QString>& restoredDraftId() const { return restoredDraftId_; }
    const std::optional<QString>& quitDraftId() const { return quitDraftId_; }
    // The draft kept while typing pauses, if one is on disk.
    const std::optional<QString>& idleDraftId() const { return idleDraft_->draftId(); }
    // The folder relocation running now, if any.
    const std::shared_ptr<NoteRelocationTask>& migration() const { return migration_; }
    // Page requests still being answered.
    int commandsInFlight() const { return commandsInFlight_; }
    NoteDraftRecovery& recovery() const;

    // Makes `folder` the notes folder and ends the disk lease of the previous one; `persist`
    // remembers it in the defaults.
    void activateRoot(const QString& folder, bool temporary, bool persist = false);
    // Files handed in from outside wait here until the page takes them.
    void openExternalFile(const QString& path);
    // Asks the page to reload the listing, or the named notes.
    void refresh(const QStringList& paths = {});
    // Final: ends both leases (work still queued or running fails with "signin"), stops the
    // watch, hides the page and, unless the user chose to discard them, captures its unsaved
    // edits as a recovery draft before the page is blanked. `finished` follows.
    void close();
    // The process ends: the page, its view and its profile go now, while the web engine still
    // runs (a profile it ends under a live page is reported as an error). Drafts on disk stay as
    // they are, for the next start; the host shows and answers nothing afterwards.
    void releasePage();
    // Asks the page to save its edits within `timeout`; with `freeze` the page takes no more
    // input until resumeAfterCancel(). False when saved (or nothing to ask), true when the page
    // could not save but holds the edits; throws the page's error, or "timed out".
    QCoro::Task<bool> flush(std::chrono::milliseconds timeout, bool freeze);
    // A draft for a quit that goes on with edits the page could not save; true when none was
    // needed or it was written.
    QCoro::Task<bool> captureQuitDraft();
    void recordQuitDraft(const QString& id) { quitDraftId_ = id; }
    void dropQuitDraft();
    // The quit or sign-out was called off: the page takes input again.
    void resumeAfterCancel();
    // Drops the page and its edits held in memory.
    void blankPage();

    // One page message, as the page sends it; the reply as JSON text, or the error text.
    QCoro::Task<nlohmann::json> dispatch(nlohmann::json body);

Q_SIGNALS:
    void readyChanged(bool ready);
    // Closed, and the page is blank: nothing of the host is needed any more.
    void finished();

private:
    void receive(const QString& body, std::function<void(bool, const QString&)> reply);
    QCoro::Task<nlohmann::json> command(const QString& op, const nlohmann::json& body);
    QCoro::Task<nlohmann::json> list();
    // The folder panel, one at a time; nothing when the user cancelled.
    QCoro::Task<std::optional<QString>> pickFolder(NotePanel panel);
    QCoro::Task<nlohmann::json> choose();
    QCoro::Task<nlohmann::json> migrate(const nlohmann::json& body);
    // Records the relocation's target as the notes folder; run by the relocation on the disk queue.
    static void rememberRoot(UserDefaults* defaults, const QString& target);
    nlohmann::json consumeExternal(const QString& path);
    void restoreSavedRoot();
    // Asks the page to show the files handed in, holding the keys typed meanwhile.
    void takeExternalFiles();

    template <typename Operation>
    QCoro::Task<nlohmann::json> onVault(const nlohmann::json& body, bool readOnly, Operation operation);

    QString login_;
    Dependencies dependencies_;
    QUrl pageUrl_;
    QWebEngineProfile* profile_ = nullptr;
    QPointer<QWebEngineView> view_;
    QPointer<WebMessageBridge> bridge_;
    NoteDiskWorkRunner runner_;
    std::shared_ptr<NoteAccessLease> lease_ = NoteAccessLease::make();
    std::optional<QString> root_;
    std::optional<QString> selectedIdentity_;
    bool temporaryRoot_ = false;
    std::optional<QString> savedRoot_;
    std::optional<QString> restoredDraftId_;
    std::optional<QString> quitDraftId_;
    std::unique_ptr<NoteIdleDraft> idleDraft_;
    bool discarding_ = false;
    bool closed_ = false;
    bool blanking_ = false;
    int commandsInFlight_ = 0;
    QStringList pendingExternalFiles_;
    bool pickerOpen_ = false;
    std::shared_ptr<NoteRelocationTask> migration_;
    std::unique_ptr<NoteFolderWatch> watch_;
    bool ready_ = false;
};

}  // namespace brimvale
