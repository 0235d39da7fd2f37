#pragma once

#include "displays/display_mirror_layout.h"

#include <chrono>
#include <functional>
#include <vector>

namespace brimvale {

using DisplaySleep = std::function<void(std::chrono::milliseconds)>;

// The displays of `target` whose source differs from the base's.
std::vector<std::uint32_t> changedDisplays(const DisplayMirrorLayout& target, const DisplayMirrorLayout& base);

// Puts `target` into force when the system still shows `base`: one transaction that changes only
// the displays whose source differs, then up to 11 reads, 0.1 s apart, until the system shows
// the target. Throws DisplayConfigurationError (displaysChanged, displayServer, layoutMismatch).
void applyMirrorLayout(DisplayServices& services, const DisplayMirrorLayout& target, const DisplayMirrorLayout& base,
                       const DisplayExclusion& exclude, const DisplaySleep& sleep = {});

}  // namespace brimvale
