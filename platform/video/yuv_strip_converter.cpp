/*
 * Converts BGR0 pictures to YUV 4:2:0 by cutting them into strips and giving each worker a
 * contiguous run of them. The constructor prepares scalers for every worker, and convert picks the
 * strips, then lets the threads write straight into the frame's planes. No two workers share a
 * strip or a scaler, so they need no lock.
 */
#include "platform/video/yuv_strip_converter.h"

#include "platform/video/video_error.h"

#include <algorithm>

namespace brimvale {
namespace {

ffmpeg::ScaleContextPtr stripScaler(int width, int height) {
    ffmpeg::ScaleContextPtr scaler(sws_getContext(width, height, AV_PIX_FMT_BGR0, width, height, AV_PIX_FMT_YUV420P,
                                                  SWS_BILINEAR, nullptr, nullptr, nullptr));
    if (!scaler) {
        throw VideoError(QStringLiteral("no scaler for the picture"));
    }
    return scaler;
}

}  // namespace

YuvStripConverter::YuvStripConverter(QSize size, int workers) : size_(size) {
    // Each chroma sample covers two by two pixels, hence the even sides.
    if (size.width() < 2 || size.height() < 2 || size.width() % 2 != 0 || size.height() % 2 != 0) {
        throw VideoError(QStringLiteral("no scaler for the picture"));
    }
    // Rounded up: 200 rows give 13 strips, the last of 200 - 192 = 8 rows.
    const int strips = (size.height() + kRows - 1) / kRows;
    const int lastHeight = size.height() - (strips - 1) * kRows;
    // More workers than strips would stand idle, and at least one is needed. A scaler context
    // cannot be used by two threads at once, so each worker gets its own.
    workers_.resize(static_cast<std::size_t>(std::clamp(workers, 1, strips)));
    for (Worker& worker : workers_) {
        worker.full = stripScaler(size.width(), std::min(kRows, size.height()));
        if (lastHeight != kRows) {
            worker.last = stripScaler(size.width(), lastHeight);
        }
    }
    threads_ = std::make_unique<BandWorkers>(static_cast<int>(workers_.size()));
}

YuvStripConverter::~YuvStripConverter() = default;

void YuvStripConverter::convert(const VideoPicture& picture, AVFrame& frame, std::optional<std::pair<int, int>> rows) {
    const int strips = (size_.height() + kRows - 1) / kRows;
    int first = 0;
    int end = strips;
    if (rows) {
        const int top = std::max(0, rows->first);
        const int bottom = std::min(size_.height(), rows->second);
        if (bottom <= top) {
            return;
        }
        // Widened to whole strips: rows 15 to 17 (end excluded) give first 0 and end 2, so strips
        // 0 and 1.
        first = top / kRows;
        end = (bottom + kRows - 1) / kRows;
    }
    const int count = end - first;
    const int used = std::min(static_cast<int>(workers_.size()), count);
    const auto* source = reinterpret_cast<const std::uint8_t*>(picture.pixels.constData());
    // Every thread is called, even when fewer strips than workers need converting; the surplus
    // ones return at once.
    threads_->run([&](int index) {
        if (index >= used) {
            return;
        }
        Worker& worker = workers_[static_cast<std::size_t>(index)];
        // Contiguous runs of strips, one a worker.
        const int from = first + count * index / used;
        // Multiplying before dividing leaves no gap or overlap: 13 strips over 4 workers split at
        // 0, 3, 6, 9 and 13.
        const int to = first + count * (index + 1) / used;
        for (int strip = from; strip < to; ++strip) {
            const int top = strip * kRows;
            const int height = std::min(kRows, size_.height() - top);
            const std::uint8_t* planes[1] = {source + static_cast<std::ptrdiff_t>(top) * picture.stride};
            const int strides[1] = {picture.stride};
            // Chroma planes have half the rows, so strip 3 starts at luma row 48 and chroma row
            // 24.
            std::uint8_t* target[3] = {frame.data[0] + static_cast<std::ptrdiff_t>(top) * frame.linesize[0],
                                       frame.data[1] + static_cast<std::ptrdiff_t>(top / 2) * frame.linesize[1],
                                       frame.data[2] + static_cast<std::ptrdiff_t>(top / 2) * frame.linesize[2]};
            const int targetStrides[3] = {frame.linesize[0], frame.linesize[1], frame.linesize[2]};
            SwsContext* scaler = height == kRows ? worker.full.get() : worker.last.get();
            // The strip is passed as a whole picture starting at row 0, so the scaler never sees
            // neighbouring rows.
            sws_scale(scaler, planes, strides, 0, height, target, targetStrides);
        }
    });
}

}  // namespace brimvale
