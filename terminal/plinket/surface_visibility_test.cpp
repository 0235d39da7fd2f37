/*
 * Checks how the terminal view follows its surroundings: the desktop's dark or light choice, the
 * state of the window it sits in, and a size too small for a single cell. No shell runs here. The
 * tests change the surroundings or feed bytes directly, then read the engine's colours and grid or
 * the view's own visibility flags.
 */
#include "terminal/plinket/surface_container_view.h"

#include "foundation/theme/adaptive_color.h"
#include "foundation/theme/app_theme_controller.h"
#include "platform/appearance/fake_color_scheme_source.h"
#include "testing/support/temporary_home.h"
#include "testing/support/wait_until.h"

#include <QApplication>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace brimvale {
namespace {

TEST(SurfaceAppearance, WithoutAThemeTheTerminalFollowsTheDesktopsDarkOrLightChoice) {
    testing::TemporaryHome home;
    // The palette and the current appearance belong to the whole process. They are saved here and
    // put back once the block below has ended and the theme controller in it is gone.
    const QPalette original = QGuiApplication::palette();
    const Appearance originalAppearance = currentAppearance();
    auto desktop = std::make_unique<FakeColorSchemeSource>(ColorScheme::preferDark);
    // Ownership moves into the theme controller, so this plain pointer is for use only inside the
    // block where that controller lives.
    FakeColorSchemeSource* scheme = desktop.get();
    {
        AppThemeController theme(std::move(desktop));
        QWidget holder;
        auto* layout = new QVBoxLayout(&holder);
        PlinketTerminalController controller;
        auto* plain = new SurfaceContainerView(&controller);
        PlinketTerminalAppearance themed;
        themed.theme = PlinketTerminalTheme::midnightBloom();
        PlinketTerminalController other;
        auto* withTheme = new SurfaceContainerView(&other, themed);
        layout->addWidget(plain);
        layout->addWidget(withTheme);
        holder.resize(400, 400);
        holder.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&holder));
        EXPECT_EQ(plain->engine().colors().background, (TerminalRgb{0, 0, 0}));
        const TerminalRgb themedBackground = withTheme->engine().colors().background;

        scheme->setColorScheme(ColorScheme::preferLight);
        ASSERT_TRUE(testing::waitUntil(
            [&] { return plain->engine().colors().background == TerminalRgb{0xff, 0xff, 0xff}; }));
        EXPECT_EQ(plain->engine().colors().foreground, (TerminalRgb{0x1d, 0x1d, 0x1f}));
        // Read after the plain view has switched to light, so the desktop's change has
        // demonstrably taken effect by then.
        EXPECT_EQ(withTheme->engine().colors().background, themedBackground) << "a theme keeps its colours";

        scheme->setColorScheme(ColorScheme::preferDark);
        ASSERT_TRUE(testing::waitUntil([&] { return plain->engine().colors().background == TerminalRgb{0, 0, 0}; }));
    }
    QGuiApplication::setPalette(original);
    setCurrentAppearance(originalAppearance);
}

TEST(SurfaceVisibility, AMinimisedWindowStopsDrawingAndDrawsOnceWhenBack) {
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    PlinketTerminalController controller;
    auto* view = new SurfaceContainerView(&controller);
    layout->addWidget(view);
    window.resize(500, 300);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    EXPECT_TRUE(view->isWindowVisible());
    EXPECT_TRUE(view->isOnScreen());

    window.setWindowState(Qt::WindowMinimized);
    EXPECT_FALSE(view->isWindowVisible());
    EXPECT_FALSE(view->isOnScreen());
    // Output fed while the window is minimised leaves a drawing owed, which the flag records;
    // restoring the window has to settle it.
    view->feedOutput("drawn later\r\n");
    EXPECT_TRUE(view->needsDrawOnReveal());

    window.setWindowState(Qt::WindowNoState);
    EXPECT_TRUE(view->isWindowVisible());
    EXPECT_FALSE(view->needsDrawOnReveal());

    // A view moved into another window watches that one.
    QWidget second;
    auto* secondLayout = new QVBoxLayout(&second);
    // addWidget() gives the view a new parent, the second window. Minimising the first one
    // afterwards must change nothing for the view, while hiding the second must.
    secondLayout->addWidget(view);
    second.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&second));
    window.setWindowState(Qt::WindowMinimized);
    EXPECT_TRUE(view->isWindowVisible());
    second.hide();
    EXPECT_FALSE(view->isWindowVisible());
}

// A pane squeezed to no room for a cell (a split dragged to its end) keeps its screen's grid, as
// a screen of one row or a few columns cuts its lines; given room again it takes that size.
TEST(SurfaceVisibility, ASurfaceWithoutRoomForACellKeepsItsGrid) {
    QWidget window;
    PlinketTerminalController controller;
    // The view is a child without a layout, so the sizes set below stay as given; a layout would
    // overrule them.
    auto* view = new SurfaceContainerView(&controller, {}, &window);
    view->setGeometry(0, 0, 300, 200);
    window.resize(500, 300);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    const TerminalEngine& engine = view->engine();
    const auto shownGrid = [&] {
        // The padding lies on both sides, so it comes off each dimension twice before the rest is
        // divided into cells.
        const int inner = 2 * SurfaceMetrics::kPadding;
        return gridSizeForPixels(view->width() - inner, view->height() - inner, view->metrics().cellWidth,
                                 view->metrics().cellHeight);
    };
    // Reads the engine anew at each call, so the comparisons below see the grid as it is after the
    // latest resize.
    const auto grid = [&] { return TerminalGridSize{engine.columns(), engine.rows()}; };
    ASSERT_EQ(grid(), shownGrid());
    const TerminalGridSize before = grid();
    // Too low, too narrow and empty in both directions: lacking room in one direction is enough to
    // keep the old grid.
    for (const QSize squeezed : {QSize(300, 3), QSize(2, 200), QSize(0, 0)}) {
        view->resize(squeezed);
        EXPECT_EQ(grid(), before) << squeezed.width() << " x " << squeezed.height();
    }
    view->resize(200, 120);
    EXPECT_EQ(grid(), shownGrid());
    // Shows that the grid really shrank, and that the equality above is not met by a grid that
    // never moved.
    EXPECT_LT(engine.columns(), before.columns);
}

}  // namespace
}  // namespace brimvale
