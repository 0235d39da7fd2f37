/*
 * Hands a colour name to the tool palette's own lookup.
 */
#include "tasks/tasks_palette.h"

namespace brimvale {

AdaptiveColor paletteColor(QStringView name) {
    return ToolPalette::named(name);
}

}  // namespace brimvale
