#include "canvas/canvas_web_tool_host.h"

#include "canvas/office_file_drops.h"
#include "canvas/office_write_failure.h"
#include "canvas/spreadsheet_import.h"
#include "core/launch.h"
#include "foundation/keyboard/focus_hand_back.h"
#include "foundation/localization/app_language.h"
#include "foundation/localization/localized_string.h"
#include "foundation/localization/localizer.h"
#include "foundation/theme/tool_palette.h"
#include "notes/host/note_page_answer.h"
#include "platform/files/folder_watch.h"
#include "platform/web/canvas_scheme_handler.h"
#include "platform/web/page_text.h"
#include "platform/web/web_message_bridge.h"
#include "platform/web/web_profile.h"
#include "platform/web/web_view.h"

#include <QFileInfo>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QTimer>
#include <QUrlQuery>
#include <QUuid>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineSettings>
#include <QWebEngineView>

#include <qcoro/qcorosignal.h>

namespace brimvale {

namespace {

// Navigation, new windows and file inputs of a tool's page, decided by its host.
class CanvasToolPage : public QWebEnginePage {
public:
    CanvasToolPage(QWebEngineProfile* profile, QObject* parent, std::function<bool(const QUrl&, bool)> allow,
                   std::function<bool()> isCurrent)
        : QWebEnginePage(profile, parent), allow_(std::move(allow)), isCurrent_(std::move(isCurrent)) {}

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType, bool isMainFrame) override {
        return allow_(url, isMainFrame);
    }
    // Links meant for a new window go nowhere; "link.open" is the page's way out.
    QWebEnginePage* createWindow(WebWindowType) override { return nullptr; }
    QStringList chooseFiles(FileSelectionMode mode, const QStringList& oldFiles,
                            const QStringList& types) override {
        if (!isCurrent_()) {
            return {};
        }
        const QStringList chosen = QWebEnginePage::chooseFiles(mode, oldFiles, types);
        // A page that loaded again while the panel was open gets nothing.
        return isCurrent_() ? chosen : QStringList();
    }

private:
    std::function<bool(const QUrl&, bool)> allow_;
    std::function<bool()> isCurrent_;
};

const char* titleKey(CanvasToolKind kind) {
    switch (kind) {
        case CanvasToolKind::mindMap:
            return QT_TRANSLATE_NOOP("Localizable", "Mind Map");
        case CanvasToolKind::whiteboard:
            return QT_TRANSLATE_NOOP("Localizable", "Whiteboard");
        case CanvasToolKind::word:
            return QT_TRANSLATE_NOOP("Localizable", "Word");
        case CanvasToolKind::excel:
            return QT_TRANSLATE_NOOP("Localizable", "Excel");
        case CanvasToolKind::powerPoint:
            return QT_TRANSLATE_NOOP("Localizable", "PowerPoint");
    }
    return "";
}

QCoro::Task<> answerLeave(QPointer<WebMessageBridge> bridge, std::shared_ptr<NotePageAnswer> answer) {
    try {
        if (!bridge) {
            throw WebScriptError(QString::fromLatin1(CanvasWebToolHost::kClosed));
        }
        QCoro::Task<QString> leaving = bridge->evaluate(
            QStringLiteral("(async () => { await window.BV?.prepareToLeave?.(); return true; })()"));
        co_await leaving;
        answer->settle(true);
    } catch (...) {
        answer->fail(std::current_exception());
    }
}

}  // namespace

void CanvasWebToolHost::registerScheme() {
    // The pages only load their own files; no request of theirs needs cross-origin answers.
    CanvasSchemeHandler::registerScheme(kScheme, false);
}

QString CanvasWebToolHost::pageFile(CanvasToolKind kind) {
    switch (kind) {
        case CanvasToolKind::mindMap:
            return QStringLiteral("mindmap.html");
        case CanvasToolKind::whiteboard:
            return QStringLiteral("whiteboard.html");
        default:
            return QStringLiteral("office.html");
    }
}

std::optional<QString> CanvasWebToolHost::officeAppFolder(CanvasToolKind kind) {
    switch (kind) {
        case CanvasToolKind::word:
            return QStringLiteral("documents");
        case CanvasToolKind::excel:
            return QStringLiteral("spreadsheet");
        case CanvasToolKind::powerPoint:
            return QStringLiteral("presentation");
        default:
            return std::nullopt;
    }
}

