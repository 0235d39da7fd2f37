/*
 * Reads the bytes into a qpdf document, turns pages where asked and serialises the result, with
 * bv::guarded wrapped around each call to make a thrown error an empty optional.
 */
#include "pdf/bridge/document_rewrite.h"

#include "pdf/bridge/document_io.h"

#include <qpdf/QPDFPageDocumentHelper.hh>

#include <stdexcept>

namespace brimvale {

std::optional<QByteArray> BVPDFRewrite(const QByteArray& document) {
    return bv::guarded<std::optional<QByteArray>>([&]() -> std::optional<QByteArray> {
        const auto pdf = bv::read(document);
        return bv::write(*pdf);
    });
}

std::optional<QByteArray> BVPDFTransformPages(const QByteArray& document, const std::set<qint64>& indexes) {
    return bv::guarded<std::optional<QByteArray>>([&]() -> std::optional<QByteArray> {
        const auto pdf = bv::read(document);
        auto pages = QPDFPageDocumentHelper(*pdf).getAllPages();
        for (const qint64 index : indexes) {
            // The sign is tested before the cast, as -1 would become a huge size_t; of 3 pages,
            // index 2 passes and 3 throws before anything is written.
            if (index < 0 || static_cast<size_t>(index) >= pages.size()) {
                throw std::out_of_range("page index");
            }
            pages[static_cast<size_t>(index)].rotatePage(90, true);
        }
        return bv::write(*pdf);
    });
}

}  // namespace brimvale
