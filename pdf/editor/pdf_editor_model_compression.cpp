#include "pdf/editor/pdf_editor_model.h"

#include "pdf/bridge/document_facts.h"
#include "pdf/bridge/image_recompression.h"
#include "pdf/editor/pdf_tool_error.h"

#include <QCoreApplication>

namespace brimvale {

QByteArray PDFEditorModel::compressedData(const QByteArray& data, PDFCompressionQuality quality) {
    const PdfDocumentFacts input = readDocumentFacts(data);
    if (input.opening != PdfDocumentFacts::Opening::opened || input.encrypted) {
        throw PDFToolError(QT_TRANSLATE_NOOP("Localizable", "This PDF is read-only."));
    }
    const std::optional<QByteArray> compressed = BVPDFCompress(data, jpegQuality(quality));
    if (!compressed) {
        throw PDFToolError(QT_TRANSLATE_NOOP("Localizable", "The compressed PDF could not be written."));
    }
    // What comes back must still be the same document before anyone may save it.
    const PdfDocumentFacts output = readDocumentFacts(*compressed);
    if (output.opening != PdfDocumentFacts::Opening::opened || output.pageCount != input.pageCount) {
        throw PDFToolError(QT_TRANSLATE_NOOP("Localizable", "The compressed PDF could not be written."));
    }
    return compressed->size() < data.size() ? *compressed : data;
}

}  // namespace brimvale
