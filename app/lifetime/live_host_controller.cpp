#include "app/lifetime/live_host_controller.h"

#include "account/session/account_session.h"
#include "core/user_defaults.h"
#include "foundation/connections/computer_name.h"
#include "foundation/connections/host_pairing_code_store.h"
#include "foundation/connections/local_device_identifier.h"
#include "foundation/secure_storage/credentials_keychain_service.h"
#include "foundation/secure_storage/keychain_data_store.h"
#include "link/authorization/host_code_attempt_limiter.h"
#include "link/connection/tolm_connection.h"
#include "link/internet/internet_service.h"
#include "media/desktop_media_services.h"
#include "platform/bonjour/bonjour_client.h"
#include "platform/input/input_injector.h"
#include "platform/net/psk_network.h"
#include "platform/power/logind_session_source.h"
#include "platform/windows/x11_window_list.h"
#include "remote/host_controller/host_desktop_access.h"
#include "remote/host_controller/remote_host_controller.h"

#include <QDBusConnection>

namespace brimvale {

LiveHostController::LiveHostController(QObject* parent) : HostController(parent) {}

LiveHostController::~LiveHostController() = default;

void LiveHostController::attach(AccountSession& account, InternetService* internet) {
    if (controller_) {
        return;
    }
    const bool hasDisplay = !qgetenv("DISPLAY").isEmpty();
    login_ = std::make_shared<LogindSessionSource>(QDBusConnection::systemBus(), QDBusConnection::sessionBus());
    desktop_ = std::make_unique<HostDesktopAccess>(login_);
    if (hasDisplay) {
        windows_ = std::make_unique<X11WindowList>();
        injector_ = makeInputInjector();
    }
    RemoteHostController::Dependencies d;
    d.account = &account;
    d.internet = internet;
    d.network = &PskNetwork::system();
    d.bonjour = BonjourClient::system();
    d.codeStorage = std::make_shared<KeychainDataStore>(credentialsKeychainService(), HostPairingCodeStore::kItemName);
    d.attemptStorage = HostCodeAttemptLimiter::storageFor(account.environment().name);
    d.attemptSetAside = HostCodeAttemptLimiter::setAsideStorageFor(account.environment().name);
    d.defaults = &UserDefaults::standard();
    d.clock = DiagnosticsClock::system();
    d.computerName = [] { return localComputerName(); };
    // On X11, capture and input need no grant: a display is all hosting needs.
    d.desktopPresent = [] { return !qgetenv("DISPLAY").isEmpty(); };
    d.deviceIdentifier = LocalDeviceIdentifier::shared();
    d.desktopAccess = desktop_.get();
    d.windows = windows_.get();
    d.injector = injector_.get();
    if (hasDisplay) {
        d.makeMedia = [windows = windows_.get()](std::shared_ptr<TolmConnection> connection) {
            DesktopMediaServices::Dependencies media;
            media.connection = std::move(connection);
            media.windowFrame = [windows](std::uint32_t id) -> std::optional<QRect> {
                if (const std::optional<DesktopWindow> window = windows->readWindow(id)) {
                    return window->frame;
                }
                return std::nullopt;
            };
            return std::unique_ptr<MediaServices>(std::make_unique<DesktopMediaServices>(std::move(media)));
        };
    }
    d.serviceAddress = account.environment().originText();
    controller_ = std::make_unique<RemoteHostController>(std::move(d));
    connect(controller_.get(), &RemoteHostController::deviceNameChanged, this, &HostController::deviceNameChanged);
}

void LiveHostController::detachInternet() {
    if (controller_) {
        controller_->forgetInternet();
    }
}

bool LiveHostController::hasPeer() const {
    return controller_ && controller_->hasPeer();
}

void LiveHostController::cancelPeer() {
    if (controller_) {
        controller_->cancelPeer();
    }
}

std::optional<QString> LiveHostController::deviceName() const {
    return controller_ ? controller_->deviceName() : std::nullopt;
}

void LiveHostController::resetSession(const std::optional<QString>& status) {
    if (controller_) {
        controller_->cancelPeer();
        controller_->endSession(status);
    }
}

void LiveHostController::stop() {
    if (controller_) {
        controller_->shutdown();
    }
}

}  // namespace brimvale
