#include "media/media_logging.h"

namespace brimvale {

Q_LOGGING_CATEGORY(lcDesktopVideo, "brimvale.DesktopVideo")
Q_LOGGING_CATEGORY(lcVideoDecoder, "brimvale.VideoDecoder")
Q_LOGGING_CATEGORY(lcSystemAudioHost, "brimvale.SystemAudioHost")
Q_LOGGING_CATEGORY(lcSystemAudioClient, "brimvale.SystemAudioClient")
Q_LOGGING_CATEGORY(lcRemoteMicrophone, "brimvale.RemoteMicrophone")
Q_LOGGING_CATEGORY(lcRemoteMicrophoneHost, "brimvale.RemoteMicrophoneHost")
Q_LOGGING_CATEGORY(lcVirtualDisplay, "brimvale.VirtualDisplay")

}  // namespace brimvale
