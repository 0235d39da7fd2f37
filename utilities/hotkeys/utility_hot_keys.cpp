/*
 * Turns the stored shortcuts into registrations and their presses back into actions. Registering
 * starts from nothing each time, so it can be repeated after any change of settings. A press
 * travels from the registrar's signal through the event loop to deliver(), which finds the action
 * by its id and calls onAction.
 */
#include "utilities/hotkeys/utility_hot_keys.h"

#include "foundation/localization/localizer.h"
#include "utilities/hotkeys/shortcut_desktop_text.h"

#include <QSet>

namespace brimvale {

UtilityHotKeys::UtilityHotKeys(HotKeyRegistrar& registrar, QObject* parent) : QObject(parent), registrar_(&registrar) {
    handler_ = connect(&registrar, &HotKeyRegistrar::pressed, this, [this](std::uint32_t id) {
        // The press is answered at once; the action runs from the event loop, and not at all
        // once this object is gone or stopped.
        QMetaObject::invokeMethod(this, [this, id] { deliver(id); }, Qt::QueuedConnection);
    });
}

UtilityHotKeys::~UtilityHotKeys() {
    unregisterAll();
    disconnect(handler_);
}

QStringList UtilityHotKeys::registerShortcuts(const UtilityShortcutMap& shortcuts, bool enabled) {
    // Done before `enabled` is looked at, so a call with false leaves nothing registered. It also
    // frees the combinations this object holds, which could otherwise clash with the new ones.
    unregisterAll();
    QStringList errors;
    if (!enabled || registrar_ == nullptr) {
        return errors;
    }
    QSet<QString> used;
    // The id follows the place in the action order and not the count of registrations: with the
    // second action skipped, the third still gets id 3.
    for (std::size_t index = 0; index < kUtilityShortcutActions.size(); ++index) {
        const auto found = shortcuts.find(kUtilityShortcutActions[index]);
        if (found == shortcuts.end() || !found->second.enabled || found->second.key.isEmpty()) {
            continue;
        }
        const UtilityShortcut& shortcut = found->second;
        const QString errorText =
            shortcutDesktopText(shortcut) + QStringLiteral(": ") + Localizer::tr("Shortcut is already in use.");
        // Two shortcuts clash by key code and modifiers, whatever their key text says.
        const QString combination = QStringLiteral("%1:%2").arg(shortcut.keyCode).arg(shortcut.modifiers);
        if (used.contains(combination)) {
            errors << errorText;
            continue;
        }
        // Noted before the registrar answers, so a later duplicate of a refused combination is
        // reported without asking again.
        used.insert(combination);
        const auto reference =
            registrar_->registerHotKey(shortcut.keyCode, shortcut.modifiers, static_cast<std::uint32_t>(index + 1));
        if (reference) {
            registrations_.push_back(*reference);
        } else {
            errors << errorText;
        }
    }
    return errors;
}

void UtilityHotKeys::unregisterAll() {
    // The pointer is null once the registrar is destroyed; the references are then just forgotten.
    if (registrar_ != nullptr) {
        for (const HotKeyReference reference : registrations_) {
            registrar_->unregisterHotKey(reference);
        }
    }
    registrations_.clear();
}

// A press already queued still reaches deliver() but finds no onAction there.
void UtilityHotKeys::stop() {
    unregisterAll();
    disconnect(handler_);
    onAction = nullptr;
}

void UtilityHotKeys::deliver(std::uint32_t id) {
    // Checked first because id - 1 is used as an index: 0 would wrap around.
    if (id < 1 || id > kUtilityShortcutActions.size() || !onAction) {
        return;
    }
    onAction(kUtilityShortcutActions[id - 1]);
}

}  // namespace brimvale
