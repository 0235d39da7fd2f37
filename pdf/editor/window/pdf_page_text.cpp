#include "pdf/editor/window/pdf_page_text.h"

#include <QPdfDocument>
#include <QPdfSelection>

#include <algorithm>
#include <cmath>

namespace brimvale {

namespace {

// Whether a character's box stands on the line `line` holds so far. Measured against the taller of
// the two: a full stop's or comma's own box is small and low, yet it stands on the line.
bool onLine(const QRectF& line, const QRectF& box) {
    return std::abs(line.center().y() - box.center().y()) < std::max(box.height(), line.height()) / 2;
}

// The union of `boxes` from `first` to `last` that share a line, one rectangle per line.
std::vector<QRectF> lineBoxes(const QString& text, const std::vector<QRectF>& boxes, int first, int last) {
    std::vector<QRectF> lines;
    for (int i = first; i <= last; ++i) {
        const QRectF& box = boxes[static_cast<size_t>(i)];
        // Spaces are often made up by the text extraction, with boxes of their own height.
        if (box.isEmpty() || text.at(i).isSpace()) {
            continue;
        }
        if (!lines.empty() && onLine(lines.back(), box)) {
            lines.back() = lines.back().united(box);
        } else {
            lines.push_back(box);
        }
    }
    return lines;
}

}  // namespace

PDFPageText PDFPageText::read(QPdfDocument& document, int page) {
    // Qt PDF gives boxes of character ranges only: one range per character makes the character
    // boxes words and lines are snapped from.
    PDFPageText text;
    text.text_ = document.getAllText(page).text();
    text.boxes_.reserve(static_cast<size_t>(text.text_.size()));
    for (int i = 0; i < text.text_.size(); ++i) {
        text.boxes_.push_back(document.getSelectionAtIndex(page, i, 1).boundingRectangle());
    }
    return text;
}

int PDFPageText::indexNear(const QPointF& point) const {
    // Lines are compared whole, so that a low full stop at a line's end is not taken for the
    // start of a line below the point.
    QRectF line;
    for (int i = 0; i < size(); ++i) {
        const QRectF& box = boxes_[static_cast<size_t>(i)];
        if (box.isEmpty() || text_.at(i).isSpace()) {
            continue;
        }
        line = !line.isNull() && onLine(line, box) ? line.united(box) : box;
        if (line.top() > point.y() || (line.bottom() >= point.y() && box.right() > point.x())) {
            return i;
        }
    }
    return size();
}

std::vector<QRectF> PDFPageText::rangeBoxes(int first, int last) const {
    if (first > last || first < 0 || last >= size()) {
        return {};
    }
    return lineBoxes(text_, boxes_, first, last);
}

std::optional<std::vector<QRectF>> PDFPageText::wordAt(const QPointF& shown) const {
    for (int i = 0; i < static_cast<int>(boxes_.size()); ++i) {
        if (!boxes_[static_cast<size_t>(i)].adjusted(-1, -1, 1, 1).contains(shown)) {
            continue;
        }
        if (!text_.at(i).isLetterOrNumber()) {
            return std::nullopt;
        }
        int first = i;
        int last = i;
        while (first > 0 && text_.at(first - 1).isLetterOrNumber()) {
            --first;
        }
        while (last + 1 < text_.size() && text_.at(last + 1).isLetterOrNumber()) {
            ++last;
        }
        return lineBoxes(text_, boxes_, first, last);
    }
    return std::nullopt;
}

std::optional<std::vector<QRectF>> PDFPageText::lineAt(const QPointF& shown) const {
    for (int i = 0; i < static_cast<int>(boxes_.size()); ++i) {
        const QRectF& box = boxes_[static_cast<size_t>(i)];
        if (!box.adjusted(-1, -1, 1, 1).contains(shown)) {
            continue;
        }
        const auto sameLine = [&](int j) {
            const QRectF& other = boxes_[static_cast<size_t>(j)];
            const QChar c = text_.at(j);
            return c != QLatin1Char('\n') && c != QLatin1Char('\r') &&
                   (other.isEmpty() || std::abs(other.center().y() - box.center().y()) < box.height() / 2);
        };
        int first = i;
        int last = i;
        while (first > 0 && sameLine(first - 1)) {
            --first;
        }
        while (last + 1 < text_.size() && sameLine(last + 1)) {
            ++last;
        }
        return lineBoxes(text_, boxes_, first, last);
    }
    return std::nullopt;
}

}  // namespace brimvale
