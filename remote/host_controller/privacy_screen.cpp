#include "remote/host_controller/privacy_screen.h"

#include "foundation/localization/localizer.h"
#include "remote/host_controller/privacy_cover_window.h"
#include "remote/host_controller/privacy_input_tap.h"

#include <QCursor>
#include <QLoggingCategory>
#include <QLineEdit>
#include <QPointer>
#include <QThreadPool>
#include <QTimer>

#include <algorithm>

namespace brimvale {

namespace {
Q_LOGGING_CATEGORY(lcPrivacyPower, "brimvale.privacy.power")
}  // namespace

PrivacyScreen::PrivacyScreen(Dependencies dependencies, QObject* parent)
    : QObject(parent),
      d_(std::move(dependencies)),
      mailbox_(new QObject, [](QObject* mailbox) { mailbox->deleteLater(); }) {}

PrivacyScreen::~PrivacyScreen() {
    stop();
}

PrivacyScreen::Start PrivacyScreen::start(bool checkDisplays, bool keepAwake) {
    if (showing_) {
        if (keepAwake) {
            keepAwakeRequested_ = true;
            updatePowerAssertions();
        }
        return Start::started;
    }
    if (!consoleAvailable_) {
        return Start::unavailable;
    }
    if (checkDisplays && d_.monitors().empty()) {
        return Start::noDisplay;
    }
    if (d_.devices == nullptr || !d_.makeListener) {
        return Start::unavailable;
    }
    // Reports come on the listener's thread; the screen takes them up on its own, and only from
    // the tap it still runs.
    auto tap = std::make_unique<PrivacyInputTap>(
        d_.makeListener(), d_.injectedDevices ? d_.injectedDevices() : std::set<std::uint16_t>{},
        [this, self = QPointer<PrivacyScreen>(this)](PrivacyInputTap::Action action, QUuid attempt) {
            QMetaObject::invokeMethod(
                this,
                [this, self, action, attempt] {
                    if (self == nullptr || tap_ == nullptr) {
                        return;
                    }
                    if (action == PrivacyInputTap::Action::drained) {
                        presentPasswordPrompt(attempt);
                        return;
                    }
                    beginUnlock();
                    if (tap_) {
                        tap_->clearUnlockRequest();
                    }
                },
                Qt::QueuedConnection);
        });
    if (!tap->start()) {
        return Start::unavailable;
    }
    auto hold = std::make_unique<LocalInputHold>(*d_.devices);
    if (!hold->holdAll()) {
        tap->stop();
        return Start::unavailable;
    }
    tap_ = std::move(tap);
    hold_ = std::move(hold);
    showing_ = true;
    keepAwakeRequested_ = keepAwake;
    updatePowerAssertions();
    layoutCovers();
    return Start::started;
}

void PrivacyScreen::setPowerPaused(PowerPause reason, bool paused) {
    if (paused) {
        powerPauses_.insert(reason);
    } else {
        powerPauses_.erase(reason);
    }
    updatePowerAssertions();
}

void PrivacyScreen::updatePowerAssertions() {
    const bool wanted = showing_ && keepAwakeRequested_ && consoleAvailable_ && powerPauses_.empty();
    if (!d_.power.create || !d_.power.release || wanted == !powerAssertions_.empty()) {
        return;
    }
    if (wanted) {
        for (const char* type : {PowerAssertionApi::kPreventUserIdleDisplaySleep,
                                 PowerAssertionApi::kPreventUserIdleSystemSleep}) {
            std::uint32_t id = 0;
            const std::int32_t code = d_.power.create(QString::fromLatin1(type), id);
            if (code != PowerAssertionApi::kSuccess) {
                qCWarning(lcPrivacyPower) << "Could not keep the computer awake under the privacy screen:" << Qt::hex
                                     << code;
                break;
            }
            powerAssertions_.push_back(id);
        }
        if (powerAssertions_.size() == 2) {
            return;
        }
        // Half a keep-awake is none: what was taken goes back, and the next change tries again.
    }
    std::vector<std::uint32_t> kept;
    for (const std::uint32_t id : powerAssertions_) {
        if (d_.power.release(id) != PowerAssertionApi::kSuccess) {
            kept.push_back(id);
        }
    }
    if (!kept.empty()) {
        qCWarning(lcPrivacyPower) << "Could not let the computer sleep again after the privacy screen";
    }
    powerAssertions_ = std::move(kept);
}

void PrivacyScreen::stop() {
    if (!showing_ && !tap_) {
        return;
    }
    showing_ = false;
    keepAwakeRequested_ = false;
    updatePowerAssertions();
    endAuthentication();
    covers_.clear();
    publishCoverWindows();
    if (tap_) {
        tap_->stop();
        tap_.reset();
    }
    hold_.reset();
    keyboard_.clear();
}

PrivacyScreen::Phase PrivacyScreen::phase() const {
    if (!showing_) {
        return Phase::hidden;
    }
    if (attempt_.isNull()) {
        return Phase::covered;
    }
    return passwordPresented_ ? Phase::prompt : Phase::draining;
}

void PrivacyScreen::layoutCovers() {
    if (!showing_) {
        return;
    }
    const std::vector<QRect> monitors = d_.monitors();
    std::vector<std::unique_ptr<PrivacyCoverWindow>> kept;
    for (const QRect& rect : monitors) {
        const auto existing = std::ranges::find_if(covers_, [&rect](const auto& cover) {
            return cover != nullptr && cover->geometry() == rect;
        });
        if (existing != covers_.end()) {
            kept.push_back(std::move(*existing));
            continue;
        }
        auto cover = std::make_unique<PrivacyCoverWindow>(rect);
        cover->show();
        cover->setPointerPassThrough(true);
        kept.push_back(std::move(cover));
    }
    // A cover whose monitor went takes the prompt with it.
    const bool authenticationKept = std::ranges::any_of(
        kept, [this](const auto& cover) { return cover.get() == authenticationWindow_; });
    if (authenticationWindow_ != nullptr && !authenticationKept) {
        authenticationWindow_ = nullptr;
        endAuthentication();
    }
    covers_ = std::move(kept);
    publishCoverWindows();
    updateTapMode();
    changed();
}

void PrivacyScreen::publishCoverWindows() {
    if (d_.captureExclusions == nullptr) {
        return;
    }
    std::vector<std::uint32_t> windows;
    for (const auto& cover : covers_) {
        windows.push_back(static_cast<std::uint32_t>(cover->winId()));
    }
    d_.captureExclusions->set(std::move(windows));
}

void PrivacyScreen::beginUnlock() {
    if (!showing_ || !consoleAvailable_ || !attempt_.isNull() || covers_.empty()) {
        return;
    }
    const QPoint pointer = QCursor::pos();
    const auto under = std::ranges::find_if(covers_, [&pointer](const auto& cover) {
        return cover->geometry().contains(pointer);
    });
    authenticationWindow_ = under != covers_.end() ? under->get() : covers_.front().get();
    attempt_ = QUuid::createUuid();
    updateTapMode();
    changed();
    // The local devices float while covered, so no input of theirs is queued for a window: the
    // prompt comes at once, in a step of its own so that a cancel in between still counts.
    QTimer::singleShot(0, this, [this, attempt = attempt_] { presentPasswordPrompt(attempt); });
}

void PrivacyScreen::presentPasswordPrompt(QUuid attempt) {
    if (attempt_ != attempt || passwordPresented_ || authenticationWindow_ == nullptr) {
        return;
    }
    passwordPresented_ = true;
    if (hold_) {
        hold_->setKeyboardsHeld(false);
    }
    PrivacyCoverWindow* window = authenticationWindow_;
    window->setPointerPassThrough(false);
    window->showPrompt([this, attempt](QString password) { submitPassword(password, attempt); },
                       [this] { cancelAuthentication(); });
    window->raise();
    window->activateWindow();
    if (d_.grabKeyboard) {
        window->passwordField()->grabKeyboard();
    }
    updateTapMode();
    changed();
}

void PrivacyScreen::submitPassword(const QString& password, QUuid attempt) {
    if (attempt_ != attempt || password.isEmpty() || authenticationWindow_ == nullptr) {
        return;
    }
    const auto now = d_.now();
    if (verifying_ || now < nextAttempt_) {
        authenticationWindow_->showFeedback(Localizer::tr("Try again in a moment."));
        return;
    }
    nextAttempt_ = now + kCheckSpacing;
    verifying_ = true;
    QByteArray secret = password.toUtf8();
    QThreadPool::globalInstance()->start([check = d_.passwordCheck, user = d_.userName, secret, mailbox = mailbox_,
                                          self = QPointer<PrivacyScreen>(this), attempt]() mutable {
        const bool accepted = check != nullptr && check->check(user, secret);
        secret.fill('\0');
        QMetaObject::invokeMethod(
            mailbox.get(),
            [self, accepted, attempt] {
                if (self != nullptr) {
                    self->finishVerification(accepted, attempt);
                }
            },
            Qt::QueuedConnection);
    });
    secret.fill('\0');
}

void PrivacyScreen::finishVerification(bool accepted, QUuid attempt) {
    verifying_ = false;
    if (accepted) {
        backoff_.recordSuccess();
    } else {
        backoff_.recordFailure();
        nextAttempt_ = std::max(nextAttempt_, d_.now() + backoff_.waitBeforeNextCheck());
    }
    if (attempt_ != attempt || authenticationWindow_ == nullptr) {
        return;
    }
    if (accepted) {
        stop();
        changed();
        return;
    }
    authenticationWindow_->showFeedback(Localizer::tr("Could not verify the login password."));
}

void PrivacyScreen::cancelAuthentication() {
    if (attempt_.isNull()) {
        return;
    }
    endAuthentication();
    changed();
}

void PrivacyScreen::endAuthentication() {
    passwordPresented_ = false;
    if (authenticationWindow_ != nullptr) {
        PrivacyCoverWindow* window = authenticationWindow_;
        window->passwordField()->releaseKeyboard();
        window->hidePrompt();
        window->setPointerPassThrough(true);
    }
    if (hold_) {
        hold_->setKeyboardsHeld(true);
    }
    authenticationWindow_ = nullptr;
    attempt_ = QUuid();
    updateTapMode();
}

void PrivacyScreen::setConsoleAvailable(bool available) {
    if (available == consoleAvailable_) {
        return;
    }
    consoleAvailable_ = available;
    updatePowerAssertions();
    cancelAuthentication();
    keyboard_.clear();
    // The system's own lock screen needs the local keyboard and pointer: they come back while the
    // console is elsewhere, and float again when it returns.
    if (hold_) {
        if (available) {
            hold_->holdAll();
        } else {
            hold_->releaseAll();
        }
    }
    updateTapMode();
    if (available && showing_) {
        layoutCovers();
    } else {
        changed();
    }
}

PrivacyTapMode PrivacyScreen::tapMode() const {
    if (!showing_ || !consoleAvailable_) {
        return PrivacyTapMode::system();
    }
    if (attempt_.isNull()) {
        return PrivacyTapMode::covered(!covers_.empty());
    }
    if (passwordPresented_ && authenticationWindow_ != nullptr) {
        return PrivacyTapMode::password(authenticationWindow_->geometry(),
                                        static_cast<std::uint32_t>(authenticationWindow_->winId()),
                                        authenticationWindow_->isActiveWindow());
    }
    return PrivacyTapMode::draining(attempt_, std::nullopt);
}

void PrivacyScreen::updateTapMode() {
    if (tap_) {
        tap_->setMode(tapMode());
    }
}

RemoteDesktopAvailability PrivacyScreen::availability() const {
    if (!attempt_.isNull()) {
        return RemoteDesktopAvailability::privacyAuthentication;
    }
    if (d_.secureInput()) {
        return RemoteDesktopAvailability::privacySecureInput;
    }
    const bool complete = showing_ && !covers_.empty() && tap_ != nullptr && tap_->isEnabled() && hold_ != nullptr;
    return complete ? RemoteDesktopAvailability::privacyScreen : RemoteDesktopAvailability::privacyUnavailable;
}

bool PrivacyScreen::admitsInjectedPointer(const PointerEvent& event) const {
    PrivacyTapEvent tapEvent;
    tapEvent.own = true;
    tapEvent.sessionRelease = event.releaseMarker;
    tapEvent.location = event.at;
    switch (event.action) {
        case PointerAction::moved: tapEvent.type = PrivacyEventType::mouseMoved; break;
        case PointerAction::leftDown: tapEvent.type = PrivacyEventType::leftMouseDown; break;
        case PointerAction::leftUp: tapEvent.type = PrivacyEventType::leftMouseUp; break;
        case PointerAction::leftDragged: tapEvent.type = PrivacyEventType::leftMouseDragged; break;
        case PointerAction::rightDown: tapEvent.type = PrivacyEventType::rightMouseDown; break;
        case PointerAction::rightUp: tapEvent.type = PrivacyEventType::rightMouseUp; break;
        case PointerAction::rightDragged: tapEvent.type = PrivacyEventType::rightMouseDragged; break;
    }
    return tapMode().decide(tapEvent, false, false).kind == PrivacyTapDecision::Kind::pass;
}

std::optional<KeyEvent> PrivacyScreen::routeInjectedKey(const KeyEvent& event) {
    PrivacyCoverKeyboard::Key key;
    key.kind = event.flagsChanged ? PrivacyCoverKeyboard::Key::Kind::flagsChanged
               : event.down       ? PrivacyCoverKeyboard::Key::Kind::down
                                  : PrivacyCoverKeyboard::Key::Kind::up;
    key.keyCode = event.virtualKey;
    key.own = true;
    key.sessionRelease = event.releaseMarker;
    key.repeat = event.autorepeat;
    PrivacyCoverKeyboard::Situation situation;
    situation.showing = showing_;
    situation.consoleAvailable = consoleAvailable_;
    switch (phase()) {
        case Phase::hidden:
        case Phase::covered: situation.phase = PrivacyCoverKeyboard::Phase::covered; break;
        case Phase::draining: situation.phase = PrivacyCoverKeyboard::Phase::draining; break;
        case Phase::prompt: situation.phase = PrivacyCoverKeyboard::Phase::prompt; break;
    }
    situation.secure = showing_ && d_.secureInput();
    // The covers never hold the keyboard here: an injected key goes to the window with the focus,
    // or to the process it names.
    situation.defaultTarget = PrivacyCoverKeyboard::Target{event.processID.value_or(0), std::nullopt};
    const PrivacyCoverKeyboard::Route route = keyboard_.route(key, situation);
    switch (route.kind) {
        case PrivacyCoverKeyboard::Route::Kind::deliver:
            return event;
        case PrivacyCoverKeyboard::Route::Kind::send: {
            KeyEvent routed = event;
            routed.processID = route.target && route.target->pid != 0
                                   ? std::optional<std::int32_t>(static_cast<std::int32_t>(route.target->pid))
                                   : std::nullopt;
            return routed;
        }
        case PrivacyCoverKeyboard::Route::Kind::swallow:
        case PrivacyCoverKeyboard::Route::Kind::beginUnlock:
            break;
    }
    return std::nullopt;
}

void PrivacyScreen::changed() {
    if (onChange) {
        onChange();
    }
}

}  // namespace brimvale
