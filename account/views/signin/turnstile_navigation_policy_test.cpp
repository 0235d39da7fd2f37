#include "account/views/signin/turnstile_navigation_policy.h"

#include <gtest/gtest.h>

namespace brimvale {
namespace {

using Decision = TurnstileNavigationPolicy::Decision;

const QUrl kOrigin(QStringLiteral("https://api.example.test:8443"));

TEST(TurnstileNavigationPolicy, ThePageLivesUnderTheOrigin) {
    EXPECT_EQ(TurnstileNavigationPolicy(kOrigin).pageUrl(),
              QUrl("https://api.example.test:8443/v1/auth/turnstile"));
    EXPECT_EQ(TurnstileNavigationPolicy(QUrl("https://api.example.test/")).pageUrl(),
              QUrl("https://api.example.test/v1/auth/turnstile"));
}

TEST(TurnstileNavigationPolicy, LetsOnlyTheServiceTheChallengeFramesAndEmptyFramesLoad) {
    struct Case {
        const char* url;
        bool mainFrame;
        Decision expected;
    };
    const Case cases[] = {
        {"https://api.example.test:8443/v1/auth/turnstile", true, Decision::Allow},
        {"https://api.example.test:8443/other?x=1", false, Decision::Allow},
        {"https://api.example.test/v1/auth/turnstile", true, Decision::Cancel},       // another port
        {"https://api.example.test:9443/v1/auth/turnstile", true, Decision::Cancel},  // another port
        {"http://api.example.test:8443/v1/auth/turnstile", true, Decision::Cancel},   // plain http
        {"https://evil.example.test:8443/", true, Decision::Cancel},
        {"https://challenges.cloudflare.com/cdn-cgi/challenge-platform/x", false, Decision::Allow},
        {"https://challenges.cloudflare.com/cdn-cgi/challenge-platform/x", true, Decision::Cancel},
        {"http://challenges.cloudflare.com/x", false, Decision::Cancel},
        {"about:blank", false, Decision::Allow},
        {"about:srcdoc", false, Decision::Allow},
        {"about:blank#x", false, Decision::Cancel},
        {"brimvale-turnstile://result?status=success&token=t", true, Decision::Result},
        {"brimvale-turnstile://elsewhere", false, Decision::Result},
        {"mailto:someone@example.com", true, Decision::Cancel},
        {"file:///etc/passwd", true, Decision::Cancel},
        {"", true, Decision::Cancel},
    };
    const TurnstileNavigationPolicy policy(kOrigin);
    for (const Case& c : cases) {
        EXPECT_EQ(policy.decide(QUrl(QString::fromUtf8(c.url)), c.mainFrame), c.expected)
            << c.url << (c.mainFrame ? " (main frame)" : " (frame)");
    }
}

TEST(TurnstileNavigationPolicy, AnOriginThatIsNotHttpsLoadsNothing) {
    const TurnstileNavigationPolicy policy(QUrl("http://api.example.test"));
    EXPECT_EQ(policy.decide(policy.pageUrl(), true), Decision::Cancel);
}

TEST(TurnstileNavigationPolicy, BelievesResultsOnlyFromTheServicesMainFrame) {
    struct Case {
        const char* url;
        bool mainFrame;
        const char* mainFrameUrl;
        bool accepted;
        const char* why;
    };
    const char* result = "brimvale-turnstile://result?status=success&token=t";
    const char* page = "https://api.example.test:8443/v1/auth/turnstile";
    const Case cases[] = {
        {result, true, page, true, "the service's page"},
        {result, false, page, false, "an embedded frame"},
        {result, true, "https://evil.example.test:8443/v1/auth/turnstile", false, "another host"},
        {result, true, "https://api.example.test:9443/v1/auth/turnstile", false, "another port"},
        {result, true, "http://api.example.test:8443/v1/auth/turnstile", false, "another scheme"},
        {result, true, "about:blank", false, "no origin"},
        {"brimvale-turnstile://results?status=success&token=t", true, page, false, "host results"},
        {"brimvale-turnstile:/result?status=success&token=t", true, page, false, "no host"},
    };
    const TurnstileNavigationPolicy policy(kOrigin);
    for (const Case& c : cases) {
        EXPECT_EQ(policy.acceptsResult(QUrl(QString::fromUtf8(c.url)), c.mainFrame,
                                       QUrl(QString::fromUtf8(c.mainFrameUrl))),
                  c.accepted)
            << c.why;
    }
    EXPECT_FALSE(
        TurnstileNavigationPolicy(QUrl()).acceptsResult(QUrl(QString::fromUtf8(result)), true, QUrl()))
        << "an origin without host believes nothing";
}

TEST(TurnstileNavigationPolicy, ReadsATokenOnlyFromAClearSuccess) {
    const QString longest(2048, QLatin1Char('k'));
    struct Case {
        QString query;
        std::optional<QString> token;
        const char* why;
    };
    const Case cases[] = {
        {"status=success&token=abc", QStringLiteral("abc"), "a success"},
        {"token=abc&status=success&other=1", QStringLiteral("abc"), "order and other items do not matter"},
        {"status=success&token=a%2Bb%20c", QStringLiteral("a+b c"), "percent-decoded"},
        {"status=success&token=" + longest, longest, "2,048 characters"},
        {"status=success&token=" + longest + "k", std::nullopt, "2,049 characters"},
        {"status=Success&token=abc", std::nullopt, "status in another case"},
        {"token=abc", std::nullopt, "no status"},
        {"status=success&status=success&token=abc", std::nullopt, "two statuses"},
        {"status=success&token=abc&token=abc", std::nullopt, "two tokens"},
        {"status=success&token=", std::nullopt, "an empty token"},
        {"status=success&token", std::nullopt, "a token without value"},
        {"status=success", std::nullopt, "no token"},
        {"status=error&token=abc", std::nullopt, "a failure"},
        {"", std::nullopt, "no query"},
    };
    for (const Case& c : cases) {
        QUrl url(QStringLiteral("brimvale-turnstile://result"));
        if (!c.query.isEmpty()) {
            url.setQuery(c.query);
        }
        EXPECT_EQ(TurnstileNavigationPolicy::resultToken(url), c.token) << c.why;
    }
}

}  // namespace
}  // namespace brimvale
