#pragma once

#include <QString>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <vterm.h>

namespace brimvale {

// One line of cells, and whether its text goes on in the next line (it wrapped at the edge).
struct VtermLine {
    std::vector<VTermScreenCell> cells;
    bool wrapped = false;
    // Cells guarded against selective erase (DECSCA); empty while the line has none.
    std::vector<bool> guarded;
    // The cells past the right edge of a narrower screen, trailing blanks cut: a wider screen
    // shows them again. Dropped once anything reaches the edge (a character written there, an
    // erase or a shift of characters to it), whose text the old cells would no longer go on.
    std::vector<VTermScreenCell> beyond;
    // The left half of a wide character the narrower screen's edge cut, whose right half begins
    // `beyond`: the last cell shows a blank in its place, and a screen wide enough the character
    // whole again.
    std::optional<VTermScreenCell> cutAtEdge;

    void dropBeyond() {
        beyond.clear();
        cutAtEdge.reset();
    }
};

// A screen's rows, each held by pointer: a scroll moves pointers, not the rows' cells and marks
// (a flood of output scrolls once per line feed).
class VtermRows {
public:
    std::size_t size() const { return rows_.size(); }
    bool empty() const { return rows_.empty(); }
    VtermLine& operator[](std::size_t row) { return *rows_[row]; }
    const VtermLine& operator[](std::size_t row) const { return *rows_[row]; }
    VtermLine& back() { return *rows_.back(); }
    void assign(std::size_t count, const VtermLine& line) {
        rows_.clear();
        for (std::size_t i = 0; i < count; ++i) {
            rows_.push_back(std::make_unique<VtermLine>(line));
        }
    }
    void pushBack(VtermLine line) { rows_.push_back(std::make_unique<VtermLine>(std::move(line))); }
    void pushFront(VtermLine line) {
        rows_.insert(rows_.begin(), std::make_unique<VtermLine>(std::move(line)));
    }
    void popBack() { rows_.pop_back(); }
    void eraseFront(std::size_t count) {
        rows_.erase(rows_.begin(), rows_.begin() + static_cast<std::ptrdiff_t>(count));
    }
    // Rows [first, end) rotated so that `middle` comes first, as std::rotate.
    void rotate(std::size_t first, std::size_t middle, std::size_t end) {
        std::rotate(rows_.begin() + static_cast<std::ptrdiff_t>(first),
                    rows_.begin() + static_cast<std::ptrdiff_t>(middle),
                    rows_.begin() + static_cast<std::ptrdiff_t>(end));
    }

private:
    std::vector<std::unique_ptr<VtermLine>> rows_;
};

// The screen and the alternate screen behind libvterm's state layer, kept by us in place of
// libvterm's own screen. A scroll moves whole rows (libvterm's screen moved every cell of the
// region per line feed: most of the time of a flood of output went there), a character keeps
// all its code points up to kLongestCluster (libvterm's screen keeps six), overwriting either
// half of a wide character erases the other half, and a line remembers that it wrapped. Cells
// read as libvterm's screen gives them: a wide character's right half holds kWideContinuation.
// Used on the engine's thread only; it lives as long as the VTerm whose state it serves.
class VtermScreenBuffer {
public:
    static constexpr std::uint32_t kWideContinuation = 0xffffffffu;
    // A character of more code points than a cell holds keeps its first five there and, in the
    // sixth, this tag with the number of the kept whole text.
    static constexpr std::uint32_t kClusterTag = 0x80000000u;
    static constexpr std::size_t kLongestCluster = 32;
    static constexpr std::size_t kKeptClusters = 1024;

    // What the buffer tells the engine that owns it; called from inside libvterm's calls.
    class Owner {
    public:
        // A line left the top of the primary screen; trailing blanks are already cut.
        virtual void pushLine(const VTermScreenCell* cells, std::size_t length, bool wrapped) = 0;
        // The newest stored line, whole, back onto a growing screen; false when none.
        virtual bool popLine(std::vector<VTermScreenCell>& cells, bool& wrapped) = 0;
        virtual void termProp(VTermProp prop, const VTermValue& value) = 0;
        virtual void cursorMoved(VTermPos position, VTermPos old, bool visible) = 0;
        virtual void bell() = 0;

