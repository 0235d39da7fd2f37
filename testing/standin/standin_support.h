#pragma once

#include "testing/standin/http_message.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <nlohmann/json.hpp>

#include <optional>

// Small pieces the stand-in service's handlers share.
namespace brimvale::testing::standin {

// {"data": data} with status 200.
HttpResponse ok(const nlohmann::json& data = nlohmann::json::object());
// {"error": {"code": code}}.
HttpResponse refuse(int status, const QString& code);

// Base64url of `bytes` random bytes (43 characters for 32).
QString randomToken(int bytes = 32);
QString randomHex(int bytes);
QString newUuid();

// A string member of a request body; nullopt when absent or not a string.
std::optional<QString> text(const nlohmann::json& body, const char* key);

// Base64url as peers write it, also taking "=" padding and the standard alphabet.
std::optional<QByteArray> decodeBase64Url(const QString& text);

// Lower-case hex SHA-256 of a raw public key.
QString deviceIdOf(const QByteArray& rawPublicKey);

// The remote-operation text a device signs.
QByteArray remotePayload(const QString& environment, const QString& origin, const QString& loginSession,
                         const QString& operation, const QStringList& fields);

// The name as a device may be called (trimmed, 1–80 UTF-16 units, no control characters).
std::optional<QString> normalizedDeviceName(const QString& name);

// Enough of an address check to refuse what no mail server would take.
bool isPlausibleEmail(const QString& email);

nlohmann::json toJson(const QString& text);

}  // namespace brimvale::testing::standin
