#include "platform/files/file_manager_revealer.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QUrl>

namespace brimvale {

namespace {

// Long enough for a file manager that the bus has to start first.
constexpr int kRevealTimeoutMs = 5000;

}  // namespace

FileManagerRevealer::FileManagerRevealer(QDBusConnection bus) : bus_(std::move(bus)) {}

void FileManagerRevealer::reveal(const QString& path, std::function<void(bool shown)> done) {
    revealAll(QStringList{path}, std::move(done));
}

void FileManagerRevealer::revealAll(const QStringList& paths, std::function<void(bool shown)> done) {
    if (!bus_.isConnected() || paths.isEmpty()) {
        done(false);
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
                     [done = std::move(done)](QDBusPendingCallWatcher* finished) {
                         finished->deleteLater();
                         done(!finished->isError());
                     });
}

}  // namespace brimvale
