/*
 * Serves one login's note page: loads it in a guarded web view, takes its JSON commands over a
 * bridge and answers them from the notes folder. A message passes through receive, dispatch and
 * command, and file work goes on through onVault to the disk runner and back to the main thread.
 * Two leases decide what still counts: the host's own ends at close, and the runner's is replaced
 * at every folder switch. Commands suspend during panels and disk work, so resumed code checks a
 * QPointer before it touches the host. Closing captures a draft where it may, then blanks the
 * page.
 */
#include "notes/host/note_host.h"

#include "foundation/account_data/own_data_folder.h"
#include "notes/host/note_relocation_task.h"
#include "notes/relocation/note_vault_relocation.h"

#include "core/launch.h"
#include "core/user_defaults.h"
#include "foundation/keyboard/focus_hand_back.h"
#include "foundation/localization/file_error_sentence.h"
#include "foundation/localization/localized_string.h"
#include "notes/host/note_page_answer.h"
#include "notes/markdown/note_markdown.h"
#include "notes/search/note_search.h"
#include "notes/vault/note_disk_error.h"
#include "notes/vault/note_file_io.h"
#include "notes/watch/note_folder_watch.h"
#include "platform/files/item_revealer.h"
#include "platform/files/posix_error.h"
#include "platform/web/canvas_scheme_handler.h"
#include "platform/web/web_message_bridge.h"
#include "platform/web/web_profile.h"
#include "platform/web/web_view.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTimer>
#include <QUrlQuery>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineView>

#include <qcoro/qcorosignal.h>

#include <algorithm>
#include <cerrno>

