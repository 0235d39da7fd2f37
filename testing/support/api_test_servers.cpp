/*
 * Starts the Python script that runs the loopback servers and answers questions about them from
 * the one JSON object it prints after "READY ". The constructor blocks for up to 60 seconds for
 * that line and throws if it does not come, so the other methods can read the object without
 * waiting.
 */
#include "testing/support/api_test_servers.h"

#include <QJsonDocument>

#include <stdexcept>

namespace brimvale::testing {

ApiTestServers::ApiTestServers() {
    process_ = std::make_unique<LineReadingProcess>(
        QStringLiteral("/usr/bin/python3"),
        QStringList{QStringLiteral(BRIMVALE_API_TEST_SERVERS "/api_test_server.py"), dir_.path()});
    const QByteArray line = process_->waitForLine("READY ", std::chrono::seconds(60));
    if (line.isEmpty()) {
        throw std::runtime_error("the API test servers did not start");
    }
    // Six is the length of "READY "; the rest of the line is the JSON.
    ready_ = QJsonDocument::fromJson(line.mid(6)).object();
}

int ApiTestServers::port(const QString& name) const {
    // A name the script did not report gives port 0.
    return ready_.value(name).toInt();
}

QString ApiTestServers::url(const QString& server, const QString& path) const {
    const bool tls = server == QLatin1String("https") || server == QLatin1String("untrusted") ||
                     server == QLatin1String("h2");
    return QStringLiteral("%1://127.0.0.1:%2%3").arg(tls ? "https" : "http").arg(port(server)).arg(path);
}

QString ApiTestServers::grpcurlStandin() {
    return QStringLiteral(BRIMVALE_API_TEST_SERVERS "/grpcurl-standin/grpcurl");
}

QString ApiTestServers::caFile() const {
    return ready_.value(QStringLiteral("ca")).toString();
}

QString ApiTestServers::certificateFile() const {
    return ready_.value(QStringLiteral("cert")).toString();
}

QString ApiTestServers::keyFile() const {
    return ready_.value(QStringLiteral("key")).toString();
}

}  // namespace brimvale::testing
