#pragma once

#include "platform/appearance/color_scheme_source.h"

#include <QDBusConnection>
#include <QDBusVariant>
#include <QVariant>

#include <cstdint>

namespace brimvale {

// The colour-scheme preference read from the desktop portal: the Settings interface of
// org.freedesktop.portal.Desktop, Read("org.freedesktop.appearance", "color-scheme") once at
// construction and its SettingChanged signal after that. Calls never block: an answer that is
// still on its way is simply not there yet. No portal, an error or a value outside the setting's
// three reads as no answer.
class PortalColorSchemeSource : public ColorSchemeSource {
    Q_OBJECT

public:
    explicit PortalColorSchemeSource(QDBusConnection connection, QObject* parent = nullptr);

    std::optional<ColorScheme> colorScheme() const override { return colorScheme_; }

    // Asks the portal again.
    void refresh();

    // The preference a portal value names: the value may come wrapped in one or more D-Bus
    // variants (older portals wrap the answer of Read once more).
    static std::optional<ColorScheme> fromPortalValue(const QVariant& value);

private Q_SLOTS:
    void onSettingChanged(const QString& nameSpace, const QString& key, const QDBusVariant& value);

private:
    void update(std::optional<ColorScheme> colorScheme);

    QDBusConnection connection_;
    std::optional<ColorScheme> colorScheme_;
    // Counts the changes the portal announced, so a Read answer that left before the last
    // announcement cannot overwrite it.
    std::uint64_t announcements_ = 0;
};

}  // namespace brimvale
