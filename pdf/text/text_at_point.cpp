/*
 * Finds the text run under a point by interpreting the page with the text engine and describing
 * the object that was hit. If that object belongs to an earlier edit, the text, font name and size
 * recorded with it take precedence over what is drawn. The lock and the page lookup defined here
 * are also used by the replacement code.
 */
#include "pdf/text/text_at_point.h"

#include "pdf/bridge/document_io.h"
#include "pdf/text/pdf_text_engine.h"

#include <qpdf/QPDFPageDocumentHelper.hh>

#include <stdexcept>

namespace brimvale {

namespace bv {

// One lock for the whole process; being recursive, it can be taken again by a thread that already
// holds it.
std::recursive_mutex& textLock() {
    static std::recursive_mutex lock;
    return lock;
}

QPDFObjectHandle pageAt(QPDF& pdf, long index) {
    QPDFPageDocumentHelper pages(pdf);
    // Copies attributes inherited from the page tree, such as /Resources, into each page, so that
    // the returned page dictionary is complete by itself. This changes the document in memory.
    pages.pushInheritedAttributesToPage();
    auto all = pages.getAllPages();
    if (index < 0 || static_cast<size_t>(index) >= all.size()) {
        throw std::out_of_range("page index");
    }
    return all[static_cast<size_t>(index)].getObjectHandle();
}

}  // namespace bv

std::optional<BVPDFTextRun> BVPDFTextAtPoint(const QByteArray& document, long pageIndex, double x, double y) {
    const std::lock_guard lock(bv::textLock());
    return bv::guarded<std::optional<BVPDFTextRun>>([&]() -> std::optional<BVPDFTextRun> {
        auto pdf = bv::read(document);
        auto page = bv::pageAt(*pdf, pageIndex);
        const PdfTextEngine engine(*pdf, page);
        const QPointF point(x, y);
        const int hit = engine.hit(point);
        if (hit < 0) {
            return std::nullopt;
        }
        const auto& object = engine.objects()[static_cast<size_t>(hit)];
        auto logical = object.logical;
        // The replacement looks a run up by its path, so an object without one could not be edited
        // later.
        if (object.path.empty() || object.fontSize <= 0) {
            return std::nullopt;
        }
        // A span whose property list is not one of ours cannot be traced to its logical text.
        if (!logical.isNull() && !(logical.isDictionary() && logical.getKey("/BVLogical").isString())) {
            return std::nullopt;
        }
        BVPDFTextRun run;
        run.path = object.path;
        run.point = point;
        run.placement = object.placement;
        run.bounds = object.quad.boundingRect();
        run.fontName = QString::fromStdString(object.fontName);
        run.fontSize = object.fontSize;
        // The recorded text is required at this point, while the recorded font name and size are
        // optional and fall back to the engine's values separately.
        if (logical.isDictionary()) {
            run.text = QString::fromStdString(logical.getKey("/BVLogical").getUTF8Value());
            if (logical.getKey("/BVFontName").isString()) {
                run.fontName = QString::fromStdString(logical.getKey("/BVFontName").getUTF8Value());
            }
            if (logical.getKey("/BVFontSize").isNumber()) {
                run.fontSize = logical.getKey("/BVFontSize").getNumericValue();
            }
        } else {
            run.text = object.text;
        }
        if (run.text.isEmpty()) {
            return std::nullopt;
        }
        return run;
    });
}

}  // namespace brimvale
