/*
 * Passes the coordinator's panel requests on to one UtilityFloatingPanels, testing the pointer
 * anew in every call because attach() can change it at any time. Most calls are plain hand-overs.
 * The countdown is started as a task whose failure ends in the log, while the confirmation hands
 * its task back for the caller to await.
 */
#include "utilities/coordinator/floating_panel_presenter.h"

#include "core/launch.h"
#include "utilities/panels/utility_floating_panels.h"
#include "utilities/panels/utility_panel.h"

#include <QLoggingCategory>

namespace brimvale {

namespace {

Q_LOGGING_CATEGORY(lcPanelPresenter, "brimvale.UtilityPanels")

void logCountdownFailure(std::exception_ptr failure) {
    // Rethrowing is how an exception_ptr is read. The second handler takes whatever does not
    // derive from std::exception, so a failed countdown is logged and goes no further.
    try {
        std::rethrow_exception(failure);
    } catch (const std::exception& error) {
        qCWarning(lcPanelPresenter) << "countdown panel failed:" << error.what();
    } catch (...) {
        qCWarning(lcPanelPresenter) << "countdown panel failed";
    }
}

// A ready "no" in task form, so confirmRecording can return one task or the other without being a
// coroutine itself.
QCoro::Task<bool> unconfirmed() {
    co_return false;
}

}  // namespace

void FloatingPanelPresenter::showPreview(const UtilityCaptureItem& item,
                                         std::optional<std::uint32_t> displayID) {
    if (panels_ != nullptr) {
        panels_->showPreview(item, displayID);
    }
}

void FloatingPanelPresenter::showCountdown(int seconds, std::function<void()> cancel) {
    // The panel waits for the registry before it shows; the coordinator's next tick or
    // closeCountdown overtakes it, so nobody needs the outcome.
    if (panels_ != nullptr) {
        // `cancel` moves into the panel; with no panels attached it is dropped without being
        // called.
        launch(panels_->showCountdown(seconds, std::move(cancel)), logCountdownFailure);
    }
}

void FloatingPanelPresenter::closeCountdown() {
    if (panels_ != nullptr) {
        panels_->closeCountdown();
    }
}

QCoro::Task<bool> FloatingPanelPresenter::confirmRecording(CaptureTarget target) {
    if (panels_ == nullptr) {
        return unconfirmed();
    }
    return panels_->confirmRecording(std::move(target));
}

void FloatingPanelPresenter::finishPreparation(bool confirmed) {
    if (panels_ != nullptr) {
        panels_->finishPreparation(confirmed);
    }
}

void FloatingPanelPresenter::showRecordingControls(const CaptureTarget& target) {
    if (panels_ != nullptr) {
        panels_->showRecordingControls(target);
    }
}

void FloatingPanelPresenter::closeRecordingControls() {
    if (panels_ != nullptr) {
        panels_->closeRecordingControls();
    }
}

void FloatingPanelPresenter::openMediaWindow(const UtilityCaptureItem& item) {
    if (panels_ != nullptr) {
        panels_->openMediaWindow(item);
    }
}

void FloatingPanelPresenter::closeAll() {
    if (panels_ != nullptr) {
        panels_->closeAll();
    }
}

}  // namespace brimvale
