#include "terminal/plinket/surface_painter.h"

#include <QColor>
#include <QPainter>

#include <algorithm>

namespace brimvale {

namespace {

QColor qColor(TerminalRgb rgb) {
    return QColor(rgb.red, rgb.green, rgb.blue);
}

struct CellColors {
    QColor foreground;
    QColor background;
    bool paintBackground = false;
};

CellColors cellColors(const TerminalEngine& engine, const TerminalCell& cell, bool selected) {
    const TerminalColors colors = engine.colors();
    CellColors result{qColor(cell.foreground), qColor(cell.background), !cell.defaultBackground};
    if (cell.reverse) {
        std::swap(result.foreground, result.background);
        result.paintBackground = true;
    }
    if (selected) {
        result.background = colors.selectionBackground ? qColor(*colors.selectionBackground)
                                                       : qColor(colors.foreground);
        result.foreground = colors.selectionForeground ? qColor(*colors.selectionForeground)
                                                       : qColor(colors.background);
        result.paintBackground = true;
    }
    return result;
}

}  // namespace

void paintTerminal(QPainter& painter, const TerminalEngine& engine, const SurfaceMetrics& metrics,
                   const SurfacePaintState& state, const QRect& area) {
    const int pad = SurfaceMetrics::kPadding;
    const int cw = metrics.cellWidth;
    const int ch = metrics.cellHeight;
    const TerminalColors colors = engine.colors();
    painter.fillRect(area, qColor(colors.background));

    const int firstRow = std::max(0, (area.top() - pad) / ch);
    const int endRow = std::min(engine.rows(), (area.bottom() - pad) / ch + 1);
    QFont font = metrics.font;
    painter.setFont(font);
    const auto setStyle = [&](const TerminalCell& cell) {
        if (font.bold() != cell.bold || font.italic() != cell.italic) {
            font.setBold(cell.bold);
            font.setItalic(cell.italic);
            painter.setFont(font);
        }
    };
    for (int row = firstRow; row < endRow; ++row) {
        const int y = pad + row * ch;
        // Cells of one style are drawn as one text: characters of the terminal's font advance by
        // exactly one cell. Wide and non-ASCII characters, which may come from other fonts, are
        // drawn in their own cells.
        QString run;
        int runStart = 0;
        TerminalCell runStyle;
        QColor runColor;
        const auto flush = [&] {
            if (run.isEmpty()) {
                return;
            }
            setStyle(runStyle);
            painter.setPen(runColor);
            const int left = pad + runStart * cw;
            painter.drawText(left, y + metrics.ascent, run);
            const int right = left + static_cast<int>(run.size()) * cw - 1;
            if (runStyle.underline) {
                painter.drawLine(left, y + ch - 1, right, y + ch - 1);
            }
            if (runStyle.strike) {
                painter.drawLine(left, y + ch / 2, right, y + ch / 2);
            }
            run.clear();
        };
        for (int column = 0; column < engine.columns(); ++column) {
            const TerminalCell cell = engine.cell(row, column);
            if (cell.width == 0) {
                continue;
            }
            const bool selected = engine.isSelected(row, column);
            const CellColors c = cellColors(engine, cell, selected);
            const QRect rect(pad + column * cw, y, cw * cell.width, ch);
            if (c.paintBackground) {
                painter.fillRect(rect, c.background);
            }
            const bool blank = cell.chars[0] == 0 || cell.chars[0] == U' ';
            const bool simple = cell.width == 1 && cell.chars[0] < 0x80 && cell.chars[1] == 0;
            const bool sameStyle = !run.isEmpty() && c.foreground == runColor && cell.bold == runStyle.bold &&
                                   cell.italic == runStyle.italic && cell.underline == runStyle.underline &&
                                   cell.strike == runStyle.strike;
            if (simple && (sameStyle || (blank && !cell.underline && !cell.strike && !run.isEmpty()))) {
                run += blank ? QChar(u' ') : QChar(static_cast<char16_t>(cell.chars[0]));
                continue;
            }
            flush();
            if (blank && !cell.underline && !cell.strike) {
                continue;
            }
            if (simple) {
                run = blank ? QString(u' ') : QString(QChar(static_cast<char16_t>(cell.chars[0])));
                runStart = column;
                runStyle = cell;
                runColor = c.foreground;
                continue;
            }
            setStyle(cell);
            painter.setPen(c.foreground);
            painter.drawText(rect.left(), y + metrics.ascent, cell.text());
            if (cell.underline) {
                painter.drawLine(rect.left(), y + ch - 1, rect.right(), y + ch - 1);
            }
            if (cell.strike) {
                painter.drawLine(rect.left(), y + ch / 2, rect.right(), y + ch / 2);
            }
        }
        flush();
    }

    if (!state.showCursor || engine.viewportOffset() != 0 || !engine.cursorVisible()) {
        return;
    }
    const TerminalPoint cursor = engine.cursor();
    if (cursor.row < firstRow || cursor.row >= endRow) {
        return;
    }
    const QColor cursorColor = qColor(colors.cursor.value_or(colors.foreground));
    const QRect cell(pad + cursor.column * cw, pad + cursor.row * ch, cw, ch);
    const QString preedit = engine.preedit();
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
        painter.drawRect(cell.adjusted(0, 0, -1, -1));
        return;
    }
    switch (engine.cursorShape()) {
        case TerminalCursorShape::bar:
            painter.fillRect(QRect(cell.left(), cell.top(), 2, ch), cursorColor);
            return;
        case TerminalCursorShape::underline:
            painter.fillRect(QRect(cell.left(), cell.bottom() - 1, cw, 2), cursorColor);
            return;
        case TerminalCursorShape::block:
            break;
    }
    const TerminalCell under = engine.cell(cursor.row, cursor.column);
    painter.fillRect(QRect(cell.left(), cell.top(), cw * std::max(1, under.width), ch), cursorColor);
    if (under.chars[0] != 0 && under.chars[0] != U' ') {
        font.setBold(under.bold);
        font.setItalic(under.italic);
        painter.setFont(font);
        painter.setPen(qColor(colors.background));
        painter.drawText(cell.left(), cell.top() + metrics.ascent, under.text());
    }
}

}  // namespace brimvale
