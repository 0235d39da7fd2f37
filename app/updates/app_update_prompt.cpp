/*
 * Connects a window with the update service in both directions. Showing and activating the window,
 * seen through an event filter, start the service's loop or ask for a check; the service's change
 * signals come back and open, refresh or close one alert each for the offer and the failure. The
 * user's answer goes to the service when the alert finishes. The service is held weakly, so each
 * entry point first asks whether it still exists.
 */
#include "app/updates/app_update_prompt.h"

#include "app/updates/app_update_service.h"
#include "core/launch.h"
#include "foundation/localization/localizer.h"

#include <QEvent>
#include <QMessageBox>
#include <QPushButton>
#include <QWidget>

namespace brimvale {

// The window owns this object as its QObject parent, so the reference to it stays good for as long
// as the prompt lives.
AppUpdatePrompt::AppUpdatePrompt(QWidget& window, AppUpdateService& updates)
    : QObject(&window), window_(window), updates_(&updates) {
    window.installEventFilter(this);
    connect(&updates, &AppUpdateService::offeredChanged, this, &AppUpdatePrompt::showOffer);
    connect(&updates, &AppUpdateService::failureChanged, this, &AppUpdatePrompt::showFailure);
    // A window that already shows sends no Show event for it, so the first showing is made up for
    // here.
    if (window.isVisible()) {
        shown_ = true;
        updates.start();
    }
}

bool AppUpdatePrompt::eventFilter(QObject* watched, QEvent* event) {
    // Returning false lets the window handle its events as usual; the filter only watches.
    if (watched != &window_ || updates_ == nullptr) {
        return false;
    }
    // A window gets a Show event each time it is shown again after hiding. `shown_` keeps the loop
    // from being started a second time.
    if (event->type() == QEvent::Show && !shown_) {
        shown_ = true;
        // The loop's first turn is the showing's check.
        updates_->start();
    } else if (event->type() == QEvent::WindowActivate && shown_) {
        requestCheck();
    }
    return false;
}

// An exception from the check is dropped here; the user hears of failures through failureChanged
// alone.
void AppUpdatePrompt::requestCheck() {
    launch(updates_->check(), [](std::exception_ptr) {});
}

// The signal tells of an offer appearing and of one going away, so the current value decides
// between opening and closing.
void AppUpdatePrompt::showOffer() {
    if (updates_ == nullptr) {
        return;
    }
    const auto& offered = updates_->offered();
    if (!offered) {
        if (offerAlert_ != nullptr) {
            offerAlert_->close();
        }
        return;
    }
    if (offerAlert_ != nullptr) {
        return;
    }
    // A copy, because the service's offer can change or be cleared while the alert is open. What
    // gets installed is the release whose message the user read.
    const AppRelease release = *offered;
    auto* alert = new QMessageBox(&window_);
    alert->setAttribute(Qt::WA_DeleteOnClose);
    alert->setWindowModality(Qt::WindowModal);
    alert->setIcon(QMessageBox::Information);
    alert->setWindowTitle(Localizer::tr("Update Brimvale"));
    alert->setText(Localizer::tr("Update Brimvale"));
    alert->setInformativeText(AppUpdateService::offerMessage(release));
    QPushButton* update = alert->addButton(Localizer::tr("Update now"), QMessageBox::AcceptRole);
    QPushButton* later = alert->addButton(Localizer::tr("Remind me tomorrow"), QMessageBox::RejectRole);
    alert->setDefaultButton(update);
    alert->setEscapeButton(later);
    // Anything other than a click on the update button counts as postponing, including Escape and
    // closing the alert.
    connect(alert, &QMessageBox::finished, this, [this, alert, update, release] {
        const bool accepted = alert->clickedButton() == update;
        // Cleared before the service is called: install and dismissOffer can change the offer,
        // which leads back into showOffer, and that must not find the finished alert and close it
        // again.
        offerAlert_ = nullptr;
        if (updates_ == nullptr) {
            return;
        }
        if (accepted) {
            updates_->install(release);
        } else {
            updates_->dismissOffer();
        }
    });
    offerAlert_ = alert;
    // open() returns at once and does not run a nested event loop, so the answer arrives later
    // through `finished`.
    alert->open();
}

void AppUpdatePrompt::showFailure() {
    if (updates_ == nullptr) {
        return;
    }
    const auto& failure = updates_->failure();
    if (!failure) {
        if (failureAlert_ != nullptr) {
            failureAlert_->close();
        }
        return;
    }
    if (failureAlert_ != nullptr) {
        // A newer failure replaces the text of the open alert, so alerts do not pile up.
        failureAlert_->setInformativeText(*failure);
        return;
    }
    auto* alert = new QMessageBox(&window_);
    alert->setAttribute(Qt::WA_DeleteOnClose);
    alert->setWindowModality(Qt::WindowModal);
    alert->setIcon(QMessageBox::Warning);
    alert->setWindowTitle(Localizer::tr("Update could not start"));
    alert->setText(Localizer::tr("Update could not start"));
    alert->setInformativeText(*failure);
    QPushButton* ok = alert->addButton(Localizer::tr("OK"), QMessageBox::AcceptRole);
    alert->setEscapeButton(ok);
    connect(alert, &QMessageBox::finished, this, [this] {
        // Forgotten first for the same reason as the offer: clearFailure can bring control back
        // into showFailure.
        failureAlert_ = nullptr;
        if (updates_ != nullptr) {
            updates_->clearFailure();
        }
    });
    failureAlert_ = alert;
    alert->open();
}

}  // namespace brimvale
