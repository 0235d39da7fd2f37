#include "pdf/editor/pdf_text_run_editing.h"

#include "pdf/editor/pdf_editor_model.h"
#include "pdf/editor/pdf_tool_error.h"

#include <QCoreApplication>

namespace brimvale {

PDFPickedTextRun UnavailableTextRunEditing::pickTextRun(int, QPointF) {
    if (model_.document().encrypted || !model_.document().allowsChanges) {
        throw PDFToolError(QT_TRANSLATE_NOOP("Localizable", "This PDF is read-only."));
    }
    throw PDFToolError(QT_TRANSLATE_NOOP(
        "Localizable",
        "Click an editable text run. Scanned images and outlined letters contain no editable text."));
}

void UnavailableTextRunEditing::replaceTextRun(const PDFPickedTextRun&, const QString&, int, const QUuid&) {
    throw PDFToolError(QT_TRANSLATE_NOOP("Localizable", "The text could not be replaced."));
}

}  // namespace brimvale
