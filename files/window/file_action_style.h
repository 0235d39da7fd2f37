#pragma once

#include <QPushButton>

namespace brimvale {

// The file window's action buttons: 14-point semibold text, at least 44 high, a rounded fill of
// the accent colour when primary and enabled, a faint fill otherwise.
void applyFileActionStyle(QPushButton* button, bool primary);

}  // namespace brimvale
