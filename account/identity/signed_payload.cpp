/*
 * Builds the line-based texts that get signed and checks a device challenge before its text may be
 * signed. Both kinds of payload start from the same frame, and each value passes through the line
 * break check on its way in. For a device challenge the expected beginning is rebuilt from local
 * values and compared with what the service sent.
 */
#include "account/identity/signed_payload.h"

#include "account/api/account_api_error.h"
#include "core/text_measures.h"

namespace brimvale {
namespace {

// A value with a line break would move the lines the service reads, letting one value pass for
// several.
QByteArray line(const QString& value) {
    if (value.contains(QLatin1Char('\n')) || value.contains(QLatin1Char('\r'))) {
        throw AccountAPIError(QStringLiteral("invalid_response"));
    }
    return value.toUtf8();
}

// Ends without a line feed, so callers put one before each value they add.
QByteArray frame(const char* header, const AccountEnvironment& environment, const QString& loginSession) {
    QByteArray text(header);
    text += '\n';
    text += line(environment.name) + '\n';
    text += line(environment.originText()) + '\n';
    text += line(loginSession);
    return text;
}

}  // namespace

// sizeof also counts the terminating zero: 16 characters give 17.
static_assert(sizeof(SignedPayload::kDeviceHeader) == 17, "the device header is 16 characters");
static_assert(sizeof(SignedPayload::kRemoteHeader) == 17, "the remote header is 16 characters");

QByteArray SignedPayload::devicePayloadPrefix(const AccountEnvironment& environment,
                                              const QString& loginSession, const QString& challengeId) {
    // The last line feed closes the challenge id. Without it the prefix for "c1" would also match
    // a text made for "c12".
    return frame(kDeviceHeader, environment, loginSession) + '\n' + line(challengeId) + '\n';
}

QByteArray SignedPayload::checkedDeviceSigningText(const AccountEnvironment& environment,
                                                   const QString& loginSession, const QString& challengeId,
                                                   const QString& challengeDeviceID,
                                                   const QString& signingText, const QString& localDeviceID) {
    const AccountAPIError invalid(QStringLiteral("invalid_response"));
    // An exact comparison: the same hex digits in upper case are refused.
    if (challengeDeviceID != localDeviceID) {
        throw invalid;
    }
    const QString prefix = QString::fromUtf8(devicePayloadPrefix(environment, loginSession, challengeId));
    if (!signingText.startsWith(prefix)) {
        throw invalid;
    }
    if (text::graphemeCount(QStringView(signingText).mid(prefix.size())) != kDeviceNonceLength) {
        throw invalid;
    }
    return signingText.toUtf8();
}

QByteArray SignedPayload::remotePayload(const AccountEnvironment& environment, const QString& loginSession,
                                        const QString& operation, const QStringList& fields) {
    QByteArray text = frame(kRemoteHeader, environment, loginSession);
    text += '\n' + line(operation);
    for (const QString& field : fields) {
        // The line feed goes before the field, so the last one has none after it. An empty field
        // still takes up its line and later fields keep their places.
        text += '\n' + line(field);
    }
    return text;
}

}  // namespace brimvale
