/*
 * Supplies two pieces of a host's welcome: the full list of capability names and the text for an
 * audio port that could not be opened. Both are the same on every computer, whatever its settings
 * or language. Leaving out names that do not apply is up to the caller.
 */
#include "remote/host_controller/host_capabilities.h"

#include <QCoreApplication>

namespace brimvale {

// The list is built on the first call and lives until the program ends, so the reference stays
// valid. It is shared and const: a caller that needs fewer names must filter a copy.
const QStringList& hostCapabilities() {
    static const QStringList names = {
        QStringLiteral("relativeMouse"),
        QStringLiteral("nativeInput"),
        QStringLiteral("streamTuning"),
        QStringLiteral("hevc"),
        QStringLiteral("adaptiveDesktopVideoV1"),
        QStringLiteral("accountRemoteV1"),
        QStringLiteral("multiAppV1"),
        QStringLiteral("multiAppStreamingV1"),
        QStringLiteral("multiAppFourV1"),
        QStringLiteral("displayMirrorV1"),
        QStringLiteral("appPanelsV1"),
        QStringLiteral("appIcons"),
        QStringLiteral("fileTransferV1"),
        QStringLiteral("fileTransferDirectoriesV1"),
        QStringLiteral("fileTransferV2"),
        QStringLiteral("fileDeletionV1"),
        QStringLiteral("gitRepositoriesV1"),
        QStringLiteral("gitMobileControllersV1"),
        QStringLiteral("gitCloneV1"),
        QStringLiteral("gitWorktreeFilesV1"),
        QStringLiteral("gitDiscardV1"),
        QStringLiteral("gitReviewedDeleteV1"),
        QStringLiteral("textClipboardV1"),
        QStringLiteral("desktopClipboardV1"),
        QStringLiteral("workspaceTasksV1"),
        QStringLiteral("appLaunchCatalogV1"),
        QStringLiteral("systemAudioV1"),
        QStringLiteral("focusedTextV1"),
        QStringLiteral("appActionsV1"),
        QStringLiteral("remoteMicrophoneV1"),
        QStringLiteral("screenshotPasteV1"),
        QStringLiteral("sharedNoteV1"),
        QStringLiteral("sharedNoteChoiceV1"),
        QStringLiteral("macDesktopAvailabilityV1"),
    };
    return names;
}

QString audioUnavailableReason(quint16 port) {
    // One key with the port in it: the controller finds the key again (localizedPeerText) and
    // shows it in its own words.
    return QString::fromUtf8(QT_TRANSLATE_NOOP("Localizable",
                                               "Could not open TCP port %1 for audio on the controlled Mac. "
                                               "Check the port and reconnect."))
        .arg(port);
}

}  // namespace brimvale
