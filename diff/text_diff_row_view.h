#pragma once

#include "diff/text_diff_result.h"

#include <QColor>
#include <QFontMetricsF>
#include <QList>
#include <QPainter>
#include <QRect>
#include <QString>
#include <QTextLayout>

#include <optional>
#include <utility>
#include <vector>

namespace brimvale {

// Draws one aligned row as two side-by-side cells (line number, change marker, text), for the
// result list, which paints only the rows on screen.
class TextDiffRowView {
public:
    // Lines longer than this many UTF-8 bytes are cut to this many characters before layout.
    static constexpr qsizetype kLongLineLimit = 10'000;

    struct DisplaySpans {
        std::vector<TextDiffSpan> spans;
        bool shortened = false;
    };
    // The spans to draw, cut to the first 10,000 characters when the line is over 10,000 bytes.
    static DisplaySpans displaySpans(const QString& text,
                                     const TextDiffLineSpans& spans);

    struct StyledText {
        QString text;
        QList<QTextLayout::FormatRange> formats;
    };
    // The text to lay out: changed spans on `highlight`, a shortened line followed by " … " and
    // "Long line shortened" in the secondary colour; an empty unstyled line is one space.
    static StyledText lineText(const QString& text, const TextDiffLineSpans& spans,
                               const QColor& highlight);

    // The marker of one side: "−" on a changed left side, "+" on a changed right side.
    static QString marker(const TextDiffRow& row, bool left);

    // What measuring rows needs, made once for a whole list: the text font's metrics and the
    // widest advance of a printable ASCII character, which tells most lines fit without shaping
    // them (a result of half a million rows was shaped line by line for seconds).
    class Measure {
    public:
        Measure();
        const QFontMetricsF& metrics() const { return metrics_; }
        // True only when `text` is sure to fit in `width`; false says it must be laid out.
        bool surelyFits(const QString& text, qreal width) const;
        qreal widestCharacter() const { return widestCharacter_; }

    private:
        QFontMetricsF metrics_;
        qreal widestCharacter_ = 0;
    };

    static int height(const TextDiffRow& row, int width, int numberWidth, const Measure& measure = Measure());
    // A row's height without shaping anything: exact when every line is sure to fit on one line,
    // else a guess from the lines' lengths until height() is asked.
    struct Guess {
        int height = 0;
        bool exact = false;
    };
    static Guess guessHeight(const TextDiffRow& row, int width, int numberWidth, const Measure& measure);
    // A selected stretch of one side's line: character offsets [first, last) into its text.
    using Selection = std::optional<std::pair<int, int>>;
    // `flashOpacity` scales the flash highlight while it fades out; the selections are drawn
    // over the left and the right line.
    static void paint(QPainter& painter, const QRect& rect, const TextDiffRow& row, int numberWidth,
                      bool isCurrent, bool isFlashing, qreal flashOpacity = 1.0,
                      const Selection& leftSelection = std::nullopt,
                      const Selection& rightSelection = std::nullopt);
    // The offset in one side's line of the character boundary nearest `point` (in the
    // coordinates `rect` is painted in), clamped to the line; 0 when the side has no line.
    static int characterAt(const TextDiffRow& row, const QRect& rect, int numberWidth, bool left,
                           QPointF point);
    // Where the boundary before character `index` of one side's line is drawn: its left edge,
    // half-way down its visual line.
    static QPointF pointOf(const TextDiffRow& row, const QRect& rect, int numberWidth, bool left, int index);
    // How many characters of one side's line can be selected: the whole line, or the part shown
    // of a shortened one.
    static int selectableLength(const TextDiffRow& row, bool left);
};

}  // namespace brimvale
