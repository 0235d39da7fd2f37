/*
 * Defines the logging category "brimvale.Video" behind the name lcVideo.
 */
#include "platform/video/video_logging.h"

namespace brimvale {

Q_LOGGING_CATEGORY(lcVideo, "brimvale.Video")

}  // namespace brimvale
