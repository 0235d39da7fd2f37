#pragma once

#include "platform/hotkeys/hot_key_registrar.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QEventLoop>
#include <QString>
#include <QVariantMap>

#include <chrono>
#include <map>

namespace brimvale {

// Hot keys through the desktop portal's GlobalShortcuts interface, for Wayland sessions where no
// client may grab keys. Each registration is a portal session of its own binding one shortcut
// with the combination as its preferred trigger ("CTRL+ALT+LOGO+4"); the desktop may ask the user
// and may refuse. A portal that is missing, answers late, cancels or answers something malformed
// refuses the registration. The portal answers through signals, so a registration waits for
// them in a local event loop.
class PortalHotKeyRegistrar : public HotKeyRegistrar {
    Q_OBJECT
public:
    explicit PortalHotKeyRegistrar(QDBusConnection bus = QDBusConnection::sessionBus(),
                                   std::chrono::milliseconds answerWait = std::chrono::seconds(60));
    ~PortalHotKeyRegistrar() override;

    std::optional<HotKeyReference> registerHotKey(std::uint32_t keyCode, std::uint32_t modifiers,
                                                  std::uint32_t id) override;
    void unregisterHotKey(HotKeyReference reference) override;

    // The trigger text of a combination (the freedesktop shortcut notation, keys by their
    // keysym names on a US layout); nothing for a key with no place on a keyboard.
    static std::optional<QString> triggerFor(std::uint32_t keyCode, std::uint32_t modifiers);

private Q_SLOTS:
    void onActivated(const QDBusMessage& message);
    void onResponse(uint response, const QVariantMap& results);

private:
    struct Registration {
        QString session;
        QString shortcutId;
        std::uint32_t id = 0;
    };

    bool portalAvailable();
    // Calls `method` and waits for its Request's answer; nothing unless the answer is a success.
    std::optional<QVariantMap> request(const QString& method, QList<QVariant> arguments, const QString& token);
    void closeSession(const QString& session);

    QDBusConnection bus_;
    std::chrono::milliseconds answerWait_;
    std::optional<bool> available_;
    std::map<HotKeyReference, Registration> registrations_;
    HotKeyReference next_ = 1;
    std::optional<std::pair<uint, QVariantMap>> answer_;
    QEventLoop* waiting_ = nullptr;
};

}  // namespace brimvale
