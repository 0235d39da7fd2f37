/*
 * Checks the look in two ways: the static functions by their values, and whole buttons by grabbing
 * them into an image or sending them mouse events. The image tests sample pixels inside the side
 * padding, where no letter can lie, and compare them with a colour computed here. The buttons are
 * never shown, so the image and click tests give them a size themselves. Fonts and widgets need a
 * QApplication to exist before these tests run.
 */
#include "foundation/controls/tolm_button_style.h"

#include "foundation/theme/app_theme.h"

#include <QApplication>
#include <QFontMetrics>
#include <QImage>
#include <QMouseEvent>

#include <cmath>

#include <gtest/gtest.h>

namespace brimvale {
namespace {

TEST(TolmButtonStyle, PrimaryIsWhiteOnAccentAndPlainIsTextOnSevenPercentOfIt) {
    const QColor text(0x11, 0x22, 0x33);
    struct Case {
        bool primary;
        Appearance appearance;
        QColor label;
        QColor fill;
    };
    // The expected plain fill is the same in both appearances, because it is derived from the text
    // colour passed in and not from the theme.
    QColor faint = text;
    faint.setAlphaF(0.07F);
    const Case cases[] = {
        {true, Appearance::light, Qt::white, QColor(0x01, 0x52, 0xEA)},
        {true, Appearance::dark, Qt::white, QColor(0x0A, 0x84, 0xFF)},
        {false, Appearance::light, text, faint},
        {false, Appearance::dark, text, faint},
    };
    for (const auto& c : cases) {
        const auto colors = TolmButtonStyle::colors(c.primary, c.appearance, text);
        EXPECT_EQ(colors.label, c.label) << c.primary;
        // rgba() compares the colours as 8-bit channels with alpha, so the finer precision QColor
        // keeps inside does not matter.
        EXPECT_EQ(colors.fill.rgba(), c.fill.rgba()) << c.primary;
    }
}

TEST(TolmButtonStyle, OpacityIsFortyPercentDisabledAndSeventyPressed) {
    EXPECT_DOUBLE_EQ(TolmButtonStyle::opacity(true, false), 1.0);
    EXPECT_DOUBLE_EQ(TolmButtonStyle::opacity(true, true), 0.7);
    EXPECT_DOUBLE_EQ(TolmButtonStyle::opacity(false, false), 0.4);
    // Both states at once: disabled wins over pressed.
    EXPECT_DOUBLE_EQ(TolmButtonStyle::opacity(false, true), 0.4);
}

// The largest difference in a single channel: (10, 20, 30) against (12, 20, 25) gives 5. Alpha is
// not compared.
int channelDistance(QColor a, QColor b) {
    return std::max(
        {std::abs(a.red() - b.red()), std::abs(a.green() - b.green()), std::abs(a.blue() - b.blue())});
}

QColor blend(QColor over, QColor under, qreal alpha) {
    return QColor::fromRgbF(over.redF() * alpha + under.redF() * (1 - alpha),
                            over.greenF() * alpha + under.greenF() * (1 - alpha),
                            over.blueF() * alpha + under.blueF() * (1 - alpha));
}

TEST(TolmButton, DrawsItsFillAtTheOpacityOfItsState) {
    // drawControl asks for the current appearance as it paints, so it is set before anything is
    // drawn.
    setCurrentAppearance(Appearance::light);
    const QColor accent = AppTheme::accent.resolved();
    TolmButton button(QStringLiteral("Save"), true);
    button.resize(button.sizeHint());
    const auto fillAt = [&] {
        // Two pixels in from the left at half height is inside the shape but well short of the
        // label, which starts after 12.
        const QImage image = button.grab().toImage();
        // The corner lies outside the rounded shape and shows what is behind the button.
        return std::pair(image.pixelColor(2, image.height() / 2), image.pixelColor(0, 0));
    };

    auto [fill, behind] = fillAt();
    EXPECT_LE(channelDistance(fill, accent), 2);

    button.setDown(true);
    // The ground is sampled anew with each state and blended with the accent, so the test does not
    // depend on the window's colour.
    std::tie(fill, behind) = fillAt();
    EXPECT_LE(channelDistance(fill, blend(accent, behind, 0.7)), 3);

    // Released first, so that the disabled state alone is measured.
    button.setDown(false);
    button.setEnabled(false);
    std::tie(fill, behind) = fillAt();
    EXPECT_LE(channelDistance(fill, blend(accent, behind, 0.4)), 3);
}

// WCAG's contrast of two colours: 1 to 21.
double contrastRatio(const QColor& a, const QColor& b) {
    const auto luminance = [](const QColor& c) {
        const auto channel = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
        return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
    };
    // White has a luminance of 1 and black 0, so the pair gives 1.05 / 0.05 = 21, and two equal
    // colours give 1. The lighter one is divided by the darker, so the order of the arguments does
    // not matter.
    const double la = luminance(a) + 0.05;
    const double lb = luminance(b) + 0.05;
    return la > lb ? la / lb : lb / la;
}

TEST(TolmButton, ADisabledPrimaryButtonsLabelStaysReadable) {
    TolmButton button(QStringLiteral("Privacy Screen is on"), true);
    button.resize(button.sizeHint());
    button.setEnabled(false);
    const QImage image = button.grab().toImage();
    // Taken from the grabbed image, so this is the faded fill as the user sees it, not the accent
    // itself.
    const QColor fill = image.pixelColor(4, image.height() / 2);
    // The best pixel counts, since the smoothed edges of the letters mix with the fill and have
    // less contrast than the strokes' middle.
    double best = 1;
    for (int y = 0; y < image.height(); ++y) {
        // Leaving out the paddings of 12 also leaves out the corners of radius 10, where the
        // ground behind the button would count as label.
        for (int x = TolmButtonStyle::kHorizontalPadding; x < image.width() - TolmButtonStyle::kHorizontalPadding; ++x) {
            best = std::max(best, contrastRatio(image.pixelColor(x, y), fill));
        }
    }
    EXPECT_GE(best, 4.5) << "the label against its fill";
}

TEST(TolmButton, IsPaddedTwelveByEightInTheMediumCalloutFont) {
    TolmButton button(QStringLiteral("Send feedback"));
    EXPECT_EQ(button.font().weight(), QFont::Medium);
    EXPECT_LT(button.font().pointSizeF(), QApplication::font().pointSizeF());
    const QFontMetrics metrics(button.font());
    const QSize hint = button.sizeHint();
    // 16 is the padding of 8 above and below; the 24 in the width is 12 on each side.
    EXPECT_EQ(hint.height(), metrics.height() + 16);
    EXPECT_GE(hint.width(), metrics.horizontalAdvance(button.text()) + 24);
    // QPushButton measures the text itself before the style pads it, so a few pixels more are
    // allowed.
    EXPECT_LE(hint.width(), metrics.horizontalAdvance(button.text()) + 24 + 4);
}

// Presses and releases at one point, first in a corner of the button's rectangle and then at its
// centre, and counts the clicks.
TEST(TolmButton, ClicksCountOnlyInsideTheRoundedShape) {
    TolmButton button(QStringLiteral("Rename"));
    button.resize(120, 40);
    int clicks = 0;
    QObject::connect(&button, &QPushButton::clicked, [&] { ++clicks; });
    const auto click = [&](QPoint at) {
        QMouseEvent press(QEvent::MouseButtonPress, at, button.mapToGlobal(at), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&button, &press);
        QMouseEvent release(QEvent::MouseButtonRelease, at, button.mapToGlobal(at), Qt::LeftButton,
                            Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(&button, &release);
    };
    // The corner's arc is centred on (10, 10) with radius 10; (1, 1) lies about 12.7 from there,
    // so it is in the rectangle but outside the shape.
    click(QPoint(1, 1));
    EXPECT_EQ(clicks, 0);
    click(QPoint(60, 20));
    EXPECT_EQ(clicks, 1);
}

// A long device or account name on a narrow button shows its start and "…" between the
// paddings; a name that fits is shown whole.
TEST(TolmButton, ALongNameIsElidedBetweenThePaddings) {
    const QString name = QStringLiteral("Rename Ada's MacBook Pro in the studio upstairs by the window");
    TolmButton button(name, true);
    const QFontMetrics metrics(button.font());
    // At its own hint's width the paddings come off again and leave the room the text was measured
    // for, so nothing is cut.
    EXPECT_EQ(TolmButtonStyle::labelText(name, metrics, button.sizeHint().width()), name);

    const int narrow = button.sizeHint().width() / 3;
    const QString shown = TolmButtonStyle::labelText(name, metrics, narrow);
    EXPECT_TRUE(shown.endsWith(QChar(0x2026))) << shown.toStdString();
    // Without its last character, the "…", the label must be an unchanged start of the name.
    EXPECT_TRUE(name.startsWith(shown.chopped(1))) << shown.toStdString();
    EXPECT_LE(metrics.horizontalAdvance(shown), narrow - 2 * TolmButtonStyle::kHorizontalPadding);
}

TEST(TolmButtonStyle, SwitchesBetweenPrimaryAndPlainAndLeavesOtherButtonsAlone) {
    QPushButton button(QStringLiteral("Cancel"));
    QPushButton other(QStringLiteral("Other"));
    // Measured before the shared style is applied to the first button, so the last check shows
    // that doing so left this one's size alone.
    const QSize otherHint = other.sizeHint();
    applyTolmButtonStyle(&button, true);
    EXPECT_TRUE(hasTolmButtonStyle(&button));
    EXPECT_TRUE(isTolmButtonPrimary(&button));
    applyTolmButtonStyle(&button, false);
    EXPECT_FALSE(isTolmButtonPrimary(&button));
    EXPECT_FALSE(hasTolmButtonStyle(&other));
    EXPECT_EQ(other.sizeHint(), otherHint);
}

}  // namespace
}  // namespace brimvale
