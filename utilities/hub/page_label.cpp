/*
 * Builds the small labels and dividers of the capture pages, with the parent owning each new
 * widget; sizes in design points become font points at three quarters, so 16 gives 12.
 */
#include "utilities/hub/page_label.h"

#include "foundation/theme/tool_palette.h"

#include <QFrame>
#include <QLabel>

namespace brimvale {

QLabel* makePageLabel(QWidget* parent, qreal points, const QColor& color, QFont::Weight weight,
                      const QString& text) {
    auto* label = new QLabel(text, parent);
    QFont font = label->font();
    font.setPointSizeF(points * 0.75);
    font.setWeight(weight);
    label->setFont(font);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
    return label;
}

QFrame* makeDivider(QWidget* parent) {
    auto* line = new QFrame(parent);
    line->setFixedSize(1, 26);
    // The frame gets no line style, so its visible colour is this background fill, which uses the
    // Window role set below.
    line->setAutoFillBackground(true);
    QPalette palette = line->palette();
    palette.setColor(QPalette::Window, ToolPalette::border.resolved());
    line->setPalette(palette);
    return line;
}

void setDesignPoints(QWidget* widget, qreal points) {
    QFont font = widget->font();
    font.setPointSizeF(points * 0.75);
    widget->setFont(font);
}

}  // namespace brimvale
