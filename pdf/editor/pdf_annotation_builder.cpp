/*
 * Builds PDF annotation dictionaries together with the content streams that draw them. The
 * builders start from baseAnnotation, add the keys their subtype needs and hang a form XObject
 * under /AP /N; note and freeText leave text and drawing to setText, which can also redo both
 * later. What a builder returns belongs to no page until addToPage is called with it. Coordinates
 * stay in page space, where a QRectF's top() is the lower edge.
 */
#include "pdf/editor/pdf_annotation_builder.h"

#include "pdf/bridge/drawn_form.h"

#include <QFontDatabase>
#include <QPainter>
#include <QPdfWriter>
#include <QTextDocument>
#include <QTextOption>

#include <sstream>

namespace brimvale::annotations {

namespace {

// Formats an operand for a content stream: 0.5 becomes "0.5000". The classic locale keeps the
// decimal separator a point and std::fixed rules out exponents, as PDF numbers allow neither a
// comma nor "1e-05".
std::string number(double value) {
    std::ostringstream out;
    out.imbue(std::locale::classic());
    out.precision(4);
    out << std::fixed << value;
    return out.str();
}

// With y up, top() is the smaller y, so this order gives the lower-left and then the upper-right
// corner: QRectF(100, 500, 200, 14) becomes [100 500 300 514].
QPDFObjectHandle rectangle(const QRectF& r) {
    return QPDFObjectHandle::newArray(QPDFObjectHandle::Rectangle(r.left(), r.top(), r.right(), r.bottom()));
}

QPDFObjectHandle colorArray(const QColor& color) {
    const QColor rgb = color.toRgb();
    return QPDFObjectHandle::newArray(std::vector<QPDFObjectHandle>{
        QPDFObjectHandle::newReal(rgb.redF(), 4), QPDFObjectHandle::newReal(rgb.greenF(), 4),
        QPDFObjectHandle::newReal(rgb.blueF(), 4)});
}

std::string colorOperands(const QColor& color) {
    const QColor rgb = color.toRgb();
    return number(rgb.redF()) + " " + number(rgb.greenF()) + " " + number(rgb.blueF());
}

QPDFObjectHandle baseAnnotation(const char* subtype, const QRectF& bounds) {
    auto annotation = QPDFObjectHandle::newDictionary();
    annotation.replaceKey("/Type", QPDFObjectHandle::newName("/Annot"));
    annotation.replaceKey("/Subtype", QPDFObjectHandle::newName(subtype));
    annotation.replaceKey("/Rect", rectangle(bounds));
    // Printed, as viewers print what the user marked.
    annotation.replaceKey("/F", QPDFObjectHandle::newInteger(4));
    return annotation;
}

// An appearance stream over `bounds` in page space, drawn by `content`.
QPDFObjectHandle appearance(QPDF& pdf, const QRectF& bounds, const std::string& content,
                            QPDFObjectHandle resources = QPDFObjectHandle::newDictionary()) {
    // The stream becomes an object of `pdf`, so the annotation must go into the same document. Its
    // /BBox equals the annotation's /Rect and it has no /Matrix, so viewers place the form
    // unchanged and `content` can use page coordinates.
    auto stream = QPDFObjectHandle::newStream(&pdf, content);
    auto dict = stream.getDict();
    dict.replaceKey("/Type", QPDFObjectHandle::newName("/XObject"));
    dict.replaceKey("/Subtype", QPDFObjectHandle::newName("/Form"));
    dict.replaceKey("/BBox", rectangle(bounds));
    dict.replaceKey("/Resources", resources);
    return stream;
}

// Taking the handle by value still changes the caller's dictionary, because copies of a
// QPDFObjectHandle refer to the same object.
void setNormalAppearance(QPDFObjectHandle annotation, QPDFObjectHandle stream) {
    auto ap = QPDFObjectHandle::newDictionary();
    ap.replaceKey("/N", stream);
    annotation.replaceKey("/AP", ap);
}

// A form holding Qt's drawing of `text` wrapped to the box, for free text.
QPDFObjectHandle textAppearance(QPDF& pdf, const QRectF& bounds, const QString& text) {
    auto form = bv::drawnForm(pdf, bounds, [&](QPainter& painter, QPdfWriter&) {
        QTextDocument document;
        document.setDefaultFont(textFont());
        document.setDocumentMargin(4);
        document.setPlainText(text);
        // The width makes the text wrap at the box; the margin of 4 lies inside it.
        document.setTextWidth(bounds.width());
        painter.setPen(Qt::black);
        document.drawContents(&painter);
    });
    return form;
}

}  // namespace

QFont textFont() {
    QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    font.setPointSizeF(14);
    return font;
}

QPDFObjectHandle markup(QPDF& pdf, const QString& subtype, const QRectF& bounds, const QColor& color) {
    const std::string name = "/" + subtype.toStdString();
    auto annotation = baseAnnotation(name.c_str(), bounds);
    const double l = bounds.left(), r = bounds.right(), b = bounds.top(), t = bounds.bottom();
    // The corners go upper left, upper right, lower left, lower right: a Z, not a walk round the
    // outline.
    annotation.replaceKey(
        "/QuadPoints",
        QPDFObjectHandle::newArray(std::vector<QPDFObjectHandle>{
            QPDFObjectHandle::newReal(l, 4), QPDFObjectHandle::newReal(t, 4), QPDFObjectHandle::newReal(r, 4),
            QPDFObjectHandle::newReal(t, 4), QPDFObjectHandle::newReal(l, 4), QPDFObjectHandle::newReal(b, 4),
            QPDFObjectHandle::newReal(r, 4), QPDFObjectHandle::newReal(b, 4)}));
    annotation.replaceKey("/C", colorArray(color));
    std::string content;
    auto resources = QPDFObjectHandle::newDictionary();
    if (subtype == QLatin1String("Highlight")) {
        // Multiplied, so the text under the colour stays readable.
        auto state = QPDFObjectHandle::newDictionary();
        state.replaceKey("/BM", QPDFObjectHandle::newName("/Multiply"));
        auto states = QPDFObjectHandle::newDictionary();
        states.replaceKey("/BVm", state);
        resources.replaceKey("/ExtGState", states);
        // gs looks /BVm up in the resources filled above, so the two names have to change
        // together.
        content = "/BVm gs " + colorOperands(color) + " rg " + number(l) + " " + number(b) + " " +
                  number(r - l) + " " + number(t - b) + " re f";
    } else {
        // The line grows with the height of the bounds but is at least 0.75 thick, which takes
        // effect below a height of 10.5. For bounds from y 500 to 514 the width is 1; Underline
        // runs at 501, any other subtype through the middle at 507.
        const double width = std::max((t - b) / 14, 0.75);
        const double y = subtype == QLatin1String("Underline") ? b + width : (b + t) / 2;
        content = colorOperands(color) + " RG " + number(width) + " w " + number(l) + " " + number(y) +
                  " m " + number(r) + " " + number(y) + " l S";
    }
    setNormalAppearance(annotation, appearance(pdf, bounds, content, resources));
    return annotation;
}

QPDFObjectHandle ink(QPDF& pdf, const std::vector<std::vector<QPointF>>& strokes, const QRectF& bounds,
                     const QColor& color) {
    auto annotation = baseAnnotation("/Ink", bounds);
    annotation.replaceKey("/C", colorArray(color));
    auto border = QPDFObjectHandle::newDictionary();
    border.replaceKey("/W", QPDFObjectHandle::newReal(1.6, 2));
    annotation.replaceKey("/BS", border);
    auto list = QPDFObjectHandle::newArray();
    // The width repeats /W above, so a viewer that redraws from /InkList gets the same line; 1 J
    // and 1 j give round caps and joins.
    std::string content = colorOperands(color) + " RG 1.6 w 1 J 1 j";
    for (const auto& stroke : strokes) {
        // A single point would leave a lone m with nothing to stroke, so it goes into neither the
        // content nor /InkList.
        if (stroke.size() < 2) {
            continue;
        }
        auto points = QPDFObjectHandle::newArray();
        for (size_t i = 0; i < stroke.size(); ++i) {
            points.appendItem(QPDFObjectHandle::newReal(stroke[i].x(), 4));
            points.appendItem(QPDFObjectHandle::newReal(stroke[i].y(), 4));
            content += " " + number(stroke[i].x()) + " " + number(stroke[i].y()) + (i == 0 ? " m" : " l");
        }
        content += " S";
        list.appendItem(points);
    }
    annotation.replaceKey("/InkList", list);
    setNormalAppearance(annotation, appearance(pdf, bounds, content));
    return annotation;
}

QPDFObjectHandle note(QPDF& pdf, const QRectF& bounds, const QString& text) {
    auto annotation = baseAnnotation("/Text", bounds);
    annotation.replaceKey("/Name", QPDFObjectHandle::newName("/Note"));
    annotation.replaceKey("/C", colorArray(QColor::fromRgbF(1, 0.82f, 0.16f)));
    setText(pdf, annotation, bounds, text);
    return annotation;
}

QPDFObjectHandle freeText(QPDF& pdf, const QRectF& bounds, const QString& text) {
    auto annotation = baseAnnotation("/FreeText", bounds);
    annotation.replaceKey("/DA", QPDFObjectHandle::newString("/Helv 14 Tf 0 g"));
    auto border = QPDFObjectHandle::newDictionary();
    border.replaceKey("/W", QPDFObjectHandle::newInteger(0));
    annotation.replaceKey("/BS", border);
    setText(pdf, annotation, bounds, text);
    return annotation;
}

// Chooses the drawing by /Subtype, which must therefore be set already. /Contents, /Rect and /AP
// are all overwritten, so a repeated call replaces text, position and drawing together.
void setText(QPDF& pdf, QPDFObjectHandle annotation, const QRectF& bounds, const QString& text) {
    annotation.replaceKey("/Contents", QPDFObjectHandle::newUnicodeString(text.toStdString()));
    annotation.replaceKey("/Rect", rectangle(bounds));
    if (annotation.getKey("/Subtype").isNameAndEquals("/FreeText")) {
        setNormalAppearance(annotation, textAppearance(pdf, bounds, text));
        return;
    }
    // The note's icon: a yellow sheet with three lines of "text".
    const double x = bounds.left(), y = bounds.top(), w = bounds.width(), h = bounds.height();
    // The outline is stroked centred on its path, so the inset of 0.5 keeps its width of 1 inside
    // the /BBox, which clips.
    std::string content = "1 0.82 0.16 rg 0.3 0.25 0.05 RG 1 w " + number(x + 0.5) + " " + number(y + 0.5) +
                          " " + number(w - 1) + " " + number(h - 1) + " re B 0.3 0.25 0.05 RG 1.2 w";
    for (int line = 1; line <= 3; ++line) {
        // Counts down from the upper edge in steps of h / 4.5: at a height of 22 the lines lie
        // about 16.1, 11.2 and 6.3 above the lower edge.
        const double ly = y + h - line * h / 4.5 - 1;
        content +=
            " " + number(x + 4) + " " + number(ly) + " m " + number(x + w - 4) + " " + number(ly) + " l";
    }
    content += " S";
    setNormalAppearance(annotation, appearance(pdf, bounds, content));
}

void addToPage(QPDF& pdf, QPDFObjectHandle page, QPDFObjectHandle annotation) {
    auto indirect = pdf.makeIndirectObject(annotation);
    indirect.replaceKey("/P", page);
    auto annots = page.getKey("/Annots");
    // The new array is attached while still empty; the append below reaches the page because both
    // handles share one array.
    if (!annots.isArray()) {
        annots = QPDFObjectHandle::newArray();
        page.replaceKey("/Annots", annots);
    }
    annots.appendItem(indirect);
}

}  // namespace brimvale::annotations