namespace brimvale {

namespace {

// The page may navigate only to itself, in its main frame, and opens no windows.
class GuardedNotePage : public QWebEnginePage {
public:
    GuardedNotePage(QWebEngineProfile* profile, QObject* parent, std::function<bool(const QUrl&, bool)> allow)
        : QWebEnginePage(profile, parent), allow_(std::move(allow)) {}

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType, bool isMainFrame) override {
        return allow_(url, isMainFrame);
    }
    QWebEnginePage* createWindow(WebWindowType) override { return nullptr; }

private:
    std::function<bool(const QUrl&, bool)> allow_;
};

// The folder with its links resolved, when it can be reached.
QString resolvedFolder(const QString& folder) {
    // The canonical path is empty for a folder that does not exist; its standardized text then
    // stands in, so a missing folder still has a usable name.
    const QString canonical = QFileInfo(folder).canonicalFilePath();
    return canonical.isEmpty() ? standardizedPath(folder) : canonical;
}

// The remembered folder: its path and identity, so that another folder put at the same path is
// not taken for it.
QByteArray folderBookmark(const QString& folder) {
    // An empty result means there is nothing to identify: not a folder, or its status could not be
    // read. Callers then store the path alone.
    try {
        const FileStatus status = statusOfPath(folder);
        if (!status.isDirectory()) {
            return {};
        }
        return QByteArray::fromStdString(
            nlohmann::json{{"path", folder.toStdString()}, {"identity", status.identity().toStdString()}}
                .dump());
    } catch (const Error&) {
        return {};
    }
}

std::optional<QString> resolvedBookmark(const QByteArray& data) {
    // Parsing without exceptions turns damaged data into a discarded value, which is no object, so
    // it ends as none like any other unusable bookmark.
    const nlohmann::json value = nlohmann::json::parse(data.toStdString(), nullptr, false);
    if (!value.is_object() || !value.contains("path") || !value["path"].is_string() ||
        !value.contains("identity") || !value["identity"].is_string()) {
        return std::nullopt;
    }
    const QString path = QString::fromStdString(value["path"].get<std::string>());
    try {
        // The path alone is not enough: a different folder at the same place has another identity
        // and gives none, which leaves the caller to its fallback.
        const std::optional<FileStatus> status = statusIfPresent(path);
        if (!status || !status->isDirectory() ||
            status->identity() != QString::fromStdString(value["identity"].get<std::string>())) {
            return std::nullopt;
        }
    } catch (const Error&) {
        return std::nullopt;
    }
    return resolvedFolder(path);
}

// The file's path below `folder`, found by the folder's identity rather than by the path's text;
// none when the file is not inside it or lies in a hidden folder.
std::optional<QString> relativePathInside(const QString& file, const QString& folder) {
    std::optional<FileStatus> wanted;
    try {
        wanted = statusIfPresent(resolvedFolder(folder));
    } catch (const Error&) {
    }
    if (!wanted) {
        return std::nullopt;
    }
    // Names are collected from the file upwards and reversed at the match. For /n/Sub/a.md inside
    // /n, the list starts as a.md, /n/Sub does not match and adds Sub, then /n matches and the
    // result is Sub/a.md.
    QStringList components{file.section(QLatin1Char('/'), -1)};
    if (components.constFirst().startsWith(QLatin1Char('.'))) {
        return std::nullopt;
    }
    QString current = file.section(QLatin1Char('/'), 0, -2);
    while (true) {
        try {
            const FileStatus status = statusOfPath(current.isEmpty() ? QStringLiteral("/") : current);
            if (status.device == wanted->device && status.inode == wanted->inode) {
                std::reverse(components.begin(), components.end());
                return components.join(QLatin1Char('/'));
            }
        } catch (const Error&) {
        }
        // An ancestor whose status cannot be read counts as no match, and the climb goes on above
        // it.
        const QString name = current.section(QLatin1Char('/'), -1);
        // This comes after the comparison, so a notes folder that is itself hidden still matches
        // its own files; only hidden folders below it rule a file out. An empty path means that
        // the filesystem root was compared too.
        if (current.isEmpty() || name.startsWith(QLatin1Char('.'))) {
            return std::nullopt;
        }
        components.append(name);
        current = current.section(QLatin1Char('/'), 0, -2);
    }
}

// Holds the bridge weakly, because the view may be deleted before the read starts. A page answer
// that is not JSON becomes null instead of an error.
QCoro::Task<nlohmann::json> readDraftOfPage(QPointer<WebMessageBridge> bridge) {
    if (!bridge) {
        throwNoteDisk(NoteDiskError::kSignIn);
    }
    const QString value = co_await bridge->evaluate(QStringLiteral("window.Note?.captureDraft()"));
    const nlohmann::json parsed = nlohmann::json::parse(value.toStdString(), nullptr, false);
    co_return parsed.is_discarded() ? nlohmann::json() : parsed;
}

// Settles false when the page saved everything, true when the save failed but the page still holds
// the text, and fails otherwise. Every exception must go into the answer: flush() ignores what the
// launched task throws, so a lost one would leave it waiting for the timer.
QCoro::Task<> answerFlush(QPointer<WebMessageBridge> bridge, bool freeze,
                          std::shared_ptr<NotePageAnswer> answer) {
    try {
        if (!bridge) {
            throwNoteDisk(NoteDiskError::kSignIn);
        }
        // The page is made inert before its flush begins, so no keystroke can slip in behind the
        // text being saved.
        const QString body =
            QStringLiteral(
                "(async (freeze) => {\n"
                "if (freeze) { document.activeElement?.blur(); document.documentElement.inert = true; }\n"
                "try { await window.Note?.flush(); return false }\n"
                "catch (error) { if (window.Note?.held?.()) return true; throw error }\n"
                "})(%1)")
                .arg(freeze ? QStringLiteral("true") : QStringLiteral("false"));
        const QString value = co_await bridge->evaluate(body);
        const nlohmann::json parsed = nlohmann::json::parse(value.toStdString(), nullptr, false);
        answer->settle(parsed.is_boolean() && parsed.get<bool>());
    } catch (...) {
        answer->fail(std::current_exception());
    }
}

using json = nlohmann::json;

[[noreturn]] void failWith(const char* code) {
    throwNoteDisk(code);
}

// A command resumed after its host was closed and destroyed touches nothing of it.
void requireHost(const QPointer<NoteHost>& host) {
    if (!host) {
        throwNoteDisk(NoteDiskError::kSignIn);
    }
}

// A missing key and a value of another type are refused alike; an empty string passes.
QString requiredString(const json& body, const char* key) {
    const auto it = body.find(key);
    if (it == body.end() || !it->is_string()) {
        failWith(NoteDiskError::kInvalid);
    }
    return QString::fromStdString(it->get<std::string>());
}

// A value of the wrong type is treated as absent rather than refused, so callers fall back to
// their default.
std::optional<QString> optionalString(const json& body, const char* key) {
    const auto it = body.find(key);
    if (it == body.end() || !it->is_string()) {
        return std::nullopt;
    }
    return QString::fromStdString(it->get<std::string>());
}

bool optionalBool(const json& body, const char* key) {
    const auto it = body.find(key);
    return it != body.end() && it->is_boolean() && it->get<bool>();
}

json text(const QString& value) {
    return value.toStdString();
}

json stringMap(const std::map<QString, QString>& values) {
    json object = json::object();
    for (const auto& [key, value] : values) {
        object[key.toStdString()] = value.toStdString();
    }
    return object;
}

json entryJson(const LocalNoteVault::ListEntry& entry) {
    json object{{"path", text(entry.path)},   {"kind", entry.isDirectory ? "dir" : "file"},
                {"readOnly", entry.readOnly}, {"pending", entry.pending},
                {"stamp", text(entry.stamp)}, {"fileIdentity", text(entry.fileIdentity)}};
    // The key is left out when false, so the page must read its absence as a complete entry.
    if (entry.incomplete) {
        object["incomplete"] = true;
    }
    return object;
}

QString errorText(std::exception_ptr failure) {
    try {
        // Rethrowing is the way to sort a stored exception by type. Disk errors yield a short code
        // such as signin or changedRoot, and the others a sentence.
        std::rethrow_exception(failure);
    } catch (const NoteDiskError& error) {
        return error.code();
    } catch (const PosixError& error) {
        // The page has a sentence for this one; the system's words stand for the rest.
        if (error.code() == ENAMETOOLONG) {
            return QStringLiteral("tooLong");
        }
        return error.message();
    } catch (const Error& error) {
        // Said in the app's language: core's file sentences and fixed keys; a sentence already
        // made in it stays as it is.
        const QString sentence = fileErrorSentence(error);
        return sentence == error.message() ? localizedStringForAppLanguage(sentence) : sentence;
    } catch (const std::exception& error) {
        return QString::fromUtf8(error.what());
    } catch (...) {
        return QStringLiteral("failed");
    }
}

// An image a note names, relative to the note's folder, read from the vault by descriptor.
std::optional<NoteMarkdown::Image> vaultImage(const LocalNoteVault& vault, const QString& notePath,
                                              const QString& url) {
    // The type comes from the name alone, so a link without an image ending never reaches the
    // disk.
    const QString mime = NoteMarkdown::imageTypeForName(url);
    if (mime.isEmpty()) {
        return std::nullopt;
    }
    const QString folder =
        notePath.contains(QLatin1Char('/')) ? notePath.section(QLatin1Char('/'), 0, -2) : QString();
    // Cleaning resolves the dots before the test for leaving the vault. In a note at Sub/a.md,
    // ../img/p.png becomes img/p.png and is looked up, while ../../p.png becomes ../p.png and is
    // refused, as is an absolute path.
    const QString relative = QDir::cleanPath(folder.isEmpty() ? url : folder + QLatin1Char('/') + url);
    if (relative.startsWith(QLatin1String("..")) || relative.startsWith(QLatin1Char('/'))) {
        return std::nullopt;
    }
    try {
        const QString found = vault.resolveExisting(relative);
        if (!vault.itemValues(found).isRegular() ||
            statusOfPath(found).size > NoteMarkdown::kMaxInlineImage) {
            return std::nullopt;
        }
        QFile file(found);
        if (!file.open(QIODevice::ReadOnly)) {
            return std::nullopt;
        }
        // Reads at most one byte past the limit, so a file that grew after the size test still
        // cannot fill memory.
        return NoteMarkdown::Image{file.read(NoteMarkdown::kMaxInlineImage + 1), mime};
    } catch (const Error&) {
        return std::nullopt;
    }
}

}  // namespace

