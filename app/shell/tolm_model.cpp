/*
 * Holds the state behind the main window's content: the selected section, which side, host or
 * client, the file and note pages show, and the models of the tools. appear() starts it once: it
 * builds the owned models, connects to the lifetime objects and then handles requests that were
 * already waiting. After that, navigation requests, external files, session changes and note
 * conflicts arrive as signals and end in a new selection or a change of side, each announced by a
 * signal. The lifetime objects are borrowed through services_, while the models are children of
 * this object.
 */
#include "app/shell/tolm_model.h"

#include "app/lifetime/host_controller.h"
#include "app/lifetime/shell_utilities.h"
#include "app/lifetime/remote_client_controller.h"
#include "app/lifetime/git_workspace_remote_link.h"
#include "app/lifetime/live_remote_client_controller.h"
#include "app/routing/external_file_router.h"
#include "app/shell/tolm_tools.h"
#include "apidebugger/engine/model/vault_secret_record.h"
#include "apidebugger/workspace/api_debugger_model.h"
#include "archives/archive_service.h"
#include "archives/archive_workspace_model.h"
#include "core/data_folder.h"
#include "core/user_defaults.h"
#include "diff/text_diff_model.h"
#include "translation/translation_model.h"
#include "foundation/secure_storage/credential_vault.h"
#include "foundation/localization/localized_string.h"
#include "git/service/git_repository_service.h"
#include "git/workspace/git_workspace_model.h"
#include "json/model/json_formatter_model.h"
#include "platform/http/http_transfer.h"

#include <QDir>
#include <QNetworkAccessManager>
#include <QProcessEnvironment>
#include <QSysInfo>
#include <QTimer>

#include <chrono>
#include <utility>

