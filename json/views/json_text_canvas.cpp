/*
 * Shows and edits one string while laying out only the rows that reach the viewport. The text is
 * divided into pieces, one per line unless some line is very long, and the vertical scroll bar
 * counts pieces instead of pixels, so painting, hit testing and scrolling all start from the piece
 * it names. Typing, pasting and deleting meet in replaceSelection(), which hands an Edit to
 * apply(); undo and redo call apply() directly. Positions are UTF-16 offsets into text_, so a
 * change of the text must refresh lines_ first, then the pieces, then the scroll range, before
 * anything is measured.
 */
#include "json/views/json_text_canvas.h"

#include "foundation/localization/localized_string.h"
#include "json/engine/json_palette.h"
#include "json/views/json_text_view.h"
#include "tasks/tasks_palette.h"

#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QAction>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>
#include <cmath>
#include <string>

namespace brimvale {
namespace {

constexpr int kTopMargin = 10;
constexpr int kSideMargin = 6;

// Looks at one code unit, so a CR LF pair counts as two; callers that strip a line's break have to
// loop.
bool isBreak(QChar c) {
    return c == u'\n' || c == u'\r';
}

}  // namespace

JSONTextCanvas::JSONTextCanvas(QWidget* parent) : QAbstractScrollArea(parent) {
    setFont(JSONPalette::font());
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_InputMethodEnabled, true);
    setAcceptDrops(true);
    viewport()->setAutoFillBackground(false);
    viewport()->setCursor(Qt::IBeamCursor);
    verticalScrollBar()->setSingleStep(1);
    updateScrollBar();
    find_ = new QLineEdit(this);
    find_->setPlaceholderText(localizedStringForAppLanguage(QStringLiteral(QT_TRANSLATE_NOOP("Localizable", "Find"))));
    find_->setClearButtonEnabled(true);
    find_->hide();
    // Return steps through the matches here: a line edit lets the key go on to its parent,
    // which would type it over the match just selected.
    find_->installEventFilter(this);
    auto* close = new QAction(find_);
    close->setShortcut(Qt::Key_Escape);
    close->setShortcutContext(Qt::WidgetShortcut);
    find_->addAction(close);
    // Closing gives back the strip that showFind() reserved and returns the focus to the text. The
    // field keeps its needle, so the find-next and find-previous keys still work from the canvas
    // while it is hidden.
    connect(close, &QAction::triggered, this, [this] {
        find_->hide();
        setViewportMargins(0, 0, 0, 0);
        setFocus(Qt::OtherFocusReason);
    });
}

void JSONTextCanvas::showFind() {
    // Named on each call because the canvas's own object name cannot have been set yet while its
    // constructor runs.
    find_->setObjectName(objectName() + QStringLiteral("FindField"));
    const int height = find_->sizeHint().height();
    // Shrinks the viewport instead of covering it, so the field hides no text. The field sits at y
    // = 2, which leaves 2 pixels above and 2 below it.
    setViewportMargins(0, height + 4, 0, 0);
    find_->setGeometry(textLeft(), 2, std::max(120, width() - textLeft() - kSideMargin - 16), height);
    find_->show();
    find_->setFocus(Qt::ShortcutFocusReason);
    find_->selectAll();
}

// Searches on from the selection and selects the match, ignoring case. With "ab ab" and the needle
// "ab", a first match selected as 0 to 2 makes the forward search start at 2 and select 3 to 5;
// the next one starts at 5, finds nothing and wraps round to 0. Returns false, leaving the
// selection alone, when the needle or the text is empty or there is no match.
bool JSONTextCanvas::findNext(bool forward) {
    const QString needle = find_->text();
    if (needle.isEmpty() || text_.isEmpty()) {
        return false;
    }
    const auto [from, to] = selection();
    // Going back starts one unit before the selection so that the current match is not found
    // again. A selection at 0 skips this step, because lastIndexOf() reads a negative start as
    // counted from the end.
    qsizetype at = forward ? text_.indexOf(needle, to, Qt::CaseInsensitive)
                           : (from > 0 ? text_.lastIndexOf(needle, from - 1, Qt::CaseInsensitive) : -1);
    if (at < 0) {
        // Around the end of the text.
        at = forward ? text_.indexOf(needle, 0, Qt::CaseInsensitive) : text_.lastIndexOf(needle, -1, Qt::CaseInsensitive);
    }
    if (at < 0) {
        return false;
    }
    select(at, at + needle.size());
    scrollToPosition(at, true);
    return true;
}

