/*
 * Checks the page kit from the outside: computed values come straight from getters and static
 * functions, painted colours from widgets grabbed into images and read one pixel at a time. The
 * appearance is state shared by the whole process, so the test that draws dark puts it back to
 * light when it ends. Column widths are measured in a shown window, after its pending events have
 * run, because the layout settles only then.
 */
#include "foundation/controls/relay_page_kit.h"

#include "testing/support/shown_window.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace brimvale {
namespace {

// Restores the light appearance after a test that draws dark.
struct AppearanceGuard {
    // Runs on every way out of the test, a fatal assertion included, so later tests that expect
    // light colours don't inherit dark ones.
    ~AppearanceGuard() { setCurrentAppearance(Appearance::light); }
};

TEST(RelayPageKit, TheDotGridStartsNinePointsInAndStepsThirteen) {
    // An extent of exactly 9 holds no dot, since a dot's origin must lie strictly inside the
    // canvas.
    EXPECT_TRUE(RelaySchematicBackground::dotOrigins(QSizeF(9, 100)).empty());
    EXPECT_TRUE(RelaySchematicBackground::dotOrigins(QSizeF(100, 9)).empty());
    // Across 40 the origins are 9, 22 and 35 (the next, 48, is outside); down 30 they are 9 and
    // 22. The expected order runs down each column before moving right.
    const std::vector<QPointF> dots = RelaySchematicBackground::dotOrigins(QSizeF(40, 30));
    EXPECT_EQ(dots, (std::vector<QPointF>{{9, 9}, {9, 22}, {22, 9}, {22, 22}, {35, 9}, {35, 22}}));
}

TEST(RelayPageKit, SwitchingAppearanceRecoloursEverythingButTheProminentButton) {
    AppearanceGuard guard;
    RelaySchematicBackground background;
    background.resize(60, 60);
    RelayButton prominent(QStringLiteral("Connect"), RelayButton::Kind::prominent);
    prominent.resize(prominent.sizeHint());
    RelayButton plain(QStringLiteral("Cancel"), RelayButton::Kind::plain);
    plain.resize(plain.sizeHint());
    for (const Appearance appearance : {Appearance::light, Appearance::dark}) {
        SCOPED_TRACE(appearance == Appearance::light ? "light" : "dark");
        setCurrentAppearance(appearance);
        const QImage backdrop = background.grab().toImage();
        // The corner pixel lies outside the first dot at (9, 9), so it shows the start of the
        // gradient alone.
        EXPECT_EQ(backdrop.pixelColor(0, 0).rgb(), RelayPalette::gradientStart.resolved(appearance).rgb());
        const QImage fill = prominent.grab().toImage();
        // Four pixels in at half height is past the edge and its rounded corners but still left of
        // the label, so the pixel is pure fill.
        EXPECT_EQ(fill.pixelColor(4, fill.height() / 2).rgb(), RelayPalette::prominentFill().rgb());
        const QImage surface = plain.grab().toImage();
        EXPECT_EQ(surface.pixelColor(4, surface.height() / 2).rgb(), RelayPalette::surface.resolved(appearance).rgb());
    }
}

// Being disabled takes precedence over being pressed: the two factors don't multiply to 0.375.
TEST(RelayPageKit, ADisabledButtonIsHalfOpaqueAndDoesNotDimWhenPressed) {
    EXPECT_EQ(RelayButton::opacity(false, false), 0.5);
    EXPECT_EQ(RelayButton::opacity(false, true), 0.5);
    EXPECT_EQ(RelayButton::opacity(true, true), 0.75);
    EXPECT_EQ(RelayButton::opacity(true, false), 1.0);
    RelayButton button(QStringLiteral("Connect"), RelayButton::Kind::prominent);
    button.resize(button.sizeHint());
    button.setEnabled(false);
    // The fill's red is about 20, so the limit is 80. At half opacity over a backdrop with red 240
    // the pixel comes to about 130, while an undimmed button would stay at 20.
    const QImage faded = button.grab().toImage();
    // Half of the blue over the light window behind it.
    EXPECT_GT(faded.pixelColor(4, faded.height() / 2).red(), RelayPalette::prominentFill().red() + 60);
    EXPECT_GE(button.sizeHint().height(), 32);
}

TEST(RelayPageKit, TilesAndLogoScaleWithTheirSize) {
    const RelayIconTile tile(QStringLiteral("desktop"), 36);
    // 36 × 0.45 = 16.2 and 36 × 0.24 = 8.64, compared with a tolerance for floating-point
    // rounding.
    EXPECT_DOUBLE_EQ(tile.symbolSize(), 16.2);
    EXPECT_DOUBLE_EQ(tile.cornerRadius(), 8.64);
    const BrimvaleLogo logo(100);
    EXPECT_DOUBLE_EQ(logo.cornerRadius(), 22);
    // Nothing here resizes the logo or lays it out, so its constructor must set the size.
    EXPECT_EQ(logo.size(), QSize(100, 100));
}

TEST(RelayPageKit, ThePageColumnShrinksWithTheWindowAndStopsAt1040) {
    RelayWorkspacePage page(QStringLiteral("Display Mirroring"));
    // Widgets made without a parent get one when their layout belongs to a widget, so the page on
    // the stack deletes them all.
    page.trailing()->addWidget(new RelayButton(QStringLiteral("Refresh"), RelayButton::Kind::menu));
    auto* card = new QWidget;
    auto* cardLayout = new QVBoxLayout(card);
    cardLayout->addWidget(new RelayCardTitle(QStringLiteral("Monitor inputs"), QStringLiteral("desktop")));
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(new RelayButton(QStringLiteral("Cancel"), RelayButton::Kind::plain));
    buttons->addWidget(new RelayButton(QStringLiteral("Apply"), RelayButton::Kind::prominent));
    buttons->addStretch();
    cardLayout->addLayout(buttons);
    page.content()->addWidget(card);
    auto* schematic = new RelaySchematicBackground;
    schematic->setMinimumHeight(120);
    page.content()->addWidget(schematic);

    // Wider than the column's 1040 limit, so there is spare room to centre it in.
    page.resize(1300, 500);
    page.show();
    // The window manager fits the window to the screen before it shows it.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&page, testing::kWindowSystemPatienceMs));
    QApplication::processEvents();
    EXPECT_EQ(page.column()->width(), RelayWorkspacePage::kColumnWidth);
    // The tolerance absorbs integer rounding: in a viewport 1300 wide the column spans 130 to
    // 1169, whose centre is 649 rather than 650.
    EXPECT_NEAR(page.column()->geometry().center().x(), page.viewport()->width() / 2, 1);
    // The picture is saved only when this variable names a folder; otherwise the page goes
    // straight to the narrow size.
    const QByteArray folder = qgetenv("BRIMVALE_SCREENSHOTS");
    if (!folder.isEmpty()) {
        ASSERT_TRUE(testing::resizeShownWindow(page, {900, 420}));
        QApplication::processEvents();
        page.grab().save(QString::fromLocal8Bit(folder) + QStringLiteral("/relay-page.png"));
    }
    ASSERT_TRUE(testing::resizeShownWindow(page, {800, 500}));
    QApplication::processEvents();
    // The bound is 749, so the column may be at most 748 wide, leaving 26 points on each side of
    // an 800-point window.
    EXPECT_LT(page.column()->width(), 800 - 2 * 26 + 1);
    EXPECT_FALSE(page.heading()->text().isEmpty());
}

}  // namespace
}  // namespace brimvale
