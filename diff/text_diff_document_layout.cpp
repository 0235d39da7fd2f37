#include "diff/text_diff_document_layout.h"

#include <QTextBlock>
#include <QTextLayout>

#include <cmath>

namespace brimvale {

TextDiffDocumentLayout::TextDiffDocumentLayout(QTextDocument* document)
    : QPlainTextDocumentLayout(document) {}

QRectF TextDiffDocumentLayout::blockBoundingRect(const QTextBlock& block) const {
    QTextLayout* layout = block.layout();
    // At a known width a block is laid out here, also the first time: after laying out the first
    // block anew the base looked for the widest line in every block of the document (a sixth of a
    // second at two million lines), a width the editors, which wrap, never use.
    if (wrapWidth_ > 0 && block.isVisible() && layout != nullptr &&
        (layout->lineCount() == 0 ||
         std::abs(layout->lineAt(0).width() - (wrapWidth_ - 2 * document()->documentMargin())) > 0.5)) {
        rewrap(block);
    }
    // The base lays the block out when it has no lines yet.
    const QRectF laidOut = QPlainTextDocumentLayout::blockBoundingRect(block);
    if (!block.isVisible() || layout == nullptr || layout->lineCount() == 0 ||
        layout->lineAt(0).y() == kLineSpacing) {
        return laidOut;
    }
    qreal y = 0;
    for (int i = 0; i < layout->lineCount(); ++i) {
        QTextLine line = layout->lineAt(i);
        y += kLineSpacing;
        line.setPosition(QPointF(line.x(), y));
        y += line.height();
    }
    return QPlainTextDocumentLayout::blockBoundingRect(block);
}

void TextDiffDocumentLayout::rewrap(const QTextBlock& block) const {
    // As the base lays a block out, at our width instead of its own.
    const qreal margin = document()->documentMargin();
    QTextLayout* layout = block.layout();
    layout->setTextOption(document()->defaultTextOption());
    layout->beginLayout();
    qreal height = 0;
    for (QTextLine line = layout->createLine(); line.isValid(); line = layout->createLine()) {
        line.setLeadingIncluded(true);
        line.setLineWidth(wrapWidth_ - 2 * margin);
        line.setPosition(QPointF(margin, height));
        height += line.height();
        if (line.leading() < 0) {
            height += std::ceil(line.leading());
        }
    }
    layout->endLayout();
    const int lines = document()->lineCount();
    QTextBlock(block).setLineCount(layout->lineCount());
    if (document()->lineCount() != lines) {
        // As the base does: the editor's scroll bar follows the document's lines.
        Q_EMIT const_cast<TextDiffDocumentLayout*>(this)->documentSizeChanged(documentSize());
    }
}

}  // namespace brimvale
