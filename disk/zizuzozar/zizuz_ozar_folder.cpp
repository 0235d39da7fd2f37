/*
 * Works out what a folder shows after items have gone to the Trash, and lays its largest items out
 * as tiles. Changes keeps removed ids and byte adjustments beside the scan; the folder's
 * constructor reads both to filter and order the children and to count the tiles.
 * zizuzOzarTileRects() then divides an area among plain values by repeated halving. A folder holds
 * the figures of the moment it was built, so it has to be built again after a later remove().
 */
#include "disk/zizuzozar/zizuz_ozar_folder.h"

#include <algorithm>
#include <cmath>

namespace brimvale {

namespace {

constexpr int kMaximumTiles = 10;

// Cuts a band of `amount` from the rectangle's maximum edge along x (or y), clamped to the
// rectangle; the band is returned and `rest` keeps the side at the minimum edge.
QRectF cutBand(const QRectF& rect, double amount, bool alongY, QRectF& rest) {
    if (alongY) {
        const double band = std::clamp(amount, 0.0, rect.height());
        rest = QRectF(rect.x(), rect.y(), rect.width(), rect.height() - band);
        return QRectF(rect.x(), rect.y() + rect.height() - band, rect.width(), band);
    }
    const double band = std::clamp(amount, 0.0, rect.width());
    rest = QRectF(rect.x(), rect.y(), rect.width() - band, rect.height());
    return QRectF(rect.x() + rect.width() - band, rect.y(), band, rect.height());
}

// Divides rect among the entries lo to hi - 1 of positions, which must be at least one, with
// values above 0. The run is cut into two parts of roughly equal sum, the rectangle is cut in the
// same ratio, and each part is split again until one entry is left. Results land at the entry's
// index in values.
void splitTiles(const std::vector<std::int64_t>& values, const std::vector<std::size_t>& positions, std::size_t lo,
                std::size_t hi, const QRectF& rect, std::vector<QRectF>& rects) {
    if (hi - lo < 2) {
        rects[positions[lo]] = rect;
        return;
    }
    const auto valueAt = [&](std::size_t at) { return static_cast<double>(values[positions[at]]); };
    double sum = 0;
    for (std::size_t at = lo; at < hi; ++at) {
        sum += valueAt(at);
    }
    const double half = sum * 0.5;
    double first = valueAt(lo);
    // Used when the loop finds no earlier cut, and for two entries, where the loop does not run.
    // Starting at hi - 1 leaves both parts non-empty, so the recursion ends.
    std::size_t m = hi - 1;
    for (std::size_t at = lo + 1; at + 2 <= hi; ++at) {
        const double next = first + valueAt(at);
        // Stops once taking another value would bring the first part no closer to half. For 4, 3,
        // 2, 1 half is 5: 4 is off by 1 and 7 by 2, so the first part is 4 alone.
        if (std::abs(first - half) <= std::abs(next - half)) {
            m = at;
            break;
        }
        first = next;
    }
    double second = 0;
    for (std::size_t at = m; at < hi; ++at) {
        second += valueAt(at);
    }
    const double fraction = second / sum;
    const bool alongY = rect.height() > rect.width();
    QRectF rest;
    // The second part gets the band at the right or bottom. With 4, 3, 2, 1 in 100 × 50 the
    // fraction is 0.6, so 4 keeps the left 40 and the rest share the right 60.
    const QRectF band = cutBand(rect, fraction * (alongY ? rect.height() : rect.width()), alongY, rest);
    splitTiles(values, positions, lo, m, rest, rects);
    splitTiles(values, positions, m, hi, band, rects);
}

}  // namespace

std::int64_t ZizuzOzarFolder::Changes::bytes(const ZizuzOzarNode& node) const {
    const auto adjustment = byteAdjustments_.find(node.id());
    return node.bytes() + (adjustment == byteAdjustments_.end() ? 0 : adjustment->second);
}

bool ZizuzOzarFolder::Changes::isRemoved(const ZizuzOzarNode& node) const {
    if (removed_.empty()) {
        return false;
    }
    for (std::optional<ZizuzOzarNode> at = node; at; at = at->parent()) {
        if (removed_.count(at->id())) {
            return true;
        }
    }
    return false;
}

void ZizuzOzarFolder::Changes::adjustBytes(const ZizuzOzarNode& node, std::int64_t delta) {
    if (delta == 0) {
        return;
    }
    // The node and every folder above it change by the same amount, which keeps folder totals in
    // step with their contents.
    for (std::optional<ZizuzOzarNode> at = node; at; at = at->parent()) {
        byteAdjustments_[at->id()] += delta;
    }
}

void ZizuzOzarFolder::Changes::remove(const ZizuzOzarNode& node) {
    // Removing a node twice, or one inside a folder already removed, would take its bytes off the
    // parents again.
    if (isRemoved(node)) {
        return;
    }
    // The links inside the removed subtree that carry a file's bytes now.
    std::vector<ZizuzOzarNode> carriers;
    for (const ZizuzOzarNode& linked : node.hardLinkedNodes()) {
        if (bytes(linked) > 0 && !isRemoved(linked)) {
            carriers.push_back(linked);
        }
    }
    // This has to follow the gathering of carriers, since isRemoved() is now true for the whole
    // subtree. It has to precede the search for a remaining link, which must skip links in that
    // subtree.
    removed_.insert(node.id());
    // The adjusted size is used, so earlier removals are not counted twice: a folder of 100 that
    // already lost 30 takes 70 off its parents.
    const std::int64_t delta = bytes(node);
    if (const auto parent = node.parent()) {
        adjustBytes(*parent, -delta);
    }
    for (const ZizuzOzarNode& carrier : carriers) {
        const std::int64_t carried = bytes(carrier);
        // Just the carrier's own entry drops to 0, as the folders outside already lost these bytes
        // with the subtree. If a folder of 100 holds a carrier of 40 and another link remains
        // elsewhere, a common parent goes down by 100 and up by 40, a net 60.
        byteAdjustments_[carrier.id()] -= carried;
        std::vector<ZizuzOzarNode> group = carrier.hardLinkGroup();
        std::sort(group.begin(), group.end(), [](const auto& a, const auto& b) { return a.id() < b.id(); });
        for (const ZizuzOzarNode& member : group) {
            if (!isRemoved(member)) {
                // The file stays on disk through this link, which now counts it, as do its folders.
                adjustBytes(member, carried);
                break;
            }
        }
    }
}

ZizuzOzarFolder::ZizuzOzarFolder(const ZizuzOzarNode& node, const Changes& changes)
    : node_(node), bytes_(changes.bytes(node)) {
    for (const ZizuzOzarNode& child : node.children()) {
        if (!changes.removed().count(child.id())) {
            items_.push_back({child, changes.bytes(child)});
        }
    }
    // With nothing removed the order of children() is kept. After a removal, adjusted sizes can
    // change the ranking, so items are sorted again, equal sizes by name.
    if (!changes.removed().empty()) {
        std::stable_sort(items_.begin(), items_.end(), [](const Item& a, const Item& b) {
            return a.bytes != b.bytes ? a.bytes > b.bytes : a.node.name() < b.node.name();
        });
    }
    if (items_.empty()) {
        return;
    }
    const std::int64_t largest = items_.front().bytes;
    // An item needs about a hundredth of the largest to get a tile: 5000 gives 50. Up to 99 the
    // division would give 0 and let empty items in, so 1 is used.
    const std::int64_t threshold = largest <= 99 ? 1 : largest / 100;
    // Stopping at the first item below the threshold relies on the items being in descending
    // order.
    while (tileCount_ < kMaximumTiles && tileCount_ < static_cast<int>(items_.size()) &&
           items_[static_cast<std::size_t>(tileCount_)].bytes >= threshold) {
        ++tileCount_;
    }
}

std::int64_t ZizuzOzarFolder::otherBytes() const {
    std::int64_t tiled = 0;
    for (int i = 0; i < tileCount_; ++i) {
        tiled += items_[static_cast<std::size_t>(i)].bytes;
    }
    return bytes_ - tiled;
}

std::vector<QRectF> zizuzOzarTileRects(const std::vector<std::int64_t>& values, QSizeF size) {
    std::vector<QRectF> rects(values.size(), QRectF(0, 0, 0, 0));
    if (values.empty() || !(size.width() > 0) || !(size.height() > 0)) {
        return rects;
    }
    std::vector<std::size_t> positions;
    for (std::size_t i = 0; i < values.size(); ++i) {
        // Values not above 0 keep the empty rectangle set beforehand and stay out of the split: 5,
        // 0, 3 gives positions 0 and 2. This also keeps the sum that splitTiles() divides by above
        // 0.
        if (values[i] > 0) {
            positions.push_back(i);
        }
    }
    if (positions.empty()) {
        return rects;
    }
    splitTiles(values, positions, 0, positions.size(), QRectF(0, 0, size.width(), size.height()), rects);
    return rects;
}

}  // namespace brimvale
