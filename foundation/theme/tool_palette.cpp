/*
 * Maps a name to a palette colour by exact, case-sensitive comparison; "grey" has no branch and
 * reaches neutral by falling through.
 */
#include "foundation/theme/tool_palette.h"

namespace brimvale {

AdaptiveColor ToolPalette::named(QStringView name) {
    if (name == u"blue") {
        return accent;
    }
    if (name == u"green") {
        return success;
    }
    if (name == u"red") {
        return danger;
    }
    if (name == u"yellow") {
        return warning;
    }
    if (name == u"purple") {
        return purple;
    }
    return neutral;
}

}  // namespace brimvale
