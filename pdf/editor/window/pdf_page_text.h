#pragma once

#include <QPointF>
#include <QRectF>
#include <QString>

#include <optional>
#include <vector>

class QPdfDocument;

namespace brimvale {

// The text of one page with a box per character (in Qt PDF's text places), and
// the word or line under a point as one box per line. Read once per page and document.
class PDFPageText {
public:
    static PDFPageText read(QPdfDocument& document, int page);

    // Nothing over no character, or (for a word) over a character that is not a letter or digit.
    std::optional<std::vector<QRectF>> wordAt(const QPointF& shown) const;
    std::optional<std::vector<QRectF>> lineAt(const QPointF& shown) const;
    int size() const { return static_cast<int>(boxes_.size()); }
    // The first character at or after `point` in reading order (size() when none is).
    int indexNear(const QPointF& point) const;
    // One box per line for the characters `first` to `last`.
    std::vector<QRectF> rangeBoxes(int first, int last) const;

private:
    QString text_;
    std::vector<QRectF> boxes_;
};

}  // namespace brimvale
