#pragma once

#include <QPointF>

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace brimvale {

// A pointer motion as the capture sees it: where the pointer is, the motion it reports and when
// it was stamped (nanoseconds on the parking's clock).
struct SharingPointerMotion {
    QPointF location;
    double deltaX = 0;
    double deltaY = 0;
    std::uint64_t timestamp = 0;
};

// Warps the parking made and no motion has accounted for yet, oldest first.
struct SharingCursorMotion {
    struct Warp {
        QPointF destination;
        QPointF displacement;
        std::uint64_t started = 0;
        std::uint64_t finished = 0;
    };
    std::vector<Warp> warps;
};

// The pointer control the capture holds while it forwards: hide the pointer, keep it where it
// waits, show it again, and take the jumps of its own warps out of the motion that follows.
class SharingCursorParking {
public:
    virtual ~SharingCursorParking() = default;

    virtual std::optional<QPointF> position() = 0;
    virtual bool detached() const = 0;
    virtual void warp(QPointF target) = 0;
    virtual void park() = 0;
    virtual void reattach() = 0;
    virtual void unpark() = 0;
    virtual QPointF correctedDelta(const SharingPointerMotion& motion) = 0;
    virtual void resetMotion() = 0;
};

// The parking over a table of system calls, so its bookkeeping runs against substitutes in
// tests. An error code of 0 is success. Main thread.
class SystemSharingCursor : public SharingCursorParking {
public:
    struct Operations {
        std::function<std::optional<QPointF>()> position;
        std::function<std::uint64_t()> timestamp;
        std::function<int(QPointF)> warp;
        // 1 attaches the pointer to the mouse, 0 detaches it.
        std::function<int(std::int32_t)> associate;
        std::function<int()> hide;
        std::function<void()> show;
        std::function<void()> allowBackgroundCursor;
    };

    explicit SystemSharingCursor(Operations operations) : operations_(std::move(operations)) {}

    std::optional<QPointF> position() override { return operations_.position(); }
    bool detached() const override { return detached_; }
    bool hidden() const { return hidden_; }
    void warp(QPointF target) override;
    void park() override;
    void reattach() override { operations_.associate(1); }
    void unpark() override;
    QPointF correctedDelta(const SharingPointerMotion& motion) override;
    void resetMotion() override { movement_.warps.clear(); }

    const SharingCursorMotion& movement() const { return movement_; }

private:
    Operations operations_;
    bool detached_ = false;
    bool hidden_ = false;
    SharingCursorMotion movement_;
};

}  // namespace brimvale