CanvasWebToolHost::CanvasWebToolHost(CanvasToolKind kind, QString root, std::optional<QString> legacyRoot,
                                     std::optional<QString> resourceDirectory, CanvasServices services,
                                     QObject* parent)
    : CanvasToolHost(parent), dispatcher_(kind, std::move(root), std::move(legacyRoot), std::move(services)) {
    dispatcher_.onDocumentSetAside = [this](const CanvasDocumentStore::SetAside& setAside) {
        documentsSetAside_.push_back(setAside);
        Q_EMIT documentsSetAside();
    };
    registerScheme();
    profile_ = makeLocalPageProfile(kScheme, std::move(resourceDirectory), this,
                                    {QStringLiteral("data"), QStringLiteral("blob")});
    auto* web = new WebView;
    view_ = web;
    view_->setObjectName(canvasToolRawValue(kind) + QStringLiteral("WebView"));
    // Keys go into the document as the keyboard comes back to it, never to the toolbar.
    view_->setProperty(FocusHandBack::kShowsADocument, true);
    view_->setAccessibleName(Localizer::tr(titleKey(kind)));
    // A Word page's keys are journaled as the page is handed them, so a kill while the page is
    // still behind the keyboard loses none that its last draft did not hold.
    if (kind == CanvasToolKind::word) {
        web->watchInput([this](const QEvent& event) {
            if (event.type() == QEvent::KeyPress) {
                const auto& key = static_cast<const QKeyEvent&>(event);
                dispatcher_.keyJournal().key(OfficeKeyJournal::fromKeyPress(key.key(), key.modifiers(), key.text()));
            } else if (event.type() != QEvent::InputMethod ||
                       !static_cast<const QInputMethodEvent&>(event).commitString().isEmpty()) {
                dispatcher_.keyJournal().stop();
            }
        });
    }
    // A file the tool opens, dropped on its page, opens as one the window hands over.
    if (const std::optional<QString> extension = canvasLibraryExtension(kind)) {
        QStringList opens{*extension};
        if (kind == CanvasToolKind::excel) {
            opens << SpreadsheetImport::extensions();
        }
        new OfficeFileDrops(
            view_, opens,
            [this](const QList<QUrl>& files) {
                for (const QUrl& file : files) {
                    addPendingExternalFile(file);
                }
                takePendingExternalFiles();
            },
            // The page says it in its own words, again after a change of language.
            [this](const QString& path, bool folder) {
                evaluateScript(QStringLiteral("window.BV?.refuseDrop?.(%1, %2)")
                                   .arg(jsonStringLiteral(QFileInfo(path).fileName()),
                                        folder ? QStringLiteral("true") : QStringLiteral("false")));
            });
    }
    makePage();
}

CanvasWebToolHost::~CanvasWebToolHost() {
    *alive_ = false;
    delete view_;
}

void CanvasWebToolHost::makePage() {
    auto* page = new CanvasToolPage(
        profile_, view_,
        [this](const QUrl& url, bool isMainFrame) { return allowsNavigation(url, isMainFrame); },
        [this] { return activePage_ && view_ && view_->page()->url() == *activePage_; });
    page->settings()->setAttribute(QWebEngineSettings::FullScreenSupportEnabled, true);
    // The tools' page colour until the page paints. A clear web view shows nothing at all on an X
    // server without a compositor, so the colour is painted by the view itself.
    page->setBackgroundColor(ToolPalette::pageBackground.resolved());
    view_->setPage(page);
    bridge_ = new WebMessageBridge(page, {QString::fromLatin1(kChannel)}, page);
    // Only the view's page of now is answered: one left for a fresh page says nothing more.
    bridge_->setHandler([this, page](const QString&, const QString& body, WebMessageBridge::Reply reply) {
        if (!view_ || view_->page() != page) {
            reply(false, QString::fromLatin1(kClosed));
            return;
        }
        receive(body, std::move(reply));
    });
    connect(page, &QWebEnginePage::loadFinished, this, [this, page](bool ok) {
        if (!ok || !activePage_ || !view_ || view_->page() != page || page->url() != *activePage_) {
            return;
        }
        ready_ = true;
        Q_EMIT readyChanged(true);
        if (!dispatcher_.pendingExternalFiles().empty()) {
            takePendingExternalFiles();
        }
    });
    // A crashed page starts over with a new token; replies owed to the old one are dropped.
    connect(page, &QWebEnginePage::renderProcessTerminated, this, [this, page] {
        if (view_ && view_->page() == page) {
            loadPage();
        }
    });
}