void NoteHost::registerScheme() {
    CanvasSchemeHandler::registerScheme(kScheme);
}

NoteHost::NoteHost(QString login, Dependencies dependencies, QObject* parent)
    : QObject(parent), login_(std::move(login)), dependencies_(std::move(dependencies)) {
    registerScheme();
    // The complete address, query included, is what the navigation guard and receive() compare
    // with, so it must be settled before the first load.
    pageUrl_ = QUrl(QStringLiteral("brimvale-note://app/index.html"));
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("lang"), dependencies_.language);
    pageUrl_.setQuery(query);

    profile_ = makeLocalPageProfile(kScheme, dependencies_.pageFolder, this);
    view_ = new WebView;
    view_->setObjectName(QStringLiteral("noteWebView"));
    // Keys go into the note's text as the keyboard comes back to it, never to the toolbar.
    view_->setProperty(FocusHandBack::kShowsADocument, true);
    view_->setAccessibleName(dependencies_.accessibleName);
    // Only the page's own address in the main frame passes, and only while the session is
    // authorized. Blanking has to be let through, because loading the empty document is a
    // navigation to another address.
    auto* webPage = new GuardedNotePage(profile_, view_, [this](const QUrl& url, bool isMainFrame) {
        return blanking_ || (isMainFrame && url == pageUrl_ && isAuthorized());
    });
    view_->setPage(webPage);
    bridge_ = new WebMessageBridge(webPage, {QStringLiteral("note")}, webPage);
    bridge_->setHandler([this](const QString&, const QString& body, WebMessageBridge::Reply reply) {
        receive(body, std::move(reply));
    });
    // The reader captures only a weak pointer to the bridge, so a read that starts after the view
    // is gone fails cleanly instead of reaching into the host.
    idleDraft_ = std::make_unique<NoteIdleDraft>(
        recovery(), login_,
        [bridge = QPointer<WebMessageBridge>(bridge_)] { return readDraftOfPage(bridge); });
    // Files handed over before the page was loaded have waited in the queue, and this is the
    // moment they are passed on. A failed load leaves the host not ready and the queue untouched.
    connect(webPage, &QWebEnginePage::loadFinished, this, [this](bool ok) {
        if (closed_) {
            return;
        }
        ready_ = ok;
        Q_EMIT readyChanged(ok);
        if (ok && !pendingExternalFiles_.isEmpty() && isAuthorized()) {
            takeExternalFiles();
        }
    });
    // When the page's process dies the same address is loaded again; ready_ stays false until that
    // load finishes. A closed or signed-out host does not come back.
    connect(webPage, &QWebEnginePage::renderProcessTerminated, this, [this] {
        ready_ = false;
        if (closed_ || !isAuthorized()) {
            return;
        }
        view_->load(pageUrl_);
    });
    // A view taken down with the window that showed it leaves a host with no page.
    connect(view_, &QObject::destroyed, this, [this] { ready_ = false; });
    // The folder is set before the page loads, so the page's first commands already find it.
    restoreSavedRoot();
    view_->load(pageUrl_);
}

NoteHost::~NoteHost() {
    // A host destroyed without being closed first keeps no draft: nothing would be left to read it.
    discarding_ = true;
    close();
    // The view has no parent, so the host must delete it. The pointer is guarded, so this does
    // nothing when the window has already taken the view down.
    delete view_;
}

// The view goes before the profile because a web page must not outlive the profile it uses. The
// view's guarded pointer clears itself, while the profile's plain one has to be reset by hand.
void NoteHost::releasePage() {
    ready_ = false;
    idleDraft_->stop();
    watch_.reset();
    delete view_;  // with the page and its bridge
    delete profile_;
    profile_ = nullptr;
}

NoteDraftRecovery& NoteHost::recovery() const {
    return dependencies_.drafts ? *dependencies_.drafts : NoteDraftRecovery::shared();
}

// The bookmark is tried first since it proves the folder's identity. Only when it is missing or
// does not match does the plain path serve, and then nothing is written back.
void NoteHost::restoreSavedRoot() {
    UserDefaults* defaults = dependencies_.defaults;
    if (defaults == nullptr) {
        return;
    }
    const QString pathKey = QString::fromLatin1(kPathKey);
    if (defaults->contains(QString::fromLatin1(kBookmarkKey))) {
        if (const std::optional<QString> folder =
                resolvedBookmark(defaults->dataValue(QString::fromLatin1(kBookmarkKey)))) {
            // The defaults are rewritten only when the stored path is missing or differs from the
            // folder found, as when it says /nowhere beside a good bookmark.
            const bool persist = !defaults->contains(pathKey) || defaults->stringValue(pathKey) != *folder;
            activateRoot(*folder, false, persist);
            return;
        }
    }
    if (defaults->contains(pathKey)) {
        activateRoot(defaults->stringValue(pathKey), false, false);
    }
}

QWebEnginePage* NoteHost::page() const {
    return view_ ? view_->page() : nullptr;
}

