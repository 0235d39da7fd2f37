/*
 * Starts the Python download servers, reads their ports and certificate path from the JSON on the
 * "READY " line, and builds the URLs that tests use. generatedBody() needs no server: it computes
 * the bytes on its own.
 */
#include "testing/support/download_test_servers.h"

#include <QDir>
#include <QJsonDocument>

#include <stdexcept>

namespace brimvale::testing {

DownloadTestServers::DownloadTestServers() {
    process_ = std::make_unique<LineReadingProcess>(
        QStringLiteral("/usr/bin/python3"),
        QStringList{QStringLiteral(BRIMVALE_DOWNLOAD_TEST_SERVERS "/download_test_server.py"), dir_.path()});
    const QByteArray line = process_->waitForLine("READY ", std::chrono::seconds(60));
    if (line.isEmpty()) {
        throw std::runtime_error("the download test servers did not start");
    }
    ready_ = QJsonDocument::fromJson(line.mid(6)).object();
}

QString DownloadTestServers::url(const QString& server, const QString& path) const {
    const bool tls = server == QLatin1String("tls");
    return QStringLiteral("%1://127.0.0.1:%2%3").arg(tls ? "https" : "http").arg(ready_.value(server).toInt()).arg(path);
}

QString DownloadTestServers::htmlFolder() const {
    return QDir(dir_.path()).filePath(QStringLiteral("html"));
}

QString DownloadTestServers::certificateFile() const {
    return ready_.value(QStringLiteral("cert")).toString();
}

QByteArray DownloadTestServers::generatedBody(qsizetype size, int version) {
    QByteArray pattern;
    // 1,004 is four times 251, so repeating the pattern continues the sequence without a jump.
    // With version 2, byte 126 is 252 % 251 = 1.
    for (int i = 0; i < 251 * 4; ++i) {
        pattern.append(char((i * version) % 251));
    }
    QByteArray data;
    data.reserve(size + pattern.size());
    while (data.size() < size) {
        data.append(pattern);
    }
    // A size of 1,500 takes two patterns, 2,008 bytes, cut back here.
    data.truncate(size);
    return data;
}

}  // namespace brimvale::testing
