/*
 * Creates editor windows, owns them in a map keyed by a fresh id, and lets go of each when it
 * closes. A window reports its end through the didClose callback, which leads to sessionClosed.
 * Ownership then passes to Qt's deferred deletion, since the window's own code may still be
 * running.
 */
#include "utilities/annotation/annotation_controller.h"

#include <QGuiApplication>
#include <QImageReader>
#include <QScreen>

namespace brimvale {

AnnotationController::AnnotationController(Pasteboard& pasteboard) : pasteboard_(pasteboard) {}

AnnotationController::~AnnotationController() {
    *alive_ = false;
    closeAllEditors();
}

void AnnotationController::openEditor(QImage image, UtilityAnnotationEditorSession::SaveHandler onSave) {
    // The id is made before the session because the callback must already carry the key of its map
    // entry.
    const QUuid id = QUuid::createUuid();
    const std::weak_ptr<bool> alive = alive_;
    auto didClose = [this, alive, id] {
        if (const auto controller = alive.lock(); controller && *controller) {
            sessionClosed(id);
        }
    };
    auto session = std::make_unique<UtilityAnnotationEditorSession>(std::move(image), std::move(onSave),
                                                                    didClose, pasteboard_);
    UtilityAnnotationEditorSession* window = session.get();
    sessions_.emplace(id, std::move(session));
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect frame = window->frameGeometry();
        frame.moveCenter(screen->availableGeometry().center());
        window->move(frame.topLeft());
    }
    window->show();
    window->raise();
    window->activateWindow();
}

bool AnnotationController::openEditor(const QString& imagePath,
                                      UtilityAnnotationEditorSession::SaveHandler onSave) {
    QImageReader reader(imagePath);
    reader.setAutoTransform(true);
    QImage image = reader.read();
    if (image.isNull()) {
        return false;
    }
    openEditor(std::move(image), std::move(onSave));
    return true;
}

void AnnotationController::closeAllEditors() {
    // The map is emptied before any window closes: a callback then finds no entry in sessionClosed
    // and returns, so neither this loop nor the ownership is disturbed.
    auto closing = std::exchange(sessions_, {});
    for (auto& [id, session] : closing) {
        UtilityAnnotationEditorSession* window = session.release();
        window->close();
        window->deleteLater();
    }
}

void AnnotationController::sessionClosed(const QUuid& id) {
    const auto found = sessions_.find(id);
    if (found == sessions_.end()) {
        return;
    }
    // The window is still handling its close: it goes once that is over.
    found->second.release()->deleteLater();
    sessions_.erase(found);
}

}  // namespace brimvale
