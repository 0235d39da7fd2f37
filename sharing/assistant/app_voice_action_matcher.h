#pragma once

#include "link/wire/app_actions_wire.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace brimvale {

// Tells the supported assistant apps apart and recognises their dictation and voice-chat
// controls from their labels, in English and Chinese. Stateless; any thread.
class AppVoiceActionMatcher {
public:
    enum class Application { chatGPT, claude, antigravity };

    // From the app's identifier as the assistant app table gives it (assistant_app_ids.h).
    static std::optional<Application> application(const QString& bundleIdentifier);

    // Case and diacritics folded, "-" and "_" read as spaces, white space collapsed.
    static QString normalize(const QString& label);
    // The one voice operation the labels name, or nothing when none or several are named.
    static std::optional<RemoteAppAction::Operation> operation(const QStringList& labels, Application application,
                                                               bool stopEndsVoiceChat);
    // A microphone toggle together with an audio-settings control.
    static bool hasVoiceModeControls(const QStringList& labels);
};

}  // namespace brimvale
