#pragma once

#include <QLoggingCategory>

namespace brimvale {

// One category per component; the names are those the other peers' logs use.
Q_DECLARE_LOGGING_CATEGORY(lcDesktopVideo)
Q_DECLARE_LOGGING_CATEGORY(lcVideoDecoder)
Q_DECLARE_LOGGING_CATEGORY(lcSystemAudioHost)
Q_DECLARE_LOGGING_CATEGORY(lcSystemAudioClient)
Q_DECLARE_LOGGING_CATEGORY(lcRemoteMicrophone)
Q_DECLARE_LOGGING_CATEGORY(lcRemoteMicrophoneHost)
Q_DECLARE_LOGGING_CATEGORY(lcVirtualDisplay)

}  // namespace brimvale
