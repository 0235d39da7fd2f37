#include "testing/standin/http_message.h"

namespace brimvale::testing {
namespace {

QByteArray findHeader(const HttpHeaders& headers, QByteArrayView name) {
    for (const auto& [key, value] : headers) {
        if (key.compare(name, Qt::CaseInsensitive) == 0) {
            return value;
        }
    }
    return {};
}

}  // namespace

QByteArray HttpRequest::header(QByteArrayView name) const {
    return findHeader(headers, name);
}

bool HttpRequest::hasHeader(QByteArrayView name) const {
    for (const auto& header : headers) {
        if (header.first.compare(name, Qt::CaseInsensitive) == 0) {
            return true;
        }
    }
    return false;
}

std::optional<nlohmann::json> HttpRequest::json() const {
    nlohmann::json parsed = nlohmann::json::parse(body.constBegin(), body.constEnd(), nullptr, false);
    if (parsed.is_discarded()) {
        return std::nullopt;
    }
    return parsed;
}

HttpResponse HttpResponse::json(int status, const nlohmann::json& body) {
    HttpResponse response;
    response.status = status;
    response.body = QByteArray::fromStdString(body.dump());
    response.headers.emplace_back("Content-Type", "application/json");
    return response;
}

HttpResponse HttpResponse::text(int status, QByteArray body) {
    HttpResponse response;
    response.status = status;
    response.body = std::move(body);
    response.headers.emplace_back("Content-Type", "text/plain; charset=utf-8");
    return response;
}

HttpResponse HttpResponse::redirect(int status, QByteArray location) {
    HttpResponse response;
    response.status = status;
    response.headers.emplace_back("Location", std::move(location));
    return response;
}

HttpResponse& HttpResponse::withHeader(QByteArray name, QByteArray value) {
    headers.emplace_back(std::move(name), std::move(value));
    return *this;
}

QByteArray HttpResponse::header(QByteArrayView name) const {
    return findHeader(headers, name);
}

}  // namespace brimvale::testing