// Replaces the whole text from outside: onChange is not called, and caret and scroll position
// return to the start. With `undoable` a real change becomes one history entry covering the full
// text. Without it the history stays as it is, although its entries hold offsets into the text
// they were recorded on, so such a call belongs together with clearHistory(). `starts`, if given,
// must be the line starts of exactly this text, since they are used to index it.
void JSONTextCanvas::setText(const QString& text, bool undoable, const std::vector<qsizetype>* starts) {
    if (undoable && (text.size() != text_.size() || text != text_)) {
        undo_.push_back(Edit{0, text_, text});
        redo_.clear();
    }
    text_ = text;
    if (starts != nullptr && !starts->empty()) {
        // The caller keeps them alive with the text (the output the colours come from).
        lines_.share(starts);
    } else {
        lines_.rebuild(text_);
    }
    // Needs the new line starts, and must come before updateScrollBar(), which reads the piece
    // count.
    rebuildPieces();
    anchor_ = cursor_ = 0;
    updateScrollBar();
    verticalScrollBar()->setValue(0);
    viewport()->update();
}

// Read-only blocks replaceSelection(), undo(), redo() and file drops, and hides the caret;
// selecting, copying and finding still work.
void JSONTextCanvas::setEditable(bool editable) {
    editable_ = editable;
    setAcceptDrops(editable);
}

void JSONTextCanvas::clearHistory() {
    undo_.clear();
    redo_.clear();
}

// The ruler changes the left edge and the wrap width of the text. A repaint is enough, since
// layouts are made afresh each time and not kept.
void JSONTextCanvas::setRulerShown(bool shown) {
    rulerShown_ = shown;
    viewport()->update();
}

// Cuts overlong lines so that no single layout has to hold a huge line. If no line exceeds
// kPieceUnits, pieces_ stays empty and the line starts serve as the piece list, which saves a
// second vector. Otherwise it holds every line start plus the cuts: were kPieceUnits 1000, a line
// of 2500 units starting at 0 would give 0, 1000 and 2000.
void JSONTextCanvas::rebuildPieces() {
    pieces_.clear();
    const auto& starts = lines_.starts();
    const qsizetype n = text_.size();
    bool longLine = false;
    for (std::size_t i = 0; i < starts.size() && !longLine; ++i) {
        const qsizetype end = i + 1 < starts.size() ? starts[i + 1] : n;
        // This length includes the line's break while the cutting below leaves it out, so a line
        // just at the limit can cause the list to be built without being cut itself.
        longLine = end - starts[i] > kPieceUnits;
    }
    if (!longLine) {
        return;
    }
    pieces_.reserve(starts.size());
    for (std::size_t i = 0; i < starts.size(); ++i) {
        pieces_.push_back(starts[i]);
        const qsizetype end = lines_.contentEnd(text_, static_cast<qsizetype>(i));
        for (qsizetype at = starts[i] + kPieceUnits; at < end; at += kPieceUnits) {
            // A pair of surrogates stays in one piece.
            if (text_.at(at - 1).isHighSurrogate()) {
                // The next cut counts from the moved one, so a piece that ends at a cut has
                // kPieceUnits units or one more.
                ++at;
            }
            // Stepping past a pair can reach the end of the line, where a cut would add an empty
            // piece.
            if (at < end) {
                pieces_.push_back(at);
            }
        }
    }
}

int JSONTextCanvas::pieceCount() const {
    return static_cast<int>(pieces_.empty() ? lines_.starts().size() : pieces_.size());
}

// The index must lie in 0 to pieceCount() - 1; it is not checked here.
qsizetype JSONTextCanvas::pieceStart(int piece) const {
    const auto& starts = pieces_.empty() ? lines_.starts() : pieces_;
    return starts[static_cast<std::size_t>(piece)];
}

// Gives the end of what is drawn for a piece. A piece followed by another cut of the same line
// runs right up to it, while one followed by a new line loses its break: in "ab\r\ncd" with line
// starts 0 and 4, piece 0 begins with end 4 and steps back over both break characters to 2. The
// loop stops at the piece's own start, so a blank line gives an empty piece.
qsizetype JSONTextCanvas::pieceEnd(int piece) const {
    if (piece + 1 >= pieceCount()) {
        return text_.size();
    }
    qsizetype end = pieceStart(piece + 1);
    if (pieceStartsLine(piece + 1)) {
        // Without the break that ends the line.
        while (end > pieceStart(piece) && isBreak(text_.at(end - 1))) {
            --end;
        }
    }
    return end;
}

// Finds the last piece starting at or before the position. With starts 0 and 4, position 3 belongs
// to piece 0 and position 4 to piece 1, so a position inside a break stays with the line it ends.
int JSONTextCanvas::pieceOf(qsizetype position) const {
    const auto& starts = pieces_.empty() ? lines_.starts() : pieces_;
    const auto after = std::upper_bound(starts.begin(), starts.end(), position);
    return std::max(0, static_cast<int>(after - starts.begin()) - 1);
}

