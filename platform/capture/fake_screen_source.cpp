/*
 * Answers each capture with a new picture filled with the stored colour, or with one thrown error
 * if a failure was requested.
 */
#include "platform/capture/fake_screen_source.h"

#include "platform/capture/capture_error.h"

namespace brimvale {

FakeScreenSource::FakeScreenSource(QSize size, std::uint32_t rgb) : size_(size), rgb_(rgb) {}

VideoPicture FakeScreenSource::capture() {
    // Counted before the failure check, so a capture that throws counts too.
    ++captures_;
    std::scoped_lock lock(mutex_);
    if (fail_) {
        // Cleared before throwing, so the next capture succeeds again.
        fail_ = false;
        throw CaptureError(QStringLiteral("Screen capture stopped: the display server is not available."));
    }
    VideoPicture picture{size_, size_.width() * 4, {}};
    picture.pixels.resize(qsizetype(picture.stride) * size_.height());
    // Blue comes first: 0x008080 becomes the bytes 80 80 00 00.
    const char pixel[4] = {static_cast<char>(rgb_ & 0xff), static_cast<char>((rgb_ >> 8) & 0xff),
                           static_cast<char>((rgb_ >> 16) & 0xff), 0};
    for (qsizetype i = 0; i < picture.pixels.size(); i += 4) {
        std::memcpy(picture.pixels.data() + i, pixel, 4);
    }
    return picture;
}

void FakeScreenSource::setColour(std::uint32_t rgb) {
    std::scoped_lock lock(mutex_);
    rgb_ = rgb;
}

void FakeScreenSource::failNextCapture() {
    std::scoped_lock lock(mutex_);
    fail_ = true;
}

}  // namespace brimvale
