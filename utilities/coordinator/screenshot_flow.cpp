// The road of one screenshot: checks, selection, countdown, capture, filing, clipboard, preview.
#include "utilities/coordinator/utilities_coordinator.h"

#include "core/error.h"
#include "utilities/coordinator/capture_failure_text.h"
#include "utilities/history/capture_history_store.h"
#include "utilities/panels/utility_capture_windows.h"
#include "utilities/screenshot/screenshot_saver.h"
#include "utilities/screenshot/screenshot_service.h"
#include "utilities/selection/capture_selection_controller.h"
#include "utilities/settings/utilities_settings.h"

namespace brimvale {

// Does nothing when nobody is signed in or an operation is running, so two captures can't overlap.
// Without a mode the coordinator's current one is used, read now and not when the capture begins.
void UtilitiesCoordinator::takeScreenshot(std::optional<CaptureMode> mode, bool hidesApplication) {
    const std::optional<QString> owner = requireSignedInOwner();
    if (!owner || isBusy_) {
        return;
    }
    const CaptureMode chosen = mode.value_or(mode_);
    const QString ownerID = *owner;
    startOperation(chosen, [this, ownerID, chosen, hidesApplication](CancellationToken token) {
        return runScreenshot(ownerID, chosen, hidesApplication, std::move(token));
    });
}

// The steps run in one try block, and the part after it puts the application back and ends the
// operation on success, failure and cancellation alike.
QCoro::Task<> UtilitiesCoordinator::runScreenshot(QString owner, CaptureMode mode, bool hide,
                                                  CancellationToken token) {
    const QPointer<UtilitiesCoordinator> self(this);
    bool hidden = false;
    std::exception_ptr failure;
    try {
        ensureOwner(owner, token);
        // `hidden` is true only if this shot did the hiding. An application that the user had
        // hidden before is left hidden at the end.
        if (hide && !d_.desktop->applicationHidden()) {
            hidden = d_.desktop->hideApplication();
        }
        const CaptureTarget target = co_await d_.selection->select(mode, true, token);
        if (!self) {
            co_return;
        }
        co_await runCountdown(d_.settings->screenshotDelay(), token);
        if (!self) {
            co_return;
        }
        // Owner and token are checked again after the countdown and once more after the capture,
        // so a picture isn't filed for an account that is no longer the one that asked.
        ensureOwner(owner, token);
        ScreenshotRequest request;
        request.target = target;
        request.showsCursor = d_.settings->screenshotShowsCursor();
        // Read after the countdown, so that the list matches the windows open at the moment of the
        // capture.
        request.excludedWindowIDs = d_.captureWindows->windowNumbers();
        const QImage image = co_await d_.screenshot->capture(request, token);
        if (!self) {
            co_return;
        }
        ensureOwner(owner, token);
        const UtilityCaptureItem item = saveScreenshot(image, false);
        d_.panels->showPreview(item, target.displayID);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self) {
        co_return;
    }
    if (failure && !isCancellation(failure)) {
        setMessage(describeCaptureFailure(failure));
    }
    // Asked again because the application may have been brought back during the capture.
    if (hidden && d_.desktop->applicationHidden()) {
        d_.desktop->showApplication();
    }
    endOperation();
}

// Shared by the fresh and the edited screenshot. A notice doesn't mean failure: it is shown as a
// message, and the saved item is returned all the same.
UtilityCaptureItem UtilitiesCoordinator::saveScreenshot(const QImage& image, bool edited) {
    ScreenshotSaver saver(*d_.history, *d_.pasteboard);
    SavedScreenshot saved =
        saver.save(image, d_.settings->screenshotFormat(), d_.settings->storageRoot(), edited);
    if (saved.notice) {
        setMessage(*saved.notice);
    }
    return saved.item;
}

void UtilitiesCoordinator::saveEditedScreenshot(const QImage& image) {
    if (!d_.account->isSignedIn() || !d_.account->ownerID()) {
        throw CancellationError();
    }
    UtilityCaptureItem item;
    try {
        item = saveScreenshot(image, true);
    } catch (...) {
        // The failure is both shown and thrown on: the message is for the user, the exception
        // tells the caller that the edited picture was not saved.
        setMessage(describeCaptureFailure(std::current_exception()));
        throw;
    }
    d_.panels->showPreview(item, std::nullopt);
}

}  // namespace brimvale
