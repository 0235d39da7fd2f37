#pragma once

#include "notes/drafts/note_draft_recovery.h"
#include "notes/host/note_disk_work_runner.h"
#include "notes/host/note_folder_picker.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QWebEngineView>

#include <nlohmann/json.hpp>
#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

class QWebEnginePage;
class QWebEngineProfile;

namespace brimvale {

class ItemRevealer;
class NoteFolderWatch;
class WebMessageBridge;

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
    // Must run before the first web view of the process is made.
    static void registerScheme();

    QWebEngineView* view() const { return view_; }
    QWebEnginePage* page() const;
    WebMessageBridge& bridge() const { return *bridge_; }
    const QUrl& pageUrl() const { return pageUrl_; }
    bool isReady() const { return ready_; }
    const std::optional<QString>& root() const { return root_; }

    // Makes `folder` the notes folder; ends the disk lease of the previous one.
    void activateRoot(const QString& folder, bool temporary);
    // Files handed in from outside wait here until the page takes them.
    void openExternalFile(const QString& path);
    // Asks the page to reload the listing, or the named notes.
    void refresh(const QStringList& paths = {});
    // Ends every lease: work still queued or running fails with "signin".
    void close();

    // One page message, as the page sends it; the reply as JSON text, or the error text.
    QCoro::Task<nlohmann::json> dispatch(nlohmann::json body);

Q_SIGNALS:
    void readyChanged(bool ready);

private:
    void receive(const QString& body, std::function<void(bool, const QString&)> reply);
    QCoro::Task<nlohmann::json> command(const QString& op, const nlohmann::json& body);
    QCoro::Task<nlohmann::json> list();
    QCoro::Task<nlohmann::json> choose();
    nlohmann::json consumeExternal(const QString& path);
    template <typename Operation>
    QCoro::Task<nlohmann::json> onVault(const nlohmann::json& body, bool readOnly, Operation operation);

    QString login_;
    Dependencies dependencies_;
    QUrl pageUrl_;
    QWebEngineProfile* profile_ = nullptr;
    QPointer<QWebEngineView> view_;
    WebMessageBridge* bridge_ = nullptr;
    NoteDiskWorkRunner runner_;
    std::shared_ptr<NoteAccessLease> lease_ = NoteAccessLease::make();
    std::optional<QString> root_;
    std::optional<QString> selectedIdentity_;
    bool temporaryRoot_ = false;
    std::optional<QString> restoredDraftId_;
    QStringList pendingExternalFiles_;
    bool pickerOpen_ = false;
    std::unique_ptr<NoteFolderWatch> watch_;
    bool ready_ = false;
};

}  // namespace brimvale
