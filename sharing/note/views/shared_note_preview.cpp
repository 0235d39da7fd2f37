/*
 * Shows a note as Markdown inside a web view with a profile of its own. The constructor builds the
 * profile, a page that filters navigation and the view, then starts the load; a text given before
 * the load ends is only stored. A successful load sets `ready_` and renders the stored text, and
 * later texts go to the page as a script whose result reaches the callbacks of the latest
 * `setNote`. When the web process ends, `ready_` drops back to false, so later texts are stored
 * but not evaluated.
 */
#include "sharing/note/views/shared_note_preview.h"

#include "platform/web/local_request_interceptor.h"
#include "platform/web/web_view.h"
#include "sharing/note/views/shared_note_preview_page.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QVBoxLayout>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QWebEngineView>

namespace brimvale {

namespace {

// The host page shows these translated.
const char* const kLoadFailure = QT_TRANSLATE_NOOP("Localizable", "Could not load Markdown preview.");
const char* const kProcessEnded =
    QT_TRANSLATE_NOOP("Localizable", "Markdown preview stopped. Switch to Edit and reopen Preview.");
const char kUnavailablePage[] =
    "<body style='background:#090a0c;color:white'>Markdown preview is unavailable.</body>";

}  // namespace

// Lets through the page's own load (a data: address, since it comes from a string) and
// about:blank, nothing else; a click on a web link goes to the browser instead.
class SharedNotePreviewPage : public QWebEnginePage {
public:
    SharedNotePreviewPage(QWebEngineProfile* profile, SharedNotePreview::LinkOpener openLink, QObject* parent)
        : QWebEnginePage(profile, parent), openLink_(std::move(openLink)) {}

