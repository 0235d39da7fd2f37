/*
 * Makes the shared controller, a null one that only collects the files openPDFFiles() passes to
 * it.
 */
#include "app/lifetime/pdf_editor_window_controller.h"

#include "app/lifetime/shared_instance.h"

namespace brimvale {

PDFEditorWindowController& PDFEditorWindowController::shared() {
    static PDFEditorWindowController* const instance = makeSharedInstance<NullPDFEditorWindowController>();
    return *instance;
}

}  // namespace brimvale