    protected:
        ~Owner() = default;
    };

    VtermScreenBuffer(VTermState* state, int rows, int columns, Owner& owner);
    VtermScreenBuffer(const VtermScreenBuffer&) = delete;
    VtermScreenBuffer& operator=(const VtermScreenBuffer&) = delete;

    int rows() const { return rows_; }
    int columns() const { return columns_; }
    bool alternate() const { return active_ == &alternate_; }
    // The last character written reached the right edge and the cursor waits there to wrap.
    bool atRightEdge() const { return phantom_.has_value(); }
    // The last character written is a wide one that reached the right edge, and libvterm's
    // cursor waits on its left half, one column short of the edge.
    bool wideAtRightEdge() const;
    // The cursor was put where it stands by a movement, not by a character written: it does not
    // wait to wrap.
    void forgetRightEdge() {
        atEdge_.reset();
        phantom_.reset();
    }
    // DECSCNM: the whole screen drawn reversed.
    bool reversed() const { return reversed_; }

    const VTermScreenCell& cell(int row, int column) const {
        return (*active_)[static_cast<std::size_t>(row)].cells[static_cast<std::size_t>(column)];
    }
    bool wrapped(int row) const { return (*active_)[static_cast<std::size_t>(row)].wrapped; }
    // The whole text of a cell (of the screen or of a line it pushed) whose character has more
    // code points than the cell holds; empty when it has not, or the text is no longer kept.
    QString clusterText(const VTermScreenCell& cell) const;
    // How many code points the cell holds itself: up to six, five when the sixth is a tag.
    static int heldCharacters(const VTermScreenCell& cell);
    // Blank cells in the default colours, not reversed: nothing there to keep in the scrollback.
    // Inline: every line that scrolls away is trimmed of them cell by cell.
    static bool isBlank(const VTermScreenCell& cell) {
        return (cell.chars[0] == 0 || cell.chars[0] == ' ') && VTERM_COLOR_IS_DEFAULT_BG(&cell.bg) &&
               !cell.attrs.reverse;
    }

    // A blank cell in the current pen's colours, as erasing leaves one.
    VTermScreenCell erasedCell() const;

    // Concealed text (SGR 8) keeps its characters but is drawn as blanks. libvterm knows no
    // concealment; since double-width lines are not kept either, a cell's line-width bit holds it.
    static bool concealed(const VTermScreenCell& cell) { return cell.attrs.dwl != 0; }
    static void setConcealed(VTermScreenCell& cell, bool concealed) { cell.attrs.dwl = concealed ? 1 : 0; }
    // Whether text written from now on is concealed.
    void setConcealed(bool concealed) { setConcealed(pen_, concealed); }
    // Whether every erase keeps the cells guarded against selective erase, as erases do inside
    // ISO protected areas; otherwise only selective erases (DECSED, DECSEL) keep them.
    void setIsoProtection(bool iso) { isoProtection_ = iso; }

    // A copy of a row of the screen shown, and the row put back as it was.
    VtermLine line(int row) const { return (*active_)[static_cast<std::size_t>(row)]; }
    void setLine(int row, const VtermLine& line);

    // Where the primary screen's saved cursor stands while the alternate screen is shown, which a
    // resize keeps on its line as it keeps the shown screen's cursor.
    struct HiddenCursor {
        std::function<int()> row;
        std::function<void(int rows)> moved;
    };
    void setHiddenCursor(HiddenCursor cursor) { hiddenCursor_ = std::move(cursor); }

    // Writes printable ASCII in the current pen from `at` on, as libvterm would one character at
    // a time; the text ends before the right edge. libvterm's cursor is the caller's to move.
    void writeText(VTermPos at, std::string_view text);
    // Writes characters of one or two cells each (`cells` in all) in the current pen from `at` on,
    // as libvterm would one at a time; they end before the right edge.
    struct Character {
        std::uint32_t codePoint;
        int width;
    };
    void writeCharacters(VTermPos at, const Character* characters, std::size_t count, int cells);
    // Adds combining marks to the character the cursor waits after at the right edge.
    void combineAtRightEdge(std::u32string_view marks);