// Runs once; further calls return at the start. After it, commands still under way answer signin,
// since both leases have ended, and finished() is emitted when the page has been blanked, at once
// or after the draft capture.
void NoteHost::close() {
    if (closed_) {
        return;
    }
    closed_ = true;
    // Must be worked out before ready_ is cleared below: a draft can be read only from a loaded
    // page, and is not wanted when the edits are being discarded.
    const bool capture = ready_ && !discarding_;
    runner_.close();
    lease_->end();
    watch_.reset();
    ready_ = false;
    idleDraft_->stop();
    if (pickerOpen_ && dependencies_.picker) {
        dependencies_.picker->cancel();
    }
    if (view_) {
        view_->hide();
    }
    if (bridge_) {
        // The page stays alive while its draft is read, so any command it still sends needs an
        // answer; from here on that is a refusal.
        bridge_->setHandler([](const QString&, const QString&, WebMessageBridge::Reply reply) {
            reply(false, QString::fromLatin1(NoteDiskError::kSignIn));
        });
    }
    root_.reset();
    savedRoot_.reset();
    selectedIdentity_.reset();
    temporaryRoot_ = false;
    if (!capture) {
        idleDraft_->drop();
        blankPage();
        return;
    }
    const QPointer<NoteHost> self(this);
    const QPointer<WebMessageBridge> bridge(bridge_);
    // The capture can outlast the host, so its callbacks hold a weak pointer. A draft written here
    // replaces the one an abandoned quit may have left, and the last callback blanks the page in
    // success and failure alike.
    recovery().startCapture([bridge] { return readDraftOfPage(bridge); }, login_, restoredDraftId_, true,
                            [self](const QString&) {
                                if (self) {
                                    self->dropQuitDraft();
                                }
                            },
                            [self](bool ok) {
                                if (self) {
                                    // The close's draft holds the text now, or nothing was unsaved;
                                    // a draft only held in memory leaves the one on disk in place.
                                    if (ok) {
                                        self->idleDraft_->drop();
                                    }
                                    self->blankPage();
                                }
                            });
}

void NoteHost::blankPage() {
    // Set before the page is touched, or the navigation guard would refuse the empty document.
    blanking_ = true;
    if (view_) {
        view_->stop();
        view_->setHtml(QString());
    }
    if (closed_) {
        Q_EMIT finished();
    }
}

// Gives true when the page holds edits it could not save, and false when all is saved or there is
// no ready, authorized page to ask. A page error or the timeout is thrown. With freeze set the
// page stays inert afterwards, until resumeAfterCancel() or the close.
QCoro::Task<bool> NoteHost::flush(std::chrono::milliseconds timeout, bool freeze) {
    if (!ready_ || !isAuthorized()) {
        co_return false;
    }
    // The command behind an open panel would otherwise stay pending; cancelling makes the panel
    // answer none.
    if (pickerOpen_ && dependencies_.picker) {
        dependencies_.picker->cancel();
    }
    auto answer = std::make_shared<NotePageAnswer>();
    // The timer and the page report through the same answer, so a page that never replies cannot
    // hold up the caller. The lambda shares ownership, which keeps the answer alive until the
    // timer fires.
    QTimer::singleShot(timeout, answer.get(), [answer] {
        answer->fail(std::make_exception_ptr(WebScriptError(QStringLiteral("The request timed out."))));
    });
    launch(answerFlush(QPointer<WebMessageBridge>(bridge_), freeze, answer), [](std::exception_ptr) {});
    // The launched task may settle before it returns, for instance when the bridge is gone. The
    // signal has then already been sent, and waiting for it would never end.
    if (!answer->isSettled()) {
        co_await qCoro(answer.get(), &NotePageAnswer::settledNow);
    }
    if (answer->failure()) {
        std::rethrow_exception(answer->failure());
    }
    co_return answer->value();
}

// Writes what the page holds as the draft for this quit and tells whether that worked; a page that
// is not ready has nothing to write and counts as success. The capture is shared code with
// close(), but here the host stays open.
QCoro::Task<bool> NoteHost::captureQuitDraft() {
    if (!ready_) {
        co_return true;
    }
    auto answer = std::make_shared<NotePageAnswer>();
    const QPointer<NoteHost> self(this);
    const QPointer<WebMessageBridge> bridge(bridge_);
    // The typing draft's timer is stopped first, so it does not write alongside the quit's
    // capture.
    idleDraft_->stop();
    recovery().startCapture([bridge] { return readDraftOfPage(bridge); }, login_, std::nullopt, false,
                            [self](const QString& id) {
                                if (self) {
                                    self->recordQuitDraft(id);
                                    // Dropped only once the quit draft has an id, so the text is
                                    // never without a draft in between.
                                    self->idleDraft_->drop();
                                }
                            },
                            [answer](bool written) { answer->settle(written); });
    if (!answer->isSettled()) {
        co_await qCoro(answer.get(), &NotePageAnswer::settledNow);
    }
    co_return answer->value();
}

// A failed deletion is ignored and the id forgotten all the same, so the call never throws an
// Error at the close or at a cancelled quit.
void NoteHost::dropQuitDraft() {
    if (quitDraftId_) {
        try {
            recovery().deleteDraft(*quitDraftId_, login_);
        } catch (const Error&) {
        }
    }
    quitDraftId_.reset();
}

void NoteHost::resumeAfterCancel() {
    // A quit may already have marked the edits for discarding; unless this is undone, a later
    // close would drop them without a draft.
    discarding_ = false;
    if (!closed_) {
        dropQuitDraft();
        // The quit's draft is gone with the quit: the page's edits are kept again after a pause.
        idleDraft_->edited();
    }
    if (ready_) {
        // The keyboard the question gave back while the page took none goes into the text now.
        bridge_->run(QStringLiteral("document.documentElement.inert = false; "
                                    "if (document.hasFocus()) { window.enterDocument?.(); }"));
    }
}

