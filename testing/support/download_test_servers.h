#pragma once

#include "testing/support/line_reading_process.h"

#include <QByteArray>
#include <QJsonObject>
#include <QString>
#include <QTemporaryDir>

#include <memory>

namespace brimvale::testing {

// The loopback servers of testing/downloadservers/download_test_server.py, started for one test
// suite: nginx over a folder the test fills ("nginx"), the fault routes over HTTP ("fault") and
// HTTPS ("tls", trusted through certificateFile()), and a raw socket with a broken status line
// ("raw").
class DownloadTestServers {
public:
    DownloadTestServers();

    // "http://127.0.0.1:<port><path>" (https for "tls").
    QString url(const QString& server, const QString& path) const;
    // The folder nginx serves.
    QString htmlFolder() const;
    QString certificateFile() const;

    // The fault routes' generated bodies: byte i is (i * version) % 251 within each 1,004 bytes.
    static QByteArray generatedBody(qsizetype size, int version = 1);

private:
    QTemporaryDir dir_;
    std::unique_ptr<LineReadingProcess> process_;
    QJsonObject ready_;
};

}  // namespace brimvale::testing
