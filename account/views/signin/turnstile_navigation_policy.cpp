#include "account/views/signin/turnstile_navigation_policy.h"

#include <QStringList>
#include <QUrlQuery>

namespace brimvale {

namespace {

int defaultPort(const QString& scheme) {
    if (scheme == u"https") {
        return 443;
    }
    if (scheme == u"http") {
        return 80;
    }
    return -1;
}

}  // namespace

TurnstileNavigationPolicy::TurnstileNavigationPolicy(QUrl origin, QString challengeHost)
    : origin_(std::move(origin)), challengeHost_(std::move(challengeHost)) {}

QUrl TurnstileNavigationPolicy::pageUrl() const {
    QUrl page = origin_;
    QString path = page.path();
    if (!path.endsWith(QLatin1Char('/'))) {
        path += QLatin1Char('/');
    }
    page.setPath(path + QStringLiteral("v1/auth/turnstile"));
    page.setQuery(QString());
    page.setFragment(QString());
    return page;
}

bool TurnstileNavigationPolicy::isServiceAddress(const QUrl& url) const {
    if (origin_.scheme().isEmpty() || origin_.host().isEmpty()) {
        return false;
    }
    return url.scheme() == origin_.scheme() && url.host() == origin_.host() &&
           url.port(defaultPort(url.scheme())) == origin_.port(defaultPort(origin_.scheme()));
}

TurnstileNavigationPolicy::Decision TurnstileNavigationPolicy::decide(const QUrl& url,
                                                                      bool isMainFrame) const {
    if (url.isEmpty()) {
        return Decision::Cancel;
    }
    if (url.scheme() == QLatin1String(kResultScheme)) {
        return Decision::Result;
    }
    if (url.scheme() == u"https") {
        if (isServiceAddress(url)) {
            return Decision::Allow;
        }
        // The widget's challenge lives in a frame of its own; the page itself never goes there.
        if (!isMainFrame && !challengeHost_.isEmpty() && url.host() == challengeHost_) {
            return Decision::Allow;
        }
    }
    const QString whole = url.toString(QUrl::FullyEncoded);
    if (whole == u"about:blank" || whole == u"about:srcdoc") {
        return Decision::Allow;
    }
    return Decision::Cancel;
}

bool TurnstileNavigationPolicy::acceptsResult(const QUrl& url, bool isMainFrame,
                                              const QUrl& mainFrameUrl) const {
    if (!isMainFrame || !isServiceAddress(mainFrameUrl)) {
        return false;
    }
    return url.scheme() == QLatin1String(kResultScheme) && url.host() == u"result";
}

std::optional<QString> TurnstileNavigationPolicy::resultToken(const QUrl& url) {
    const QUrlQuery query(url);
    const QStringList statuses = query.allQueryItemValues(QStringLiteral("status"), QUrl::FullyDecoded);
    const QStringList tokens = query.allQueryItemValues(QStringLiteral("token"), QUrl::FullyDecoded);
    if (statuses.size() != 1 || statuses[0] != u"success" || tokens.size() != 1) {
        return std::nullopt;
    }
    const QString& token = tokens[0];
    if (token.isEmpty() || token.size() > kLongestToken) {
        return std::nullopt;
    }
    return token;
}

}  // namespace brimvale
