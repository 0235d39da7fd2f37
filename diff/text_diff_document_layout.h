#pragma once

#include <QPlainTextDocumentLayout>
#include <QTextOption>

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
    // How the editors wrap their lines.
    static constexpr QTextOption::WrapMode kWrapMode = QTextOption::WrapAtWordBoundaryOrAnywhere;

    explicit TextDiffDocumentLayout(QTextDocument* document);

    QRectF blockBoundingRect(const QTextBlock& block) const override;

    // Wraps at `width` from now on without laying out every block again: a block made at another
    // width is laid out anew when it is next measured. The base's own width change walked all the
    // blocks of the document at once (a third of a second at two million lines). Below zero the
    // base lays the blocks out at its own width.
    void setWrapWidth(qreal width) { wrapWidth_ = width; }

private:
    // Lays `block` out at the wrap width, if its lines were made at another.
    void rewrap(const QTextBlock& block) const;

    qreal wrapWidth_ = -1;
};

}  // namespace brimvale
