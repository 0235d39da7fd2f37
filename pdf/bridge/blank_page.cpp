/*
 * Builds a new document around one empty page, copying only the page boxes and the rotation from a
 * page of the source.
 */
#include "pdf/bridge/blank_page.h"

#include "pdf/bridge/document_io.h"

#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFPageObjectHelper.hh>

#include <stdexcept>

namespace brimvale {

std::optional<QByteArray> blankPageDocumentLike(const QByteArray& document, qint64 pageIndex) {
    return bv::guarded<std::optional<QByteArray>>([&]() -> std::optional<QByteArray> {
        const auto source = bv::read(document);
        auto pages = QPDFPageDocumentHelper(*source).getAllPages();
        // The sign is tested before the cast, which would turn -1 into a huge index. The throw
        // ends the work inside guarded, the same way as a failed read.
        if (pageIndex < 0 || static_cast<size_t>(pageIndex) >= pages.size()) {
            throw std::out_of_range("page index");
        }
        auto& reference = pages[static_cast<size_t>(pageIndex)];
        QPDF blank;
        blank.emptyPDF();
        auto page = QPDFObjectHandle::parse("<< /Type /Page /Resources << >> >>");
        for (const char* box : {"/MediaBox", "/CropBox", "/BleedBox", "/TrimBox", "/ArtBox"}) {
            // getAttribute follows the page tree for the boxes that inherit.
            auto value = reference.getAttribute(box, false);
            if (value.isArray()) {
                // Copies the array itself, so the new page does not share it with the source
                // document.
                page.replaceKey(box, value.shallowCopy());
            }
        }
        // Reached when the loop found no array under /MediaBox; a page needs this box, unlike the
        // other four.
        if (!page.hasKey("/MediaBox")) {
            page.replaceKey("/MediaBox", reference.getMediaBox(true).shallowCopy());
        }
        auto rotate = reference.getAttribute("/Rotate", false);
        if (rotate.isInteger()) {
            page.replaceKey("/Rotate", QPDFObjectHandle::newInteger(rotate.getIntValue()));
        }
        // The page must be an indirect object of the new document before it can join its page
        // tree.
        QPDFPageDocumentHelper(blank).addPage(QPDFPageObjectHelper(blank.makeIndirectObject(page)), false);
        return bv::write(blank);
    });
}

}  // namespace brimvale
