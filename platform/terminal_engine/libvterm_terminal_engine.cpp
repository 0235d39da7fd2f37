#include "platform/terminal_engine/libvterm_terminal_engine.h"

#include "platform/terminal_engine/private_mode_tracker.h"
#include "platform/terminal_engine/terminal_color_text.h"
#include "platform/terminal_engine/terminal_default_palette.h"
#include "platform/terminal_engine/vterm_character_kind.h"
#include "platform/terminal_engine/vterm_cursor_keeper.h"
#include "platform/terminal_engine/vterm_input_guard.h"
#include "platform/terminal_engine/vterm_screen_buffer.h"
#include "platform/terminal_engine/xterm_control_key.h"
#include "platform/terminal_engine/xterm_other_keys.h"

#include <algorithm>
#include <charconv>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include <vterm.h>

namespace brimvale {

namespace {

constexpr int kLargestSide = 4096;
// libvterm puts a wide character into two cells of a line even when the line (or a
// double-width line, which has half the cells) is narrower than that.
constexpr int kSmallestColumns = 4;
constexpr std::uint32_t kWideContinuation = VtermScreenBuffer::kWideContinuation;
// Shorter runs of text cost more to write at once than libvterm takes for them.
constexpr std::size_t kShortestDirectRun = 8;

VTermModifier vtermModifiers(TerminalModifiers modifiers) {
    int mod = VTERM_MOD_NONE;
    if (modifiers.shift) {
        mod |= VTERM_MOD_SHIFT;
    }
    if (modifiers.alt) {
        mod |= VTERM_MOD_ALT;
    }
    if (modifiers.control) {
        mod |= VTERM_MOD_CTRL;
    }
    return static_cast<VTermModifier>(mod);
}

VTermKey vtermKey(TerminalKey key) {
    switch (key) {
        case TerminalKey::enter:
            return VTERM_KEY_ENTER;
        case TerminalKey::tab:
            return VTERM_KEY_TAB;
        case TerminalKey::backspace:
            return VTERM_KEY_BACKSPACE;
        case TerminalKey::escape:
            return VTERM_KEY_ESCAPE;
        case TerminalKey::up:
            return VTERM_KEY_UP;
        case TerminalKey::down:
            return VTERM_KEY_DOWN;
        case TerminalKey::left:
            return VTERM_KEY_LEFT;
        case TerminalKey::right:
            return VTERM_KEY_RIGHT;
        case TerminalKey::insert:
            return VTERM_KEY_INS;
        case TerminalKey::deleteForward:
            return VTERM_KEY_DEL;
        case TerminalKey::home:
            return VTERM_KEY_HOME;
        case TerminalKey::end:
            return VTERM_KEY_END;
        case TerminalKey::pageUp:
            return VTERM_KEY_PAGEUP;
        case TerminalKey::pageDown:
            return VTERM_KEY_PAGEDOWN;
        default:
            break;
    }
    const int function = static_cast<int>(key) - static_cast<int>(TerminalKey::f1) + 1;
    return static_cast<VTermKey>(VTERM_KEY_FUNCTION(function));
}

bool isBlank(const VTermScreenCell& cell) {
    return VtermScreenBuffer::isBlank(cell);
}

std::vector<std::string_view> split(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    while (true) {
        const auto end = text.find(separator, start);
        parts.push_back(
            text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
        if (end == std::string_view::npos) {
            return parts;
        }
        start = end + 1;
    }
}

std::optional<int> number(std::string_view text) {
    if (text.empty() || text.size() > 4) {
        return std::nullopt;
    }
    int value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') {
            return std::nullopt;
        }
        value = value * 10 + (c - '0');
    }
    return value;
}

class LibvtermTerminalEngine final : public TerminalEngine, private VtermScreenBuffer::Owner {
public:
    LibvtermTerminalEngine(int rows, int columns, Events events);
    ~LibvtermTerminalEngine() override;

    void feed(const char* bytes, std::size_t length) override;
    void resize(int rows, int columns) override;
    int rows() const override { return rows_; }
    int columns() const override { return columns_; }

    void key(TerminalKey key, TerminalModifiers modifiers) override;
    bool sendPlainKey(TerminalKey key, TerminalModifiers modifiers);
    void text(char32_t character, TerminalModifiers modifiers) override;
    void setFocused(bool focused) override;
    void setPreedit(const QString& text) override;
    QString preedit() const override { return preedit_; }

    TerminalMouseTracking mouseTracking() const override { return mouseTracking_; }
    void mouseMove(int row, int column, TerminalModifiers modifiers) override;
    void mouseButton(int button, bool pressed, TerminalModifiers modifiers) override;
    void scroll(int lines, TerminalModifiers modifiers) override;

    TerminalCell cell(int viewportRow, int column) const override;
    std::optional<TerminalDamage> takeDamage() override;
    int scrollbackSize() const override { return static_cast<int>(scrollback_.size()); }
    int viewportOffset() const override { return viewportOffset_; }
    void setViewportOffset(int lines) override;
    bool alternateScreen() const override { return alternateScreen_; }
    bool reverseScreen() const override { return screen_->reversed(); }

    TerminalPoint cursor() const override;
    bool cursorVisible() const override { return cursorVisible_; }
    TerminalCursorShape cursorShape() const override { return cursorShape_; }
    QString title() const override { return title_; }

    void setSelection(TerminalPoint anchor, TerminalPoint head) override;
    void clearSelection() override;
    bool hasSelection() const override { return selection_.has_value(); }
    bool isSelected(int viewportRow, int column) const override;
    QString selectionText() const override;
    void selectWord(TerminalPoint point) override;
    QString visibleText() const override;
    QString lineText(int row) const override;

    TerminalColors colors() const override { return colors_; }
    TerminalRgb paletteColor(int index) const override;
    void setBaseColors(const TerminalColors& colors, const std::array<TerminalRgb, 16>* palette) override;

    bool bracketedPaste() const override { return modes_.bracketedPaste(); }
    void paste(const QString& text) override;

private:
    struct Selection {
        TerminalPoint start;
        TerminalPoint end;
    };

    struct ScrollbackLine {
        std::vector<VTermScreenCell> cells;
        bool wrapped = false;
    };

    static void onOutput(const char* bytes, std::size_t length, void* user);
    static int onOsc(const char* command, std::size_t length, void* user);
    // What the screen buffer tells its owner.
    void pushLine(const VTermScreenCell* cells, std::size_t length, bool wrapped) override;
    bool popLine(std::vector<VTermScreenCell>& cells, bool& wrapped) override;
    void termProp(VTermProp prop, const VTermValue& value) override;
    void cursorMoved(VTermPos position, VTermPos old, bool visible) override;
    void bell() override;
    void takeScreenDamage();
    void appendText(QString& text, const VTermScreenCell& cell) const;
    bool lineWrapped(int lineRow) const;

