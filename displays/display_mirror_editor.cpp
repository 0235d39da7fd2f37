/*
 * Edits a mirror layout in memory and remembers the mirrored source and the custom layout across
 * mode changes. Nothing here reaches the display system.
 */
#include "displays/display_mirror_editor.h"

#include <algorithm>

namespace brimvale {

DisplayMirrorEditor::DisplayMirrorEditor(DisplayMirrorLayout from) : layout(std::move(from)) {
    if (layout.sources.empty()) {
        return;
    }
    const std::uint32_t first = layout.sources.begin()->second;
    const bool oneSource = std::all_of(layout.sources.begin(), layout.sources.end(),
                                       [&](const auto& entry) { return entry.second == first; });
    // Every display but the source must mirror it: with three online, two entries are mirrored and
    // one is custom.
    if (oneSource && layout.online.size() == layout.sources.size() + 1) {
        mode = Mode::mirrored;
        mirrorSource = first;
    } else {
        mode = Mode::custom;
    }
}

void DisplayMirrorEditor::setMode(Mode next, std::uint32_t preferred) {
    if (next == mode || layout.online.size() < 2 || !layout.online.contains(preferred) ||
        (next == Mode::custom && layout.online.size() == 2)) {
        return;
    }
    // Saved before the layout is changed below, so that returning to custom can restore it.
    if (mode == Mode::custom) {
        customLayout = layout;
    }
    mode = next;
    switch (next) {
    case Mode::independent: layout.sources.clear(); break;
    case Mode::mirrored: {
        std::uint32_t source = preferred;
        // The remembered source wins, then the display that `preferred` mirrors, then `preferred`
        // itself.
        if (mirrorSource) {
            source = *mirrorSource;
        } else if (const auto found = layout.sources.find(preferred); found != layout.sources.end()) {
            source = found->second;
        }
        // Relies on `mode` being set already; setMirrorSource ignores calls in other modes.
        setMirrorSource(source);
        break;
    }
    case Mode::custom:
        if (customLayout) {
            layout = *customLayout;
        }
        break;
    }
}

void DisplayMirrorEditor::setMirrorSource(std::uint32_t id) {
    if (mode != Mode::mirrored || !layout.online.contains(id)) {
        return;
    }
    mirrorAll(layout, id);
    mirrorSource = id;
}

}  // namespace brimvale
