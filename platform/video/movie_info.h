#pragma once

#include <QImage>
#include <QSize>
#include <QString>

#include <optional>

namespace brimvale {

// What a movie file says of itself: the size of its first video track and its length.
struct MovieInfo {
    QSize videoSize;
    double duration = 0;  // seconds
};

// None when the file cannot be read as a movie or holds no video track. Blocking: run it off
// the main thread.
std::optional<MovieInfo> readMovieInfo(const QString& path);

// The movie's first picture, scaled down to fit `maxSize` with its proportions; a null image
// when none can be decoded. Blocking: run it off the main thread.
QImage readMovieFirstFrame(const QString& path, QSize maxSize);

}  // namespace brimvale