    VTermScreenCell rawCell(int lineRow, int column) const;
    TerminalRgb resolve(const VTermColor& color, bool foreground) const;
    void handleOsc(std::string_view command);
    void setPaletteEntries(std::string_view arguments);
    void answerColor(int command, std::optional<int> index, TerminalRgb color);
    void damageAll();
    void damageRows(int firstViewportRow, int endViewportRow);
    void snapToBottom();
    void sendBytes(const std::string& bytes);
    void write(std::string_view bytes);
    // Printable ASCII, CR and LF, which libvterm takes in pieces of any cut.
    void writeInPieces(std::string_view text);
    // How many bytes of combining marks at the start of a piece were added to the character at
    // the right edge.
    std::size_t combineAtEdge(std::string_view piece);
    void writePlain(std::string_view text);
    // Any other piece: its runs of text are written as writePlain writes plain ones.
    void writeMixed(std::string_view piece);
    void writeRun(std::string_view piece, std::size_t& from, std::size_t start, std::size_t end);
    void moveCursorRight(std::size_t cells);
    void keepCursorOnScreen();
    bool scrollLinesAtOnce(std::string_view piece);
    void pushPlainLines(const std::string_view* lines, std::size_t count);
    void storeLine(const VTermScreenCell* cells, std::size_t length, bool wrapped);
    std::optional<std::string> query(const char* setting);
    // Writes `request` to libvterm and gives its answer, kept from the shell.
    std::string ask(std::string_view request);
    void cursorSlot(VtermInputGuard::CursorSlot slot, bool alternate);
    VTermScreenCell penCell() const;
    void resumeWrap();
    void endWrapWait();
    void keepCursorAfterWideCharacter();
    void clearScrollback();

