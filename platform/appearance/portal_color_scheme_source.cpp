/*
 * Asks the desktop portal for the colour scheme with an asynchronous Read and takes later changes
 * from the SettingChanged signal. Both paths turn the D-Bus value into an optional ColorScheme
 * through fromPortalValue and end in update, which stores it and emits only on a difference. The
 * announcement count links the two: a reply gives way to any signal handled while its call was
 * out.
 */
#include "platform/appearance/portal_color_scheme_source.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>

namespace brimvale {
namespace {

const QString kService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString kPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString kInterface = QStringLiteral("org.freedesktop.portal.Settings");
const QString kNamespace = QStringLiteral("org.freedesktop.appearance");
const QString kKey = QStringLiteral("color-scheme");
// A portal that has to be started on demand can take a moment; the answer is not waited for.
constexpr int kReadTimeoutMs = 5000;

}  // namespace

std::unique_ptr<ColorSchemeSource> ColorSchemeSource::system() {
    return std::make_unique<PortalColorSchemeSource>(QDBusConnection::sessionBus());
}

PortalColorSchemeSource::PortalColorSchemeSource(QDBusConnection connection, QObject* parent)
    : ColorSchemeSource(parent), connection_(std::move(connection)) {
    // Subscribed before the first Read, so a change made while that call is under way is still
    // heard.
    connection_.connect(kService, kPath, kInterface, QStringLiteral("SettingChanged"), this,
                        SLOT(onSettingChanged(QString, QString, QDBusVariant)));
    refresh();
}

void PortalColorSchemeSource::refresh() {
    QDBusMessage call = QDBusMessage::createMethodCall(kService, kPath, kInterface, QStringLiteral("Read"));
    call << kNamespace << kKey;
    auto* watcher = new QDBusPendingCallWatcher(connection_.asyncCall(call, kReadTimeoutMs), this);
    // Captured by value as the count at the time of the call: if it is 0 here and a signal raises
    // it to 1, the reply finds 1 != 0 and is dropped as older news.
    const std::uint64_t announcementsAtCall = announcements_;
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [this, announcementsAtCall](QDBusPendingCallWatcher* finished) {
                finished->deleteLater();
                if (announcements_ != announcementsAtCall) {
                    return;
                }
                const QDBusPendingReply<QDBusVariant> reply = *finished;
                // An error clears a preference known from before; it does not keep the last good
                // one.
                update(reply.isError() ? std::nullopt : fromPortalValue(reply.argumentAt(0)));
            });
}

std::optional<ColorScheme> PortalColorSchemeSource::fromPortalValue(const QVariant& value) {
    QVariant inner = value;
    // The answer 1 wrapped twice takes two passes here and leaves a bare unsigned 1.
    while (inner.metaType() == QMetaType::fromType<QDBusVariant>()) {
        inner = qvariant_cast<QDBusVariant>(inner).variant();
    }
    const QMetaType type = inner.metaType();
    // The type is checked before the conversion, because toLongLong would also turn the text "1"
    // or a true into 1 and report a dark preference.
    if (type != QMetaType::fromType<uint>() && type != QMetaType::fromType<int>()) {
        return std::nullopt;
    }
    switch (inner.toLongLong()) {
        case 0:
            return ColorScheme::noPreference;
        case 1:
            return ColorScheme::preferDark;
        case 2:
            return ColorScheme::preferLight;
        default:
            return std::nullopt;
    }
}

void PortalColorSchemeSource::onSettingChanged(const QString& nameSpace, const QString& key,
                                               const QDBusVariant& value) {
    if (nameSpace != kNamespace || key != kKey) {
        return;
    }
    // Counted even when the value turns out unchanged or unreadable, as it is still newer than a
    // Read sent earlier.
    ++announcements_;
    update(fromPortalValue(QVariant::fromValue(value)));
}

void PortalColorSchemeSource::update(std::optional<ColorScheme> colorScheme) {
    // The stored value starts as none, so a first Read that fails emits nothing.
    if (colorScheme == colorScheme_) {
        return;
    }
    colorScheme_ = colorScheme;
    Q_EMIT colorSchemeChanged();
}

}  // namespace brimvale