// False for the later pieces of a cut line, which therefore get no line number and no break
// stripped before them. The search relies on the line starts being sorted.
bool JSONTextCanvas::pieceStartsLine(int piece) const {
    if (pieces_.empty()) {
        return true;
    }
    const qsizetype start = pieceStart(piece);
    return std::binary_search(lines_.starts().begin(), lines_.starts().end(), start);
}

// Allows 8 pixels a digit plus 18, and at least 34. One or two digits both give 34 and three give
// 42, so the text moves right and wraps narrower when the count goes from 99 to 100 lines.
int JSONTextCanvas::rulerWidth() const {
    if (!rulerShown_) {
        return 0;
    }
    const int digits = static_cast<int>(std::to_string(std::max<qsizetype>(1, lines_.count())).size());
    return std::max(static_cast<int>(std::lround(8.0 * digits + 18)), 34);
}

int JSONTextCanvas::textLeft() const {
    return rulerShown_ ? rulerWidth() : kSideMargin;
}

int JSONTextCanvas::textWidth() const {
    // The minimum keeps the wrap width positive in a very narrow viewport: 18 pixels left over
    // still become 20.
    return std::max(20, viewport()->width() - textLeft() - kSideMargin);
}

// Lays out a copy of one piece at the current width, with all offsets relative to the piece's
// start. Callers that only measure pass false for `withFormats`: the formats set nothing but
// foreground colours, so the height is the same without them.
std::unique_ptr<QTextLayout> JSONTextCanvas::layoutPiece(int piece, bool withFormats) const {
    const qsizetype start = pieceStart(piece);
    const qsizetype end = pieceEnd(piece);
    auto layout = std::make_unique<QTextLayout>(text_.mid(start, end - start), font());
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout->setTextOption(option);
    if (withFormats && colors_ && colors_->isColored()) {
        const auto& tokens = colors_->formatted().tokens;
        QList<QTextLayout::FormatRange> formats;
        QTextLayout::FormatRange base;
        // The base range spans the whole piece, so characters outside any token take the
        // punctuation colour; the token ranges appended later lie over it.
        base.start = 0;
        base.length = static_cast<int>(end - start);
        base.format.setForeground(JSONPalette::punctuation.resolved());
        formats.append(base);
        // Finds the first token that ends after the piece's start, which needs the tokens in text
        // order. A token at 10 with length 5 is still found for a piece starting at 12, and the
        // clipping below turns it into range 0 with length 3.
        auto token = std::lower_bound(tokens.begin(), tokens.end(), start, [](const JSONSyntaxToken& each, qsizetype at) {
            return each.location + each.length <= at;
        });
        for (; token != tokens.end() && token->location < end; ++token) {
            QTextLayout::FormatRange range;
            const qsizetype from = std::max<qsizetype>(token->location, start);
            const qsizetype to = std::min<qsizetype>(token->location + token->length, end);
            range.start = static_cast<int>(from - start);
            range.length = static_cast<int>(to - from);
            range.format.setForeground(JSONPalette::color(token->kind).resolved());
            formats.append(range);
        }
        layout->setFormats(formats);
    }
    layout->beginLayout();
    qreal height = 0;
    for (QTextLine line = layout->createLine(); line.isValid(); line = layout->createLine()) {
        line.setLineWidth(textWidth());
        // QTextLayout does not stack its lines, so each wrapped row is placed below the one
        // before; without this they would all be drawn at y = 0.
        line.setPosition(QPointF(0, height));
        height += line.height();
    }
    layout->endLayout();
    ++laidOut_;
    return layout;
}

// Collects the pieces from the scroll bar's value down to the bottom edge, so the cost follows the
// viewport's height and not the length of the text. Painting and hit testing both use it, which
// keeps a click on the same row that was drawn.
std::vector<JSONTextCanvas::ShownPiece> JSONTextCanvas::shownPieces(bool withFormats) const {
    std::vector<ShownPiece> shown;
    int top = kTopMargin;
    for (int piece = verticalScrollBar()->value(); piece < pieceCount() && top < viewport()->height(); ++piece) {
        auto layout = layoutPiece(piece, withFormats);
        // Rounded up to whole pixels: a height of 17.4 puts the first two pieces at 10 and 28. The
        // minimum of 1 makes `top` grow on every pass. It has to be read before the layout is
        // moved into the list.
        const int height = std::max(1, static_cast<int>(std::ceil(layout->boundingRect().height())));
        shown.push_back(ShownPiece{piece, pieceStart(piece), top, std::move(layout)});
        top += height;
    }
    return shown;
}