    Events events_;
    VTerm* vterm_ = nullptr;
    VTermState* state_ = nullptr;
    std::unique_ptr<VtermScreenBuffer> screen_;
    int rows_ = 0;
    int columns_ = 0;
    PrivateModeTracker modes_;
    VtermInputGuard guard_;
    std::unique_ptr<VtermCursorKeeper> keeper_;
    // Replies libvterm writes while the engine asks it for its settings, kept from the shell.
    std::optional<std::string> captured_;
    std::deque<ScrollbackLine> scrollback_;
    // The lines of a piece of plain text, kept to spare an allocation a piece.
    std::vector<std::string_view> lines_;
    // The characters of a run of text and where each starts in its piece, kept likewise.
    std::vector<VtermScreenBuffer::Character> characters_;
    std::vector<std::size_t> starts_;
    std::vector<int> cellsBefore_;
    int viewportOffset_ = 0;
    std::optional<Selection> selection_;
    std::optional<TerminalDamage> damage_;
    bool alternateScreen_ = false;
    bool cursorVisible_ = true;
    TerminalCursorShape cursorShape_ = TerminalCursorShape::block;
    TerminalMouseTracking mouseTracking_ = TerminalMouseTracking::none;
    QString title_;
    QString preedit_;
    TerminalColors baseColors_;
    TerminalColors colors_;
    std::array<TerminalRgb, 256> basePalette_;
    std::array<TerminalRgb, 256> palette_;
};

LibvtermTerminalEngine::LibvtermTerminalEngine(int rows, int columns, Events events)
    : events_(std::move(events)),
      rows_(std::clamp(rows, 1, kLargestSide)),
      columns_(std::clamp(columns, kSmallestColumns, kLargestSide)),
      basePalette_(defaultTerminalPalette()),
      palette_(basePalette_) {
    baseColors_.foreground = {0xe5, 0xe5, 0xe5};
    baseColors_.background = {0, 0, 0};
    colors_ = baseColors_;

    vterm_ = vterm_new(rows_, columns_);
    vterm_set_utf8(vterm_, 1);
    vterm_output_set_callback(vterm_, &LibvtermTerminalEngine::onOutput, this);
    // libvterm parses and keeps the state; the cells are ours (see VtermScreenBuffer).
    state_ = vterm_obtain_state(vterm_);
    VtermScreenBuffer::Owner& owner = *this;
    screen_ = std::make_unique<VtermScreenBuffer>(state_, rows_, columns_, owner);
    static const VTermParserCallbacks fallbacks = {
        nullptr, nullptr, nullptr, nullptr, &LibvtermTerminalEngine::onOsc, nullptr, nullptr};
    vterm_state_set_unrecognised_fallbacks(state_, &fallbacks, this);
    vterm_state_reset(state_, 1);
    guard_.setSize(rows_, columns_);
    // Waiting at the right edge, the cursor wraps before the first repetition.
    guard_.setRepeatRoom([this] { return screen_->atRightEdge() ? columns_ : columns_ - cursor().column; });
    keeper_ = std::make_unique<VtermCursorKeeper>(
        state_, [this](std::string_view bytes) { write(bytes); },
        [this](std::string_view request) { return ask(request); });
    guard_.setHooks({
        .cursorSlot = [this](VtermInputGuard::CursorSlot slot,
                             bool alternate) { cursorSlot(slot, alternate); },
        .reportCursor = [this](bool decPrivate) { sendBytes(keeper_->positionReport(decPrivate)); },
        .linesEdited = [this] { keeper_->toLeftMargin(); },
        .charactersEdited = [this] { endWrapWait(); },
        .clearScrollback = [this] { clearScrollback(); },
    });
    screen_->setHiddenCursor({
        .row = [this] { return keeper_->savedRow(false); },
        .moved = [this](int by) { keeper_->moveSaved(false, by); },
    });
    damage_.reset();
}

LibvtermTerminalEngine::~LibvtermTerminalEngine() {
    vterm_free(vterm_);
}

void LibvtermTerminalEngine::feed(const char* bytes, std::size_t length) {
    if (length == 0) {
        return;
    }
    modes_.feed(bytes, length);
    guard_.feed(bytes, length, [this](std::string_view piece, bool restoresCursor, bool plain) {
        screen_->setConcealed(guard_.concealed());
        screen_->setIsoProtection(guard_.isoProtection());
        if (!plain) {
            writeMixed(piece);
        } else if (!scrollLinesAtOnce(piece)) {
            writePlain(piece);
        }
        if (restoresCursor) {
            keepCursorOnScreen();
        }
    });
    takeScreenDamage();
    if (damage_ && events_.damaged) {
        events_.damaged();
    }
}

void LibvtermTerminalEngine::resize(int rows, int columns) {
    rows = std::clamp(rows, 1, kLargestSide);
    columns = std::clamp(columns, kSmallestColumns, kLargestSide);
    if (rows == rows_ && columns == columns_) {
        return;
    }
    const bool fewerRows = rows < rows_;
    rows_ = rows;
    columns_ = columns;
    guard_.setSize(rows_, columns_);
    vterm_set_size(vterm_, rows, columns);
    // libvterm leaves the scroll region's top where it was, which can be below the new
    // bottom, and can move the cursor above the screen when rows go to the scrollback;
    // programs set their regions again on SIGWINCH anyway.
    if (fewerRows) {
        const TerminalPoint at = cursor();
        write("\x1b[r\x1b[" + std::to_string(std::clamp(at.row, 0, rows_ - 1) + 1) + ";" +
              std::to_string(std::clamp(at.column, 0, columns_ - 1) + 1) + "H");
    }
    keepCursorOnScreen();
    screen_->takeDamage();
    viewportOffset_ = std::min(viewportOffset_, scrollbackSize());
    damageAll();
    if (events_.damaged) {
        events_.damaged();
    }
}

void LibvtermTerminalEngine::write(std::string_view bytes) {
    vterm_input_write(vterm_, bytes.data(), bytes.size());
}

// libvterm drops the join of a combining mark that comes in a later write than the character
// it follows, or after a sequence in the same write, when that character stands at the right
// edge (and draws the mark on the next line instead): such marks are added to the character here.
std::size_t LibvtermTerminalEngine::combineAtEdge(std::string_view piece) {
    std::u32string marks;
    std::size_t taken = 0;
    while (screen_->atRightEdge() && taken < piece.size()) {
        const auto lead = static_cast<unsigned char>(piece[taken]);
        const std::size_t length = lead < 0xc0 ? 1 : lead < 0xe0 ? 2 : lead < 0xf0 ? 3 : 4;
        if (lead < 0x80 || taken + length > piece.size()) {
            break;
        }
        const QString character = QString::fromUtf8(piece.data() + taken, static_cast<qsizetype>(length));
        const char32_t codePoint = character.isEmpty() ? 0 : character.toUcs4().front();
        if (!vtermCombines(codePoint)) {
            break;
        }
        marks += codePoint;
        taken += length;
    }
    if (!marks.empty()) {
        screen_->combineAtRightEdge(marks);
    }
    return taken;
}

void LibvtermTerminalEngine::writeInPieces(std::string_view text) {
    for (std::size_t offset = 0; offset < text.size(); offset += VtermInputGuard::kWriteSize) {
        write(text.substr(offset, VtermInputGuard::kWriteSize));
    }
}

// libvterm takes text a character at a time (a call into the screen for each, most of the time
// of a flood of long lines). Runs of plain characters that stay on the cursor's line, short of
// its last column, are written into the screen at once and libvterm's cursor moved past them;
// libvterm itself writes the rest: line ends, characters at the edge and those that wrap, and
// the piece's last character, so that it knows it as the one a combining mark would join.
void LibvtermTerminalEngine::writePlain(std::string_view text) {
    if (!guard_.plainCharacters() || !guard_.plainWriting()) {
        writeInPieces(text);
        return;
    }
    const std::size_t last = text.find_last_not_of("\r\n");
    std::size_t from = 0;  // the bytes before it are written
    std::size_t i = 0;
    while (i < text.size()) {
        if (text[i] == '\r' || text[i] == '\n' || i == last) {
            ++i;
            continue;
        }
        std::size_t end = std::min(text.find_first_of("\r\n", i), text.size());
        if (last != std::string_view::npos && last > i && last < end) {
            end = last;
        }
        if (end - i < kShortestDirectRun) {
            i = end;
            continue;
        }
        while (i < end) {
            writeInPieces(text.substr(from, i - from));
            from = i;
            const TerminalPoint at = cursor();
            const bool doubleWidth = vterm_state_get_lineinfo(state_, at.row)->doublewidth != 0;
            const int room =
                screen_->atRightEdge() || doubleWidth ? 0 : std::max(0, columns_ - 1 - at.column);
            const std::size_t count = std::min(end - i, static_cast<std::size_t>(room));
            if (count < kShortestDirectRun) {
                i += std::max<std::size_t>(count, 1);
                continue;
            }
            screen_->writeText({at.row, at.column}, text.substr(i, count));
            moveCursorRight(count);
            i += count;
            from = i;
        }
    }
    writeInPieces(text.substr(from));
}

void LibvtermTerminalEngine::moveCursorRight(std::size_t cells) {
    char sequence[24] = "\x1b[";
    char* end = std::to_chars(sequence + 2, sequence + sizeof(sequence) - 1, cells).ptr;
    *end++ = 'C';
    write(std::string_view(sequence, static_cast<std::size_t>(end - sequence)));
}

// Where the control at `start` ends in a piece from the guard, which writes sequences whole and
// lets no C0 control stand inside one: a C0 control alone, ESC [ up to its final byte, an OSC or
// DCS string up to its ST, any other escape up to its final byte after intermediates.
std::size_t endOfControl(std::string_view piece, std::size_t start) {
    std::size_t i = start + 1;
    if (piece[start] != '\x1b' || i >= piece.size()) {
        return i;
    }
    if (piece[i] == '[') {
        for (++i; i < piece.size(); ++i) {
            const auto c = static_cast<unsigned char>(piece[i]);
            if (c >= 0x40 && c <= 0x7e) {
                return i + 1;
            }
        }
        return i;
    }
    if (piece[i] == ']' || piece[i] == 'P') {
        const std::size_t terminator = piece.find("\x1b\\", i + 1);
        return terminator == std::string_view::npos ? piece.size() : terminator + 2;
    }
    while (i < piece.size() && static_cast<unsigned char>(piece[i]) >= 0x20 &&
           static_cast<unsigned char>(piece[i]) <= 0x2f) {
        ++i;
    }
    return std::min(i + 1, piece.size());
}

// libvterm writes every character of text outside ASCII, and text among escape sequences, a call
// into the screen at a time, as it did plain text. Runs of characters of one or two cells are
// written at once here under the rules of writePlain: each run's last character, and any that a
// combining mark follows, is libvterm's to write, so that the mark joins it.
void LibvtermTerminalEngine::writeMixed(std::string_view piece) {
    const bool direct = guard_.plainCharacters() && guard_.plainWriting();
    std::size_t from = 0;  // the bytes before it are written
    std::size_t i = 0;
    while (i < piece.size()) {
        if (static_cast<unsigned char>(piece[i]) < 0x20) {
            // The text before a control may end in a wide character at the right edge, whose
            // cursor the control must meet where xterm's stands.
            if (i > from && static_cast<unsigned char>(piece[i - 1]) >= 0x80) {
                write(piece.substr(from, i - from));
                from = i;
                keepCursorAfterWideCharacter();
            }
            i = endOfControl(piece, i);
            continue;
        }
        std::size_t end = i;
        while (end < piece.size() && static_cast<unsigned char>(piece[end]) >= 0x20) {
            ++end;
        }
        // Combining marks (U+0300 and above) after a sequence may belong to the character at the
        // edge, which libvterm would not join across the sequence.
        if (static_cast<unsigned char>(piece[i]) >= 0xcc) {
            write(piece.substr(from, i - from));
            i += combineAtEdge(piece.substr(i, end - i));
            from = i;
        }
        if (direct && end - i >= kShortestDirectRun) {
            writeRun(piece, from, i, end);
        }
        i = end;
    }
    write(piece.substr(from));
    keepCursorAfterWideCharacter();
}

void LibvtermTerminalEngine::writeRun(std::string_view piece, std::size_t& from, std::size_t start,
                                      std::size_t end) {
    // The run's characters; a character libvterm would not write in one or two cells of its own
    // ends a stretch that may be written at once.
    std::vector<VtermScreenBuffer::Character>& characters = characters_;
    std::vector<std::size_t>& starts = starts_;
    // The cells of the characters before each, to find at once how many fit the room left.
    std::vector<int>& cellsBefore = cellsBefore_;
    // Kept at their largest size: growing them again would clear what is written over anyway.
    if (starts.size() < end - start + 1) {
        characters.resize(end - start);
        starts.resize(end - start + 1);
        cellsBefore.resize(end - start + 1);
    }
    cellsBefore[0] = 0;
    bool allTakeCells = true;  // no mark or other character ends a stretch before the last
    std::size_t count = 0;
    for (std::size_t i = start; i < end; ++count) {
        const auto lead = static_cast<unsigned char>(piece[i]);
        starts[count] = i;
        // Printable ASCII, most of any run, is one cell wide in libvterm's tables too.
        if (lead < 0x7f) {
            characters[count] = {lead, 1};
            cellsBefore[count + 1] = cellsBefore[count] + 1;
            ++i;
            continue;
        }
        const std::size_t length = lead < 0x80 ? 1 : lead < 0xe0 ? 2 : lead < 0xf0 ? 3 : 4;
        const bool cut = i + length > end;
        const char32_t codePoint = cut ? lead : decodeUtf8(piece.substr(i, length));
        const VtermCharacterKind kind = cut ? VtermCharacterKind::other : vtermCharacterKind(codePoint);
        characters[count] = {static_cast<std::uint32_t>(codePoint), kind == VtermCharacterKind::narrow ? 1
                                                                    : kind == VtermCharacterKind::wide ? 2
                                                                    : kind == VtermCharacterKind::combining
                                                                        ? -1
                                                                        : 0};
        cellsBefore[count + 1] = cellsBefore[count] + std::max(characters[count].width, 0);
        allTakeCells = allTakeCells && characters[count].width > 0;
        i += length;
    }
    starts[count] = end;
    std::size_t k = 0;
    while (k < count) {
        // A stretch [k, stop) of characters that may be written at once.
        const auto writable = [&](std::size_t at) {
            return at + 1 < count && characters[at].width > 0 && characters[at + 1].width >= 0;
        };
        if (!writable(k)) {
            ++k;
            continue;
        }
        std::size_t stop = allTakeCells ? count - 1 : k;
        while (stop < count && writable(stop)) {
            ++stop;
        }
        while (k < stop) {
            if (stop - k < kShortestDirectRun) {
                k = stop;
                break;
            }
            write(piece.substr(from, starts[k] - from));
            from = starts[k];
            const TerminalPoint at = cursor();
            const bool doubleWidth = vterm_state_get_lineinfo(state_, at.row)->doublewidth != 0;
            const int room =
                screen_->atRightEdge() || doubleWidth ? 0 : std::max(0, columns_ - 1 - at.column);
            // Every character of the stretch takes a cell or two: the counts before them rise.
            const auto fitting = std::upper_bound(cellsBefore.begin() + static_cast<std::ptrdiff_t>(k) + 1,
                                                  cellsBefore.begin() + static_cast<std::ptrdiff_t>(stop) + 1,
                                                  cellsBefore[k] + room);
            const auto taken = static_cast<std::size_t>(fitting - cellsBefore.begin()) - k - 1;
            const int cells = cellsBefore[k + taken] - cellsBefore[k];
            if (taken < kShortestDirectRun) {
                k += std::max<std::size_t>(taken, 1);
                continue;
            }
            screen_->writeCharacters({at.row, at.column}, characters.data() + k, taken, cells);
            moveCursorRight(static_cast<std::size_t>(cells));
            k += taken;
            from = starts[k];
        }
    }
}

void LibvtermTerminalEngine::keepCursorOnScreen() {
    const TerminalPoint at = cursor();
    if (at.row >= 0 && at.row < rows_ && at.column >= 0 && at.column < columns_) {
        return;
    }
    // Any cursor motion makes libvterm bound the cursor to the screen again.
    write("\x1b[" + std::to_string(std::clamp(at.row, 0, rows_ - 1) + 1) + ";" +
          std::to_string(std::clamp(at.column, 0, columns_ - 1) + 1) + "H");
}

std::optional<std::string> LibvtermTerminalEngine::query(const char* setting) {
    return ask(std::string("\x1bP$q") + setting + "\x1b\\");
}

std::string LibvtermTerminalEngine::ask(std::string_view request) {
    captured_ = std::string();
    write(request);
    std::string reply = std::move(*captured_);
    captured_.reset();
    return reply;
}

void LibvtermTerminalEngine::cursorSlot(VtermInputGuard::CursorSlot slot, bool alternate) {
    switch (slot) {
        case VtermInputGuard::CursorSlot::save:
            keeper_->save(alternate, screen_->atRightEdge() && !guard_.placedSinceCharacter());
            break;
        case VtermInputGuard::CursorSlot::restore:
            if (keeper_->restore(alternate)) {
                resumeWrap();
            } else {
                // Restored onto the column where a character waited to wrap, it waits no more.
                screen_->forgetRightEdge();
            }
            break;
        case VtermInputGuard::CursorSlot::reset:
            keeper_->reset();
            break;
    }
}

// libvterm keeps a cursor waiting at the right edge after an erase, deletion or insertion of
// characters, where xterm ends the wait and the next character overwrites the last column. A step
// left and back right ends libvterm's wait and leaves the cursor where it stands.
void LibvtermTerminalEngine::endWrapWait() {
    if (!screen_->atRightEdge()) {
        return;
    }
    write("\x1b[D\x1b[C");
    screen_->forgetRightEdge();
}

// The cursor was saved waiting at the right edge to wrap: the next character goes to the start
// of the next line, as in xterm. libvterm can be put into that state only by writing a character
// at the edge, so a space is written there and the row put back as it was.
void LibvtermTerminalEngine::resumeWrap() {
    const TerminalPoint at = cursor();
    if (at.row < 0 || at.row >= rows_ || at.column < columns_ - 2) {
        return;
    }
    const VtermLine kept = screen_->line(at.row);
    write("\x1b[" + std::to_string(columns_) + "G ");
    screen_->setLine(at.row, kept);
}

// libvterm keeps the cursor on the left half of a wide character written into the last two
// columns, waiting there to wrap; xterm's waits on the last column, where a position report and
// a step left count from. A tab (which, unlike a cursor movement, origin mode does not keep
// inside the margins) and a space put libvterm's there, and the row is put back as it was.
// Without autowrap nothing waits, and libvterm's cursor stays where it writes the next character.
void LibvtermTerminalEngine::keepCursorAfterWideCharacter() {
    if (!guard_.autowrap() || !screen_->wideAtRightEdge()) {
        return;
    }
    const TerminalPoint at = cursor();
    if (at.column != columns_ - 2) {
        return;  // libvterm's cursor stands elsewhere (origin mode keeps it inside the margins)
    }
    const VtermLine kept = screen_->line(at.row);
    write("\t ");
    screen_->setLine(at.row, kept);
}

void LibvtermTerminalEngine::clearScrollback() {
    scrollback_.clear();
    viewportOffset_ = 0;
    if (selection_ && selection_->start.row < 0) {
        selection_.reset();
    }
    damageAll();
}

VTermScreenCell LibvtermTerminalEngine::penCell() const {
    VTermScreenCell cell{};
    cell.width = 1;
    VTermValue value{};
    vterm_state_get_penattr(state_, VTERM_ATTR_BOLD, &value);
    cell.attrs.bold = value.boolean != 0;
    vterm_state_get_penattr(state_, VTERM_ATTR_UNDERLINE, &value);
    cell.attrs.underline = static_cast<unsigned>(value.number) & 3u;
    vterm_state_get_penattr(state_, VTERM_ATTR_ITALIC, &value);
    cell.attrs.italic = value.boolean != 0;
    vterm_state_get_penattr(state_, VTERM_ATTR_BLINK, &value);
    cell.attrs.blink = value.boolean != 0;
    vterm_state_get_penattr(state_, VTERM_ATTR_REVERSE, &value);
    cell.attrs.reverse = value.boolean != 0;
    vterm_state_get_penattr(state_, VTERM_ATTR_STRIKE, &value);
    cell.attrs.strike = value.boolean != 0;
    vterm_state_get_penattr(state_, VTERM_ATTR_FONT, &value);
    cell.attrs.font = static_cast<unsigned>(value.number) & 15u;
    vterm_state_get_penattr(state_, VTERM_ATTR_FOREGROUND, &value);
    cell.fg = value.color;
    vterm_state_get_penattr(state_, VTERM_ATTR_BACKGROUND, &value);
    cell.bg = value.color;
    VtermScreenBuffer::setConcealed(cell, guard_.concealed());
    return cell;
}

// A flood of plain lines costs libvterm a move of the whole screen per line feed. When a piece
// is only printable ASCII in lines ended by CR LF, each fitting the width, arriving at the
// bottom of a full-screen region, the screen scrolls by all its line feeds in one or two moves,
// lines that would scroll straight through go to the scrollback at once, and the rest is
// written into the rows the scroll left blank: the same result, seen and stored.
bool LibvtermTerminalEngine::scrollLinesAtOnce(std::string_view piece) {
    if (alternateScreen_ || !guard_.plainCharacters() || rows_ < 2) {
        return false;
    }
    // A CR whose LF comes in the next piece only returns the cursor to the line's start.
    const bool endsInReturn = !piece.empty() && piece.back() == '\r';
    if (endsInReturn) {
        piece.remove_suffix(1);
    }
    std::vector<std::string_view>& lines = lines_;
    lines.clear();
    std::size_t start = 0;
    if (!piece.empty() && piece.front() == '\n') {
        // The LF of a CR that ended the previous piece: after that CR the line is empty.
        if (cursor().column != 0) {
            return false;
        }
        lines.emplace_back();
        start = 1;
    }
    for (std::size_t i = start; i < piece.size(); ++i) {
        const char c = piece[i];
        if (c == '\r') {
            if (i + 1 >= piece.size() || piece[i + 1] != '\n') {
                return false;
            }
            lines.push_back(piece.substr(start, i - start));
            start = i + 2;
            ++i;
        } else if (c < 0x20 || c > 0x7e) {
            return false;
        }
    }
    const std::string_view tail = piece.substr(start);
    const int feeds = static_cast<int>(lines.size());
    if (feeds < 2) {
        return false;
    }
    for (std::size_t i = 1; i < lines.size(); ++i) {
        if (static_cast<int>(lines[i].size()) > columns_) {
            return false;
        }
    }
    if (static_cast<int>(tail.size()) > columns_ || cursor().row != rows_ - 1) {
        return false;
    }
    const std::string fullRegion = "1$r1;" + std::to_string(rows_) + "r";
    const std::string fullMargins = "1$r1;" + std::to_string(columns_) + "s";
    const auto region = query("r");
    const auto margins = query("s");
    if (!region || region->find(fullRegion) == std::string::npos || !margins ||
        margins->find(fullMargins) == std::string::npos) {
        return false;
    }
    // The first line ends the bottom row as usual.
    writePlain(lines[0]);
    std::size_t firstWritten = 1;
    if (feeds < rows_) {
        // The top rows go up into the scrollback in one move; the others follow them up.
        write("\x1b[" + std::to_string(feeds) + "S\x1b[" + std::to_string(rows_ - feeds + 1) + "H");
    } else {
        // Every row goes up (libvterm only clears a region scrolled by its whole height, so in
        // two moves), the lines that would only pass through go to the scrollback directly, and
        // the last screenful is written from the top.
        write("\x1b[" + std::to_string(rows_ - 1) + "S\x1b[S");
        firstWritten = lines.size() - static_cast<std::size_t>(rows_ - 1);
        pushPlainLines(lines.data() + 1, firstWritten - 1);
        write("\x1b[H");
    }
    // The rest of the piece as it came: those lines, the unfinished one and a CR.
    const char* rest = firstWritten < lines.size() ? lines[firstWritten].data() : tail.data();
    writePlain(std::string_view(
        rest, static_cast<std::size_t>(piece.data() + piece.size() - rest) + (endsInReturn ? 1 : 0)));
    damageAll();
    return true;
}

// Stores lines of plain text as the screen would push them after writing them in the current pen:
// the text in the pen and the cells after it as the scroll that made the line erased them.
void LibvtermTerminalEngine::pushPlainLines(const std::string_view* lines, std::size_t count) {
    if (count == 0) {
        return;
    }
    const VTermScreenCell pen = penCell();
    const VTermScreenCell erased = screen_->erasedCell();
    const bool erasedIsBlank = isBlank(erased);
    std::vector<VTermScreenCell> cells(static_cast<std::size_t>(columns_), erased);
    for (std::size_t i = 0; i < count; ++i) {
        const std::string_view line = lines[i];
        std::size_t length = line.size();
        for (std::size_t column = 0; column < line.size(); ++column) {
            // The pen first, then the character into the copy: a cell built on the stack and
            // copied out stalled on every character (a narrow store read back wide).
            cells[column] = pen;
            cells[column].chars[0] = static_cast<std::uint32_t>(static_cast<unsigned char>(line[column]));
        }
        if (erasedIsBlank) {
            while (length > 0 && isBlank(cells[length - 1])) {
                --length;
            }
        } else {
            length = static_cast<std::size_t>(columns_);
        }
        storeLine(cells.data(), length, false);
        std::fill(cells.begin(), cells.begin() + static_cast<std::ptrdiff_t>(line.size()), erased);
    }
}

void LibvtermTerminalEngine::key(TerminalKey key, TerminalModifiers modifiers) {
    snapToBottom();
    // The kitty protocol's forms are libvterm's CSI u; modifyOtherKeys' are xterm's own.
    if (!modes_.kittyKeys()) {
        if (const auto bytes = xtermOtherKeysKey(modes_.modifyOtherKeys(), key, modifiers)) {
            sendBytes(*bytes);
            return;
        }
        if (sendPlainKey(key, modifiers)) {
            return;
        }
    }
    vterm_keyboard_key(vterm_, vtermKey(key), vtermModifiers(modifiers));
}

// libvterm sends Enter, Tab, Backspace and Escape with Shift or Ctrl in their CSI u forms,
// which a shell types as text ("13;5u"). Unless the program asked for the kitty protocol, they
// send what xterm sends without modifyOtherKeys: Enter and Escape their own code, Ctrl+Tab a tab,
// Shift+Tab CSI Z with Ctrl or Alt too, Ctrl+Backspace BS.
bool LibvtermTerminalEngine::sendPlainKey(TerminalKey key, TerminalModifiers modifiers) {
    const VTermModifier alt = modifiers.alt ? VTERM_MOD_ALT : VTERM_MOD_NONE;
    switch (key) {
        case TerminalKey::enter:
        case TerminalKey::escape:
            if (!modifiers.shift && !modifiers.control) {
                return false;
            }
            vterm_keyboard_key(vterm_, vtermKey(key), alt);
            return true;
        case TerminalKey::tab:
            if (modifiers.shift) {
                vterm_keyboard_key(vterm_, VTERM_KEY_TAB, VTERM_MOD_SHIFT);
                return true;
            }
            if (!modifiers.control) {
                return false;
            }
            vterm_keyboard_key(vterm_, VTERM_KEY_TAB, alt);
            return true;
        case TerminalKey::backspace:
            if (!modifiers.shift && !modifiers.control) {
                return false;
            }
            sendBytes(std::string(modifiers.alt ? "\x1b" : "") + (modifiers.control ? '\x08' : '\x7f'));
            return true;
        default:
            return false;
    }
}

void LibvtermTerminalEngine::text(char32_t character, TerminalModifiers modifiers) {
    snapToBottom();
    // libvterm sends Ctrl+I, J, M, [ and every Ctrl key but the letters and \ ] ^ _ in their
    // CSI u form, which a shell types as text: only a program that asked for the kitty
    // protocol gets it. modifyOtherKeys has xterm's forms at its levels.
    if (!modes_.kittyKeys()) {
        if (const auto bytes = xtermOtherKeysText(modes_.modifyOtherKeys(), character, modifiers)) {
            sendBytes(*bytes);
            return;
        }
        if (modifiers.control) {
            sendBytes(xtermControlKey(character, modifiers.alt));
            return;
        }
    }
    if (!modifiers.control) {
        modifiers.shift = false;  // already in the character
    }
    vterm_keyboard_unichar(vterm_, character, vtermModifiers(modifiers));
}

void LibvtermTerminalEngine::setFocused(bool focused) {
    if (focused) {
        vterm_state_focus_in(state_);
    } else {
        vterm_state_focus_out(state_);
    }
}

void LibvtermTerminalEngine::setPreedit(const QString& text) {
    if (text == preedit_) {
        return;
    }
    preedit_ = text;
    const int row = cursor().row + viewportOffset_;
    damageRows(row, row + 1);
    if (events_.damaged) {
        events_.damaged();
    }
}

void LibvtermTerminalEngine::mouseMove(int row, int column, TerminalModifiers modifiers) {
    vterm_mouse_move(vterm_, std::clamp(row, 0, rows_ - 1), std::clamp(column, 0, columns_ - 1),
                     vtermModifiers(modifiers));
}

void LibvtermTerminalEngine::mouseButton(int button, bool pressed, TerminalModifiers modifiers) {
    vterm_mouse_button(vterm_, button, pressed, vtermModifiers(modifiers));
}

void LibvtermTerminalEngine::scroll(int lines, TerminalModifiers modifiers) {
    if (lines == 0) {
        return;
    }
    const int count = std::min(std::abs(lines), rows_);
    if (mouseTracking_ != TerminalMouseTracking::none) {
        for (int i = 0; i < count; ++i) {
            vterm_mouse_button(vterm_, lines > 0 ? 4 : 5, true, vtermModifiers(modifiers));
        }
        return;
    }
    if (alternateScreen_) {
        for (int i = 0; i < count; ++i) {
            vterm_keyboard_key(vterm_, lines > 0 ? VTERM_KEY_UP : VTERM_KEY_DOWN, VTERM_MOD_NONE);
        }
        return;
    }
    setViewportOffset(viewportOffset_ + lines);
}

VTermScreenCell LibvtermTerminalEngine::rawCell(int lineRow, int column) const {
    VTermScreenCell cell{};
    if (lineRow >= rows_ || column < 0 || column >= columns_) {
        // Past the screen, as a selection's end may be: blank.
        cell.width = 1;
        vterm_state_get_default_colors(state_, &cell.fg, &cell.bg);
        return cell;
    }
    if (lineRow >= 0) {
        cell = screen_->cell(lineRow, column);
        cell.attrs.reverse = cell.attrs.reverse != screen_->reversed();
        return cell;
    }
    const auto index = static_cast<long>(scrollback_.size()) + lineRow;
    cell.width = 1;
    vterm_state_get_default_colors(state_, &cell.fg, &cell.bg);
    if (index < 0) {
        return cell;
    }
    const auto& line = scrollback_[static_cast<std::size_t>(index)].cells;
    if (column >= static_cast<int>(line.size())) {
        return cell;
    }
    const VTermScreenCell& stored = line[static_cast<std::size_t>(column)];
    // A line stored when the screen was wider may hold a wide character across today's edge.
    if (stored.width == 2 && stored.chars[0] != kWideContinuation && column + 1 >= columns_) {
        cell.fg = stored.fg;
        cell.bg = stored.bg;
        return cell;
    }
    return stored;
}

TerminalRgb LibvtermTerminalEngine::resolve(const VTermColor& color, bool foreground) const {
    if (foreground && VTERM_COLOR_IS_DEFAULT_FG(&color)) {
        return colors_.foreground;
    }
    if (!foreground && VTERM_COLOR_IS_DEFAULT_BG(&color)) {
        return colors_.background;
    }
    if (VTERM_COLOR_IS_INDEXED(&color)) {
        return palette_[color.indexed.idx];
    }
    return {color.rgb.red, color.rgb.green, color.rgb.blue};
}

TerminalCell LibvtermTerminalEngine::cell(int viewportRow, int column) const {
    TerminalCell result;
    if (viewportRow < 0 || viewportRow >= rows_ || column < 0 || column >= columns_) {
        result.foreground = colors_.foreground;
        result.background = colors_.background;
        return result;
    }
    const VTermScreenCell raw = rawCell(viewportRow - viewportOffset_, column);
    if (raw.chars[0] == kWideContinuation) {
        result.width = 0;
    } else {
        result.width = std::max(1, static_cast<int>(raw.width));
        const int held = VtermScreenBuffer::heldCharacters(raw);
        std::copy(raw.chars, raw.chars + held, result.chars.begin());
        if (held < VTERM_MAX_CHARS_PER_CELL && raw.chars[held] != 0) {
            result.cluster = screen_->clusterText(raw);
        }
    }
    result.foreground = resolve(raw.fg, true);
    result.background = resolve(raw.bg, false);
    result.defaultBackground = VTERM_COLOR_IS_DEFAULT_BG(&raw.bg);
    result.bold = raw.attrs.bold;
    result.italic = raw.attrs.italic;
    result.underline = raw.attrs.underline != VTERM_UNDERLINE_OFF;
    result.reverse = raw.attrs.reverse;
    result.strike = raw.attrs.strike;
    result.concealed = VtermScreenBuffer::concealed(raw);
    return result;
}

std::optional<TerminalDamage> LibvtermTerminalEngine::takeDamage() {
    auto damage = damage_;
    damage_.reset();
    return damage;
}

void LibvtermTerminalEngine::setViewportOffset(int lines) {
    const int offset = std::clamp(lines, 0, scrollbackSize());
    if (offset == viewportOffset_) {
        return;
    }
    viewportOffset_ = offset;
    damageAll();
    if (events_.damaged) {
        events_.damaged();
    }
}

TerminalPoint LibvtermTerminalEngine::cursor() const {
    VTermPos position{};
    vterm_state_get_cursorpos(state_, &position);
    return {position.row, position.col};
}

void LibvtermTerminalEngine::setSelection(TerminalPoint anchor, TerminalPoint head) {
    const auto before = [](TerminalPoint a, TerminalPoint b) {
        return a.row != b.row ? a.row < b.row : a.column < b.column;
    };
    if (before(head, anchor)) {
        std::swap(anchor, head);
    }
    selection_ = Selection{anchor, head};
    damageAll();
    if (events_.damaged) {
        events_.damaged();
    }
}

void LibvtermTerminalEngine::clearSelection() {
    if (!selection_) {
        return;
    }
    selection_.reset();
    damageAll();
    if (events_.damaged) {
        events_.damaged();
    }
}

bool LibvtermTerminalEngine::isSelected(int viewportRow, int column) const {
    if (!selection_) {
        return false;
    }
    const TerminalPoint point{viewportRow - viewportOffset_, column};
    const auto& [start, end] = *selection_;
    if (point.row < start.row || point.row > end.row) {
        return false;
    }
    if (point.row == start.row && column < start.column) {
        return false;
    }
    return !(point.row == end.row && column > end.column);
}

QString LibvtermTerminalEngine::lineText(int row) const {
    QString text;
    for (int column = 0; column < columns_; ++column) {
        appendText(text, rawCell(row, column));
    }
    while (text.endsWith(u' ')) {
        text.chop(1);
    }
    return text;
}

void LibvtermTerminalEngine::appendText(QString& text, const VTermScreenCell& cell) const {
    if (cell.chars[0] == kWideContinuation) {
        return;
    }
    if (cell.chars[0] == 0) {
        text += u' ';
        return;
    }
    const int held = VtermScreenBuffer::heldCharacters(cell);
    if (held < VTERM_MAX_CHARS_PER_CELL && cell.chars[held] != 0) {
        if (const QString whole = screen_->clusterText(cell); !whole.isEmpty()) {
            text += whole;
            return;
        }
    }
    const auto* chars = reinterpret_cast<const char32_t*>(cell.chars);
    text += QString::fromUcs4(chars, held);
}

bool LibvtermTerminalEngine::lineWrapped(int lineRow) const {
    if (lineRow >= 0) {
        return lineRow < rows_ && screen_->wrapped(lineRow);
    }
    const auto index = static_cast<long>(scrollback_.size()) + lineRow;
    return index >= 0 && scrollback_[static_cast<std::size_t>(index)].wrapped;
}

QString LibvtermTerminalEngine::selectionText() const {
    if (!selection_) {
        return {};
    }
    const auto& [start, end] = *selection_;
    QString text;
    for (int row = start.row; row <= end.row; ++row) {
        const int first = row == start.row ? start.column : 0;
        const int last = row == end.row ? end.column : columns_ - 1;
        const bool goesOn = row < end.row && lineWrapped(row) && last == columns_ - 1;
        // The last column a wide character did not fit into holds nothing of the line.
        const bool leftEmpty = goesOn && rawCell(row, columns_ - 1).chars[0] == 0;
        for (int column = std::max(0, first); column <= std::min(last, columns_ - 1) - (leftEmpty ? 1 : 0);
             ++column) {
            appendText(text, rawCell(row, column));
        }
        // A line that wrapped goes on in the next one: no line break, and its spaces are text.
        if (goesOn) {
            continue;
        }
        while (text.endsWith(u' ')) {
            text.chop(1);
        }
        if (row < end.row) {
            text += u'\n';
        }
    }
    return text;
}

void LibvtermTerminalEngine::selectWord(TerminalPoint point) {
    const auto isWordCell = [&](int column) {
        const VTermScreenCell raw = rawCell(point.row, column);
        return raw.chars[0] != 0 && raw.chars[0] != ' ';
    };
    if (point.column < 0 || point.column >= columns_ || !isWordCell(point.column)) {
        clearSelection();
        return;
    }
    int first = point.column;
    int last = point.column;
    while (first > 0 && isWordCell(first - 1)) {
        --first;
    }
    while (last + 1 < columns_ && isWordCell(last + 1)) {
        ++last;
    }
    setSelection({point.row, first}, {point.row, last});
}

QString LibvtermTerminalEngine::visibleText() const {
    QStringList lines;
    for (int row = 0; row < rows_; ++row) {
        lines << lineText(lineRow(row));
    }
    return lines.join(u'\n');
}

TerminalRgb LibvtermTerminalEngine::paletteColor(int index) const {
    return palette_[static_cast<std::size_t>(std::clamp(index, 0, 255))];
}

void LibvtermTerminalEngine::setBaseColors(const TerminalColors& colors,
                                           const std::array<TerminalRgb, 16>* palette) {
    baseColors_ = colors;
    colors_ = colors;
    basePalette_ = defaultTerminalPalette();
    if (palette) {
        std::copy(palette->begin(), palette->end(), basePalette_.begin());
    }
    palette_ = basePalette_;
    damageAll();
    if (events_.damaged) {
        events_.damaged();
    }
}

void LibvtermTerminalEngine::paste(const QString& text) {
    snapToBottom();
    QString body = text;
    if (modes_.bracketedPaste()) {
        // The end marker inside the text would let it run as typed commands.
        body.remove(QStringLiteral("\x1b[201~"));
        sendBytes("\x1b[200~" + body.toStdString() + "\x1b[201~");
        return;
    }
    body.replace(QStringLiteral("\r\n"), QStringLiteral("\r"));
    body.replace(u'\n', u'\r');
    sendBytes(body.toStdString());
}

void LibvtermTerminalEngine::sendBytes(const std::string& bytes) {
    if (captured_) {
        *captured_ += bytes;
        return;
    }
    if (!bytes.empty() && events_.shellBytes) {
        events_.shellBytes(QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size())));
    }
}

