/*
 * Keeps the cells of the primary and the alternate screen and changes them as libvterm's state
 * layer reports glyphs, scrolls, moves, erases and resizes. The static callbacks at the end cast
 * `user` back to the buffer and pass the event on; writeText and writeCharacters put runs of text
 * into cells directly, short of the right edge. Each change widens one range of damaged rows,
 * which takeDamage hands out and clears. Lines that leave the top of the primary screen go to the
 * owner and come back from it when the screen grows. Edge marks carry the knowledge of a full line
 * from one character to the next, so that wrapped lines can be told from ended ones.
 */
#include "platform/terminal_engine/vterm_screen_buffer.h"

#include <algorithm>
#include <cstring>

namespace brimvale {

namespace {

// Clears the characters but leaves colours and attributes, so half of a broken wide character
// turns into a gap in the same background.
void blank(VTermScreenCell& cell) {
    std::fill(std::begin(cell.chars), std::end(cell.chars), 0u);
    cell.width = 1;
}

bool isWideStart(const VTermScreenCell& cell) {
    return cell.width == 2 && cell.chars[0] != VtermScreenBuffer::kWideContinuation;
}

bool isContinuation(const VTermScreenCell& cell) {
    return cell.chars[0] == VtermScreenBuffer::kWideContinuation;
}

// A line whose visible cells are blank still counts as filled when a narrower screen hides text of
// it, so a resize does not throw that text away.
bool isBlankLine(const VtermLine& line) {
    return line.beyond.empty() &&
           std::all_of(line.cells.begin(), line.cells.end(), &VtermScreenBuffer::isBlank);
}

}  // namespace

// The order matters: the default colours must be known before the pen is set up and before the
// first blank lines are made, since both copy them. libvterm keeps the `this` given here, so the
// buffer must stay at its address while the state can still call it.
VtermScreenBuffer::VtermScreenBuffer(VTermState* state, int rows, int columns, Owner& owner)
    : state_(state), owner_(owner), rows_(rows), columns_(columns) {
    vterm_state_get_default_colors(state_, &defaultForeground_, &defaultBackground_);
    onInitPen(this);
    primary_.assign(static_cast<std::size_t>(rows_), blankLine(columns_));
    // Static because libvterm keeps the pointer rather than a copy. The entries are matched by
    // position, so their order has to be that of VTermStateCallbacks.
    static const VTermStateCallbacks callbacks = {
        &VtermScreenBuffer::onPutGlyph,   &VtermScreenBuffer::onMoveCursor,  &VtermScreenBuffer::onScrollRect,
        &VtermScreenBuffer::onMoveRect,   &VtermScreenBuffer::onErase,       &VtermScreenBuffer::onInitPen,
        &VtermScreenBuffer::onSetPenAttr, &VtermScreenBuffer::onSetTermProp, &VtermScreenBuffer::onBell,
        &VtermScreenBuffer::onResize,     &VtermScreenBuffer::onSetLineInfo};
    vterm_state_set_callbacks(state_, &callbacks, this);
}

// Counts the characters stored in the cell itself. It stops at the first zero, and at the last
// slot when that holds a tagged cluster number instead of a character: with six slots, a cell with
// a cluster gives 5.
int VtermScreenBuffer::heldCharacters(const VTermScreenCell& cell) {
    int count = 0;
    while (count < VTERM_MAX_CHARS_PER_CELL && cell.chars[count] != 0 &&
           (count < VTERM_MAX_CHARS_PER_CELL - 1 || (cell.chars[count] & kClusterTag) == 0)) {
        ++count;
    }
    return count;
}

// Looks up the full text of a character with more code points than a cell holds, or gives null
// when there is none. The pointer is good only until the next storeCluster, which may give the
// same entry to another character.
const std::u32string* VtermScreenBuffer::cluster(const VTermScreenCell& cell) const {
    const std::uint32_t last = cell.chars[VTERM_MAX_CHARS_PER_CELL - 1];
    if ((last & kClusterTag) == 0 || isContinuation(cell)) {
        return nullptr;
    }
    const std::size_t index = last & ~kClusterTag;
    if (index >= clusters_.size()) {
        return nullptr;
    }
    const std::u32string& text = clusters_[index];
    // The number may have been given to a newer character since; then only the cell's own count.
    if (text.size() < VTERM_MAX_CHARS_PER_CELL ||
        !std::equal(text.begin(), text.begin() + VTERM_MAX_CHARS_PER_CELL - 1, std::begin(cell.chars))) {
        return nullptr;
    }
    return &text;
}

// Empty when the cell has no cluster or its entry has since been reused; the characters in the
// cell are then all that is left.
QString VtermScreenBuffer::clusterText(const VTermScreenCell& cell) const {
    const std::u32string* text = cluster(cell);
    return text ? QString::fromUcs4(text->data(), static_cast<qsizetype>(text->size())) : QString();
}

// An erased cell takes the pen's colours, so erasing with a coloured background paints it, but
// none of its attributes such as underline or reverse.
VTermScreenCell VtermScreenBuffer::erasedCell() const {
    VTermScreenCell cell{};
    cell.width = 1;
    cell.fg = pen_.fg;
    cell.bg = pen_.bg;
    return cell;
}

// Unlike erasedCell it ignores the pen: it fills space no program has erased, such as new lines
// and columns added by a resize.
VTermScreenCell VtermScreenBuffer::blankCell() const {
    VTermScreenCell cell{};
    cell.width = 1;
    cell.fg = defaultForeground_;
    cell.bg = defaultBackground_;
    return cell;
}

VtermLine VtermScreenBuffer::blankLine(int columns) const {
    return VtermLine{
        std::vector<VTermScreenCell>(static_cast<std::size_t>(columns), blankCell()), false, {}, {}};
}

// The range is half open, and -1 stands for no damage. Taking it clears it, so each change is
// reported once.
std::optional<std::pair<int, int>> VtermScreenBuffer::takeDamage() {
    if (damageFirst_ < 0) {
        return std::nullopt;
    }
    const std::pair<int, int> rows{damageFirst_, damageEnd_};
    damageFirst_ = damageEnd_ = -1;
    return rows;
}

// Keeps a single range that covers all the damage: row 2 and then row 10 give 2 to 11, with the
// untouched rows between them. Rows outside the screen are cut off first, by the current rows_.
void VtermScreenBuffer::damage(int first, int end) {
    first = std::max(first, 0);
    end = std::min(end, rows_);
    if (first >= end) {
        return;
    }
    if (damageFirst_ < 0) {
        damageFirst_ = first;
        damageEnd_ = end;
        return;
    }
    damageFirst_ = std::min(damageFirst_, first);
    damageEnd_ = std::max(damageEnd_, end);
}

// Looks at the boundary just left of `column` and blanks a half that lost its partner across it.
// With a wide character in columns 4 and 5, erasing from 5 on leaves a start in 4 with no
// continuation, and a call with 5 blanks it. `column` may equal the line's length, to check the
// right edge.
void VtermScreenBuffer::mendWideCharacter(VtermLine& line, int column) {
    const int columns = static_cast<int>(line.cells.size());
    if (column < 0 || column > columns) {
        return;
    }
    const bool rightIsContinuation =
        column < columns && isContinuation(line.cells[static_cast<std::size_t>(column)]);
    const bool leftIsStart = column > 0 && isWideStart(line.cells[static_cast<std::size_t>(column - 1)]);
    if (leftIsStart && !rightIsContinuation) {
        blank(line.cells[static_cast<std::size_t>(column - 1)]);
    }
    if (rightIsContinuation && !leftIsStart) {
        blank(line.cells[static_cast<std::size_t>(column)]);
    }
}

// Stores one glyph with the pen's look. In order, it settles whether the row above wrapped,
// repairs wide characters it cuts into, fills the cells, and then notes whether this glyph reached
// the edge for the next call to use.
void VtermScreenBuffer::putGlyph(const VTermGlyphInfo& info, VTermPos pos) {
    if (pos.row < 0 || pos.row >= rows_ || pos.col < 0 || pos.col >= columns_) {
        return;
    }
    VtermRows& lines = *active_;
    VtermLine& line = lines[static_cast<std::size_t>(pos.row)];
    // The last glyph filled its row and this one starts the next, so the text ran on. On the
    // bottom row of 24 the scroll comes first and moves the mark from row 23 to 22, so the test
    // still holds for a glyph at row 23.
    if (atEdge_ && pos.col == 0 && pos.row == atEdge_->row + 1) {
        lines[static_cast<std::size_t>(atEdge_->row)].wrapped = true;
    }
    // A wide character does not fit into one remaining column and wraps early, leaving that column
    // empty. The row above still goes on here, though nothing filled its last cell.
    if (shortOfEdge_ && info.width == 2 && pos.col == 0 && pos.row == shortOfEdge_->row + 1) {
        lines[static_cast<std::size_t>(shortOfEdge_->row)].wrapped = true;
    }
    atEdge_.reset();
    shortOfEdge_.reset();
    int width = std::clamp(info.width, 1, 2);
    // At the last column there is no cell for a right half, so the character is stored narrow
    // rather than written past the line.
    if (pos.col + width > columns_) {
        width = 1;
    }
    // Writing over either half of a wide character erases the whole character.
    const auto column = static_cast<std::size_t>(pos.col);
    if (isContinuation(line.cells[column]) && pos.col > 0) {
        blank(line.cells[column - 1]);
    }
    const int end = pos.col + width;
    // The first cell after the glyph is a right half whose left half is about to be overwritten.
    if (end < columns_ && isContinuation(line.cells[static_cast<std::size_t>(end)])) {
        blank(line.cells[static_cast<std::size_t>(end)]);
    }
    VTermScreenCell& cell = line.cells[column];
    cell = pen_;
    std::size_t count = 0;
    // Stops one past kLongestCluster, which is enough to know that the text is too long without
    // reading further; the excess is cut when the cluster is stored.
    while (count <= kLongestCluster && info.chars[count] != 0) {
        ++count;
    }
    if (count <= VTERM_MAX_CHARS_PER_CELL) {
        std::copy(info.chars, info.chars + count, std::begin(cell.chars));
    } else {
        storeCluster(cell, info.chars, std::min(count, kLongestCluster));
    }
    cell.width = static_cast<char>(width);
    if (width == 2) {
        VTermScreenCell& right = line.cells[column + 1];
        right = pen_;
        right.chars[0] = kWideContinuation;
    }
    // An empty `guarded` means the line has no protected cells, so the flags are made only when
    // first needed. Once they exist, unprotected glyphs must write theirs too, or the cell would
    // keep the protection of what stood there before.
    if (info.protected_cell || !line.guarded.empty()) {
        line.guarded.resize(line.cells.size());
        for (int i = 0; i < width; ++i) {
            line.guarded[column + static_cast<std::size_t>(i)] = info.protected_cell;
        }
    }
    phantom_.reset();
    // Cells hidden past the edge carried on the text that stood in the last column. With that
    // column rewritten they no longer belong to the line.
    if (end >= columns_) {
        line.dropBeyond();
    }
    // A double-width line holds half as many characters, so its edge is halfway.
    if (end >= (info.dwl ? columns_ / 2 : columns_)) {
        atEdge_ = pos;
        phantom_ = pos;
    } else {
        noteShortOfEdge({pos.row, end}, info.dwl != 0);
    }
    damage(pos.row, pos.row + 1);
}

// Writes a run of one-column characters with the pen, without a glyph call for each. The run must
// end before the last column, or nothing is written: on 80 columns ten characters fit at column 69
// but not at 70. That way the cell after the run always exists, and filling the edge stays with
// putGlyph, which also is what marks the row above as wrapped.
void VtermScreenBuffer::writeText(VTermPos at, std::string_view text) {
    if (at.row < 0 || at.row >= rows_ || at.col < 0 || at.col + static_cast<int>(text.size()) >= columns_) {
        return;
    }
    VtermLine& line = (*active_)[static_cast<std::size_t>(at.row)];
    const auto first = static_cast<std::size_t>(at.col);
    const std::size_t end = first + text.size();
    if (isContinuation(line.cells[first]) && first > 0) {
        blank(line.cells[first - 1]);
    }
    if (isContinuation(line.cells[end])) {
        blank(line.cells[end]);
    }
    const VTermScreenCell pattern = pen_;
    for (std::size_t i = 0; i < text.size(); ++i) {
        VTermScreenCell& cell = line.cells[first + i];
        cell = pattern;
        // The cast keeps a byte of 0x80 or more from being sign-extended into a huge code point.
        cell.chars[0] = static_cast<unsigned char>(text[i]);
    }
    // Text written here is never protected, so flags left by earlier protected text are cleared.
    if (!line.guarded.empty()) {
        std::fill(line.guarded.begin() + static_cast<std::ptrdiff_t>(first),
                  line.guarded.begin() + static_cast<std::ptrdiff_t>(end), false);
    }
    atEdge_.reset();
    phantom_.reset();
    noteShortOfEdge({at.row, static_cast<int>(end)}, false);
    damage(at.row, at.row + 1);
}

// Remembers a cursor with exactly one column left, column 79 of 80, where a wide character would
// have to wrap. putGlyph reads the mark when such a character then starts the next row.
void VtermScreenBuffer::noteShortOfEdge(VTermPos cursor, bool doubleWidth) {
    shortOfEdge_.reset();
    if (!doubleWidth && cursor.col == columns_ - 1) {
        shortOfEdge_ = cursor;
    }
}

// Like writeText, but for characters of one or two columns. `cells` is their total width, so
// widths 1, 2 and 1 make 4, and the run must likewise end before the last column.
void VtermScreenBuffer::writeCharacters(VTermPos at, const Character* characters, std::size_t count,
                                        int cells) {
    if (at.row < 0 || at.row >= rows_ || at.col < 0 || cells < 0 || at.col + cells >= columns_) {
        return;
    }
    VtermLine& line = (*active_)[static_cast<std::size_t>(at.row)];
    const auto first = static_cast<std::size_t>(at.col);
    const std::size_t end = first + static_cast<std::size_t>(cells);
    if (isContinuation(line.cells[first]) && first > 0) {
        blank(line.cells[first - 1]);
    }
    if (isContinuation(line.cells[end])) {
        blank(line.cells[end]);
    }
    // Each cell is copied whole from a pattern and its character set after: a pattern changed
    // between copies costs a stall per cell.
    VTermScreenCell narrow = pen_;
    VTermScreenCell wide = pen_;
    wide.width = 2;
    VTermScreenCell right = pen_;
    right.chars[0] = kWideContinuation;
    std::size_t column = first;
    // Bounded by `end` as well as by `count`, so widths that add up to more than `cells` cannot
    // write past the range that was checked.
    for (std::size_t i = 0; i < count && column < end; ++i) {
        VTermScreenCell& cell = line.cells[column++];
        const bool isWide = characters[i].width == 2;
        cell = isWide ? wide : narrow;
        cell.chars[0] = characters[i].codePoint;
        if (isWide && column < end) {
            line.cells[column++] = right;
        }
    }
    if (!line.guarded.empty()) {
        std::fill(line.guarded.begin() + static_cast<std::ptrdiff_t>(first),
                  line.guarded.begin() + static_cast<std::ptrdiff_t>(end), false);
    }
    atEdge_.reset();
    phantom_.reset();
    noteShortOfEdge({at.row, static_cast<int>(end)}, false);
    damage(at.row, at.row + 1);
}

// phantom_ holds the column where the glyph starts, so a wide character at the edge of an
// 80-column screen has it at 78.
bool VtermScreenBuffer::wideAtRightEdge() const {
    return phantom_ && phantom_->row >= 0 && phantom_->row < rows_ && phantom_->col == columns_ - 2 &&
           isWideStart(cell(phantom_->row, phantom_->col));
}

// Adds combining marks to the character the cursor still waits behind at the right edge. Without
// phantom_, or on an empty cell, there is nothing to join and the marks are dropped.
void VtermScreenBuffer::combineAtRightEdge(std::u32string_view marks) {
    if (!phantom_ || phantom_->row >= rows_ || phantom_->col >= columns_) {
        return;
    }
    VtermLine& line = (*active_)[static_cast<std::size_t>(phantom_->row)];
    auto column = static_cast<std::size_t>(phantom_->col);
    // The cursor waits on the right half of a wide character (the engine keeps it on the last
    // column, as xterm does): the marks join the character.
    if (column > 0 && isContinuation(line.cells[column])) {
        --column;
    }
    VTermScreenCell& cell = line.cells[column];
    if (cell.chars[0] == 0 || isContinuation(cell)) {
        return;
    }
    // A copy, because storeCluster below may reuse the very entry the old text came from.
    std::u32string text;
    if (const std::u32string* whole = cluster(cell)) {
        text = *whole;
    } else {
        // The old cluster is gone or never existed, so the marks follow the characters the cell
        // itself holds.
        text.assign(std::begin(cell.chars), std::begin(cell.chars) + heldCharacters(cell));
    }
    text += marks;
    text.resize(std::min(text.size(), kLongestCluster));
    // Cleared first, so that no old character or cluster number remains behind a text that fits
    // the cell.
    std::fill(std::begin(cell.chars), std::end(cell.chars), 0u);
    if (text.size() <= VTERM_MAX_CHARS_PER_CELL) {
        std::copy(text.begin(), text.end(), std::begin(cell.chars));
    } else {
        storeCluster(cell, reinterpret_cast<const std::uint32_t*>(text.data()), text.size());
    }
    damage(phantom_->row, phantom_->row + 1);
}

// Keeps the text in a ring of kKeptClusters entries: after the last number comes 0 again, and the
// oldest text is overwritten. Cells that still carry that number are not updated; cluster()
// notices by comparing their first characters. The text must be longer than a cell holds, since
// all slots but the last are copied from it.
void VtermScreenBuffer::storeCluster(VTermScreenCell& cell, const std::uint32_t* chars, std::size_t count) {
    std::copy(chars, chars + VTERM_MAX_CHARS_PER_CELL - 1, std::begin(cell.chars));
    const std::size_t index = nextCluster_;
    nextCluster_ = (nextCluster_ + 1) % kKeptClusters;
    if (index >= clusters_.size()) {
        clusters_.emplace_back();
    }
    clusters_[index].assign(chars, chars + count);
    cell.chars[VTERM_MAX_CHARS_PER_CELL - 1] = kClusterTag | static_cast<std::uint32_t>(index);
}

// Scrolls whole rows from `top` up to but not including `end`. A positive `downward` moves the
// text up: with rows 0 to 4 and 2, rows 2, 3 and 4 become 0, 1 and 2, and the old rows 0 and 1
// land in 3 and 4, where they are cleared for reuse.
void VtermScreenBuffer::scrollRows(int top, int end, int downward) {
    VtermRows& lines = *active_;
    // A scroll by more than the region's height clears the region once and stores no more lines
    // than it has.
    const int count = std::min(std::abs(downward), end - top);
    const auto first = static_cast<std::size_t>(top);
    const auto last = static_cast<std::size_t>(end);
    if (downward > 0) {
        // Only text leaving the top of the primary screen enters the scrollback. It has to be
        // stored before the rotation, while those lines are still rows 0 to count - 1.
        if (top == 0 && active_ == &primary_) {
            pushTopLines(lines, count);
        }
        lines.rotate(first, first + static_cast<std::size_t>(count), last);
    } else {
        // For text moving down, the last `count` lines come to the top: with rows 0 to 4 and -2,
        // rows 3 and 4 become 0 and 1 and are cleared there.
        lines.rotate(first, last - static_cast<std::size_t>(count), last);
    }
    const int clearedFirst = downward > 0 ? end - count : top;
    for (int row = clearedFirst; row < clearedFirst + count; ++row) {
        VtermLine& line = lines[static_cast<std::size_t>(row)];
        fillErased(line.cells.data(), line.cells.size());
        // The line object is reused, so everything it kept besides its cells must go as well, or
        // the new row would inherit it.
        line.wrapped = false;
        line.guarded.clear();
        line.dropBeyond();
    }
    // The marks name rows of text, so they move with it. One that leaves the region is dropped,
    // since its line is gone.
    for (std::optional<VTermPos>* mark : {&atEdge_, &shortOfEdge_}) {
        if (*mark && (*mark)->row >= top && (*mark)->row < end) {
            (*mark)->row -= downward;
            if ((*mark)->row < top || (*mark)->row >= end) {
                mark->reset();
            }
        }
    }
    damage(top, end);
}

// Hands the top lines to the owner, oldest first, without removing them; the callers do that
// afterwards. The cells passed may lie in a buffer the next row overwrites, so they are good only
// during the call.
void VtermScreenBuffer::pushTopLines(VtermRows& lines, int count) {
    std::vector<VTermScreenCell> reversed;
    for (int row = 0; row < count; ++row) {
        const VtermLine& line = lines[static_cast<std::size_t>(row)];
        const VTermScreenCell* cells = line.cells.data();
        std::size_t length = line.cells.size();
        if (reversed_ || !line.beyond.empty()) {
            // The whole line is stored, with what a narrower screen hides.
            wholeLine(line, reversed);
            length = reversed.size();
            cells = reversed.data();
        }
        // Only the copy is changed. It is always filled here, because a reversed screen takes the
        // branch above.
        if (reversed_) {
            // The stored line keeps the look it had on the reversed screen.
            for (VTermScreenCell& cell : reversed) {
                cell.attrs.reverse = !cell.attrs.reverse;
            }
        }
        // The spaces a wrapped line ends in are text of the line that goes on; only the cells
        // nothing was written into are cut.
        while (length > 0 && isBlank(cells[length - 1]) &&
               !(line.wrapped && cells[length - 1].chars[0] == ' ')) {
            --length;
        }
        owner_.pushLine(cells, length, line.wrapped);
    }
}

// Copies a block of cells within the screen. The source row is row + downward: for destination
// rows 3 to 5 and source rows 2 to 4 that is -1, and the copies run 5 from 4, 4 from 3, 3 from 2.
void VtermScreenBuffer::moveRect(VTermRect dest, VTermRect src) {
    VtermRows& lines = *active_;
    const int downward = src.start_row - dest.start_row;
    const auto width = static_cast<std::size_t>(src.end_col - src.start_col);
    const int height = dest.end_row - dest.start_row;
    for (int i = 0; i < height; ++i) {
        // Rows moving down are copied from the bottom up, so none is read after being written.
        const int row = downward < 0 ? dest.end_row - 1 - i : dest.start_row + i;
        VtermLine& to = lines[static_cast<std::size_t>(row)];
        VtermLine& from = lines[static_cast<std::size_t>(row + downward)];
        // memmove, because source and destination can overlap when text moves sideways within one
        // row.
        std::memmove(&to.cells[static_cast<std::size_t>(dest.start_col)],
                     &from.cells[static_cast<std::size_t>(src.start_col)], width * sizeof(VTermScreenCell));
        if (!from.guarded.empty() || !to.guarded.empty()) {
            from.guarded.resize(from.cells.size());
            to.guarded.resize(to.cells.size());
            // Taken out into a copy for the same reason: both lines may be the same one and the
            // ranges may overlap.
            const std::vector<bool> moved(from.guarded.begin() + src.start_col,
                                          from.guarded.begin() + src.end_col);
            std::copy(moved.begin(), moved.end(), to.guarded.begin() + dest.start_col);
        }
        if (std::max(dest.end_col, src.end_col) >= columns_) {
            to.dropBeyond();
        }
        // The block may have cut a wide character at either of its edges, in the moved text or in
        // the text beside it.
        mendWideCharacter(to, dest.start_col);
        mendWideCharacter(to, dest.end_col);
    }
    damage(dest.start_row, dest.end_row);
}

// Replaces a whole line, flags and hidden cells included. The row must be on the screen shown, and
// the line as wide as the screen.
void VtermScreenBuffer::setLine(int row, const VtermLine& line) {
    (*active_)[static_cast<std::size_t>(row)] = line;
    damage(row, row + 1);
}

// Fills a block with erased cells. A selective erase passes over protected cells, and while ISO
// protection holds every erase is selective.
void VtermScreenBuffer::erase(VTermRect rect, bool selective) {
    selective = selective || isoProtection_;
    VtermRows& lines = *active_;
    const VTermScreenCell erased = erasedCell();
    for (int row = std::max(rect.start_row, 0); row < std::min(rect.end_row, rows_); ++row) {
        VtermLine& line = lines[static_cast<std::size_t>(row)];
        const int start = std::max(rect.start_col, 0);
        const int end = std::min(rect.end_col, columns_);
        // With no protected cells in the line the whole stretch can be filled at once, even for a
        // selective erase.
        if (!selective || line.guarded.empty()) {
            if (start < end) {
                fillErased(line.cells.data() + start, static_cast<std::size_t>(end - start));
            }
        } else {
            for (int column = start; column < end; ++column) {
                const auto at = static_cast<std::size_t>(column);
                if (!line.guarded[at]) {
                    line.cells[at] = erased;
                }
            }
        }
        // What was erased regardless of protection is no longer protected, or a later selective
        // erase would skip the empty cells.
        if (!selective && !line.guarded.empty()) {
            std::fill(line.guarded.begin() + start, line.guarded.begin() + end, false);
        }
        if (end == columns_) {
            line.dropBeyond();
        }
        if (start == 0 && end == columns_) {
            line.wrapped = false;
        }
        mendWideCharacter(line, start);
        mendWideCharacter(line, end);
    }
    damage(rect.start_row, rect.end_row);
}

// Copies from a ready row of erased cells, which is built again only when the pen's colours change
// or a longer row is needed. Scrolling many lines with one pen therefore costs one memory copy a
// line.
void VtermScreenBuffer::fillErased(VTermScreenCell* cells, std::size_t count) {
    const VTermScreenCell erased = erasedCell();
    // The rest of an erased cell is the same whatever the pen.
    const bool sameColours = !erasedRow_.empty() &&
                             std::memcmp(&erasedRow_.front().fg, &erased.fg, sizeof erased.fg) == 0 &&
                             std::memcmp(&erasedRow_.front().bg, &erased.bg, sizeof erased.bg) == 0;
    if (!sameColours || erasedRow_.size() < count) {
        erasedRow_.assign(std::max(count, static_cast<std::size_t>(columns_)), erased);
    }
    std::memcpy(cells, erasedRow_.data(), count * sizeof(VTermScreenCell));
}

// Puts each line back together and divides it anew, so text hidden by a narrow screen returns on a
// wider one: from 80 columns to 40 and back, columns 40 to 79 wait in `beyond` meanwhile.
// Protection is not kept for hidden cells, which come back unprotected.
void VtermScreenBuffer::resizeColumns(VtermRows& lines, int columns) const {
    std::vector<VTermScreenCell> whole;
    for (std::size_t row = 0; row < lines.size(); ++row) {
        VtermLine& line = lines[row];
        wholeLine(line, whole);
        layOut(line, whole, columns);
        if (!line.guarded.empty()) {
            line.guarded.resize(line.cells.size());
        }
    }
}

// Undoes layOut: the last cell may be a blank standing in for a wide character split by the edge,
// so the real one is put back before the hidden cells are added.
void VtermScreenBuffer::wholeLine(const VtermLine& line, std::vector<VTermScreenCell>& whole) {
    whole.assign(line.cells.begin(), line.cells.end());
    if (line.cutAtEdge && !whole.empty()) {
        whole.back() = *line.cutAtEdge;
    }
    whole.insert(whole.end(), line.beyond.begin(), line.beyond.end());
}

void VtermScreenBuffer::layOut(VtermLine& line, const std::vector<VTermScreenCell>& whole,
                               int columns) const {
    const auto width = static_cast<std::size_t>(columns);
    const auto shown = static_cast<std::ptrdiff_t>(std::min(width, whole.size()));
    line.cells.assign(whole.begin(), whole.begin() + shown);
    line.cells.resize(width, blankCell());
    line.beyond.assign(whole.begin() + shown, whole.end());
    // Blank cells at the end are not worth keeping, and without them an empty `beyond` means that
    // nothing is hidden.
    while (!line.beyond.empty() && isBlank(line.beyond.back())) {
        line.beyond.pop_back();
    }
    line.cutAtEdge.reset();
    // The edge falls inside a wide character. With 40 columns and the character in 39 and 40, its
    // left half is kept in cutAtEdge, column 39 shows a blank, and its right half stays first in
    // `beyond`.
    if (!line.beyond.empty() && isContinuation(line.beyond.front())) {
        if (isWideStart(line.cells.back())) {
            line.cutAtEdge = line.cells.back();
            blank(line.cells.back());
        } else {
            blank(line.beyond.front());  // a half whose other half was lost before
        }
    }
    mendWideCharacter(line, columns);
}

// Fits both screens to the new size and reports in `delta` how many rows the text on the shown
// screen moved, so that libvterm moves its cursor along. rows_ and columns_ change only after both
// are done.
void VtermScreenBuffer::resize(int rows, int columns, VTermPos& delta) {
    VTermPos cursor{};
    vterm_state_get_cursorpos(state_, &cursor);
    const auto resizeLines = [&](VtermRows& lines, bool active) {
        if (lines.empty()) {
            return;
        }
        resizeColumns(lines, columns);
        const bool stores = &lines == &primary_;
        // The primary screen behind the alternate one keeps the line of the cursor saved on
        // entering it, where the shell's prompt comes back when the program ends.
        const bool hiddenPrimary = stores && !active && hiddenCursor_.row;
        // -1 means that no cursor holds a line in place, so blank lines may be removed from the
        // end without that limit.
        const int cursorRow = active ? cursor.row : hiddenPrimary ? hiddenCursor_.row() : -1;
        // Fewer rows: blank lines below the cursor go first, then lines from the top (into the
        // scrollback, from the primary screen), so the cursor's line stays.
        while (static_cast<int>(lines.size()) > rows && static_cast<int>(lines.size()) - 1 > cursorRow &&
               isBlankLine(lines.back())) {
            lines.popBack();
        }
        if (const int extra = static_cast<int>(lines.size()) - rows; extra > 0) {
            // Lines leaving the alternate screen are simply dropped, as it has no scrollback.
            if (stores) {
                pushTopLines(lines, extra);
            }
            lines.eraseFront(static_cast<std::size_t>(extra));
            if (active) {
                delta.row -= extra;
            } else if (hiddenPrimary) {
                // libvterm does not know this cursor, so its row is moved here instead of through
                // `delta`.
                hiddenCursor_.moved(-extra);
            }
        }
        // More rows: the newest stored lines come back on top, as the screen had them; not
        // behind the alternate screen, which the program's end shows as it was (as xterm does),
        // the prompt below the shell's last line.
        if (stores && !hiddenPrimary) {
            std::vector<VTermScreenCell> whole;
            bool wrapped = false;
            // The owner gives the newest line first, and each goes above the one before, which
            // restores their order. The cursor moves down a row for each, so it stays on its text.
            while (static_cast<int>(lines.size()) < rows && owner_.popLine(whole, wrapped)) {
                VtermLine line;
                layOut(line, whole, columns);
                // A line longer than the screen is cut at its edge rather than wrapped there.
                line.wrapped = wrapped && static_cast<int>(whole.size()) <= columns;
                lines.pushFront(std::move(line));
                if (active) {
                    ++delta.row;
                }
            }
        }
        // Whatever the scrollback could not fill is added as blank lines below.
        while (static_cast<int>(lines.size()) < rows) {
            lines.pushBack(blankLine(columns));
        }
    };
    // The hidden screen is resized too, so that it fits when shown again. An alternate screen
    // never used is still empty and is left alone.
    resizeLines(primary_, active_ == &primary_);
    resizeLines(alternate_, active_ == &alternate_);
    rows_ = rows;
    columns_ = columns;
    atEdge_.reset();
    shortOfEdge_.reset();
    // Must follow the new rows_, by which damage() cuts the range.
    damage(0, rows_);
}

int VtermScreenBuffer::onPutGlyph(VTermGlyphInfo* info, VTermPos pos, void* user) {
    static_cast<VtermScreenBuffer*>(user)->putGlyph(*info, pos);
    return 1;
}

// Drops the edge marks once the cursor is anywhere but where the last character left it, so that
// text written after a cursor movement is not taken for the rest of a wrapped line.
int VtermScreenBuffer::onMoveCursor(VTermPos pos, VTermPos old, int visible, void* user) {
    auto* self = static_cast<VtermScreenBuffer*>(user);
    // After a character at the edge libvterm reports the cursor where it stands waiting to wrap.
    if (self->phantom_ && (pos.row != self->phantom_->row || pos.col != self->phantom_->col)) {
        self->atEdge_.reset();
        self->phantom_.reset();
    }
    if (self->shortOfEdge_ && (pos.row != self->shortOfEdge_->row || pos.col != self->shortOfEdge_->col)) {
        self->shortOfEdge_.reset();
    }
    // A tab or a cursor movement to the last column leaves no room for a wide character either.
    if (pos.col == self->columns_ - 1 && pos.row >= 0 && pos.row < self->rows_) {
        self->shortOfEdge_ = pos;
    }
    // Told last, when the marks already match the new position.
    self->owner_.cursorMoved(pos, old, visible != 0);
    return 1;
}

// Takes only scrolls of full-width rows, which can be done by moving whole lines with their flags
// and hidden cells. Returning 0 for the others makes libvterm fall back on onMoveRect and onErase.
int VtermScreenBuffer::onScrollRect(VTermRect rect, int downward, int rightward, void* user) {
    auto* self = static_cast<VtermScreenBuffer*>(user);
    if (rightward != 0 || downward == 0 || rect.start_col != 0 || rect.end_col != self->columns_ ||
        rect.start_row < 0 || rect.end_row > self->rows_ || rect.start_row >= rect.end_row) {
        return 0;  // libvterm moves and erases the cells through the other callbacks
    }
    self->scrollRows(rect.start_row, rect.end_row, downward);
    return 1;
}

int VtermScreenBuffer::onMoveRect(VTermRect dest, VTermRect src, void* user) {
    static_cast<VtermScreenBuffer*>(user)->moveRect(dest, src);
    return 1;
}

int VtermScreenBuffer::onErase(VTermRect rect, int selective, void* user) {
    static_cast<VtermScreenBuffer*>(user)->erase(rect, selective != 0);
    return 1;
}

// Also called by the constructor. The pen always has width 1 and no characters, which the writing
// methods count on when they copy it into cells.
int VtermScreenBuffer::onInitPen(void* user) {
    auto* self = static_cast<VtermScreenBuffer*>(user);
    self->pen_ = VTermScreenCell{};
    self->pen_.width = 1;
    self->pen_.fg = self->defaultForeground_;
    self->pen_.bg = self->defaultBackground_;
    return 1;
}

int VtermScreenBuffer::onSetPenAttr(VTermAttr attr, VTermValue* value, void* user) {
    VTermScreenCell& pen = static_cast<VtermScreenBuffer*>(user)->pen_;
    switch (attr) {
        case VTERM_ATTR_BOLD:
            pen.attrs.bold = value->boolean != 0;
            break;
        case VTERM_ATTR_UNDERLINE:
            // The mask fits the value to the two bits the cell has for it, as the one for the font
            // does to its four.
            pen.attrs.underline = static_cast<unsigned>(value->number) & 3u;
            break;
        case VTERM_ATTR_ITALIC:
            pen.attrs.italic = value->boolean != 0;
            break;
        case VTERM_ATTR_BLINK:
            pen.attrs.blink = value->boolean != 0;
            break;
        case VTERM_ATTR_REVERSE:
            pen.attrs.reverse = value->boolean != 0;
            break;
        case VTERM_ATTR_STRIKE:
            pen.attrs.strike = value->boolean != 0;
            break;
        case VTERM_ATTR_FONT:
            pen.attrs.font = static_cast<unsigned>(value->number) & 15u;
            break;
        case VTERM_ATTR_FOREGROUND:
            pen.fg = value->color;
            break;
        case VTERM_ATTR_BACKGROUND:
            pen.bg = value->color;
            break;
        default:
            return 0;
    }
    return 1;
}

int VtermScreenBuffer::onSetTermProp(VTermProp prop, VTermValue* value, void* user) {
    auto* self = static_cast<VtermScreenBuffer*>(user);
    if (prop == VTERM_PROP_ALTSCREEN) {
        if (value->boolean != 0) {
            // Made on first use, so a session that never switches screens does not pay for a
            // second one.
            if (self->alternate_.empty()) {
                self->alternate_.assign(static_cast<std::size_t>(self->rows_),
                                        self->blankLine(self->columns_));
            }
            self->active_ = &self->alternate_;
        } else {
            self->active_ = &self->primary_;
        }
        // The marks name rows of the screen just left and would otherwise mark a line of the other
        // one as wrapped.
        self->atEdge_.reset();
        self->shortOfEdge_.reset();
        self->damage(0, self->rows_);
    } else if (prop == VTERM_PROP_REVERSE) {
        // The cells stay as they are, so all rows only need drawing again; pushTopLines applies
        // the reversal to lines it stores.
        self->reversed_ = value->boolean != 0;
        self->damage(0, self->rows_);
    }
    // Every property goes on to the owner, after the buffer has followed it, so the owner already
    // finds the right screen active.
    self->owner_.termProp(prop, *value);
    return 1;
}

int VtermScreenBuffer::onBell(void* user) {
    static_cast<VtermScreenBuffer*>(user)->owner_.bell();
    return 1;
}

int VtermScreenBuffer::onResize(int rows, int columns, VTermPos* delta, void* user) {
    static_cast<VtermScreenBuffer*>(user)->resize(rows, columns, *delta);
    return 1;
}

// Nothing is stored about the line's new width or height; the row is only marked to be drawn
// again.
int VtermScreenBuffer::onSetLineInfo(int row, const VTermLineInfo*, const VTermLineInfo*, void* user) {
    auto* self = static_cast<VtermScreenBuffer*>(user);
    self->damage(row, row + 1);
    return 1;
}

}  // namespace brimvale