// The range goes up to the last piece, so that piece can be scrolled to the top. The page step
// estimates how many unwrapped rows fit: 410 pixels with a line spacing of 20 give (410 - 10) / 20
// = 20. The Page Up and Page Down keys use the same figure.
void JSONTextCanvas::updateScrollBar() {
    const int rows = std::max(1, (viewport()->height() - kTopMargin) / std::max(1, fontMetrics().lineSpacing()));
    verticalScrollBar()->setRange(0, std::max(0, pieceCount() - 1));
    verticalScrollBar()->setPageStep(rows);
}

// Only the page step depends on the new height here. Rewrapping needs no work, since each layout
// reads textWidth() when it is made.
void JSONTextCanvas::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    updateScrollBar();
    if (find_->isVisible()) {
        find_->setGeometry(textLeft(), 2, std::max(120, width() - textLeft() - kSideMargin - 16), find_->height());
    }
}

int JSONTextCanvas::firstVisiblePiece() const {
    return verticalScrollBar()->value();
}

void JSONTextCanvas::setFirstVisiblePiece(int piece) {
    verticalScrollBar()->setValue(piece);
}

// Lists the numbers the ruler shows at this scroll position. If the view starts in the middle of a
// cut line, the first number is that of the next line.
QList<int> JSONTextCanvas::visibleNumbers() const {
    QList<int> numbers;
    for (const auto& shown : shownPieces(false)) {
        if (pieceStartsLine(shown.piece)) {
            numbers.append(static_cast<int>(lines_.lineOf(shown.start)));
        }
    }
    return numbers;
}

void JSONTextCanvas::paintEvent(QPaintEvent*) {
    // Starts the count of layouts anew, so that it covers this paint and whatever is measured
    // until the next one.
    laidOut_ = 0;
    QPainter painter(viewport());
    const QColor textColor = JSONPalette::text.resolved();
    painter.setPen(textColor);
    QFont numberFont = JSONPalette::font();
    numberFont.setPixelSize(11);
    const QFontMetrics numberMetrics(numberFont);
    const int ascent = fontMetrics().ascent();
    const auto [selectionStart, selectionEnd] = selection();
    // Line numbers start at 1, so 0 marks none.
    const qsizetype errorLine = mark_ ? lines_.lineOf(mark_->first) : 0;
    const bool focused = hasFocus() && editable_;

    for (const auto& shown : shownPieces(true)) {
        const qsizetype start = shown.start;
        const qsizetype end = start + shown.layout->text().size();
        const QRectF box = shown.layout->boundingRect();
        const int height = std::max(1, static_cast<int>(std::ceil(box.height())));
        const qsizetype line = lines_.lineOf(start);
        // Compared by line and not by piece, so every visible piece of a cut line is tinted. A
        // mark of length 0 also tints its line, though it gets no underline below.
        if (line == errorLine) {
            painter.fillRect(QRect(textLeft(), shown.top, viewport()->width() - textLeft(), height),
                             JSONPalette::errorLineBackground.resolved());
        }
        QList<QTextLayout::FormatRange> overlays;
        // Clips a range of the text to this piece and makes it relative to the piece; what does
        // not touch the piece is dropped. A range of 90 to 130 on a piece covering 100 to 120
        // becomes start 0 with length 20. The order of the calls below matters: mark, then
        // selection, then flash, so that the flash is seen on top.
        const auto overlay = [&](qsizetype from, qsizetype to, const QTextCharFormat& format) {
            from = std::max(from, start);
            to = std::min(to, end);
            if (to > from) {
                overlays.append({static_cast<int>(from - start), static_cast<int>(to - from), format});
            }
        };
        if (mark_ && mark_->second > 0) {
            QTextCharFormat format;
            format.setBackground(JSONPalette::errorRangeBackground.resolved());
            format.setUnderlineStyle(QTextCharFormat::SingleUnderline);
            format.setUnderlineColor(JSONPalette::error.resolved());
            overlay(mark_->first, mark_->first + mark_->second, format);
        }
        if (selectionEnd > selectionStart) {
            QTextCharFormat format;
            format.setBackground(palette().color(QPalette::Highlight));
            format.setForeground(palette().color(QPalette::HighlightedText));
            overlay(selectionStart, selectionEnd, format);
        }
        if (flash_ && flash_->second > 0) {
            QTextCharFormat format;
            format.setBackground(tasksAmber.resolved());
            format.setForeground(tasksPageBackground.resolved(Appearance::dark));
            overlay(flash_->first, flash_->first + flash_->second, format);
        }
        const QPointF origin(textLeft(), shown.top);
        shown.layout->draw(&painter, origin, overlays);
        // The end is included because a caret behind the last character of a line stands exactly
        // there.
        if (focused && cursor_ >= start && cursor_ <= end) {
            shown.layout->drawCursor(&painter, origin, static_cast<int>(cursor_ - start), 1);
        }
        if (rulerShown_ && pieceStartsLine(shown.piece)) {
            const QString number = QString::number(line);
            painter.setFont(numberFont);
            painter.setPen(line == errorLine ? JSONPalette::error.resolved()
                                                           : JSONPalette::lineNumber.resolved());
            painter.drawText(rulerWidth() - 8 - numberMetrics.horizontalAdvance(number), shown.top + ascent, number);
            // The font and pen go back to the text's values, since the next piece is drawn with
            // this painter and characters without a format take its pen.
            painter.setFont(font());
            painter.setPen(textColor);
        }
    }
}