void LibvtermTerminalEngine::snapToBottom() {
    setViewportOffset(0);
}

void LibvtermTerminalEngine::damageAll() {
    damage_ = TerminalDamage{0, rows_};
}

void LibvtermTerminalEngine::damageRows(int firstViewportRow, int endViewportRow) {
    firstViewportRow = std::clamp(firstViewportRow, 0, rows_);
    endViewportRow = std::clamp(endViewportRow, 0, rows_);
    if (firstViewportRow >= endViewportRow) {
        return;
    }
    if (!damage_) {
        damage_ = TerminalDamage{firstViewportRow, endViewportRow};
        return;
    }
    damage_->firstRow = std::min(damage_->firstRow, firstViewportRow);
    damage_->endRow = std::max(damage_->endRow, endViewportRow);
}

void LibvtermTerminalEngine::onOutput(const char* bytes, std::size_t length, void* user) {
    auto* self = static_cast<LibvtermTerminalEngine*>(user);
    self->sendBytes(std::string(bytes, length));
}

void LibvtermTerminalEngine::takeScreenDamage() {
    const auto rows = screen_->takeDamage();
    if (!rows) {
        return;
    }
    // While the reader looks into the scrollback, new lines move what the viewport shows.
    if (viewportOffset_ > 0) {
        damageAll();
        return;
    }
    damageRows(rows->first, rows->second);
}

