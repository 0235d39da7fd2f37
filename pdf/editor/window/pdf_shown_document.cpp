/*
 * Loads the drawing copy of a document's bytes into Qt PDF through an in-memory buffer and renders
 * whole pages or clipped parts of them. A call to show comes first, as both render calls draw from
 * the document it loaded.
 */
#include "pdf/editor/window/pdf_shown_document.h"

#include "pdf/bridge/display_copy.h"

#include <QPdfDocument>
#include <QPdfDocumentRenderOptions>

namespace brimvale {

PDFShownDocument::PDFShownDocument(QObject* parent) : QObject(parent), document_(new QPdfDocument(this)) {}

PDFShownDocument::~PDFShownDocument() {
    // The child document is deleted by QObject's destructor, after buffer_ is already gone, so it
    // lets go of the device here.
    document_->close();
}

bool PDFShownDocument::show(const QByteArray& data) {
    if (shownBytes_.isSharedWith(data) && document_->pageCount() > 0) {
        return false;
    }
    // The document reads from buffer_, so it is closed before the buffer gets other bytes.
    document_->close();
    buffer_.close();
    shownBytes_ = data;
    buffer_.setData(BVPDFDisplayCopy(shownBytes_));
    buffer_.open(QIODevice::ReadOnly);
    document_->load(&buffer_);
    return true;
}

QImage PDFShownDocument::render(int page, const QSize& size) const {
    // Qt PDF leaves annotations out unless asked: markups, notes, ink and filled fields are part
    // of what the editor shows.
    QPdfDocumentRenderOptions options;
    options.setRenderFlags(QPdfDocumentRenderOptions::RenderFlag::Annotations);
    return document_->render(page, size, options);
}

}  // namespace brimvale

namespace brimvale {

QImage PDFShownDocument::render(int page, const QSize& size, const QRect& clip) const {
    QPdfDocumentRenderOptions options;
    options.setRenderFlags(QPdfDocumentRenderOptions::RenderFlag::Annotations);
    options.setScaledSize(size);
    options.setScaledClipRect(clip);
    return document_->render(page, clip.size(), options);
}

}  // namespace brimvale
