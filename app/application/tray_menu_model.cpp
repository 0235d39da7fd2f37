/*
 * Builds the tray menu as a flat list from the current state of the host, client, utilities and
 * source callbacks. Each call starts from nothing, so titles and enabled states are a snapshot,
 * while some actions read live state when clicked. Controller signals are passed on as `changed`,
 * after which the list has to be asked for again. Several actions hold `this`, so they must not
 * run once the model is gone.
 */
#include "app/application/tray_menu_model.h"

#include "account/session/account_session.h"
#include "app/application/scene_windows.h"
#include "app/lifetime/host_controller.h"
#include "app/lifetime/remote_client_controller.h"
#include "app/lifetime/shell_utilities.h"
#include "app/menus/display_relay_menu.h"
#include "displays/display_relay_model.h"
#include "foundation/localization/localizer.h"

namespace brimvale {

namespace {

// The key is both the entry's identity and the text looked up for its title. QT_TRANSLATE_NOOP at
// the callers only marks the literal for extraction; the translation happens here, so a title
// keeps the language in force when the list was built.
MenuEntry button(const char* key, std::function<void()> action, bool enabled = true) {
    return MenuEntry::button(QString::fromUtf8(key), Localizer::tr(key), std::move(action), enabled);
}

}  // namespace

TrayMenuModel::TrayMenuModel(HostController& host, RemoteClientController& client,
                             ShellUtilities& utilities, Sources sources, QObject* parent)
    : QObject(parent), host_(host), client_(client), utilities_(utilities), sources_(std::move(sources)) {
    connect(&host_, &HostController::deviceNameChanged, this, &TrayMenuModel::changed);
    connect(&client_, &RemoteClientController::connectedChanged, this, &TrayMenuModel::changed);
    connect(&client_, &RemoteClientController::isSessionVisibleChanged, this, &TrayMenuModel::changed);
}

// Connects once: repeated connections would emit `changed` several times for one relay signal. It
// is const because entries() is, hence the mutable flag and the const_cast, as connect needs a
// non-const receiver.
void TrayMenuModel::followDisplayRelay(DisplayRelayModel& relay) const {
    if (followsDisplayRelay_) {
        return;
    }
    followsDisplayRelay_ = true;
    auto* self = const_cast<TrayMenuModel*>(this);
    for (auto signal : {&DisplayRelayModel::displaysChanged, &DisplayRelayModel::monitorsChanged,
                        &DisplayRelayModel::currentChanged, &DisplayRelayModel::displayBusyChanged,
                        &DisplayRelayModel::inputBusyChanged, &DisplayRelayModel::displayMessageChanged,
                        &DisplayRelayModel::inputMessageChanged}) {
        connect(&relay, signal, self, &TrayMenuModel::changed);
    }
}

std::vector<MenuEntry> TrayMenuModel::entries() const {
    std::vector<MenuEntry> items;
    const auto openWindow = sources_.openWindow;

    items.push_back(button(QT_TRANSLATE_NOOP("Localizable", "Open Brimvale"),
                           [openWindow] { openWindow(SceneWindows::kMain); }));
    if (sources_.permissionGuidePresented()) {
        items.push_back(
            button(QT_TRANSLATE_NOOP("Localizable", "Permission guide"), sources_.focusPermissionGuide));
        items.push_back(button(QT_TRANSLATE_NOOP("Localizable", "Close permission guide"),
                               sources_.closePermissionGuide));
    }
    items.push_back(MenuEntry::separator());

    // This callback may be empty, and calling an empty std::function throws. The separators around
    // it stay either way, so two then stand side by side.
    if (sources_.utilitiesEntries) {
        for (auto& entry : sources_.utilitiesEntries()) {
            items.push_back(std::move(entry));
        }
    }
    items.push_back(MenuEntry::separator());

    items.push_back(MenuEntry::toggle(QStringLiteral("Keep awake"), Localizer::tr("Keep awake"),
                                      sources_.keepAwakeEnabled(), sources_.setKeepAwakeEnabled));
    if (sources_.keepAwakeFailed()) {
        items.push_back(
            button(QT_TRANSLATE_NOOP("Localizable", "Retry Keep awake"), sources_.retryKeepAwake));
    }
    items.push_back(MenuEntry::separator());

    DisplayRelayModel& relay = utilities_.displayRelay();
    followDisplayRelay(relay);
    // The request is set first, so it is already in place when the main window is asked to open.
    const auto openDisplaySettings = [this, openWindow] {
        utilities_.setNavigationRequest(UtilityTool::displayRelay);
        openWindow(SceneWindows::kMain);
    };
    for (auto& entry : displayRelayMenu(relay, openDisplaySettings, utilities_.account().isSignedIn())) {
        items.push_back(std::move(entry));
    }

    // Kept for the host block below, which adds a separator only if this block did not.
    const bool connected = client_.connected();
    if (connected) {
        items.push_back(MenuEntry::separator());
        const bool visible = client_.isSessionVisible();
        items.push_back(button(visible ? QT_TRANSLATE_NOOP("Localizable", "Open remote window")
                                       : QT_TRANSLATE_NOOP("Localizable", "Open connected computer"),
                               [this, openWindow] {
                                   // Visibility is read again at the click, because the session
                                   // may have been shown or hidden since the menu was built.
                                   openWindow(client_.isSessionVisible() ? SceneWindows::kRemoteDesktop
                                                                         : SceneWindows::kMain);
                               }));
        items.push_back(button(QT_TRANSLATE_NOOP("Localizable", "Disconnect remote computer"),
                               [this] { client_.disconnect(); }));
    }
    if (host_.hasPeer() && host_.deviceName().has_value()) {
        if (!connected) {
            items.push_back(MenuEntry::separator());
        }
        items.push_back(button(QT_TRANSLATE_NOOP("Localizable", "Disconnect"), [this] {
            // The peer may have left while the menu was open, so it is checked again; the session
            // is reset in both cases.
            if (host_.hasPeer()) {
                host_.cancelPeer();
            }
            host_.resetSession(std::nullopt);
        }));
    }
    items.push_back(MenuEntry::separator());
    items.push_back(button(QT_TRANSLATE_NOOP("Localizable", "Quit Brimvale"), sources_.quit));
    return items;
}

}  // namespace brimvale