void LibvtermTerminalEngine::cursorMoved(VTermPos position, VTermPos old, bool visible) {
    cursorVisible_ = visible;
    damageRows(old.row + viewportOffset_, old.row + viewportOffset_ + 1);
    damageRows(position.row + viewportOffset_, position.row + viewportOffset_ + 1);
}

void LibvtermTerminalEngine::termProp(VTermProp prop, const VTermValue& value) {
    switch (prop) {
        case VTERM_PROP_CURSORVISIBLE:
            cursorVisible_ = value.boolean != 0;
            break;
        case VTERM_PROP_ALTSCREEN:
            // The selection was of the other screen's text: xterm drops it at the switch, so a
            // copy never takes the program's lines for the shell's.
            if (alternateScreen_ != (value.boolean != 0)) {
                selection_.reset();
            }
            alternateScreen_ = value.boolean != 0;
            viewportOffset_ = 0;
            damageAll();
            break;
        case VTERM_PROP_TITLE:
            title_ = QString::fromUtf8(value.string ? value.string : "");
            if (events_.titleChanged) {
                events_.titleChanged(title_);
            }
            break;
        case VTERM_PROP_CURSORSHAPE:
            cursorShape_ = value.number == VTERM_PROP_CURSORSHAPE_UNDERLINE  ? TerminalCursorShape::underline
                           : value.number == VTERM_PROP_CURSORSHAPE_BAR_LEFT ? TerminalCursorShape::bar
                                                                             : TerminalCursorShape::block;
            break;
        case VTERM_PROP_MOUSE:
            mouseTracking_ = value.number == VTERM_PROP_MOUSE_CLICK  ? TerminalMouseTracking::click
                             : value.number == VTERM_PROP_MOUSE_DRAG ? TerminalMouseTracking::drag
                             : value.number == VTERM_PROP_MOUSE_MOVE ? TerminalMouseTracking::move
                                                                     : TerminalMouseTracking::none;
            break;
        default:
            break;
    }
}

