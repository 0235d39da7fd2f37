/*
 * Builds JSON replies and random values, and checks or converts what requests bring in. The
 * helpers that check input answer nullopt or false instead of throwing, so a handler can choose
 * the refusal.
 */
#include "testing/standin/standin_support.h"

#include "platform/crypto/base64.h"
#include "platform/crypto/secure_random.h"
#include "platform/crypto/sha256.h"
#include "testing/standin/standin_service.h"

#include <QRegularExpression>
#include <QUuid>

namespace brimvale::testing::standin {

HttpResponse ok(const nlohmann::json& data) {
    return HttpResponse::json(200, {{"data", data}});
}

HttpResponse refuse(int status, const QString& code) {
    return HttpResponse::json(status, {{"error", {{"code", code.toStdString()}}}});
}

QString randomToken(int bytes) {
    return Base64::encodeUrl(SecureRandom::bytes(bytes));
}

QString randomHex(int bytes) {
    return QString::fromLatin1(SecureRandom::bytes(bytes).toHex());
}

QString newUuid() {
    return QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
}

std::optional<QString> text(const nlohmann::json& body, const char* key) {
    if (!body.is_object()) {
        return std::nullopt;
    }
    const auto found = body.find(key);
    if (found == body.end() || !found->is_string()) {
        return std::nullopt;
    }
    return QString::fromStdString(found->get<std::string>());
}

// The alphabet is mapped first and the padding added after: "-_8" becomes "+/8" and then "+/8=".
// Text that already has its padding passes the loop untouched.
std::optional<QByteArray> decodeBase64Url(const QString& text) {
    QString standard = text;
    standard.replace(QLatin1Char('-'), QLatin1Char('+')).replace(QLatin1Char('_'), QLatin1Char('/'));
    while (standard.size() % 4 != 0) {
        standard += QLatin1Char('=');
    }
    return Base64::decode(QStringView(standard));
}

QString deviceIdOf(const QByteArray& rawPublicKey) {
    return QString::fromLatin1(Sha256::hash(rawPublicKey).toHex());
}

QByteArray remotePayload(const QString& environment, const QString& origin, const QString& loginSession,
                         const QString& operation, const QStringList& fields) {
    // No line break follows the last line, and the fields keep the caller's order. A signature
    // covers these exact bytes, so signer and verifier have to agree on both.
    QStringList lines{QString::fromLatin1(StandInService::kRemoteHeader), environment, origin, loginSession,
                      operation};
    lines += fields;
    return lines.join(QLatin1Char('\n')).toUtf8();
}

std::optional<QString> normalizedDeviceName(const QString& name) {
    // Looked at before trimming, so a trailing line break refuses the name instead of being
    // trimmed off.
    for (const char32_t scalar : name.toUcs4()) {
        if (QChar::category(scalar) == QChar::Other_Control) {
            return std::nullopt;
        }
    }
    const QString trimmed = name.trimmed();
    // A character outside the basic plane counts as two: 40 such emoji fit, 41 do not.
    if (trimmed.isEmpty() || trimmed.size() > 80) {
        return std::nullopt;
    }
    return trimmed;
}

bool isPlausibleEmail(const QString& email) {
    // Built once and reused. The domain needs at least one dot, so a bare host name is refused.
    static const QRegularExpression pattern(
        QStringLiteral("^[^@\\s]{1,64}@[A-Za-z0-9-]+(\\.[A-Za-z0-9-]+)+$"));
    return email.size() <= 254 && pattern.match(email).hasMatch();
}

nlohmann::json toJson(const QString& text) {
    return text.toStdString();
}

}  // namespace brimvale::testing::standin
