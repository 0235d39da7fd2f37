/*
 * Makes a read-only text edit behave like a label that wraps. The layout asks for a height at a
 * given width, which is measured on a copy of the document, and changes of text, font or document
 * size tell the layout to ask again. The colours are taken from the window's text colour and
 * renewed when the palette changes.
 */
#include "foundation/controls/wrapped_sentence.h"

#include <QAbstractTextDocumentLayout>
#include <QEvent>
#include <QFontMetrics>
#include <QTextDocument>

#include <cmath>
#include <memory>

namespace brimvale {

WrappedSentence::WrappedSentence(QWidget* parent) : QTextEdit(parent) {
    setReadOnly(true);
    setAcceptRichText(false);
    setTextInteractionFlags(Qt::TextSelectableByMouse);
    setFrameShape(QFrame::NoFrame);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    setLineWrapMode(QTextEdit::WidgetWidth);
    // Without a margin the document's height is that of its lines alone.
    document()->setDocumentMargin(0);
    viewport()->setAutoFillBackground(false);
    setFocusPolicy(Qt::NoFocus);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    followPalette();
    connect(document()->documentLayout(), &QAbstractTextDocumentLayout::documentSizeChanged, this,
            [this] { updateGeometry(); });
}

void WrappedSentence::setText(const QString& text) {
    setPlainText(text);
    updateGeometry();
}

int WrappedSentence::heightForWidth(int width) const {
    const std::unique_ptr<QTextDocument> lines(document()->clone());
    // Measured on a clone, since setting the width on the shown document would lay it out again
    // and signal a size change from within a query. The floor of 1 matters because a negative
    // width means no wrapping, which would give the height of unwrapped text.
    lines->setTextWidth(std::max(1, width - 2 * frameWidth()));
    return static_cast<int>(std::ceil(lines->size().height())) + 2 * frameWidth();
}

QSize WrappedSentence::sizeHint() const {
    // As wide as the sentence on one line; the layout narrows it and asks for the height.
    const std::unique_ptr<QTextDocument> line(document()->clone());
    line->setTextWidth(-1);
    const int width = static_cast<int>(std::ceil(line->idealWidth())) + 2 * frameWidth();
    return {width, heightForWidth(width)};
}

QSize WrappedSentence::minimumSizeHint() const {
    // Room for about eight characters on one line, so a long sentence does not keep its window
    // wide.
    const int width = QFontMetrics(font()).averageCharWidth() * 8;
    return {width, QFontMetrics(font()).height()};
}

void WrappedSentence::changeEvent(QEvent* event) {
    QTextEdit::changeEvent(event);
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::FontChange) {
        followPalette();
        updateGeometry();
    }
}

void WrappedSentence::followPalette() {
    // Shown as a label's text: the window's text colour on whatever lies behind.
    QPalette shown = palette();
    const QColor text = shown.color(QPalette::WindowText);
    // Setting the palette sends another palette change, which leads back here through changeEvent.
    // The second pass finds both colours in place and returns, which ends the loop.
    if (shown.color(QPalette::Text) == text && shown.color(QPalette::Base) == Qt::transparent) {
        return;
    }
    shown.setColor(QPalette::Text, text);
    shown.setColor(QPalette::Base, Qt::transparent);
    setPalette(shown);
}

}  // namespace brimvale
