/*
 * Holds the process-wide appearance and turns a light and dark pair of numbers into the QColor for
 * one of them.
 */
#include "foundation/theme/adaptive_color.h"

#include <atomic>

namespace brimvale {
namespace {

std::atomic<Appearance> drawnAppearance{Appearance::light};

// Takes one byte per channel: 0x0152EA gives 1, 82, 234. Bits above the lowest 24 are dropped.
QColor opaque(std::uint32_t rgb) {
    return QColor::fromRgb(static_cast<int>((rgb >> 16) & 0xFF), static_cast<int>((rgb >> 8) & 0xFF),
                           static_cast<int>(rgb & 0xFF));
}

}  // namespace

Appearance currentAppearance() {
    return drawnAppearance.load(std::memory_order_relaxed);
}

void setCurrentAppearance(Appearance appearance) {
    drawnAppearance.store(appearance, std::memory_order_relaxed);
}

QColor AdaptiveColor::resolved(Appearance appearance) const {
    return opaque(appearance == Appearance::dark ? dark : light);
}

}  // namespace brimvale
