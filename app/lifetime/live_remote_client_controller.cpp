#include "app/lifetime/live_remote_client_controller.h"

#include "account/session/account_session.h"
#include "app/lifetime/remote_control_port.h"
#include "core/user_defaults.h"
#include "foundation/account_data/account_host_memory.h"
#include "foundation/connections/computer_name.h"
#include "foundation/connections/connection_memory.h"
#include "foundation/connections/local_device_identifier.h"
#include "foundation/secure_storage/credentials_keychain_service.h"
#include "foundation/secure_storage/keychain_data_store.h"
#include "files/file_transfer_coordinator.h"
#include "link/connection/tolm_connection.h"
#include "link/discovery/local_device_discovery.h"
#include "media/controller_microphone.h"
#include "media/remote_microphone_client.h"
#include "media/system_audio_client.h"
#include "media/system_audio_player.h"
#include "platform/bonjour/bonjour_client.h"
#include "platform/net/psk_network.h"
#include "platform/pasteboard/pasteboard.h"
#include "platform/video/h26x_decoder.h"
#include "remote/client/remote_client.h"
#include "tasks/store/tasks_store.h"

namespace brimvale {

LiveRemoteClientController::LiveRemoteClientController(QObject* parent)
    : RemoteClientController(parent),
      pasteboard_(makeSystemPasteboard()),
      sharing_(RemoteSharingChannels::Dependencies{pasteboard_.get(), &SharedNoteStore::shared(), sharedNoteClock}) {
    sharing_.followFiles(files_);
}

LiveRemoteClientController::~LiveRemoteClientController() = default;

void LiveRemoteClientController::attach(AccountSession& account, InternetService* internet) {
    if (client_) {
        return;
    }
    account_ = &account;
    RemoteClient::Dependencies d;
    d.account = &account;
    d.internet = internet;
    d.clock = DiagnosticsClock::system();
    const auto makeConnection = [](const SavedMacEndpoint& endpoint,
                                   const QString& code) -> std::shared_ptr<TolmConnection> {
        const SavedMacEndpoint::Address* address = endpoint.asAddress();
        if (address == nullptr) {
            // A saved service is looked up again first (`bonjour` below); its address comes here.
            return nullptr;
        }
        return TolmConnection::make(PskNetwork::system().connect(address->host,
                                                                 remoteControlPort(UserDefaults::standard()),
                                                                 TolmConnection::makeParameters(code)));
    };
    d.makeConnection = makeConnection;
    d.bonjour = BonjourClient::system();
    // This computer's own host advertises under its name with the product suffix; discovery
    // leaves it out.
    const QString ownService =
        localComputerName().value_or(QStringLiteral("My Mac")) + QString::fromUtf8(" \u00b7 Lattenmoor");
    d.makeDiscovery = [ownService](std::function<void(const std::vector<DiscoveredMac>&)> changed) {
        return std::make_unique<LocalDeviceDiscovery>(BonjourClient::system(), ownService, std::move(changed));
    };
    d.localDeviceName = localComputerName().value_or(QStringLiteral("Mac"));
    d.deviceIdentifier = LocalDeviceIdentifier::shared();
    d.decodesHevc = [] { return hasHardwareHevcDecoder(); };
    d.accountHostMemory = std::make_shared<AccountHostMemory>(account.environment().name);
    d.files = files_.sessionHandle();
    d.fileTransferKey = [] {
        KeychainDataStore store(credentialsKeychainService(), kFileTransferScopeSecretName);
        try {
            return fileTransferScopeSecret([&store] { return store.read(); },
                                           [&store](const QByteArray& key) { store.write(key); });
        } catch (const std::exception&) {
            return QByteArray();  // no vault: transfers still run, only not resumably
        }
    };
    audio_ = std::make_unique<SystemAudioClient>(SystemAudioClient::Dependencies{
        &UserDefaults::standard(), std::make_shared<SystemAudioPlayer>(), makeConnection, HostClock::system()});
    microphone_ = std::make_unique<RemoteMicrophoneClient>(std::make_shared<ControllerMicrophone>());
    assistant_.useMicrophone(*microphone_);
    d.audio = audio_.get();
    d.microphone = microphone_.get();
    d.git = &git_;
    d.importRepositories = [](const std::vector<GitRepository>& repositories, const QString& deviceID,
                              const QString& owner) {
        std::vector<TasksRepository> imported;
        imported.reserve(repositories.size());
        for (const GitRepository& repository : repositories) {
            imported.push_back(TasksRepository{repository.id, repository.name});
        }
        TasksStore::shared().importRepositories(imported, deviceID, owner);
    };
    client_ = std::make_unique<RemoteClient>(std::move(d));
    assistant_.attach(*client_);
    sharing_.attach(*client_);
    connect(client_.get(), &RemoteClient::connectedChanged, this, &RemoteClientController::connectedChanged);
    connect(client_.get(), &RemoteClient::computerNameChanged, this, &RemoteClientController::computerNameChanged);
    connect(client_.get(), &RemoteClient::startingChanged, this, &RemoteClientController::startingChanged);
    connect(client_.get(), &RemoteClient::sessionVisibleChanged, this,
            &RemoteClientController::isSessionVisibleChanged);
    connect(client_.get(), &RemoteClient::changed, this, &RemoteClientController::sessionDetailsChanged);
    connect(&account, &AccountSession::isSignedInChanged, this, &LiveRemoteClientController::accountChanged);
    accountChanged();
}

void LiveRemoteClientController::accountChanged() {
    if (!client_ || account_ == nullptr) {
        return;
    }
    const std::optional<QString> user = account_->isSignedIn() ? account_->currentUserID() : std::nullopt;
    if (!user) {
        client_->disconnect();
        client_->useHistory(nullptr, nullptr);
        return;
    }
    // Each signed-in account keeps its own last connection and saved computers.
    const QString scope = account_->environment().name + QLatin1Char('-') + *user;
    const QString libraryItem = WorkspaceLibrary::accountItemName(scope);
    client_->useHistory(
        std::make_shared<ConnectionMemory>(
            std::make_unique<KeychainDataStore>(credentialsKeychainService(), ConnectionMemory::accountItemName(scope))),
        std::make_shared<WorkspaceLibrary>(
            std::make_shared<KeychainDataStore>(credentialsKeychainService(), libraryItem),
            std::make_shared<KeychainDataStore>(credentialsKeychainService(), QStringLiteral("corrupt-") + libraryItem)));
    client_->startBrowsing();
}

void LiveRemoteClientController::detachInternet() {
    if (client_) {
        client_->forgetInternet();
    }
}

std::vector<SavedTask> LiveRemoteClientController::recentAppTasks() const {
    return client_ ? client_->recentAppTasks() : std::vector<SavedTask>();
}

bool LiveRemoteClientController::connected() const {
    return client_ && client_->connected();
}

QString LiveRemoteClientController::computerName() const {
    return client_ ? client_->computerName() : QString();
}

bool LiveRemoteClientController::isSessionVisible() const {
    return client_ && client_->isSessionVisible();
}

bool LiveRemoteClientController::starting() const {
    return client_ && client_->starting();
}

std::optional<SavedTask> LiveRemoteClientController::pendingTask() const {
    return client_ ? client_->pendingTask() : std::nullopt;
}

std::optional<QString> LiveRemoteClientController::error() const {
    return client_ ? client_->error() : std::nullopt;
}

std::optional<QString> LiveRemoteClientController::note() const {
    return client_ ? client_->note() : std::nullopt;
}

RemoteDesktopAvailability LiveRemoteClientController::hostDesktopAvailability() const {
    return client_ ? client_->hostDesktopAvailability() : RemoteDesktopAvailability::available;
}

QHash<QString, QImage> LiveRemoteClientController::appIcons() const {
    return client_ ? client_->appIcons() : QHash<QString, QImage>();
}

std::vector<RemoteWindow> LiveRemoteClientController::windows() const {
    return client_ ? client_->windows() : std::vector<RemoteWindow>();
}

std::vector<RemoteWorkspace> LiveRemoteClientController::workspaces() const {
    return client_ ? client_->workspaces() : std::vector<RemoteWorkspace>();
}

void LiveRemoteClientController::openSavedTask(const SavedTask& task) {
    if (client_) {
        client_->openSavedTask(task);
    }
}

void LiveRemoteClientController::requestCatalog() {
    if (client_) {
        client_->requestCatalog();
    }
}

bool LiveRemoteClientController::activateWorkspace(const QString& id) {
    if (!client_ || client_->starting()) {
        return false;
    }
    client_->activateWorkspace(id);
    // A request went out exactly when one is now pending.
    return client_->starting();
}

void LiveRemoteClientController::disconnect() {
    if (client_) {
        client_->disconnect();
    }
}

void LiveRemoteClientController::shutdown() {
    if (client_) {
        client_->shutdown();
    }
}

}  // namespace brimvale
