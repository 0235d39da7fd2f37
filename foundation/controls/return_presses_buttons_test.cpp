#include "foundation/controls/return_presses_buttons.h"

#include "testing/support/wait_until.h"

#include <QCheckBox>
#include <QDialog>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include <functional>

namespace brimvale {
namespace {

using testing::waitUntil;

// Gives `widget` the keyboard in its shown, active window.
::testing::AssertionResult focus(QWidget* widget) {
    QWidget* window = widget->window();
    window->show();
    window->activateWindow();
    if (!QTest::qWaitForWindowActive(window)) {
        return ::testing::AssertionFailure() << "the window did not become active";
    }
    widget->setFocus(Qt::TabFocusReason);
    if (!waitUntil([widget] { return widget->hasFocus(); })) {
        return ::testing::AssertionFailure() << "no focus";
    }
    return ::testing::AssertionSuccess();
}

// In a page, Return and Enter on a focused push or tool button press it, as Space does, and open
// its menu; with a modifier, on a check box, and in a multi-line field they do what they did.
TEST(ReturnPressesButtons, ReturnPressesAPagesFocusedButtonAndLeavesEverythingElseAsItWas) {
    ReturnPressesButtons filter;
    QWidget page;
    auto* layout = new QHBoxLayout(&page);
    auto* push = new QPushButton(QStringLiteral("New"));
    auto* tool = new QToolButton;
    auto* withMenu = new QToolButton;
    withMenu->setPopupMode(QToolButton::InstantPopup);
    auto* menu = new QMenu(withMenu);
    menu->addAction(QStringLiteral("HTTP Request"));
    withMenu->setMenu(menu);
    auto* check = new QCheckBox(QStringLiteral("System audio"));
    auto* editor = new QPlainTextEdit;
    for (QWidget* widget : std::initializer_list<QWidget*>{push, tool, withMenu, check, editor}) {
        layout->addWidget(widget);
    }
    QSignalSpy pushed(push, &QAbstractButton::clicked);
    QSignalSpy tooled(tool, &QAbstractButton::clicked);

    ASSERT_TRUE(focus(push));
    QTest::keyClick(push, Qt::Key_Return);
    EXPECT_TRUE(waitUntil([&] { return pushed.count() == 1; })) << "Return";
    QTest::keyClick(push, Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_TRUE(waitUntil([&] { return pushed.count() == 2; })) << "Enter";
    ASSERT_TRUE(waitUntil([&] { return !push->isDown(); }));
    QTest::keyClick(push, Qt::Key_Return, Qt::ControlModifier);
    QTest::keyClick(push, Qt::Key_Return, Qt::ShiftModifier);
    // A press shows at once and is released a moment later: none began.
    EXPECT_FALSE(push->isDown()) << "a modified Return is the window's";
    EXPECT_EQ(pushed.count(), 2);

    ASSERT_TRUE(focus(tool));
    QTest::keyClick(tool, Qt::Key_Return);
    EXPECT_TRUE(waitUntil([&] { return tooled.count() == 1; }));

    int menusShown = 0;
    QObject::connect(menu, &QMenu::aboutToShow, menu, [&] {
        ++menusShown;
        QTimer::singleShot(0, menu, &QMenu::close);
    });
    ASSERT_TRUE(focus(withMenu));
    QTest::keyClick(withMenu, Qt::Key_Return);
    EXPECT_TRUE(waitUntil([&] { return menusShown == 1; })) << "the menu did not open";

    ASSERT_TRUE(focus(check));
    QTest::keyClick(check, Qt::Key_Return);
    EXPECT_FALSE(check->isDown());
    EXPECT_FALSE(check->isChecked()) << "Space checks a box; Return is left to the window";

    ASSERT_TRUE(focus(editor));
    QTest::keyClicks(editor, QStringLiteral("a"));
    QTest::keyClick(editor, Qt::Key_Return);
    QTest::keyClicks(editor, QStringLiteral("b"));
    EXPECT_EQ(editor->toPlainText(), QStringLiteral("a\nb"));
    EXPECT_EQ(pushed.count(), 2);
}

// In a dialog Qt's rules stay: Return presses the focused button, or the default one from a field.
TEST(ReturnPressesButtons, DialogsKeepTheirOwnReturn) {
    ReturnPressesButtons filter;
    QDialog dialog;
    auto* layout = new QHBoxLayout(&dialog);
    auto* field = new QLineEdit;
    auto* other = new QPushButton(QStringLiteral("Choose…"));
    auto* accept = new QPushButton(QStringLiteral("Create"));
    accept->setDefault(true);
    layout->addWidget(field);
    layout->addWidget(other);
    layout->addWidget(accept);
    QSignalSpy chosen(other, &QAbstractButton::clicked);
    QSignalSpy accepted(accept, &QAbstractButton::clicked);

    ASSERT_TRUE(focus(other));
    QTest::keyClick(other, Qt::Key_Return);
    EXPECT_EQ(chosen.count(), 1) << "the focused button, at once, as Qt presses it";
    EXPECT_EQ(accepted.count(), 0);

    ASSERT_TRUE(focus(field));
    QTest::keyClick(field, Qt::Key_Return);
    EXPECT_EQ(accepted.count(), 1) << "the default button from the field";
    EXPECT_EQ(chosen.count(), 1);
}

// A tool panel answers Return itself wherever its focus is (the recording panel starts): its
// focused button is left alone.
TEST(ReturnPressesButtons, ToolPanelsKeepTheirOwnReturn) {
    ReturnPressesButtons filter;
    QWidget panel(nullptr, Qt::Tool);
    auto* layout = new QHBoxLayout(&panel);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"));
    layout->addWidget(cancel);
    QSignalSpy cancelled(cancel, &QAbstractButton::clicked);
    ASSERT_TRUE(focus(cancel));
    QTest::keyClick(cancel, Qt::Key_Return);
    EXPECT_FALSE(cancel->isDown());
    EXPECT_EQ(cancelled.count(), 0);
}

}  // namespace
}  // namespace brimvale
