#pragma once

#include "testing/support/line_reading_process.h"

#include <QJsonObject>
#include <QString>
#include <QTemporaryDir>

#include <memory>

namespace brimvale::testing {

// The loopback servers of testing/apiservers/api_test_server.py, started for one test and stopped
// with it: echo, redirect and fault routes over HTTP on two origins, HTTPS with a test-made CA and
// with an untrusted certificate, raw broken replies, a forward proxy, GraphQL.
class ApiTestServers {
public:
    ApiTestServers();

    int port(const QString& name) const;
    // "http://127.0.0.1:<port><path>" (https for the TLS servers).
    QString url(const QString& server, const QString& path) const;
    QString caFile() const;
    QString certificateFile() const;
    QString keyFile() const;
    QString folder() const { return dir_.path(); }

    // testing/apiservers/grpcurl-standin/grpcurl: grpcurl's argument lists, headings and status
    // layouts over a fixed service set, without gRPC.
    static QString grpcurlStandin();

private:
    QTemporaryDir dir_;
    std::unique_ptr<LineReadingProcess> process_;
    QJsonObject ready_;
};

}  // namespace brimvale::testing
