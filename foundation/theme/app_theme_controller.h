#pragma once

#include "foundation/theme/adaptive_color.h"
#include "foundation/theme/app_theme.h"
#include "platform/appearance/color_scheme_source.h"

#include <QObject>
#include <QPalette>

#include <memory>
#include <optional>

namespace brimvale {

// The appearance a theme gives: dark and light are themselves; system follows the desktop's
// stated preference, where "no preference" counts as light (an application's default), and the
// lightness of the desktop's window colour when nothing on the desktop states one.
Appearance resolveAppearance(AppTheme theme, std::optional<ColorScheme> desktopScheme,
                             Appearance desktopPaletteAppearance);

// Dark when the palette's window colour is in the darker half of lightness.
Appearance appearanceOfPalette(const QPalette& palette);

// The application palette this system draws an appearance with, built from the shared palette.
QPalette paletteFor(Appearance appearance);

// Applies the app theme to the application. The app shell makes one on the main thread before
// the first window is shown, after the application object and before anything else sets the
// application palette: the palette found then is taken as the desktop's own.
//
// Applying sets the appearance adaptive colours resolve to, leaves the application the desktop's
// palette when the appearance agrees with it and gives it this system's palette for the
// appearance otherwise, and repaints every widget. The desktop's preference is followed live;
// its palette is the one found at construction.
class AppThemeController : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString theme READ themeRawValue WRITE setThemeRawValue NOTIFY themeChanged)
    Q_PROPERTY(bool dark READ isDark NOTIFY appearanceChanged)

public:
    // Reads "appTheme" and applies it at once.
    explicit AppThemeController(std::unique_ptr<ColorSchemeSource> desktop, QObject* parent = nullptr);
    ~AppThemeController() override;

    AppTheme theme() const { return theme_; }
    QString themeRawValue() const { return theme_.rawValue(); }
    Appearance appearance() const { return appearance_; }
    bool isDark() const { return appearance_ == Appearance::dark; }

    // Stores the raw value in "appTheme" and applies it.
    void setTheme(AppTheme theme);
    // A raw value that names no theme is stored as "system", which is how it would read back.
    void setThemeRawValue(const QString& rawValue);

    // Reads "appTheme" again, for when something else wrote it, and applies a change.
    void refresh();

Q_SIGNALS:
    void themeChanged();
    void appearanceChanged();

private:
    void apply();

    std::unique_ptr<ColorSchemeSource> desktop_;
    const QPalette desktopPalette_;
    AppTheme theme_;
    Appearance appearance_ = Appearance::light;
    // Whether the application palette is this system's instead of the desktop's.
    bool paletteReplaced_ = false;
};

}  // namespace brimvale
