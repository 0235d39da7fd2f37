#include "pdf/bridge/display_copy.h"

#include "pdf/bridge/document_io.h"
#include "pdf/bridge/page_boxes.h"

namespace brimvale {

QByteArray BVPDFDisplayCopy(const QByteArray& document) {
    const auto copy = bv::guarded<std::optional<QByteArray>>([&]() -> std::optional<QByteArray> {
        auto pdf = bv::read(document);
        bool changed = false;
        for (auto page : pdf->getAllPages()) {
            // The renderer gets each box in order, whatever its engine makes of one that is not,
            // and the crop box as the layout reads it.
            changed = bv::orderPageBoxes(page) || changed;
            changed = bv::fitCropBox(page) || changed;
            auto annots = page.getKey("/Annots");
            if (!annots.isArray()) {
                continue;
            }
            for (auto annotation : annots.getArrayAsVector()) {
                if (annotation.isDictionary() && annotation.getKey("/Subtype").isNameAndEquals("/Widget") &&
                    annotation.getKey("/AP").isDictionary()) {
                    annotation.replaceKey("/Subtype", QPDFObjectHandle::newName("/Stamp"));
                    changed = true;
                }
            }
        }
        if (!changed) {
            return std::nullopt;
        }
        return bv::write(*pdf);
    });
    return copy.value_or(document);
}

}  // namespace brimvale
