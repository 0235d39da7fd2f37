/*
 * Tests the theme rules first as plain functions and then through a live controller. The fixture
 * gives the controller a fake desktop source whose scheme the tests change at will, and a known
 * light desktop palette. The last test puts a real window under both the language model and the
 * theme controller and checks its texts and pixels.
 */
#include "foundation/theme/app_theme_controller.h"

#include "core/user_defaults.h"
#include "foundation/localization/app_language_model.h"
#include "foundation/localization/localizer.h"
#include "platform/appearance/fake_color_scheme_source.h"
#include "testing/support/temporary_home.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>

#include <gtest/gtest.h>

#include <functional>

namespace brimvale {
namespace {

// Runs the event loop until `done` holds or a generous deadline passes; the caller checks.
bool waitFor(const std::function<bool()>& done) {
    const QDeadlineTimer deadline(10000);
    while (!done() && !deadline.hasExpired()) {
        // Runs in slices of up to 20 ms, so the condition is checked often.
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    // Asked once more, so a condition met in the last slice still counts.
    return done();
}

// Greys well to either side of the 128 limit in appearanceOfPalette(): their lightness is 239 and
// 42.
const QColor kLightDesktopWindow(0xEF, 0xEF, 0xEF);
const QColor kDarkDesktopWindow(0x2A, 0x2A, 0x2A);

// Changes the window colour alone, the one role appearanceOfPalette() looks at.
QPalette desktopPalette(const QColor& window) {
    QPalette palette = QApplication::palette();
    palette.setColor(QPalette::Window, window);
    return palette;
}

TEST(AppThemeResolution, ThemeDesktopPreferenceAndPalette) {
    using enum Appearance;
    struct Case {
        AppTheme theme;
        std::optional<ColorScheme> desktop;
        Appearance palette;
        Appearance expected;
    };
    // In the rows with a fixed theme, the palette, and the desktop where it has a preference,
    // point the other way, so a pass shows that the theme wins. The noPreference row has a dark
    // palette and still expects light; the row after it differs only in having no answer, and
    // expects dark.
    const Case cases[] = {
        {AppTheme::dark, ColorScheme::preferLight, light, dark},
        {AppTheme::dark, std::nullopt, light, dark},
        {AppTheme::light, ColorScheme::preferDark, dark, light},
        {AppTheme::light, std::nullopt, dark, light},
        {AppTheme::system, ColorScheme::preferDark, light, dark},
        {AppTheme::system, ColorScheme::preferLight, dark, light},
        {AppTheme::system, ColorScheme::noPreference, dark, light},
        {AppTheme::system, std::nullopt, dark, dark},
        {AppTheme::system, std::nullopt, light, light},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(resolveAppearance(c.theme, c.desktop, c.palette), c.expected)
            << c.theme.rawValue().toStdString() << " desktop "
            << (c.desktop ? static_cast<int>(*c.desktop) : -1) << " palette " << static_cast<int>(c.palette);
    }
}

TEST(AppThemeResolution, PaletteLightnessDecidesWithoutAPreference) {
    EXPECT_EQ(appearanceOfPalette(desktopPalette(kLightDesktopWindow)), Appearance::light);
    EXPECT_EQ(appearanceOfPalette(desktopPalette(kDarkDesktopWindow)), Appearance::dark);
    // The palettes built here must read back as the appearance they were built for, or the two
    // functions would disagree.
    EXPECT_EQ(appearanceOfPalette(paletteFor(Appearance::dark)), Appearance::dark);
    EXPECT_EQ(appearanceOfPalette(paletteFor(Appearance::light)), Appearance::light);
}

// The application palette and the drawn appearance are process-wide: each test starts from a
// light desktop palette and leaves things as it found them.
class AppThemeControllerTest : public ::testing::Test {
protected:
    // Runs after saved_ is initialised, so saved_ holds the palette from before this call. Tests
    // make their controller later, and it takes this palette as the desktop's.
    AppThemeControllerTest() { QApplication::setPalette(desktopPalette(kLightDesktopWindow)); }
    // The controller's destructor restores neither the palette nor the drawn appearance, so it is
    // done here.
    ~AppThemeControllerTest() override {
        QApplication::setPalette(saved_);
        setCurrentAppearance(Appearance::light);
    }

    std::unique_ptr<AppThemeController> makeController(std::optional<ColorScheme> desktop) {
        auto source = std::make_unique<FakeColorSchemeSource>(desktop);
        // Kept before the move, which leaves source empty. The controller owns the object, so
        // desktop_ is valid only while that controller lives.
        desktop_ = source.get();
        return std::make_unique<AppThemeController>(std::move(source));
    }

    // Judges the palette actually installed in the application, apart from what the controller
    // reports.
    static Appearance applicationAppearance() { return appearanceOfPalette(QApplication::palette()); }

    testing::TemporaryHome home_;
    const QPalette saved_ = QApplication::palette();
    FakeColorSchemeSource* desktop_ = nullptr;
};

TEST_F(AppThemeControllerTest, SystemThemeFollowsTheDesktopLive) {
    auto controller = makeController(ColorScheme::preferDark);
    int changes = 0;
    // Connected after construction, so the count covers later changes only.
    QObject::connect(controller.get(), &AppThemeController::appearanceChanged, [&changes] { ++changes; });
    EXPECT_EQ(controller->theme(), AppTheme::system);
    EXPECT_EQ(controller->appearance(), Appearance::dark);
    EXPECT_EQ(currentAppearance(), Appearance::dark);
    EXPECT_EQ(applicationAppearance(), Appearance::dark);

    desktop_->setColorScheme(ColorScheme::preferLight);
    EXPECT_EQ(controller->appearance(), Appearance::light);
    EXPECT_EQ(applicationAppearance(), Appearance::light);
    // The desktop agrees with its own palette, so that palette is the one used.
    EXPECT_EQ(QApplication::palette().color(QPalette::Window), kLightDesktopWindow);

    desktop_->setColorScheme(ColorScheme::preferDark);
    // Two changes in a row: to dark, then back to light, because with no answer the light fixture
    // palette decides.
    desktop_->setColorScheme(std::nullopt);
    EXPECT_EQ(controller->appearance(), Appearance::light) << "no answer: the desktop palette decides";
    // Light, dark and light again make three.
    EXPECT_EQ(changes, 3);
}

TEST_F(AppThemeControllerTest, DarkDesktopPaletteWithoutAPortal) {
    // Set before the controller is made, because it saves the desktop palette at construction.
    QApplication::setPalette(desktopPalette(kDarkDesktopWindow));
    auto controller = makeController(std::nullopt);
    EXPECT_EQ(controller->appearance(), Appearance::dark);
    EXPECT_EQ(QApplication::palette().color(QPalette::Window), kDarkDesktopWindow);

    // Light disagrees with the dark desktop palette, so the application palette is replaced.
    controller->setTheme(AppTheme::light);
    EXPECT_EQ(applicationAppearance(), Appearance::light);
    controller->setTheme(AppTheme::system);
    // The exact colour shows that the saved palette came back: the built dark palette has 0x090A0B
    // here, not 0x2A2A2A.
    EXPECT_EQ(QApplication::palette().color(QPalette::Window), kDarkDesktopWindow);
}

TEST_F(AppThemeControllerTest, ChosenThemeOverridesTheDesktopAndIsStored) {
    // Written before construction to show that a stored theme is picked up and beats the dark
    // desktop.
    UserDefaults::standard().setString("appTheme", "light");
    auto controller = makeController(ColorScheme::preferDark);
    EXPECT_EQ(controller->theme(), AppTheme::light);
    EXPECT_EQ(controller->appearance(), Appearance::light);

    int themeChanges = 0;
    QObject::connect(controller.get(), &AppThemeController::themeChanged,
                     [&themeChanges] { ++themeChanges; });
    controller->setTheme(AppTheme::dark);
    EXPECT_EQ(UserDefaults::standard().stringValue("appTheme"), "dark");
    EXPECT_EQ(controller->appearance(), Appearance::dark);
    // With a fixed theme a desktop change still reaches apply(), but the result stays dark.
    desktop_->setColorScheme(ColorScheme::preferLight);
    EXPECT_EQ(controller->appearance(), Appearance::dark);

    // Goes through the Qt property. The capital letter makes the value unknown, so system is
    // stored, and the desktop, now light, decides.
    controller->setProperty("theme", "Light");
    EXPECT_EQ(UserDefaults::standard().stringValue("appTheme"), "system");
    EXPECT_EQ(controller->appearance(), Appearance::light);

    // Written behind the controller's back; refresh() is what makes it notice.
    UserDefaults::standard().setString("appTheme", "dark");
    controller->refresh();
    EXPECT_EQ(controller->theme(), AppTheme::dark);
    // To dark, to system by way of the unknown value, and to dark by refresh().
    EXPECT_EQ(themeChanges, 3);
}

// A small window made the way views are: texts through the Localizer, set again when the
// language changes, and a background in an adaptive colour resolved while painting.
class SampleWindow : public QWidget {
public:
    SampleWindow() {
        auto* layout = new QHBoxLayout(this);
        // The margin keeps the child widgets away from the corner that backgroundPixel() samples.
        layout->setContentsMargins(24, 24, 24, 24);
        label = new QLabel(this);
        button = new QPushButton(this);
        layout->addWidget(label);
        layout->addWidget(button);
        retranslate();
    }

    // Pixel (4, 4) lies inside the 24 pixel margin, so it shows the background alone. grab()
    // renders the window, which also adds to paints.
    QColor backgroundPixel() { return grab().toImage().pixelColor(4, 4); }

    QLabel* label;
    QPushButton* button;
    int paints = 0;

protected:
    void changeEvent(QEvent* event) override {
        if (event->type() == QEvent::LanguageChange) {
            retranslate();
        }
        // The base class still gets the event after the texts are set.
        QWidget::changeEvent(event);
    }

    void paintEvent(QPaintEvent*) override {
        ++paints;
        QPainter painter(this);
        // Resolved at each paint; a colour stored in the constructor would not follow the theme.
        painter.fillRect(rect(), AppTheme::pageBackground.resolved());
    }

private:
    void retranslate() {
        label->setText(Localizer::tr("Connection diagnostics"));
        button->setText(Localizer::tr("Done"));
    }
};

TEST_F(AppThemeControllerTest, WindowFollowsLanguageAndTheme) {
    // Set before the model is made, so that the window starts in English.
    UserDefaults::standard().setString("app.language", "en");
    AppLanguageModel language;
    auto theme = makeController(ColorScheme::preferLight);
    SampleWindow window;
    window.resize(320, 120);
    window.show();
    ASSERT_TRUE(waitFor([&] { return window.isVisible(); }));
    EXPECT_EQ(window.label->text(), "Connection diagnostics");

    language.setLanguage(AppLanguage::simplifiedChinese);
    // The new text arrives through changeEvent(), so the event loop is run until it matches.
    EXPECT_TRUE(waitFor([&] { return window.label->text() == "连接诊断"; }))
        << window.label->text().toStdString();
    EXPECT_EQ(window.button->text(), "完成");

    language.setLanguage(AppLanguage::traditionalChinese);
    EXPECT_TRUE(waitFor([&] { return window.label->text() == "連線診斷"; }))
        << window.label->text().toStdString();

    language.setLanguage(AppLanguage::english);
    EXPECT_TRUE(waitFor([&] { return window.label->text() == "Connection diagnostics"; }))
        << window.label->text().toStdString();
    EXPECT_EQ(window.button->text(), "Done");

    EXPECT_EQ(window.backgroundPixel(), QColor(0xF8, 0xFA, 0xFD));
    // Lets pending paints finish before the count is taken, so that they are not mistaken for the
    // repaint caused by the theme.
    QApplication::processEvents();
    const int paintsBefore = window.paints;
    theme->setTheme(AppTheme::dark);
    // The open window repaints by itself, not only when grabbed.
    EXPECT_TRUE(waitFor([&] { return window.paints > paintsBefore; }));
    // Read after the wait, because grabbing would itself raise the paint count.
    EXPECT_EQ(window.backgroundPixel(), QColor(0x09, 0x0A, 0x0B));
    theme->setTheme(AppTheme::light);
    EXPECT_EQ(window.backgroundPixel(), QColor(0xF8, 0xFA, 0xFD));
    // The desktop prefers light, so this step leaves the window light; the dark pixel below comes
    // from the desktop's change.
    theme->setTheme(AppTheme::system);
    desktop_->setColorScheme(ColorScheme::preferDark);
    EXPECT_EQ(window.backgroundPixel(), QColor(0x09, 0x0A, 0x0B));
}

}  // namespace
}  // namespace brimvale
