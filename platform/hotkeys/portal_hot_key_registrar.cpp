/*
 * Registers hot keys with the desktop portal over D-Bus. A registration goes through triggerFor, a
 * check that the portal is there, CreateSession and BindShortcuts, and is stored once the portal
 * lists the shortcut as bound. Both calls go through request, which subscribes to the Response
 * signal first and then runs a local event loop until onResponse, an error or the deadline ends
 * it; answer_ and waiting_ carry that one pending request. Presses arrive later as Activated
 * signals, which onActivated matches to a stored registration by session and shortcut id.
 */
#include "platform/hotkeys/portal_hot_key_registrar.h"

#include "platform/input/virtual_key_table.h"

#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusPendingCallWatcher>
#include <QDBusVariant>
#include <QEventLoop>
#include <QLoggingCategory>
#include <QTimer>
#include <QUuid>

#include <xkbcommon/xkbcommon.h>

namespace brimvale {
namespace {

Q_LOGGING_CATEGORY(lcPortalHotKeys, "brimvale.HotKeys.Portal")

const QString kShortcutPortalService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString kShortcutPortalPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString kShortcutPortalInterface = QStringLiteral("org.freedesktop.portal.GlobalShortcuts");
const QString kShortcutRequestInterface = QStringLiteral("org.freedesktop.portal.Request");

// The keysym name a US layout gives a key position at its base level ("4" for AE04).
std::optional<QString> keysymNameAt(std::string_view xkbName) {
    // Compiled once, on the first call, and kept for the life of the process; a null result is
    // kept too.
    static xkb_keymap* const keymap = [] {
        xkb_context* const context = xkb_context_new(XKB_CONTEXT_NO_FLAGS);
        const xkb_rule_names names{"evdev", "pc105", "us", "", ""};
        xkb_keymap* const made = context ? xkb_keymap_new_from_names(context, &names, XKB_KEYMAP_COMPILE_NO_FLAGS) : nullptr;
        if (context) {
            // The keymap holds a reference of its own to the context, so this one can go.
            xkb_context_unref(context);
        }
        return made;
    }();
    if (keymap == nullptr) {
        return std::nullopt;
    }
    // xkbcommon wants a terminated string, which a string_view does not promise, hence the copy.
    const xkb_keycode_t key = xkb_keymap_key_by_name(keymap, std::string(xkbName).c_str());
    const xkb_keysym_t* symbols = nullptr;
    if (key == XKB_KEYCODE_INVALID || xkb_keymap_key_get_syms_by_level(keymap, key, 0, 0, &symbols) < 1) {
        return std::nullopt;
    }
    char name[64];
    if (xkb_keysym_get_name(symbols[0], name, sizeof name) <= 0) {
        return std::nullopt;
    }
    return QString::fromLatin1(name);
}

// One entry of BindShortcuts' a(sa{sv}).
struct PortalShortcut {
    QString id;
    QVariantMap info;
};
using PortalShortcuts = QList<PortalShortcut>;

// The order of the fields is the wire format (sa{sv}); the reader below must take them in the same
// order.
QDBusArgument& operator<<(QDBusArgument& argument, const PortalShortcut& shortcut) {
    argument.beginStructure();
    argument << shortcut.id << shortcut.info;
    argument.endStructure();
    return argument;
}

const QDBusArgument& operator>>(const QDBusArgument& argument, PortalShortcut& shortcut) {
    argument.beginStructure();
    argument >> shortcut.id >> shortcut.info;
    argument.endStructure();
    return argument;
}

// Turns the bus name into its form in a request path: ":1.42" becomes "1_42".
QString senderPart(const QDBusConnection& bus) {
    return bus.baseService().mid(1).replace(QLatin1Char('.'), QLatin1Char('_'));
}

QString newToken() {
    // Id128 gives 32 hex digits without braces or hyphens, as the token becomes part of an object
    // path, where those are not allowed.
    return QStringLiteral("brimvale_") + QUuid::createUuid().toString(QUuid::Id128);
}

// The shortcut ids a BindShortcuts answer says are bound; nothing when it is not a(sa{sv}).
std::optional<QStringList> boundIds(const QVariant& shortcuts) {
    if (!shortcuts.canConvert<QDBusArgument>()) {
        return std::nullopt;
    }
    const QDBusArgument argument = shortcuts.value<QDBusArgument>();
    // The signature is checked before reading, because the extraction below assumes exactly this
    // shape.
    if (argument.currentSignature() != QLatin1String("a(sa{sv})")) {
        return std::nullopt;
    }
    QStringList ids;
    argument.beginArray();
    while (!argument.atEnd()) {
        QString id;
        QVariantMap info;
        argument.beginStructure();
        // info is not used but has to be read to get past it.
        argument >> id >> info;
        argument.endStructure();
        ids.append(id);
    }
    argument.endArray();
    return ids;
}

}  // namespace
}  // namespace brimvale

// The macro has to stand outside any namespace, so brimvale is closed above and opened again
// below.
Q_DECLARE_METATYPE(brimvale::PortalShortcut)
Q_DECLARE_METATYPE(brimvale::PortalShortcuts)

