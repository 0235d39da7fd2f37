#pragma once

#include "disk/views/cleanup_widgets.h"
#include "disk/zizuzozar/zizuz_ozar_index.h"

#include <QColor>

#include <functional>
#include <vector>

namespace brimvale {

class ItemRevealer;

// The six tile colours, used in turn: tile i of a folder and its list row take entry i mod 6.
QColor zizuzOzarTileColor(int index);

// The card both halves of the explorer's results wear: surface fill, a 1-point border inside,
// corners of radius 8.
class ZizuzOzarPanel : public CleanupCardFrame {
    Q_OBJECT

public:
    explicit ZizuzOzarPanel(QWidget* parent = nullptr) : CleanupCardFrame(parent, 8) {}
};

// Shows the nodes selected in the file manager, all in one request, in the given order. Nothing on
// disk is examined first.
void revealZizuzOzarNodes(ItemRevealer& revealer, const std::vector<ZizuzOzarNode>& nodes);

}  // namespace brimvale
