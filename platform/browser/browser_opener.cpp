#include "platform/browser/browser_opener.h"

#include <QLoggingCategory>
#include <QProcess>

namespace brimvale {

namespace {
Q_LOGGING_CATEGORY(lcBrowser, "brimvale.BrowserOpener")
}

DesktopBrowserOpener::DesktopBrowserOpener(QString program, QStringList arguments, QObject* parent)
    : QObject(parent), program_(std::move(program)), arguments_(std::move(arguments)) {}

bool DesktopBrowserOpener::open(const QUrl& url, Failed failed) {
    // Not detached: its status is the only word of a browser that could not start. An opener
    // that goes on running (one that waits for the browser it started) is simply left to run.
    auto* process = new QProcess(this);
    process->setProgram(program_);
    process->setArguments(arguments_ + QStringList{QString::fromUtf8(url.toEncoded())});
    process->setStandardInputFile(QProcess::nullDevice());
    process->setStandardOutputFile(QProcess::nullDevice());
    process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    connect(process, &QProcess::finished, this, [process, failed](int code, QProcess::ExitStatus status) {
        process->deleteLater();
        if (status != QProcess::NormalExit || code != 0) {
            qCWarning(lcBrowser) << "the browser could not open the address: status" << code;
            if (failed) {
                failed();
            }
        }
    });
    process->start();
    if (!process->waitForStarted()) {
        qCWarning(lcBrowser) << "the browser opener could not start:" << process->errorString();
        // Its error is the answer here; no later call.
        process->disconnect(this);
        process->deleteLater();
        return false;
    }
    return true;
}

}  // namespace brimvale
