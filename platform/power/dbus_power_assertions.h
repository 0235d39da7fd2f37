#pragma once

#include "platform/power/power_assertion_api.h"

#include <QDBusConnection>
#include <QDBusUnixFileDescriptor>
#include <QLoggingCategory>

#include <cstdint>
#include <map>
#include <memory>
#include <variant>

namespace brimvale {

Q_DECLARE_LOGGING_CATEGORY(lcPower)

// Power requests over D-Bus. "PreventUserIdleSystemSleep" is a logind inhibitor lock
// (org.freedesktop.login1.Manager.Inhibit with "idle:sleep" and mode "block") on the system bus:
// the lock lasts as long as we hold the file descriptor logind returns, so releasing it closes
// that descriptor. "PreventUserIdleDisplaySleep" is the session's screen saver inhibitor
// (org.freedesktop.ScreenSaver.Inhibit, given back with UnInhibit and its cookie).
//
// Calls are synchronous, with a short timeout, and made from the main thread. D-Bus errors become
// return codes: an access refusal kNotPermitted, a missing service kUnsupported, no answer in
// time kNotResponding, anything else kError.
class DBusPowerAssertions : public std::enable_shared_from_this<DBusPowerAssertions> {
public:
    DBusPowerAssertions(QDBusConnection systemBus, QDBusConnection sessionBus, QString name);

    // The function values over the desktop's own buses, for requests named `name`.
    static PowerAssertionApi live(const QString& name);

    // Function values bound to this object; they keep it alive.
    PowerAssertionApi api();

    std::int32_t create(const QString& type, std::uint32_t& id);
    std::int32_t release(std::uint32_t id);

private:
    struct ScreenSaverCookie {
        std::uint32_t cookie;
    };
    using Held = std::variant<QDBusUnixFileDescriptor, ScreenSaverCookie>;

    std::int32_t createSleepInhibitor(std::uint32_t& id);
    std::int32_t createDisplayInhibitor(std::uint32_t& id);
    std::uint32_t remember(Held held);

    QDBusConnection systemBus_;
    QDBusConnection sessionBus_;
    QString name_;
    std::uint32_t nextID_ = 1;
    std::map<std::uint32_t, Held> held_;
};

}  // namespace brimvale
