#pragma once

#include "disk/zizuzozar/zizuz_ozar_index.h"

#include <QRectF>
#include <QSizeF>

#include <cstdint>
#include <map>
#include <set>
#include <vector>

namespace brimvale {

// One shown folder of a scan: its adjusted size, its children that are still there, largest
// first, and how many of them get a tile on the map.
class ZizuzOzarFolder {
public:
    struct Item {
        ZizuzOzarNode node;
        std::int64_t bytes = 0;  // adjusted

        int id() const { return node.id(); }
    };

    // What moved to the Trash after the scan, beside the index, which never changes. One value
    // serves the nodes of one scan; entries are kept by node id.
    class Changes {
    public:
        // The recorded bytes plus the node's adjustment.
        std::int64_t bytes(const ZizuzOzarNode& node) const;
        // The node or one of its folders up to the root went to the Trash.
        bool isRemoved(const ZizuzOzarNode& node) const;
        // Records that the node went to the Trash: its folders shrink by its bytes, and the bytes of
        // a hard-linked file it held move to the first link left outside it.
        void remove(const ZizuzOzarNode& node);

        const std::set<int>& removed() const { return removed_; }
        const std::map<int, std::int64_t>& byteAdjustments() const { return byteAdjustments_; }

    private:
        void adjustBytes(const ZizuzOzarNode& node, std::int64_t delta);

        std::set<int> removed_;
        std::map<int, std::int64_t> byteAdjustments_;
    };

    ZizuzOzarFolder(const ZizuzOzarNode& node, const Changes& changes);

    const ZizuzOzarNode& node() const { return node_; }
    std::int64_t bytes() const { return bytes_; }
    const std::vector<Item>& items() const { return items_; }
    int tileCount() const { return tileCount_; }
    // The bytes of everything without a tile, the folder's own share included.
    std::int64_t otherBytes() const;

private:
    ZizuzOzarNode node_;
    std::int64_t bytes_ = 0;
    std::vector<Item> items_;
    int tileCount_ = 0;
};

// The map's tiles: one rectangle per value, in the same order, areas in proportion to the values;
// values not above 0 get an empty rectangle at the origin.
std::vector<QRectF> zizuzOzarTileRects(const std::vector<std::int64_t>& values, QSizeF size);

}  // namespace brimvale
