/*
 * Turns the stored theme and the desktop's preference into one appearance and pushes it to the
 * application. A theme change goes through the setting: setTheme() writes it, refresh() reads it
 * back, and apply() does the work. A change of the desktop's preference enters at apply()
 * directly. The palette saved at construction serves both as a fallback for deciding the
 * appearance and as the one to put back.
 */
#include "foundation/theme/app_theme_controller.h"

#include "core/user_defaults.h"
#include "foundation/theme/tool_palette.h"

#include <QApplication>
#include <QGuiApplication>
#include <QWidget>

namespace brimvale {
namespace {

// Without a GUI application there is no application palette to ask for, so a default one stands
// in.
QPalette currentApplicationPalette() {
    return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) ? QGuiApplication::palette()
                                                                        : QPalette();
}

}  // namespace

Appearance resolveAppearance(AppTheme theme, std::optional<ColorScheme> desktopScheme,
                             Appearance desktopPaletteAppearance) {
    switch (theme) {
        case AppTheme::dark:
            return Appearance::dark;
        case AppTheme::light:
            return Appearance::light;
        case AppTheme::system:
            break;
    }
    // No value means the desktop gave no answer. ColorScheme::noPreference is an answer and goes
    // on to the last line, where it gives light.
    if (!desktopScheme) {
        return desktopPaletteAppearance;
    }
    return *desktopScheme == ColorScheme::preferDark ? Appearance::dark : Appearance::light;
}

Appearance appearanceOfPalette(const QPalette& palette) {
    // lightness() runs from 0 to 255 and is the mean of the largest and smallest channel: 0x2A2A2A
    // gives 42, dark, and 0xF8FAFD gives 250, light.
    return palette.color(QPalette::Active, QPalette::Window).lightness() < 128 ? Appearance::dark
                                                                               : Appearance::light;
}

QPalette paletteFor(Appearance appearance) {
    const auto color = [appearance](const AdaptiveColor& adaptive) { return adaptive.resolved(appearance); };
    const QColor window = color(AppTheme::pageBackground);
    const QColor button = color(AppTheme::cardBackground);
    const QColor text = color(ToolPalette::primaryText);
    const QColor secondary = color(AppTheme::secondaryText);
    const QColor accent = color(AppTheme::accent);
    const bool dark = appearance == Appearance::dark;

    // The constructor derives a full set of roles from these two colours; the calls below then
    // replace them one by one.
    QPalette palette(button, window);
    palette.setColor(QPalette::Window, window);
    palette.setColor(QPalette::WindowText, text);
    palette.setColor(QPalette::Base, color(ToolPalette::raisedBackground));
    palette.setColor(QPalette::AlternateBase, color(AppTheme::cardBackground));
    palette.setColor(QPalette::Text, text);
    palette.setColor(QPalette::Button, button);
    palette.setColor(QPalette::ButtonText, text);
    palette.setColor(QPalette::BrightText, Qt::white);
    // The bevel shades depend on the appearance: a light button is already white and cannot get
    // lighter, so its Midlight and Dark are made by darkening instead.
    palette.setColor(QPalette::Light, dark ? button.lighter(160) : Qt::white);
    palette.setColor(QPalette::Midlight, dark ? button.lighter(130) : button.darker(105));
    palette.setColor(QPalette::Mid, color(AppTheme::border));
    palette.setColor(QPalette::Dark, dark ? window.darker(150) : button.darker(150));
    palette.setColor(QPalette::Shadow, Qt::black);
    palette.setColor(QPalette::Highlight, accent);
    palette.setColor(QPalette::HighlightedText, Qt::white);
    palette.setColor(QPalette::Link, accent);
    palette.setColor(QPalette::LinkVisited, color(ToolPalette::purple));
    palette.setColor(QPalette::ToolTipBase, button);
    palette.setColor(QPalette::ToolTipText, text);
    palette.setColor(QPalette::PlaceholderText, secondary);
    // Must follow the calls above, because setColor() without a group writes the disabled group
    // too.
    for (const QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) {
        palette.setColor(QPalette::Disabled, role, secondary);
    }
    return palette;
}

AppThemeController::AppThemeController(std::unique_ptr<ColorSchemeSource> desktop, QObject* parent)
    : QObject(parent),
      desktop_(std::move(desktop)),
      desktopPalette_(currentApplicationPalette()),
      theme_(AppTheme::current()) {
    // The source is owned by this object, and apply() asks it for the scheme again, so the signal
    // needs no argument here.
    connect(desktop_.get(), &ColorSchemeSource::colorSchemeChanged, this, &AppThemeController::apply);
    // Set before apply() so that apply() finds no change: construction sets the palette and the
    // drawn appearance but emits no appearanceChanged.
    appearance_ = resolveAppearance(theme_, desktop_->colorScheme(), appearanceOfPalette(desktopPalette_));
    apply();
}

AppThemeController::~AppThemeController() = default;

void AppThemeController::setTheme(AppTheme theme) {
    UserDefaults::standard().setString(kAppThemeSetting.toString(), theme.rawValue());
    refresh();
}

void AppThemeController::setThemeRawValue(const QString& rawValue) {
    // Matching is exact, so "Light" is stored as "system".
    setTheme(AppTheme::fromRawValue(rawValue).value_or(AppTheme::system));
}

void AppThemeController::refresh() {
    const AppTheme theme = AppTheme::current();
    // Choosing the theme already in use ends here, with no palette work and no signal.
    if (theme == theme_) {
        return;
    }
    theme_ = theme;
    apply();
    // Emitted after apply(), so listeners already see the new appearance. Going from system to
    // dark on a dark desktop emits this signal alone.
    Q_EMIT themeChanged();
}

void AppThemeController::apply() {
    const Appearance desktopAppearance = appearanceOfPalette(desktopPalette_);
    const Appearance appearance = resolveAppearance(theme_, desktop_->colorScheme(), desktopAppearance);
    // Compared before appearance_ is overwritten; the palette step below runs either way.
    const bool changed = appearance != appearance_;
    appearance_ = appearance;
    // Must come before the repaints and the signal, since AdaptiveColor::resolved() reads this
    // value.
    setCurrentAppearance(appearance);
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        // While the desktop's palette fits, it is left alone, so the desktop can keep updating it.
        if (appearance != desktopAppearance) {
            QGuiApplication::setPalette(paletteFor(appearance));
            paletteReplaced_ = true;
        } else if (paletteReplaced_) {
            // The saved palette is put back only if ours replaced it; otherwise the application's
            // palette is not touched.
            QGuiApplication::setPalette(desktopPalette_);
            paletteReplaced_ = false;
        }
    }
    if (!changed) {
        return;
    }
    // Widgets that draw adaptive colours themselves repaint only when asked.
    if (qobject_cast<QApplication*>(QCoreApplication::instance())) {
        for (QWidget* widget : QApplication::allWidgets()) {
            widget->update();
        }
    }
    Q_EMIT appearanceChanged();
}

}  // namespace brimvale
