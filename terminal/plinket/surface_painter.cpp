/*
 * Paints the visible part of a terminal in layers, each relying on the one beneath. The default
 * background fills the requested area, the padding takes the colours of the edge cells, and then
 * each row gets its backgrounds, its text and its lines. The cursor or the preedit text comes
 * last, over finished rows. Padding and rows resolve colours through the same function, so they
 * agree on what a reversed cell looks like. The engine is only read; a row is copied into local
 * buffers before it is drawn.
 */
#include "terminal/plinket/surface_painter.h"

#include <QColor>
#include <QPaintDevice>
#include <QPainter>

#include <algorithm>
#include <vector>

namespace brimvale {

namespace {

QColor qColor(TerminalRgb rgb) {
    return QColor(rgb.red, rgb.green, rgb.blue);
}

// The colours a cell ends up with. When `paintBackground` is false the cell relies on the default
// background already filled beneath it, and no rectangle is drawn.
struct CellColors {
    TerminalRgb foreground;
    TerminalRgb background;
    bool paintBackground = false;
};

// The order matters: reverse swaps the cell's own colours first, then a selection replaces both,
// so a selected cell looks the same reversed or not. Both cases force the background to be
// painted, as it may now differ from the default even where the cell's own background was the
// default one.
CellColors cellColors(const TerminalColors& colors, const TerminalCell& cell, bool selected) {
    CellColors result{cell.foreground, cell.background, !cell.defaultBackground};
    if (cell.reverse) {
        std::swap(result.foreground, result.background);
        result.paintBackground = true;
    }
    if (selected) {
        result.background = colors.selectionBackground.value_or(colors.foreground);
        result.foreground = colors.selectionForeground.value_or(colors.background);
        result.paintBackground = true;
    }
    return result;
}

// The padding round the grid, and the room past its last row and column, in the colours of the
// cells along the edge beside it: a reversed screen, or one erased in a colour, reaches the
// widget's edges, as a screen does. A selection stays inside the grid.
void paintPadding(QPainter& painter, const TerminalEngine& engine, const SurfaceMetrics& metrics) {
    const int pad = SurfaceMetrics::kPadding;
    const int cw = metrics.cellWidth;
    const int ch = metrics.cellHeight;
    const int rows = engine.rows();
    const int columns = engine.columns();
    // The size is the whole device's, not that of the area being repainted, because the last row
    // and column stretch to the far edges.
    const int width = painter.device()->width();
    const int height = painter.device()->height();
    const int gridRight = pad + columns * cw;
    const int gridBottom = pad + rows * ch;
    const TerminalColors colors = engine.colors();
    const auto fill = [&](const TerminalCell& cell, const QRect& rect) {
        const CellColors look = cellColors(colors, cell, false);
        if (look.paintBackground) {
            painter.fillRect(rect, qColor(look.background));
        }
    };
    for (int row = 0; row < rows; ++row) {
        // The side strips of the first and last rows reach the top and bottom edges, so they also
        // cover the corners, which the column strips below leave out. With a padding of 4, 3 rows
        // of 10 pixels and a height of 45, the strips span 0 to 14, 14 to 24 and 24 to 45.
        const int top = row == 0 ? 0 : pad + row * ch;
        const int bottom = row == rows - 1 ? height : pad + (row + 1) * ch;
        fill(engine.cell(row, 0), QRect(0, top, pad, bottom - top));
        fill(engine.cell(row, columns - 1), QRect(gridRight, top, width - gridRight, bottom - top));
    }
    for (int column = 0; column < columns; ++column) {
        const int left = pad + column * cw;
        fill(engine.cell(0, column), QRect(left, 0, cw, pad));
        fill(engine.cell(rows - 1, column), QRect(left, gridBottom, cw, height - gridBottom));
    }
}

// Compares only what affects the font and the lines. The caller compares the foreground itself,
// and backgrounds don't matter because they are painted before any text.
bool sameLook(const TerminalCell& a, const TerminalCell& b) {
    return a.bold == b.bold && a.italic == b.italic && a.underline == b.underline && a.strike == b.strike;
}

}  // namespace

void paintTerminal(QPainter& painter, const TerminalEngine& engine, const SurfaceMetrics& metrics,
                   const SurfacePaintState& state, const QRect& area) {
    const int pad = SurfaceMetrics::kPadding;
    const int cw = metrics.cellWidth;
    const int ch = metrics.cellHeight;
    const TerminalColors colors = engine.colors();
    painter.fillRect(area, qColor(colors.background));
    paintPadding(painter, engine, metrics);

    // QRect's bottom is the last pixel inside, hence the + 1 for an exclusive end. With a padding
    // of 4 and rows of 10, an area from y 14 to 23 gives (14 - 4) / 10 = 1 and (23 - 4) / 10 + 1 =
    // 2: row 1 alone. The clamps handle areas that reach into the padding.
    const int firstRow = std::max(0, (area.top() - pad) / ch);
    const int endRow = std::min(engine.rows(), (area.bottom() - pad) / ch + 1);
    const int columns = engine.columns();
    const bool anySelection = engine.hasSelection();
    QFont font = metrics.font;
    painter.setFont(font);
    // `font` mirrors what the painter currently has, so the painter's font is set only on a
    // change. Any other code that changes one must change the other too.
    const auto setStyle = [&](const TerminalCell& cell) {
        if (font.bold() != cell.bold || font.italic() != cell.italic) {
            font.setBold(cell.bold);
            font.setItalic(cell.italic);
            painter.setFont(font);
        }
    };
    // Allocated once and overwritten for each row. They are never resized, so a pointer into
    // `cells` stays valid while its row is drawn.
    std::vector<TerminalCell> cells(static_cast<std::size_t>(columns));
    std::vector<CellColors> looks(static_cast<std::size_t>(columns));
    for (int row = firstRow; row < endRow; ++row) {
        const int y = pad + row * ch;
        for (int column = 0; column < columns; ++column) {
            const auto at = static_cast<std::size_t>(column);
            cells[at] = engine.cell(row, column);
            looks[at] = cellColors(colors, cells[at], anySelection && engine.isSelected(row, column));
            if (cells[at].concealed) {
                // Hidden text is drawn as blanks of its colours; the cell keeps it for a copy.
                cells[at].chars = {};
                cells[at].cluster.clear();
                cells[at].underline = false;
                cells[at].strike = false;
            }
        }
        // Backgrounds first, one rectangle for each run of cells of one colour.
        for (int column = 0; column < columns;) {
            const CellColors& look = looks[static_cast<std::size_t>(column)];
            const int width = std::max(1, cells[static_cast<std::size_t>(column)].width);
            if (cells[static_cast<std::size_t>(column)].width == 0 || !look.paintBackground) {
                ++column;
                continue;
            }
            // Steps by cell width, so a wide cell brings its second column along. From column 2,
            // with one-column cells at 2 and 3 and a wide one at 4, all of one colour, `end` goes
            // 3, 4, 6 and a single rectangle covers four columns.
            int end = column + width;
            while (end < columns && cells[static_cast<std::size_t>(end)].width != 0 &&
                   looks[static_cast<std::size_t>(end)].paintBackground &&
                   looks[static_cast<std::size_t>(end)].background == look.background) {
                end += std::max(1, cells[static_cast<std::size_t>(end)].width);
            }
            painter.fillRect(QRect(pad + column * cw, y, (end - column) * cw, ch), qColor(look.background));
            column = end;
        }
        // Cells of one style are drawn as one text: characters of the terminal's font advance by
        // exactly one cell. Wide and non-ASCII characters, which may come from other fonts, are
        // drawn in their own cells.
        QString run;
        int runStart = 0;
        // Blanks of another style join a run to save a text call, but not its underline or
        // strike: those end with the run's last cell of its own style.
        int decoratedCells = 0;
        const TerminalCell* runStyle = nullptr;
        TerminalRgb runColor;
        // Draws with the pen already set, so callers set the text colour first. Both ends of the
        // line are included, which is why callers pass a right end one pixel short of the next
        // cell.
        const auto decorate = [&](const TerminalCell& style, int left, int right) {
            if (style.underline) {
                painter.drawLine(left, y + ch - 1, right, y + ch - 1);
            }
            if (style.strike) {
                painter.drawLine(left, y + ch / 2, right, y + ch / 2);
            }
        };
        // Leaves `runStyle` pointing at the old run's cell; the emptied `run` is what tells the
        // loop that no style is current.
        const auto flush = [&] {
            if (run.isEmpty()) {
                return;
            }
            setStyle(*runStyle);
            painter.setPen(qColor(runColor));
            const int left = pad + runStart * cw;
            painter.drawText(left, y + metrics.ascent, run);
            decorate(*runStyle, left, left + decoratedCells * cw - 1);
            run.clear();
        };
        for (int column = 0; column < columns; ++column) {
            const TerminalCell& cell = cells[static_cast<std::size_t>(column)];
            if (cell.width == 0) {
                continue;
            }
            const TerminalRgb foreground = looks[static_cast<std::size_t>(column)].foreground;
            const bool blank = cell.chars[0] == 0 || cell.chars[0] == U' ';
            // One ASCII character with nothing combined onto it, so each such cell adds exactly
            // one QChar and the run's length equals its number of cells.
            const bool simple = cell.width == 1 && cell.chars[0] < 0x80 && cell.chars[1] == 0;
            const bool sameStyle = !run.isEmpty() && foreground == runColor && sameLook(cell, *runStyle);
            const bool afterOtherBlanks = decoratedCells < static_cast<int>(run.size());
            const bool decorated = runStyle != nullptr && (runStyle->underline || runStyle->strike);
            // An underlined or struck run can't resume after borrowed blanks, since its single
            // line would cross them. For an underlined a, a plain blank and an underlined b, the
            // run is "a " with `decoratedCells` 1; b finds 1 < 2, so the run is flushed with a
            // line under a alone and b starts another.
            if (simple && sameStyle && !(afterOtherBlanks && decorated)) {
                run += blank ? QChar(u' ') : QChar(static_cast<char16_t>(cell.chars[0]));
                decoratedCells = static_cast<int>(run.size());
                continue;
            }
            if (simple && !sameStyle && blank && !cell.underline && !cell.strike && !run.isEmpty()) {
                run += QChar(u' ');
                continue;
            }
            flush();
            // Nothing to draw: the background is already there. Leading blanks therefore never
            // open a run, while an underlined blank does, to get its line.
            if (blank && !cell.underline && !cell.strike) {
                continue;
            }
            if (simple) {
                run = blank ? QString(u' ') : QString(QChar(static_cast<char16_t>(cell.chars[0])));
                runStart = column;
                runStyle = &cell;
                runColor = foreground;
                decoratedCells = 1;
                continue;
            }
            setStyle(cell);
            painter.setPen(qColor(foreground));
            const int left = pad + column * cw;
            painter.drawText(left, y + metrics.ascent, cell.text());
            decorate(cell, left, left + cw * cell.width - 1);
        }
        // A run still open at the row's end must be drawn now, before the next row overwrites the
        // cell `runStyle` points to.
        flush();
    }

    // These returns leave out the preedit text as well, as it is drawn at the cursor.
    if (!state.showCursor || engine.viewportOffset() != 0 || !engine.cursorVisible()) {
        return;
    }
    const TerminalPoint cursor = engine.cursor();
    if (cursor.row < firstRow || cursor.row >= endRow) {
        return;
    }
    // On a reversed screen the foreground is every cell's background: a cursor of that colour
    // would not show, so it takes the background instead, as xterm's does.
    const bool reversed = engine.reverseScreen();
    // With no cursor colour set on a reversed screen, the cursor takes the background and the
    // character on it the foreground. A cursor colour that differs from the foreground is kept,
    // with the text on it in the background colour.
    const TerminalRgb shownCursor = colors.cursor.value_or(colors.foreground);
    const QColor cursorColor =
        qColor(reversed && shownCursor == colors.foreground ? colors.background : shownCursor);
    const QColor textOnCursor =
        qColor(reversed && shownCursor == colors.foreground ? colors.foreground : colors.background);
    const QRect cell(pad + cursor.column * cw, pad + cursor.row * ch, cw, ch);
    const QString preedit = engine.preedit();
    // Preedit text takes the cursor's place, focused or not. The style is reset because the last
    // run drawn may have left the font bold or italic, and the width is measured only after that,
    // with the font that will draw it.
    if (!preedit.isEmpty()) {
        font.setBold(false);
        font.setItalic(false);
        painter.setFont(font);
        const int width = painter.fontMetrics().horizontalAdvance(preedit);
        painter.fillRect(QRect(cell.left(), cell.top(), width, ch), qColor(colors.background));
        painter.setPen(qColor(colors.foreground));
        painter.drawText(cell.left(), cell.top() + metrics.ascent, preedit);
        painter.drawLine(cell.left(), cell.bottom(), cell.left() + width, cell.bottom());
        return;
    }
    if (!state.focused) {
        painter.setPen(cursorColor);
        painter.setBrush(Qt::NoBrush);
        // A one-pixel outline extends one pixel beyond the rectangle's width and height, so the
        // rectangle is shrunk to keep it inside the cell: for a cell 8 wide, 7 gives an outline 8
        // pixels across.
        painter.drawRect(cell.adjusted(0, 0, -1, -1));
        return;
    }
    switch (engine.cursorShape()) {
        case TerminalCursorShape::bar:
            painter.fillRect(QRect(cell.left(), cell.top(), 2, ch), cursorColor);
            return;
        case TerminalCursorShape::underline:
            // Covers the cell's last two pixel rows: 14 and 15 of a cell 16 high.
            painter.fillRect(QRect(cell.left(), cell.bottom() - 1, cw, 2), cursorColor);
            return;
        case TerminalCursorShape::block:
            break;
    }
    // Read from the engine again, because `cells` holds the last row painted. This copy hasn't had
    // hidden text blanked, so `concealed` is checked below. The block hides the character already
    // drawn, which is then drawn again on top.
    const TerminalCell under = engine.cell(cursor.row, cursor.column);
    painter.fillRect(QRect(cell.left(), cell.top(), cw * std::max(1, under.width), ch), cursorColor);
    if (under.chars[0] != 0 && under.chars[0] != U' ' && !under.concealed) {
        font.setBold(under.bold);
        font.setItalic(under.italic);
        painter.setFont(font);
        painter.setPen(textOnCursor);
        painter.drawText(cell.left(), cell.top() + metrics.ascent, under.text());
    }
}

}  // namespace brimvale
