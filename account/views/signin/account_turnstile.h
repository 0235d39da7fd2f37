#pragma once

#include "account/api/account_environment.h"
#include "account/views/signin/turnstile_navigation_policy.h"
#include "foundation/diagnostics/diagnostics_clock.h"

#include <QList>
#include <QPointer>
#include <QSslCertificate>
#include <QString>
#include <QTimer>
#include <QWidget>

#include <chrono>
#include <memory>
#include <optional>

class QLabel;
class QPushButton;
class QWebEngineView;

namespace brimvale {

// The human-verification step of the e-mail sign-in: the service's verification page in a small
// borderless web view. The page hands over a token by sending its main frame to the result
// address, which is checked and never loaded. A token is single use and is dropped 280 seconds
// after it arrived (on the clock that keeps counting while the computer sleeps), when the page
// fails and when this view is hidden; then the page is loaded afresh. Main thread only.
class AccountTurnstile : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QString token READ token NOTIFY tokenChanged)
    Q_PROPERTY(bool failed READ failed NOTIFY failedChanged)

public:
    static constexpr double kTokenLifetime = 280;
    static constexpr int kHeight = 74;

    struct Options {
        QString challengeHost = QString::fromLatin1(TurnstileNavigationPolicy::kDefaultChallengeHost);
        // Authorities trusted for the service's own pages besides the system's; by default those
        // the account client trusts beyond the system's store (a local deployment's own
        // authority).
        std::optional<QList<QSslCertificate>> authorities;
        std::shared_ptr<DiagnosticsClock> clock;
        std::chrono::milliseconds loadTimeout{60'000};
    };

    explicit AccountTurnstile(AccountEnvironment environment, QWidget* parent = nullptr);
    AccountTurnstile(AccountEnvironment environment, Options options, QWidget* parent = nullptr);
    ~AccountTurnstile() override;

    // "" while there is no usable token.
    const QString& token() const { return token_; }
    bool failed() const { return failed_; }
    QWebEngineView* webView() const;
    QPushButton* retryButton() const { return retry_; }
    // Why the page failed and what to do, shown in the page's place instead of the web engine's
    // own error page.
    QLabel* failureSentence() const { return sentence_; }
    const TurnstileNavigationPolicy& policy() const { return policy_; }

    // Drops the token and the failure and loads the page in a new web view.
    void retry();
    // While veiled, the page loads and hands over its token out of sight, its place kept: the
    // login screen shows it once an address is typed, so that its verdict never stands under an
    // empty field as if the address had been checked. A failure's retry button shows either way.
    void setVeiled(bool veiled);
    bool veiled() const { return veiled_; }

Q_SIGNALS:
    void tokenChanged(const QString& token);
    void failedChanged(bool failed);

protected:
    void hideEvent(QHideEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void rebuildWebView();
    void discardWebView();
    void deliver(quint64 generation, const std::optional<QString>& token);
    void setToken(const QString& token);
    void setFailed(bool failed);
    void sayFailure();
    void placeFailure();
    bool eventFilter(QObject* watched, QEvent* event) override;

    TurnstileNavigationPolicy policy_;
    Options options_;
    QString token_;
    bool failed_ = false;
    bool veiled_ = false;
    // Renewed with every web view, so a result of a replaced one is recognised and dropped.
    quint64 generation_ = 0;
    // The current web view's first load has neither ended nor been answered by a result.
    bool firstLoadPending_ = false;
    QPointer<QWebEngineView> view_;
    // The page's frame: the web view, or in its place the failure's sentence and Retry.
    QWidget* frame_ = nullptr;
    QWidget* failure_ = nullptr;
    QLabel* sentence_ = nullptr;
    QPushButton* retry_ = nullptr;
    // The first load failed to reach the service at all (no network, no name, refused).
    bool unreachable_ = false;
    QTimer loadTimeout_;
    std::unique_ptr<DiagnosticsClock::Timer> expiry_;
};

}  // namespace brimvale