// Switches the host to another folder. A temporary root leaves savedRoot_ alone, so the user's own
// folder can be found again, and persist decides whether the next start sees the change.
void NoteHost::activateRoot(const QString& folder, bool temporary, bool persist) {
    // Done first, so that changes queued for the old folder fail at their lease check instead of
    // running after the switch.
    runner_.renewLease();
    root_ = resolvedFolder(folder);
    temporaryRoot_ = temporary;
    if (!temporary) {
        savedRoot_ = root_;
    }
    // Cleared before the lookup, so a folder that cannot be reached is left without an identity
    // rather than with the old folder's. A later successful listing fills it in.
    selectedIdentity_.reset();
    try {
        if (const std::optional<FileStatus> status = statusIfPresent(*root_)) {
            selectedIdentity_ = status->identity();
        }
    } catch (const Error&) {
    }
    if (persist && dependencies_.defaults != nullptr) {
        UserDefaults& defaults = *dependencies_.defaults;
        // The old bookmark is removed before the new path is written, because restoring prefers
        // the bookmark: stopping halfway must not leave the old one to win over the new path.
        defaults.remove(QString::fromLatin1(kBookmarkKey));
        defaults.setString(QString::fromLatin1(kPathKey), *root_);
        const QByteArray bookmark = folderBookmark(*root_);
        if (!bookmark.isEmpty()) {
            defaults.setData(QString::fromLatin1(kBookmarkKey), bookmark);
        }
    }
    QPointer<NoteHost> self(this);
    // Replacing the watch ends the one on the old folder. A report without paths becomes an empty
    // list, which refresh() takes as a change to everything.
    watch_ = std::make_unique<NoteFolderWatch>(*root_, [self](const std::optional<QStringList>& paths) {
        if (self && self->lease_->isActive()) {
            self->refresh(paths.value_or(QStringList()));
        }
    });
}

// Only queues the path; the page is told to come for it, now or when it has loaded, and fetches it
// with a consumeExternal command.
void NoteHost::openExternalFile(const QString& path) {
    pendingExternalFiles_.append(QDir::cleanPath(path));
    if (ready_ && isAuthorized()) {
        takeExternalFiles();
    }
}

void NoteHost::takeExternalFiles() {
    // Keys typed from the hand-over on wait for the note it shows, none into the note left: the
    // view holds them until the page holds them itself.
    const QString script = QStringLiteral("window.Note?.openExternal?.(), true");
    if (auto* web = qobject_cast<WebView*>(view_.data())) {
        web->runHoldingKeys(script);
    } else {
        bridge_->run(script);
    }
}

void NoteHost::refresh(const QStringList& paths) {
    // A change seen while the page cannot take it is dropped: the page lists afresh when it loads.
    if (!ready_ || !isAuthorized()) {
        return;
    }
    if (paths.isEmpty()) {
        bridge_->run(QStringLiteral("window.Note?.refresh()"));
        return;
    }
    // A JSON array is also a valid script argument, so quotes and backslashes in file names arrive
    // escaped.
    json list = json::array();
    for (const QString& path : paths) {
        list.push_back(path.toStdString());
    }
    bridge_->run(QStringLiteral("window.Note?.refresh(%1)").arg(QString::fromStdString(list.dump())));
}

// Every message gets one reply: the command's JSON, or an error text. A wrong page, an ended
// session and a malformed body are all refused with the same code.
void NoteHost::receive(const QString& body, std::function<void(bool, const QString&)> reply) {
    // Only our own page, in the main frame, while the session allows it, may ask anything.
    const bool fromOurPage = page() && page()->url() == pageUrl_;
    const bool allowed = !dependencies_.authorized || dependencies_.authorized();
    const json parsed = json::parse(body.toStdString(), nullptr, false);
    if (!fromOurPage || !allowed || !parsed.is_object() || !parsed.contains("op") ||
        !parsed["op"].is_string()) {
        reply(false, QStringLiteral("signin"));
        return;
    }
    QPointer<NoteHost> self(this);
    ++commandsInFlight_;
    // Counts the command down whether it succeeds or throws, and does nothing when the host has
    // gone meanwhile.
    const auto finished = [self] {
        if (self) {
            --self->commandsInFlight_;
        }
    };
    launch(
        [](NoteHost* host, QPointer<NoteHost> guard, json message,
           std::function<void(bool, const QString&)> answer, std::function<void()> done) -> QCoro::Task<> {
            QCoro::Task<json> task = host->dispatch(std::move(message));
            const json value = co_await std::move(task);
            done();
            // A command that finishes after the close must not deliver its result, so the lease is
            // looked at again here.
            if (!guard || !guard->lease_->isActive()) {
                answer(false, QStringLiteral("signin"));
                co_return;
            }
            // File names and notes may hold bytes that are not valid UTF-8. With this handler they
            // are replaced; the default one would throw and lose the answer.
            answer(true, QString::fromStdString(value.dump(-1, ' ', false, json::error_handler_t::replace)));
        }(this, self, parsed, reply, finished),
        [reply, finished](std::exception_ptr failure) {
            finished();
            reply(false, errorText(failure));
        });
}

QCoro::Task<json> NoteHost::dispatch(json body) {
    lease_->check();
    const QString op = QString::fromStdString(body.value("op", std::string()));
    // command() takes both arguments by reference, so they must stay in this frame until the
    // awaited task is done.
    QCoro::Task<json> task = command(op, body);
    co_return co_await std::move(task);
}

template <typename Operation>
QCoro::Task<json> NoteHost::onVault(const json& body, bool readOnly, Operation operation) {
    if (!root_) {
        failWith("unavailable");
    }
    // GCC 12 mishandles temporaries inside a co_await expression: every argument is named first.
    const std::optional<QString> given = optionalString(body, "expectedRootIdentity");
    const std::optional<QString> identity = given ? given : selectedIdentity_;
    std::function<json(const LocalNoteVault&)> work(std::move(operation));
    QCoro::Task<json> task = runner_.work<json>(*root_, identity, readOnly, std::move(work));
    co_return co_await std::move(task);
}

