/*
 * Creates, places and closes the floating panels of the capture utilities: the preview, the
 * recording controls, the countdown and the confirmation, plus separate media windows. Each panel
 * sits in a slot of its own and is entered in the capture registry while it is open; closeSlot
 * undoes both. The preview and the countdown wait for the registry's exclusion step before they
 * show. Anything can be closed or replaced during a wait, so code that resumes checks that this
 * object still exists and that the slot still holds the same panel. The confirmation hands its
 * result back through a one-shot Reply.
 */
#include "utilities/panels/utility_floating_panels.h"

#include "core/launch.h"
#include "foundation/localization/localizer.h"
#include "tasks/tasks_button_style.h"
#include "utilities/panels/capture_actions_target.h"
#include "utilities/panels/floating_preview.h"
#include "utilities/panels/media_window.h"
#include "utilities/panels/panel_palette.h"
#include "utilities/panels/recording_controls.h"
#include "utilities/panels/recording_preparation.h"
#include "utilities/panels/utility_capture_windows.h"
#include "utilities/panels/utility_panel.h"
#include "utilities/selection/overlay_departure.h"

#include <QApplication>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMetaObject>
#include <QScreen>
#include <QTimer>

#include <coroutine>

namespace brimvale {

namespace {


void logLost(std::exception_ptr) {}

// The countdown's content: the seconds left, large, and "Cancel" (Escape).
class CountdownView : public QWidget {
public:
    CountdownView(int seconds, std::function<void()> cancel, QWidget* parent)
        : QWidget(parent), cancel_(std::move(cancel)) {
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(22, 22, 22, 22);
        row->setSpacing(22);
        number_ = new QLabel(this);
        number_->setObjectName(QStringLiteral("utilityCountdown.number"));
        QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
        font.setPointSize(32);
        font.setWeight(QFont::DemiBold);
        number_->setFont(font);
        QPalette palette = number_->palette();
        palette.setColor(QPalette::WindowText, PanelPalette::text.resolved());
        number_->setPalette(palette);
        auto* button = new TasksButton(Localizer::tr("Cancel"), TasksButtonStyle{}, this);
        button->setObjectName(QStringLiteral("utilityCountdown.cancel"));
        connect(button, &QPushButton::clicked, this, [this] {
            if (cancel_) {
                cancel_();
            }
        });
        row->addStretch(1);
        row->addWidget(number_);
        row->addWidget(button);
        row->addStretch(1);
        // The parameter was moved into the member above and is empty by now, so the member is what
        // gets passed on.
        setSeconds(seconds, cancel_);
    }

    // Replaces the callback together with the number, so the button and Escape act for the latest
    // call. Both look the callback up when pressed, and an empty one is ignored.
    void setSeconds(int seconds, std::function<void()> cancel) {
        number_->setText(QString::number(seconds));
        cancel_ = std::move(cancel);
    }

protected:
    void keyPressEvent(QKeyEvent* event) override {
        // Without a callback Escape is left to the default handling like any other key.
        if (event->key() == Qt::Key_Escape && cancel_) {
            cancel_();
            return;
        }
        QWidget::keyPressEvent(event);
    }

private:
    QLabel* number_ = nullptr;
    std::function<void()> cancel_;
};

// The default scheduler: runs the action once after the delay and returns a function that cancels
// it. The returned function may be called late or more than once.
UtilityFloatingPanels::Schedule timerSchedule() {
    return [](std::chrono::milliseconds delay, std::function<void()> action) -> std::function<void()> {
        auto* timer = new QTimer;
        timer->setSingleShot(true);
        timer->setInterval(delay);
        // Becomes null when the timer is deleted, which turns a late cancel into a no-op.
        QPointer<QTimer> guard(timer);
        QObject::connect(timer, &QTimer::timeout, timer, [timer, action = std::move(action)] {
            // The timer has no parent and must dispose of itself. deleteLater waits for the event
            // loop, so the lambda and the action it holds survive the call below.
            timer->deleteLater();
            action();
        });
        timer->start();
        return [guard] {
            if (guard) {
                guard->stop();
                guard->deleteLater();
            }
        };
    };
}

}  // namespace

// The one-shot answer to a waiting confirmation. The waiter resumes from the event loop, never
// inside the call that answers.
class UtilityFloatingPanels::Reply {
public:
    // Only the first answer counts; later ones return false and change nothing. The answer is kept
    // even when nobody is waiting yet, and await_ready then finds it.
    bool answer(bool value) {
        if (value_) {
            return false;
        }
        value_ = value;
        if (waiter_) {
            // Cleared before the resume is queued, so the handle can be resumed only once.
            const std::coroutine_handle<> waiter = std::exchange(waiter_, {});
            QTimer::singleShot(0, qApp, [waiter] { waiter.resume(); });
        }
        return true;
    }

