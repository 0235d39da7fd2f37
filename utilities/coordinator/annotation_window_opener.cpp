/*
 * Hands each request to the annotation controller, turning down a null image with false before any
 * editor is asked for.
 */
#include "utilities/coordinator/annotation_window_opener.h"

#include "utilities/annotation/annotation_controller.h"

namespace brimvale {

bool AnnotationWindowOpener::openEditor(const QImage& image, SaveHandler save) {
    if (image.isNull()) {
        return false;
    }
    controller_.openEditor(image, std::move(save));
    return true;
}

void AnnotationWindowOpener::closeAll() {
    controller_.closeAllEditors();
}

}  // namespace brimvale
