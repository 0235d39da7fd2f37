#pragma once

#include "pdf/bridge/content.h"

#include <stdexcept>

// Which instructions a pick can land on. Pickable instructions of one content (collapsed spans)
// are numbered from 0 in stream order; those numbers make up a run's path.
namespace brimvale::bv {

inline bool isTextShowing(const Instruction& instruction) {
    const auto& name = instruction.operatorName;
    return name == "Tj" || name == "TJ" || name == "'" || name == "\"";
}

inline bool isEditedSpan(const Instruction& instruction) {
    return instruction.collapsedSpan && instruction.operatorName == "BrimvaleText";
}

inline bool isPickable(const Instruction& instruction) {
    return isTextShowing(instruction) || isEditedSpan(instruction) || instruction.operatorName == "Do";
}

inline Instruction nthPickable(const Content& content, int n) {
    int seen = 0;
    for (const auto& instruction : content.instructions) {
        if (isPickable(instruction) && seen++ == n) {
            return instruction;
        }
    }
    throw std::runtime_error("text operator no longer present");
}

}  // namespace brimvale::bv
