#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

namespace brimvale {

struct TerminalRgb {
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;
    bool operator==(const TerminalRgb&) const = default;
};

// One cell as drawn: colours resolved through the palette and the default colours.
struct TerminalCell {
    // The characters of the cell, ended by 0; empty for a blank cell. The right half of a wide
    // character has width 0 and no characters.
    std::array<char32_t, 7> chars{};
    // All the characters of the cell when `chars` holds only the first of them (a long run of
    // combining marks, a flag written as tag characters); empty otherwise.
    QString cluster;
    int width = 1;
    TerminalRgb foreground;
    TerminalRgb background;
    bool defaultBackground = true;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool reverse = false;
    bool strike = false;
    // SGR 8: the cell keeps its characters (a copy takes them) but is drawn without them.
    bool concealed = false;
    QString text() const;
};

enum class TerminalKey {
    enter,
    tab,
    backspace,
    escape,
    up,
    down,
    left,
    right,
    insert,
    deleteForward,
    home,
    end,
    pageUp,
    pageDown,
    f1,
    f2,
    f3,
    f4,
    f5,
    f6,
    f7,
    f8,
    f9,
    f10,
    f11,
    f12
};

struct TerminalModifiers {
    bool shift = false;
    bool alt = false;
    bool control = false;
};

enum class TerminalCursorShape { block, underline, bar };
enum class TerminalMouseTracking { none, click, drag, move };

// A point on the terminal's lines: row 0 is the screen's top line; scrollback rows are negative.
struct TerminalPoint {
    int row = 0;
    int column = 0;
    bool operator==(const TerminalPoint&) const = default;
};

struct TerminalDamage {
    // Viewport rows [firstRow, endRow).
    int firstRow = 0;
    int endRow = 0;
};

// Colours the terminal draws with; programs change them with OSC 4, 10, 11, 12, 17 and 19 and
// reset them with 104, 110, 111, 112, 117 and 119.
struct TerminalColors {
    TerminalRgb foreground;
    TerminalRgb background;
    std::optional<TerminalRgb> cursor;
    std::optional<TerminalRgb> selectionBackground;
    std::optional<TerminalRgb> selectionForeground;
};

// The terminal emulator behind one surface: it parses the shell's output into cells and turns
// keys, text, mouse and focus into the bytes the shell reads. It keeps the scrollback, the
// selection and the bracketed-paste mode. Used on one thread (the main thread for surfaces);
// events are called synchronously from inside the call that caused them.
class TerminalEngine {
public:
    struct Events {
        // Bytes the terminal sends to the shell: encoded keys, pastes and replies to queries.
        std::function<void(const QByteArray&)> shellBytes;
        // Cells of the viewport changed.
        std::function<void()> damaged;
        std::function<void(const QString&)> titleChanged;
        std::function<void()> bell;
    };

    static constexpr int kScrollbackLines = 10000;

    virtual ~TerminalEngine() = default;

    // Interprets shell output. Any bytes are accepted: broken, truncated or overlong sequences
    // and NUL bytes neither stall the parser nor grow memory without bound.
    virtual void feed(const char* bytes, std::size_t length) = 0;
    void feed(const QByteArray& bytes) { feed(bytes.constData(), static_cast<std::size_t>(bytes.size())); }

    virtual void resize(int rows, int columns) = 0;
    virtual int rows() const = 0;
    virtual int columns() const = 0;

    // Keys, text and focus; the encoded bytes leave through `shellBytes`. Typing scrolls the
    // viewport back to the bottom.
    virtual void key(TerminalKey key, TerminalModifiers modifiers) = 0;
    virtual void text(char32_t character, TerminalModifiers modifiers) = 0;
    void text(const QString& text);
    virtual void setFocused(bool focused) = 0;
    // Input-method composition, drawn at the cursor; the shell sees nothing of it.
    virtual void setPreedit(const QString& text) = 0;
    virtual QString preedit() const = 0;

