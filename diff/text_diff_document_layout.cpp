#include "diff/text_diff_document_layout.h"

#include <QTextBlock>
#include <QTextLayout>

namespace brimvale {

TextDiffDocumentLayout::TextDiffDocumentLayout(QTextDocument* document)
    : QPlainTextDocumentLayout(document) {}

QRectF TextDiffDocumentLayout::blockBoundingRect(const QTextBlock& block) const {
    // The base lays the block out when it has no lines yet.
    const QRectF laidOut = QPlainTextDocumentLayout::blockBoundingRect(block);
    QTextLayout* layout = block.layout();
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

}  // namespace brimvale
