#pragma once

#include "utilities/model/recording_types.h"

#include <QString>

#include <optional>

#include <qcoro/qcorotask.h>

namespace brimvale {

// The desktop around the capture flows: bringing the application forward, hiding it while a
// capture is taken, the file manager, the file and folder choosers and the few alerts the flows
// ask. QtUtilitiesDesktop is the real one; tests record the calls. Main thread.
class UtilitiesDesktop {
public:
    enum class MicrophoneChoice { continueWithout, openSettings, cancel };

    virtual ~UtilitiesDesktop() = default;

    virtual void bringToFront() = 0;
    // Hides the application's windows; false when there was nothing to hide.
    virtual bool hideApplication() = 0;
    virtual bool applicationHidden() const = 0;
    virtual void showApplication() = 0;
    // Selects the file in the desktop's file manager.
    virtual void reveal(const QString& path) = 0;
    // A location to save a copy at, starting in `folder` with `name`; none when cancelled.
    virtual QCoro::Task<std::optional<QString>> chooseSaveLocation(QString name, QString folder,
                                                                   UtilityMediaKind kind) = 0;
    // A folder for the captures; none when cancelled.
    virtual QCoro::Task<std::optional<QString>> chooseFolder(QString start) = 0;
    virtual MicrophoneChoice askToContinueWithoutMicrophone() = 0;
    // The desktop's sound settings, where the microphone is chosen and allowed.
    virtual void openSoundSettings() = 0;
    // An error the user is told of in a window of its own, named `title`.
    virtual void showError(const QString& title, const QString& message) = 0;
};

}  // namespace brimvale