// Turns a viewport point into a text position by laying out the visible pieces again. A point in
// the top margin gives the start of the first visible piece, and a point below the text gives the
// end of the last one.
qsizetype JSONTextCanvas::positionAt(QPoint point) const {
    const auto shown = shownPieces(false);
    if (shown.empty() || point.y() < kTopMargin) {
        return shown.empty() ? 0 : shown.front().start;
    }
    for (const auto& each : shown) {
        const qreal y = point.y() - each.top;
        if (y < 0 || y >= each.layout->boundingRect().height()) {
            continue;
        }
        for (int i = 0; i < each.layout->lineCount(); ++i) {
            const QTextLine line = each.layout->lineAt(i);
            // The last row also takes whatever height remains in the piece, so a point inside a
            // piece always gets a row.
            if (y < line.y() + line.height() || i + 1 == each.layout->lineCount()) {
                return each.start + line.xToCursor(point.x() - textLeft());
            }
        }
    }
    return shown.back().start + shown.back().layout->text().size();
}

// The anchor stays put while the cursor moves, so either may be the larger; callers get them in
// text order.
std::pair<qsizetype, qsizetype> JSONTextCanvas::selection() const {
    return {std::min(anchor_, cursor_), std::max(anchor_, cursor_)};
}

// Clamps both ends to the text but does not scroll, unlike moveCursor(); callers that need the
// range in view scroll themselves.
void JSONTextCanvas::select(qsizetype anchor, qsizetype cursor) {
    const qsizetype n = text_.size();
    anchor_ = std::clamp<qsizetype>(anchor, 0, n);
    cursor_ = std::clamp<qsizetype>(cursor, 0, n);
    viewport()->update();
}

QString JSONTextCanvas::selectedText() const {
    const auto [from, to] = selection();
    return text_.mid(from, to - from);
}

void JSONTextCanvas::setMark(std::optional<std::pair<qsizetype, qsizetype>> mark) {
    mark_ = mark;
    viewport()->update();
}

void JSONTextCanvas::setFlash(std::optional<std::pair<qsizetype, qsizetype>> flash) {
    flash_ = flash;
    viewport()->update();
}

// Heights have to be measured because wrapping varies. With a space of 100 and pieces 20 high, the
// piece itself uses 20, four more fill 100 and a fifth would make 120, so the result is `piece` -
// 4. A piece taller than the space is returned itself.
int JSONTextCanvas::firstPieceAbove(int piece, int space) const {
    // Pieces before `piece` as long as they fit into `space` together with it.
    int used = static_cast<int>(std::ceil(layoutPiece(piece, false)->boundingRect().height()));
    int first = piece;
    while (first > 0) {
        const int height = static_cast<int>(std::ceil(layoutPiece(first - 1, false)->boundingRect().height()));
        if (used + height > space) {
            break;
        }
        used += height;
        --first;
    }
    return first;
}

// With `centre` the position's piece ends near the middle of the viewport. Otherwise the view
// moves as little as possible: with first piece 10 and room for 20 equal pieces, piece 25 moves
// nothing, piece 40 scrolls to 21, and piece 5 scrolls to 5.
void JSONTextCanvas::scrollToPosition(qsizetype position, bool centre) {
    const int piece = pieceOf(position);
    const int space = viewport()->height() - 2 * kTopMargin;
    if (centre) {
        verticalScrollBar()->setValue(firstPieceAbove(piece, space / 2));
        return;
    }
    const int first = verticalScrollBar()->value();
    if (piece < first) {
        verticalScrollBar()->setValue(piece);
        return;
    }
    const int lowest = firstPieceAbove(piece, space);
    if (lowest > first) {
        verticalScrollBar()->setValue(lowest);
    }
}

void JSONTextCanvas::ensureCursorVisible() {
    scrollToPosition(cursor_, false);
}

void JSONTextCanvas::moveCursor(qsizetype position, bool keepAnchor) {
    cursor_ = std::clamp<qsizetype>(position, 0, text_.size());
    if (!keepAnchor) {
        anchor_ = cursor_;
    }
    ensureCursorVisible();
    viewport()->update();
}

qsizetype JSONTextCanvas::lineStartOf(qsizetype position) const {
    return lines_.starts()[static_cast<std::size_t>(lines_.indexOf(position))];
}

