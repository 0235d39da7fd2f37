/*
 * Converts between themes and their stored strings; current() reads the setting afresh at each
 * call.
 */
#include "foundation/theme/app_theme.h"

#include "core/user_defaults.h"

namespace brimvale {

std::optional<AppTheme> AppTheme::fromRawValue(QStringView rawValue) {
    // Searching through rawValue() keeps the spellings in one place, so reading and writing cannot
    // drift apart.
    for (const AppTheme theme : allCases()) {
        if (theme.rawValue() == rawValue) {
            return theme;
        }
    }
    return std::nullopt;
}

AppTheme AppTheme::current() {
    const QString stored = UserDefaults::standard().stringValue(kAppThemeSetting.toString());
    return fromRawValue(stored).value_or(system);
}

QString AppTheme::rawValue() const {
    switch (value_) {
        case system:
            return QStringLiteral("system");
        case dark:
            return QStringLiteral("dark");
        case light:
            return QStringLiteral("light");
    }
    // Reached only if value_ holds none of the three enumerators.
    return QStringLiteral("system");
}

}  // namespace brimvale
