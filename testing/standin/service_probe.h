#pragma once

#include <QByteArray>
#include <QNetworkAccessManager>
#include <QSslConfiguration>
#include <QString>

#include <nlohmann/json.hpp>

#include <memory>
#include <optional>

namespace brimvale::testing {

// A plain client of the stand-in service for its own tests and the executable's self-check: one
// request at a time, waited for in a local event loop, trusting the stand-in's CA file. Not the
// application's client; it sends exactly what it is given.
class ServiceProbe {
public:
    struct Reply {
        int status = 0;  // 0 when the transport failed
        QByteArray body;
        nlohmann::json json;  // null when the body is not JSON

        // "data" of a success envelope, or null.
        const nlohmann::json& data() const;
        // "error.code" of a failure envelope, or empty.
        QString errorCode() const;
    };

    ServiceProbe(QString origin, const QString& caFilePath,
                 QString environmentName = QStringLiteral("local"));

    // POST with a JSON body when `body` is given, else GET. `token` goes into "Authorization";
    // `environment` overrides the environment header (an empty text leaves the header out).
    Reply call(const QString& path, const std::optional<nlohmann::json>& body = std::nullopt,
               const QString& token = {}, const std::optional<QString>& environment = std::nullopt);

private:
    QString origin_;
    QString environmentName_;
    QSslConfiguration tls_;
    QNetworkAccessManager network_;
};

}  // namespace brimvale::testing
