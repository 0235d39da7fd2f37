#include "platform/files/file_manager_revealer.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QFileInfo>
#include <QProcess>
#include <QTimer>
#include <QUrl>

#include <memory>

namespace brimvale {

namespace {

// Long enough for a file manager that the bus has to start first.
constexpr int kRevealTimeoutMs = 5000;
// An opener still running by then has started the folder's window and waits for it to close.
constexpr int kOpenerAnswerMs = 3000;

// A QProcess of its own rather than a ChildProcess: the folder's window may outlive this call,
// and this application, so the opener is neither stopped nor waited for past its answer.
void openFolder(const QString& opener, const QString& path, std::function<void(bool shown)> done) {
    auto* process = new QProcess;
    auto answered = std::make_shared<bool>(false);
    const auto answer = [answered, done](bool shown) {
        if (!*answered) {
            *answered = true;
            done(shown);
        }
    };
    QObject::connect(process, &QProcess::errorOccurred, process, [process, answer](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart) {
            answer(false);
            process->deleteLater();
        }
    });
    QObject::connect(process, &QProcess::finished, process, [process, answer](int code, QProcess::ExitStatus status) {
        answer(status == QProcess::NormalExit && code == 0);
        process->deleteLater();
    });
    QTimer::singleShot(kOpenerAnswerMs, process, [process, answer] {
        if (process->state() == QProcess::Running) {
            answer(true);
        }
    });
    process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process->setStandardOutputFile(QProcess::nullDevice());
    process->start(opener, {QFileInfo(path).absolutePath()});
}

}  // namespace

FileManagerRevealer::FileManagerRevealer(QDBusConnection bus, QString opener)
    : bus_(std::move(bus)), opener_(std::move(opener)) {}

void FileManagerRevealer::reveal(const QString& path, std::function<void(bool shown)> done) {
    revealAll(QStringList{path}, std::move(done));
}

void FileManagerRevealer::revealAll(const QStringList& paths, std::function<void(bool shown)> done) {
    if (paths.isEmpty()) {
        done(false);
        return;
    }
    if (!bus_.isConnected()) {
        openFolder(opener_, paths.front(), std::move(done));
        return;
    }
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("/org/freedesktop/FileManager1"),
        QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("ShowItems"));
    // One call for all of them, so one window shows them selected together.
    QStringList uris;
    for (const QString& path : paths) {
        uris << QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded);
    }
    call << uris << QString();
    auto* watcher = new QDBusPendingCallWatcher(bus_.asyncCall(call, kRevealTimeoutMs));
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, watcher,
                     [opener = opener_, first = paths.front(), done = std::move(done)](QDBusPendingCallWatcher* finished) {
                         finished->deleteLater();
                         if (!finished->isError()) {
                             done(true);
                             return;
                         }
                         openFolder(opener, first, done);
                     });
}


}  // namespace brimvale
