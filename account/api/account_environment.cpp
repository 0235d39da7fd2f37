/*
 * Chooses which account service deployment the process talks to and which extra certificate
 * authorities it accepts. The two resolve functions hold the rules and work on whatever
 * environment they are given; current() and trustedAuthorityFile() run them once on the process
 * environment and keep the answer. The authority rule depends on the origin rule, so it calls
 * resolve() itself.
 */
#include "account/api/account_environment.h"

#include "account/api/account_api.h"

#include <QFileInfo>

namespace brimvale {
namespace {

const char kProductionOrigin[] = "https://api.brimvale.app";
const char kOriginVariable[] = "BRIMVALE_SERVICE_ORIGIN";
const char kAuthorityVariable[] = "BRIMVALE_SERVICE_CA";

// An address fit to be an origin: http(s), a host, nothing after it but an optional "/".
std::optional<QUrl> usableOrigin(const QString& text) {
    // Surrounding blanks are trimmed first; strict parsing then rejects malformed text instead of
    // repairing it.
    QUrl url(text.trimmed(), QUrl::StrictMode);
    const QString scheme = url.scheme();
    if (!url.isValid() || url.host().isEmpty() ||
        (scheme != QLatin1String("https") && scheme != QLatin1String("http")) || url.hasQuery() ||
        url.hasFragment() || !url.userInfo().isEmpty() ||
        (!url.path().isEmpty() && url.path() != QLatin1String("/"))) {
        return std::nullopt;
    }
    url.setPath(QString());
    return url;
}

}  // namespace

const AccountEnvironment& AccountEnvironment::production() {
    static const AccountEnvironment environment{
        QStringLiteral("production"), QUrl(QString::fromLatin1(kProductionOrigin), QUrl::StrictMode)};
    return environment;
}

const AccountEnvironment& AccountEnvironment::current() {
    // Initialised once, on first call; later changes to the environment variables have no effect.
    static const AccountEnvironment environment = resolve(QProcessEnvironment::systemEnvironment());
    return environment;
}

const std::optional<QString>& AccountEnvironment::trustedAuthorityFile() {
    static const std::optional<QString> file =
        resolveTrustedAuthorityFile(QProcessEnvironment::systemEnvironment());
    return file;
}

AccountEnvironment AccountEnvironment::resolve(const QProcessEnvironment& environment) {
    const QString text = environment.value(QString::fromLatin1(kOriginVariable));
    // Unset and empty look the same here and choose production silently. Blanks alone get past
    // this test, fail for lack of a host and are logged.
    if (text.isEmpty()) {
        return production();
    }
    if (const auto origin = usableOrigin(text)) {
        return AccountEnvironment{QStringLiteral("local"), *origin};
    }
    qCWarning(lcAccountAPI).noquote()
        << kOriginVariable << "is not an http(s) address with a host and no path; using production";
    return production();
}

std::optional<QString> AccountEnvironment::resolveTrustedAuthorityFile(
    const QProcessEnvironment& environment) {
    const QString file = environment.value(QString::fromLatin1(kAuthorityVariable));
    if (file.isEmpty()) {
        return std::nullopt;
    }
    if (resolve(environment).name != QLatin1String("local")) {
        qCWarning(lcAccountAPI).noquote()
            << kAuthorityVariable << "is ignored without a usable" << kOriginVariable;
        return std::nullopt;
    }
    // A relative path is fixed against the working directory of this moment. Whether the file
    // exists is not checked here.
    return QFileInfo(file).absoluteFilePath();
}

QString AccountEnvironment::originText() const {
    return origin.toString(QUrl::FullyEncoded);
}

}  // namespace brimvale
