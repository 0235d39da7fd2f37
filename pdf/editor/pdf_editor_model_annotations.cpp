#include "pdf/editor/pdf_editor_model.h"

#include "pdf/bridge/form_fields.h"
#include "pdf/bridge/form_write_back.h"
#include "pdf/bridge/page_layout.h"
#include "pdf/editor/pdf_annotation_builder.h"
#include "pdf/editor/pdf_tool_error.h"

#include <QCoreApplication>
#include <QFontMetricsF>
#include <QTextDocument>

#include <algorithm>
#include <cmath>

namespace brimvale {

namespace {

std::optional<QPDFObjectHandle> pageOf(QPDF& pdf, int page) {
    auto pages = pdf.getAllPages();
    if (page < 0 || page >= static_cast<int>(pages.size())) {
        return std::nullopt;
    }
    return pages[static_cast<size_t>(page)];
}

QPDFObjectHandle requirePage(QPDF& pdf, int page) {
    auto found = pageOf(pdf, page);
    if (!found) {
        throw PDFToolError(QT_TRANSLATE_NOOP("Localizable", "The page could not be opened."));
    }
    return *found;
}

QRectF boundsOfPoints(const std::vector<std::vector<QPointF>>& strokes) {
    std::optional<QRectF> bounds;
    for (const auto& stroke : strokes) {
        for (const auto& point : stroke) {
            // By hand: QRectF::united treats a rectangle without width and height as absent.
            bounds =
                bounds
                    ? QRectF(QPointF(std::min(bounds->left(), point.x()), std::min(bounds->top(), point.y())),
                             QPointF(std::max(bounds->right(), point.x()),
                                     std::max(bounds->bottom(), point.y())))
                    : QRectF(point, QSizeF(0, 0));
        }
    }
    return bounds.value_or(QRectF()).adjusted(-2, -2, 2, 2);
}

// The free-text box's size for `text` on a page showing `area` (displayed orientation).
QSizeF freeTextSize(const QString& text, const QSizeF& area) {
    const QFont font = annotations::textFont();
    const QFontMetricsF metrics(font);
    const double width =
        std::min(std::max(std::ceil(metrics.horizontalAdvance(text)) + 12, 32.0), area.width());
    QTextDocument document;
    document.setDefaultFont(font);
    document.setDocumentMargin(0);
    document.setPlainText(text);
    document.setTextWidth(std::max(width - 8, 1.0));
    const double height = std::min(std::max(std::ceil(document.size().height()) + 8, 23.0), area.height());
    return {width, height};
}

}  // namespace

void PDFEditorModel::addMarkups(const std::vector<PDFMarkupLine>& lines, const QString& subtype,
                                const QColor& color) {
    refuseChanges();
    if (lines.empty()) {
        return;
    }
    rewrite({page_}, [&](QPDF& pdf) {
        for (const auto& line : lines) {
            auto page = pageOf(pdf, line.page);
            if (line.bounds.isEmpty() || !page) {
                continue;
            }
            annotations::addToPage(pdf, *page, annotations::markup(pdf, subtype, line.bounds, color));
        }
    });
}

void PDFEditorModel::addInk(const std::vector<std::vector<QPointF>>& strokes, int page, const QColor& color) {
    if (std::all_of(strokes.begin(), strokes.end(), [](const auto& stroke) { return stroke.empty(); })) {
        return;
    }
    const QRectF bounds = boundsOfPoints(strokes);
    rewrite({page_}, [&](QPDF& pdf) {
        auto target = requirePage(pdf, page);
        annotations::addToPage(pdf, target, annotations::ink(pdf, strokes, bounds, color));
    });
}

void PDFEditorModel::removeAnnotation(int index, int page) {
    rewrite({page_}, [&](QPDF& pdf) {
        auto target = pageOf(pdf, page);
        if (!target) {
            return;
        }
        auto counted = bv::countedAnnotations(*target);
        if (index < 0 || index >= static_cast<int>(counted.size())) {
            return;
        }
        auto victim = counted[static_cast<size_t>(index)];
        auto annots = target->getKey("/Annots");
        for (int i = annots.getArrayNItems() - 1; i >= 0; --i) {
            auto entry = annots.getArrayItem(i);
            const bool same = entry.isIndirect() ? entry.getObjGen() == victim.getObjGen()
                                                 : entry.unparse() == victim.unparse();
            if (same) {
                annots.eraseItem(i);
                break;
            }
        }
    });
}

void PDFEditorModel::addText(const QString& text, int page, std::optional<int> existing, bool freeText,
                             QPointF at) {
    refuseChanges();
    const auto layout = BVPDFPageLayout(snapshot_.data, page);
    if (!layout) {
        throw PDFToolError(QT_TRANSLATE_NOOP("Localizable", "The page could not be opened."));
    }
    const QTransform toDisplay = layout->userToDisplay();
    const QTransform toPage = toDisplay.inverted();
    const QRectF area(QPointF(0, 0), layout->displaySize());
    const QSizeF size = freeText ? freeTextSize(text, area.size()) : QSizeF(22, 22);
    const auto place = [&](QPointF topLeft) {
        const double x = std::max(area.left(), std::min(area.right() - size.width(), topLeft.x()));
        const double y = std::max(area.top(), std::min(area.bottom() - size.height(), topLeft.y()));
        return toPage.mapRect(QRectF(QPointF(x, y), size));
    };
    if (existing && *existing >= 0 && *existing < static_cast<int>(layout->annotations.size())) {
        const PdfAnnotationInfo& annotation = layout->annotations[static_cast<size_t>(*existing)];
        if (annotation.subtype == QLatin1String("Widget") && annotation.fieldType == QLatin1String("Tx")) {
            if (annotation.fieldFlags & bv::kFieldReadOnly) {
                throw PDFToolError(QT_TRANSLATE_NOOP("Localizable", "This PDF is read-only."));
            }
            const auto written =
                BVPDFSetTextFieldValue(snapshot_.data, page, *existing, text, annotation.objectNumber);
            if (!written) {
                throw PDFToolError(QT_TRANSLATE_NOOP("Localizable", "This PDF is read-only."));
            }
            commit(*written, {page_});
            return;
        }
        // Keeps the top-left corner as shown.
        const QRectF shown = toDisplay.mapRect(annotation.rect);
        const QRectF bounds = freeText ? place(shown.topLeft()) : annotation.rect;
        const int position = *existing;
        rewrite({page_}, [&](QPDF& pdf) {
            auto target = requirePage(pdf, page);
            auto counted = bv::countedAnnotations(target);
            annotations::setText(pdf, counted.at(static_cast<size_t>(position)), bounds, text);
        });
        return;
    }
    const QRectF bounds = place(toDisplay.map(at));
    rewrite({page_}, [&](QPDF& pdf) {
        auto target = requirePage(pdf, page);
        annotations::addToPage(
            pdf, target,
            freeText ? annotations::freeText(pdf, bounds, text) : annotations::note(pdf, bounds, text));
    });
}

void PDFEditorModel::setFormValues(int index, int page, const QStringList& values,
                                   std::optional<int> objectNumber) {
    refuseChanges();
    const auto written = BVPDFSetFormValues(snapshot_.data, page, index, values, objectNumber);
    if (!written) {
        throw PDFToolError(QT_TRANSLATE_NOOP("Localizable", "This PDF is read-only."));
    }
    commit(*written, {page_});
}

}  // namespace brimvale
