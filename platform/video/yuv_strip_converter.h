#pragma once

#include "platform/video/band_workers.h"
#include "platform/video/ffmpeg_support.h"
#include "platform/video/video_picture.h"

#include <QSize>

#include <memory>
#include <optional>
#include <vector>

namespace brimvale {

// Converts pictures of one size to the YUV 4:2:0 planes of a frame in strips of kRows rows, each
// strip on its own, spread over `workers` threads. A strip's result depends on its own rows
// only, so converting again just the strips a change touches gives, pixel for pixel, what a whole
// conversion gives: a desktop in use changes a few rows a frame.
class YuvStripConverter {
public:
    // Even, and a whole number of the codecs' 16-row macroblocks.
    static constexpr int kRows = 16;

    // Throws VideoError when no scaler takes the size (even width and height).
    YuvStripConverter(QSize size, int workers);
    ~YuvStripConverter();
    YuvStripConverter(const YuvStripConverter&) = delete;
    YuvStripConverter& operator=(const YuvStripConverter&) = delete;

    // Converts the strips that `rows` (a range of picture rows) touches, or every strip without
    // one, from `picture` (this converter's size) into `frame` (YUV420P of the same size, written
    // in place). An empty range converts nothing.
    void convert(const VideoPicture& picture, AVFrame& frame, std::optional<std::pair<int, int>> rows);

private:
    struct Worker {
        ffmpeg::ScaleContextPtr full;  // a strip of kRows rows
        ffmpeg::ScaleContextPtr last;  // the shorter last strip, when there is one
    };

    QSize size_;
    std::vector<Worker> workers_;
    std::unique_ptr<BandWorkers> threads_;
};

}  // namespace brimvale
