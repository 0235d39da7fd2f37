#pragma once

#include "pdf/bridge/form_fields.h"

#include <QColor>
#include <QFont>
#include <QRectF>

#include <optional>
#include <set>
#include <string>
#include <vector>

class QPainter;

// The normal appearance of a choice field's widget, drawn anew after its value changed: the
// combo box's text or the list box's visible rows with the chosen ones highlighted. The drawing
// is made with Qt's PDF writer, turned into a form XObject by qpdf and drawn from the widget's
// variable-text (/Tx) section; what the producing application drew around that section stays.
namespace brimvale::bv {

// Rebuilds `widget`'s /AP /N for `options`, the chosen option indexes (optIndex values) and the
// combo box's `displayText`. Throws "missing widget bounds", "unable to create widget appearance"
// and qpdf's errors; needs a QGuiApplication for fonts.
void buildChoiceAppearance(QPDF& pdf, QPDFFormFieldObjectHelper field, QPDFObjectHandle widget,
                           const std::vector<ChoiceOption>& options, const std::set<int>& selected,
                           const std::string& displayText);

// Rebuilds a text field widget's /AP /N showing `text` (each line of a multi-line field on its own
// row), so that every viewer shows the value without recomputing appearances.
void buildTextFieldAppearance(QPDF& pdf, QPDFFormFieldObjectHelper field, QPDFObjectHandle widget,
                              const std::string& text);

// One number a grey, three RGB, four CMYK; anything else, or a non-number, nothing.
std::optional<QColor> colorFromComponents(std::vector<QPDFObjectHandle> components);

// What one line of a choice field is drawn with. `toDevice` maps the appearance's own
// coordinates (y up) onto the painter's (y down).
struct ChoiceDrawing {
    QPainter* painter = nullptr;
    QColor textColor;
    QFont font;
    // The field's /Q: 1 centred, 2 right, anything else left.
    int quadding = 0;
    double boxTop = 0;
};

// Draws `text` on one line inside `rect` (appearance coordinates, y up), highlighted when asked.
void drawChoiceLine(const ChoiceDrawing& drawing, const std::string& text, bool highlighted,
                    const QRectF& rect);

}  // namespace brimvale::bv