bool CanvasWebToolHost::changesLibraryList(const QStringList& paths, bool everything,
                                           const QStringList& extensions) {
    if (everything) {
        return true;
    }
    return std::any_of(paths.begin(), paths.end(), [&](const QString& path) {
        return !path.contains(QLatin1Char('/')) && !path.startsWith(QLatin1Char('.')) &&
               extensions.contains(QFileInfo(path).suffix().toLower());
    });
}

void CanvasWebToolHost::watchLibrary() {
    libraryWatch_.reset();
    const std::optional<QString> extension = canvasLibraryExtension(kind());
    if (!extension) {
        return;
    }
    QString folder;
    try {
        folder = dispatcher_.documentsFolder();
    } catch (const Error&) {
        // The page says why when it lists the library; there is nothing to follow.
        return;
    }
    // The spreadsheet lists the other spreadsheet files of its folder too.
    QStringList listed{*extension};
    if (kind() == CanvasToolKind::excel) {
        listed << SpreadsheetImport::extensions();
    }
    libraryWatch_ = std::make_unique<FolderWatch>(folder);
    connect(libraryWatch_.get(), &FolderWatch::changed, this,
            [this, listed](const QStringList& paths, bool everything) {
                if (ready_ && changesLibraryList(paths, everything, listed)) {
                    evaluateScript(QStringLiteral("window.BV?.libraryChanged?.()"));
                }
            });
}

void CanvasWebToolHost::releasePage() {
    // Replies still owed to the page are dropped, as for a page loaded again.
    *alive_ = false;
    ready_ = false;
    libraryWatch_.reset();
    delete view_;  // with the page and its bridge
    delete profile_;
    profile_ = nullptr;
}

bool CanvasWebToolHost::allowsNavigation(const QUrl& url, bool isMainFrame) const {
    if (!isMainFrame && isAllowedOfficeFrame(url)) {
        return true;
    }
    return isMainFrame && activePage_ && url == *activePage_;
}

bool CanvasWebToolHost::isAllowedOfficeFrame(const QUrl& url) const {
    const std::optional<QString> folder = officeAppFolder(kind());
    return folder && url.scheme() == QLatin1String(kScheme) && url.host() == QLatin1String("app") &&
           url.path() == QStringLiteral("/office-apps/%1/index.html").arg(*folder);
}

void CanvasWebToolHost::loadPage() {
    QUrl url;
    url.setScheme(QString::fromLatin1(kScheme));
    url.setHost(QStringLiteral("app"));
    url.setPath(QLatin1Char('/') + pageFile(kind()));
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("lang"), language_);
    query.addQueryItem(QStringLiteral("platform"), QStringLiteral("linux"));
    query.addQueryItem(QStringLiteral("kind"), canvasToolRawValue(kind()));
    query.addQueryItem(QStringLiteral("page"), QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper());
    // Made anew for the next document: it holds the keys from its start, as the page left did.
    if (carried_) {
        query.addQueryItem(QStringLiteral("fresh"), QStringLiteral("1"));
    }
    url.setQuery(query);
    if (!url.isValid()) {
        return;
    }
    activePage_ = url;
    dispatcher_.beginPage(url);
    loaded_ = true;
    // Made again with each load, so that it follows a storage folder that moved.
    watchLibrary();
    // Only loads of our own end readiness: a navigation the page asks for and is refused starts
    // and fails a load of its own, while the page stays.
    ready_ = false;
    Q_EMIT readyChanged(false);
    view_->load(url);
}

void CanvasWebToolHost::setLanguage(const QString& language) {
    // The view outlives the pages that borrow it: its name follows the app's language here.
    if (view_) {
        view_->setAccessibleName(Localizer::tr(titleKey(kind())));
    }
    if (language == language_ && loaded_) {
        return;
    }
    language_ = language;
    if (loaded_) {
        evaluateScript(QStringLiteral("window.BV && BV.setLanguage(%1)").arg(jsonStringLiteral(language)));
    } else {
        loadPage();
    }
}

void CanvasWebToolHost::addPendingExternalFile(const QUrl& file) {
    dispatcher_.pendingExternalFiles().push_back(file.toLocalFile());
}

void CanvasWebToolHost::takeKeyboard() {
    // Only a page on screen: one shown later gets the keyboard as any page does.
    if (view_ && view_->isVisible()) {
        view_->setFocus(Qt::OtherFocusReason);
    }
}