namespace brimvale {

namespace {

const QString kFiles = QStringLiteral("files");
const QString kSharedNote = QStringLiteral("sharedNote");
const QString kHost = QStringLiteral("host");
const QString kTasks = QStringLiteral("tasks");

constexpr auto kTextDiffTypingDelay = std::chrono::milliseconds(180);
constexpr auto kJSONFormatterDebounce = std::chrono::milliseconds(220);

bool inConflict(SharedNoteSession::State state) {
    return state == SharedNoteSession::State::conflict;
}

QString canvasSection(CanvasToolKind kind) {
    switch (kind) {
        case CanvasToolKind::mindMap:
            return QStringLiteral("utility.mindMap");
        case CanvasToolKind::whiteboard:
            return QStringLiteral("utility.whiteboard");
        case CanvasToolKind::word:
            return QStringLiteral("utility.word");
        case CanvasToolKind::excel:
            return QStringLiteral("utility.excel");
        case CanvasToolKind::powerPoint:
            return QStringLiteral("utility.powerPoint");
    }
    // Reached only by a value outside the enumerators. The switch has no default, so a compiler
    // can warn when a new kind lacks its case.
    return QStringLiteral("utility.whiteboard");
}

}  // namespace

TolmModel::TolmModel(TolmServices services, QObject* parent) : QObject(parent), services_(services) {
    // Qt calls slots in the order they were connected, and selectionDidChange is connected later,
    // in followLifetimeObjects(). Listeners of this forwarded signal can therefore see the new
    // selection before the note's side is settled; sidesChanged tells them of that.
    connect(&selection_, &TolmSelection::selectionChanged, this, &TolmModel::selectionChanged);
}

TolmModel::~TolmModel() = default;

bool TolmModel::hostSessionActive() const {
    return services_.host.isHosting();
}

bool TolmModel::clientConnected() const {
    return services_.client.connected();
}

SharedNoteSession::State TolmModel::hostNoteState() const {
    return services_.host.sharedNote().state();
}

SharedNoteSession::State TolmModel::clientNoteState() const {
    return services_.client.sharedNote().state();
}

QSet<QString> TolmModel::attentionIDs() const {
    // One identifier stands for both sides, so two conflicts at once still mark a single entry.
    if (inConflict(hostNoteState()) || inConflict(clientNoteState())) {
        return {kSharedNote};
    }
    return {};
}

SharedNoteSession& TolmModel::shownNoteSession() const {
    return showingHostNote_ ? services_.host.sharedNote() : services_.client.sharedNote();
}

bool TolmModel::apiDebuggerShowsSidebar() {
    return UserDefaults::standard().boolValue(QStringLiteral("apiDebugger.showsSidebar"), true);
}

bool TolmModel::apiDebuggerSideBySide() {
    return UserDefaults::standard().boolValue(QStringLiteral("apiDebugger.sideBySide"), false);
}

bool TolmModel::gitFilesOpenInWindow() {
    return UserDefaults::standard().boolValue(QStringLiteral("gitFilesOpenInWindow"), false);
}

void TolmModel::makeOwnedModels() {
    // appear() and handleExternalFiles() both call this; the guard keeps the second call from
    // replacing models that are in use.
    if (hasOwnedModels()) {
        return;
    }
    archive_ = new ArchiveWorkspaceModel(ArchiveService(ArchiveLimits::standard()), this);
    textDiff_ = new TextDiffModel(kTextDiffTypingDelay, this);
    // Its own network manager: nothing of the translation session is cached or kept.
    auto* translationNetwork = new QNetworkAccessManager(this);
    translationNetwork->setCookieJar(nullptr);
    translationNetwork->setCache(nullptr);
    // The session needs the manager when it is made, so the manager starts out as a child of this
    // object and is handed to the model below. A QObject deletes its children after the derived
    // destructor has run, which gives the order wanted there.
    translation_ = new TranslationModel(VavarEvuzavuraroDidudi(TranslationSession::standard(translationNetwork)),
                                        &detectTranslationLanguage, this);
    // The model ends its translations before its network manager goes.
    translationNetwork->setParent(translation_);
    jsonFormatter_ = new JSONFormatterModel(kJSONFormatterDebounce, this);
}

GitWorkspaceModel& TolmModel::gitWorkspace() {
    // Built on first use and then kept, so every caller shares one workspace and its state.
    if (gitWorkspace_ == nullptr) {
        // The remote scope needs the real client's Git channel; a stand-in controller has none.
        GitWorkspaceRemoteLink* link = nullptr;
        if (auto* live = qobject_cast<LiveRemoteClientController*>(&services_.client)) {
            // The client is fetched through a function and not captured as a value, so the link
            // can ask again after the connection has changed.
            link = new GitWorkspaceRemoteLink([live] { return live->client(); }, live->git(), this);
            connect(live, &RemoteClientController::sessionDetailsChanged, link, &GitWorkspaceRemoteLink::update);
            connect(live, &RemoteClientController::connectedChanged, link, &GitWorkspaceRemoteLink::update);
        }
        gitWorkspace_ = new GitWorkspaceModel(link, GitRepositoryService::shared(), false,
                                              QSysInfo::machineHostName(), this);
    }
    return *gitWorkspace_;
}

ApiDebuggerModel& TolmModel::apiDebugger() {
    if (apiDebugger_ == nullptr) {
        ApiDebuggerModel::Options options;
        options.root = QDir(dataFolder()).filePath(QStringLiteral("Utilities"));
        options.configuration = ApiSessionConfiguration{makeHttpClient()};
        options.locator = ApiGrpcurlLocator::make(QProcessEnvironment::systemEnvironment(), QDir::homePath());
        // What the screens mask lives in the credential vault, one record per account.
        options.secrets = [](const QString& owner) -> std::shared_ptr<SecureDataStore> {
            return std::make_shared<VaultSecretRecord>(CredentialVault::shared(),
                                                       ApiDebuggerStore::secretRecordName(owner));
        };
        apiDebugger_ = new ApiDebuggerModel(&services_.utilities.account(), std::nullopt, std::move(options), this);
    }
    return *apiDebugger_;
}

void TolmModel::appear() {
    if (appeared_) {
        return;
    }
    // Set before the work below, so a second call returns at once. Otherwise the signals would be
    // connected twice and each event handled twice.
    appeared_ = true;
    makeOwnedModels();
    followLifetimeObjects();
    // Both handlers are run by hand because a request made before the connections existed has
    // already sent its signal. Files come last, so a file that names a page wins over a waiting
    // navigation request.
    handleNavigationRequest();
    handleExternalFiles();
}

void TolmModel::followLifetimeObjects() {
    // The baseline must be taken before connecting, so that the first signal is compared with the
    // state at the start.
    lastHostSessionActive_ = hostSessionActive();
    connect(&services_.utilities, &ShellUtilities::navigationRequestChanged, this,
            &TolmModel::handleNavigationRequest);
    connect(&services_.externalFiles, &ExternalFileRouter::pendingRevisionChanged, this,
            &TolmModel::handleExternalFiles);
    // The signal also comes when only the name changes, so the handler looks for a flip of
    // hostSessionActive(). From false to true it calls hostSessionChanged(true) once; a rename
    // while hosting compares true with true and goes no further.
    connect(&services_.host, &HostController::deviceNameChanged, this, [this] {
        const bool active = hostSessionActive();
        if (active != lastHostSessionActive_) {
            lastHostSessionActive_ = active;
            hostSessionChanged(active);
        }
    });
    connect(&services_.client, &RemoteClientController::connectedChanged, this,
            &TolmModel::clientConnectionChanged);
    connect(&selection_, &TolmSelection::selectionChanged, this, &TolmModel::selectionDidChange);
    // A session tells every change; only whether it is in conflict matters here.
    SharedNoteSession* hostNote = &services_.host.sharedNote();
    // The lambda keeps the previous state in its own copy, hence mutable. Synced to conflict
    // compares false with true and is passed on; another change during the conflict compares true
    // with true and is dropped.
    connect(hostNote, &SharedNoteSession::changed, this, [this, hostNote, last = hostNote->state()]() mutable {
        const SharedNoteSession::State now = hostNote->state();
        const bool wasInConflict = inConflict(std::exchange(last, now));
        if (inConflict(now) != wasInConflict) {
            hostNoteStateChanged(now);
        }
    });
    SharedNoteSession* clientNote = &services_.client.sharedNote();
    connect(clientNote, &SharedNoteSession::changed, this, [this, clientNote, last = clientNote->state()]() mutable {
        const SharedNoteSession::State now = clientNote->state();
        const bool wasInConflict = inConflict(std::exchange(last, now));
        if (inConflict(now) != wasInConflict) {
            clientNoteStateChanged(now);
        }
    });
}

void TolmModel::setShowingHostFiles(bool value) {
    // Silent when nothing changes, so the rules below can set the same side again without waking
    // the views.
    if (value != showingHostFiles_) {
        showingHostFiles_ = value;
        Q_EMIT sidesChanged();
    }
}

void TolmModel::setShowingHostNote(bool value) {
    if (value != showingHostNote_) {
        showingHostNote_ = value;
        Q_EMIT sidesChanged();
    }
}

void TolmModel::select(const QString& identifier) {
    selection_.setSelection(identifier);
}

void TolmModel::openFiles() {
    // The side is chosen only on arrival and before the selection moves; asking for files while
    // they are open keeps the side shown. With both sessions live, coming from "host" shows the
    // host's files and coming from "git" the client's. With no client connected, an active host is
    // shown from either.
    if (selection() != kFiles) {
        setShowingHostFiles(hostSessionActive() && (selection() == kHost || !clientConnected()));
    }
    select(kFiles);
}

void TolmModel::showRemoteDevices() {
    select(QStringLiteral("control"));
}

void TolmModel::selectTool(UtilityTool tool) {
    select(tool.selectionID());
}

void TolmModel::openInTerminal(const QString& repositoryPath) {
    // On false the user stays on the current page, since the terminal did not take the folder.
    if (services_.tools.openInTerminal(repositoryPath)) {
        select(QStringLiteral("terminal"));
    }
}

void TolmModel::requestDiskAccess() {
    services_.tools.requestDiskAccess();
}

void TolmModel::handleNavigationRequest() {
    const auto request = services_.utilities.navigationRequest();
    if (!request) {
        return;
    }
    select(request->selectionID());
    // Cleared once followed, so it is not followed twice. If clearing signals a change, this
    // handler runs again, finds no request and returns.
    services_.utilities.setNavigationRequest(std::nullopt);
}

void TolmModel::handleExternalFiles() {
    auto requests = services_.externalFiles.takePending();
    if (requests.empty()) {
        return;
    }
    QList<QUrl> pdfs;
    QList<QUrl> archives;
    // The last request that names a page decides. For a note, an archive and a PDF in that order,
    // the note is queued, the archive page is selected and the PDF opens apart.
    std::optional<QString> target;
    for (const auto& request : requests) {
        switch (request.target.kind) {
            case ExternalFileTarget::Kind::pdf:
                // Leaves target alone, so a batch of nothing but PDFs neither moves the selection
                // nor asks for the main window.
                pdfs.append(request.url);
                break;
            case ExternalFileTarget::Kind::note:
                services_.tools.queueNoteFile(request.url);
                target = QStringLiteral("localNote");
                break;
            case ExternalFileTarget::Kind::archive:
                archives.append(request.url);
                target = QStringLiteral("utility.archive");
                break;
            case ExternalFileTarget::Kind::canvas:
                // A canvas request without its kind names no page; the router never makes one.
                if (request.target.canvasKind) {
                    services_.tools.queueCanvasFile(*request.target.canvasKind, request.url);
                    target = canvasSection(*request.target.canvasKind);
                }
                break;
        }
    }
    if (!archives.isEmpty()) {
        makeOwnedModels();
        // A running archive task keeps its list: it is neither cleared nor added to, though the
        // archive page is still selected below.
        if (!archive_->isRunning()) {
            archive_->clear();
            archive_->add(archives);
        }
    }
    if (target) {
        select(*target);
        Q_EMIT windowRequested();
    }
    // The list is copied into the lambda because this function has returned by the time it runs.
    // With this object as the context, the call is dropped if the model is destroyed first.
    if (!pdfs.isEmpty()) {
        // After this handler, as the editor windows open on their own turn of the loop.
        QTimer::singleShot(0, this, [this, pdfs] { services_.tools.openPDFFiles(pdfs); });
    }
}

void TolmModel::selectionDidChange(const QString& from, const QString& to) {
    // A conflict on just one side brings that side up. With both or neither in conflict the rule
    // of openFiles() applies: the host needs an active session, and either the user came from its
    // page or no client is connected.
    if (to == kSharedNote) {
        const bool hostConflict = inConflict(hostNoteState());
        const bool clientConflict = inConflict(clientNoteState());
        if (hostConflict && !clientConflict) {
            setShowingHostNote(true);
        } else if (clientConflict && !hostConflict) {
            setShowingHostNote(false);
        } else {
            setShowingHostNote(hostSessionActive() && (from == kHost || !clientConnected()));
        }
    }
    // Called on every change of selection, so leaving the tasks page reports false, and so does a
    // move between two other pages.
    services_.tools.setTasksPageVisible(to == kTasks);
}

void TolmModel::hostSessionChanged(bool active) {
    if (selection() != kSharedNote) {
        return;
    }
    // Moves an open note page only when one side alone is live. A host that starts while a client
    // is connected changes nothing, nor does one that stops when no client is there.
    if (active && !clientConnected()) {
        setShowingHostNote(true);
    } else if (!active && clientConnected()) {
        setShowingHostNote(false);
    }
}

void TolmModel::clientConnectionChanged(bool connected) {
    if (selection() != kSharedNote) {
        return;
    }
    // The same rule seen from the client: a lost connection turns the page to an active host, and
    // a new one turns it to the client only when no host session is active.
    if (connected && !hostSessionActive()) {
        setShowingHostNote(false);
    } else if (!connected && hostSessionActive()) {
        setShowingHostNote(true);
    }
}

void TolmModel::hostNoteStateChanged(SharedNoteSession::State state) {
    // Announced before the check of the selection, because the mark has to follow the conflict
    // whichever page is open.
    Q_EMIT attentionChanged();
    if (selection() != kSharedNote) {
        return;
    }
    const bool clientConflict = inConflict(clientNoteState());
    // A second conflict does not pull the user away from the first. If the host's note conflicts
    // and then the client's, the page stays on the host; once the host's is resolved, it moves on
    // to the client's.
    if (inConflict(state) && !clientConflict) {
        setShowingHostNote(true);
    } else if (!inConflict(state) && showingHostNote_ && clientConflict) {
        setShowingHostNote(false);
    }
}

void TolmModel::clientNoteStateChanged(SharedNoteSession::State state) {
    Q_EMIT attentionChanged();
    if (selection() != kSharedNote) {
        return;
    }
    const bool hostConflict = inConflict(hostNoteState());
    if (inConflict(state) && !hostConflict) {
        // Mirrors hostNoteStateChanged(): the client is shown for its own conflict unless the host
        // already has one, and the page goes to the host when the client's conflict ends before
        // the host's.
        setShowingHostNote(false);
    } else if (!inConflict(state) && !showingHostNote_ && hostConflict) {
        setShowingHostNote(true);
    }
}

}  // namespace brimvale