qsizetype JSONTextCanvas::lineEndOf(qsizetype position) const {
    return lines_.contentEnd(text_, lines_.indexOf(position));
}

// Moves by lines of the text, not by wrapped rows. The column comes from the given position in
// UTF-16 units and is cut to the target line's length, so column 12 on a line of 5 units lands at
// 5 and further moves continue from there. Past the first or last line the target stays on that
// line.
qsizetype JSONTextCanvas::verticalMove(qsizetype position, int lines) const {
    const qsizetype index = lines_.indexOf(position);
    const qsizetype column = position - lines_.starts()[static_cast<std::size_t>(index)];
    const qsizetype target = std::clamp<qsizetype>(index + lines, 0, lines_.count() - 1);
    const qsizetype start = lines_.starts()[static_cast<std::size_t>(target)];
    return std::min(start + column, lines_.contentEnd(text_, target));
}

// Carries out an edit whose `removed` must be the text now at `location`, since only its size is
// used. The caret ends behind the inserted text. onChange comes last, when lines, pieces and
// scroll range all fit the new text, so its handler may query the canvas.
void JSONTextCanvas::apply(const Edit& edit, bool record) {
    if (edit.location == 0 && edit.removed.size() == text_.size()) {
        // A whole-text change shares the new string instead of copying into the old one.
        text_ = edit.inserted;
        lines_.rebuild(text_);
    } else {
        text_.replace(edit.location, edit.removed.size(), edit.inserted);
        // Passes the inserted size and the change in length, so the line starts can be adjusted
        // without a full rebuild: replacing 3 units by 1 passes 1 and -2.
        lines_.edited(text_, edit.location, edit.inserted.size(), edit.inserted.size() - edit.removed.size());
    }
    rebuildPieces();
    if (record) {
        // "a" inserted at 5 and then "b" at 6 become one entry "ab" at 5, because 5 + 1 is where
        // the second begins. A line break always starts an entry of its own, which letters typed
        // right after it join. An entry that has reached 4096 units takes no more.
        Edit kept = edit;
        // Letters typed one after another undo together.
        if (!undo_.empty() && kept.removed.isEmpty() && undo_.back().removed.isEmpty() && kept.inserted.size() == 1 &&
            !isBreak(kept.inserted.front()) && undo_.back().location + undo_.back().inserted.size() == kept.location &&
            undo_.back().inserted.size() < 4096) {
            undo_.back().inserted += kept.inserted;
        } else {
            undo_.push_back(std::move(kept));
        }
        // Undone edits hold offsets into a text that this new edit has replaced.
        redo_.clear();
    }
    anchor_ = cursor_ = edit.location + edit.inserted.size();
    // The mark's range refers to the text before the edit.
    mark_.reset();
    updateScrollBar();
    ensureCursorVisible();
    viewport()->update();
    if (onChange) {
        onChange(text_);
    }
}

// The gate for edits by the user: it refuses them in a read-only canvas. Nothing selected and
// nothing to insert, as with Backspace at position 0, makes no history entry and no onChange call.
void JSONTextCanvas::replaceSelection(const QString& inserted) {
    if (!editable_) {
        return;
    }
    const auto [from, to] = selection();
    if (from == to && inserted.isEmpty()) {
        return;
    }
    apply(Edit{from, text_.mid(from, to - from), inserted}, true);
}

// Applies the entry with its two strings swapped: "ab" typed at 5 is removed again and the caret
// returns to 5. It is not recorded, because recording would clear redo_; the entry moves there in
// its original form, ready for redo().
void JSONTextCanvas::undo() {
    if (!editable_ || undo_.empty()) {
        return;
    }
    Edit edit = std::move(undo_.back());
    undo_.pop_back();
    apply(Edit{edit.location, edit.inserted, edit.removed}, false);
    redo_.push_back(std::move(edit));
}

void JSONTextCanvas::redo() {
    if (!editable_ || redo_.empty()) {
        return;
    }
    Edit edit = std::move(redo_.back());
    redo_.pop_back();
    apply(edit, false);
    undo_.push_back(std::move(edit));
}

// An empty selection leaves the clipboard as it is.
void JSONTextCanvas::copy() const {
    const QString selected = selectedText();
    if (!selected.isEmpty()) {
        QApplication::clipboard()->setText(selected);
    }
}

bool JSONTextCanvas::eventFilter(QObject* watched, QEvent* event) {
    if (watched == find_ && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            // Shift with Return searches backwards.
            findNext((key->modifiers() & Qt::ShiftModifier) == 0);
            return true;
        }
        if (key->matches(QKeySequence::FindNext) || key->matches(QKeySequence::FindPrevious)) {
            findNext(key->matches(QKeySequence::FindNext));
            return true;
        }
    }
    return QAbstractScrollArea::eventFilter(watched, event);
}

