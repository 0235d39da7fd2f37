#pragma once

#include "foundation/controls/hidden_windows.h"
#include "utilities/coordinator/utilities_desktop.h"

#include <functional>
#include <memory>

namespace brimvale {

class ItemRevealer;
class UtilityCaptureWindows;

// The desktop of a Qt Widgets application: its top-level windows, the freedesktop file manager,
// Qt's file dialogs and message boxes, and the desktop environment's sound settings.
class QtUtilitiesDesktop : public UtilitiesDesktop {
public:
    // `activate` brings the main window forward; `captureWindows` are never hidden.
    QtUtilitiesDesktop(std::function<void()> activate, UtilityCaptureWindows& captureWindows,
                       std::shared_ptr<ItemRevealer> revealer);
    ~QtUtilitiesDesktop() override;

    void bringToFront() override;
    bool hideApplication() override;
    bool applicationHidden() const override;
    void showApplication() override;
    void reveal(const QString& path) override;
    QCoro::Task<std::optional<QString>> chooseSaveLocation(QString name, QString folder,
                                                           UtilityMediaKind kind) override;
    QCoro::Task<std::optional<QString>> chooseFolder(QString start) override;
    MicrophoneChoice askToContinueWithoutMicrophone() override;
    void openSoundSettings() override;
    void showError(const QString& title, const QString& message) override;

    // The program and arguments that open the sound settings of the desktop named by
    // `currentDesktop` (XDG_CURRENT_DESKTOP); empty when none is known.
    static QStringList soundSettingsCommand(const QString& currentDesktop);

private:
    std::function<void()> activate_;
    UtilityCaptureWindows& captureWindows_;
    std::shared_ptr<ItemRevealer> revealer_;
    HiddenWindows hidden_;
};

}  // namespace brimvale
