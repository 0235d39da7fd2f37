#pragma once

#include <QPlainTextDocumentLayout>

namespace brimvale {

// The plain-text layout of the compare editors with extra space between lines. Qt's plain-text
// layout ignores a block format's line height, so each block is spaced again after the base
// layout has made its lines: every line fragment gains the spacing above it, so a block of n
// fragments is n × (line height + spacing) tall. The first fragment's offset tells a spaced
// block from one the base layout has just laid out again.
class TextDiffDocumentLayout : public QPlainTextDocumentLayout {
    Q_OBJECT

public:
    static constexpr qreal kLineSpacing = 2.5;

    explicit TextDiffDocumentLayout(QTextDocument* document);

    QRectF blockBoundingRect(const QTextBlock& block) const override;
};

}  // namespace brimvale
