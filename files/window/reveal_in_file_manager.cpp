#include "files/window/reveal_in_file_manager.h"

#include "platform/files/file_manager_revealer.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QUrl>

#include <memory>

namespace brimvale {

void revealURLInFinder(const QString& path, QDBusConnection bus) {
    auto revealer = std::make_shared<FileManagerRevealer>(std::move(bus));
    revealer->reveal(path, [revealer, path](bool shown) {
        if (!shown) {
            QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo(path).absolutePath()));
        }
    });
}

}  // namespace brimvale
