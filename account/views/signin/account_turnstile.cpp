#include "account/views/signin/account_turnstile.h"

#include "account/api/service_http_session.h"
#include "account/views/signin/service_certificate_trust.h"
#include "account/views/signin/turnstile_result_scheme.h"
#include "foundation/localization/localizer.h"
#include "platform/web/web_view.h"

#include <QCoreApplication>
#include <QEvent>
#include <QHideEvent>
#include <QLabel>
#include <QPushButton>
#include <QSslConfiguration>
#include <QSslError>
#include <QVBoxLayout>
#include <QWebEngineCertificateError>
#include <QWebEngineLoadingInfo>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineSettings>
#include <QWebEngineView>

#include <functional>
#include <memory>

namespace brimvale {

namespace {

// The web engine shares one graphics context between its views and reads its schemes once, both
// asked for before the application object exists; any program that links these screens gets
// them.
const bool kPreparesEngine = [] {
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    TurnstileResultScheme::registerScheme();
    return true;
}();

// What the account client trusts beyond the system's store (a local deployment's authority),
// read only when the engine refuses a certificate, so building a page reads no store.
QList<QSslCertificate> addedServiceAuthorities() {
    static const QList<QSslCertificate> systemStore = QSslConfiguration::systemCaCertificates();
    return authoritiesBeyond(ServiceHttpSession::trustedAuthorities(), systemStore);
}

class TurnstilePage final : public QWebEnginePage {
public:
    using Result = std::function<void(std::optional<QString>)>;

    TurnstilePage(const TurnstileNavigationPolicy& policy, Result result, QObject* parent)
        : QWebEnginePage(QWebEngineProfile::defaultProfile(), parent),
          policy_(policy),
          result_(std::move(result)) {
        TurnstileResultScheme::installHandler(*profile());
    }

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType, bool isMainFrame) override {
        switch (policy_.decide(url, isMainFrame)) {
            case TurnstileNavigationPolicy::Decision::Allow:
                return true;
            case TurnstileNavigationPolicy::Decision::Cancel:
                return false;
            case TurnstileNavigationPolicy::Decision::Result:
                if (policy_.acceptsResult(url, isMainFrame, this->url())) {
                    result_(TurnstileNavigationPolicy::resultToken(url));
                }
                return false;
        }
        return false;
    }

private:
    TurnstileNavigationPolicy policy_;
    Result result_;
};

}  // namespace

AccountTurnstile::AccountTurnstile(AccountEnvironment environment, QWidget* parent)
    : AccountTurnstile(std::move(environment), Options{}, parent) {}

AccountTurnstile::AccountTurnstile(AccountEnvironment environment, Options options, QWidget* parent)
    : QWidget(parent), policy_(environment.origin, options.challengeHost), options_(std::move(options)) {
    Q_UNUSED(kPreparesEngine);
    if (!options_.clock) {
        options_.clock = DiagnosticsClock::system();
    }
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // The frame keeps the page's height whatever it shows, so the form never moves.
    frame_ = new QWidget(this);
    frame_->setFixedHeight(kHeight);
    frame_->installEventFilter(this);
    layout->addWidget(frame_);
    failure_ = new QWidget(frame_);
    failure_->setObjectName(QStringLiteral("account-turnstile-failure"));
    auto* failureColumn = new QVBoxLayout(failure_);
    failureColumn->setContentsMargins(0, 0, 0, 0);
    failureColumn->setSpacing(2);
    failureColumn->addStretch(1);
    sentence_ = new QLabel(failure_);
    sentence_->setObjectName(QStringLiteral("account-turnstile-sentence"));
    sentence_->setWordWrap(true);
    sentence_->setAlignment(Qt::AlignCenter);
    sentence_->setTextFormat(Qt::PlainText);
    failureColumn->addWidget(sentence_);
    retry_ = new QPushButton(failure_);
    retry_->setFlat(true);
    retry_->setObjectName(QStringLiteral("account-turnstile-retry"));
    retry_->setStyleSheet(QStringLiteral("QPushButton { color: #0A84FF; border: none; font-size: 11px; }"));
    connect(retry_, &QPushButton::clicked, this, &AccountTurnstile::retry);
    failureColumn->addWidget(retry_, 0, Qt::AlignHCenter);
    failureColumn->addStretch(1);
    failure_->setVisible(false);
    sayFailure();

    loadTimeout_.setSingleShot(true);
    connect(&loadTimeout_, &QTimer::timeout, this, [this] {
        firstLoadPending_ = false;
        if (view_ != nullptr) {
            view_->stop();
        }
        deliver(generation_, std::nullopt);
    });
    rebuildWebView();
}

AccountTurnstile::~AccountTurnstile() {
    expiry_.reset();
    discardWebView();
}

QWebEngineView* AccountTurnstile::webView() const {
    return view_;
}

void AccountTurnstile::discardWebView() {
    if (view_ == nullptr) {
        return;
    }
    QWebEngineView* view = view_;
    view_ = nullptr;
    QWebEnginePage* page = view->page();
    page->disconnect(this);
    view->stop();
    // The page is the view's child, so left to itself it would die inside the view's destructor,
    // after the view's own engine side is gone while the page's teardown still reaches it. So the
    // page goes first, while the view is whole (the view lets go of a page being deleted), then
    // the view; both at once, so none outlives this widget either.
    delete page;
    delete view;
}

