#include "testing/standin/standin_server.h"

#include "testing/support/wait_until.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSslConfiguration>
#include <QTemporaryDir>
#include <QWebSocket>

#include <gtest/gtest.h>

#include <memory>

namespace brimvale::testing {
namespace {

struct Fetched {
    int status = 0;
    QByteArray body;
    QNetworkReply::NetworkError error = QNetworkReply::NoError;
    QByteArray location;
};

class StandInServerTest : public ::testing::Test {
protected:
    QNetworkRequest request(const QString& path) const {
        QNetworkRequest request(server_->url(path));
        QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
        tls.setCaCertificates(QSslCertificate::fromPath(server_->caFilePath()));
        request.setSslConfiguration(tls);
        request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
        return request;
    }

    Fetched fetch(const QNetworkRequest& request, const QByteArray& method = "GET",
                  const QByteArray& body = {}) {
        std::unique_ptr<QNetworkReply> reply(network_.sendCustomRequest(request, method, body));
        EXPECT_TRUE(waitUntil([&] { return reply->isFinished(); }));
        Fetched fetched;
        fetched.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        fetched.body = reply->readAll();
        fetched.error = reply->error();
        fetched.location = reply->rawHeader("Location");
        return fetched;
    }

    Fetched fetch(const QString& path) { return fetch(request(path)); }

    QTemporaryDir folder_;
    std::unique_ptr<StandInServer> server_ = std::make_unique<StandInServer>(folder_.path());
    QNetworkAccessManager network_;
};

TEST_F(StandInServerTest, ServesRoutesOverTlsTrustedThroughTheCaFile) {
    server_->route("POST", "/v1/echo", [](const HttpRequest& request) {
        return HttpResponse::text(201, request.method + " " + request.path.toUtf8() + " " +
                                           request.query.queryItemValue("q").toUtf8() + " " + request.body +
                                           " " + request.header("x-probe"));
    });
    QNetworkRequest probe = request("/v1/echo?q=a%20b");
    probe.setRawHeader("X-Probe", "seen");
    const Fetched fetched = fetch(probe, "POST", "hello");
    EXPECT_EQ(fetched.error, QNetworkReply::NoError);
    EXPECT_EQ(fetched.status, 201);
    EXPECT_EQ(fetched.body, "POST /v1/echo a b hello seen");
    EXPECT_EQ(fetch("/nowhere").status, 404);
    ASSERT_EQ(server_->requests().size(), 2u);
    EXPECT_EQ(server_->requests()[0].body, "hello");
}

}  // namespace
}  // namespace brimvale::testing
