#include "platform/power/dbus_power_assertions.h"

#include <QDBusError>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusReply>

namespace brimvale {

Q_LOGGING_CATEGORY(lcPower, "brimvale.Power")

namespace {

constexpr int kInhibitCallTimeoutMs = 5000;
const QString kApplicationName = QStringLiteral("Brimvale");

std::int32_t returnCode(const QDBusError& error) {
    switch (error.type()) {
        case QDBusError::AccessDenied:
            return PowerAssertionApi::kNotPermitted;
        case QDBusError::ServiceUnknown:
        case QDBusError::UnknownObject:
        case QDBusError::UnknownInterface:
        case QDBusError::UnknownMethod:
            return PowerAssertionApi::kUnsupported;
        case QDBusError::NoReply:
        case QDBusError::Timeout:
        case QDBusError::TimedOut:
            return PowerAssertionApi::kNotResponding;
        default:
            return PowerAssertionApi::kError;
    }
}

QDBusMessage screenSaverCall(const QString& method) {
    return QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.ScreenSaver"),
                                          QStringLiteral("/org/freedesktop/ScreenSaver"),
                                          QStringLiteral("org.freedesktop.ScreenSaver"), method);
}

}  // namespace

DBusPowerAssertions::DBusPowerAssertions(QDBusConnection systemBus, QDBusConnection sessionBus, QString name)
    : systemBus_(std::move(systemBus)), sessionBus_(std::move(sessionBus)), name_(std::move(name)) {}

PowerAssertionApi DBusPowerAssertions::live(const QString& name) {
    auto assertions = std::make_shared<DBusPowerAssertions>(QDBusConnection::systemBus(),
                                                            QDBusConnection::sessionBus(), name);
    return assertions->api();
}

PowerAssertionApi DBusPowerAssertions::api() {
    auto self = shared_from_this();
    return {[self](const QString& type, std::uint32_t& id) { return self->create(type, id); },
            [self](std::uint32_t id) { return self->release(id); }};
}

std::int32_t DBusPowerAssertions::create(const QString& type, std::uint32_t& id) {
    if (type == QLatin1String(PowerAssertionApi::kPreventUserIdleSystemSleep)) {
        return createSleepInhibitor(id);
    }
    if (type == QLatin1String(PowerAssertionApi::kPreventUserIdleDisplaySleep)) {
        return createDisplayInhibitor(id);
    }
    return PowerAssertionApi::kBadArgument;
}

std::int32_t DBusPowerAssertions::createSleepInhibitor(std::uint32_t& id) {
    if (!systemBus_.isConnected()) {
        return PowerAssertionApi::kUnsupported;
    }
    auto call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.login1"), QStringLiteral("/org/freedesktop/login1"),
        QStringLiteral("org.freedesktop.login1.Manager"), QStringLiteral("Inhibit"));
    call << QStringLiteral("idle:sleep") << kApplicationName << name_ << QStringLiteral("block");
    const QDBusReply<QDBusUnixFileDescriptor> reply = systemBus_.call(call, QDBus::Block, kInhibitCallTimeoutMs);
    if (!reply.isValid()) {
        qCWarning(lcPower) << "logind refused the sleep inhibitor:" << reply.error().name();
        return returnCode(reply.error());
    }
    if (!reply.value().isValid()) {
        return PowerAssertionApi::kError;
    }
    id = remember(reply.value());
    return PowerAssertionApi::kSuccess;
}

std::int32_t DBusPowerAssertions::createDisplayInhibitor(std::uint32_t& id) {
    if (!sessionBus_.isConnected()) {
        return PowerAssertionApi::kUnsupported;
    }
    auto call = screenSaverCall(QStringLiteral("Inhibit"));
    call << kApplicationName << name_;
    const QDBusReply<std::uint32_t> reply = sessionBus_.call(call, QDBus::Block, kInhibitCallTimeoutMs);
    if (!reply.isValid()) {
        qCWarning(lcPower) << "The screen saver refused the inhibitor:" << reply.error().name();
        return returnCode(reply.error());
    }
    id = remember(ScreenSaverCookie{reply.value()});
    return PowerAssertionApi::kSuccess;
}

std::uint32_t DBusPowerAssertions::remember(Held held) {
    while (nextID_ == 0 || held_.contains(nextID_)) {
        ++nextID_;
    }
    const std::uint32_t id = nextID_++;
    held_.emplace(id, std::move(held));
    return id;
}

std::int32_t DBusPowerAssertions::release(std::uint32_t id) {
    const auto found = held_.find(id);
    if (found == held_.end()) {
        return PowerAssertionApi::kBadArgument;
    }
    if (const auto* cookie = std::get_if<ScreenSaverCookie>(&found->second)) {
        auto call = screenSaverCall(QStringLiteral("UnInhibit"));
        call << cookie->cookie;
        const QDBusMessage reply = sessionBus_.call(call, QDBus::Block, kInhibitCallTimeoutMs);
        if (reply.type() != QDBusMessage::ReplyMessage) {
            return returnCode(QDBusError(reply));
        }
    }
    // Dropping the descriptor closes our end of logind's lock, which ends it.
    held_.erase(found);
    return PowerAssertionApi::kSuccess;
}

}  // namespace brimvale
