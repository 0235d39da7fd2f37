#pragma once

#include <QString>
#include <QUrl>

#include <optional>

namespace brimvale {

// Which navigations the human-verification view lets happen, and what a result address means.
// The service's page reports its outcome by sending its main frame to
// "brimvale-turnstile://result?status=…&token=…"; that address is never loaded.
class TurnstileNavigationPolicy {
public:
    enum class Decision { Allow, Cancel, Result };

    static constexpr char kResultScheme[] = "brimvale-turnstile";
    // Where Cloudflare serves the widget's challenge frames.
    static constexpr char kDefaultChallengeHost[] = "challenges.cloudflare.com";
    static constexpr int kLongestToken = 2048;

    explicit TurnstileNavigationPolicy(QUrl origin,
                                       QString challengeHost = QString::fromLatin1(kDefaultChallengeHost));

    // The page's own address: the origin with "v1/auth/turnstile" appended.
    QUrl pageUrl() const;

    // The service's pages (same scheme, host and port as the origin, over https), the challenge
    // host in embedded frames only, and the empty and inline frames the widget makes. Everything
    // else, plain http included, is cancelled and opened nowhere.
    Decision decide(const QUrl& url, bool isMainFrame) const;

    // Whether a result address may be believed: it must come from the main frame while that frame
    // shows a page of the service's own origin (scheme, host and port), and name the host "result".
    bool acceptsResult(const QUrl& url, bool isMainFrame, const QUrl& mainFrameUrl) const;

    // The token of a result address, or none when it reports anything but a success with exactly
    // one non-empty token of at most 2,048 characters.
    static std::optional<QString> resultToken(const QUrl& url);

private:
    bool isServiceAddress(const QUrl& url) const;

    QUrl origin_;
    QString challengeHost_;
};

}  // namespace brimvale
