/*
 * Picks a tile's colour from a fixed palette by index, and passes a set of nodes to the revealer
 * as one list of paths, with the active window given along.
 */
#include "disk/views/zizuz_ozar_style.h"

#include "foundation/controls/reveal_in_file_manager.h"

#include <QApplication>

#include "platform/files/item_revealer.h"

#include <QStringList>

#include <array>

namespace brimvale {

QColor zizuzOzarTileColor(int index) {
    static const std::array<QColor, 6> kPalette{
        QColor::fromRgbF(0.08F, 0.42F, 0.45F), QColor::fromRgbF(0.23F, 0.40F, 0.63F),
        QColor::fromRgbF(0.47F, 0.32F, 0.54F), QColor::fromRgbF(0.53F, 0.41F, 0.20F),
        QColor::fromRgbF(0.26F, 0.41F, 0.46F), QColor::fromRgbF(0.36F, 0.42F, 0.49F)};
    const int size = static_cast<int>(kPalette.size());
    // The second modulo keeps a negative index in range: -1 % 6 is -1, plus 6 is 5, the last
    // colour. Index 7 gives 1.
    return kPalette[static_cast<std::size_t>(((index % size) + size) % size)];
}

void revealZizuzOzarNodes(ItemRevealer& revealer, const std::vector<ZizuzOzarNode>& nodes) {
    QStringList paths;
    for (const ZizuzOzarNode& node : nodes) {
        paths << node.url();
    }
    revealShowingFailure(revealer, paths, QApplication::activeWindow());
}

}  // namespace brimvale
