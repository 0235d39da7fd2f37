#pragma once

#include "link/wire/remote_desktop_availability.h"

#include <QString>

#include <optional>

namespace brimvale {

// What a page of the session shows about the host: the controller's error when there is one,
// otherwise the state of the host's desktop, otherwise the host's last notice.
struct SessionNotice {
    std::optional<QString> message;
    bool isError = false;

    friend bool operator==(const SessionNotice&, const SessionNotice&) = default;
};

SessionNotice sessionNotice(const std::optional<QString>& error, RemoteDesktopAvailability availability,
                            const std::optional<QString>& note);

// The sentence of a blocked desktop state, as the host's own reports say it; none for "available".
std::optional<QString> desktopAvailabilityMessage(RemoteDesktopAvailability availability);

// A text the host or the controller wrote, in the words this desktop shows and the app language:
// host sentences are keys of the string tables like any other, and the controller's status lines
// ("Connected to Studio") are said as localizedStatusMessage says them.
QString shownSessionText(const QString& text);

}  // namespace brimvale
