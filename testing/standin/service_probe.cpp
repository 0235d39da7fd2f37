/*
 * Sends one request to the service and blocks until the reply is complete. call() builds the
 * request from the origin and TLS settings fixed at construction and parses the body; data() and
 * errorCode() then read the envelope and give null or empty for an unexpected shape.
 */
#include "testing/standin/service_probe.h"

#include <QEventLoop>
#include <QNetworkReply>
#include <QSslCertificate>
#include <QSslConfiguration>

namespace brimvale::testing {

const nlohmann::json& ServiceProbe::Reply::data() const {
    // Static because the result is a reference and the fallback must outlive the call. The other
    // result points into this Reply, so keep the Reply alive while using it.
    static const nlohmann::json kNull;
    if (json.is_object() && json.contains("data")) {
        return json["data"];
    }
    return kNull;
}

QString ServiceProbe::Reply::errorCode() const {
    // Each level is checked before it is read, since get() throws on another type: {"error":
    // "busy"} gives an empty code.
    if (json.is_object() && json.contains("error") && json["error"].is_object() &&
        json["error"].contains("code") && json["error"]["code"].is_string()) {
        return QString::fromStdString(json["error"]["code"].get<std::string>());
    }
    return {};
}

ServiceProbe::ServiceProbe(QString origin, const QString& caFilePath, QString environmentName)
    : origin_(std::move(origin)), environmentName_(std::move(environmentName)) {
    tls_ = QSslConfiguration::defaultConfiguration();
    // Replaces the default CA list, so a server certified by another CA fails the handshake and
    // shows as status 0.
    tls_.setCaCertificates(QSslCertificate::fromPath(caFilePath));
}

ServiceProbe::Reply ServiceProbe::call(const QString& path, const std::optional<nlohmann::json>& body,
                                       const QString& token, const std::optional<QString>& environment) {
    QNetworkRequest request(QUrl(origin_ + path));
    request.setSslConfiguration(tls_);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    const QString named = environment.value_or(environmentName_);
    if (!named.isEmpty()) {
        request.setRawHeader("X-Brimvale-Environment", named.toUtf8());
    }
    if (!token.isEmpty()) {
        request.setRawHeader("Authorization", "Bearer " + token.toUtf8());
    }
    QNetworkReply* reply = nullptr;
    if (body) {
        request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
        reply = network_.post(request, QByteArray::fromStdString(body->dump()));
    } else {
        reply = network_.get(request);
    }
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    // A reply that has already finished would not emit finished() again, and the loop would never
    // end.
    if (!reply->isFinished()) {
        loop.exec();
    }
    Reply result;
    result.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    result.body = reply->readAll();
    result.json = nlohmann::json::parse(result.body.constBegin(), result.body.constEnd(), nullptr, false);
    if (result.json.is_discarded()) {
        result.json = nullptr;
    }
    reply->deleteLater();
    return result;
}

}  // namespace brimvale::testing
