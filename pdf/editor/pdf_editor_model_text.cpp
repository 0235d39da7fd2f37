/*
 * Picks a run of original text from the current snapshot and replaces it through the bridge. A
 * pick leaves the model alone; a replacement produces new document bytes and commits them as one
 * history step. The two calls are tied together by the snapshot id, which the caller keeps from
 * the pick and hands back.
 */
#include "pdf/editor/pdf_editor_model.h"

#include "pdf/editor/pdf_tool_error.h"
#include "pdf/text/text_at_point.h"
#include "pdf/text/text_replacement.h"

#include <QCoreApplication>

namespace brimvale {

BVPDFTextRun PDFEditorModel::pickTextRun(int page, QPointF point) const {
    if (document_.encrypted || !document_.allowsChanges) {
        throw PDFToolError(QT_TRANSLATE_NOOP("Localizable", "This PDF is read-only."));
    }
    auto run = BVPDFTextAtPoint(snapshot_.data, page, point.x(), point.y());
    if (!run) {
        throw PDFToolError(QT_TRANSLATE_NOOP(
            "Localizable",
            "Click an editable text run. Scanned images and outlined letters contain no editable text."));
    }
    return *run;
}

void PDFEditorModel::replaceTextRun(const BVPDFTextRun& picked, const QString& text, int page,
                                    const QUuid& snapshotID) {
    // A run is located within the bytes it was picked from. Any commit or undo in between gives
    // another id, and the run might then point at different text.
    if (snapshot_.id != snapshotID || document_.encrypted || !document_.allowsChanges) {
        throw PDFToolError(QT_TRANSLATE_NOOP("Localizable", "The document changed. Select the text again."));
    }
    // The bridge notes on its own copy whether the run needed its original font.
    BVPDFTextRun run = picked;
    // Canonically equivalent texts (composed or decomposed accents) are the same text.
    if (text.normalized(QString::NormalizationForm_D) == run.text.normalized(QString::NormalizationForm_D)) {
        return;
    }
    // The call may set replacementRequiresOriginalFont on run, so the flag is read only after a
    // failure.
    const auto replaced = BVPDFReplaceText(snapshot_.data, page, run, text);
    if (!replaced) {
        if (run.replacementRequiresOriginalFont) {
            throw PDFToolError(QT_TRANSLATE_NOOP(
                "Localizable",
                "This text is part of a clipping path. Choose characters supported by its original font."));
        }
        throw PDFToolError(QT_TRANSLATE_NOOP("Localizable", "The text could not be replaced."));
    }
    // Selects the model's current page, which need not be the page argument.
    commit(*replaced, {page_});
}

}  // namespace brimvale
