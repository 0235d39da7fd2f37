#pragma once

#include "link/wire/desktop_size.h"

#include <QString>

#include <optional>

namespace brimvale {

// A desktop size offered in size pickers, identified by its size.
struct ResolutionPreset {
    DesktopSize size;
    std::optional<QString> name;

    // "2400 × 1280", or "2400 × 1280 · Name" for a named preset.
    QString label() const;

    friend bool operator==(const ResolutionPreset&, const ResolutionPreset&) = default;
};

}  // namespace brimvale
