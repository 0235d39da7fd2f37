#include "downloads/views/download_file_manager.h"

#include "foundation/controls/reveal_in_file_manager.h"
#include "platform/files/file_manager_revealer.h"

#include <QApplication>
#include <QPointer>
#include <QWidget>

namespace brimvale {

void showInFileManager(const QUrl& file, QDBusConnection bus, std::function<void(bool shown)> done) {
    const QString path = file.toLocalFile();
    FileManagerRevealer revealer(std::move(bus));
    // The revealer opens the enclosing folder itself where no file manager takes the request;
    // when nothing could, the user is told.
    const QPointer<QWidget> window(QApplication::activeWindow());
    revealer.reveal(path, [path, window, done = std::move(done)](bool shown) {
        if (!shown) {
            showRevealFailure(path, window.data());
        }
        if (done) {
            done(shown);
        }
    });
}

}  // namespace brimvale