// The order of the branches is part of the rules. Draft and hand-over commands need no folder, the
// next ones are first held against expectedRoot, those after them need a root, and the last group
// needs a path as well. An unknown command ends as invalid.
QCoro::Task<json> NoteHost::command(const QString& op, const json& body) {
    const QPointer<NoteHost> self(this);
    if (op == QLatin1String("restoreDraft")) {
        NoteDraftRecovery& drafts =
            dependencies_.drafts ? *dependencies_.drafts : NoteDraftRecovery::shared();
        QCoro::Task<std::optional<NoteDraftRecovery::Draft>> latest = drafts.latestDraft(login_);
        const std::optional<NoteDraftRecovery::Draft> draft = co_await std::move(latest);
        requireHost(self);
        lease_->check();
        if (!draft) {
            restoredDraftId_.reset();
            co_return json();
        }
        const auto id = draft->find(QStringLiteral("id"));
        // Remembered because clearDraft accepts only the draft that was last handed to the page,
        // and close() passes the id on to its capture.
        restoredDraftId_ = id == draft->end() ? std::nullopt : std::optional<QString>(id->second);
        co_return stringMap(*draft);
    }
    if (op == QLatin1String("clearDraft")) {
        const QString id = requiredString(body, "draftId");
        if (!restoredDraftId_ || *restoredDraftId_ != id) {
            failWith(NoteDiskError::kInvalid);
        }
        NoteDraftRecovery& drafts =
            dependencies_.drafts ? *dependencies_.drafts : NoteDraftRecovery::shared();
        drafts.deleteDraft(id, login_);
        restoredDraftId_.reset();
        co_return true;
    }
    if (op == QLatin1String("edited")) {
        idleDraft_->edited();
        co_return true;
    }
    if (op == QLatin1String("consumeExternal")) {
        // Null tells the page that the queue is empty. Otherwise one file is taken per call, and
        // it leaves the queue before it is examined, so a refused file is not met again.
        if (pendingExternalFiles_.isEmpty()) {
            co_return json();
        }
        co_return consumeExternal(pendingExternalFiles_.takeFirst());
    }
    // The page names the folder it believes it is showing; a command sent just before a switch is
    // turned away here instead of acting on the new folder.
    if (const std::optional<QString> expectedRoot = optionalString(body, "expectedRoot")) {
        if (!root_ || *root_ != *expectedRoot) {
            failWith(NoteDiskError::kChangedRoot);
        }
    }
    if (op == QLatin1String("choose")) {
        co_return co_await choose();
    }
    if (op == QLatin1String("migrate")) {
        if (temporaryRoot_) {
            failWith("temporaryRoot");
        }
        co_return co_await migrate(body);
    }
    if (op == QLatin1String("list")) {
        co_return co_await list();
    }
    if (op == QLatin1String("render")) {
        const QString markdown = requiredString(body, "text");
        const QString path = optionalString(body, "path").value_or(QString());
        // Without a folder there is nothing to read images from, so the text is rendered alone.
        if (!root_) {
            co_return text(NoteMarkdown::toHtml(markdown));
        }
        QCoro::Task<json> task = onVault(body, true, [markdown, path](const LocalNoteVault& vault) {
            return text(NoteMarkdown::toHtml(
                markdown, [&](const QString& url) { return vaultImage(vault, path, url); }));
        });
        co_return co_await std::move(task);
    }
    if (!root_) {
        failWith("unavailable");
    }
    const std::optional<QString> fileIdentity = optionalString(body, "expectedFileIdentity");
    if (op == QLatin1String("search")) {
        const QString query = requiredString(body, "query");
        QCoro::Task<json> task = onVault(body, true, [query](const LocalNoteVault& vault) {
            const NoteSearch::Result result = NoteSearch::search(vault, query);
            json hits = json::array();
            for (const auto& hit : result.hits) {
                hits.push_back(
                    {{"path", text(hit.path)}, {"line", hit.line}, {"snippet", text(hit.snippet)}});
            }
            return json{{"hits", hits}, {"truncated", result.truncated}};
        });
        co_return co_await std::move(task);
    }
    if (op == QLatin1String("attach")) {
        const QString folder = requiredString(body, "folder");
        if (pickerOpen_) {
            failWith(NoteDiskError::kBusy);
        }
        // Set before the wait, because other commands run while the panel is open and must be told
        // that it is busy. Each way out clears it again, provided that the host still exists.
        pickerOpen_ = true;
        std::optional<QString> chosen;
        try {
            QCoro::Task<std::optional<QString>> panel = dependencies_.picker->choose(NotePanel::image);
            chosen = co_await std::move(panel);
        } catch (...) {
            if (self) {
                pickerOpen_ = false;
            }
            throw;
        }
        requireHost(self);
        pickerOpen_ = false;
        // The session may have ended while the panel was open, in which case the chosen file must
        // not be copied in.
        lease_->check();
        if (!chosen) {
            co_return json();
        }
        const QString source = *chosen;
        QCoro::Task<json> task = onVault(body, false, [source, folder](const LocalNoteVault& vault) {
            return text(vault.attachFile(source, folder));
        });
        co_return co_await std::move(task);
    }
    const QString path = requiredString(body, "path");
    if (op == QLatin1String("read")) {
        QCoro::Task<json> task = onVault(body, true, [path, fileIdentity](const LocalNoteVault& vault) {
            const LocalNoteVault::ReadReply reply = vault.readNote(path, fileIdentity);
            return json{{"text", text(reply.text)},
                        {"version", text(reply.version)},
                        {"fileIdentity", text(reply.fileIdentity)},
                        {"rootIdentity", text(reply.rootIdentity)}};
        });
        co_return co_await std::move(task);
    }
    // Runs with the reads, so a slow hydrate does not hold up the saves waiting on the serial
    // queue.
    if (op == QLatin1String("hydrate")) {
        QCoro::Task<json> task = onVault(body, true, [path](const LocalNoteVault& vault) {
            vault.hydrate(path);
            return json(true);
        });
        co_return co_await std::move(task);
    }
    if (op == QLatin1String("save")) {
        const QString version = requiredString(body, "version");
        const QString note = requiredString(body, "text");
        const bool requireUnchanged = optionalBool(body, "requireUnchanged");
        // The operation runs on another thread, so it works on copies of the locals and must not
        // use any member of the host.
        QCoro::Task<json> task = onVault(body, false, [=](const LocalNoteVault& vault) {
            return stringMap(vault.saveNote(path, version, note, fileIdentity, requireUnchanged));
        });
        json saved = co_await std::move(task);
        requireHost(self);
        // A look after the pause finds the page saved and drops the typing draft (or keeps what
        // was typed since).
        idleDraft_->edited();
        co_return saved;
    }
    if (op == QLatin1String("saveCopy")) {
        const QString note = requiredString(body, "text");
        QCoro::Task<json> task = onVault(
            body, false, [=](const LocalNoteVault& vault) { return stringMap(vault.saveCopy(path, note)); });
        co_return co_await std::move(task);
    }
    if (op == QLatin1String("create")) {
        const QString kind = requiredString(body, "kind");
        QCoro::Task<json> task = onVault(body, false, [=](const LocalNoteVault& vault) {
            vault.createItem(path, kind);
            return json(true);
        });
        co_return co_await std::move(task);
    }
    if (op == QLatin1String("rename")) {
        const QString to = requiredString(body, "to");
        QCoro::Task<json> task = onVault(body, false, [=](const LocalNoteVault& vault) {
            vault.renameItem(path, to, fileIdentity);
            return json(true);
        });
        co_return co_await std::move(task);
    }
    if (op == QLatin1String("trash")) {
        QCoro::Task<json> task = onVault(body, false, [=](const LocalNoteVault& vault) {
            vault.trashItem(path, fileIdentity);
            return json(true);
        });
        co_return co_await std::move(task);
    }
    if (op == QLatin1String("reveal")) {
        QCoro::Task<json> task = onVault(
            body, true, [path](const LocalNoteVault& vault) { return text(vault.resolveForReveal(path)); });
        // The path is resolved off the main thread, and the host and session are checked again
        // before anything is shown to the user.
        const json found = co_await std::move(task);
        requireHost(self);
        lease_->check();
        if (dependencies_.revealer) {
            dependencies_.revealer->reveal(QString::fromStdString(found.get<std::string>()), [](bool) {});
        }
        co_return true;
    }
    failWith(NoteDiskError::kInvalid);
}