    struct Awaiter {
        // The shared pointer keeps the reply alive during the wait, after finishPreparation has
        // dropped its own reference.
        std::shared_ptr<Reply> reply;
        bool await_ready() const noexcept { return reply->value_.has_value(); }
        void await_suspend(std::coroutine_handle<> waiter) noexcept { reply->waiter_ = waiter; }
        bool await_resume() const noexcept { return *reply->value_; }
    };

private:
    std::optional<bool> value_;
    std::coroutine_handle<> waiter_;
};

UtilityFloatingPanels::UtilityFloatingPanels(Dependencies dependencies, QObject* parent)
    : QObject(parent), dependencies_(std::move(dependencies)) {
    if (!dependencies_.schedule) {
        dependencies_.schedule = timerSchedule();
    }
}

UtilityFloatingPanels::~UtilityFloatingPanels() {
    // A confirmation still waiting is answered no here, and its coroutine continues after this
    // object is gone.
    closeAll();
}

UtilityCaptureWindows& UtilityFloatingPanels::registry() const {
    // A registry passed in replaces the process-wide one, which keeps separate instances from
    // sharing state.
    return dependencies_.registry != nullptr ? *dependencies_.registry : UtilityCaptureWindows::shared();
}

void UtilityFloatingPanels::registerPanel(UtilityPanel* panel) {
    registry().add(panel);
}

// Empties the slot before closing the panel, so anything triggered by the close already sees it as
// gone. Does nothing for an empty slot.
void UtilityFloatingPanels::closeSlot(QPointer<UtilityPanel>& slot) {
    UtilityPanel* panel = slot.data();
    slot.clear();
    if (panel != nullptr) {
        registry().remove(panel);
        panel->close();
        // The call often comes from a button inside the panel, so the panel has to outlive the
        // click that is still being handled.
        panel->deleteLater();
    }
}

// The preview.

void UtilityFloatingPanels::showPreview(const UtilityCaptureItem& item, std::optional<std::uint32_t> displayID) {
    // There is one preview at a time; this also stops the old one's timer and clears its hover
    // state.
    closePreview();
    auto* panel = new UtilityPanel(Localizer::tr("Capture Preview"), kPreviewSize, false, true);
    panel->setObjectName(QStringLiteral("utilityPreviewPanel"));
    panel->move(previewOrigin(dependencies_.screens, displayID));
    // The actions below may run after this panel was replaced. Comparing the guard with preview_
    // keeps an old panel's button from closing the new preview.
    const QPointer<UtilityPanel> guard(panel);
    const QPointer<UtilityFloatingPanels> self(this);
    CaptureActionsTarget* captures = dependencies_.captures;
    UtilityFloatingPreview::Actions actions;
    actions.open = [captures, item] {
        if (captures != nullptr) {
            captures->openCapture(item);
        }
    };
    // The preview stays open unless annotateCapture reports success.
    actions.annotate = [self, guard, captures, item] {
        if (captures != nullptr && captures->annotateCapture(item) && self && self->preview_ == guard) {
            self->closePreview();
        }
    };
    actions.remove = [self, guard, item, displayID] {
        if (self) {
            launch(self->trashFromPreview(guard, item, displayID), logLost);
        }
    };
    actions.reveal = [captures, item] {
        if (captures != nullptr) {
            captures->revealCapture(item);
        }
    };
    actions.close = [self, guard] {
        if (self && self->preview_ == guard) {
            self->closePreview();
        }
    };
    panel->setContent(new UtilityFloatingPreview(item, std::move(actions), panel));
    connect(panel, &UtilityPanel::hovered, this, [this, guard](bool inside) { previewHover(guard.data(), inside); });
    preview_ = panel;
    // Entered in the slot and the registry before the exclusion step starts, because that step
    // reads the registry and the code after it compares the slot.
    registerPanel(panel);
    launch(showPreviewAfterExclusion(guard), logLost);
}

// Takes the pointer by value, since a reference might no longer be valid when the coroutine
// resumes.
QCoro::Task<> UtilityFloatingPanels::showPreviewAfterExclusion(QPointer<UtilityPanel> panel) {
    const QPointer<UtilityFloatingPanels> self(this);
    co_await registry().applyExclusions();
    if (!self || !panel || preview_ != panel) {
        co_return;  // closed or replaced meanwhile
    }
    panel->show();
    // The lifetime counts from the moment the preview appears, not from the request, so a slow
    // exclusion step does not shorten it.
    schedulePreviewAutoClose();
}

QCoro::Task<> UtilityFloatingPanels::trashFromPreview(QPointer<UtilityPanel> panel, UtilityCaptureItem item,
                                                       std::optional<std::uint32_t> displayID) {
    const QPointer<UtilityFloatingPanels> self(this);
    CaptureActionsTarget* captures = dependencies_.captures;
    if (captures == nullptr) {
        co_return;
    }
    // The preview remains usable during the move and may close by itself. The captures target is a
    // plain pointer used again after the wait, so it has to live that long.
    const bool moved = co_await captures->moveCaptureToTrash(item);
    if (!self || !panel || preview_ != panel) {
        co_return;
    }
    if (moved) {
        closePreview();
        co_return;
    }
    // Refused because the file changed since it was shown: show the entry as it is now.
    for (const UtilityCaptureItem& entry : captures->captureItems()) {
        // The same id with another revision means the file was changed, and a fresh preview
        // replaces this one. If the revision is equal, the move failed for another reason and the
        // current preview simply stays.
        if (entry.id == item.id && entry.fileRevision != item.fileRevision) {
            showPreview(entry, displayID);
            break;
        }
    }
}

void UtilityFloatingPanels::previewHover(UtilityPanel* panel, bool inside) {
    // Ignores a panel that is no longer the preview, whose events would otherwise stop or start
    // the timer of its successor.
    if (panel == nullptr || panel != preview_) {
        return;
    }
    previewHovered_ = inside;
    if (inside) {
        stopPreviewTimer();
    } else {
        // Leaving starts the full lifetime again, not what was left of it.
        schedulePreviewAutoClose();
    }
}

void UtilityFloatingPanels::stopPreviewTimer() {
    if (cancelPreviewTimer_) {
        // Takes the function out of the member before calling it, so it runs once and the member
        // is already empty.
        std::exchange(cancelPreviewTimer_, {})();
    }
}

void UtilityFloatingPanels::schedulePreviewAutoClose() {
    // Any earlier timer is cancelled first, so at most one is pending.
    stopPreviewTimer();
    if (!preview_ || previewHovered_) {
        return;
    }
    const QPointer<UtilityFloatingPanels> self(this);
    const QPointer<UtilityPanel> panel = preview_;
    cancelPreviewTimer_ = dependencies_.schedule(kPreviewLifetime, [self, panel] {
        if (self && self->preview_ == panel) {
            // This timer has just fired, so its cancel function is dropped before closePreview
            // would call it.
            self->cancelPreviewTimer_ = {};
            self->closePreview();
        }
    });
}

void UtilityFloatingPanels::closePreview() {
    stopPreviewTimer();
    previewHovered_ = false;
    closeSlot(preview_);
}

// The recording controls.

void UtilityFloatingPanels::showRecordingControls(const CaptureTarget& target) {
    // Runs before the check for a recording, so without one any controls still open are closed and
    // none replace them.
    closeRecordingControls();
    if (dependencies_.recording == nullptr) {
        return;
    }
    auto* panel = new UtilityPanel(Localizer::tr("Recording Controls"), kControlsSize, false);
    panel->setObjectName(QStringLiteral("utilityControlsPanel"));
    panel->move(controlsOrigin(dependencies_.screens, target.displayID));
    panel->setContent(new UtilityRecordingControls(*dependencies_.recording, panel));
    controls_ = panel;
    registerPanel(panel);
    // Shown at once: the recording that could capture it starts later, told the registry's ids.
    panel->show();
}

void UtilityFloatingPanels::closeRecordingControls() {
    closeSlot(controls_);
}

// The countdown.

QCoro::Task<> UtilityFloatingPanels::showCountdown(int seconds, std::function<void()> cancel, CancellationToken token) {
    if (token.isCancelled()) {
        co_return;
    }
    const QPointer<UtilityFloatingPanels> self(this);
    if (!countdown_) {
        auto* panel = new UtilityPanel(Localizer::tr("Recording Countdown"), kCountdownSize, false);
        panel->setObjectName(QStringLiteral("utilityCountdownPanel"));
        // Without an origin the panel is not moved and keeps its default position.
        if (const std::optional<QPoint> origin = countdownOrigin(dependencies_.screens)) {
            panel->move(*origin);
        }
        // The callback is copied here because the update at the end still needs it.
        panel->setContent(new CountdownView(seconds, cancel, panel));
        countdown_ = panel;
        registerPanel(panel);
        const QPointer<UtilityPanel> guard(panel);
        co_await registry().applyExclusions();
        // closeCountdown may have run during the wait. Showing the panel then would bring back a
        // countdown that has already ended.
        if (!self || !guard || countdown_ != guard) {
            co_return;
        }
        // Cancelled during the wait: the panel exists but was never shown, so it is taken out of
        // the slot and the registry again.
        if (token.isCancelled()) {
            closeCountdown();
            co_return;
        }
        panel->show();
    }
    if (auto* view = static_cast<CountdownView*>(countdown_->content())) {
        view->setSeconds(seconds, std::move(cancel));
    }
}

void UtilityFloatingPanels::closeCountdown() {
    closeSlot(countdown_);
}

// The confirmation before a recording.

QCoro::Task<bool> UtilityFloatingPanels::confirmRecording(CaptureTarget target, CancellationToken token) {
    // A request that is already cancelled returns before it can disturb another confirmation still
    // waiting.
    if (token.isCancelled()) {
        co_return false;
    }
    finishPreparation(false);  // a confirmation still waiting is answered no
    auto reply = std::make_shared<Reply>();
    preparationReply_ = reply;
    const QPointer<UtilityFloatingPanels> self(this);
    // Without settings or inputs there is no panel to answer from, and the wait ends through
    // finishPreparation in another way, such as the token or closeAll.
    if (dependencies_.settings != nullptr && dependencies_.inputs != nullptr) {
        auto* panel = new UtilityPanel(Localizer::tr("Screen Recording"), kPreparationSize, true);
        panel->setObjectName(QStringLiteral("utilityPreparationPanel"));
        if (const std::optional<QPoint> origin = preparationOrigin(dependencies_.screens, target.displayID)) {
            panel->move(*origin);
        }
        auto* view = new UtilityRecordingPreparation(
            *dependencies_.settings, *dependencies_.inputs, target,
            [self] {
                if (self) {
                    self->finishPreparation(true);
                }
            },
            [self] {
                if (self) {
                    self->finishPreparation(false);
                }
            },
            panel);
        panel->setContent(view);
        preparation_ = panel;
        registerPanel(panel);
        panel->show();
        panel->raise();
        panel->activateWindow();
        // Set after activation so that key presses go to the preparation view.
        view->setFocus();
    }
    // A cancellation may come from any thread; it only asks the main thread to answer no, and only
    // while this confirmation is still the one waiting.
    const std::weak_ptr<Reply> weakReply = reply;
    CancellationRegistration registration = token.onCancel([self, weakReply] {
        QMetaObject::invokeMethod(qApp, [self, weakReply] {
            const std::shared_ptr<Reply> waiting = weakReply.lock();
            if (self && waiting && self->preparationReply_ == waiting) {
                self->finishPreparation(false);
            }
        }, Qt::QueuedConnection);
    });
    // Nothing after this wait uses the object itself, which may have been destroyed by the time
    // the answer arrives.
    Reply::Awaiter awaiter{reply};
    const bool answer = co_await awaiter;
    if (answer) {
        // What follows records the screen: the panel must be off it, and what it covered drawn
        // again, before the first frame (which is also the recording's thumbnail).
        co_await waitForOverlaysToLeaveScreen();
    }
    co_return answer;
}

void UtilityFloatingPanels::finishPreparation(bool confirmed) {
    // Taken out of the member first, so a nested call caused by closing the panel finds no reply
    // and cannot answer in its place. The panel closes before the answer is given, and the waiter
    // resumes later still.
    const std::shared_ptr<Reply> reply = std::exchange(preparationReply_, {});
    closeSlot(preparation_);
    if (reply) {
        reply->answer(confirmed);
    }
}

// Media windows.

void UtilityFloatingPanels::openMediaWindow(const UtilityCaptureItem& item) {
    auto* window = new UtilityMediaWindow(item);
    // The window has no parent and deletes itself when closed; the list holds only guarded
    // pointers to it. It is not entered in the capture registry as the panels are.
    window->setAttribute(Qt::WA_DeleteOnClose);
    const QPointer<UtilityMediaWindow> guard(window);
    windows_.push_back(guard);
    connect(window, &UtilityMediaWindow::closing, this, [this, window] {
        // Also sweeps out entries whose window was already destroyed.
        std::erase_if(windows_, [window](const QPointer<UtilityMediaWindow>& held) { return held.isNull() || held == window; });
    });
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect frame(QPoint(0, 0), UtilityMediaWindow::kSize);
        // Centred in the available area, which leaves out space reserved by docks and bars.
        frame.moveCenter(screen->availableGeometry().center());
        window->move(frame.topLeft());
    }
    window->show();
    window->raise();
    window->activateWindow();
}

void UtilityFloatingPanels::closeAll() {
    finishPreparation(false);
    closePreview();
    closeCountdown();
    closeRecordingControls();
    // Closing a window emits closing, whose handler erases from windows_. Looping over a list
    // moved out beforehand keeps the iteration valid.
    const std::vector<QPointer<UtilityMediaWindow>> windows = std::exchange(windows_, {});
    for (const QPointer<UtilityMediaWindow>& window : windows) {
        if (window) {
            window->close();
        }
    }
}

}  // namespace brimvale