    // The flag goes up before `setHtml`, because that call leads to a navigation request which is
    // refused while the flag is down.
    void loadOwnPage(const QString& html) {
        ownLoadPending_ = true;
        setHtml(html);
    }

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override {
        // Clicks are decided first, so a clicked link to about:blank or a data: address is refused
        // too. An http or https link is handed to `openLink_` and still refused here, which keeps
        // the preview in place; mailto: or file: links do nothing.
        if (type == NavigationTypeLinkClicked) {
            const QString scheme = url.scheme().toLower();
            if (scheme == QLatin1String("http") || scheme == QLatin1String("https")) {
                openLink_(url);
            }
            return false;
        }
        if (url.toString(QUrl::FullyEncoded) == QLatin1String("about:blank")) {
            return true;
        }
        // Works once per `loadOwnPage`: the first main-frame data: load uses up the flag, and a
        // second one is refused. A data: load in a subframe is refused and leaves the flag as it
        // was.
        if (ownLoadPending_ && isMainFrame && url.scheme() == QLatin1String("data")) {
            ownLoadPending_ = false;
            return true;
        }
        return false;
    }

private:
    SharedNotePreview::LinkOpener openLink_;
    bool ownLoadPending_ = false;
};

SharedNotePreview::SharedNotePreview(QString text, QString emptyText, std::optional<QString> page,
                                     LinkOpener openLink, QWidget* parent)
    : QWidget(parent), text_(std::move(text)), emptyText_(std::move(emptyText)) {
    // Calling an empty `std::function` throws, so the default is filled in before the page takes
    // it.
    if (!openLink) {
        openLink = [](const QUrl& url) { QDesktopServices::openUrl(url); };
    }
    profile_ = new QWebEngineProfile(this);  // no storage name: nothing is kept on disk
    profile_->setHttpCacheType(QWebEngineProfile::MemoryHttpCache);
    profile_->setPersistentCookiesPolicy(QWebEngineProfile::NoPersistentCookies);
    profile_->setUrlRequestInterceptor(
        new LocalRequestInterceptor({QStringLiteral("data"), QStringLiteral("about")}, profile_));

    QWebEngineScript appearance;
    appearance.setName(QStringLiteral("appearance"));
    appearance.setSourceCode(QStringLiteral("document.documentElement.classList.add('mac-appearance')"));
    appearance.setInjectionPoint(QWebEngineScript::DocumentReady);
    appearance.setRunsOnSubFrames(false);
    appearance.setWorldId(QWebEngineScript::MainWorld);

    auto* previewPage = new SharedNotePreviewPage(profile_, std::move(openLink), this);
    // Inserted before `loadOwnPage`, so the script is in place for the page's only load.
    previewPage->scripts().insert(appearance);
    // The host page's background shows through.
    previewPage->setBackgroundColor(Qt::transparent);
    view_ = new WebView(this);
    view_->setPage(previewPage);
    view_->setContextMenuPolicy(Qt::NoContextMenu);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(view_);

    // Both signals are connected before the load starts, so neither outcome can be missed.
    connect(previewPage, &QWebEnginePage::loadFinished, this, &SharedNotePreview::loadFinished);
    connect(previewPage, &QWebEnginePage::renderProcessTerminated, this, [this] { processEnded(); });
    // The unavailable notice also loads successfully, so `ready_` becomes true. The missing page
    // is then reported by the first render, which finds no `window.updateNote`.
    previewPage->loadOwnPage(page.value_or(QString::fromLatin1(kUnavailablePage)));
}

// The flag drops first because deleting a page can still run its waiting script callbacks, which
// must not touch a half-destroyed widget. The page is a child of this widget, not of the view, so
// it is deleted here by hand; the profile, also a child, follows in the base destructor.
SharedNotePreview::~SharedNotePreview() {
    *alive_ = false;
    // The view and its page go before the profile, which Qt requires.
    QWebEnginePage* const page = view_->page();
    delete view_;
    delete page;
}

QWebEnginePage* SharedNotePreview::page() const {
    return view_->page();
}

void SharedNotePreview::setNote(const QString& text, const QString& emptyText, std::function<void()> onLoaded,
                                std::function<void(const QString& sentence)> onFailure) {
    // Stored even when `render` returns early. A script still running reports to these new
    // callbacks, while a text already rendered causes no callback at all.
    onLoaded_ = std::move(onLoaded);
    onFailure_ = std::move(onFailure);
    render(text, emptyText);
}

void SharedNotePreview::render(const QString& text, const QString& emptyText) {
    text_ = text;
    emptyText_ = emptyText;
    if (!ready_) {
        return;
    }
    // The sentence matters only when the text is empty: "# A" with a new sentence is skipped, an
    // empty text with a new sentence is rendered. Before the first render `lastRendered_` holds no
    // value, which differs even from an empty text.
    if (lastRendered_ == text && (!text.isEmpty() || lastRenderedEmptyText_ == emptyText)) {
        return;
    }
    // Set before the result: a failed render is not repeated for the same text.
    lastRendered_ = text;
    lastRenderedEmptyText_ = emptyText;
    ++renderCount_;
    std::weak_ptr<bool> alive = alive_;
    view_->page()->runJavaScript(
        sharedNoteUpdateScript(text, emptyText), QWebEngineScript::MainWorld,
        [this, alive](const QVariant& result) {
            // Two checks for two moments: `lock` gives null once the widget is gone, and the flag
            // is false while its destructor is still running.
            const auto stillAlive = alive.lock();
            if (!stillAlive || !*stillAlive) {
                return;
            }
            // The script returns null on success and the error's message as a string on failure.
            if (result.isNull() || !result.isValid()) {
                if (onLoaded_) {
                    onLoaded_();
                }
            } else if (onFailure_) {
                onFailure_(QString::fromLatin1(kSharedNoteRenderFailure) + result.toString());
            }
        });
}

void SharedNotePreview::loadFinished(bool ok) {
    if (!ok) {
        if (onFailure_) {
            onFailure_(QString::fromLatin1(kLoadFailure));
        }
        return;
    }
    // Must be set before the call below, which otherwise returns without rendering.
    ready_ = true;
    render(text_, emptyText_);
}

void SharedNotePreview::processEnded() {
    ready_ = false;
    // The page no longer shows any text, so the record of what it rendered is dropped with it.
    lastRendered_.reset();
    lastRenderedEmptyText_.reset();
    if (onFailure_) {
        onFailure_(QString::fromLatin1(kProcessEnded));
    }
}

}  // namespace brimvale
