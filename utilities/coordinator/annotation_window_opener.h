#pragma once

#include "utilities/coordinator/annotation_editor_opener.h"

namespace brimvale {

class AnnotationController;

// The coordinator's annotation editors on this desktop: a window of the annotation controller
// per request. Does not own the controller. Main thread.
class AnnotationWindowOpener : public AnnotationEditorOpener {
public:
    explicit AnnotationWindowOpener(AnnotationController& controller) : controller_(controller) {}

    bool openEditor(const QImage& image, SaveHandler save) override;
    void closeAll() override;

private:
    AnnotationController& controller_;
};

}  // namespace brimvale
