#pragma once

#include "foundation/theme/adaptive_color.h"
#include "json/engine/json_document.h"
#include "json/engine/json_syntax_token.h"

#include <QFont>

namespace brimvale {

// The font and colours of every JSON view. Colours resolve when painted (AdaptiveColor), so one
// formatted output shows light or dark colours without being rebuilt.
struct JSONPalette {
    static constexpr AdaptiveColor text{0x192934, 0xEFF4F8};
    static constexpr AdaptiveColor punctuation{0x5B6B79, 0x8C9DAE};
    static constexpr AdaptiveColor key{0x8B3DAF, 0xD7A6FF};
    static constexpr AdaptiveColor string{0x1C7C3C, 0x7EDC95};
    static constexpr AdaptiveColor number{0xB25000, 0xFFAD66};
    static constexpr AdaptiveColor boolean{0x0B63C1, 0x6CB8FF};
    static constexpr AdaptiveColor null{0xB0306A, 0xFF7AB6};
    static constexpr AdaptiveColor error{0xB82829, 0xFF655E};
    static constexpr AdaptiveColor errorLineBackground{0xFCE9E8, 0x3B2023};
    static constexpr AdaptiveColor errorRangeBackground{0xF5BAB7, 0x83302F};
    static constexpr AdaptiveColor lineNumber{0x7D8C99, 0x6F8091};

    // Monospaced, 13 points: the output and the editor.
    static QFont font();
    // The colour of a token of `kind`.
    static AdaptiveColor color(JSONSyntaxToken::Kind kind);
    // The colour of a value of `kind` in a tree row.
    static AdaptiveColor color(JSONNode::Kind kind);
};

}  // namespace brimvale
