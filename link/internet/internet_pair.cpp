#include "link/internet/internet_pair.h"

#include "link/wire/base64_url_text.h"
#include "link/wire/tolm_error.h"
#include "platform/crypto/hmac_sha256.h"
#include "platform/crypto/sha256.h"

#include <QRegularExpression>
#include <QSet>

namespace brimvale::internet_pair {

namespace {

// The scheme as typed: QUrl folds it to lower case, and a scheme in capitals must be refused.
QString typedScheme(const QString& text) {
    static const QRegularExpression scheme(QStringLiteral("^([A-Za-z][A-Za-z0-9+.-]*):"));
    const QRegularExpressionMatch match = scheme.match(text);
    return match.hasMatch() ? match.captured(1) : QString();
}

}  // namespace

QUrl signalingURL(const QString& serviceAddress) {
    const QString text = serviceAddress.trimmed();
    const QUrl url(text, QUrl::StrictMode);
    if (!url.isValid()) {
        throw TolmError(QString::fromLatin1(kInvalidAddress));
    }
    const QString path = url.path(QUrl::FullyEncoded);
    const bool partsValid = !url.host().isEmpty() && !url.userInfo().contains(QLatin1Char(':')) &&
                            url.userName().isEmpty() && url.password().isEmpty() &&
                            !text.contains(QLatin1Char('@')) && !url.hasQuery() && !url.hasFragment() &&
                            (path.isEmpty() || path == QStringLiteral("/") || path == QStringLiteral("/ws"));
    if (!partsValid) {
        throw TolmError(QString::fromLatin1(kInvalidAddress));
    }
    QString scheme = typedScheme(text);
    if (scheme == QStringLiteral("https")) {
        scheme = QStringLiteral("wss");
    }
    if (scheme != QStringLiteral("wss")) {
        throw TolmError(QString::fromLatin1(kHttpsRequired));
    }
    QUrl result;
    result.setScheme(scheme);
    result.setHost(url.host().toLower());
    if (url.port() != -1) {
        result.setPort(url.port());
    }
    result.setPath(QStringLiteral("/ws"));
    if (!result.isValid() || result.host().isEmpty()) {
        throw TolmError(QString::fromLatin1(kUnbuildableAddress));
    }
    return result;
}

QString base64URLEncoded(const QByteArray& bytes) {
    return Base64UrlText::encode(bytes);
}

std::optional<QByteArray> base64URLDecoded(const QString& text) {
    return Base64UrlText::decode(text);
}

QString sha256Hex(const QByteArray& bytes) {
    return QString::fromLatin1(Sha256::hash(bytes).toHex());
}

QByteArray helloSigningData(const QString& audience, const QString& nonce) {
    return QByteArray(kHelloHeader) + audience.toUtf8() + '\n' + nonce.toUtf8();
}

QByteArray signalAuthenticationData(const QString& sessionId, const QString& sender, const QString& receiver,
                                    const QString& kind, const QString& payload) {
    // The session identifier appears twice: once for the signalling session, once for the
    // remote session, which our service always makes the same.
    const QStringList items = {sessionId, sessionId, sender, receiver, kind, payload};
    return QByteArray(kSignalHeader) + items.join(QLatin1Char('\n')).toUtf8();
}

QString signalMAC(const QByteArray& data, const QByteArray& secret) {
    return base64URLEncoded(HmacSha256::authenticationCode(secret, data));
}

bool verifySignalMAC(const QString& tag, const QByteArray& data, const QByteArray& secret) {
    const std::optional<QByteArray> code = base64URLDecoded(tag);
    return code.has_value() && HmacSha256::isValidAuthenticationCode(*code, secret, data);
}

nlohmann::json normalizedIceServers(nlohmann::json iceServers, const std::optional<QString>& signalingHost,
                                    const QString& serviceHost, const QStringList& builtInStunServers) {
    if (!signalingHost || signalingHost->toLower() != serviceHost.toLower() || !iceServers.is_array()) {
        return iceServers;
    }
    QSet<QString> listed;
    for (const nlohmann::json& server : iceServers) {
        if (!server.is_object() || !server.contains("urls") || !server["urls"].is_array()) {
            continue;
        }
        const nlohmann::json& urls = server["urls"];
        if (!std::all_of(urls.begin(), urls.end(), [](const nlohmann::json& u) { return u.is_string(); })) {
            continue;
        }
        for (const nlohmann::json& url : urls) {
            listed.insert(url.get<QString>());
        }
    }
    nlohmann::json kept = nlohmann::json::array();
    for (const QString& url : builtInStunServers) {
        if (!listed.contains(url)) {
            kept.push_back(url);
        }
    }
    if (!kept.empty()) {
        iceServers.push_back({{"urls", kept}});
    }
    return iceServers;
}

QStringList defaultStunServers() {
    return {QStringLiteral("stun:stun.cloudflare.com:3478"),
            QStringLiteral("stun:global.stun.twilio.com:3478"),
            QStringLiteral("stun:stun.l.google.com:19302")};
}

}  // namespace brimvale::internet_pair
