#include "foundation/keyboard/scroll_area_tab_stops.h"

#include "testing/support/wait_until.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <string>

namespace brimvale {
namespace {

using testing::waitUntil;

std::string focusedName() {
    QWidget* focused = QApplication::focusWidget();
    return focused != nullptr ? focused->objectName().toStdString() : std::string("nothing");
}

// A scrolling area around `content`, named `name`, as the pages make theirs.
QScrollArea* scrolling(const QString& name, QWidget* content) {
    auto* area = new QScrollArea;
    area->setObjectName(name);
    area->setWidgetResizable(true);
    area->setWidget(content);
    return area;
}

QWidget* column(std::initializer_list<QWidget*> widgets) {
    auto* content = new QWidget;
    auto* layout = new QVBoxLayout(content);
    for (QWidget* widget : widgets) {
        layout->addWidget(widget);
    }
    return content;
}

template <typename T>
T* named(const QString& name, T* widget) {
    widget->setObjectName(name);
    return widget;
}

// A window as a page or sheet holds them: a field, an area of controls, a field, an area of text
// only that scrolls, one that shows all its text, and an area of controls whose stop the program
// took away itself.
struct Window {
    Window() {
        auto* layout = new QVBoxLayout(&window);
        controls =
            scrolling(QStringLiteral("controls"),
                      column({named(QStringLiteral("first"), new QPushButton(QStringLiteral("First"))),
                              named(QStringLiteral("second"), new QPushButton(QStringLiteral("Second")))}));
        auto* long_ = new QLabel(QStringLiteral("A long text to read.\n").repeated(40));
        text = scrolling(QStringLiteral("text"), column({long_}));
        text->setFixedHeight(80);
        shortText = scrolling(QStringLiteral("short"), column({new QLabel(QStringLiteral("A short text."))}));
        own = scrolling(QStringLiteral("own"), column({named(QStringLiteral("third"), new QPushButton)}));
        own->setFocusPolicy(Qt::NoFocus);
        layout->addWidget(named(QStringLiteral("before"), new QLineEdit));
        layout->addWidget(controls);
        layout->addWidget(named(QStringLiteral("after"), new QLineEdit));
        layout->addWidget(text);
        layout->addWidget(shortText);
        layout->addWidget(own);
    }
    QWidget window;
    QScrollArea* controls;
    QScrollArea* text;
    QScrollArea* shortText;
    QScrollArea* own;
};

::testing::AssertionResult shownAndActive(QWidget& window) {
    window.show();
    window.activateWindow();
    if (!QTest::qWaitForWindowActive(&window)) {
        return ::testing::AssertionFailure() << "the window did not become active";
    }
    return ::testing::AssertionSuccess();
}

// Tab from the focused control, Shift+Tab with `back`; the name of the control it reached.
std::string tab(bool back = false) {
    QWidget* from = QApplication::focusWidget();
    QTest::keyClick(from, back ? Qt::Key_Backtab : Qt::Key_Tab, back ? Qt::ShiftModifier : Qt::NoModifier);
    waitUntil([from] { return QApplication::focusWidget() != from; });
    return focusedName();
}

TEST(ScrollAreaTabStops, TabGoesIntoAnAreaOfControlsAndOutOfItWithoutStoppingOnTheArea) {
    ScrollAreaTabStops stops;
    Window shown;
    ASSERT_TRUE(shownAndActive(shown.window));
    ASSERT_TRUE(waitUntil([&] { return shown.text->verticalScrollBar()->maximum() > 0; }));
    shown.window.findChild<QLineEdit*>(QStringLiteral("before"))->setFocus(Qt::TabFocusReason);
    ASSERT_EQ(focusedName(), "before");
    for (const char* expected : {"first", "second", "after", "text", "third"}) {
        EXPECT_EQ(tab(), expected);
    }
    shown.window.findChild<QPushButton*>(QStringLiteral("first"))->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(tab(true), "before") << "Shift+Tab from the area's first control";
    EXPECT_EQ(shown.own->focusPolicy(), Qt::NoFocus) << "the program's own choice changed";
}

// The first stop of a window opening on an area of controls is its first control.
TEST(ScrollAreaTabStops, AWindowOpeningOnAnAreaOfControlsStartsOnItsFirstControl) {
    ScrollAreaTabStops stops;
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    layout->addWidget(
        scrolling(QStringLiteral("sheet"),
                  column({named(QStringLiteral("name"), new QLineEdit),
                          named(QStringLiteral("create"), new QPushButton(QStringLiteral("Create")))})));
    ASSERT_TRUE(shownAndActive(window));
    EXPECT_TRUE(waitUntil([] { return QApplication::focusWidget() != nullptr; }));
    EXPECT_EQ(focusedName(), "name");
}

// An area of controls that shows in a window already active (a page the window switches to)
// gives its stop up as it shows, before any Tab: assistive tools read what takes the keyboard
// from the areas' stops, and heard each such area as an unnamed filler.
TEST(ScrollAreaTabStops, AnAreaOfControlsShownInAnActiveWindowIsNoStopBeforeAnyTab) {
    ScrollAreaTabStops stops;
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    layout->addWidget(named(QStringLiteral("field"), new QLineEdit));
    ASSERT_TRUE(shownAndActive(window));
    QScrollArea* page = scrolling(
        QStringLiteral("page"), column({named(QStringLiteral("go"), new QPushButton(QStringLiteral("Go")))}));
    page->hide();
    layout->addWidget(page);
    ASSERT_NE(page->focusPolicy(), Qt::NoFocus) << "Qt's own area takes the keyboard";
    page->show();
    EXPECT_TRUE(waitUntil([&] { return page->focusPolicy() == Qt::NoFocus; }))
        << "the area shown still takes the keyboard";
}

// An area whose controls went (a list emptied, a form closed) takes the keyboard again while it
// has something to scroll, for its arrow keys, and gives its stop up when controls come back.
TEST(ScrollAreaTabStops, AnAreaIsAStopWhileItHoldsNoControl) {
    ScrollAreaTabStops stops;
    Window shown;
    ASSERT_TRUE(shownAndActive(shown.window));
    auto* first = shown.window.findChild<QPushButton*>(QStringLiteral("first"));
    auto* second = shown.window.findChild<QPushButton*>(QStringLiteral("second"));
    first->hide();
    second->hide();
    shown.controls->widget()->layout()->addWidget(
        new QLabel(QStringLiteral("Nothing here yet.\n").repeated(40)));
    shown.controls->setFixedHeight(80);
    ASSERT_TRUE(waitUntil([&] { return shown.controls->verticalScrollBar()->maximum() > 0; }));
    shown.window.findChild<QLineEdit*>(QStringLiteral("before"))->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(tab(), "controls");
    second->show();
    shown.window.findChild<QLineEdit*>(QStringLiteral("before"))->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(tab(), "second");
}

}  // namespace
}  // namespace brimvale