void CanvasWebToolHost::takePendingExternalFiles() {
    if (!loaded_) {
        return;
    }
    // Another document is about to be shown: keys after now go there.
    dispatcher_.keyJournal().stop();
    if (auto* web = qobject_cast<WebView*>(view_.data())) {
        web->runHoldingKeys(QStringLiteral("window.BV?.consumeExternalFiles?.(), true"));
    } else {
        evaluateScript(QStringLiteral("window.BV?.consumeExternalFiles?.()"));
    }
}

void CanvasWebToolHost::evaluateScript(const QString& script) {
    if (bridge_) {
        bridge_->run(script);
    }
}

void CanvasWebToolHost::relocate(const QString& root) {
    dispatcher_.relocate(root);
    if (loaded_) {
        loadPage();
    }
}

QCoro::Task<> CanvasWebToolHost::prepareToLeave(std::optional<std::chrono::milliseconds> timeout) {
    if (!loaded_) {
        co_return;
    }
    // A page hears of a change of language when it is shown; what it answers now (why it could not
    // save, for the quit question) is worded in the application's language of now, whole, beside
    // the application's own sentence within it.
    setLanguage(pageLanguage(AppLanguage::current().locale()));
    auto answer = std::make_shared<NotePageAnswer>();
    if (timeout) {
        QTimer::singleShot(*timeout, answer.get(), [answer] {
            answer->fail(std::make_exception_ptr(WebScriptError(QStringLiteral("The request timed out."))));
        });
    }
    launch(answerLeave(QPointer<WebMessageBridge>(bridge_), answer), [](std::exception_ptr) {});
    if (!answer->isSettled()) {
        co_await qCoro(answer.get(), &NotePageAnswer::settledNow);
    }
    if (answer->failure()) {
        std::rethrow_exception(answer->failure());
    }
}

void CanvasWebToolHost::receive(const QString& body, std::function<void(bool, const QString&)> reply) {
    const QString closed = QString::fromLatin1(kClosed);
    // The channel reaches only main frames; a page other than the one loaded last is turned away.
    if (!activePage_ || !view_ || view_->page()->url() != *activePage_) {
        reply(false, closed);
        return;
    }
    const QUrl page = *activePage_;
    nlohmann::json message = nlohmann::json::parse(body.toStdString(), nullptr, false);
    if (message.is_discarded()) {
        message = nullptr;
    }
    if (answerFreshPage(message, reply)) {
        return;
    }
    // A failure the page shows, said again after a change of language.
    if (message.is_object() && message.value("type", std::string()) == "failure.reword") {
        const auto sentence = message.find("sentence");
        const QString shown = sentence != message.end() && sentence->is_string()
                                  ? QString::fromStdString(sentence->get<std::string>())
                                  : QString();
        reply(true, QString::fromStdString(nlohmann::json(failureWords_.reworded(shown).toStdString()).dump()));
        return;
    }
    const std::weak_ptr<bool> alive = alive_;
    auto run = [](CanvasWebToolHost* host, std::weak_ptr<bool> living, QUrl sender, nlohmann::json request,
                  std::function<void(bool, const QString&)> answer) -> QCoro::Task<> {
        QString error;
        try {
            QCoro::Task<nlohmann::json> handling = host->dispatcher_.handle(std::move(request));
            const nlohmann::json value = co_await handling;
            // A page loaded meanwhile counts its messages afresh; an answer for the old one
            // could settle one of the new page's.
            if (living.expired() || host->activePage_ != sender) {
                co_return;
            }
            answer(true, QString::fromStdString(value.dump()));
            co_return;
        } catch (const OfficeWriteError& failure) {
            error = failure.message();
            if (!living.expired()) {
                host->failureWords_.keep(error, failure.said());
            }
        } catch (const Error& failure) {
            // The file errors' fixed sentences are said in the app's language, now and after a
            // change of it.
            error = localizedStringForAppLanguage(failure.message());
            if (!living.expired()) {
                host->failureWords_.keep(error, LocalizedText::lookedUp(failure.message()));
            }
        } catch (const std::exception& failure) {
            error = QString::fromUtf8(failure.what());
        }
        if (!living.expired() && host->activePage_ == sender) {
            answer(false, error);
        }
    };
    launch(run(this, alive, page, std::move(message), std::move(reply)), [](std::exception_ptr) {});
}

}  // namespace brimvale
