/*
 * Computes the diagram's geometry from plain sizes and display frames, without painting or stored
 * state. The group height comes first, and both the panel height and the placing of the groups and
 * connector build on it, so they agree. Within a group, each axis is laid out on its own: display
 * edges are scaled to the room available and pushed apart where a display would become too small.
 * The results are then joined into tiles, and further functions choose a picture for each display
 * and its scale.
 */
#include "sharing/input/ui/input_sharing_diagram_layout.h"

#include <algorithm>
#include <set>

namespace brimvale {

namespace {

// Measured before the tile margins are taken off: arrangement removes 8 across and 4 down, so the
// smallest tile is 70 × 82.
constexpr double kTileMinimumWidth = 78;
constexpr double kTileMinimumHeight = 86;

// The smallest display height over the height of the whole arrangement.
std::optional<double> heightRatio(const std::map<int, SharingDisplay>& displays) {
    if (displays.empty()) {
        return std::nullopt;
    }
    QRectF united;
    double smallest = std::numeric_limits<double>::infinity();
    for (const auto& [slot, display] : displays) {
        united = united.isNull() ? display.frame : united.united(display.frame);
        smallest = std::min(smallest, display.frame.height());
    }
    // Written as a negation so that a NaN height is refused along with zero.
    if (!(united.height() > 0)) {
        return std::nullopt;
    }
    return smallest / united.height();
}

bool vertical(SharingEdge edge) {
    return edge == SharingEdge::top || edge == SharingEdge::bottom;
}

}  // namespace

// One height serves both groups, so the needier side decides for both.
double InputSharingDiagramLayout::groupHeight(double width, const std::map<int, SharingDisplay>& local,
                                              const std::map<int, SharingDisplay>& remote, SharingEdge edge) {
    if (local.empty() && remote.empty()) {
        return vertical(edge) ? 101 : std::min(std::max(0.25 * width, 157.0), 258.0);
    }
    const double base = std::min(std::max(0.242 * width, 174.0), 252.0);
    std::optional<double> ratio;
    for (const auto* side : {&local, &remote}) {
        if (const auto r = heightRatio(*side)) {
            ratio = ratio ? std::min(*ratio, *r) : *r;
        }
    }
    if (!ratio || !(*ratio > 0)) {
        return base;
    }
    // Low ratios ask for a taller group, so that the smallest display still gets about 84 once 23
    // is set aside: a ratio of 0.5 gives 168 + 23 = 191. A ratio of 0.25 would give 359 and is
    // held at 324. The width-based height is the lower limit.
    return std::max(base, std::min(84 / *ratio + 23, 324.0));
}

double InputSharingDiagramLayout::panelHeight(double width, const std::map<int, SharingDisplay>& local,
                                              const std::map<int, SharingDisplay>& remote, SharingEdge edge) {
    const double g = groupHeight(width, local, remote, edge);
    // The 70 is the 48 between stacked groups plus 11 above and below; side by side, 24 leaves 12
    // above and below. The 48 must match the one in pieces.
    return vertical(edge) ? 2 * g + 70 : g + 24;
}

InputSharingDiagramLayout::Pieces InputSharingDiagramLayout::pieces(QSizeF panel,
                                                                    const std::map<int, SharingDisplay>& local,
                                                                    const std::map<int, SharingDisplay>& remote,
                                                                    SharingEdge edge) {
    const double w = panel.width();
    const double g = groupHeight(w, local, remote, edge);
    // Leaves 14 on each side until the content reaches 900 wide; beyond that it is centred. A
    // panel 600 wide gives 572.
    const double a = std::min(std::max(w - 28, 0.0), 900.0);
    Pieces result;
    if (vertical(edge)) {
        const double total = 2 * g + 48;
        const double left = (w - a) / 2;
        double top = (panel.height() - total) / 2;
        const QRectF first(left, top, a, g);
        const QRectF connector((w - 38) / 2, top + g, 38, 48);
        const QRectF second(left, top + g + 48, a, g);
        result.connector = connector;
        // Below: this computer on top; above: the other computer on top.
        result.local = edge == SharingEdge::bottom ? first : second;
        result.remote = edge == SharingEdge::bottom ? second : first;
        return result;
    }
    const double c = std::min(0.14 * a, 96.0);
    const auto localCount = static_cast<int>(local.size());
    const auto remoteCount = static_cast<int>(remote.size());
    const int l = std::max(localCount, 1);
    const int r = std::max(remoteCount, 1);
    // Only which side has more displays counts, not by how many; an empty side counts as one
    // because it still shows a picture.
    const double share = l == r ? 0.5 : (l > r ? 0.58 : 0.42);
    const double wl = (a - c) * share;
    const double wr = a - c - wl;
    // How far the connector's line may run into the group. At width 600 with one display each,
    // both groups are 245.96 wide, so the insets are 33.98 here and 51.98 for the other side. With
    // several displays the tiles fill more of the frame and a fixed 14 is used.
    result.localInset = localCount < 2 ? std::max((wl - 178) / 2, 0.0) : 14;
    result.remoteInset = remoteCount < 2 ? std::max((wr - 142) / 2, 0.0) : 14;
    const double left = (w - a) / 2;
    const double top = (panel.height() - g) / 2;
    const double connectorHeight = std::max(g - 58, 38.0);
    if (edge == SharingEdge::right) {
        result.local = QRectF(left, top, wl, g);
        result.connector = QRectF(left + wl, top + (g - connectorHeight) / 2, c, connectorHeight);
        result.remote = QRectF(left + wl + c, top, wr, g);
    } else {
        result.remote = QRectF(left, top, wr, g);
        result.connector = QRectF(left + wr, top + (g - connectorHeight) / 2, c, connectorHeight);
        result.local = QRectF(left + wr + c, top, wl, g);
    }
    return result;
}

// Maps each distinct interval end to a position, walking from low to high. For (0, 1000) and
// (1000, 1200) with length 240 and minimum 78, the scaled ends are 0, 200 and 240; the second
// interval needs 78, so its end moves to 278. The result may therefore be longer than the length
// asked for.
std::map<double, double> InputSharingDiagramLayout::axisPositions(
    const std::vector<std::pair<double, double>>& intervals, double length, double minimumSpan) {
    std::set<double> ends;
    for (const auto& [lower, upper] : intervals) {
        ends.insert(lower);
        ends.insert(upper);
    }
    std::map<double, double> positions;
    // With no ends, or all at one coordinate, the division below would be by zero; callers must
    // cope with an empty map.
    if (ends.empty() || !(*ends.begin() < *ends.rbegin())) {
        return positions;
    }
    const double first = *ends.begin();
    const double last = *ends.rbegin();
    std::multimap<double, double> byUpper;
    for (const auto& [lower, upper] : intervals) {
        byUpper.emplace(upper, lower);
    }
    double shift = 0;
    for (const double end : ends) {
        const double proportional = length * (end - first) / (last - first);
        double value = proportional + shift;
        const auto [from, to] = byUpper.equal_range(end);
        for (auto it = from; it != to; ++it) {
            // Ends are visited in rising order, so the lower end is already placed. An interval of
            // zero length has no placed lower end yet and gets no minimum.
            if (const auto lower = positions.find(it->second); lower != positions.end()) {
                value = std::max(value, lower->second + minimumSpan);
            }
        }
        positions[end] = value;
        // The push carries over to all later ends, which keeps their order and spacing. It never
        // shrinks.
        shift = value - proportional;
    }
    return positions;
}

InputSharingDiagramArrangement InputSharingDiagramLayout::arrangement(const std::map<int, SharingDisplay>& displays,
                                                                      QSizeF available) {
    std::vector<std::pair<double, double>> xs;
    std::vector<std::pair<double, double>> ys;
    for (const auto& [slot, display] : displays) {
        xs.emplace_back(display.frame.left(), display.frame.right());
        ys.emplace_back(display.frame.top(), display.frame.bottom());
    }
    const auto x = axisPositions(xs, available.width(), kTileMinimumWidth);
    const auto y = axisPositions(ys, available.height(), kTileMinimumHeight);
    InputSharingDiagramArrangement result;
    // Can be larger than the available size when minimum spans pushed the ends outwards.
    result.size = QSizeF(x.empty() ? available.width() : x.rbegin()->second,
                         y.empty() ? available.height() : y.rbegin()->second);
    for (const auto& [slot, display] : displays) {
        // Looking up doubles exactly works because the keys came from these same calls on the same
        // frames; computing an edge in another way here could miss its key.
        const auto left = x.find(display.frame.left());
        const auto right = x.find(display.frame.right());
        const auto top = y.find(display.frame.top());
        const auto bottom = y.find(display.frame.bottom());
        if (left == x.end() || right == x.end() || top == y.end() || bottom == y.end()) {
            continue;
        }
        result.tiles[slot] = QRectF(QPointF(left->second, top->second), QPointF(right->second, bottom->second))
                                 .adjusted(4, 2, -4, -2);
    }
    return result;
}

std::vector<int> InputSharingDiagramLayout::slotOrder(const std::map<int, SharingDisplay>& displays) {
    std::vector<int> slots;
    for (const auto& [slot, display] : displays) {
        slots.push_back(slot);
    }
    // Reading order: top to bottom, then left to right. The slot number settles ties, so displays
    // with identical frames keep a stable order.
    std::sort(slots.begin(), slots.end(), [&](int a, int b) {
        const QRectF& fa = displays.at(a).frame;
        const QRectF& fb = displays.at(b).frame;
        if (fa.top() != fb.top()) {
            return fa.top() < fb.top();
        }
        if (fa.left() != fb.left()) {
            return fa.left() < fb.left();
        }
        return a < b;
    });
    return slots;
}

InputSharingDisplayArt InputSharingDiagramLayout::art(bool local, int slot, std::optional<SharingDisplay::Kind> kind) {
    // An empty kind equals neither value, so an unknown kind falls through to the slot rules
    // below, where slot 0 is a desktop for this computer and a laptop for the other.
    if (kind == SharingDisplay::Kind::builtIn) {
        return InputSharingDisplayArt::laptop;
    }
    if (kind == SharingDisplay::Kind::external) {
        return local && slot == 0 ? InputSharingDisplayArt::desktop : InputSharingDisplayArt::monitor;
    }
    if (slot != 0) {
        return InputSharingDisplayArt::monitor;
    }
    return local ? InputSharingDisplayArt::desktop : InputSharingDisplayArt::laptop;
}

const InputSharingArtMeasures& InputSharingDiagramLayout::measures(InputSharingDisplayArt art) {
    // Static, so the returned references stay valid after the call. The screen rectangles are in
    // the same picture units as the shapes in paintArt and must change together with them.
    static const InputSharingArtMeasures laptop{568, 324, 324, 150, QRectF(49, 0, 469, 302)};
    static const InputSharingArtMeasures monitor{518, 487, 418, 226, QRectF(0, 0, 518, 305)};
    static const InputSharingArtMeasures desktop{518, 487, 487, 194, QRectF(0, 0, 518, 305)};
    switch (art) {
    case InputSharingDisplayArt::laptop:
        return laptop;
    case InputSharingDisplayArt::monitor:
        return monitor;
    case InputSharingDisplayArt::desktop:
        return desktop;
    }
    return monitor;
}

double InputSharingDiagramLayout::artScale(InputSharingDisplayArt art, QSizeF area) {
    const auto& m = measures(art);
    // The tightest of three limits wins. A desktop in an area 120 × 81 gets (81 - 4) / 487, about
    // 0.158, since the width would allow 114 / 518, about 0.22. An area too small for the margins
    // would give a negative scale, which becomes 0 and means no picture.
    return std::max(0.0, std::min({(area.height() - 4) / m.heightShown, (area.width() - 6) / m.width,
                                   m.largestWidth / m.width}));
}

}  // namespace brimvale
