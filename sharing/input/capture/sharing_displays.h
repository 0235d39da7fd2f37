#pragma once

#include "sharing/input/protocol/input_sharing_message.h"

#include <QPointF>
#include <QRectF>

#include <optional>
#include <vector>

namespace brimvale {

// The side of this computer's displays at which the other computer sits.
enum class SharingEdge { left = 0, right = 1, top = 2, bottom = 3 };

SharingEdge oppositeEdge(SharingEdge edge);
bool isHorizontalMoving(SharingEdge edge);
std::optional<SharingEdge> sharingEdgeFromRaw(std::int64_t raw);

// One display of either computer, in its computer's global coordinates (top-left origin, y down).
struct SharingDisplay {
    enum class Kind { builtIn = 1, external = 2 };

    QRectF frame;
    std::optional<Kind> kind;

    friend bool operator==(const SharingDisplay&, const SharingDisplay&) = default;
};

// The outermost pixel line along an edge over [lower, upper) of the cross axis.
struct SharingEdgeSegment {
    double position = 0;
    double lower = 0;
    double upper = 0;

    friend bool operator==(const SharingEdgeSegment&, const SharingEdgeSegment&) = default;
};

struct SharingEdgeCrossing {
    double fraction = 0;
    QPointF point;
    QPointF remainder;
};

// One computer's normalised display list: at least 1 × 1 each, no two equal frames, the main
// display first. A plain value.
class SharingDisplays {
public:
    static constexpr int kMaximumDisplays = 64;

    SharingDisplays() = default;
    explicit SharingDisplays(const std::vector<SharingDisplay>& displays);
    static SharingDisplays fromFrames(const std::vector<QRectF>& frames);

    const std::vector<SharingDisplay>& displays() const { return displays_; }
    std::vector<QRectF> frames() const;
    const QRectF& bounds() const { return bounds_; }
    bool isEmpty() const { return displays_.empty(); }

    std::vector<SharingEdgeSegment> edgeSegments(SharingEdge edge) const;
    bool isOnEdge(SharingEdge edge, QPointF point) const;
    std::optional<SharingEdgeCrossing> crossing(SharingEdge edge, QPointF from, QPointF to, const QRectF& span) const;
    std::optional<QPointF> entryPoint(SharingEdge edge, double fraction, QPointF remainder) const;
    QPointF clamp(QPointF point) const;
    std::optional<QPointF> mainCenter() const;
    std::optional<int> index(QPointF point) const;
    std::vector<InputSharingMessage> layoutMessages() const;

    friend bool operator==(const SharingDisplays& a, const SharingDisplays& b) { return a.displays_ == b.displays_; }

    static QPointF center(const QRectF& frame);
    static bool contains(const QRectF& frame, QPointF point);

private:
    std::vector<SharingDisplay> displays_;
    QRectF bounds_;
};

// Layout records received so far; a sequence completes only in index order.
class SharingDisplaySnapshot {
public:
    std::optional<SharingDisplays> receive(const InputSharingMessage& message);
    void reset();

private:
    std::vector<SharingDisplay> pending_;
    std::uint32_t count_ = 0;
};

}  // namespace brimvale
