#pragma once

#include "displays/display_mirror_layout.h"

#include <optional>

namespace brimvale {

// The layout the user is editing, in one of three modes, with what the other modes held so that
// switching back restores it. A plain value: changes are made on a copy.
struct DisplayMirrorEditor {
    enum class Mode { independent, mirrored, custom };

    explicit DisplayMirrorEditor(DisplayMirrorLayout from);

    // Switches the mode; `preferred` is the display to mirror when nothing else says which.
    void setMode(Mode next, std::uint32_t preferred);
    // In the mirrored mode: every other display mirrors `id`.
    void setMirrorSource(std::uint32_t id);

    DisplayMirrorLayout layout;
    Mode mode = Mode::independent;
    std::optional<std::uint32_t> mirrorSource;
    std::optional<DisplayMirrorLayout> customLayout;

    friend bool operator==(const DisplayMirrorEditor&, const DisplayMirrorEditor&) = default;
};

}  // namespace brimvale
