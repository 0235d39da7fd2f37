/*
 * Redraws the normal appearance of choice and text field widgets. Both public builders hand a
 * drawing callback to rebuildFieldAppearance, which prepares a copy of the appearance stream,
 * works out the text area, font and colour, and lets the callback paint into a separate form. That
 * form is then drawn from the /Tx section of the copy, and the widget receives the copy at the
 * very end. Rectangles here keep PDF coordinates with y up, and are turned to the painter's y down
 * only when something is drawn.
 */
#include "pdf/bridge/choice_appearance.h"

#include "pdf/bridge/document_io.h"
#include "pdf/bridge/drawn_form.h"
#include "pdf/bridge/field_content.h"
#include "pdf/bridge/postscript_font.h"
#include "pdf/bridge/resources.h"

#include <QBuffer>
#include <QFontMetricsF>
#include <QPainter>
#include <QPdfWriter>
#include <QTextLayout>

#include <qpdf/QPDFPageObjectHelper.hh>

#include <algorithm>
#include <cmath>
#include <functional>
#include <stdexcept>

namespace brimvale::bv {

namespace {

const QColor kHighlight = QColor::fromRgbF(0.17f, 0.37f, 0.64f, 1.0f);

// Accepts the corners in any order: [10 50 110 20] gives x 10, y 20, width 100, height 30. As y
// points up here, bottom() is the upper edge, 50 in this example, and the code below relies on
// that.
QRectF rectangleOf(QPDFObjectHandle rect) {
    const double x1 = rect.getArrayItem(0).getNumericValue();
    const double y1 = rect.getArrayItem(1).getNumericValue();
    const double x2 = rect.getArrayItem(2).getNumericValue();
    const double y2 = rect.getArrayItem(3).getNumericValue();
    return QRectF(std::min(x1, x2), std::min(y1, y2), std::abs(x2 - x1), std::abs(y2 - y1));
}

struct DefaultAppearance {
    QString fontName;
    // Zero means that no size is given, and rebuildFieldAppearance then derives one from the
    // height.
    double fontSize = 0;
    QColor color = Qt::black;
};

// Returns an empty string for a font without a usable name. The first mid drops the slash; after
// that "ABCDEF+Sans" becomes "Sans". The minimum of 8 characters leaves at least one after the
// plus sign.
QString baseFontName(QPDFObjectHandle font) {
    if (!font.isDictionary() || !font.getKey("/BaseFont").isName()) {
        return {};
    }
    QString name = QString::fromStdString(font.getKey("/BaseFont").getName()).mid(1);
    // A subset tag: six letters and a plus sign before the font's own name.
    if (name.size() >= 8 && name.at(6) == QLatin1Char('+')) {
        name = name.mid(7);
    }
    return name;
}

// Reads the instructions in order and lets later ones overwrite earlier ones, so the last font and
// the last valid colour win. Without them the result stays black, unnamed and of size zero.
DefaultAppearance readDefaultAppearance(QPDF& pdf, QPDFFormFieldObjectHelper field,
                                        QPDFObjectHandle appearance) {
    DefaultAppearance result;
    const std::string da = field.getDefaultAppearance();
    auto form = pdf.getRoot().getKey("/AcroForm");
    const Content parsed(pdf, da, true);
    for (const auto& instruction : parsed.instructions) {
        auto& operands = instruction.operands;
        if (instruction.operatorName == "Tf" && operands.size() == 2 && operands[0].isName() &&
            operands[1].isNumber()) {
            const std::string key = operands[0].getName();
            auto font = appearance.getDict().getKey("/Resources").getKey("/Font").getKey(key);
            // The appearance's own fonts come first; the form's shared /DR fonts are only a
            // fallback for a key not found there.
            if (!font.isDictionary() && form.isDictionary()) {
                font = form.getKey("/DR").getKey("/Font").getKey(key);
            }
            result.fontName = baseFontName(font);
            result.fontSize = operands[1].getNumericValue();
        } else if (instruction.operatorName == "g" || instruction.operatorName == "rg" ||
                   instruction.operatorName == "k") {
            // The number of operands picks the colour model, not the operator. Operands that make
            // no colour leave the earlier one in place.
            if (const auto color = colorFromComponents(operands)) {
                result.color = *color;
            }
        }
    }
    return result;
}

// Chooses the first row a list box shows: the stored /TI position, moved only if the selection
// would otherwise be out of view. Rows are positions in `options`, whereas /TI and `selected` hold
// optIndex values, so the two must not be mixed. The list must not be empty, since the caller uses
// the result as an index.
int topRow(QPDFFormFieldObjectHelper field, const std::vector<ChoiceOption>& options,
           const std::set<int>& selected, int visible) {
    const int count = static_cast<int>(options.size());
    const int lastTop = std::max(count - visible, 0);
    auto ti = field.getInheritableFieldValue("/TI");
    const long long requestedIndex = ti.isInteger() ? ti.getIntValue() : 0;
    // Stays at count if no option reaches the stored index; the min below then brings it back to
    // the last full view.
    int requested = count;
    for (int i = 0; i < count; ++i) {
        if (options[static_cast<size_t>(i)].optIndex >= requestedIndex) {
            requested = i;
            break;
        }
    }
    const int top = std::min(requested, lastTop);
    int first = -1;
    int last = -1;
    for (int i = 0; i < count; ++i) {
        if (selected.count(options[static_cast<size_t>(i)].optIndex)) {
            // Finds the rows with the smallest and the largest selected optIndex, whatever order
            // the rows are in.
            if (first < 0 ||
                options[static_cast<size_t>(i)].optIndex < options[static_cast<size_t>(first)].optIndex) {
                first = i;
            }
            if (last < 0 ||
                options[static_cast<size_t>(i)].optIndex > options[static_cast<size_t>(last)].optIndex) {
                last = i;
            }
        }
    }
    if (first < 0) {
        return top;
    }
    if (last - first < visible) {
        // True when the last selected row lies above the lower end of the view. Then at most a
        // move up to the first one is needed, and the last stays visible because the span is
        // shorter than the view.
        if (std::max(last - visible, -1) < top) {
            return std::min(top, first);
        }
        // Makes the last selected row the lowest one shown: with 4 visible rows, top 0 and rows 5
        // and 6 selected, the view starts at 3 and ends at 6.
        return last - visible + 1;
    }
    // The selection is longer than the view, so showing its first row has to do. The top stays put
    // if that row is already visible.
    if (first < top || first >= top + visible) {
        return std::max(std::min(first, lastTop), 0);
    }
    return top;
}

}  // namespace

// One component means grey, three RGB and four CMYK. An empty array, another count or a component
// that is no number gives nothing, which callers take as "no colour". Values outside 0 to 1 are
// clamped, so 1.2 counts as 1.
std::optional<QColor> colorFromComponents(std::vector<QPDFObjectHandle> components) {
    std::vector<float> values;
    for (auto& component : components) {
        if (!component.isNumber()) {
            return std::nullopt;
        }
        values.push_back(static_cast<float>(std::clamp(component.getNumericValue(), 0.0, 1.0)));
    }
    switch (values.size()) {
        case 1:
            return QColor::fromRgbF(values[0], values[0], values[0], 1.0f);
        case 3:
            return QColor::fromRgbF(values[0], values[1], values[2], 1.0f);
        case 4:
            return QColor::fromCmykF(values[0], values[1], values[2], values[3], 1.0f);
        default:
            return std::nullopt;
    }
}

void drawChoiceLine(const ChoiceDrawing& drawing, const std::string& text, bool highlighted,
                    const QRectF& rect) {
    QPainter& painter = *drawing.painter;
    // Appearance coordinates have y up; the painter's have y down from the box's top.
    const auto deviceY = [&](double y) { return drawing.boxTop - y; };
    QColor color = drawing.textColor;
    if (highlighted) {
        // The upper edge in PDF terms becomes the top of the fill: with boxTop 100, a row from y
        // 20 to 35 is filled from 65 to 80 in painter coordinates.
        painter.fillRect(QRectF(rect.x(), deviceY(rect.bottom()), rect.width(), rect.height()), kHighlight);
        color = Qt::white;
    }
    QTextLayout layout(QString::fromStdString(text), drawing.font, painter.device());
    layout.beginLayout();
    // Only one line is made and no width is set for it, so long text does not wrap; it runs on
    // until the clip set by rebuildFieldAppearance cuts it.
    QTextLine line = layout.createLine();
    if (!line.isValid()) {
        // The layout has to be closed on this path too, as beginLayout has already run.
        layout.endLayout();
        return;
    }
    line.setLeadingIncluded(false);
    line.setPosition(QPointF(0, 0));
    layout.endLayout();
    const double width = line.naturalTextWidth();
    // One unit stays free on either side. In a rectangle 100 wide, text of 60 leaves 38: centred
    // text shifts by 19, right-aligned text by 38, ending one unit before the edge. Text that is
    // too wide leaves 0 and starts at the left.
    const double free = std::max(rect.width() - 2 - width, 0.0);
    const double shift = drawing.quadding == 1 ? free / 2 : drawing.quadding == 2 ? free : 0;
    // Centres the glyph height rather than the baseline: with the centre at 50, ascent 9 and
    // descent 3, the baseline is 47 and the text spans 44 to 56.
    const double baseline = rect.center().y() - (line.ascent() - line.descent()) / 2;
    painter.setPen(color);
    layout.draw(&painter, QPointF(rect.x() + 1 + shift, deviceY(baseline) - line.ascent()));
}

namespace {

// Draws the widget's variable text anew with `drawText`, which gets the drawing state and the
// text rectangle in the appearance's own coordinates (y up, origin at the box's corner).
void rebuildFieldAppearance(QPDF& pdf, QPDFFormFieldObjectHelper field, QPDFObjectHandle widget,
                            const std::function<void(ChoiceDrawing&, const QRectF&, QPdfWriter&)>& drawText) {
    auto ap = widget.getKey("/AP");
    // /N may also be a dictionary of states; that is not a stream, so drawing then starts from an
    // empty one.
    auto normal = ap.isDictionary() ? ap.getKey("/N") : QPDFObjectHandle::newNull();
    // A copy: the same appearance may serve other widgets or states.
    QPDFObjectHandle copy = normal.isStream() ? normal.copyStream() : QPDFObjectHandle::newStream(&pdf, "");
    auto dict = copy.getDict();
    if (!isRectangle(dict.getKey("/BBox"))) {
        auto rect = widget.getKey("/Rect");
        if (!isRectangle(rect)) {
            throw std::runtime_error("missing widget bounds");
        }
        const QRectF r = rectangleOf(rect);
        // The box starts at the origin, since only the size of the widget's rectangle matters
        // inside the appearance.
        dict.replaceKey("/BBox",
                        QPDFObjectHandle::newArray(QPDFObjectHandle::Rectangle(0, 0, r.width(), r.height())));
    }
    const QRectF box = rectangleOf(dict.getKey("/BBox"));
    // Nothing can be drawn in an empty box; the widget keeps the appearance it had, and the
    // callback does not run.
    if (box.width() <= 0 || box.height() <= 0) {
        return;
    }
    // Decoded within the content cap: an appearance is content like any page's.
    const Content existing = normal.isStream() ? Content(copy, true) : Content(pdf, std::string(), true);
    const std::string& content = existing.text;
    const auto span = findFieldTextSpan(existing);
    const bool hasSection = span.first != std::string::npos;

    auto bs = widget.getKey("/BS");
    auto widthValue = bs.isDictionary() ? bs.getKey("/W") : QPDFObjectHandle::newNull();
    const double bw = widthValue.isNumber() ? std::max(widthValue.getNumericValue(), 0.0) : 1.0;
    // Keeps the text one unit clear of the border, and at least 2 from the edge: width 0 or 1
    // gives 2, width 3 gives 4.
    const double inset = std::max(bw + 1, 2.0);
    const QRectF textRect = box.adjusted(inset, inset, -inset, -inset);

    const DefaultAppearance da = readDefaultAppearance(pdf, field, copy);
    // Without a given size the height decides: a box 20 high with inset 2 leaves 16, and 16 × 0.72
    // gives 11.52. Taller boxes stop at 12.
    const double size = da.fontSize > 0 ? da.fontSize : std::clamp(textRect.height() * 0.72, 1.0, 12.0);
    const QFont font = fontForPostScriptName(da.fontName, size);

    auto copied = drawnForm(pdf, box, [&](QPainter& painter, QPdfWriter& writer) {
        // Drawing coordinates: the box's own, y up from its bottom edge, as device y = top − y.
        const QRectF local = textRect.translated(-box.x(), -box.y());
        ChoiceDrawing drawing{&painter, da.color, font, 0, box.height()};
        auto q = field.getInheritableFieldValue("/Q");
        // Only 1 (centred) and 2 (right) are taken over; other values keep the 0 set above,
        // aligned left.
        if (q.isInteger() && (q.getIntValue() == 1 || q.getIntValue() == 2)) {
            drawing.quadding = static_cast<int>(q.getIntValue());
        }
        // Background and border are painted only if there is no text section yet, for then the new
        // section becomes the whole content. Otherwise the content around the old section is kept,
        // along with what it draws.
        if (!hasSection) {
            auto mk = widget.getKey("/MK");
            if (mk.isDictionary()) {
                auto bg = mk.getKey("/BG");
                if (bg.isArray()) {
                    if (const auto color = colorFromComponents(bg.getArrayAsVector())) {
                        painter.fillRect(QRectF(0, 0, box.width(), box.height()), *color);
                    }
                }
                auto bc = mk.getKey("/BC");
                if (bc.isArray() && bw > 0) {
                    if (const auto color = colorFromComponents(bc.getArrayAsVector())) {
                        QPen pen(*color);
                        pen.setWidthF(bw);
                        pen.setJoinStyle(Qt::MiterJoin);
                        painter.setPen(pen);
                        painter.setBrush(Qt::NoBrush);
                        // A stroke lies half on either side of its path, so the path moves in by
                        // half the width to keep the border inside the box.
                        painter.drawRect(QRectF(bw / 2, bw / 2, box.width() - bw, box.height() - bw));
                    }
                }
            }
        }
        // Turned to y down like the text: in a box 20 high with inset 2, local runs from 2 to 18
        // and the clip starts at 20 - 18 = 2.
        painter.setClipRect(QRectF(local.x(), box.height() - local.bottom(), local.width(), local.height()));
        drawText(drawing, local, writer);
    });
    // Marked so that a later rebuild recognises it as ours and drops it once no longer drawn.
    copied.getDict().replaceKey("/BVChoiceAppearance", QPDFObjectHandle::newBool(true));

    const std::string name = addResource(copy, QPDFObjectHandle::newNull(), "/XObject", copied);

    // A form inherits the graphics state of the content that draws it. Colours, render mode,
    // spacing, scaling and rise are therefore set back to their defaults first, and q and Q keep
    // this from reaching whatever follows the section.
    const std::string section = "/Tx BMC q 0 g 0 G BT 0 Tr 0 Tc 0 Tw 100 Tz 0 Ts ET " + name + " Do Q EMC";
    std::string updated = section;
    if (hasSection) {
        updated = content;
        // Swaps only the old section for the new one; the content before and after it stays as it
        // was.
        updated.replace(span.first, span.second, section);
    }
    writeContent(pdf, copy, updated);

    auto resources = dict.getKey("/Resources");
    // Has to look at the updated content, in which the old section's form is no longer drawn but
    // the new one is.
    std::set<std::string> drawnNames;
    collectDrawnXObjects(Content(pdf, updated, true), resources, drawnNames);
    auto xobjects = resources.getKey("/XObject");
    for (const auto& key : xobjects.getKeys()) {
        auto entry = xobjects.getKey(key);
        // Both conditions matter: an entry still drawn is needed, and an undrawn one without the
        // mark did not come from here.
        if (!drawnNames.count(key) && entry.isStream() &&
            entry.getDict().getKey("/BVChoiceAppearance").isBool() &&
            entry.getDict().getKey("/BVChoiceAppearance").getBoolValue()) {
            xobjects.removeKey(key);
        }
    }

    dict.replaceKey("/Type", QPDFObjectHandle::newName("/XObject"));
    dict.replaceKey("/Subtype", QPDFObjectHandle::newName("/Form"));
    // Copies /AP so that its other entries, such as /D, survive and a dictionary shared with
    // another widget does not change.
    auto appearances = ap.isDictionary() ? ap.shallowCopy() : QPDFObjectHandle::newDictionary();
    appearances.replaceKey("/N", copy);
    widget.replaceKey("/AP", appearances);
}

}  // namespace

// A combo box shows only `displayText`; a list box shows rows of `options` and ignores that text.
// For a list box this also writes /TI to the field, so the stored position agrees with the rows
// drawn.
void buildChoiceAppearance(QPDF& pdf, QPDFFormFieldObjectHelper field, QPDFObjectHandle widget,
                           const std::vector<ChoiceOption>& options, const std::set<int>& selected,
                           const std::string& displayText) {
    rebuildFieldAppearance(
        pdf, field, widget, [&](ChoiceDrawing& drawing, const QRectF& local, QPdfWriter& writer) {
            const QFont& font = drawing.font;
            if (field.getFlags() & kFieldCombo) {
                drawChoiceLine(drawing, displayText, false, local);
            } else if (!options.empty()) {
                // Measured for the writer, the device that the text is drawn on, since metrics
                // depend on its resolution.
                const QFontMetricsF metrics(font, &writer);
                const double lineHeight =
                    std::ceil(metrics.ascent() + metrics.descent() + metrics.leading() + 1);
                // Whole rows only: a height of 50 with lines of 14 shows 3. The minimum of 1 keeps
                // a very low box from showing nothing.
                const int visible = std::max(1, static_cast<int>(std::floor(local.height() / lineHeight)));
                const int top = topRow(field, options, selected, visible);
                field.getObjectHandle().replaceKey(
                    "/TI",
                    QPDFObjectHandle::newInteger(options[static_cast<size_t>(std::max(top, 0))].optIndex));
                const int count = static_cast<int>(options.size());
                for (int i = std::max(top, 0); i < count && i < top + visible; ++i) {
                    const auto& option = options[static_cast<size_t>(i)];
                    // Rows are stacked down from the upper edge: if that is 52 and a line takes
                    // 14, the first row covers 38 to 52 and the next 24 to 38.
                    const double bottom = local.bottom() - (i - top + 1) * lineHeight;
                    drawChoiceLine(drawing, option.displayText, selected.count(option.optIndex) > 0,
                                   QRectF(local.x(), bottom, local.width(), lineHeight));
                }
            }
        });
}

// A single line is centred vertically in the text area, while multiline text starts at its upper
// edge.
void buildTextFieldAppearance(QPDF& pdf, QPDFFormFieldObjectHelper field, QPDFObjectHandle widget,
                              const std::string& text) {
    rebuildFieldAppearance(
        pdf, field, widget, [&](ChoiceDrawing& drawing, const QRectF& local, QPdfWriter& writer) {
            const bool multiline = (field.getFlags() & kFieldMultiline) != 0;
            if (!multiline) {
                drawChoiceLine(drawing, text, false, local);
                return;
            }
            const QFontMetricsF metrics(drawing.font, &writer);
            const double lineHeight = std::ceil(metrics.ascent() + metrics.descent() + metrics.leading() + 1);
            // Breaks only at newlines; a long line is cut off, not wrapped. Empty lines stay in
            // the list and so keep their height.
            const QStringList lines = QString::fromStdString(text).split(QLatin1Char('\n'));
            // Lines below the area are still drawn, but the clip hides them.
            for (int i = 0; i < lines.size(); ++i) {
                const double bottom = local.bottom() - (i + 1) * lineHeight;
                drawChoiceLine(drawing, lines.at(i).toStdString(), false,
                               QRectF(local.x(), bottom, local.width(), lineHeight));
            }
        });
}

}  // namespace brimvale::bv
