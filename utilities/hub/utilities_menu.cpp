#include "utilities/hub/utilities_menu.h"

#include "foundation/localization/localizer.h"
#include "utilities/coordinator/utilities_coordinator.h"
#include "utilities/recording/recording_service.h"

#include <QPointer>

namespace brimvale {

UtilitiesMenu::UtilitiesMenu(UtilitiesCoordinator& coordinator, std::function<void()> openSettings,
                             QObject* parent)
    : QObject(parent), coordinator_(coordinator), openSettings_(std::move(openSettings)) {
    connect(&coordinator_, &UtilitiesCoordinator::stateChanged, this, &UtilitiesMenu::changed);
    connect(&coordinator_.account(), &UtilitiesAccount::isSignedInChanged, this, &UtilitiesMenu::changed);
    connect(&coordinator_.recorder(), &RecordingService::phaseChanged, this, &UtilitiesMenu::changed);
}

std::vector<UtilitiesMenu::Item> UtilitiesMenu::items() const {
    const QPointer<UtilitiesCoordinator> coordinator(&coordinator_);
    const auto item = [](const char* key, bool enabled, std::function<void()> action) {
        return Item{QString::fromUtf8(key), Localizer::tr(key), enabled, std::move(action)};
    };
    const auto call = [coordinator](auto operation) {
        return [coordinator, operation] {
            if (coordinator) {
                operation(*coordinator);
            }
        };
    };
    const bool signedIn = coordinator_.account().isSignedIn();
    const bool busy = coordinator_.isBusy();
    const bool finishing = coordinator_.isFinishingRecording();
    const RecordingPhase phase = coordinator_.recordingPhase();
    const bool running = phase == RecordingPhase::recording || phase == RecordingPhase::paused;

    std::vector<Item> items;
    const bool canShoot = signedIn && !busy;
    items.push_back(item(QT_TRANSLATE_NOOP("Localizable", "Screenshot Area"), canShoot,
                         call([](UtilitiesCoordinator& c) { c.takeScreenshot(CaptureMode::area, false); })));
    items.push_back(
        item(QT_TRANSLATE_NOOP("Localizable", "Screenshot Window"), canShoot,
             call([](UtilitiesCoordinator& c) { c.takeScreenshot(CaptureMode::window, false); })));
    items.push_back(
        item(QT_TRANSLATE_NOOP("Localizable", "Screenshot Display"), canShoot,
             call([](UtilitiesCoordinator& c) { c.takeScreenshot(CaptureMode::display, false); })));
    if (running) {
        items.push_back(item(phase == RecordingPhase::paused
                                 ? QT_TRANSLATE_NOOP("Localizable", "Resume Recording")
                                 : QT_TRANSLATE_NOOP("Localizable", "Pause Recording"),
                             !finishing, call([](UtilitiesCoordinator& c) { c.pauseOrResumeRecording(); })));
        items.push_back(item(QT_TRANSLATE_NOOP("Localizable", "Stop Recording"), !finishing,
                             call([](UtilitiesCoordinator& c) { c.finishRecording(false); })));
    } else {
        items.push_back(item(QT_TRANSLATE_NOOP("Localizable", "Start Recording"),
                             signedIn && !busy && !finishing && !isActive(phase),
                             call([](UtilitiesCoordinator& c) { c.startRecording(); })));
    }
    if (coordinator_.inputSharingConnected()) {
        items.push_back(item(QT_TRANSLATE_NOOP("Localizable", "Disconnect Bluetooth Sharing"), true,
                             call([](UtilitiesCoordinator& c) {
                                 if (c.hasInputSharingSession()) {
                                     c.stopInputSharing();
                                 }
                             })));
    }
    items.push_back(item(QT_TRANSLATE_NOOP("Localizable", "Utility Settings…"), true, openSettings_));
    return items;
}

}  // namespace brimvale