bool JSONTextCanvas::event(QEvent* event) {
    if (event->type() == QEvent::ShortcutOverride) {
        // The keys the canvas answers itself are not the window's shortcuts while it has the focus.
        auto* key = static_cast<QKeyEvent*>(event);
        // Accepting a ShortcutOverride makes Qt deliver the key as a normal key press instead of
        // triggering a shortcut. Plain and shifted keys are claimed too, so a single-letter
        // shortcut of the window cannot swallow typing, while Escape and other Ctrl, Alt or Meta
        // combinations stay available to the window.
        const bool standard = key->matches(QKeySequence::Find) || key->matches(QKeySequence::FindNext) ||
                              key->matches(QKeySequence::FindPrevious) || key->matches(QKeySequence::Copy) ||
                              key->matches(QKeySequence::Cut) ||
                              key->matches(QKeySequence::Paste) || key->matches(QKeySequence::SelectAll) ||
                              key->matches(QKeySequence::Undo) || key->matches(QKeySequence::Redo);
        const bool typing = (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) == 0 &&
                            key->key() != Qt::Key_Escape;
        if (standard || typing) {
            event->accept();
            return true;
        }
    }
    return QAbstractScrollArea::event(event);
}

void JSONTextCanvas::keyPressEvent(QKeyEvent* event) {
    const bool shift = (event->modifiers() & Qt::ShiftModifier) != 0;
    const bool control = (event->modifiers() & Qt::ControlModifier) != 0;
    const qsizetype n = text_.size();
    // Steps over a surrogate pair or a CR LF as one unit, so arrows, Backspace and Delete do not
    // split them. In "a\r\nb" a step right from 1 goes to 3, and a step left from 3 goes back to
    // 1.
    const auto step = [this, n](qsizetype at, int direction) {
        qsizetype next = at + direction;
        if (direction > 0 && at + 1 < n &&
            ((text_.at(at).isHighSurrogate() && text_.at(at + 1).isLowSurrogate()) ||
             (text_.at(at) == u'\r' && text_.at(at + 1) == u'\n'))) {
            ++next;
        } else if (direction < 0 && at >= 2 &&
                   ((text_.at(at - 1).isLowSurrogate() && text_.at(at - 2).isHighSurrogate()) ||
                    (text_.at(at - 1) == u'\n' && text_.at(at - 2) == u'\r'))) {
            --next;
        }
        return std::clamp<qsizetype>(next, 0, n);
    };
    if (event->matches(QKeySequence::Find)) {
        showFind();
    } else if (event->matches(QKeySequence::FindNext)) {
        findNext(true);
    } else if (event->matches(QKeySequence::FindPrevious)) {
        findNext(false);
    } else if (event->matches(QKeySequence::SelectAll)) {
        // Set directly and not through moveCursor(), which would scroll to the end of the text.
        anchor_ = 0;
        cursor_ = n;
        viewport()->update();
    } else if (event->matches(QKeySequence::Copy)) {
        copy();
    } else if (event->matches(QKeySequence::Cut)) {
        if (editable_) {
            copy();
            replaceSelection(QString());
        }
    } else if (event->matches(QKeySequence::Paste)) {
        replaceSelection(QApplication::clipboard()->text());
    } else if (event->matches(QKeySequence::Undo)) {
        undo();
    } else if (event->matches(QKeySequence::Redo)) {
        redo();
    } else {
        switch (event->key()) {
        case Qt::Key_Left:
            // Without Shift, an existing selection collapses to its start and the caret takes no
            // further step; the Right key collapses to the end in the same way.
            moveCursor(!shift && anchor_ != cursor_ ? selection().first : step(cursor_, -1), shift);
            break;
        case Qt::Key_Right:
            moveCursor(!shift && anchor_ != cursor_ ? selection().second : step(cursor_, 1), shift);
            break;
        case Qt::Key_Up:
            moveCursor(verticalMove(cursor_, -1), shift);
            break;
        case Qt::Key_Down:
            moveCursor(verticalMove(cursor_, 1), shift);
            break;
        case Qt::Key_PageUp:
            moveCursor(verticalMove(cursor_, -verticalScrollBar()->pageStep()), shift);
            break;
        case Qt::Key_PageDown:
            moveCursor(verticalMove(cursor_, verticalScrollBar()->pageStep()), shift);
            break;
        case Qt::Key_Home:
            moveCursor(control ? 0 : lineStartOf(cursor_), shift);
            break;
        case Qt::Key_End:
            moveCursor(control ? n : lineEndOf(cursor_), shift);
            break;
        case Qt::Key_Backspace:
            // With nothing selected, the anchor moves one step so that replaceSelection() has a
            // character to remove. The check of editable_ keeps a read-only canvas from showing
            // that selection.
            if (editable_ && anchor_ == cursor_) {
                anchor_ = step(cursor_, -1);
            }
            replaceSelection(QString());
            break;
        case Qt::Key_Delete:
            if (editable_ && anchor_ == cursor_) {
                anchor_ = step(cursor_, 1);
            }
            replaceSelection(QString());
            break;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            replaceSelection(QStringLiteral("\n"));
            break;
        case Qt::Key_Tab:
            replaceSelection(QStringLiteral("\t"));
            break;
        default: {
            const QString typed = event->text();
            // Ctrl combinations and non-printing characters go to the base class. The early return
            // skips the accept() below, so a key that nobody handles can go on to the parent
            // widget.
            if (!control && !typed.isEmpty() && !typed.front().isNull() && typed.front().isPrint()) {
                replaceSelection(typed);
            } else {
                QAbstractScrollArea::keyPressEvent(event);
                return;
            }
        }
        }
    }
    event->accept();
}

