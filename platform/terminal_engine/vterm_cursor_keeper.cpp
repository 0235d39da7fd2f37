/*
 * Saves and restores a cursor for each of the two screens and works out cursor reports that
 * respect origin mode. Position and pen are read straight from libvterm's state, while margins and
 * origin mode are asked for with status requests whose text replies are parsed here. Changes go
 * back as escape sequences through `write_`. Saved positions are absolute screen cells, so the
 * margins are subtracted only when a sequence or report needs relative ones.
 */
#include "platform/terminal_engine/vterm_cursor_keeper.h"

#include <algorithm>
#include <charconv>

namespace brimvale {

namespace {

// The two numbers after `marker` in a report such as "ESC P 1 $ r 3 ; 20 r ESC \".
std::array<int, 2> twoNumbersAfter(std::string_view reply, std::string_view marker,
                                   std::array<int, 2> otherwise) {
    const std::size_t at = reply.find(marker);
    if (at == std::string_view::npos) {
        return otherwise;
    }
    const char* next = reply.data() + at + marker.size();
    const char* end = reply.data() + reply.size();
    std::array<int, 2> numbers = otherwise;
    // For "$r3;20r" this reads 3, steps over the semicolon and reads 20. If either number is
    // missing the whole fallback is returned, never half a pair.
    for (int& number : numbers) {
        const auto [stop, error] = std::from_chars(next, end, number);
        if (error != std::errc()) {
            return otherwise;
        }
        next = stop < end ? stop + 1 : stop;
    }
    return numbers;
}

void appendColor(std::string& sgr, const VTermColor& color, bool foreground) {
    // A default colour adds nothing, since the pen's leading 0 has already reset it.
    if (foreground ? VTERM_COLOR_IS_DEFAULT_FG(&color) : VTERM_COLOR_IS_DEFAULT_BG(&color)) {
        return;
    }
    if (VTERM_COLOR_IS_INDEXED(&color)) {
        const int index = color.indexed.idx;
        // As a foreground, index 1 gives 31, index 9 gives 91 and index 200 gives 38;5;200.
        if (index < 8) {
            sgr += ';' + std::to_string((foreground ? 30 : 40) + index);
        } else if (index < 16) {
            sgr += ';' + std::to_string((foreground ? 90 : 100) + index - 8);
        } else {
            sgr += (foreground ? ";38;5;" : ";48;5;") + std::to_string(index);
        }
        return;
    }
    sgr += (foreground ? ";38;2;" : ";48;2;") + std::to_string(color.rgb.red) + ';' +
           std::to_string(color.rgb.green) + ';' + std::to_string(color.rgb.blue);
}

std::string cursorPosition(int row, int column) {
    return "\x1b[" + std::to_string(row + 1) + ';' + std::to_string(column + 1) + 'H';
}

}  // namespace

// `state` is borrowed and never freed here, so it must outlive the keeper.
VtermCursorKeeper::VtermCursorKeeper(VTermState* state, Write write, Ask ask)
    : state_(state), write_(std::move(write)), ask_(std::move(ask)) {}

void VtermCursorKeeper::save(bool alternate, bool pendingWrap) {
    Slot& slot = slots_[alternate ? 1 : 0];
    vterm_state_get_cursorpos(state_, &slot.position);
    slot.pen = pen();
    slot.origin = originMode();
    slot.pendingWrap = pendingWrap;
}

void VtermCursorKeeper::moveSaved(bool alternate, int rows) {
    Slot& slot = slots_[alternate ? 1 : 0];
    // Stops at the top line: row 2 moved by -5 becomes 0.
    slot.position.row = std::max(0, slot.position.row + rows);
}

bool VtermCursorKeeper::restore(bool alternate) {
    const Slot slot = slots_[alternate ? 1 : 0];
    // Origin mode first: setting it homes the cursor, which the position then moves.
    write_(slot.origin ? "\x1b[?6h" : "\x1b[?6l");
    VTermPos at = slot.position;
    if (slot.origin) {
        const Margins within = margins();
        at.row -= within.top;
        at.col -= within.left;
    }
    // The clamp covers margins that were moved below or right of the saved cell since the save.
    // The pen starts with a reset, so nothing of the current one survives.
    write_(cursorPosition(std::max(0, at.row), std::max(0, at.col)) + "\x1b[" + slot.pen + 'm');
    return slot.pendingWrap;
}

void VtermCursorKeeper::reset() {
    slots_ = {};
}

std::string VtermCursorKeeper::positionReport(bool decPrivate) {
    VTermPos at{};
    vterm_state_get_cursorpos(state_, &at);
    if (originMode()) {
        const Margins within = margins();
        at.row -= within.top;
        at.col -= within.left;
    }
    // Row 4, column 9 is reported as "5;10R", or as "?5;10;1R" in the private form, whose last
    // number is the page.
    return std::string("\x1b[") + (decPrivate ? "?" : "") + std::to_string(at.row + 1) + ';' +
           std::to_string(at.col + 1) + (decPrivate ? ";1R" : "R");
}

void VtermCursorKeeper::toLeftMargin() {
    VTermPos at{};
    vterm_state_get_cursorpos(state_, &at);
    const Margins within = margins();
    // Top and left are inside the margins, bottom and right are just past them.
    if (at.row < within.top || at.row >= within.bottom || at.col < within.left || at.col >= within.right) {
        return;
    }
    // CHA takes an absolute column, so the margin is not subtracted here as it is for CUP.
    write_("\x1b[" + std::to_string(within.left + 1) + 'G');
}

VtermCursorKeeper::Margins VtermCursorKeeper::margins() {
    // libvterm reports the left and right margins as the whole width while DECLRMM is off; it
    // always answers, so the fallback (no margins) is never used.
    constexpr int kBeyond = 1 << 15;
    const auto [top, bottom] = twoNumbersAfter(ask_("\x1bP$qr\x1b\\"), "$r", {1, kBeyond});
    const auto [left, right] = twoNumbersAfter(ask_("\x1bP$qs\x1b\\"), "$r", {1, kBeyond});
    // Turns one-based inclusive bounds into zero-based ones with an exclusive end: "3;20" becomes
    // top 2, bottom 20.
    return {top - 1, bottom, left - 1, right};
}

bool VtermCursorKeeper::originMode() {
    // In the mode report, 1 after the mode number means set.
    return ask_("\x1b[?6$p").find("?6;1$y") != std::string::npos;
}

// The pen as an SGR's parameters, from a reset on.
std::string VtermCursorKeeper::pen() const {
    // Because of this reset, an attribute not listed below is lost on restore. Concealment and
    // protection are saved by the input guard instead.
    std::string sgr = "0";
    VTermValue value{};
    const auto on = [&](VTermAttr attr) {
        vterm_state_get_penattr(state_, attr, &value);
        return value.boolean != 0;
    };
    if (on(VTERM_ATTR_BOLD)) {
        sgr += ";1";
    }
    if (on(VTERM_ATTR_ITALIC)) {
        sgr += ";3";
    }
    vterm_state_get_penattr(state_, VTERM_ATTR_UNDERLINE, &value);
    if (value.number == VTERM_UNDERLINE_SINGLE) {
        sgr += ";4";
    } else if (value.number == VTERM_UNDERLINE_DOUBLE) {
        sgr += ";21";
    } else if (value.number == VTERM_UNDERLINE_CURLY) {
        sgr += ";4:3";
    }
    if (on(VTERM_ATTR_BLINK)) {
        sgr += ";5";
    }
    if (on(VTERM_ATTR_REVERSE)) {
        sgr += ";7";
    }
    if (on(VTERM_ATTR_STRIKE)) {
        sgr += ";9";
    }
    vterm_state_get_penattr(state_, VTERM_ATTR_FONT, &value);
    // Font 0 is the default and needs no parameter; 1 to 9 become SGR 11 to 19.
    if (value.number > 0 && value.number <= 9) {
        sgr += ';' + std::to_string(10 + value.number);
    }
    vterm_state_get_penattr(state_, VTERM_ATTR_FOREGROUND, &value);
    appendColor(sgr, value.color, true);
    vterm_state_get_penattr(state_, VTERM_ATTR_BACKGROUND, &value);
    appendColor(sgr, value.color, false);
    return sgr;
}

}  // namespace brimvale