namespace brimvale {

std::optional<QString> PortalHotKeyRegistrar::triggerFor(std::uint32_t keyCode, std::uint32_t modifiers) {
    // Without this check the cast would drop the high bits, and 0x10004 would pass for key 0x0004.
    if (keyCode > 0xffff) {
        return std::nullopt;
    }
    const std::optional<std::string_view> position = xkbKeyName(static_cast<std::uint16_t>(keyCode));
    const std::optional<QString> key = position ? keysymNameAt(*position) : std::nullopt;
    if (!key) {
        return std::nullopt;
    }
    // Modifiers go in a fixed order whatever bits are set, and other bits are ignored: Command and
    // Control with the key at AE04 give "CTRL+LOGO+4".
    QStringList parts;
    if ((modifiers & carbon_modifiers::kControl) != 0) {
        parts << QStringLiteral("CTRL");
    }
    if ((modifiers & carbon_modifiers::kOption) != 0) {
        parts << QStringLiteral("ALT");
    }
    if ((modifiers & carbon_modifiers::kShift) != 0) {
        parts << QStringLiteral("SHIFT");
    }
    if ((modifiers & carbon_modifiers::kCommand) != 0) {
        parts << QStringLiteral("LOGO");
    }
    parts << *key;
    return parts.join(QLatin1Char('+'));
}

PortalHotKeyRegistrar::PortalHotKeyRegistrar(QDBusConnection bus, std::chrono::milliseconds answerWait)
    : bus_(std::move(bus)), answerWait_(answerWait) {
    // Needed before registerHotKey sends a PortalShortcuts list, since QtDBus can marshal only
    // registered types.
    qDBusRegisterMetaType<PortalShortcut>();
    qDBusRegisterMetaType<PortalShortcuts>();
    bus_.connect(kShortcutPortalService, kShortcutPortalPath, kShortcutPortalInterface, QStringLiteral("Activated"), this,
                 SLOT(onActivated(QDBusMessage)));
}

PortalHotKeyRegistrar::~PortalHotKeyRegistrar() {
    bus_.disconnect(kShortcutPortalService, kShortcutPortalPath, kShortcutPortalInterface, QStringLiteral("Activated"), this,
                    SLOT(onActivated(QDBusMessage)));
    // Sessions live in the portal, so they are closed explicitly.
    for (const auto& [reference, registration] : registrations_) {
        closeSession(registration.session);
    }
}

// Asks once, for up to 5 seconds, by reading the interface's version; the first result, yes or no,
// is kept for the object's life.
bool PortalHotKeyRegistrar::portalAvailable() {
    if (!available_) {
        QDBusMessage get = QDBusMessage::createMethodCall(kShortcutPortalService, kShortcutPortalPath, QStringLiteral("org.freedesktop.DBus.Properties"),
                                                          QStringLiteral("Get"));
        get << kShortcutPortalInterface << QStringLiteral("version");
        const QDBusMessage reply = bus_.call(get, QDBus::Block, 5000);
        available_ = reply.type() == QDBusMessage::ReplyMessage;
        if (!*available_) {
            qCInfo(lcPortalHotKeys) << "The desktop portal offers no global shortcuts:" << reply.errorMessage();
        }
    }
    return *available_;
}

std::optional<QVariantMap> PortalHotKeyRegistrar::request(const QString& method, QList<QVariant> arguments,
                                                          const QString& token) {
    // The answer's path is known before the call, so nothing it says can come before we listen.
    const QString requestPath = QStringLiteral("/org/freedesktop/portal/desktop/request/%1/%2").arg(senderPart(bus_), token);
    // Clears the previous request's answer, which would otherwise pass for this one's.
    answer_.reset();
    bus_.connect(kShortcutPortalService, requestPath, kShortcutRequestInterface, QStringLiteral("Response"), this,
                 SLOT(onResponse(uint, QVariantMap)));
    QDBusMessage call = QDBusMessage::createMethodCall(kShortcutPortalService, kShortcutPortalPath, kShortcutPortalInterface, method);
    call.setArguments(arguments);
    QEventLoop loop;
    bool failed = false;
    auto* watcher = new QDBusPendingCallWatcher(bus_.asyncCall(call), &loop);
    connect(watcher, &QDBusPendingCallWatcher::finished, &loop, [&](QDBusPendingCallWatcher* finished) {
        // A successful reply just means the request was taken; its result comes with Response, so
        // the loop keeps running.
        if (finished->isError()) {
            qCInfo(lcPortalHotKeys) << method << "failed:" << finished->error().message();
            failed = true;
            loop.quit();
        }
    });
    QTimer deadline;
    deadline.setSingleShot(true);
    connect(&deadline, &QTimer::timeout, &loop, &QEventLoop::quit);
    deadline.start(answerWait_);
    // An answer already here has found waiting_ null and quit nothing, so entering the loop would
    // wait until the deadline.
    if (!answer_ && !failed) {
        waiting_ = &loop;
        loop.exec();
        // loop dies with this call, so onResponse must not keep a pointer to it.
        waiting_ = nullptr;
    }
    bus_.disconnect(kShortcutPortalService, requestPath, kShortcutRequestInterface, QStringLiteral("Response"), this,
                    SLOT(onResponse(uint, QVariantMap)));
    if (failed || !answer_) {
        return std::nullopt;
    }
    // Zero means success; other codes say the request was cancelled or ended, and count as a
    // refusal.
    if (answer_->first != 0) {
        qCInfo(lcPortalHotKeys) << method << "was answered with" << answer_->first;
        return std::nullopt;
    }
    return answer_->second;
}

void PortalHotKeyRegistrar::onResponse(uint response, const QVariantMap& results) {
    answer_ = std::make_pair(response, results);
    if (waiting_ != nullptr) {
        waiting_->quit();
    }
}

std::optional<HotKeyReference> PortalHotKeyRegistrar::registerHotKey(std::uint32_t keyCode, std::uint32_t modifiers,
                                                                     std::uint32_t id) {
    // Comes first so that a key without a name costs no call to the portal.
    const std::optional<QString> trigger = triggerFor(keyCode, modifiers);
    if (!trigger || !portalAvailable()) {
        return std::nullopt;
    }
    // request builds its path from the same handle_token that is sent here; if the two differed,
    // the answer would go unheard.
    const QVariantMap sessionOptions{{QStringLiteral("handle_token"), newToken()},
                                     {QStringLiteral("session_handle_token"), newToken()}};
    const std::optional<QVariantMap> created =
        request(QStringLiteral("CreateSession"), {sessionOptions}, sessionOptions.value(QStringLiteral("handle_token")).toString());
    if (!created) {
        return std::nullopt;
    }
    const QVariant handle = created->value(QStringLiteral("session_handle"));
    const QString session =
        handle.canConvert<QDBusObjectPath>() ? handle.value<QDBusObjectPath>().path() : handle.toString();
    // QDBusObjectPath empties itself on an invalid path, so malformed text fails the test for the
    // leading slash too.
    if (session.isEmpty() || !QDBusObjectPath(session).path().startsWith(QLatin1Char('/'))) {
        qCInfo(lcPortalHotKeys) << "The portal made a session without a handle.";
        return std::nullopt;
    }

    const QString shortcutId = QStringLiteral("brimvale-hotkey-%1").arg(id);
    const PortalShortcuts shortcuts{PortalShortcut{
        shortcutId, {{QStringLiteral("description"), QStringLiteral("Brimvale shortcut %1").arg(id)},
                     {QStringLiteral("preferred_trigger"), *trigger}}}};
    const QString bindToken = newToken();
    const std::optional<QVariantMap> answer =
        request(QStringLiteral("BindShortcuts"),
                {QVariant::fromValue(QDBusObjectPath(session)), QVariant::fromValue(shortcuts), QString(),
                 QVariantMap{{QStringLiteral("handle_token"), bindToken}}},
                bindToken);
    // Bound means listed: a failed request, a malformed answer and a list without
    // "brimvale-hotkey-7" for id 7 all end in refusal.
    const std::optional<QStringList> ids = answer ? boundIds(answer->value(QStringLiteral("shortcuts"))) : std::nullopt;
    if (!ids || !ids->contains(shortcutId)) {
        if (answer && !ids) {
            qCInfo(lcPortalHotKeys) << "The portal's answer to BindShortcuts is malformed.";
        }
        // The session exists by now and would stay open in the portal without this.
        closeSession(session);
        return std::nullopt;
    }
    // References count up from 1 and are not reused after unregistering.
    const HotKeyReference reference = next_++;
    registrations_.emplace(reference, Registration{session, shortcutId, id});
    return reference;
}

void PortalHotKeyRegistrar::unregisterHotKey(HotKeyReference reference) {
    const auto found = registrations_.find(reference);
    if (found == registrations_.end()) {
        return;
    }
    closeSession(found->second.session);
    registrations_.erase(found);
}

void PortalHotKeyRegistrar::closeSession(const QString& session) {
    bus_.asyncCall(QDBusMessage::createMethodCall(kShortcutPortalService, session, QStringLiteral("org.freedesktop.portal.Session"),
                                                  QStringLiteral("Close")));
}

void PortalHotKeyRegistrar::onActivated(const QDBusMessage& message) {
    const QList<QVariant> arguments = message.arguments();
    if (arguments.size() < 2 || !arguments.at(0).canConvert<QDBusObjectPath>()) {
        return;
    }
    const QString session = arguments.at(0).value<QDBusObjectPath>().path();
    const QString shortcutId = arguments.at(1).toString();
    for (const auto& [reference, registration] : registrations_) {
        // Both are compared, since two registrations with the same id share a shortcut id and
        // differ by session.
        if (registration.session == session && registration.shortcutId == shortcutId) {
            Q_EMIT pressed(registration.id);
            // Return at once: a slot may have changed the map while the signal ran.
            return;
        }
    }
}

}  // namespace brimvale