// Only committed text enters the string; text still being composed changes nothing.
void JSONTextCanvas::inputMethodEvent(QInputMethodEvent* event) {
    if (!event->commitString().isEmpty()) {
        replaceSelection(event->commitString());
    }
    event->accept();
}

QVariant JSONTextCanvas::inputMethodQuery(Qt::InputMethodQuery query) const {
    if (query == Qt::ImEnabled) {
        return editable_;
    }
    if (query == Qt::ImCursorRectangle) {
        return QRect(textLeft(), kTopMargin, 1, fontMetrics().height());
    }
    return QAbstractScrollArea::inputMethodQuery(query);
}

void JSONTextCanvas::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        QAbstractScrollArea::mousePressEvent(event);
        return;
    }
    setFocus(Qt::MouseFocusReason);
    // A plain press puts anchor and caret at the point, while Shift keeps the anchor and extends
    // the selection.
    moveCursor(positionAt(event->position().toPoint()), (event->modifiers() & Qt::ShiftModifier) != 0);
}

void JSONTextCanvas::mouseMoveEvent(QMouseEvent* event) {
    if ((event->buttons() & Qt::LeftButton) == 0) {
        return;
    }
    const QPoint at = event->position().toPoint();
    // Dragging past an edge scrolls one piece for each move event. This happens before
    // positionAt(), which reads the scroll value, so the selection reaches the piece just brought
    // in. The anchor from the press stays.
    if (at.y() < 0) {
        verticalScrollBar()->setValue(verticalScrollBar()->value() - 1);
    } else if (at.y() > viewport()->height()) {
        verticalScrollBar()->setValue(verticalScrollBar()->value() + 1);
    }
    cursor_ = positionAt(at);
    viewport()->update();
}

void JSONTextCanvas::mouseDoubleClickEvent(QMouseEvent* event) {
    const qsizetype at = positionAt(event->position().toPoint());
    // Letters, digits and underscores form a word, so a double click inside "max_size" selects the
    // name without its quotes. The loops test the bounds first, since the index must lie in the
    // text. Away from a word the range is empty and only places the caret.
    const auto isWord = [this](qsizetype i) { return text_.at(i).isLetterOrNumber() || text_.at(i) == u'_'; };
    qsizetype from = at;
    qsizetype to = at;
    while (from > 0 && isWord(from - 1)) {
        --from;
    }
    while (to < text_.size() && isWord(to)) {
        ++to;
    }
    select(from, to);
}

void JSONTextCanvas::dragEnterEvent(QDragEnterEvent* event) {
    if (editable_ && JSONSourceTextView::firstDroppedFile(event->mimeData())) {
        // Sets the action to copy whatever the source proposed, so that a source offering a move
        // has no reason to remove its file.
        event->setDropAction(Qt::CopyAction);
        event->accept();
        return;
    }
    event->ignore();
}

void JSONTextCanvas::dragMoveEvent(QDragMoveEvent* event) {
    if (editable_ && JSONSourceTextView::firstDroppedFile(event->mimeData())) {
        event->setDropAction(Qt::CopyAction);
        event->accept();
        return;
    }
    event->ignore();
}

// A read-only canvas, or a drop without a usable file, leaves the event ignored. Otherwise the
// canvas does not load anything itself but passes the file to onDropFile, if that is set.
void JSONTextCanvas::dropEvent(QDropEvent* event) {
    const auto file = editable_ ? JSONSourceTextView::firstDroppedFile(event->mimeData()) : std::nullopt;
    if (!file) {
        event->ignore();
        return;
    }
    event->setDropAction(Qt::CopyAction);
    event->accept();
    if (onDropFile) {
        onDropFile(*file);
    }
}

}  // namespace brimvale
