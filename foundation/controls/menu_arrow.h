#pragma once

class QToolButton;

namespace brimvale {

// For a tool button whose menu opens at a click on it ("…"): its words are its whole look. The
// desktop style draws its menu arrow in the button's corner, over words as short as "…".
void dropMenuArrow(QToolButton& button);

}  // namespace brimvale
