#include "files/window/reveal_in_file_manager.h"

#include "foundation/controls/reveal_in_file_manager.h"
#include "platform/files/file_manager_revealer.h"

#include <QApplication>

namespace brimvale {

// The revealer opens the enclosing folder itself where no file manager takes the request.
void revealURLInFinder(const QString& path, QDBusConnection bus) {
    FileManagerRevealer revealer(std::move(bus));
    revealShowingFailure(revealer, {path}, QApplication::activeWindow());
}

}  // namespace brimvale
