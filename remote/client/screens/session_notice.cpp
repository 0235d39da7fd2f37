/*
 * Picks the one message a session page shows and later puts such texts into the app's language.
 * sessionNotice ranks its three inputs and hands back the text as it was written, using
 * desktopAvailabilityMessage for a blocked desktop. shownSessionText is a separate step for the
 * widgets to call when they draw, so a stored notice stays the same across a language switch.
 */
#include "remote/client/screens/session_notice.h"

#include "foundation/localization/app_language.h"
#include "foundation/localization/localized_string.h"
#include "foundation/localization/peer_texts.h"

namespace brimvale {

SessionNotice sessionNotice(const std::optional<QString>& error, RemoteDesktopAvailability availability,
                            const std::optional<QString>& note) {
    if (error) {
        return {error, true};
    }
    // The note counts only while the desktop is available: with systemLocked and a note both
    // given, the lock sentence is returned and the note is left out.
    if (availability == RemoteDesktopAvailability::available) {
        return {note, false};
    }
    return {desktopAvailabilityMessage(availability), false};
}

std::optional<QString> desktopAvailabilityMessage(RemoteDesktopAvailability availability) {
    switch (availability) {
        case RemoteDesktopAvailability::available:
            return std::nullopt;
        case RemoteDesktopAvailability::privacyScreen:
            return QStringLiteral("Privacy Screen is on. The Mac’s displays are covered.");
        case RemoteDesktopAvailability::privacyAuthentication:
            return QStringLiteral(
                "Someone is unlocking Privacy Screen on the Mac. Remote control is paused.");
        case RemoteDesktopAvailability::privacySecureInput:
            return QStringLiteral(
                "Secure Keyboard Entry is active on the Mac. Remote control will resume when it ends.");
        case RemoteDesktopAvailability::privacyUnavailable:
            return QStringLiteral(
                "Privacy Screen could not start. Check Input Monitoring and Accessibility on the Mac.");
        case RemoteDesktopAvailability::systemLocked:
            return QStringLiteral("The Mac is locked. Unlock it locally to resume the remote desktop.");
    }
    return std::nullopt;
}

QString shownSessionText(const QString& text) {
    const QString peer = localizedPeerText(text);
    // An unchanged text is taken to have no peer wording, so a sentence whose translation equals
    // itself also goes on to localizedStatusMessage.
    if (peer != text) {
        return peer;
    }
    // The controller's own status lines join a fixed start and a name ("Connected to Studio").
    return localizedStatusMessage(text, AppLanguage::current().locale());
}

}  // namespace brimvale