    // Mouse reports for programs that asked for them (`mouseTracking` not none). Buttons are
    // 1 left, 2 middle, 3 right, 4 and 5 the wheel.
    virtual TerminalMouseTracking mouseTracking() const = 0;
    virtual void mouseMove(int row, int column, TerminalModifiers modifiers) = 0;
    virtual void mouseButton(int button, bool pressed, TerminalModifiers modifiers) = 0;
    // A wheel turn of `lines` (positive is up): wheel buttons for mouse-tracking programs,
    // arrow keys on the alternate screen, otherwise the viewport moves through the scrollback.
    virtual void scroll(int lines, TerminalModifiers modifiers) = 0;

    // Viewport cells, row 0 at the top of what is shown.
    virtual TerminalCell cell(int viewportRow, int column) const = 0;
    // Rows changed since the last call, if any.
    virtual std::optional<TerminalDamage> takeDamage() = 0;
    virtual int scrollbackSize() const = 0;
    // How many lines the viewport is scrolled up into the scrollback.
    virtual int viewportOffset() const = 0;
    virtual void setViewportOffset(int lines) = 0;
    virtual bool alternateScreen() const = 0;
    // DECSCNM: the whole screen is shown reversed (its cells already say so).
    virtual bool reverseScreen() const = 0;

    virtual TerminalPoint cursor() const = 0;
    virtual bool cursorVisible() const = 0;
    virtual TerminalCursorShape cursorShape() const = 0;
    virtual QString title() const = 0;

    // Selection between two points, both included, in reading order either way.
    virtual void setSelection(TerminalPoint anchor, TerminalPoint head) = 0;
    virtual void clearSelection() = 0;
    virtual bool hasSelection() const = 0;
    virtual bool isSelected(int viewportRow, int column) const = 0;
    virtual QString selectionText() const = 0;
    // Selects the word (or URL) around a point.
    virtual void selectWord(TerminalPoint point) = 0;
    // The viewport's text, one line per row, trailing blanks trimmed.
    virtual QString visibleText() const = 0;
    // The text of one line (screen or scrollback), trailing blanks trimmed.
    virtual QString lineText(int row) const = 0;
    // Converts a viewport row to a line row.
    int lineRow(int viewportRow) const { return viewportRow - viewportOffset(); }

    virtual TerminalColors colors() const = 0;
    virtual TerminalRgb paletteColor(int index) const = 0;
    // Colours a theme sets as defaults; what OSC resets return to.
    virtual void setBaseColors(const TerminalColors& colors, const std::array<TerminalRgb, 16>* palette) = 0;

    // Whether the program asked for bracketed paste (CSI ?2004h).
    virtual bool bracketedPaste() const = 0;
    // Sends pasted text to the shell, bracketed when the program asked for it.
    virtual void paste(const QString& text) = 0;
};

std::unique_ptr<TerminalEngine> makeTerminalEngine(int rows, int columns, TerminalEngine::Events events);

// A paste that could run commands without the user pressing Return: a line break outside
// bracketed paste, or the end-of-paste marker inside it.
bool isUnsafePaste(const QString& text, bool bracketed);

struct TerminalGridSize {
    int columns = 1;
    int rows = 1;
    bool operator==(const TerminalGridSize&) const = default;
};

// Columns and rows that fit in a pixel area; at least one of each.
TerminalGridSize gridSizeForPixels(int widthPixels, int heightPixels, int cellWidthPixels,
                                   int cellHeightPixels);

// The URL to open for a modifier-click on `text`: http and https only, with a host, without user
// or password and without control or line-break characters.
std::optional<QUrl> openableUrl(const QString& text);

// The engine's actions by name: "copy_to_clipboard", "paste_from_clipboard", "reset_font_size",
// "increase_font_size:<n>", "decrease_font_size:<n>" and "set_font_size:<n>".
struct TerminalBindingAction {
    enum class Kind { copy, paste, resetFontSize, setFontSize, increaseFontSize, decreaseFontSize };
    Kind kind = Kind::copy;
    double value = 0;
};
std::optional<TerminalBindingAction> parseBindingAction(const QString& name);

// The URL under a column of a line's text, if any.
std::optional<QString> urlAround(const QString& line, int column);

}  // namespace brimvale