    // Rows changed since the last call, [first, end), if any.
    std::optional<std::pair<int, int>> takeDamage();

private:
    static int onPutGlyph(VTermGlyphInfo* info, VTermPos pos, void* user);
    static int onMoveCursor(VTermPos pos, VTermPos old, int visible, void* user);
    static int onScrollRect(VTermRect rect, int downward, int rightward, void* user);
    static int onMoveRect(VTermRect dest, VTermRect src, void* user);
    static int onErase(VTermRect rect, int selective, void* user);
    static int onInitPen(void* user);
    static int onSetPenAttr(VTermAttr attr, VTermValue* value, void* user);
    static int onSetTermProp(VTermProp prop, VTermValue* value, void* user);
    static int onBell(void* user);
    static int onResize(int rows, int columns, VTermPos* delta, void* user);
    static int onSetLineInfo(int row, const VTermLineInfo* info, const VTermLineInfo* old, void* user);

    void putGlyph(const VTermGlyphInfo& info, VTermPos pos);
    void noteShortOfEdge(VTermPos cursor, bool doubleWidth);
    const std::u32string* cluster(const VTermScreenCell& cell) const;
    void storeCluster(VTermScreenCell& cell, const std::uint32_t* chars, std::size_t count);
    void scrollRows(int top, int end, int downward);
    void moveRect(VTermRect dest, VTermRect src);
    void erase(VTermRect rect, bool selective);
    // Erased cells in the current pen over `count` cells from `cells` on.
    void fillErased(VTermScreenCell* cells, std::size_t count);
    void resize(int rows, int columns, VTermPos& delta);
    void resizeColumns(VtermRows& lines, int columns) const;
    // A line's cells as written, with what a narrower screen hides.
    static void wholeLine(const VtermLine& line, std::vector<VTermScreenCell>& whole);
    // `whole` on a screen `columns` wide: the cells past the edge, trailing blanks cut, wait in
    // `beyond` for a wider screen, and a wide character the edge cuts shows as a blank till then.
    void layOut(VtermLine& line, const std::vector<VTermScreenCell>& whole, int columns) const;
    void pushTopLines(VtermRows& lines, int count);
    // A cell nothing was written into, in the default colours.
    VTermScreenCell blankCell() const;
    VtermLine blankLine(int columns) const;
    // Erases whichever half of a wide character lost its other half where columns meet.
    static void mendWideCharacter(VtermLine& line, int column);
    void damage(int first, int end);

    VTermState* state_;
    Owner& owner_;
    int rows_;
    int columns_;
    VtermRows primary_;
    VtermRows alternate_;
    VtermRows* active_ = &primary_;
    bool reversed_ = false;
    bool isoProtection_ = false;
    HiddenCursor hiddenCursor_;
    VTermScreenCell pen_{};
    // A row of erased cells in the pen's last colours, copied whole where a row is erased: a
    // flood scrolls a row for every line, and filling it cell by cell was a twentieth of the time.
    std::vector<VTermScreenCell> erasedRow_;
    VTermColor defaultForeground_{};
    VTermColor defaultBackground_{};
    // Where a character that reached the right edge was written: the next one written at the
    // start of the following row means the line wrapped.
    std::optional<VTermPos> atEdge_;
    // Where the cursor stands one column short of the edge, after a character or moved there: a
    // wide character written next does not fit, and libvterm puts it at the start of the
    // following row.
    std::optional<VTermPos> shortOfEdge_;
    // Where the cursor waits to wrap after such a character; scrolling leaves it, as libvterm
    // does.
    std::optional<VTermPos> phantom_;
    std::vector<std::u32string> clusters_;
    std::size_t nextCluster_ = 0;
    int damageFirst_ = -1;
    int damageEnd_ = -1;
};

}  // namespace brimvale
