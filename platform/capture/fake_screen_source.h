#pragma once

#include "platform/capture/screen_source.h"

#include <atomic>
#include <cstdint>
#include <cstring>
#include <mutex>

namespace brimvale {

// A screen of one colour the test sets; it counts how often it was read. Any thread.
class FakeScreenSource : public ScreenSource {
public:
    // `rgb` is 0xRRGGBB.
    explicit FakeScreenSource(QSize size, std::uint32_t rgb = 0x008080);

    QRect area() const override { return QRect(QPoint(0, 0), size_); }
    VideoPicture capture() override;
    QString mechanism() const override { return QStringLiteral("fake"); }

    void setColour(std::uint32_t rgb);
    void failNextCapture();
    int captures() const { return captures_.load(); }

private:
    const QSize size_;
    mutable std::mutex mutex_;
    std::uint32_t rgb_;
    bool fail_ = false;
    std::atomic<int> captures_{0};
};

}  // namespace brimvale
