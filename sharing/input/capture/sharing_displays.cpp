#include "sharing/input/capture/sharing_displays.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <set>

namespace brimvale {

namespace {

double edgeLine(const QRectF& frame, SharingEdge edge) {
    switch (edge) {
    case SharingEdge::left:
        return frame.left();
    case SharingEdge::right:
        return frame.right() - 1;
    case SharingEdge::top:
        return frame.top();
    case SharingEdge::bottom:
        return frame.bottom() - 1;
    }
    return 0;
}

double clampValue(double value, double low, double high) {
    return std::max(low, std::min(value, high));
}

QPointF clampInto(const QRectF& frame, QPointF point) {
    return {clampValue(point.x(), frame.left(), frame.right() - 1),
            clampValue(point.y(), frame.top(), frame.bottom() - 1)};
}

bool lessByGeometry(const SharingDisplay& a, const SharingDisplay& b) {
    const auto key = [](const SharingDisplay& d) {
        return std::tuple(d.frame.left(), d.frame.top(), d.frame.width(), d.frame.height());
    };
    return key(a) < key(b);
}

bool fitsInt32(double value) {
    return std::isfinite(value) && value >= std::numeric_limits<std::int32_t>::min() &&
           value <= std::numeric_limits<std::int32_t>::max();
}

}  // namespace

SharingEdge oppositeEdge(SharingEdge edge) {
    switch (edge) {
    case SharingEdge::left:
        return SharingEdge::right;
    case SharingEdge::right:
        return SharingEdge::left;
    case SharingEdge::top:
        return SharingEdge::bottom;
    case SharingEdge::bottom:
        return SharingEdge::top;
    }
    return SharingEdge::right;
}

bool isHorizontalMoving(SharingEdge edge) {
    return edge == SharingEdge::left || edge == SharingEdge::right;
}

std::optional<SharingEdge> sharingEdgeFromRaw(std::int64_t raw) {
    if (raw < 0 || raw > 3) {
        return std::nullopt;
    }
    return static_cast<SharingEdge>(raw);
}

SharingDisplays::SharingDisplays(const std::vector<SharingDisplay>& displays) {
    std::vector<SharingDisplay> usable;
    for (const auto& display : displays) {
        if (display.frame.width() >= 1 && display.frame.height() >= 1) {
            usable.push_back(display);
        }
    }
    if (usable.empty()) {
        return;
    }
    displays_.push_back(usable.front());
    std::vector<SharingDisplay> others(usable.begin() + 1, usable.end());
    std::stable_sort(others.begin(), others.end(), lessByGeometry);
    for (const auto& display : others) {
        const bool repeated = std::any_of(displays_.begin(), displays_.end(),
                                          [&](const SharingDisplay& kept) { return kept.frame == display.frame; });
        if (!repeated) {
            displays_.push_back(display);
        }
    }
    for (const auto& display : displays_) {
        bounds_ = bounds_.isNull() ? display.frame : bounds_.united(display.frame);
    }
}

SharingDisplays SharingDisplays::fromFrames(const std::vector<QRectF>& frames) {
    std::vector<SharingDisplay> displays;
    for (const auto& frame : frames) {
        displays.push_back({frame, std::nullopt});
    }
    return SharingDisplays(displays);
}

std::vector<QRectF> SharingDisplays::frames() const {
    std::vector<QRectF> frames;
    for (const auto& display : displays_) {
        frames.push_back(display.frame);
    }
    return frames;
}

bool SharingDisplays::contains(const QRectF& frame, QPointF point) {
    return frame.left() <= point.x() && point.x() < frame.right() && frame.top() <= point.y() &&
           point.y() < frame.bottom();
}

QPointF SharingDisplays::center(const QRectF& frame) {
    return clampInto(frame, frame.center());
}

std::vector<SharingEdgeSegment> SharingDisplays::edgeSegments(SharingEdge edge) const {
    const bool horizontal = isHorizontalMoving(edge);
    std::set<double> breakpoints;
    for (const auto& display : displays_) {
        breakpoints.insert(horizontal ? display.frame.top() : display.frame.left());
        breakpoints.insert(horizontal ? display.frame.bottom() : display.frame.right());
    }
    std::vector<SharingEdgeSegment> segments;
    if (breakpoints.size() < 2) {
        return segments;
    }
    for (auto lo = breakpoints.begin(), hi = std::next(lo); hi != breakpoints.end(); ++lo, ++hi) {
        const double mid = (*lo + *hi) * 0.5;
        std::optional<double> best;
        for (const auto& display : displays_) {
            const QRectF& f = display.frame;
            const bool covers = horizontal ? (f.top() <= mid && mid < f.bottom()) : (f.left() <= mid && mid < f.right());
            if (!covers) {
                continue;
            }
            const double line = edgeLine(f, edge);
            const bool outermostIsSmallest = edge == SharingEdge::left || edge == SharingEdge::top;
            if (!best || (outermostIsSmallest ? line < *best : line > *best)) {
                best = line;
            }
        }
        if (best) {
            segments.push_back({*best, *lo, *hi});
        }
    }
    return segments;
}

bool SharingDisplays::isOnEdge(SharingEdge edge, QPointF point) const {
    const bool horizontal = isHorizontalMoving(edge);
    const double cross = horizontal ? point.y() : point.x();
    const double moving = horizontal ? point.x() : point.y();
    for (const auto& segment : edgeSegments(edge)) {
        if (segment.lower <= cross && cross < segment.upper && std::fabs(moving - segment.position) < 0.5) {
            return true;
        }
    }
    return false;
}

std::optional<SharingEdgeCrossing> SharingDisplays::crossing(SharingEdge edge, QPointF from, QPointF to,
                                                             const QRectF& span) const {
    const bool horizontal = isHorizontalMoving(edge);
    const double m = horizontal ? to.x() - from.x() : to.y() - from.y();
    const bool outward = (edge == SharingEdge::right || edge == SharingEdge::bottom) ? m > 0 : m < 0;
    if (!outward || displays_.empty()) {
        return std::nullopt;
    }
    const auto holder = std::find_if(displays_.begin(), displays_.end(),
                                     [&](const SharingDisplay& d) { return contains(d.frame, from); });
    if (holder == displays_.end()) {
        return std::nullopt;
    }
    const double w = edgeLine(holder->frame, edge);
    const double t = (w - (horizontal ? from.x() : from.y())) / m;
    if (!(t >= 0 && t < 1)) {
        return std::nullopt;
    }
    const double a = horizontal ? from.y() + (to.y() - from.y()) * t : from.x() + (to.x() - from.x()) * t;
    const auto segments = edgeSegments(edge);
    const bool outer = std::any_of(segments.begin(), segments.end(), [&](const SharingEdgeSegment& s) {
        return s.position == w && s.lower <= a && a < s.upper;
    });
    if (!outer) {
        return std::nullopt;
    }
    const double extent = horizontal ? span.height() : span.width();
    const double origin = horizontal ? span.top() : span.left();
    const double f = extent - 1 >= 1 ? (a - origin) / (extent - 1) : a - origin;
    SharingEdgeCrossing crossing;
    crossing.fraction = clampValue(f, 0, 1);
    crossing.point = from + (to - from) * t;
    crossing.remainder = (to - from) * (1 - t);
    return crossing;
}

std::optional<QPointF> SharingDisplays::entryPoint(SharingEdge edge, double fraction, QPointF remainder) const {
    const bool horizontal = isHorizontalMoving(edge);
    const double extent = horizontal ? bounds_.height() : bounds_.width();
    const double origin = horizontal ? bounds_.top() : bounds_.left();
    const auto segments = edgeSegments(edge);
    if (segments.empty()) {
        return std::nullopt;
    }
    double c = std::round(origin + clampValue(fraction, 0, 1) * (extent - 1));
    const SharingEdgeSegment* nearest = &segments.front();
    double nearestDistance = std::fabs(c - clampValue(c, nearest->lower, nearest->upper - 1));
    for (const auto& segment : segments) {
        const double distance = std::fabs(c - clampValue(c, segment.lower, segment.upper - 1));
        if (distance < nearestDistance) {
            nearest = &segment;
            nearestDistance = distance;
        }
    }
    c = clampValue(c, nearest->lower, nearest->upper - 1);
    QPointF point = horizontal ? QPointF(nearest->position, c) : QPointF(c, nearest->position);
    const auto holder = std::find_if(displays_.begin(), displays_.end(),
                                     [&](const SharingDisplay& d) { return contains(d.frame, point); });
    if (holder == displays_.end()) {
        return std::nullopt;
    }
    const QRectF& f = holder->frame;
    switch (edge) {
    case SharingEdge::left:
        point = {std::max(point.x() + remainder.x(), std::min(point.x() + 2, f.right() - 1)), point.y() + remainder.y()};
        break;
    case SharingEdge::right:
        point = {std::min(point.x() + remainder.x(), std::max(point.x() - 2, f.left())), point.y() + remainder.y()};
        break;
    case SharingEdge::top:
        point = {point.x() + remainder.x(), std::max(point.y() + remainder.y(), std::min(point.y() + 2, f.bottom() - 1))};
        break;
    case SharingEdge::bottom:
        point = {point.x() + remainder.x(), std::min(point.y() + remainder.y(), std::max(point.y() - 2, f.top()))};
        break;
    }
    return clamp(point);
}

QPointF SharingDisplays::clamp(QPointF point) const {
    if (displays_.empty()) {
        return point;
    }
    for (const auto& display : displays_) {
        if (contains(display.frame, point)) {
            return clampInto(display.frame, point);
        }
    }
    QPointF best = clampInto(displays_.front().frame, point);
    double bestDistance = std::hypot(best.x() - point.x(), best.y() - point.y());
    for (const auto& display : displays_) {
        const QPointF candidate = clampInto(display.frame, point);
        const double distance = std::hypot(candidate.x() - point.x(), candidate.y() - point.y());
        if (distance < bestDistance) {
            best = candidate;
            bestDistance = distance;
        }
    }
    return best;
}

std::optional<QPointF> SharingDisplays::mainCenter() const {
    if (displays_.empty()) {
        return std::nullopt;
    }
    return center(displays_.front().frame);
}

std::optional<int> SharingDisplays::index(QPointF point) const {
    for (std::size_t i = 0; i < displays_.size(); ++i) {
        if (contains(displays_[i].frame, point)) {
            return static_cast<int>(i);
        }
    }
    return std::nullopt;
}

std::vector<InputSharingMessage> SharingDisplays::layoutMessages() const {
    std::vector<SharingLayoutDisplay> layout;
    for (const auto& display : displays_) {
        const QRectF& f = display.frame;
        // A frame beyond the 32-bit range cannot travel; it is left out rather than sent wrong.
        if (!fitsInt32(f.left()) || !fitsInt32(f.top()) || !fitsInt32(f.width()) || !fitsInt32(f.height())) {
            continue;
        }
        SharingLayoutDisplay entry{f.left(), f.top(), f.width(), f.height(), SharingLayoutDisplay::Kind::unknown};
        if (display.kind == SharingDisplay::Kind::builtIn) {
            entry.kind = SharingLayoutDisplay::Kind::builtIn;
        } else if (display.kind == SharingDisplay::Kind::external) {
            entry.kind = SharingLayoutDisplay::Kind::external;
        }
        layout.push_back(entry);
        if (static_cast<int>(layout.size()) == kMaximumDisplays) {
            break;
        }
    }
    return InputSharingMessage::layoutRecords(layout);
}

std::optional<SharingDisplays> SharingDisplaySnapshot::receive(const InputSharingMessage& message) {
    if (message.controlType() != InputSharingControl::displayLayout) {
        return std::nullopt;
    }
    const std::uint32_t index = message.code;
    const std::uint32_t announced = message.detail;
    if (index == 0) {
        pending_.clear();
        count_ = announced;
        if (announced == 0) {
            return SharingDisplays();
        }
    }
    const std::int64_t x = message.deltaX;
    const std::int64_t y = message.deltaY;
    const std::int64_t width = message.pointDeltaX;
    const std::int64_t height = message.pointDeltaY;
    const std::int64_t limit = std::int64_t{1} << 31;
    const bool accepted = index == pending_.size() && announced == count_ && count_ <= SharingDisplays::kMaximumDisplays &&
                          index < count_ && width > 0 && height > 0 && x + width <= limit && y + height <= limit;
    if (!accepted) {
        return std::nullopt;
    }
    SharingDisplay display{QRectF(static_cast<double>(x), static_cast<double>(y), static_cast<double>(width),
                                  static_cast<double>(height)),
                           std::nullopt};
    if (message.fixedDeltaX == 1) {
        display.kind = SharingDisplay::Kind::builtIn;
    } else if (message.fixedDeltaX == 2) {
        display.kind = SharingDisplay::Kind::external;
    }
    pending_.push_back(display);
    if (pending_.size() == count_) {
        return SharingDisplays(pending_);
    }
    return std::nullopt;
}

void SharingDisplaySnapshot::reset() {
    pending_.clear();
    count_ = 0;
}

}  // namespace brimvale
