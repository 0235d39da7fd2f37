#pragma once

#include "account/api/account_api.h"
#include "account/api/account_api_error.h"
#include "core/json_error.h"
#include "core/json_reader.h"

#include <QDateTime>
#include <QString>

#include <algorithm>
#include <cmath>
#include <exception>
#include <optional>

#include <qcoro/qcorotask.h>
#include <nlohmann/json.hpp>

// Helpers the session's operations share; not part of its interface.
namespace brimvale::account_reply {

// Request bodies are JSON, built from the session's QStrings.
inline std::string utf8(const QString& text) {
    return text.toStdString();
}

// The "data" member of a reply, read as T; a reply that does not read is logged with the failing
// member and its JsonError passed on.
template <typename T>
T read(const nlohmann::json& data) {
    try {
        return json::read<T>(data, "data");
    } catch (const json::JsonError& error) {
        AccountAPI::logDecodingFailure(error);
        throw;
    }
}

// Sends one request and returns the "data" member of its reply (keys converted to camelCase
// unless asked not to).
inline QCoro::Task<nlohmann::json> requestData(AccountAPI api, QString path,
                                               std::optional<nlohmann::json> body,
                                               std::optional<QString> accessToken,
                                               QList<AccountQueryItem> query = {}, bool convertKeys = true) {
    const nlohmann::json document = co_await api.requestDocument(std::move(path), std::move(body),
                                                                 std::move(accessToken), std::move(query),
                                                                 convertKeys, {});
    if (!document.is_object() || !document.contains("data")) {
        const json::JsonError missing(std::string("data"), QStringLiteral("is missing."));
        AccountAPI::logDecodingFailure(missing);
        throw missing;
    }
    co_return document["data"];
}

// `now` plus a number of seconds the service sent. A value that is not finite counts as none, and
// the span is kept within a century, so no reply can overflow the date arithmetic.
inline QDateTime addServiceSeconds(const QDateTime& now, double seconds) {
    constexpr double kLimit = 100.0 * 365 * 24 * 3600;
    if (!std::isfinite(seconds)) {
        seconds = 0;
    }
    seconds = std::clamp(seconds, -kLimit, kLimit);
    return now.addMSecs(static_cast<qint64>(std::llround(seconds * 1000.0)));
}

// "unauthorized" and "refresh_reused": the service has ended this login.
inline bool isSessionEnding(std::exception_ptr error) {
    try {
        std::rethrow_exception(error);
    } catch (const AccountAPIError& e) {
        return e.code() == QStringLiteral("unauthorized") || e.code() == QStringLiteral("refresh_reused");
    } catch (...) {
        return false;
    }
}

}  // namespace brimvale::account_reply
