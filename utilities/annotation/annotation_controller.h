#pragma once

#include "utilities/annotation/annotation_editor_session.h"

#include <QImage>
#include <QUuid>

#include <map>
#include <memory>

namespace brimvale {

class Pasteboard;

// Opens annotation editor windows and keeps each alive while it is open. Every request opens a
// new window, also for a capture already being edited. The coordinator makes one and keeps it
// for the life of the process. Main thread.
class AnnotationController {
public:
    explicit AnnotationController(Pasteboard& pasteboard);
    ~AnnotationController();

    // Shows a new editor on `image`, centred and in front; Save hands the edited image to
    // `onSave` (see UtilityAnnotationEditorSession::SaveHandler).
    void openEditor(QImage image, UtilityAnnotationEditorSession::SaveHandler onSave);
    // The same for a saved capture's picture file, turned as its orientation says; false, and no
    // editor, when the file cannot be read as a picture.
    bool openEditor(const QString& imagePath, UtilityAnnotationEditorSession::SaveHandler onSave);
    // Closes every open editor, discarding its edits.
    void closeAllEditors();

    const std::map<QUuid, std::unique_ptr<UtilityAnnotationEditorSession>>& sessions() const {
        return sessions_;
    }

private:
    void sessionClosed(const QUuid& id);

    Pasteboard& pasteboard_;
    std::map<QUuid, std::unique_ptr<UtilityAnnotationEditorSession>> sessions_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace brimvale
