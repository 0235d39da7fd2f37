#include "media/media_logging.h"

namespace brimvale {

Q_LOGGING_CATEGORY(lcDesktopVideo, "brimvale.DesktopVideo")
Q_LOGGING_CATEGORY(lcVideoDecoder, "brimvale.VideoDecoder")

}  // namespace brimvale
