#include "foundation/controls/menu_letters.h"

#include "foundation/keyboard/focus_hand_back.h"
#include "foundation/keyboard/menu_bar_keyboard_style.h"
#include "foundation/keyboard/window_focus_hand_back.h"
#include "testing/support/wait_until.h"

#include <QAction>
#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

#include <gtest/gtest.h>

namespace brimvale {
namespace {

using testing::waitUntil;

// One key as the window system gives it: "F10", "Escape", "Down", "alt+f" or a letter.
void press(QWidget* window, const QString& step) {
    if (step == u"F10") {
        QTest::keyClick(window->windowHandle(), Qt::Key_F10);
    } else if (step == u"Escape") {
        QTest::keyClick(window->windowHandle(), Qt::Key_Escape);
    } else if (step == u"Down") {
        QTest::keyClick(window->windowHandle(), Qt::Key_Down);
    } else if (step.startsWith(u"alt+")) {
        QTest::keyClick(window->windowHandle(), step.at(4).toLatin1(), Qt::AltModifier);
    } else {
        QTest::keyClick(window->windowHandle(), step.at(0).toLatin1());
    }
    QApplication::processEvents();
}

// F10 takes the keyboard to the bar with no menu open, and a letter chooses only what it names:
// a title's letter opens its menu, an item's letter chooses it, and the first letter that names
// nothing leaves the menus and goes with the rest into the field. What people rely on stays: Alt
// and File's letter, then Quit's, quits, as do F10, File's letter and Quit's.
TEST(MenuLetters, ChooseOnlyWhatTheyNameAndTheRestGoesBackToTheField) {
    WindowFocusHandBack handBack;
    struct Case {
        QStringList steps;
        const char* inTheField;
        bool quits;
    };
    const Case cases[] = {
        {{"F10", "q", "u", "i", "e", "t"}, "quiet", false},
        {{"F10", "f", "a", "q"}, "aq", false},
        {{"F10", "a", "b", "c"}, "abc", false},
        {{"F10", "e", "f", "q"}, "efq", false},
        {{"F10", "Escape", "f", "q"}, "fq", false},
        {{"alt+f", "a", "q"}, "aq", false},
        {{"alt+f", "q"}, "", true},
        {{"F10", "f", "q"}, "", true},
        {{"F10", "Down", "q"}, "", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.steps.join(u' ').toStdString());
        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        auto* bar = new QMenuBar;
        MenuBarKeyboardStyle::apply(bar);
        layout->setMenuBar(bar);
        QMenu* file = bar->addMenu(QStringLiteral("&File"));
        bool quit = false;  // Quit or Close Window chosen
        QObject::connect(file->addAction(QStringLiteral("&Settings")), &QAction::triggered, [] {});
        QObject::connect(file->addAction(QStringLiteral("&Close Window")), &QAction::triggered,
                         [&] { quit = true; });
        QObject::connect(file->addAction(QStringLiteral("&Quit")), &QAction::triggered, [&] { quit = true; });
        bar->addMenu(QStringLiteral("&Window"))->addAction(QStringLiteral("&Zoom"));
        auto* field = new QLineEdit;
        layout->addWidget(field);
        auto* openMenus = new QAction(&window);
        openMenus->setShortcut(QKeySequence(Qt::Key_F10));
        QObject::connect(openMenus, &QAction::triggered, bar, [bar] { takeTheKeyboardToTheMenuBar(bar); });
        window.addAction(openMenus);
        window.resize(300, 200);
        window.show();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        field->setFocus();
        ASSERT_TRUE(waitUntil([&] { return field->hasFocus(); }));
        const QRect title = bar->actionGeometry(file->menuAction());
        const QImage before = bar->grab(title).toImage();
        for (const QString& step : c.steps) {
            press(&window, step);
            if (step == u"F10") {
                EXPECT_TRUE(waitUntil([&] {
                    return bar->hasFocus() && bar->activeAction() == file->menuAction();
                })) << "F10 did not take the keyboard to File's title";
                EXPECT_EQ(QApplication::activePopupWidget(), nullptr) << "F10 opened a menu";
                EXPECT_NE(bar->grab(title).toImage(), before) << "File's title does not show chosen";
            }
        }
        EXPECT_EQ(quit, c.quits);
        if (!c.quits) {
            EXPECT_TRUE(waitUntil([&] { return field->text() == QString::fromLatin1(c.inTheField); }))
                << "the field holds “" << field->text().toStdString() << "”";
            EXPECT_TRUE(field->hasFocus());
            EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
            EXPECT_EQ(bar->activeAction(), nullptr);
        }
        if (QWidget* open = QApplication::activePopupWidget()) {
            open->close();
        }
    }
}

}  // namespace
}  // namespace brimvale
