#include "downloads/views/download_file_manager.h"

#include "platform/files/file_manager_revealer.h"

#include <QDesktopServices>
#include <QFileInfo>

namespace brimvale {

void showInFileManager(const QUrl& file, QDBusConnection bus, std::function<void(bool shown)> done) {
    const QString path = file.toLocalFile();
    FileManagerRevealer revealer(std::move(bus));
    revealer.reveal(path, [path, done = std::move(done)](bool shown) {
        if (!shown) {
            QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo(path).absolutePath()));
        }
        if (done) {
            done(shown);
        }
    });
}

}  // namespace brimvale
