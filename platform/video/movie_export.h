#pragma once

#include "core/error.h"

#include <QString>

namespace brimvale {

// Why a movie could not be exported: it could not be opened and read as a movie (`read`), the
// export could not be set up (`prepare`), or writing the new file failed part way (`write`). The message is
// FFmpeg's reason, for the log and for the sentence the caller shows.
class MovieExportError : public Error {
public:
    enum class Stage { read, prepare, write };
    MovieExportError(Stage stage, QString message) : Error(std::move(message)), stage_(stage) {}
    Stage stage() const noexcept { return stage_; }

private:
    Stage stage_;
};

// Rewrites a movie of one video track and any number of audio tracks as an MPEG-4 file at
// `outputPath`, its index at the front so players can start before the whole file is read.
// With at most one audio track every stream is copied unchanged. With more, the video is copied
// and the audio tracks are mixed, each at 1/n of its volume and at its own place in time, into
// one AAC track (48 kHz stereo, 192 kb/s) that ends with the movie. Blocking: run it off the main
// thread. Never removes the input; a partly written output is left where it is. Throws
// MovieExportError.
void exportMovieToMp4(const QString& inputPath, const QString& outputPath);

}  // namespace brimvale