void AccountTurnstile::rebuildWebView() {
    ++generation_;
    discardWebView();
    const quint64 generation = generation_;
    const QPointer<AccountTurnstile> self(this);
    auto* view = new WebView(frame_);
    view->setObjectName(QStringLiteral("account-turnstile"));
    view->setGeometry(frame_->rect());
    view->setVisible(!veiled_ && !failed_);
    unreachable_ = false;
    auto* page = new TurnstilePage(
        policy_,
        [self, generation](std::optional<QString> token) {
            // A page that reports while it is still loading (its script runs before the load ends)
            // has answered: how that load then ends says nothing more.
            if (self != nullptr && self->generation_ == generation) {
                self->firstLoadPending_ = false;
                self->loadTimeout_.stop();
            }
            // Never inside the engine's own call: the result may replace this very page.
            QMetaObject::invokeMethod(
                self.data(),
                [self, generation, token = std::move(token)] {
                    if (self != nullptr) {
                        self->deliver(generation, token);
                    }
                },
                Qt::QueuedConnection);
        },
        view);
    page->setBackgroundColor(Qt::transparent);
    // The page is made for a frame of this size; a scroll bar would only frame its edge.
    page->settings()->setAttribute(QWebEngineSettings::ShowScrollBars, false);
    view->setPage(page);
    // Only the page's own first load counts: later loads are the result address (cancelled on
    // purpose) or frames, whose failures say nothing about the verification.
    firstLoadPending_ = true;
    // Says why the page's own load failed; it comes after loadFinished.
    connect(page, &QWebEnginePage::loadingChanged, this,
            [this, generation](const QWebEngineLoadingInfo& info) {
                if (generation != generation_ || info.status() != QWebEngineLoadingInfo::LoadFailedStatus ||
                    info.url() != policy_.pageUrl()) {
                    return;
                }
                unreachable_ = info.errorDomain() == QWebEngineLoadingInfo::ConnectionErrorDomain;
                sayFailure();
            });
    connect(page, &QWebEnginePage::loadFinished, this, [this, generation](bool ok) {
        if (generation != generation_ || !firstLoadPending_) {
            return;
        }
        firstLoadPending_ = false;
        loadTimeout_.stop();
        if (!ok) {
            deliver(generation, std::nullopt);
        }
    });
    connect(page, &QWebEnginePage::renderProcessTerminated, this,
            [this, generation] { deliver(generation, std::nullopt); });
    connect(page, &QWebEnginePage::certificateError, this, [this](const QWebEngineCertificateError& error) {
        auto answer = error;
        const QList<QSslCertificate> authorities =
            options_.authorities ? *options_.authorities : addedServiceAuthorities();
        if (trustsServiceCertificate(error.certificateChain(), error.url(), policy_.pageUrl(), authorities)) {
            answer.acceptCertificate();
        } else {
            answer.rejectCertificate();
        }
    });
    failure_->raise();
    view_ = view;
    loadTimeout_.start(options_.loadTimeout);
    view->load(policy_.pageUrl());
}

void AccountTurnstile::deliver(quint64 generation, const std::optional<QString>& token) {
    if (generation != generation_) {
        return;
    }
    if (token) {
        setFailed(false);
        setToken(*token);
    } else {
        setToken(QString());
        setFailed(true);
    }
}

void AccountTurnstile::retry() {
    setFailed(false);
    setToken(QString());
    rebuildWebView();
}

void AccountTurnstile::setToken(const QString& token) {
    expiry_.reset();
    if (!token.isEmpty()) {
        const QPointer<AccountTurnstile> self(this);
        expiry_ = options_.clock->schedule(kTokenLifetime, [self] {
            if (self == nullptr) {
                return;
            }
            // A fresh page for a fresh token; a failure shown meanwhile stays as it is.
            self->setToken(QString());
            self->rebuildWebView();
        });
    }
    if (token_ == token) {
        return;
    }
    token_ = token;
    Q_EMIT tokenChanged(token_);
}

void AccountTurnstile::setVeiled(bool veiled) {
    veiled_ = veiled;
    if (view_ != nullptr) {
        view_->setVisible(!veiled_ && !failed_);
    }
}

void AccountTurnstile::setFailed(bool failed) {
    const bool changed = failed_ != failed;
    failed_ = failed;
    // The web engine's own error page never shows: the sentence takes its place.
    if (view_ != nullptr) {
        view_->setVisible(!veiled_ && !failed_);
    }
    sayFailure();
    failure_->setVisible(failed);
    if (changed) {
        Q_EMIT failedChanged(failed_);
    }
}

void AccountTurnstile::sayFailure() {
    sentence_->setText(
        unreachable_ ? Localizer::tr("There is no connection to the sign-in service. Check that this "
                                     "computer is online, then retry.")
                     : Localizer::tr("The verification could not be loaded. Retry, or try again later."));
    retry_->setText(Localizer::tr("Retry"));
}

void AccountTurnstile::placeFailure() {
    const QRect area = frame_->rect();
    failure_->setGeometry(area);
    if (view_ != nullptr) {
        view_->setGeometry(area);
    }
}

bool AccountTurnstile::eventFilter(QObject* watched, QEvent* event) {
    if (watched == frame_ && event->type() == QEvent::Resize) {
        placeFailure();
    }
    return QWidget::eventFilter(watched, event);
}

void AccountTurnstile::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    if (!event->spontaneous()) {
        setToken(QString());
    }
}

void AccountTurnstile::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange) {
        sayFailure();
    }
}

}  // namespace brimvale