void LibvtermTerminalEngine::bell() {
    if (events_.bell) {
        events_.bell();
    }
}

void LibvtermTerminalEngine::pushLine(const VTermScreenCell* cells, std::size_t length, bool wrapped) {
    storeLine(cells, length, wrapped);
}

void LibvtermTerminalEngine::storeLine(const VTermScreenCell* cells, std::size_t length, bool wrapped) {
    if (static_cast<int>(scrollback_.size()) >= kScrollbackLines) {
        // The oldest line's storage is reused: a flood stores a line per line feed.
        auto line = std::move(scrollback_.front());
        scrollback_.pop_front();
        line.cells.assign(cells, cells + length);
        line.wrapped = wrapped;
        scrollback_.push_back(std::move(line));
    } else {
        scrollback_.push_back({std::vector<VTermScreenCell>(cells, cells + length), wrapped});
    }
    if (selection_) {
        --selection_->start.row;
        --selection_->end.row;
        if (selection_->end.row < -scrollbackSize()) {
            selection_.reset();
        }
    }
    if (viewportOffset_ > 0) {
        viewportOffset_ = std::min(viewportOffset_ + 1, scrollbackSize());
    }
}

bool LibvtermTerminalEngine::popLine(std::vector<VTermScreenCell>& cells, bool& wrapped) {
    if (scrollback_.empty()) {
        return false;
    }
    ScrollbackLine& line = scrollback_.back();
    cells = std::move(line.cells);
    wrapped = line.wrapped;
    scrollback_.pop_back();
    if (selection_) {
        ++selection_->start.row;
        ++selection_->end.row;
    }
    viewportOffset_ = std::min(viewportOffset_, scrollbackSize());
    return true;
}