// Answers with a listing even when there is none: no folder gives empty strings, and a folder that
// cannot be read gives an empty list marked unavailable. Only a closed host or a switched folder
// makes it fail.
QCoro::Task<json> NoteHost::list() {
    const QPointer<NoteHost> self(this);
    if (!root_) {
        co_return json{{"root", ""},
                       {"rootIdentity", ""},
                       {"entries", json::array()},
                       {"temporaryRoot", temporaryRoot_}};
    }
    const QString captured = *root_;
    std::optional<json> listed;
    try {
        std::function<json(const LocalNoteVault&)> work = [](const LocalNoteVault& vault) {
            std::vector<LocalNoteVault::ListEntry> entries;
            vault.collectEntries(vault.root, QString(), NoteFileIO::volumeSupportsSafeReplace(vault.root),
                                 entries);
            json array = json::array();
            for (const auto& entry : entries) {
                array.push_back(entryJson(entry));
            }
            return json{{"rootIdentity", text(vault.rootIdentity)}, {"entries", array}};
        };
        // No identity is passed, so the listing accepts whatever folder stands at the path now.
        // Its identity is then adopted below, and later commands are held to it.
        QCoro::Task<json> task = runner_.work<json>(captured, std::nullopt, true, std::move(work));
        listed = co_await std::move(task);
    } catch (const Error&) {
    }
    requireHost(self);
    // The folder was switched meanwhile (a move, a choice): the old folder's listing, or its
    // failure, is no answer about the folder the page is to show now.
    if (root_ != captured) {
        failWith(NoteDiskError::kChangedRoot);
    }
    if (listed) {
        selectedIdentity_ = QString::fromStdString((*listed)["rootIdentity"].get<std::string>());
        (*listed)["root"] = text(captured);
        (*listed)["temporaryRoot"] = temporaryRoot_;
        co_return *listed;
    }
    // Tells a closed host apart from an unreachable folder: the first must fail, and only the
    // second is reported as unavailable.
    lease_->check();
    co_return json{{"root", text(captured)},
                   {"rootIdentity", text(selectedIdentity_.value_or(QString()))},
                   {"entries", json::array()},
                   {"unavailable", true},
                   {"temporaryRoot", temporaryRoot_}};
}

// Shared by choosing and moving. Only one panel may be open, and after the wait both the host and
// its lease are checked, so a caller gets a choice or none only for a live session.
QCoro::Task<std::optional<QString>> NoteHost::pickFolder(NotePanel panel) {
    const QPointer<NoteHost> self(this);
    if (pickerOpen_ || !dependencies_.picker) {
        failWith(NoteDiskError::kBusy);
    }
    pickerOpen_ = true;
    std::optional<QString> chosen;
    try {
        QCoro::Task<std::optional<QString>> answering = dependencies_.picker->choose(panel);
        chosen = co_await std::move(answering);
    } catch (...) {
        if (self) {
            pickerOpen_ = false;
        }
        throw;
    }
    requireHost(self);
    pickerOpen_ = false;
    lease_->check();
    co_return chosen;
}

