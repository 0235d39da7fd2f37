#include "foundation/keyboard/focus_ring.h"

#include "foundation/controls/tolm_button_style.h"
#include "testing/support/pixel_contrast.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QShortcut>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace brimvale {
namespace {

// The strongest change between two drawings of the same area, 1 where nothing changed.
double strongestChange(const QImage& first, const QImage& second) {
    double strongest = 1;
    for (int y = 0; y < std::min(first.height(), second.height()); ++y) {
        for (int x = 0; x < std::min(first.width(), second.width()); ++x) {
            strongest = std::max(strongest, testing::contrastRatio(QColor::fromRgb(first.pixel(x, y)),
                                                                   QColor::fromRgb(second.pixel(x, y))));
        }
    }
    return strongest;
}

QImage drawn(QWidget& window, const QWidget* widget) {
    QApplication::processEvents();
    return window.grab(QRect(widget->mapTo(&window, QPoint(0, 0)), widget->size()))
        .toImage()
        .convertToFormat(QImage::Format_RGB32);
}

class FocusRingTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto* column = new QVBoxLayout(&window);
        field = new QLineEdit;
        plain = new QPushButton(QStringLiteral("Plain"));
        primary = new TolmButton(QStringLiteral("Primary"), true);
        own = new QPushButton(QStringLiteral("Own ring"));
        own->setProperty(FocusRing::kOwnRingProperty, true);
        for (QWidget* widget : {static_cast<QWidget*>(field), static_cast<QWidget*>(plain),
                                static_cast<QWidget*>(primary), static_cast<QWidget*>(own)}) {
            widget->setFocusPolicy(Qt::StrongFocus);
            column->addWidget(widget);
        }
        window.resize(300, 200);
        window.show();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    }

    void tab() { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab); }

    FocusRing ring;
    QWidget window;
    QLineEdit* field = nullptr;
    QPushButton* plain = nullptr;
    QPushButton* primary = nullptr;
    QPushButton* own = nullptr;
};

TEST_F(FocusRingTest, TabShowsItOnPlainAndAccentButtonsAndAClickTakesItAway) {
    QTest::mouseClick(field, Qt::LeftButton);
    EXPECT_EQ(ring.target(), nullptr) << "a click shows no ring";
    for (QPushButton* button : {plain, primary}) {
        const QImage before = drawn(window, button);
        tab();
        ASSERT_EQ(QApplication::focusWidget(), button);
        EXPECT_EQ(ring.target(), button);
        EXPECT_GE(strongestChange(before, drawn(window, button)), 3.0) << button->text().toStdString();
    }
    tab();
    EXPECT_EQ(ring.target(), nullptr) << "a control with a ring of its own gets no second one";
    QTest::keyClick(own, Qt::Key_Backtab);
    ASSERT_EQ(ring.target(), primary);
    QTest::mouseClick(field, Qt::LeftButton);
    EXPECT_EQ(ring.target(), nullptr);
    const QImage clicked = drawn(window, primary);
    primary->clearFocus();
    EXPECT_LT(strongestChange(clicked, drawn(window, primary)), 1.5) << "no ring is left behind";
}

// A form that opens at its first field passes the focus on itself: after a key the ring goes
// with it, after a click it does not appear.
TEST_F(FocusRingTest, FocusPassedOnByTheProgramKeepsTheRingOnlyWhileTheKeyboardIsInUse) {
    QTest::mouseClick(field, Qt::LeftButton);
    tab();
    ASSERT_EQ(ring.target(), plain);
    primary->setFocus(Qt::OtherFocusReason);
    EXPECT_EQ(ring.target(), primary);
    // Another window taking the activation for a moment (a web view starting) changes nothing.
    QWidget other;
    other.show();
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    EXPECT_EQ(ring.target(), primary);
    QTest::mouseClick(field, Qt::LeftButton);
    plain->setFocus(Qt::OtherFocusReason);
    EXPECT_EQ(ring.target(), nullptr);
}