int LibvtermTerminalEngine::onOsc(const char* command, std::size_t length, void* user) {
    auto* self = static_cast<LibvtermTerminalEngine*>(user);
    self->handleOsc(std::string_view(command, length));
    return 1;
}

void LibvtermTerminalEngine::handleOsc(std::string_view command) {
    const auto semicolon = command.find(';');
    const auto code = number(command.substr(0, semicolon));
    if (!code) {
        return;
    }
    const std::string_view argument =
        semicolon == std::string_view::npos ? std::string_view{} : command.substr(semicolon + 1);
    const auto setOptional = [&](std::optional<TerminalRgb>& target, int query) {
        if (argument == "?") {
            answerColor(query, std::nullopt,
                        target.value_or(query == 12 ? colors_.foreground : colors_.background));
        } else if (const auto color = parseColorSpec(argument)) {
            target = *color;
        }
    };
    switch (*code) {
        case 4:
            setPaletteEntries(argument);
            break;
        case 10:
            if (argument == "?") {
                answerColor(10, std::nullopt, colors_.foreground);
            } else if (const auto color = parseColorSpec(argument)) {
                colors_.foreground = *color;
            }
            break;
        case 11:
            if (argument == "?") {
                answerColor(11, std::nullopt, colors_.background);
            } else if (const auto color = parseColorSpec(argument)) {
                colors_.background = *color;
            }
            break;
        case 12:
            setOptional(colors_.cursor, 12);
            break;
        case 17:
            setOptional(colors_.selectionBackground, 17);
            break;
        case 19:
            setOptional(colors_.selectionForeground, 19);
            break;
        case 104:
            if (argument.empty()) {
                palette_ = basePalette_;
            } else {
                for (const auto part : split(argument, ';')) {
                    if (const auto index = number(part); index && *index < 256) {
                        palette_[static_cast<std::size_t>(*index)] =
                            basePalette_[static_cast<std::size_t>(*index)];
                    }
                }
            }
            break;
        case 110:
            colors_.foreground = baseColors_.foreground;
            break;
        case 111:
            colors_.background = baseColors_.background;
            break;
        case 112:
            colors_.cursor = baseColors_.cursor;
            break;
        case 117:
            colors_.selectionBackground = baseColors_.selectionBackground;
            break;
        case 119:
            colors_.selectionForeground = baseColors_.selectionForeground;
            break;
        default:
            return;
    }
    damageAll();
}

void LibvtermTerminalEngine::setPaletteEntries(std::string_view arguments) {
    const auto parts = split(arguments, ';');
    for (std::size_t i = 0; i + 1 < parts.size(); i += 2) {
        const auto index = number(parts[i]);
        if (!index || *index > 255) {
            continue;
        }
        if (parts[i + 1] == "?") {
            answerColor(4, index, palette_[static_cast<std::size_t>(*index)]);
        } else if (const auto color = parseColorSpec(parts[i + 1])) {
            palette_[static_cast<std::size_t>(*index)] = *color;
        }
    }
}

void LibvtermTerminalEngine::answerColor(int command, std::optional<int> index, TerminalRgb color) {
    std::string reply = "\x1b]" + std::to_string(command) + ";";
    if (index) {
        reply += std::to_string(*index) + ";";
    }
    sendBytes(reply + colorSpec(color) + "\x1b\\");
}

}  // namespace

std::unique_ptr<TerminalEngine> makeLibvtermTerminalEngine(int rows, int columns,
                                                           TerminalEngine::Events events) {
    return std::make_unique<LibvtermTerminalEngine>(rows, columns, std::move(events));
}

}  // namespace brimvale
