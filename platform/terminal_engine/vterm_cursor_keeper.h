#pragma once

#include <array>
#include <functional>
#include <string>
#include <string_view>

#include <vterm.h>

namespace brimvale {

// The cursor's saved state and reports that libvterm 0.1.4 gets wrong, kept beside it: it saves
// one cursor for both screens (xterm keeps one for each, so a program's save on the alternate
// screen does not move the shell's cursor when it leaves), restores neither origin mode nor a
// position never saved as home, reports the cursor's position without origin mode, and leaves
// the cursor's column after inserting or deleting lines. Everything goes through libvterm's own
// input and status reports, so its state stays the one source. Used on the engine's thread only.
class VtermCursorKeeper {
public:
    // Hands bytes to libvterm's parser.
    using Write = std::function<void(std::string_view bytes)>;
    // Hands a request to libvterm and gives its answer.
    using Ask = std::function<std::string(std::string_view request)>;

    VtermCursorKeeper(VTermState* state, Write write, Ask ask);

    // DECSC for the screen shown: position, pen and origin mode, and whether the cursor waited
    // at the right edge to wrap (`pendingWrap`).
    void save(bool alternate, bool pendingWrap);
    // DECRC: what the screen shown saved last, or the home position, default pen and no origin
    // mode when it saved nothing. True when the saved cursor waited to wrap: the writer puts it
    // back into that state, which libvterm has no sequence for.
    bool restore(bool alternate);
    // The row the screen's saved cursor stands on, and the rows moved under it by a resize.
    int savedRow(bool alternate) const { return slots_[alternate ? 1 : 0].position.row; }
    void moveSaved(bool alternate, int rows);
    // A full or soft reset forgets both screens' saved cursors.
    void reset();
    // CPR (or DECXCPR when `decPrivate`), relative to the margins in origin mode.
    std::string positionReport(bool decPrivate);
    // After IL and DL: the cursor goes to the left margin, when it stands inside the margins
    // (elsewhere the lines are left alone, and so is the cursor).
    void toLeftMargin();

private:
    struct Margins {
        int top = 0;
        int bottom = 0;
        int left = 0;
        int right = 0;
    };
    struct Slot {
        VTermPos position{};
        std::string pen = "0";
        bool origin = false;
        bool pendingWrap = false;
    };

    Margins margins();
    bool originMode();
    std::string pen() const;

    VTermState* state_;
    Write write_;
    Ask ask_;
    std::array<Slot, 2> slots_{};
};

}  // namespace brimvale