// Qt passes the focus on with a Tab reason when the focused control hides itself, as a clicked
// breadcrumb or card does: a mouse user sees no ring then, and the next key brings it back.
TEST_F(FocusRingTest, AClickedControlThatGoesAwayPassesTheFocusOnWithoutARing) {
    QObject::connect(plain, &QPushButton::clicked, plain, &QWidget::hide);
    QTest::mouseClick(plain, Qt::LeftButton);
    ASSERT_FALSE(plain->isVisible());
    ASSERT_NE(QApplication::focusWidget(), nullptr);
    EXPECT_EQ(ring.target(), nullptr) << "a ring for a click";
    EXPECT_FALSE(FocusRing::keyboardInUse());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    EXPECT_TRUE(FocusRing::keyboardInUse());
    ASSERT_EQ(QApplication::focusWidget(), field);
    EXPECT_EQ(ring.target(), field) << "the keyboard's ring";
}

// A key that is a window's shortcut never arrives as a key press: after a click, F6 moving the
// focus to another part of the window (as the main window's does) still brings the ring with it.
TEST_F(FocusRingTest, AShortcutThatMovesTheFocusCountsAsTheKeyboard) {
    QShortcut between(QKeySequence(Qt::Key_F6), &window);
    QObject::connect(&between, &QShortcut::activated, primary,
                     [this] { primary->setFocus(Qt::TabFocusReason); });
    QTest::mouseClick(field, Qt::LeftButton);
    ASSERT_FALSE(FocusRing::keyboardInUse());
    // Through the window system, as the X server's keys come.
    QTest::keyClick(window.windowHandle(), Qt::Key_F6);
    ASSERT_EQ(QApplication::focusWidget(), primary) << "the shortcut did not move the focus";
    EXPECT_TRUE(FocusRing::keyboardInUse());
    EXPECT_EQ(ring.target(), primary);
}

// An accent-filled button styled by a style sheet tells its fill through no palette: the ring
// around it reads against the page it stands on and against the button beside it.
TEST_F(FocusRingTest, OnAnAccentFilledButtonItReadsAgainstTheButtonAndThePage) {
    const QColor page(0xF8, 0xFA, 0xFD);
    const QColor fill(0x01, 0x52, 0xEA);
    auto* holder = new QWidget;
    holder->setAutoFillBackground(true);
    QPalette pagePalette = holder->palette();
    pagePalette.setColor(QPalette::Window, page);
    holder->setPalette(pagePalette);
    auto* row = new QVBoxLayout(holder);
    row->setContentsMargins(20, 20, 20, 20);
    auto* signIn = new QPushButton(QStringLiteral("Sign in"));
    signIn->setStyleSheet(QStringLiteral("QPushButton { min-height: 52px; border-radius: 10px; color: white;"
                                         " background: %1; }")
                              .arg(fill.name()));
    signIn->setFocusPolicy(Qt::StrongFocus);
    row->addWidget(signIn);
    window.layout()->addWidget(holder);
    window.resize(300, 320);
    QApplication::processEvents();
    own->setFocus();
    tab();
    ASSERT_EQ(QApplication::focusWidget(), signIn);
    ASSERT_EQ(ring.target(), signIn);
    auto* overlay = window.findChild<QWidget*>(QStringLiteral("focusRing"));
    ASSERT_NE(overlay, nullptr);
    QApplication::processEvents();
    const QImage shown = window.grab().toImage().convertToFormat(QImage::Format_RGB32);
    const qreal scale = shown.devicePixelRatio();
    // The middle of the ring's band on the button's left side.
    const QPoint band = QPoint(overlay->geometry().left() + 1, overlay->geometry().center().y()) * scale;
    const QColor mark = QColor::fromRgb(shown.pixel(band));
    testing::keepScreenshot(shown, QStringLiteral("focus-ring-accent-button"));
    EXPECT_GE(testing::contrastRatio(mark, page), 3.0) << mark.name().toStdString() << " on the page";
    EXPECT_GE(testing::contrastRatio(mark, fill), 3.0) << mark.name().toStdString() << " beside the button";
}

