#pragma once

#include "canvas/canvas_message_dispatcher.h"
#include "canvas/page_failure_words.h"
#include "canvas/canvas_tool_host.h"
#include "platform/web/web_message_bridge.h"

#include <QPointer>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QWebEngineView>

#include <memory>
#include <optional>
#include <utility>

class QWebEngineProfile;

namespace brimvale {

class FolderWatch;

// One web tool's page in its own web view: an off-the-record profile that serves the tool's
// pages from the resource folder under "brimvale-canvas" and lets nothing else load, the channel
// "brimvale" through which the page's main frame asks for documents and files, and the calls the
// application makes on the page (language, files from outside, finishing work before leaving).
// Only the page it loaded last may navigate (and, for the office tools, the editor's inner
// frame), and only that page's messages are answered. Main thread; kept for the process.
class CanvasWebToolHost : public CanvasToolHost {
    Q_OBJECT

public:
    static constexpr const char* kScheme = "brimvale-canvas";
    static constexpr const char* kChannel = "brimvale";
    static constexpr const char* kClosed = "The editor is closed.";
    // An office page whose renderer holds this much more than it did at its start, its empty
    // document shown, is made anew, in a fresh renderer, for the next document the user opens: a
    // renderer gives back only part of what a large document cost it (docs/canvas.md, "Memory
    // after a large document").
    static constexpr qint64 kFreshPageAboveBytes = qint64{48} * 1024 * 1024;
    // Must run before the first web view of the process is made.
    static void registerScheme();

    CanvasWebToolHost(CanvasToolKind kind, QString root, std::optional<QString> legacyRoot,
                      std::optional<QString> resourceDirectory, CanvasServices services,
                      QObject* parent = nullptr);
    ~CanvasWebToolHost() override;

    CanvasToolKind kind() const { return dispatcher_.kind(); }
    QWebEngineView* webView() const { return view_; }
    WebMessageBridge& bridge() const { return *bridge_; }
    CanvasMessageDispatcher& dispatcher() { return dispatcher_; }
    const QString& language() const { return language_; }
    const std::optional<QUrl>& activePage() const { return activePage_; }
    // Whether the page finished loading since the last load began.
    bool ready() const { return ready_; }

    bool loaded() const override { return loaded_; }
    void addPendingExternalFile(const QUrl& file) override;
    void evaluateScript(const QString& script) override;
    void takeKeyboard() override;
    void takePendingExternalFiles() override;
    QString root() const override { return dispatcher_.root(); }
    void relocate(const QString& root) override;
    QCoro::Task<> prepareToLeave(std::optional<std::chrono::milliseconds> timeout) override;
    void releasePage() override;

    // Whether a page whose renderer holds far more than at its start is made anew for the next
    // document (so by default); off, one renderer shows every document, as the bench compares.
    void setFreshPages(bool fresh) { freshPages_ = fresh; }

    // Loads the tool's page again, with a new page token.
    void loadPage();
    // Gives the page a language; the first call is what loads the page.
    void setLanguage(const QString& language);
    // Whether `url` is the office editor's inner frame of this tool.
    bool isAllowedOfficeFrame(const QUrl& url) const;
    // The page file, title and inner-frame path of each tool.
    static QString pageFile(CanvasToolKind kind);
    static std::optional<QString> officeAppFolder(CanvasToolKind kind);

    // The documents set aside as damaged and not yet dismissed: their copies and titles. They are
    // kept here, as the pages that say them are made anew (at a change of language).
    const std::vector<CanvasDocumentStore::SetAside>& documentsSetAsideNow() const {
        return documentsSetAside_;
    }
    void dismissDocumentsSetAside() { documentsSetAside_.clear(); }

    // Whether a batch of changes in an office library folder (paths relative to it) may change
    // what its list shows: a file of one of the listed `extensions` (lower case) came, went or
    // changed there. The drafts' hidden folder and the hidden files of a save under way do not count.
    static bool changesLibraryList(const QStringList& paths, bool everything, const QStringList& extensions);

Q_SIGNALS:
    void readyChanged(bool ready);
    // A listing set a damaged document aside; documentsSetAsideNow() names it.
    void documentsSetAside();

private:
    // Makes the view's page, with its bridge, for the view of now.
    void makePage();
    // The messages of a page made anew for the next document ("office.freshPage",
    // "office.toFreshPage", "office.carried"); false for any other message.
    bool answerFreshPage(const nlohmann::json& message, const std::function<void(bool, const QString&)>& reply);
    bool wantsFreshPage() const;
    // The view's page replaced by a new one, in a renderer of its own, that opens what `carried_`
    // names; the keys typed at the view meanwhile wait for it.
    void startFreshPage();
    void receive(const QString& body, std::function<void(bool, const QString&)> reply);
    bool allowsNavigation(const QUrl& url, bool isMainFrame) const;
    // An office tool's page follows its library folder: changes there are told to the page.
    void watchLibrary();

    CanvasMessageDispatcher dispatcher_;
    PageFailureWords failureWords_;
    QWebEngineProfile* profile_ = nullptr;
    QPointer<QWebEngineView> view_;
    QPointer<WebMessageBridge> bridge_;
    QString language_ = QStringLiteral("en");
    std::optional<QUrl> activePage_;
    std::vector<CanvasDocumentStore::SetAside> documentsSetAside_;
    std::unique_ptr<FolderWatch> libraryWatch_;
    // The renderer's memory as the page of now started, which a fresh page is measured against.
    std::optional<qint64> startResident_;
    // What the page left for a fresh one hands it: the document to open and the keys it held.
    std::optional<nlohmann::json> carried_;
    std::function<void()> releaseHeldKeys_;
    bool freshPages_ = true;
    bool loaded_ = false;
    bool ready_ = false;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace brimvale
