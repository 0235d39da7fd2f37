#pragma once

#include <QUrl>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class QWebEngineView;
class QWebEnginePage;
class QWebEngineProfile;

namespace brimvale {

class SharedNotePreviewPage;

// The start of a render failure's sentence; the page's own message follows it.
inline constexpr char kSharedNoteRenderFailure[] = QT_TRANSLATE_NOOP("Localizable", "Could not render Markdown: ");

// The shared text rendered as Markdown in a web view of its own: a page of ours loaded from a
// string, no storage kept, no request let out but data: addresses, no navigation but its own
// load; web links go to the browser. The host page gives it a text and an empty-state sentence
// and hears of each successful render and each failure (as an English sentence). A new preview
// replaces one that failed or whose web process ended. Main thread.
class SharedNotePreview : public QWidget {
    Q_OBJECT

public:
    using LinkOpener = std::function<void(const QUrl& url)>;

    // `page` is the HTML to load (none: the unavailable notice); `openLink` defaults to the
    // desktop's handler.
    SharedNotePreview(QString text, QString emptyText, std::optional<QString> page, LinkOpener openLink = {},
                      QWidget* parent = nullptr);
    ~SharedNotePreview() override;

    // Takes the latest callbacks, then renders the text unless the page already shows it.
    void setNote(const QString& text, const QString& emptyText, std::function<void()> onLoaded,
                 std::function<void(const QString& sentence)> onFailure);

    bool isReady() const { return ready_; }
    // How many times the page was handed a text; for tests.
    int renderCount() const { return renderCount_; }
    QWebEnginePage* page() const;

private:
    void render(const QString& text, const QString& emptyText);
    void loadFinished(bool ok);
    void processEnded();

    QWebEngineProfile* profile_ = nullptr;
    QWebEngineView* view_ = nullptr;
    QString text_;
    QString emptyText_;
    bool ready_ = false;
    std::optional<QString> lastRendered_;
    std::optional<QString> lastRenderedEmptyText_;
    std::function<void()> onLoaded_;
    std::function<void(const QString&)> onFailure_;
    int renderCount_ = 0;
    // Script completions hold this weakly.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace brimvale
