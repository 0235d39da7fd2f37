/*
 * Forwards picks and replacements to the model and carries the engine's run between the two calls
 * behind an untyped shared pointer.
 */
#include "pdf/editor/pdf_text_run_editing.h"

#include "pdf/editor/pdf_editor_model.h"
#include "pdf/editor/pdf_tool_error.h"

#include <QCoreApplication>

namespace brimvale {

PDFPickedTextRun ModelTextRunEditing::pickTextRun(int page, QPointF point) {
    auto run = std::make_shared<const BVPDFTextRun>(model_.pickTextRun(page, point));
    const QString text = run->text;
    return PDFPickedTextRun{text, std::move(run)};
}

void ModelTextRunEditing::replaceTextRun(const PDFPickedTextRun& run, const QString& text, int page,
                                         const QUuid& snapshotID) {
    // The cast does not check the type: engineRun must be null or come from pickTextRun above.
    const auto picked = std::static_pointer_cast<const BVPDFTextRun>(run.engineRun);
    // A run this object did not pick has nothing to find again.
    if (!picked) {
        throw PDFToolError(QT_TRANSLATE_NOOP("Localizable", "The text could not be replaced."));
    }
    model_.replaceTextRun(*picked, text, page, snapshotID);
}

}  // namespace brimvale