QCoro::Task<json> NoteHost::choose() {
    const QPointer<NoteHost> self(this);
    QCoro::Task<std::optional<QString>> picking = pickFolder(NotePanel::notesFolder);
    const std::optional<QString> chosen = co_await std::move(picking);
    requireHost(self);
    if (!chosen) {
        co_return false;
    }
    const QString folder = *chosen;
    if (isInOwnDataFolder(folder)) {
        failWith(NoteDiskError::kOwnData);
    }
    // The folder is tried out in full before it replaces the current one: safe replacement on its
    // volume, its contents present and listable. Any failure is thrown, and the old root stays in
    // use.
    std::function<bool(const LocalNoteVault&)> validate = [](const LocalNoteVault& vault) {
        if (!NoteFileIO::volumeSupportsSafeReplace(vault.root)) {
            failWith(NoteDiskError::kVolume);
        }
        vault.hydrate(QString());
        vault.verifyAccess();
        std::vector<LocalNoteVault::ListEntry> entries;
        vault.collectEntries(vault.root, QString(), true, entries);
        vault.verifyAccess();
        return true;
    };
    QCoro::Task<bool> validation = runner_.work<bool>(folder, std::nullopt, true, std::move(validate));
    co_await std::move(validation);
    requireHost(self);
    lease_->check();
    // Authorization may have been lost during the panel or the validation, so it is asked for
    // again right before the switch.
    if (dependencies_.authorized && !dependencies_.authorized()) {
        failWith(NoteDiskError::kSignIn);
    }
    activateRoot(folder, false, true);
    co_return true;
}

QCoro::Task<json> NoteHost::migrate(const json& body) {
    const QPointer<NoteHost> self(this);
    QCoro::Task<std::optional<QString>> picking = pickFolder(NotePanel::moveTarget);
    const std::optional<QString> chosen = co_await std::move(picking);
    requireHost(self);
    if (!chosen) {
        co_return false;
    }
    // Checked again although command() did so already, because a file from outside may have
    // switched the root while the panel was open.
    if (temporaryRoot_) {
        failWith("temporaryRoot");
    }
    if (!root_) {
        failWith("unavailable");
    }
    const QString target = resolvedFolder(*chosen);
    if (isInOwnDataFolder(target)) {
        failWith(NoteDiskError::kOwnData);
    }
    const std::optional<QString> given = optionalString(body, "expectedRootIdentity");
    const std::optional<QString> identity = given ? given : selectedIdentity_;
    auto task = std::make_shared<NoteRelocationTask>();
    migration_ = task;
    // The task ends however this coroutine ends, the host gone or not.
    const std::unique_ptr<NoteRelocationTask, void (*)(NoteRelocationTask*)> ending(
        task.get(), [](NoteRelocationTask* t) { t->finish(); });
    // Clears the member only if it still names this task, so a move started later is not forgotten
    // by an earlier one.
    const auto clear = [self, task] {
        if (self && self->migration_ == task) {
            self->migration_.reset();
        }
    };
    // The pointer and the target are copied out because the move runs on the disk queue and may go
    // on after the host is destroyed.
    UserDefaults* const defaults = dependencies_.defaults;
    std::function<bool(const LocalNoteVault&)> relocate = [defaults, target](const LocalNoteVault& vault) {
        // Only the defaults are touched from the disk queue, and they guard themselves.
        NoteRelocation::migrate(vault, target, [defaults, target] { rememberRoot(defaults, target); });
        return true;
    };
    try {
        QCoro::Task<bool> work = runner_.work<bool>(*root_, identity, false, std::move(relocate));
        co_await std::move(work);
    } catch (...) {
        clear();
        throw;
    }
    clear();
    requireHost(self);
    lease_->check();
    if (dependencies_.authorized && !dependencies_.authorized()) {
        failWith(NoteDiskError::kSignIn);
    }
    // Not persisted again, since rememberRoot() is what stores the target.
    activateRoot(target, false, false);
    co_return true;
}

// Takes the defaults as an argument rather than from a host, so it can run without one. It keeps
// the same order as activateRoot(): old bookmark away, path in, new bookmark last.
void NoteHost::rememberRoot(UserDefaults* defaults, const QString& target) {
    if (defaults == nullptr) {
        return;
    }
    defaults->remove(QString::fromLatin1(kBookmarkKey));
    defaults->setString(QString::fromLatin1(kPathKey), target);
    const QByteArray bookmark = folderBookmark(target);
    if (!bookmark.isEmpty()) {
        defaults->setData(QString::fromLatin1(kBookmarkKey), bookmark);
    }
}

// Turns a file from outside into a path relative to some root and reports whether the root
// changed. The extension is compared in lower case, so PLAN.MD is accepted, and links are resolved
// first, so it is the target's name and type that count.
json NoteHost::consumeExternal(const QString& path) {
    const QString file = resolvedFolder(path);
    const QString name = file.section(QLatin1Char('/'), -1);
    const QString lower = name.toLower();
    if (name.startsWith(QLatin1Char('.')) ||
        !(lower.endsWith(QLatin1String(".md")) || lower.endsWith(QLatin1String(".markdown")))) {
        failWith(NoteDiskError::kInvalid);
    }
    if (!statusOfPath(file).isRegular()) {
        failWith(NoteDiskError::kUnsupported);
    }
    // While a temporary root is active the user's own folder is tried first, so a file inside it
    // always leads back there.
    if (temporaryRoot_ && savedRoot_) {
        if (const std::optional<QString> relative = relativePathInside(file, *savedRoot_)) {
            activateRoot(*savedRoot_, false, false);
            return json{{"path", text(*relative)}, {"switched", true}};
        }
    }
    if (root_) {
        if (const std::optional<QString> relative = relativePathInside(file, *root_)) {
            return json{{"path", text(*relative)}, {"switched", false}};
        }
    }
    // No known folder holds the file, so its parent becomes a temporary root: /x/outside.md gives
    // root /x and path outside.md. The saved folder and the defaults stay as they were.
    activateRoot(file.section(QLatin1Char('/'), 0, -2), true);
    return json{{"path", text(name)}, {"switched", true}};
}

}  // namespace brimvale
