#pragma once

#include "pdf/text/pdf_font.h"

#include <QPointF>
#include <QPolygonF>
#include <QRectF>
#include <QString>
#include <QTransform>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjGen.hh>
#include <qpdf/QPDFObjectHandle.hh>

namespace brimvale {

// One marked-content tag around a text object, with its property list (inline or from the
// resources' /Properties; null when it has none).
struct PdfTextMark {
    std::string name;
    QPDFObjectHandle properties;
};

// One character of a page's text in painting order.
struct PdfTextChar {
    QString unicode;
    // Index of the text object that shows it.
    int object = -1;
    // Made up by the engine (a space for a wide kerning gap), not drawn by the content.
    bool generated = false;
    // The glyph's box on the page; empty for a generated character.
    QPolygonF quad;
};

// One string element of a TJ array: where it starts and the text of its own characters.
struct PdfTextFragment {
    QString text;
    // The matrix a text object showing this element alone would have, in container space.
    QTransform matrix;
};

// One text-showing instruction (Tj, TJ, ' or ") as drawn. Matrices follow the row-vector
// convention of PDF: the object matrix maps the run's object space (baseline at y 0, advance
// along x, horizontal scaling and rise applied) into its container's space, and
// containerTransform maps the container (page or form) into page space.
struct PdfTextObject {
    // Numbers of the pickable instructions from the page's content down to this run's level:
    // Tj, TJ, ', ", Do and collapsed edited-text spans count, in stream order. The path stops
    // at a form or span written by an earlier replacement (`logical`).
    std::vector<int> path;
    // The /BVLogical-bearing form dictionary or span property list the path stops at, or null.
    QPDFObjectHandle logical;
    // The object matrices along the path, outermost first: the forms' (their /Matrix with the
    // CTM at the Do), then this object's, unless the path stops at a logical form.
    QTransform placement;
    std::vector<PdfTextMark> marks;
    QTransform matrix;
    QTransform containerTransform;
    QPolygonF quad;
    QPDFObjectHandle font;
    std::string fontName;
    double fontSize = 0;
    int renderMode = 0;
    QString text;
    // Where the instruction leaves and starts from, in its container's space: the text matrix
    // after it with horizontal scaling applied, the line matrix and the CTM.
    QTransform endMatrix;
    QTransform lineMatrix;
    QTransform ctm;
    double horizontalScaling = 1;
    std::vector<PdfTextFragment> fragments;
};

// The graphics and text state a text-showing instruction starts from, enough to lay out other
// strings in its place.
struct PdfTextStart {
    QTransform textMatrix;
    QTransform lineMatrix;
    QTransform ctm;
    double charSpacing = 0;
    double wordSpacing = 0;
    double horizontalScaling = 1;
    double rise = 0;
    double fontSize = 0;
    std::shared_ptr<const PdfFont> font;
};

// A shown text laid out in its container's space.
struct PdfTextLayout {
    QString text;
    // Quads in container space; `object` unset.
    std::vector<PdfTextChar> characters;
    std::vector<PdfTextFragment> fragments;
    QTransform matrix;
    QPolygonF quad;
    // The text matrix after the text, as it is and with horizontal scaling applied.
    QTransform endTextMatrix;
    QTransform endMatrix;
};

// Reads what a page shows as text by interpreting its content (and the form XObjects it draws,
// 32 levels deep) over the bridge's parsed instructions: the text objects in painting order with
// their marks, matrices, fonts and Unicode, and the characters. Stands where a rendering
// library's page objects and text page would be. Built for one page of one open document and
// dropped with it; not thread-safe.
class PdfTextEngine {
public:
    static constexpr int kMaximumDepth = 32;

    // Throws what the content model throws for the page's own content; damage inside forms
    // leaves those forms out.
    PdfTextEngine(QPDF& pdf, QPDFObjectHandle page);

    const std::vector<PdfTextObject>& objects() const { return objects_; }
    const std::vector<PdfTextChar>& characters() const { return characters_; }

    // The character whose box holds `point`, else the nearest within `tolerance` in each
    // direction; -1 when none.
    int characterAt(QPointF point, double tolerance) const;
    // The text object under the point: the one of the character there unless it belongs to a
    // span with its own ActualText, else the last object whose box holds the point (only
    // ActualText objects when no character was near). -1 when none.
    int hit(QPointF point) const;

    // Where a text-showing instruction of the object starts, to lay out new operands there.
    const PdfTextStart& start(int object) const { return starts_.at(static_cast<size_t>(object)); }
    // Lays out a TJ array (strings and numbers; a Tj's string as an array of one) from `start`.
    static PdfTextLayout layout(const PdfTextStart& start, QPDFObjectHandle array);

private:
    struct State;
    struct Parsed;
    std::shared_ptr<const Parsed> parsed(QPDFObjectHandle container);
    void run(QPDFObjectHandle container, QPDFObjectHandle resources, State state,
             const QTransform& containerTransform, std::vector<int> path, bool terminal,
             QPDFObjectHandle logical, int depth);
    std::shared_ptr<const PdfFont> fontFor(QPDFObjectHandle font);

    QPDF& pdf_;
    std::vector<PdfTextObject> objects_;
    std::vector<PdfTextStart> starts_;
    std::vector<PdfTextChar> characters_;
    std::map<QPDFObjGen, std::shared_ptr<const PdfFont>> fonts_;
    std::map<std::string, std::shared_ptr<const PdfFont>> directFonts_;
    std::map<QPDFObjGen, std::shared_ptr<const Parsed>> parsed_;
    int formBudget_ = 4096;
};

}  // namespace brimvale