TEST_F(FocusRingTest, FollowsAScrolledControlAndDrawsOnlyWhereItShows) {
    auto* scroll = new QScrollArea;
    auto* content = new QWidget;
    auto* stack = new QVBoxLayout(content);
    auto* far = new QPushButton(QStringLiteral("Far"));
    stack->addSpacing(400);
    stack->addWidget(far);
    stack->addSpacing(400);
    scroll->setWidget(content);
    scroll->setFixedHeight(120);
    scroll->setFocusPolicy(Qt::NoFocus);
    window.layout()->addWidget(scroll);
    window.resize(300, 400);
    QApplication::processEvents();
    own->setFocus();
    tab();
    ASSERT_EQ(QApplication::focusWidget(), far);
    ASSERT_EQ(ring.target(), far);
    auto* overlay = window.findChild<QWidget*>(QStringLiteral("focusRing"));
    ASSERT_NE(overlay, nullptr);
    const QRect shown(far->mapTo(&window, QPoint(0, 0)), far->size());
    EXPECT_TRUE(overlay->geometry().contains(shown));
    EXPECT_EQ(overlay->geometry().center(), shown.center()) << "around the button, with room in the viewport";
    // Half of the button scrolled out below the viewport: the ring moves with it, and what
    // stands below the scroll area is drawn as it was.
    const QRect below(scroll->mapTo(&window, QPoint(0, scroll->height())), QSize(scroll->width(), 40));
    own->setFocus(Qt::OtherFocusReason);
    scroll->verticalScrollBar()->setValue(far->y() - scroll->viewport()->height() + far->height() / 2);
    QApplication::processEvents();
    const QImage plainBelow = window.grab(below).toImage();
    QTest::keyClick(own, Qt::Key_Tab);
    ASSERT_EQ(ring.target(), far);
    scroll->verticalScrollBar()->setValue(far->y() - scroll->viewport()->height() + far->height() / 2);
    QApplication::processEvents();
    EXPECT_EQ(overlay->geometry(), QRect(far->mapTo(&window, QPoint(0, 0)), far->size()))
        << "inside the button's edge where the viewport cuts it";
    EXPECT_EQ(window.grab(below).toImage(), plainBelow);
}

TEST(FocusRingColor, StandsOutOnLightAndDarkPalettes) {
    struct Case {
        const char* name;
        QColor window, button, base, highlight;
    };
    const Case cases[] = {
        {"light", QColor(0xEF, 0xEF, 0xEF), QColor(0xEF, 0xEF, 0xEF), Qt::white, QColor(0x30, 0x8C, 0xC6)},
        {"dark", QColor(0x35, 0x35, 0x35), QColor(0x35, 0x35, 0x35), QColor(0x2A, 0x2A, 0x2A),
         QColor(0x2A, 0x82, 0xDA)},
        {"pale highlight", Qt::white, QColor(0xDD, 0xDD, 0xDD), Qt::white, QColor(0xB0, 0xD0, 0xF0)},
    };
    for (const Case& c : cases) {
        QPalette palette;
        palette.setColor(QPalette::Window, c.window);
        palette.setColor(QPalette::Button, c.button);
        palette.setColor(QPalette::Base, c.base);
        palette.setColor(QPalette::Highlight, c.highlight);
        const QColor ring = FocusRing::color(palette);
        for (const QColor& ground : {c.window, c.button, c.base}) {
            EXPECT_GE(testing::contrastRatio(ring, ground), 4.5)
                << c.name << " on " << ground.name().toStdString();
        }
    }
}

}  // namespace
}  // namespace brimvale
