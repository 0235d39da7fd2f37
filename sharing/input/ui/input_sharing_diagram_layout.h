#pragma once

#include "sharing/input/capture/sharing_displays.h"

#include <QRectF>
#include <QSizeF>

#include <map>
#include <optional>
#include <utility>
#include <vector>

namespace brimvale {

// One computer's displays as tiles: the whole arrangement's size and each slot's tile in it.
struct InputSharingDiagramArrangement {
    QSizeF size;
    std::map<int, QRectF> tiles;
};

// Which picture stands for a display.
enum class InputSharingDisplayArt { laptop, monitor, desktop };

// The measures of a picture, in picture units.
struct InputSharingArtMeasures {
    double width;
    double height;
    double heightShown;
    double largestWidth;
    QRectF screen;
};

// The geometry of the arrangement diagram: the height its groups share, where the two groups
// and the connector go, how a computer's displays become tiles, and how big a picture is drawn.
// Plain functions of their inputs.
struct InputSharingDiagramLayout {
    static constexpr double kOpenWidth = 760;

    struct Pieces {
        QRectF local;
        QRectF remote;
        QRectF connector;
        // How far the connector's line reaches into this computer's and the other's group.
        double localInset = 0;
        double remoteInset = 0;
    };

    static double groupHeight(double width, const std::map<int, SharingDisplay>& local,
                              const std::map<int, SharingDisplay>& remote, SharingEdge edge);
    static double panelHeight(double width, const std::map<int, SharingDisplay>& local,
                              const std::map<int, SharingDisplay>& remote, SharingEdge edge);
    static Pieces pieces(QSizeF panel, const std::map<int, SharingDisplay>& local,
                         const std::map<int, SharingDisplay>& remote, SharingEdge edge);

    // Each end of `intervals` placed along `length`: proportional to the real arrangement, with
    // every interval at least `minimumSpan` long and everything past a widened one moved on.
    static std::map<double, double> axisPositions(const std::vector<std::pair<double, double>>& intervals,
                                                  double length, double minimumSpan);
    static InputSharingDiagramArrangement arrangement(const std::map<int, SharingDisplay>& displays, QSizeF available);
    // Top to bottom, then left to right, then by number.
    static std::vector<int> slotOrder(const std::map<int, SharingDisplay>& displays);
    static InputSharingDisplayArt art(bool local, int slot, std::optional<SharingDisplay::Kind> kind);

    static const InputSharingArtMeasures& measures(InputSharingDisplayArt art);
    static double artScale(InputSharingDisplayArt art, QSizeF area);
};

}  // namespace brimvale
