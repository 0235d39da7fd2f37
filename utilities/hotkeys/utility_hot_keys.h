#pragma once

#include "platform/hotkeys/hot_key_registrar.h"
#include "utilities/settings/utilities_settings.h"

#include <QObject>
#include <QPointer>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <vector>

namespace brimvale {

// The system-wide registrations of the utilities' five shortcuts. Action i of the fixed action
// order is registered with id i + 1; a press of another id is ignored. The registrar must outlive
// this object or be destroyed with nothing registered. Main thread.
class UtilityHotKeys : public QObject {
    Q_OBJECT
public:
    explicit UtilityHotKeys(HotKeyRegistrar& registrar, QObject* parent = nullptr);
    ~UtilityHotKeys() override;

    // Drops every registration, then (when `enabled`) registers the enabled shortcuts that have a
    // key, in action order. Returns one text per shortcut that could not be registered, in
    // action order: "<shortcut in the desktop's words>: Shortcut is already in use.", for a
    // combination an earlier action holds as for one the system refuses.
    QStringList registerShortcuts(const UtilityShortcutMap& shortcuts, bool enabled);
    void unregisterAll();
    // Unregisters and stops delivering presses for good; `onAction` is cleared.
    void stop();

    std::size_t registrationCount() const { return registrations_.size(); }

    // Called on the main thread after the press has been received, never from inside it.
    std::function<void(UtilityShortcutAction)> onAction;

private:
    void deliver(std::uint32_t id);

    QPointer<HotKeyRegistrar> registrar_;
    QMetaObject::Connection handler_;
    std::vector<HotKeyReference> registrations_;
};

}  // namespace brimvale
