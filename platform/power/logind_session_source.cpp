/*
 * Turns D-Bus signals from logind and the desktop's screen saver into the signals of
 * LoginSessionSource, and answers currentState() with a blocking property read. The constructor
 * subscribes to the sleep and screen saver signals at once. Signals of the session itself need its
 * object path, which attachSession() looks up; currentState() tries that again until it succeeds.
 * An empty sessionPath_ means not attached yet, and once set it is never cleared.
 */
#include "platform/power/logind_session_source.h"

#include "platform/power/dbus_power_assertions.h"

#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusReply>
#include <QDBusVariant>

namespace brimvale {

namespace {

constexpr int kLogindCallTimeoutMs = 5000;
const QString kLogind = QStringLiteral("org.freedesktop.login1");
const QString kSessionInterface = QStringLiteral("org.freedesktop.login1.Session");
const QString kProperties = QStringLiteral("org.freedesktop.DBus.Properties");
const QString kLocked = QStringLiteral("LockedHint");
const QString kActive = QStringLiteral("Active");

// A missing or non-boolean value counts as false.
bool boolean(const QVariantMap& values, const QString& key) {
    const QVariant value = values.value(key);
    // toBool() alone would also convert other types, so a number 1 would read as true.
    return value.typeId() == QMetaType::Bool && value.toBool();
}

}  // namespace

LogindSessionSource::LogindSessionSource(QDBusConnection systemBus, QDBusConnection sessionBus,
                                         QObject* parent)
    : LoginSessionSource(parent), systemBus_(std::move(systemBus)), sessionBus_(std::move(sessionBus)) {
    // SLOT() names are matched at run time: a slot renamed or given other parameters still
    // compiles, but its event no longer arrives.
    systemBus_.connect(kLogind, QStringLiteral("/org/freedesktop/login1"),
                       QStringLiteral("org.freedesktop.login1.Manager"), QStringLiteral("PrepareForSleep"),
                       this, SLOT(onPrepareForSleep(bool)));
    sessionBus_.connect(QStringLiteral("org.freedesktop.ScreenSaver"),
                        QStringLiteral("/org/freedesktop/ScreenSaver"),
                        QStringLiteral("org.freedesktop.ScreenSaver"), QStringLiteral("ActiveChanged"), this,
                        SLOT(onScreenSaverActiveChanged(bool)));
    // Finding no session here is not an error, since currentState() attempts it again.
    attachSession();
}

bool LogindSessionSource::attachSession() {
    if (!sessionPath_.isEmpty()) {
        return true;
    }
    if (!systemBus_.isConnected()) {
        return false;
    }
    auto call = QDBusMessage::createMethodCall(kLogind, QStringLiteral("/org/freedesktop/login1"),
                                               QStringLiteral("org.freedesktop.login1.Manager"),
                                               QStringLiteral("GetSession"));
    call << QStringLiteral("auto");
    // Blocks the calling thread until logind answers, for at most 5000 ms.
    const QDBusReply<QDBusObjectPath> reply = systemBus_.call(call, QDBus::Block, kLogindCallTimeoutMs);
    if (!reply.isValid()) {
        qCInfo(lcPower) << "No login session found:" << reply.error().name();
        return false;
    }
    // From here on the early return above skips the lookup, so the path is stored only after a
    // valid reply.
    sessionPath_ = reply.value().path();
    systemBus_.connect(kLogind, sessionPath_, kSessionInterface, QStringLiteral("Lock"), this,
                       SLOT(onLock()));
    systemBus_.connect(kLogind, sessionPath_, kSessionInterface, QStringLiteral("Unlock"), this,
                       SLOT(onUnlock()));
    systemBus_.connect(kLogind, sessionPath_, kProperties, QStringLiteral("PropertiesChanged"), this,
                       SLOT(onSessionPropertiesChanged(QString, QVariantMap, QStringList)));
    return true;
}

std::optional<LoginSessionState> LogindSessionSource::currentState() {
    if (!attachSession()) {
        return std::nullopt;
    }
    auto call = QDBusMessage::createMethodCall(kLogind, sessionPath_, kProperties, QStringLiteral("GetAll"));
    call << kSessionInterface;
    // A second blocking call when attachSession() has just made its own: the first successful
    // attach and this read can take up to 10 s together.
    const QDBusReply<QVariantMap> reply = systemBus_.call(call, QDBus::Block, kLogindCallTimeoutMs);
    if (!reply.isValid()) {
        qCInfo(lcPower) << "The login session cannot be read:" << reply.error().name();
        return std::nullopt;
    }
    // Both values come from one GetAll reply, so they describe the same moment.
    return LoginSessionState{boolean(reply.value(), kLocked), boolean(reply.value(), kActive)};
}

void LogindSessionSource::onPrepareForSleep(bool start) {
    if (start) {
        Q_EMIT willSleep();
    } else {
        Q_EMIT didWake();
    }
}

void LogindSessionSource::onScreenSaverActiveChanged(bool active) {
    if (active) {
        Q_EMIT displaysDidSleep();
    } else {
        Q_EMIT displaysDidWake();
    }
}

void LogindSessionSource::onLock() {
    Q_EMIT screenLocked();
}

void LogindSessionSource::onUnlock() {
    Q_EMIT screenUnlocked();
}

void LogindSessionSource::onSessionPropertiesChanged(const QString& interfaceName, const QVariantMap& changed,
                                                     const QStringList& invalidated) {
    // PropertiesChanged comes from the object's shared properties interface and names the
    // interface concerned in its first argument.
    if (interfaceName != kSessionInterface) {
        return;
    }
    // A value that was only invalidated is read again; whoever listens re-reads the state anyway.
    if (changed.contains(kLocked) || invalidated.contains(kLocked)) {
        // Lock and a change of LockedHint both end in screenLocked(), so listeners may hear of one
        // lock twice.
        const auto state = currentState();
        if (state && state->locked) {
            Q_EMIT screenLocked();
        } else {
            Q_EMIT screenUnlocked();
        }
    }
    if (changed.contains(kActive) || invalidated.contains(kActive)) {
        // With {"Active": true} in changed, the value is used without a call. If Active is only
        // invalidated, it costs a blocking read, and a failed read counts as not active.
        const bool active = changed.contains(kActive) ? boolean(changed, kActive)
                                                      : currentState().value_or(LoginSessionState{}).active;
        if (active) {
            Q_EMIT sessionDidBecomeActive();
        } else {
            Q_EMIT sessionDidResignActive();
        }
    }
}

}  // namespace brimvale
